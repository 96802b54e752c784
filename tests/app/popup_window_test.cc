// The timed pop-up: the caller waits while it shows, it stands where it was
// asked to relative to its owner, and it closes on time or on a click.
#include "app/popup_window.h"

#include <memory>

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/twips.h"

using namespace quenlark;
using namespace quenlark::app;

namespace {

PopUpWindow* PopUpOf(QWidget* window) { return window->findChild<PopUpWindow*>(QStringLiteral("frmPopUp")); }

}  // namespace

class PopUpWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;

 private slots:
  void initTestCase() { window_ = std::make_unique<QWidget>(); }
  void cleanupTestCase() { window_.reset(); }

  void closesAfterItsDisplayTime() {
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    owner.show();
    // Events go on while the caller waits: a timer of the owner still fires.
    bool visibleMeanwhile = false;
    QTimer::singleShot(30, &owner, [&] {
      visibleMeanwhile = PopUpOf(&owner) && PopUpOf(&owner)->isVisible();
    });

    QElapsedTimer clock;
    clock.start();
    PopUpInForm(&owner, T("Settings saved."), 2000, 300, 100, 0, 0);
    qint64 waited = clock.elapsed();

    QVERIFY(visibleMeanwhile);
    QVERIFY2(waited >= 90, qPrintable(QStringLiteral("returned after %1 ms").arg(waited)));
    QVERIFY2(waited < 2000, qPrintable(QStringLiteral("returned after %1 ms").arg(waited)));
    QVERIFY(!PopUpOf(&owner)->isVisible());
  }

  void closesAtOnceWhenTheMessageIsClicked() {
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    owner.show();
    QTimer::singleShot(30, &owner, [&] {
      QTest::mouseClick(PopUpOf(&owner)->findChild<QLabel*>(QStringLiteral("lblMessage")), Qt::LeftButton);
    });

    QElapsedTimer clock;
    clock.start();
    PopUpInForm(&owner, T("Settings saved."), 2000, 300, 10000, 0, 0);

    QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("returned after %1 ms").arg(clock.elapsed())));
    QVERIFY(!PopUpOf(&owner)->isVisible());
    // The display time does not run on and close a later pop-up early.
    QVERIFY(!PopUpOf(&owner)->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
  }

  // Placed from the owner's corner, sized as asked, modal, in front; shown
  // again in the same window for the next message.
  void standsWhereTheOwnerAsks_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("message");
    QTest::newRow("below a button") << 1700 << 300 << 4500 << 1280 << "Settings saved.";
    QTest::newRow("at the corner") << 2400 << 300 << 0 << 0 << "Program reinitialized";
  }
  void standsWhereTheOwnerAsks() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(QString, message);
    QWidget& owner = *window_;  // one window, showing pop-up after pop-up
    owner.setGeometry(150, 120, 600, 500);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    PopUpWindow* before = PopUpOf(&owner);

    QRect geometry;
    QString shownText;
    int labelWidth = -1;
    QWidget* modal = nullptr;
    QTimer::singleShot(30, &owner, [&] {
      PopUpWindow* popUp = PopUpOf(&owner);
      geometry = popUp->geometry();
      auto* label = popUp->findChild<QLabel*>(QStringLiteral("lblMessage"));
      shownText = label->text();
      labelWidth = label->width();
      modal = QApplication::activeModalWidget();
      popUp->hide();
    });
    PopUpInForm(&owner, FromQString(message), width, height, 10000, top, left);

    QPoint corner = owner.frameGeometry().topLeft();
    QCOMPARE(geometry.topLeft(), corner + QPoint(TwipsToPixels(left, &owner), TwipsToPixels(top, &owner)));
    QCOMPARE(geometry.size(), QSize(TwipsToPixels(width, &owner), TwipsToPixels(height, &owner)));
    QCOMPARE(labelWidth, geometry.width());
    QCOMPARE(shownText, message);
    QCOMPARE(modal, PopUpOf(&owner));
    if (before) QCOMPARE(PopUpOf(&owner), before);
    QCOMPARE(owner.findChildren<PopUpWindow*>().size(), 1);
  }

  // Counted from a control, the position starts at the control's corner.
  void standsRelativeToAControl() {
    QWidget window;
    window.setGeometry(150, 120, 600, 500);
    auto* button = new QWidget(&window);
    button->setGeometry(40, 60, 100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QPoint position;
    QTimer::singleShot(30, &window, [&] {
      position = PopUpOf(&window)->pos();
      PopUpOf(&window)->hide();
    });
    PopUpInForm(button, T("Saved"), 1500, 300, 10000, 600, 150);

    QCOMPARE(position, button->mapToGlobal(QPoint(0, 0)) +
                           QPoint(TwipsToPixels(150, button), TwipsToPixels(600, button)));
  }
};

QUENLARK_APP_TEST_MAIN(PopUpWindowTest)
#include "popup_window_test.moc"
