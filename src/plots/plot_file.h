// Saving a plot as a PNG or SVG file, the format chosen by the file's
// extension. The picture is made in memory and then written through a
// temporary file in the same folder that replaces the target only once
// complete, so that a failed or interrupted save never leaves half a file
// (and leaves an earlier file of that name as it was).
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>

namespace quenlark {

enum class PlotFormat { kPng, kSvg };

// The format named by the path's extension (".png" or ".svg", in any case).
// Another extension, or none, is false with a message in `error`.
bool PlotFormatOf(const QString& path, PlotFormat& format, QString& error);

// PNG pictures are made whole in memory; taller ones are refused with a
// message pointing to SVG, which has no such bound.
inline constexpr int kMaxPngHeight = 30000;

// Paints a picture of `size` pixels on a white ground.
using PlotPainter = std::function<void(QPainter& painter, const QRectF& area)>;

// Writes the picture that `paint` makes to `path`; `title` is the SVG's
// title. On failure returns false with a message naming the file or folder
// in `error`, and writes nothing.
bool SavePlotFile(const QString& path, QSize size, const QString& title, const PlotPainter& paint,
                  QString& error);

}  // namespace quenlark
