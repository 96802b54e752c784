// Window positions and sizes are kept in twips, 1440 to the inch, and shown
// in pixels through the screen's logical DPI (15 twips to a pixel at 96).
#pragma once

#include <QHash>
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

// Where each control of a window lies, in twips of its parent: the one
// record the window's layout rules read and change.
class TwipsGeometry {
 public:
  // `window` gives the DPI the twips are shown at.
  explicit TwipsGeometry(const QWidget* window) : window_(window) {}
  void Place(QWidget* widget, int left, int top, int width, int height) {
    twips_[widget] = QRect(left, top, width, height);
    widget->setGeometry(TwipsToPixels(left, window_), TwipsToPixels(top, window_), TwipsToPixels(width, window_),
                        TwipsToPixels(height, window_));
  }
  QRect Of(const QWidget* widget) const { return twips_.value(widget); }

 private:
  const QWidget* window_;
  QHash<const QWidget*, QRect> twips_;
};

}  // namespace quenlark::app
