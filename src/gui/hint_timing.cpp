#include "gui/hint_timing.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace zz::gui {

namespace {

// A style of the given name whose hints wake up after Hint_Delay_Ms.
class Hint_Style : public QProxyStyle {
 public:
  explicit Hint_Style(const QString& base_name) : QProxyStyle(base_name) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return Hint_Delay_Ms;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

Hint_Timing::Hint_Timing() {
  QStyle* current = QApplication::style();
  if (current == nullptr || dynamic_cast<Hint_Style*>(current) != nullptr) return;
  const QString name = current->name();
  if (name.isEmpty() || !QStyleFactory::keys().contains(name, Qt::CaseInsensitive)) return;
  previous_style_ = name;
  auto* style = new Hint_Style(name);
  // The application owns its style from here on, and deletes the one it
  // replaces (which came from the style factory and can be made again).
  QApplication::setStyle(style);
  installed_ = style;
}

Hint_Timing::~Hint_Timing() {
  if (installed_.isNull() || QApplication::style() != installed_.data()) return;
  QApplication::setStyle(previous_style_);
}

void Show_Hint_Long(QWidget& control) { control.setToolTipDuration(Hint_Display_Ms); }

}  // namespace zz::gui
