// Small builders shared by the program's windows: a push button and a
// window-wide keyboard action, each named for the tests that find them.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace zz::gui {

// A push button that does not take Enter as the window's default.
inline QPushButton* Make_Button(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// An action of window bound to key anywhere in the window, running run.
template <typename Window>
QAction* Make_Action(Window* window, const char* name, const QKeySequence& key,
                     void (Window::*run)()) {
  auto* action = new QAction(window);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  window->addAction(action);
  QObject::connect(action, &QAction::triggered, window, run);
  return action;
}

}  // namespace zz::gui
