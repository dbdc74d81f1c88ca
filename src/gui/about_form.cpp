/*
 * Builds the About dialog. About_Texts makes its eight lines from the version and the compiler's
 * build date, and it spells out the month when the date has the expected form. The constructor
 * places these lines as centred plain-text labels in a raised panel; the first two are bold and
 * the second is larger. An OK button closes the dialog, which keeps a fixed size and opens centred
 * on the primary screen.
 */
#include "gui/about_form.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/colours.h"
#include "gui/qt_ui.h"

#ifndef ZZ_VERSION
#error "ZZ_VERSION must name the program's version"
#endif

namespace zz::gui {

namespace {

// It is indexed by the position of the abbreviation in Abbreviations divided by three.
constexpr std::array<std::string_view, 12> Month_Names = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// "Jun  5 2025" as its parts; false for any other form.
bool Split_Date(std::string_view date, std::string_view& month, std::string& day,
                std::string_view& year) {
  // Only an 11-character date with spaces at positions 3 and 6, the form of __DATE__, is split.
  if (date.size() != 11 || date[3] != ' ' || date[6] != ' ') return false;
  constexpr std::string_view Abbreviations = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::size_t at = Abbreviations.find(date.substr(0, 3));
  // at % 3 rejects a match that spans two abbreviations, such as "anF" across "Jan" and "Feb".
  if (at == std::string_view::npos || at % 3 != 0) return false;
  month = Month_Names[at / 3];
  day = std::string(date.substr(4, 2));
  // A one-digit day is padded with a space in the date; dropping it gives " 5" → "5".
  if (day.front() == ' ') day.erase(0, 1);
  year = date.substr(7, 4);
  return true;
}

}  // namespace

About_Lines About_Texts(std::string_view version, std::string_view build_date) {
  std::string_view month;
  std::string day;
  std::string_view year;
  const bool dated = Split_Date(build_date, month, day, year);
  // The release number is the version without its last part: 0.1.0 is a
  // build of release 0.1.
  std::string release(version.substr(0, version.rfind('.')));
  // A version without "." has rfind npos, so substr keeps the whole version as the release.
  std::string release_line = "Release " + release + " (development)";
  if (dated) release_line += ", " + std::string(month) + " " + std::string(year);
  // An undated build shows the build date text as it was given.
  const std::string built =
      dated ? day + " " + std::string(month) + " " + std::string(year) : std::string(build_date);
  return {"Glossary Importer",
          "Zididi Zezuve",
          "Version " + std::string(version),
          release_line,
          "Built on " + built,
          "This program comes with no warranty.",
          "Zididi Zezuve developers",
          "Sources and contact: see the README of the program"};
}

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(Qt_Text(About_Caption));
  Paint_Window(*this);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("About_panel"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Paint_Panel(*panel);
  auto* lines = new QVBoxLayout(panel);
  lines->setContentsMargins(24, 16, 24, 16);
  lines->setSpacing(6);
  const About_Lines texts = About_Texts(ZZ_VERSION, __DATE__);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto* line = new QLabel(Qt_Text(texts[i]), panel);
    line->setObjectName(QStringLiteral("About_line%1").arg(i + 1));
    line->setAlignment(Qt::AlignCenter);
    line->setTextFormat(Qt::PlainText);
    if (i < 2) {
      QFont bold = line->font();
      bold.setBold(true);
      // The second line is drawn at 1.5 times the point size of the first line's bold font.
      if (i == 1) bold.setPointSizeF(bold.pointSizeF() * 1.5);
      line->setFont(bold);
    }
    lines->addWidget(line);
  }

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OK_button"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(12);
  layout->addWidget(panel);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // SetFixedSize fixes the dialog to its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  adjustSize();
  // Without a primary screen, the window system decides where the dialog is placed.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
  }
}

}  // namespace zz::gui
