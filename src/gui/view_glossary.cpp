#include "gui/view_glossary.h"

#include <optional>
#include <utility>

#include "core/viewer_document.h"

namespace zz::gui {

void View_Glossary(QWidget* parent, User_Interface& ui, Settings_File& settings, std::string& path,
                   Entry_Editor editor) {
  if (path.empty()) return;
  // Open shows the busy cursor while it reads.
  std::optional<Viewer_Document> document = Viewer_Document::Open(ui, path);
  if (!document) return;
  {
    TViewer_form form(*document, path, std::move(editor), parent);
    form.exec();
  }
  // Close repaints the windows first, then saves and rebuilds the glossary.
  Busy_Scope busy(ui);
  document->Close(ui, settings, path);
}

}  // namespace zz::gui
