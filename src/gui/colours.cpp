/*
 * Applies the shared look by editing a copy of each widget's palette: only the named colour roles
 * change, and every other role keeps what the widget had.
 */
#include "gui/colours.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace zz::gui {

void Paint_Window(QWidget& window) {
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, Window_Colour);
  window.setPalette(palette);
  // Without auto-fill a plain widget does not paint its Window role, so the colour would not show.
  window.setAutoFillBackground(true);
}

void Paint_Panel(QWidget& panel) {
  QPalette palette = panel.palette();
  palette.setColor(QPalette::Window, Panel_Colour);
  palette.setColor(QPalette::WindowText, Qt::black);
  panel.setPalette(palette);
  panel.setAutoFillBackground(true);
}

void Paint_Label(QWidget& label) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  label.setPalette(palette);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(10);
  font.setBold(true);
  label.setFont(font);
}

}  // namespace zz::gui
