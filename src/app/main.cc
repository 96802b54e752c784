// quenlark: the desktop window. `quenlark FILE` and `quenlark --folder DIR`
// open with that source chosen, as if chosen in the dialog; nothing is
// counted until the user asks.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "base/program_folder.h"
#include "engine/large_array.h"

namespace {

constexpr int kUsageError = 2;

constexpr char kUsage[] = "Usage: quenlark [FILE | --folder DIR]\n";
constexpr char kHelp[] =
    "\n"
    "Counts how often phrases of 2 to 25 words occur in a text, a file or a folder of files,\n"
    "in a window. It starts with FILE as the single-file source, or with DIR as the folder\n"
    "source; nothing is counted until asked. quenlark-cli counts without a window.\n"
    "\n"
    "Options:\n"
    "  --folder DIR  Start with the files of this folder as the source\n"
    "  --help        Print this help and exit\n"
    "  --version     Print the version and exit\n";

bool ParseStartSource(const QStringList& arguments, quenlark::app::StartSource& start) {
  using quenlark::app::StartSource;
  if (arguments.size() <= 1) return true;
  if (arguments[1] == QStringLiteral("--folder") && arguments.size() == 3) {
    start.kind = StartSource::Kind::kFolder;
    start.path = quenlark::app::FromQString(QFileInfo(arguments[2]).absoluteFilePath());
    return true;
  }
  if (arguments.size() == 2 && !arguments[1].startsWith(QLatin1Char('-'))) {
    start.kind = StartSource::Kind::kFile;
    start.path = quenlark::app::FromQString(QFileInfo(arguments[1]).absoluteFilePath());
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the window system is reached, so that they work without
  // a display too.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("quenlark " QUENLARK_VERSION);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  quenlark::MapLargeBuffersAlways();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quenlark"));
  quenlark::app::StartSource start;
  if (!ParseStartSource(QApplication::arguments(), start)) {
    std::fputs(kUsage, stderr);
    return kUsageError;
  }
  quenlark::app::MainWindow window(quenlark::ProgramFolder());
  if (!window.StartUp(start)) return 1;
  return QApplication::exec();
}
