// The command line's painter of plots, a module of its own: the Qt GUI
// libraries it needs take longer to load than a small count takes to run,
// so quenlark-cli loads them only for a run that asks for a plot.
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <string>

#include "plots/dispersion_plot.h"

namespace {

// Qt's notes about the platform it runs on (no XDG_RUNTIME_DIR, fonts) are
// no news to a user of the command line, whose standard error tells only
// what went wrong; Qt's own errors still show.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

// Writes the plot to `path`, in the format its name ends in; `error` stays
// empty on success, else it says (in UTF-8) why the file was not written.
extern "C" __attribute__((visibility("default"))) void QuenlarkWriteDispersionPlot(
    const quenlark::Dispersion& dispersion, const std::string& path, std::string& error) {
  // The application keeps a reference to its argument count.
  static int argc = 1;
  static char name[] = "quenlark-cli";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QGuiApplication> application;
  if (QGuiApplication::instance() == nullptr) {
    qInstallMessageHandler(QtMessage);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = std::make_unique<QGuiApplication>(argc, argv);
  }
  QString message;
  if (!quenlark::SaveDispersionPlot(dispersion, QFile::decodeName(QByteArray::fromStdString(path)), message))
    error = message.toStdString();
}
