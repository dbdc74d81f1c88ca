// The hint timings of the program's windows: while the main window (and later
// the viewer or the merge dialog) is open, a hint appears after
// Hint_Delay_Ms and stays up for Hint_Display_Ms.
//
// Qt has no single application setting for either. The delay is a hint of
// the application's style (QStyle::SH_ToolTip_WakeUpDelay): a Hint_Timing
// puts a proxy of the application's style in its place that answers
// Hint_Delay_Ms, and on destruction puts a style of the previous name back,
// which answers the previous delay again. The display time belongs to each
// control (QWidget::setToolTipDuration); Show_Hint_Long sets it on one, and it
// ends with the control.
#pragma once

#include <QPointer>
#include <QString>

class QStyle;
class QWidget;

namespace zz::gui {

inline constexpr int Hint_Delay_Ms = 1000;
inline constexpr int Hint_Display_Ms = 10000;

class Hint_Timing {
 public:
  // Sets the application's hint delay to Hint_Delay_Ms. Changes nothing when
  // another Hint_Timing is already in force (it keeps the previous value), or
  // when the application's style has no name to be created again by (a
  // style of the program's own, which could not be put back).
  // REQUIRES: a QApplication exists and outlives this object.
  Hint_Timing();
  // Puts the previous delay back, unless the application's style has been
  // replaced by someone else in the meantime.
  ~Hint_Timing();
  Hint_Timing(const Hint_Timing&) = delete;
  Hint_Timing& operator=(const Hint_Timing&) = delete;

  // Whether this object changed the delay (and will put it back).
  bool In_Force() const { return !installed_.isNull(); }

 private:
  QString previous_style_;
  QPointer<QStyle> installed_;
};

// Makes the control's hint stay up for Hint_Display_Ms.
void Show_Hint_Long(QWidget& control);

}  // namespace zz::gui
