#include "gui/view_glossary.h"

#include <optional>
#include <utility>

#include "glossary/condenser.h"
#include "app/file_chooser.h"
#include "app/viewer_document.h"
#include "gui/qt_ui.h"

namespace zz::gui {

void View_Glossary(QWidget* parent, User_Interface& ui, Settings_File& settings, std::string& path,
                   Entry_Editor editor) {
  if (path.empty()) return;
  // Open shows the busy cursor while it reads; the close is prepared while
  // the person looks at the glossary.
  std::optional<Viewer_Document> document =
      Viewer_Document::Open(ui, path, {}, Post_Import_Form(settings));
  if (!document) return;
  TViewer_form form(*document, path, std::move(editor), parent);
  // Another name for a glossary that cannot be stored where it is.
  Full_Base_file chooser(ui, settings, Owner_Of(parent), Choosers::Glossary_Save);
  for (;;) {
    form.exec();
    // Close repaints the windows first, then saves and rebuilds the glossary.
    const Busy_Scope busy(ui);
    if (document->Close(ui, settings, chooser, path)) return;
    // Not stored, and no other name chosen: back to the viewer, every change
    // still in the document.
  }
}

}  // namespace zz::gui
