// What a desktop user expects of the main window beyond its controls: a
// file or folder dropped on it, a source named on the command line, the
// standard keys, the help and the manual link.
#include <QDropEvent>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>

#include "app/desktop_launch.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;

namespace {

void Drop(QWidget& window, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  QVERIFY(drop.isAccepted());
}

}  // namespace

class MainWindowShellTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ResetDialogScripts(); }

  // Dropped or named on the command line, a file or folder becomes the
  // source as if chosen in its dialog; nothing is counted.
  void sourceDroppedOrNamedIsChosen_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("file dropped") << false << true;
    QTest::newRow("folder dropped") << true << true;
    QTest::newRow("file named") << false << false;
    QTest::newRow("folder named") << true << false;
  }
  void sourceDroppedOrNamedIsChosen() {
    QFETCH(bool, folder);
    QFETCH(bool, dropped);
    quenlark::testing::ScratchDir scratch;
    const QString file =
        QString::fromStdString(scratch.Write("texts/notes.txt", "the cat sat on the mat\r\n").string());
    const QString path = folder ? QString::fromStdString((scratch.path() / "texts").string()) : file;

    std::unique_ptr<MainWindow> window;
    if (dropped) {
      window = StartMainWindow();
      QVERIFY(window);
      Control<QRadioButton>(*window, "optOnClipboard")->click();
      Drop(*window, path);
      if (QTest::currentTestFailed()) return;
    } else {
      MessageService::SetNextAnswers({Answer::kNo});
      window = std::make_unique<MainWindow>(quenlark::testing::DataDir());
      QVERIFY(window->StartUp({folder ? StartSource::Kind::kFolder : StartSource::Kind::kFile, FromQString(path)}));
    }
    const char* chosen = folder ? "optFolder" : "optInFile";
    QVERIFY(Control<QRadioButton>(*window, chosen)->isChecked());
    QCOMPARE(Control<QLineEdit>(*window, folder ? "txbFolder" : "txbFile_0")->text(), path);
    QVERIFY(Control<QLineEdit>(*window, folder ? "txbFolder" : "txbFile_0")->isVisible());
    QCOMPARE(window->session().engine.state.lngNumWords, 0);
    QCOMPARE(OutputText(*window), QString());
    QCOMPARE(Control<QPushButton>(*window, "cmdCountPhrases")->text(), CatalogueText(21));
  }

  void keysOfTheDesktop() {
    auto window = StartMainWindow();
    QVERIFY(window);
    // Shortcuts act in the active window.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // F1 on the count button opens the help.
    auto* count = Control<QPushButton>(*window, "cmdCountPhrases");
    count->setFocus();
    QTest::keyRelease(count, Qt::Key_F1);
    auto* help = window->findChild<QWidget*>(QStringLiteral("frmHelp"));
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    // Escape asks nothing while no count runs; Ctrl+Q quits.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QCOMPARE(CountShown(QStringLiteral("Count phrases")), 0);
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(!help->isVisible());
  }

  // The manual's link opens the manual's address through the desktop.
  void manualLinkOpensTheManual() {
    auto window = StartMainWindow();
    QVERIFY(window);
    QList<QUrl> opened;
    SetUrlOpener([&opened](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    auto* link = Control<QLabel>(*window, "lblOnlineDocumentation");
    QVERIFY(link->isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    SetUrlOpener({});
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].toString(), ToQString(OnlineManualAddress()).replace(QStringLiteral("http:"), QStringLiteral("https:")));
  }
};

QUENLARK_APP_TEST_MAIN(MainWindowShellTest)
#include "main_window_shell_test.moc"
