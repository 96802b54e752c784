// The timed pop-up: a short confirmation ("Settings saved.") shown for a
// moment just below the control that caused it, in front of its window.
#pragma once

#include <QWidget>

#include "base/text.h"

class QLabel;
class QTimer;

namespace quenlark::app {

// Shows `message` in the pop-up of the owner's window, `widthTwips` by
// `heightTwips`, at `topTwips` and `leftTwips` from the owner's top-left
// corner (the outer corner when the owner is a window), and returns when it
// has closed: after `displayMs` milliseconds, or at once when a mouse button
// is released over the message. The pop-up is modal meanwhile; the window
// system's events go on being processed, so timers and repaints stay live.
// Does nothing without an owner.
void PopUpInForm(QWidget* owner, const Text& message, int widthTwips, int heightTwips, int displayMs,
                 int topTwips, int leftTwips);

// The pop-up window itself. Each window that shows pop-ups gets one on its
// first pop-up, as a tool window of its own, and reuses it afterwards.
class PopUpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PopUpWindow(QWidget* ownerWindow);

  // Places, fills and shows the pop-up, and starts its display time; it
  // closes itself when the time is up or its message is clicked.
  void Start(const QPoint& position, const Text& message, int widthTwips, int heightTwips, int displayMs);

 signals:
  // The pop-up has been hidden, for whatever reason.
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* lblMessage_;
  QTimer* Timer1_;
};

}  // namespace quenlark::app
