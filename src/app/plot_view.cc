/*
 * Paints a plot through a stored routine and, given a height function, keeps the control at least
 * as tall as the plot needs at its width, refitted on each new plot and resize.
 */
#include "app/plot_view.h"

#include <QPainter>

namespace quenlark::app {

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void PlotView::SetPlot(Painter paint, HeightForWidth height) {
  paint_ = std::move(paint);
  height_ = std::move(height);
  FitHeight();
  update();
}

void PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Qt does not clear an opaque-paint widget beforehand, so the whole area is filled here, even
  // with no plot set.
  painter.fillRect(rect(), Qt::white);
  if (paint_) {
    paint_(painter, QRectF(rect()));
  }
}

void PlotView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitHeight();
}

// The height follows the width only, so this settles after one step.
void PlotView::FitHeight() {
  if (!height_) return;
  const int needed = height_(width());
  if (minimumHeight() != needed) setMinimumHeight(needed);
}

}  // namespace quenlark::app
