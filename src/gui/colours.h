// The look every window of the program shares: a dark purple background,
// white bold Arial labels on it, and light cream note panels and status bars
// with black text. Windows set it in code when they are created or shown.
#pragma once

#include <QColor>

class QWidget;

namespace zz::gui {

inline const QColor Window_Colour{34, 0, 34};
inline const QColor Panel_Colour{255, 238, 221};

// The background of a window: dark purple, filled.
void Paint_Window(QWidget& window);
// A note panel or status bar: light cream, filled, with black text.
void Paint_Panel(QWidget& panel);
// A label on the window's background: white bold Arial.
void Paint_Label(QWidget& label);

}  // namespace zz::gui
