// The main window's arrangement and its resize rules, on screens of 96, 144
// and 192 logical DPI: the relations of the start-up arrangement in twips,
// the controls shown where their twips say, the window never taller than at
// start-up nor narrower than the right-hand column, and widening that
// stretches the output box and the input-file row and moves the column.
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "app/message_service.h"
#include "app/support/app_test_support.h"
#include "app/support/offscreen_screens.h"
#include "app/twips.h"
#include "settings/save_state.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;

namespace {

[[maybe_unused]] const bool kScreensSetUp = quenlark::app::testing::UseOffscreenScreens(
    {{"dpi96", 1920, 1080, 96}, {"dpi144", 2880, 1620, 144}, {"dpi192", 3840, 2160, 192}});

// The controls of the right-hand column that move with the output box.
const char* const kRightColumn[] = {"fraPhraseLength",  "fraExcludePhrases",    "lblWordsToIgnoreNotice",
                                    "lblDisplayFormat", "cboDisplayFormat",     "lblWordOrder",
                                    "cboWordOrder",     "chkDisplayRelativeFrequency", "chkSortByNumberOfFiles",
                                    "chkShowAbsorbed",  "chkFileList",          "cmdMemoryLimit"};

// The buttons to a count's results, over the output box's right end, the
// absorbed phrases' box among the display options and the memory limit's
// button under them.
const char* const kResultsControls[] = {"cmdExplain", "cmdCharts", "cmdCompareReference", "cmdConcordance",
                                        "chkShowAbsorbed", "cmdMemoryLimit"};

QWidget* Control(const QWidget& window, const char* name) {
  return window.findChild<QWidget*>(QString::fromLatin1(name));
}

}  // namespace

class MainWindowLayoutTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> window_;
  QScreen* screen_ = nullptr;

  // A started window on the row's screen.
  bool Start() {
    QFETCH(QString, screenName);
    screen_ = nullptr;
    for (QScreen* candidate : QGuiApplication::screens())
      if (candidate->name() == screenName) screen_ = candidate;
    if (!screen_) {
      if (screenName != QStringLiteral("dpi96")) return false;
      screen_ = QGuiApplication::primaryScreen();
    }
    window_ = std::make_unique<MainWindow>(quenlark::testing::DataDir());
    window_->setScreen(screen_);
    MessageService::SetNextAnswers({Answer::kNo});
    return window_->StartUp() && QTest::qWaitForWindowExposed(window_.get());
  }

  QRect Twips(const char* name) const { return window_->TwipsOf(Control(*window_, name)); }
  // One pixel, in twips: what rounding to whole pixels may cost.
  int Pixel() const { return static_cast<int>(TwipsPerPixel(window_.get()) + 0.999); }

  // The window's size in pixels for a size in twips.
  int Pixels(int twips) const { return TwipsToPixels(twips, window_.get()); }

  void AddScreenRows() {
    QTest::addColumn<QString>("screenName");
    QTest::newRow("96 dpi") << QStringLiteral("dpi96");
    QTest::newRow("144 dpi") << QStringLiteral("dpi144");
    QTest::newRow("192 dpi") << QStringLiteral("dpi192");
  }

  // The control lies where its twips say, within a pixel.
  void VerifyShownAtTwips(const char* name) const {
    const QWidget* widget = Control(*window_, name);
    QVERIFY2(widget, name);
    const QRect twips = window_->TwipsOf(widget);
    const QRect shown = widget->geometry();
    const QRect expected(Pixels(twips.left()), Pixels(twips.top()), Pixels(twips.width()), Pixels(twips.height()));
    QVERIFY2(qAbs(shown.left() - expected.left()) <= 1 && qAbs(shown.top() - expected.top()) <= 1 &&
                 qAbs(shown.width() - expected.width()) <= 1 && qAbs(shown.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 px, its twips give %6,%7 %8x%9")
                            .arg(QString::fromLatin1(name))
                            .arg(shown.left()).arg(shown.top()).arg(shown.width()).arg(shown.height())
                            .arg(expected.left()).arg(expected.top()).arg(expected.width()).arg(expected.height())));
  }

  // Whether the screen leaves room to widen the window by `pixels` before
  // its right edge comes within 500 twips of the screen's.
  bool RoomToWiden(int pixels) const {
    const QRect available = screen_->availableGeometry();
    const int right = window_->frameGeometry().right() + 1 + pixels - available.left();
    return PixelsToTwips(right, window_.get()) < PixelsToTwips(available.width(), window_.get()) - 500;
  }

  // Asks for a new client size as the user's drag would, and waits until
  // the window has settled (the rules may resize it once more).
  void ResizeAndSettle(int width, int height) {
    window_->resize(width, height);
    QSize last;
    int steady = 0;
    for (int k = 0; k < 100 && steady < 5; ++k) {
      QTest::qWait(10);
      steady = window_->size() == last ? steady + 1 : 0;
      last = window_->size();
    }
  }

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void init() {
    // The user folders of the test program are scratch folders; the user's
    // own state file is never touched.
    const std::filesystem::path stateFolder = TextToPath(StateFilePath()).parent_path();
    QVERIFY(QString::fromStdString(stateFolder.string()).startsWith(QDir::tempPath()));
    std::error_code ec;
    std::filesystem::remove_all(stateFolder, ec);
    MessageService::ClearShown();
  }
  void cleanup() { window_.reset(); }

  void startUpArrangement_data() { AddScreenRows(); }
  void startUpArrangement() {
    if (!Start()) QSKIP("needs the test's own offscreen screens");
    QCOMPARE(window_->logicalDpiX(), screen_->logicalDotsPerInchX());

    const QRect output = Twips("txbOutput");
    const QRect source = Twips("fraSource");
    QCOMPARE(source.top(), output.top() + 40);
    QCOMPARE(source.left(), 120);
    QVERIFY(Control(*window_, "fraSource")->isVisible());

    // Inside the source frame: the label at the top, the three buttons one
    // under another, the subfolder box beside the folder button.
    const QRect label = Twips("lblSelectSource");
    const QRect clipboard = Twips("optOnClipboard");
    const QRect file = Twips("optInFile");
    const QRect folder = Twips("optFolder");
    const QRect subfolders = Twips("chkIncludeSubfolders");
    QCOMPARE(label.top(), 0);
    QCOMPARE(clipboard.top(), label.top() + label.height());
    QCOMPARE(file.top(), clipboard.top() + clipboard.height());
    QCOMPARE(folder.top(), file.top() + file.height());
    QCOMPARE(subfolders.top(), folder.top());
    QCOMPARE(subfolders.left(), folder.left() + folder.width() + 100);

    QCOMPARE(Twips("cmdClipboardViewer").topLeft(), Twips("cmdFolder").topLeft());
    const QRect fileButton = Twips("cmdFile_0");
    const QRect fileLabel = Twips("lblFile");
    QCOMPARE(fileLabel.top(), fileButton.top() + 30);
    QCOMPARE(fileLabel.left(), fileButton.left());
    QCOMPARE(fileLabel.width(), fileButton.width());
    QVERIFY(!Control(*window_, "lblFile")->isVisible());

    const QRect settings = Twips("cmdSetParameters");
    const QRect count = Twips("cmdCountPhrases");
    const QRect time = Twips("lblTimeElapsed_1");
    QCOMPARE(count.top(), settings.top() + 420);
    QCOMPARE(count.left(), settings.left());
    QCOMPARE(count.width(), settings.width());
    QCOMPARE(time.top(), count.top() + count.height() + 200);
    QCOMPARE(Twips("Frame4").top(), time.top() + 420);
    QCOMPARE(Twips("fraPhraseLength").top(), 0);

    // The window's height follows the column; start-up recorded the size.
    const int height = Twips("chkSortByNumberOfFiles").top() + 1000;
    QVERIFY2(qAbs(window_->WindowHeightTwips() - height) <= Pixel(),
             qPrintable(QStringLiteral("%1 twips high, %2 expected").arg(window_->WindowHeightTwips()).arg(height)));
    QCOMPARE(window_->startUpHeight(), window_->WindowHeightTwips());
    QCOMPARE(window_->startUpWidth(), window_->WindowWidthTwips());

    for (const char* name : {"txbOutput", "fraSource", "lblSelectSource", "optOnClipboard", "optInFile", "optFolder",
                             "cmdSetParameters", "cmdCountPhrases", "Frame4", "cmdCopyOutput", "cmdQuit",
                             "fraPhraseLength", "cboPhraseLength_0", "chkSortByNumberOfFiles", "txbFile_0",
                             "cmdClearFile_0", "fraFilterResults", "cmdConcordance", "cmdCharts", "cmdExplain",
                             "cmdCompareReference", "chkShowAbsorbed", "cmdMemoryLimit"})
      VerifyShownAtTwips(name);

    // Nothing shown at start-up is cut off by the window's edges.
    for (QWidget* child : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!child->isVisible() || child->isWindow()) continue;
      QVERIFY2(window_->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
  }

  // Dragging the lower edge down gives back the start-up height; dragging
  // it above the output box's bottom + 650 twips gives back that height.
  void heightIsKeptBetweenTheOutputBoxAndTheStartUpHeight_data() { AddScreenRows(); }
  void heightIsKeptBetweenTheOutputBoxAndTheStartUpHeight() {
    if (!Start()) QSKIP("needs the test's own offscreen screens");
    const QSize startUp = window_->size();
    ResizeAndSettle(startUp.width(), startUp.height() + 120);
    QCOMPARE(window_->height(), startUp.height());

    const QRect output = Twips("txbOutput");
    const int lowest = output.top() + output.height() + 650;
    ResizeAndSettle(startUp.width(), startUp.height() / 2);
    QVERIFY2(qAbs(window_->WindowHeightTwips() - lowest) <= Pixel(),
             qPrintable(QStringLiteral("%1 twips high, %2 expected").arg(window_->WindowHeightTwips()).arg(lowest)));
  }

  void narrowerThanTheRightColumnSnapsBack_data() { AddScreenRows(); }
  void narrowerThanTheRightColumnSnapsBack() {
    if (!Start()) QSKIP("needs the test's own offscreen screens");
    const QRect column = Twips("fraPhraseLength");
    ResizeAndSettle(Pixels(column.left()) / 2, window_->height());
    QVERIFY2(qAbs(window_->WindowWidthTwips() - (column.left() + 1000)) <= Pixel(),
             qPrintable(QStringLiteral("%1 twips wide").arg(window_->WindowWidthTwips())));
    // Narrowing moves nothing.
    QCOMPARE(Twips("fraPhraseLength"), column);
  }

  // The window's right edge stays 500 twips inside the screen's.
  void widerThanTheScreenIsCutBack_data() { AddScreenRows(); }
  void widerThanTheScreenIsCutBack() {
    if (!Start()) QSKIP("needs the test's own offscreen screens");
    const QRect available = screen_->availableGeometry();
    const int outputWidth = Twips("txbOutput").width();
    ResizeAndSettle(available.width() + 200, window_->height());
    const int right = PixelsToTwips(window_->x() - available.x() + window_->width(), window_.get());
    const int limit = PixelsToTwips(available.width(), window_.get()) - 500;
    QVERIFY2(qAbs(right - limit) <= Pixel() + PixelsToTwips(window_->frameGeometry().width() - window_->width(), window_.get()),
             qPrintable(QStringLiteral("right edge at %1 twips, %2 expected").arg(right).arg(limit)));
    // The box takes the width that is left.
    QCOMPARE(Twips("txbOutput").width(), outputWidth + std::max(0, window_->WindowWidthTwips() - window_->startUpWidth()));
  }

  // Widening by any amount moves and stretches by exactly the width gained
  // since start-up; nothing above or below moves.
  void wideningStretchesTheBoxAndMovesTheColumn_data() { AddScreenRows(); }
  void wideningStretchesTheBoxAndMovesTheColumn() {
    if (!Start()) QSKIP("needs the test's own offscreen screens");
    if (!RoomToWiden(300)) QSKIP("the screen leaves no room to widen the window");
    const QRect output = Twips("txbOutput");
    const QRect input = Twips("txbFile_0");
    const QRect clear = Twips("cmdClearFile_0");
    const QRect filter = Twips("fraFilterResults");
    QHash<QString, QRect> column;
    for (const char* name : kRightColumn) column[QString::fromLatin1(name)] = Twips(name);

    for (int widenBy : {37, 300}) {
      ResizeAndSettle(Pixels(window_->startUpWidth()) + widenBy, window_->height());
      const int gained = window_->WindowWidthTwips() - window_->startUpWidth();
      QVERIFY(gained > 0);
      QCOMPARE(Twips("txbOutput"), output.adjusted(0, 0, gained, 0));
      QCOMPARE(Twips("txbFile_0"), input.adjusted(0, 0, gained, 0));
      QCOMPARE(Twips("cmdClearFile_0"), clear.translated(gained, 0));
      QCOMPARE(Twips("fraFilterResults"), filter.translated(gained, 0));
      for (const char* name : kRightColumn) QCOMPARE(Twips(name), column[QString::fromLatin1(name)].translated(gained, 0));
      QCOMPARE(Twips("fraFilterResults").left(), Twips("fraPhraseLength").left() - 120);
      QCOMPARE(Twips("fraPhraseLength").left(), output.left() + output.width() + gained + 120);
      for (const char* name : {"txbOutput", "txbFile_0", "cmdClearFile_0", "fraPhraseLength", "fraFilterResults",
                               "chkSortByNumberOfFiles"})
        VerifyShownAtTwips(name);
      QCOMPARE(window_->WindowHeightTwips(), window_->startUpHeight());
    }
  }

  // After widening, narrowing again never leaves the right-hand column
  // beyond the window's right edge, and the output box keeps its rule.
  void narrowingAfterWideningKeepsTheColumnInTheWindow_data() { AddScreenRows(); }
  void narrowingAfterWideningKeepsTheColumnInTheWindow() {
    if (!Start()) QSKIP("needs the test's own offscreen screens");
    if (!RoomToWiden(300)) QSKIP("the screen leaves no room to widen the window");
    const QRect output = Twips("txbOutput");
    const QSize startUp = window_->size();
    ResizeAndSettle(startUp.width() + 300, startUp.height());
    ResizeAndSettle(startUp.width(), startUp.height());

    const QRect column = Control(*window_, "fraPhraseLength")->geometry();
    QVERIFY2(column.right() < window_->width(),
             qPrintable(QStringLiteral("column ends at %1 px, window %2 px wide").arg(column.right()).arg(window_->width())));
    const int gained = window_->WindowWidthTwips() - window_->startUpWidth();
    QCOMPARE(Twips("txbOutput").width(), output.width() + std::max(0, gained));
  }

  // The buttons to a count's results lie in two rows over the output box's
  // right end, the absorbed phrases' box among the display options (beside
  // the files format's box of the folder source) and the memory limit's
  // button under them: their captions are whole, and they overlap no
  // control shown with any source, at start-up and widened.
  void theResultsControlsOverlapNothing_data() { AddScreenRows(); }
  void theResultsControlsOverlapNothing() {
    if (!Start()) QSKIP("needs the test's own offscreen screens");
    const QRect output = Twips("txbOutput");
    for (const char* name : {"cmdExplain", "cmdCharts", "cmdCompareReference", "cmdConcordance"}) {
      QVERIFY2(Twips(name).right() <= output.right(), name);
      QVERIFY2(Twips(name).bottom() < output.top(), name);
    }
    QCOMPARE(Twips("cmdCharts").right(), output.right());
    QCOMPARE(Twips("cmdConcordance").right(), output.right());
    for (const char* name : kResultsControls) {
      auto* button = qobject_cast<QAbstractButton*>(Control(*window_, name));
      const int margin = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin);
      const int needed = qobject_cast<QCheckBox*>(button) ? button->sizeHint().width()
                                                          : button->fontMetrics().horizontalAdvance(button->text()) + margin;
      QVERIFY2(needed <= button->width(), qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                                                          .arg(QString::fromLatin1(name)).arg(needed).arg(button->width())));
    }
    for (int widenBy : {0, 300}) {
      if (widenBy > 0 && !RoomToWiden(widenBy)) continue;
      ResizeAndSettle(Pixels(window_->startUpWidth()) + widenBy, window_->height());
      for (const char* source : {"optOnClipboard", "optInFile", "optFolder"}) {
        QTest::mouseClick(Control(*window_, source), Qt::LeftButton);
        for (const char* name : kResultsControls) {
          VerifyShownAtTwips(name);
          const QWidget* control = Control(*window_, name);
          QVERIFY(control->isVisible());
          const QRect shown = control->geometry();
          for (QWidget* other : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other == control || !other->isVisible() || other->isWindow()) continue;
            QVERIFY2(!shown.intersects(other->geometry()), qPrintable(QStringLiteral("%1 overlaps %2 with %3")
                                                           .arg(QString::fromLatin1(name), other->objectName(),
                                                                QString::fromLatin1(source))));
          }
        }
      }
    }
  }

  // A maximized window is left as the window system makes it.
  void maximizedWindowKeepsItsSize_data() {
    QTest::addColumn<QString>("screenName");
    QTest::newRow("96 dpi") << QStringLiteral("dpi96");
  }
  void maximizedWindowKeepsItsSize() {
    if (!Start()) QSKIP("needs the test's own offscreen screens");
    // On a real X server the window manager maximizes; a bare one has none.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) QSKIP("no window manager to maximize");
    const QSize startUp = window_->size();
    window_->showMaximized();
    QTRY_VERIFY(window_->isMaximized());
    QTRY_VERIFY(window_->height() > startUp.height());
    ResizeAndSettle(window_->width(), window_->height());
    QVERIFY(window_->height() > startUp.height());
  }
};

QUENLARK_APP_TEST_MAIN(MainWindowLayoutTest)
#include "main_window_layout_test.moc"
