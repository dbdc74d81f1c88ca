// Times the glossary viewer on a large glossary, as a person meets it: a
// seeded glossary of a number of entries (default 1,000,000: half words, half
// phrases, and one last phrase whose short form sorts after every other) is
// written with TGlossary, then the View command's viewer is driven offscreen
// (QT_QPA_PLATFORM=offscreen) through View_Glossary with the program's own
// Qt_UI:
// - open: from the start of View_Glossary (reading the glossary, the display
//   copy in collation order, the window) to the first paint of the table's
//   rows (the viewport of Viewer_grid);
// - close: from the click on Close to the file written (the text saved, the
//   glossary rebuilt by short form and condensed, as a settings file without
//   "Comments" leaves it), when View_Glossary returns. The viewer prepares
//   the rebuilt glossary while it is open, so the close is timed twice on the
//   same glossary: Close clicked right after the first paint (the close
//   waits for the rest of the preparation), and after a 2 s pause, as a
//   person reads the table first.
// The reference is `LC_ALL=C sort -u` on the same glossary file. The peak
// resident memory is the benchmark's own (getrusage): the glossary is written
// by a child process, so the figure is the viewer's and the searches'.
//
// Then the document alone: Viewer_Document::Open on the rewritten glossary,
// and its searches: the incremental find for the last entry's short form, an
// expansion search that reaches the last entry, and a search that finds
// nothing and so reads every short form and every expansion.
//
// Usage: zz_bench_viewer [entries]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>

#include "bench_support.h"
#include "glossary/glossary_builder.h"
#include "io/settings.h"
#include "app/viewer_document.h"
#include "gui/qt_ui.h"
#include "gui/view_glossary.h"

namespace {

using zz::bench::Clock;
using zz::bench::Console_UI;
using zz::bench::Random;
using zz::bench::Seconds_Since;

// The last phrase: no generated short form begins with its short form, and no
// generated expansion holds its marker (generated text is a-z and blanks).
constexpr const char* Last_Short = "zzzzzzzz";
constexpr const char* Last_Expansion = "the very-last-phrase of the glossary";
constexpr const char* Last_Marker = "VERY-LAST";

std::string Random_Word(Random& random) {
  std::string word(random.Between(3, 10), ' ');
  for (char& c : word) c = static_cast<char>('a' + random.Between(0, 25));
  return word;
}

bool Write_Glossary(zz::User_Interface& ui, const std::string& path, std::size_t entries) {
  Random random(20240917);
  zz::TGlossary glossary(ui, path);
  glossary.Add_Title(6, 5, "viewer");
  const std::size_t words = entries / 2;
  std::unordered_set<std::string> seen;
  while (seen.size() < words) {
    std::string word = Random_Word(random);
    if (seen.insert(word).second) glossary.Add_Word(5, word, word);
  }
  seen.clear();
  std::string short_form;
  while (seen.size() + 1 < entries - words) {
    std::string expansion;
    short_form.clear();
    const std::size_t length = random.Between(2, 5);
    for (std::size_t i = 0; i < length; ++i) {
      const std::string word = Random_Word(random);
      if (i > 0) expansion += ' ';
      expansion += word;
      short_form += word.front();
    }
    if (!seen.insert(expansion).second) continue;
    glossary.Add_Phrase(0, 5, short_form, expansion);
  }
  short_form = Last_Short;
  glossary.Add_Phrase(0, 5, short_form, Last_Expansion);
  return glossary.Write();
}

// Writes the glossary in a child process, so that the builder's memory does
// not count in this process's peak. True when it was written.
bool Write_Glossary_Apart(const std::string& path, std::size_t entries) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    Console_UI ui;
    ::_exit(Write_Glossary(ui, path, entries) ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Watches every event of the application for the first paint of the viewer
// table's rows; then notes the time and clicks Close after pause (queued, so
// the paint ends first).
class First_Paint_Watch : public QObject {
 public:
  explicit First_Paint_Watch(std::chrono::milliseconds pause) : pause_(pause) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      const auto* table = qobject_cast<const QTableView*>(watched->parent());
      if (table != nullptr && table->objectName() == QStringLiteral("Viewer_grid") &&
          table->viewport() == watched) {
        painted_ = Clock::now();
        auto* close = table->window()->findChild<QAbstractButton*>(QStringLiteral("Close_button"));
        QTimer::singleShot(pause_, close, [this, close] {
          closed_ = Clock::now();
          close->click();
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }
  std::chrono::milliseconds pause_;
  std::optional<Clock::time_point> painted_;
  std::optional<Clock::time_point> closed_;
};

struct View_Times {
  double open = 0;
  double close = 0;
};

// Views the glossary at path, clicking Close pause after the first paint;
// nullopt when the table was never painted.
std::optional<View_Times> Time_View(zz::User_Interface& ui, zz::Settings_File& settings,
                                    std::string& path, std::chrono::milliseconds pause) {
  First_Paint_Watch watch(pause);
  QCoreApplication::instance()->installEventFilter(&watch);
  const Clock::time_point view_start = Clock::now();
  zz::gui::View_Glossary(nullptr, ui, settings, path);
  const Clock::time_point view_end = Clock::now();
  QCoreApplication::instance()->removeEventFilter(&watch);
  if (!watch.painted_ || !watch.closed_) return std::nullopt;
  return View_Times{std::chrono::duration<double>(*watch.painted_ - view_start).count(),
                    std::chrono::duration<double>(view_end - *watch.closed_).count()};
}

double Peak_Megabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Report(const char* what, double seconds, std::optional<std::size_t> found,
            std::size_t expected) {
  std::printf("%-44s %8.3f s  %s\n", what, seconds,
              found == expected                          ? "(found the last entry)"
              : found                                    ? "(FOUND ANOTHER ENTRY)"
              : expected == static_cast<std::size_t>(-1) ? "(nothing, as expected)"
                                                         : "(FOUND NOTHING)");
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zz_bench_viewer_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string glossary_path = (dir / "viewer.glo").string();
  const auto fail = [&dir](const char* why) {
    std::printf("%s\n", why);
    std::filesystem::remove_all(dir);
    return 1;
  };

  const Clock::time_point write_start = Clock::now();
  if (!Write_Glossary_Apart(glossary_path, entries)) return fail("the glossary was not written");
  std::printf("glossary of %zu entries written with TGlossary: %.2f s, %.1f MB\n", entries,
              Seconds_Since(write_start),
              static_cast<double>(std::filesystem::file_size(glossary_path)) / 1e6);
  const double sort_seconds =
      zz::bench::Time_Sort_Unique(glossary_path, (dir / "sorted.out").string());
  if (sort_seconds < 0) return fail("sort -u failed");

  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  zz::gui::Qt_UI ui;
  {
    // The program's main window is up when View runs: the fonts and the style
    // are loaded then, so a first window is shown and painted before timing.
    QLabel main_window(QStringLiteral("Zididi Zezuve"));
    main_window.show();
    QCoreApplication::processEvents();
    main_window.repaint();
  }
  zz::Settings_File settings((dir / "RARUDADE.INI").string(), dir.string());
  // The same glossary for both views: the first rewrites it.
  const std::string original_path = (dir / "original.glo").string();
  std::filesystem::copy_file(glossary_path, original_path);
  std::string path = glossary_path;
  const std::optional<View_Times> at_once =
      Time_View(ui, settings, path, std::chrono::milliseconds(0));
  if (!at_once) return fail("the viewer table was never painted");
  std::filesystem::copy_file(original_path, glossary_path,
                             std::filesystem::copy_options::overwrite_existing);
  path = glossary_path;
  const std::optional<View_Times> after_pause =
      Time_View(ui, settings, path, std::chrono::milliseconds(2000));
  if (!after_pause) return fail("the viewer table was never painted");
  std::printf(
      "viewer open: %.3f s (first painted table), close: %.3f s (file written; "
      "Close clicked at the first paint), %.3f s (Close clicked after a 2 s pause); "
      "sort -u: %.3f s; peak memory %.0f MB\n",
      std::min(at_once->open, after_pause->open), at_once->close, after_pause->close, sort_seconds,
      Peak_Megabytes());

  zz::Quiet_UI quiet;
  const Clock::time_point open_start = Clock::now();
  const std::optional<zz::Viewer_Document> document = zz::Viewer_Document::Open(quiet, path);
  const double document_seconds = Seconds_Since(open_start);
  if (!document) return fail("Viewer_Document::Open failed on the rewritten glossary");
  if (document->Size() != entries + 1) return fail("THE REWRITTEN GLOSSARY LOST ENTRIES");
  std::printf("%-44s %8.3f s  (%zu rows, %d words, %d phrases, %zu lines)\n",
              "Viewer_Document::Open", document_seconds, document->Size(), document->Word_Count(),
              document->Phrase_Count(), document->Glossary_Lines().size());

  const std::size_t last = document->Size() - 1;
  Clock::time_point start = Clock::now();
  std::optional<std::size_t> found = document->Find_Short(-1, 1, Last_Short);
  Report("Find_Short for the last entry's short form", Seconds_Since(start), found, last);

  start = Clock::now();
  found = document->Find_Expansion(-1, 1, Last_Marker);
  Report("Find_Expansion reaching the last entry", Seconds_Since(start), found, last);

  start = Clock::now();
  found = document->Find_Short(-1, 1, "no such text");
  Report("Find_Short through everything, no match", Seconds_Since(start), found,
         static_cast<std::size_t>(-1));

  std::filesystem::remove_all(dir);
  return 0;
}
