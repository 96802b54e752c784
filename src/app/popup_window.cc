/*
 * Shows a message in a window's pop-up and holds the caller in a nested event loop until it
 * closes. PopUpInForm works out the screen position, gets the pop-up and calls Start. The timer
 * and a click on the label only hide the window; hideEvent turns any hiding into Closed, which
 * ends the loop.
 */
#include "app/popup_window.h"

#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "app/qt_text.h"
#include "app/twips.h"

namespace quenlark::app {
namespace {

// The outer top-left corner of a window, or a control's top-left corner on
// the screen: the point the pop-up's position is counted from.
QPoint OwnerCorner(const QWidget* owner) {
  return owner->isWindow() ? owner->frameGeometry().topLeft() : owner->mapToGlobal(QPoint(0, 0));
}

// The lookup relies on the object name the constructor sets, so a window's second pop-up finds the
// first one; the window owns it as parent.
PopUpWindow* PopUpOf(QWidget* window) {
  auto* popUp = window->findChild<PopUpWindow*>(QStringLiteral("frmPopUp"), Qt::FindDirectChildrenOnly);
  return popUp ? popUp : new PopUpWindow(window);
}

}  // namespace

PopUpWindow::PopUpWindow(QWidget* ownerWindow)
    : QWidget(ownerWindow, Qt::Tool | Qt::FramelessWindowHint),
      lblMessage_(new QLabel(this)),
      Timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("frmPopUp"));
  setWindowModality(Qt::ApplicationModal);

  lblMessage_->setObjectName(QStringLiteral("lblMessage"));
  QFont font = lblMessage_->font();
  font.setFamily(QStringLiteral("Tahoma"));
  lblMessage_->setFont(font);
  lblMessage_->setFrameShape(QFrame::Box);
  lblMessage_->setAlignment(Qt::AlignCenter);
  lblMessage_->installEventFilter(this);

  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setSingleShot(true);
  connect(Timer1_, &QTimer::timeout, this, &QWidget::hide);
}

void PopUpWindow::Start(const QPoint& position, const Text& message, int widthTwips, int heightTwips,
                        int displayMs) {
  move(position);
  int width = TwipsToPixels(widthTwips, this);
  int height = TwipsToPixels(heightTwips, this);
  resize(width, height);
  lblMessage_->setText(ToDisplayText(message));
  lblMessage_->setGeometry(0, 0, width, height);

  // Zero or a negative time becomes 0, so the pop-up hides once events are processed.
  Timer1_->start(displayMs > 0 ? displayMs : 0);
  show();
  raise();
  activateWindow();
}

bool PopUpWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblMessage_ && event->type() == QEvent::MouseButtonRelease) {
    hide();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void PopUpWindow::hideEvent(QHideEvent* event) {
  Timer1_->stop();
  QWidget::hideEvent(event);
  emit Closed();
}

void PopUpInForm(QWidget* owner, const Text& message, int widthTwips, int heightTwips, int displayMs,
                 int topTwips, int leftTwips) {
  if (!owner) return;
  QPoint corner = OwnerCorner(owner);
  QPoint position(corner.x() + TwipsToPixels(leftTwips, owner), corner.y() + TwipsToPixels(topTwips, owner));

  // The pop-up can be deleted with its window while events run, hence the guarded pointer.
  QPointer<PopUpWindow> popUp = PopUpOf(owner->window());
  // The caller waits here, as behind a modal dialog, while events go on.
  QEventLoop wait;
  QObject::connect(popUp, &PopUpWindow::Closed, &wait, &QEventLoop::quit);
  // Deletion alone does not reach this class's hideEvent, so without this the wait would not end.
  QObject::connect(popUp, &QObject::destroyed, &wait, &QEventLoop::quit);
  popUp->Start(position, message, widthTwips, heightTwips, displayMs);
  // If the pop-up is already hidden, Closed has been emitted before the loop runs, and exec would
  // wait for a signal that has passed.
  if (popUp && popUp->isVisible()) wait.exec();
}

}  // namespace quenlark::app
