// The help window: its guide text from the real catalogue, its place beside
// the main window, its layout on resizing, and its Close button.
#include "app/help_window.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "app/desktop_launch.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/twips.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;

// Builds real help windows and checks what they hold, where they sit and how they answer clicks.
// One catalogue, filled before the first test, is shared by them all, while each test makes its
// own window. Where placement doesn't matter, the main window is null and the rectangles are
// empty. Child controls are found by object name, so renaming one breaks these tests. Once a
// window is shown, size and state changes may arrive late, hence the waiting checks.
class HelpWindowTest : public QObject {
  Q_OBJECT

 private:
  MessageCatalogue catalogue_;

 private slots:
  // Qt Test runs this once, first; if it fails, no other test runs.
  void initTestCase() { QVERIFY(catalogue_.Load(quenlark::testing::DataDir() / kProgramTextFileName) > 0); }

  void textNamesTheManualThenGuidesEachSection() {
    HelpWindow help(nullptr, {}, {}, catalogue_, {});
    // Without this, an empty entry would match an empty title and the next check would prove
    // nothing.
    QVERIFY(!catalogue_.Get(351).empty());
    QCOMPARE(help.windowTitle(), ToQString(catalogue_.Get(351)));

    QString expected = QStringLiteral("The full user manual for this software is online at ") +
                       ToQString(OnlineManualAddress()) +
                       QStringLiteral(".  \nIt is recommended to view this because it contains screenshots.  "
                                      "If you are online you can click on the link at the main window.\n\n");
    // The last entry is followed by a blank line too, so the expected text ends in two newlines.
    for (int n = 364; n <= 369; ++n) {
      QVERIFY2(!catalogue_.Get(n).empty(), qPrintable(QString::number(n)));
      expected += ToDisplayText(catalogue_.Get(n)) + QStringLiteral("\n\n");
    }
    auto* box = help.findChild<QPlainTextEdit*>(QStringLiteral("txbHelpScreen"));
    QVERIFY(box);
    QCOMPARE(box->toPlainText(), expected);
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->accessibleName(), QStringLiteral("Help text"));
  }

  // Left with the output box, top with the mode frame; the size counts
  // from the screen's corner to the main window's outer width and height.
  void placedBesideTheMainWindow_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("modeFrame");
    QTest::addColumn<QRect>("outputBox");
    QTest::addColumn<QRect>("expected");
    // Left is 60 + 330 = 390 and top 40 + 200 = 240, leaving 610 by 560.
    QTest::newRow("main window near the corner")
        << QRect(60, 40, 1000, 800) << QRect(10, 200, 300, 100) << QRect(330, 150, 600, 500)
        << QRect(390, 240, 1000 - 390, 800 - 240);
    // Left is 900 + 330 = 1230 and top 300 + 200 = 500; 600 - 1230 is negative and 500 - 500 is
    // zero, so both sides fall back to the minimum.
    QTest::newRow("main window far right: smallest size")
        << QRect(900, 300, 600, 500) << QRect(10, 200, 300, 100) << QRect(330, 150, 250, 300)
        << QRect(1230, 500, TwipsToPixels(3000, nullptr), TwipsToPixels(2500, nullptr));
  }
  void placedBesideTheMainWindow() {
    QFETCH(QRect, main);
    QFETCH(QRect, modeFrame);
    QFETCH(QRect, outputBox);
    QFETCH(QRect, expected);
    // `main` is the main window's outer rectangle, frame included.
    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // The frame's thickness is known only once the window is on screen. It is taken off because
    // resize() sets the inner size, while move() places the outer corner.
    QSize frame = mainWindow.frameGeometry().size() - mainWindow.size();
    mainWindow.move(main.topLeft());
    mainWindow.resize(main.size() - frame);
    QTRY_COMPARE(mainWindow.frameGeometry(), main);

    // Made only after the main window has settled, since its position enters the expected
    // rectangle.
    HelpWindow help(&mainWindow, modeFrame, outputBox, catalogue_, {});
    QCOMPARE(help.pos(), expected.topLeft());
    QCOMPARE(help.size(), expected.size());
  }

  void resizingKeepsTheTextBoxAndButtonInPlace_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("large") << QSize(900, 700);
    QTest::newRow("odd width") << QSize(501, 400);
    QTest::newRow("smallest") << QSize(200, 167);
  }
  void resizingKeepsTheTextBoxAndButtonInPlace() {
    QFETCH(QSize, size);
    HelpWindow help(nullptr, {}, {}, catalogue_, {});
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    help.resize(size);
    QTRY_COMPARE(help.size(), size);

    auto* box = help.findChild<QPlainTextEdit*>(QStringLiteral("txbHelpScreen"));
    auto* close = help.findChild<QPushButton*>(QStringLiteral("cmdClose"));
    // Waits for the layout that follows the resize; the checks below rely on it. At 96 dots per
    // inch 450 twips are 30 pixels.
    QTRY_COMPARE(box->width(), size.width() - TwipsToPixels(450, &help));
    QCOMPARE(box->height(), size.height() - TwipsToPixels(1300, &help));
    QCOMPARE(close->y(), size.height() - TwipsToPixels(990, &help));
    // Halves round down, so an odd width such as 501 may put the centre one pixel off.
    QVERIFY(qAbs(close->x() + close->width() / 2 - size.width() / 2) <= 1);
    QVERIFY(close->geometry().bottom() < size.height());
  }

  void closeHidesTheWindowAndGivesBackTheFocus() {
    int closedCalls = 0;
    // The counter is declared before the window, so it outlives the callback that refers to it.
    HelpWindow help(nullptr, {}, {}, catalogue_, [&] { ++closedCalls; });
    help.ShowOrRestore();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    auto* close = help.findChild<QPushButton*>(QStringLiteral("cmdClose"));
    QCOMPARE(close->text(), QStringLiteral("Close"));

    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!help.isVisible());
    QCOMPARE(closedCalls, 1);

    // The same window comes back on the next request.
    help.ShowOrRestore();
    QVERIFY(help.isVisible());
    // Showing the window again must not run the callback.
    QCOMPARE(closedCalls, 1);
  }

  void minimisedWindowIsRestored() {
    HelpWindow help(nullptr, {}, {}, catalogue_, {});
    help.ShowOrRestore();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    help.showMinimized();
    QTRY_VERIFY(help.isMinimized());

    help.ShowOrRestore();
    QTRY_VERIFY(!help.isMinimized());
    // Qt counts a minimised window as visible, so this check needs the one above it.
    QVERIFY(help.isVisible());
  }
};

QUENLARK_APP_TEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
