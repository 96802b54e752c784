#include "cli/plot_writer.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

#include "plots/dispersion_plot.h"

namespace quenlark::cli {
namespace {

// Qt's notes about the platform it runs on (no XDG_RUNTIME_DIR, fonts) are
// no news to a user of the command line, whose standard error tells only
// what went wrong; Qt's own errors still show.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

Text WriteDispersionPlot(const Dispersion& dispersion, const std::string& path) {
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
  QString error;
  if (SaveDispersionPlot(dispersion, QFile::decodeName(QByteArray::fromStdString(path)), error)) return Text();
  return DecodeUtf8(error.toStdString());
}

}  // namespace quenlark::cli
