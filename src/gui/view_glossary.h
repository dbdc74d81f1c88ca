// The View command's window: the glossary viewer from opening the glossary to
// rewriting it.
#pragma once

#include <string>

#include "io/messages.h"
#include "io/settings.h"
#include "gui/viewer_form.h"

class QWidget;

namespace zz::gui {

// Shows the glossary at path in the viewer, modally over parent, and, when
// the window is closed, saves the glossary's text over the file, rebuilds it
// and runs the post-import step (settings says whether it condenses).
//
// Nothing happens for an empty path. When the glossary cannot be read as one,
// the message has been shown and nothing is rewritten. The busy cursor shows
// while the glossary is read and while it is rewritten, not while the window
// is up. path becomes the file's new name when the read-only question or the
// person moved the save to another file. The window is destroyed on every
// path.
//
// While the window is up, the close is prepared on another thread (the
// rebuilt glossary, in the form settings asks for), so that a close with
// nothing edited only stores it (Viewer_Document::Open and Close).
//
// When the glossary cannot be stored, the person is told the file and the
// reason and may choose another name in the glossary save dialog; cancelling
// it brings the viewer back with every change (Viewer_Document::Close).
//
// editor is the entry editor the window calls (Edit_Entry when empty).
// REQUIRES: a QApplication exists.
void View_Glossary(QWidget* parent, User_Interface& ui, Settings_File& settings, std::string& path,
                   Entry_Editor editor = {});

}  // namespace zz::gui
