// The About box of the desktop program: the program's name, version, release
// and build date, a notice and its maker, on one light cream panel over the
// dark purple background of every window of the program, with an OK button.
#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <string_view>

namespace zz::gui {

inline constexpr std::string_view About_Caption = "About the Importer...";

// The lines of the About box, top to bottom: title, product name, version,
// release (release number, month and year), build date, notice, maker,
// maker's address.
using About_Lines = std::array<std::string, 8>;

// The lines for a program of the given version built on build_date, a date
// as the compiler's __DATE__ gives it ("Jun  5 2025"). A date of another
// form is shown as it is, and the release line then names no month.
About_Lines About_Texts(std::string_view version, std::string_view build_date);

class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  // A fixed dialog frame without system buttons, centred on the screen;
  // OK (or Escape) closes it.
  explicit TAboutForm(QWidget* parent = nullptr);
};

}  // namespace zz::gui
