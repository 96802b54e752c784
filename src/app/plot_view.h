// A control that shows one of the program's plots (the dispersion plot, the
// charts of a count), painted by the same routine that saves it, so that
// the window shows what the file will hold.
#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace quenlark::app {

class PlotView : public QWidget {
  Q_OBJECT

 public:
  using Painter = std::function<void(QPainter& painter, const QRectF& area)>;
  // The height the plot needs at a width: a tall plot is scrolled, not
  // squeezed.
  using HeightForWidth = std::function<int(int width)>;

  explicit PlotView(QWidget* parent = nullptr);

  // `height` may be empty: the plot then fills the control at any size.
  void SetPlot(Painter paint, HeightForWidth height = {});

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitHeight();

  Painter paint_;
  HeightForWidth height_;
};

}  // namespace quenlark::app
