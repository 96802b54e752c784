// Window positions and sizes are kept in twips, 1440 to the inch, and shown
// in pixels through the screen's logical DPI (15 twips to a pixel at 96).
#pragma once

#include <QRect>
#include <QWidget>

namespace quenlark::app {

inline double TwipsPerPixel(const QWidget* widget) {
  double dpi = widget ? widget->logicalDpiX() : 96.0;
  return 1440.0 / (dpi > 0 ? dpi : 96.0);
}
inline int TwipsToPixels(int twips, const QWidget* widget) {
  return static_cast<int>(twips / TwipsPerPixel(widget) + (twips >= 0 ? 0.5 : -0.5));
}
inline int PixelsToTwips(int pixels, const QWidget* widget) {
  return static_cast<int>(pixels * TwipsPerPixel(widget) + (pixels >= 0 ? 0.5 : -0.5));
}

}  // namespace quenlark::app
