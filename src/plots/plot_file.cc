/*
 * Checks the path and the size, paints the whole picture into memory and only then writes it, so a
 * plot that cannot be painted leaves an existing file as it was. Both formats go through PaintOn,
 * which gives the callback the same area and a white ground.
 */
#include "plots/plot_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSvgGenerator>

namespace quenlark {
namespace {

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

void PaintOn(QPaintDevice& device, QSize size, const PlotPainter& paint) {
  // The painter ends when this function returns, which completes the SVG document; the device and
  // its buffer must still exist then.
  QPainter painter(&device);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRectF area(QPointF(0, 0), QSizeF(size));
  // A new QImage has undefined pixels, so the ground has to be filled before anything is drawn.
  painter.fillRect(area, Qt::white);
  paint(painter, area);
}

bool PngBytes(QSize size, const PlotPainter& paint, QByteArray& bytes) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return false;  // no memory for the picture
  PaintOn(image, size, paint);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "PNG");
}

void SvgBytes(QSize size, const QString& title, const PlotPainter& paint, QByteArray& bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  // One SVG unit is one pixel of the PNG of the same plot.
  svg.setResolution(96);
  // The generator writes the title as it is; in XML it must be escaped.
  svg.setTitle(title.toHtmlEscaped());
  PaintOn(svg, size, paint);
}

}  // namespace

bool PlotFormatOf(const QString& path, PlotFormat& format, QString& error) {
  // Only what follows the last dot counts, in either case: "plot.v2.PNG" is a PNG. On failure
  // `format` is left unset.
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == QLatin1String("png")) {
    format = PlotFormat::kPng;
    return true;
  }
  if (extension == QLatin1String("svg")) {
    format = PlotFormat::kSvg;
    return true;
  }
  error = QStringLiteral("Cannot save the plot as \"%1\": the file name must end in .png or .svg.")
              .arg(Shown(path));
  return false;
}

bool SavePlotFile(const QString& path, QSize size, const QString& title, const PlotPainter& paint,
                  QString& error) {
  PlotFormat format;
  if (!PlotFormatOf(path, format, error)) return false;
  const QFileInfo target(path);
  if (!target.absoluteDir().exists()) {
    error = QStringLiteral("Cannot save the plot: the folder %1 does not exist.")
                .arg(Shown(target.absolutePath()));
    return false;
  }
  // A folder can have a name ending in .png or .svg, so the extension alone does not rule it out.
  if (target.isDir()) {
    error = QStringLiteral("Cannot save the plot as %1: that is a folder.").arg(Shown(path));
    return false;
  }
  if (size.isEmpty()) {
    error = QStringLiteral("Cannot save the plot as %1: the plot has no size.").arg(Shown(path));
    return false;
  }

  QByteArray bytes;
  if (format == PlotFormat::kPng) {
    // The height is tested first, so that no image is allocated for a plot over the limit.
    if (size.height() > kMaxPngHeight || !PngBytes(size, paint, bytes)) {
      error = QStringLiteral("The plot is too large for a PNG picture (%1 by %2 pixels); save it as SVG instead.")
                  .arg(size.width())
                  .arg(size.height());
      return false;
    }
  } else {
    SvgBytes(size, title, paint, bytes);
  }

  // QSaveFile writes to a temporary file and replaces the target on commit, so a failure halfway
  // does not leave a truncated plot.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = QStringLiteral("Cannot write %1: %2").arg(Shown(path), file.errorString());
    return false;
  }
  // A short write skips the commit, because the second operand is then not evaluated.
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    error = QStringLiteral("Cannot write %1: %2").arg(Shown(path), file.errorString());
    file.cancelWriting();
    return false;
  }
  return true;
}

}  // namespace quenlark
