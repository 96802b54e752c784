// The main window's controls, where they lie, and what a resize does. All
// positions are twips; they become pixels through the screen's logical DPI
// each time the window is laid out, so the arrangement holds at any DPI.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "app/main_window.h"
#include "app/make_control.h"
#include "app/twips.h"

namespace quenlark::app {
namespace {

// Rows of the path boxes above the output box.
constexpr int kRowInputFile = 120;
constexpr int kRowFolder = 560;
constexpr int kRowPatterns = 1000;
constexpr int kRowExcluded = 1440;
constexpr int kRowOutputFile = 1880;
constexpr int kRowHeight = 340;
constexpr int kButtonHeight = 380;
constexpr int kLeftMargin = 120;
constexpr int kRowButtonWidth = 1400;
constexpr int kPathBoxLeft = 1620;
constexpr int kClearButtonWidth = 800;

// The output box and the columns beside it.
constexpr int kOutputTop = 2400;
constexpr int kOutputLeft = 3240;
// Wide enough for the report's summary lines, and above the box's right end
// for the buttons to a count's results.
constexpr int kOutputWidth = 7700;
constexpr int kOutputHeight = 4680;
constexpr int kLeftColumnWidth = 3000;
constexpr int kRightColumnWidth = 4800;

template <typename W>
W* Make(QWidget* parent, const char* name, const QString& caption = QString()) {
  return MakeControl<W>(parent, QString::fromLatin1(name), caption);
}

}  // namespace

void MainWindow::CreateControls() {
  const QString none;
  // Path rows.
  for (int k = 0; k < 2; ++k) {
    std::string index = std::to_string(k);
    cmdFile[k] = Make<QPushButton>(this, ("cmdFile_" + index).c_str(), k == 0 ? tr("Single file") : tr("Output file"));
    txbFile[k] = Make<QLineEdit>(this, ("txbFile_" + index).c_str());
    txbFile[k]->setAccessibleName(k == 0 ? tr("Input file") : tr("Output file"));
    cmdClearFile[k] = Make<QPushButton>(this, ("cmdClearFile_" + index).c_str(), tr("Clear"));
    cmdClearFile[k]->setAccessibleDescription(k == 0 ? tr("Clear the input file") : tr("Clear the output file"));
  }
  chkDisableOutputToFile = Make<QCheckBox>(this, "chkDisableOutputToFile", tr("Disable"));
  chkDisableOutputToFile->setToolTip(tr("Disable output to file"));
  cmdFolder = Make<QPushButton>(this, "cmdFolder", tr("Folder"));
  txbFolder = Make<QLineEdit>(this, "txbFolder");
  txbFolder->setAccessibleName(tr("Folder"));
  cmdClearFolder = Make<QPushButton>(this, "cmdClearFolder", tr("Clear"));
  cmdClearFolder->setAccessibleDescription(tr("Clear the folder"));
  cmdClipboardViewer = Make<QPushButton>(this, "cmdClipboardViewer", tr("View clipboard"));
  lblScanOnlyFiles = Make<QLabel>(this, "lblScanOnlyFiles", tr("Scan files matching patterns:"));
  lblExcludeFilepaths = Make<QLabel>(this, "lblExcludeFilepaths", tr("Exclude filepaths containing text:"));
  for (int k = 0; k < 2; ++k) {
    txbFileFilepathSpecifications[k] =
        Make<QLineEdit>(this, ("txbFileFilepathSpecifications_" + std::to_string(k)).c_str());
  }
  txbFileFilepathSpecifications[0]->setAccessibleName(tr("File patterns"));
  txbFileFilepathSpecifications[1]->setAccessibleName(tr("Excluded path fragments"));
  lblScanOnlyFiles->setBuddy(txbFileFilepathSpecifications[0]);
  lblExcludeFilepaths->setBuddy(txbFileFilepathSpecifications[1]);
  cmdListFiles = Make<QPushButton>(this, "cmdListFiles", tr("List files to be scanned"));
  lblFilesize = Make<QLabel>(this, "lblFilesize");
  lblXMLsize = Make<QLabel>(this, "lblXMLsize");
  lblFile = Make<QLabel>(this, "lblFile", tr("File:"));
  lblFile->setBuddy(txbFile[0]);

  // The output box.
  txbOutput = Make<QPlainTextEdit>(this, "txbOutput");
  txbOutput->setAccessibleName(tr("Output"));
  txbOutput->setReadOnly(true);
  txbOutput->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  txbOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
  txbOutput->setUndoRedoEnabled(false);
  // The ways from a listed phrase to where it occurs and to what became of
  // a phrase, and to the charts and the key phrases of the whole count.
  cmdConcordance = Make<QPushButton>(this, "cmdConcordance", tr("Concordance"));
  cmdConcordance->setToolTip(tr("Where the phrase on the caret's line occurs (or double-click the line)"));
  cmdCharts = Make<QPushButton>(this, "cmdCharts", tr("Charts"));
  cmdCharts->setToolTip(tr("Charts of the listed phrases"));
  cmdExplain = Make<QPushButton>(this, "cmdExplain", tr("Explain..."));
  cmdExplain->setToolTip(tr("Why a phrase is or is not in the list: the phrase on the caret's line, or one you type"));
  cmdCompareReference = Make<QPushButton>(this, "cmdCompareReference", tr("Compare with reference..."));
  cmdCompareReference->setToolTip(tr("The key phrases of the list against a reference file or folder"));
  for (QPushButton* button : {cmdConcordance, cmdCharts, cmdExplain, cmdCompareReference}) button->setEnabled(false);

  // Left column.
  fraSource = Make<QFrame>(this, "fraSource");
  fraSource->setAccessibleName(tr("Source of text"));
  lblSelectSource = Make<QLabel>(fraSource, "lblSelectSource", tr("Select source of text to be scanned:"));
  optOnClipboard = Make<QRadioButton>(fraSource, "optOnClipboard", tr("Clipboard"));
  optInFile = Make<QRadioButton>(fraSource, "optInFile", tr("Single file"));
  optFolder = Make<QRadioButton>(fraSource, "optFolder", tr("Folder"));
  chkIncludeSubfolders = Make<QCheckBox>(fraSource, "chkIncludeSubfolders", tr("Include subfolders"));
  cmdSetParameters = Make<QPushButton>(this, "cmdSetParameters", tr("Settings"));
  cmdSetParameters->setToolTip(
      tr("Define what counts as a word, specify words to ignore and words/phrases to count"));
  cmdCountPhrases = Make<QPushButton>(this, "cmdCountPhrases", tr("Count phrases"));
  lblTimeElapsed = Make<QLabel>(this, "lblTimeElapsed_1");
  lblTwirler = Make<QLabel>(this, "lblTwirler", QStringLiteral(" "));
  Frame4 = Make<QFrame>(this, "Frame4");
  cmdCopyOutput = Make<QPushButton>(Frame4, "cmdCopyOutput");
  cmdClearOutput = Make<QPushButton>(Frame4, "cmdClearOutput", tr("Clear textbox"));
  cmdSaveState = Make<QPushButton>(Frame4, "cmdSaveState", tr("Save settings"));
  cmdHelp = Make<QPushButton>(Frame4, "cmdHelp", tr("Help"));
  cmdQuit = Make<QPushButton>(Frame4, "cmdQuit", tr("Quit"));
  chkSuppressWords = Make<QCheckBox>(this, "chkSuppressWords", tr("Don't display words as found"));
  chkSuppressWords->setToolTip(tr("Check this box for faster processing."));

  // The status area under the output box.
  fraResultLabels = Make<QFrame>(this, "fraResultLabels");
  lblNumberOfWords = Make<QLabel>(fraResultLabels, "lblNumberOfWords");
  lblNumWordsExcluded = Make<QLabel>(fraResultLabels, "lblNumWordsExcluded");
  lblNumOccurrences = Make<QLabel>(fraResultLabels, "lblNumOccurrences");
  lblTotalNumOccurrences = Make<QLabel>(fraResultLabels, "lblTotalNumOccurrences");
  lblOnlineDocumentation = Make<QLabel>(fraResultLabels, "lblOnlineDocumentation", tr("Online user manual"));
  lblOnlineDocumentation->setCursor(Qt::PointingHandCursor);
  {
    QFont link = lblOnlineDocumentation->font();
    link.setUnderline(true);
    lblOnlineDocumentation->setFont(link);
  }

  // Right column.
  fraPhraseLength = Make<QGroupBox>(this, "fraPhraseLength");
  fraPhraseLength->setAccessibleName(tr("Phrase length"));
  lblPhraseLength[0] = Make<QLabel>(fraPhraseLength, "lblPhraseLength_0", tr("Minimum number of words in phrase"));
  lblPhraseLength[1] = Make<QLabel>(fraPhraseLength, "lblPhraseLength_1", tr("Maximum number of words in phrase"));
  lblMinimumFrequency = Make<QLabel>(fraPhraseLength, "lblMinimumFrequency", tr("Minimum number of occurrences"));
  for (int k = 0; k < 2; ++k) {
    cboPhraseLength[k] = Make<QComboBox>(fraPhraseLength, ("cboPhraseLength_" + std::to_string(k)).c_str());
    lblPhraseLength[k]->setBuddy(cboPhraseLength[k]);
  }
  cboPhraseLength[0]->setAccessibleName(tr("Minimum number of words in phrase"));
  cboPhraseLength[1]->setAccessibleName(tr("Maximum number of words in phrase"));
  cboMinimumFrequency = Make<QComboBox>(fraPhraseLength, "cboMinimumFrequency");
  cboMinimumFrequency->setAccessibleName(tr("Minimum number of occurrences"));
  lblMinimumFrequency->setBuddy(cboMinimumFrequency);

  fraExcludePhrases = Make<QGroupBox>(this, "fraExcludePhrases");
  fraExcludePhrases->setAccessibleName(tr("Words to ignore"));
  const char* modeNames[] = {"optAllowPhrasesAllWordsToIgnore", "optExcludePhrasesAllWordsToIgnore",
                             "optRemoveWordsToIgnore", "optExcludePhrasesWithWordToIgnore"};
  const QString modeCaptions[] = {tr("Allow phrases consisting entirely of words to ignore"),
                                  tr("Exclude phrases consisting entirely of words to ignore"),
                                  tr("Remove words to ignore from phrases"),
                                  tr("Exclude phrases containing a word to ignore")};
  for (int k = 0; k < 4; ++k) optIgnoreMode[k] = Make<QRadioButton>(fraExcludePhrases, modeNames[k], modeCaptions[k]);
  lblWordsToIgnoreNotice = Make<QLabel>(this, "lblWordsToIgnoreNotice");
  lblWordsToIgnoreNotice->setWordWrap(true);

  fraFilterResults = Make<QGroupBox>(this, "fraFilterResults");
  fraFilterResults->setTitle(tr("Filter results"));
  optIncludeAllWords = Make<QRadioButton>(fraFilterResults, "optIncludeAllWords", tr("All words below included"));
  optIncludeAllWordsInSameOrder = Make<QRadioButton>(fraFilterResults, "optIncludeAllWordsInSameOrder", tr("in same order"));
  optIncludeAllWordsAsSubphrase = Make<QRadioButton>(fraFilterResults, "optIncludeAllWordsAsSubphrase", tr("as subphrase"));
  txbFilterWords = Make<QLineEdit>(fraFilterResults, "txbFilterWords");
  txbFilterWords->setAccessibleName(tr("Filter words"));
  cmdFilterResults = Make<QPushButton>(fraFilterResults, "cmdFilterResults", tr("Filter results"));
  cmdClear = Make<QPushButton>(fraFilterResults, "cmdClear", tr("Clear"));
  cmdClear->setAccessibleDescription(tr("Clear the filter words"));
  Label2 = Make<QLabel>(fraFilterResults, "Label2", tr("Case is not significant."));

  lblDisplayFormat = Make<QLabel>(this, "lblDisplayFormat", tr("Format:"));
  cboDisplayFormat = Make<QComboBox>(this, "cboDisplayFormat");
  cboDisplayFormat->setAccessibleName(tr("Format"));
  lblDisplayFormat->setBuddy(cboDisplayFormat);
  lblWordOrder = Make<QLabel>(this, "lblWordOrder", tr("Order:"));
  cboWordOrder = Make<QComboBox>(this, "cboWordOrder");
  cboWordOrder->setAccessibleName(tr("Order"));
  lblWordOrder->setBuddy(cboWordOrder);
  chkDisplayRelativeFrequency = Make<QCheckBox>(this, "chkDisplayRelativeFrequency",
                                                tr("Display relative frequency instead of absolute frequency"));
  chkSortByNumberOfFiles = Make<QCheckBox>(this, "chkSortByNumberOfFiles", tr("Sort by number of files instead of frequency"));
  chkFileList = Make<QCheckBox>(this, "chkFileList", tr("Set display format to #10"));
  chkShowAbsorbed = Make<QCheckBox>(this, "chkShowAbsorbed", tr("Show absorbed phrases"));
  chkShowAbsorbed->setToolTip(
      tr("After the report, list each phrase dropped as a part of a longer phrase of the same frequency"));
  // Under the display options, out of the way: a count's memory limit is
  // seldom changed.
  cmdMemoryLimit = Make<QPushButton>(this, "cmdMemoryLimit", tr("Memory limit..."));
  cmdMemoryLimit->setToolTip(
      tr("The most memory a count's phrases may take before they are written to disk in a temporary folder"));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(1000);

  rightColumn_ = {fraPhraseLength, fraExcludePhrases, lblWordsToIgnoreNotice, fraFilterResults, lblDisplayFormat,
                  cboDisplayFormat, lblWordOrder, cboWordOrder, chkDisplayRelativeFrequency, chkSortByNumberOfFiles,
                  chkShowAbsorbed, chkFileList, cmdMemoryLimit};
}

void MainWindow::Place(QWidget* widget, int left, int top, int width, int height) {
  twips_.Place(widget, left, top, width, height);
}

QRect MainWindow::TwipsOf(const QWidget* widget) const { return twips_.Of(widget); }
int MainWindow::WindowWidthTwips() const { return PixelsToTwips(width(), this); }
int MainWindow::WindowHeightTwips() const { return PixelsToTwips(height(), this); }

int MainWindow::ScreenWidthTwips() const {
  QScreen* s = screen();
  return s ? PixelsToTwips(s->availableGeometry().width(), this) : 19200;
}
int MainWindow::ScreenHeightTwips() const {
  QScreen* s = screen();
  return s ? PixelsToTwips(s->availableGeometry().height(), this) : 10800;
}

void MainWindow::ResizeTwips(int width, int height) {
  resize(TwipsToPixels(width, this), TwipsToPixels(height, this));
}

// The start-up arrangement: the design positions, then the relations that
// tie the source frame, the count button and the window's height to them.
void MainWindow::ArrangeControls() {
  const int rightLeft = kOutputLeft + kOutputWidth + 120;
  const int clearLeft = rightLeft - kClearButtonWidth - 150;
  const int pathWidth = clearLeft - 100 - kPathBoxLeft;

  Place(cmdFile[0], kLeftMargin, kRowInputFile, kRowButtonWidth, kButtonHeight);
  Place(txbFile[0], kPathBoxLeft, kRowInputFile + 20, pathWidth, kRowHeight);
  Place(cmdClearFile[0], clearLeft, kRowInputFile, kClearButtonWidth, kButtonHeight);
  Place(cmdFolder, kLeftMargin, kRowFolder, kRowButtonWidth, kButtonHeight);
  Place(txbFolder, kPathBoxLeft, kRowFolder + 20, pathWidth, kRowHeight);
  Place(cmdClearFolder, clearLeft, kRowFolder, kClearButtonWidth, kButtonHeight);
  // The size labels stand level with the folder row, under the input box.
  Place(lblFilesize, kPathBoxLeft, kRowFolder + 60, 3000, 280);
  Place(lblXMLsize, kPathBoxLeft + 3100, kRowFolder + 60, 3000, 280);
  Place(lblScanOnlyFiles, kLeftMargin, kRowPatterns + 60, kLeftColumnWidth, 280);
  Place(txbFileFilepathSpecifications[0], kOutputLeft, kRowPatterns + 20, 3400, kRowHeight);
  Place(cmdListFiles, kOutputLeft + 3500, kRowPatterns, 2100, kButtonHeight);
  Place(lblExcludeFilepaths, kLeftMargin, kRowExcluded + 60, kLeftColumnWidth, 280);
  Place(txbFileFilepathSpecifications[1], kOutputLeft, kRowExcluded + 20, 3400, kRowHeight);
  Place(cmdFile[1], kLeftMargin, kRowOutputFile, kRowButtonWidth, kButtonHeight);
  const int outputFileWidth = kOutputWidth - 1000;
  Place(txbFile[1], kPathBoxLeft, kRowOutputFile + 20, outputFileWidth, kRowHeight);
  Place(cmdClearFile[1], kPathBoxLeft + outputFileWidth + 100, kRowOutputFile, kClearButtonWidth, kButtonHeight);
  Place(chkDisableOutputToFile, kPathBoxLeft + outputFileWidth + 1000, kRowOutputFile + 40, 1400, 300);

  Place(txbOutput, kOutputLeft, kOutputTop, kOutputWidth, kOutputHeight);
  // Over the box's right end, in two rows: right of the pattern boxes,
  // which only the folder source shows, "Compare with reference..." under
  // "List files to be scanned", and beside them "Explain..." and "Charts"
  // over "Concordance".
  Place(cmdExplain, kOutputLeft + 5700, kRowPatterns, 1050, kButtonHeight);
  Place(cmdCharts, kOutputLeft + 6850, kRowPatterns, kOutputWidth - 6850, kButtonHeight);
  Place(cmdCompareReference, kOutputLeft + 3500, kRowExcluded, 2300, kButtonHeight);
  Place(cmdConcordance, kOutputLeft + 5900, kRowExcluded, kOutputWidth - 5900, kButtonHeight);

  // 1. The source frame beside the output box.
  Place(fraSource, kLeftMargin, TwipsOf(txbOutput).top() + 40, kLeftColumnWidth, 1150);
  Place(lblSelectSource, 0, 0, kLeftColumnWidth, 260);
  Place(optOnClipboard, 60, TwipsOf(lblSelectSource).top() + TwipsOf(lblSelectSource).height(), 1600, 280);
  Place(optInFile, 60, TwipsOf(optOnClipboard).bottom() + 1, 1600, 280);
  Place(optFolder, 60, TwipsOf(optInFile).bottom() + 1, 1000, 280);
  Place(chkIncludeSubfolders, TwipsOf(optFolder).right() + 1 + 100, TwipsOf(optFolder).top(), 1800, 280);
  fraSource->setVisible(true);
  // 2. Only one of the clipboard viewer and the folder button is ever shown.
  Place(cmdClipboardViewer, TwipsOf(cmdFolder).left(), TwipsOf(cmdFolder).top(), kRowButtonWidth, kButtonHeight);
  // 3. The file label over the input file button.
  Place(lblFile, TwipsOf(cmdFile[0]).left(), TwipsOf(cmdFile[0]).top() + 30, TwipsOf(cmdFile[0]).width(), 280);
  lblFile->setVisible(false);
  // 4. and 5. The count button under the settings button, the time under it.
  Place(cmdSetParameters, kLeftMargin, 3700, kLeftColumnWidth, kButtonHeight);
  const QRect settings = TwipsOf(cmdSetParameters);
  Place(cmdCountPhrases, settings.left(), settings.top() + 420, settings.width(), 400);
  Place(lblTimeElapsed, kLeftMargin, TwipsOf(cmdCountPhrases).bottom() + 1 + 200, kLeftColumnWidth - 300, 280);
  Place(lblTwirler, kLeftMargin + kLeftColumnWidth - 240, TwipsOf(lblTimeElapsed).top(), 240, 280);
  Place(Frame4, kLeftMargin, TwipsOf(lblTimeElapsed).top() + 420, kLeftColumnWidth, 1960);
  QPushButton* frameButtons[] = {cmdCopyOutput, cmdClearOutput, cmdSaveState, cmdHelp, cmdQuit};
  for (int k = 0; k < 5; ++k) Place(frameButtons[k], 60, 20 + k * 390, kLeftColumnWidth - 120, 360);
  Place(chkSuppressWords, kLeftMargin, 0, 100, 100);

  // The status area under the output box.
  Place(fraResultLabels, kLeftMargin, kOutputTop + kOutputHeight + 20, kOutputLeft + kOutputWidth - kLeftMargin, 600);
  Place(lblNumberOfWords, 0, 20, 4600, 260);
  Place(lblNumWordsExcluded, 4700, 20, 4400, 260);
  Place(lblNumOccurrences, 0, 310, 4600, 260);
  Place(lblTotalNumOccurrences, 4700, 310, 4400, 260);
  Place(lblOnlineDocumentation, 2150, 250, 2400, 280);

  // 6. The right-hand column.
  Place(fraPhraseLength, rightLeft, 0, kRightColumnWidth, 1400);
  for (int k = 0; k < 2; ++k) {
    Place(lblPhraseLength[k], 120, 200 + k * 400, 3600, 300);
    Place(cboPhraseLength[k], 3800, 170 + k * 400, 880, 340);
  }
  Place(lblMinimumFrequency, 120, 1000, 3600, 300);
  Place(cboMinimumFrequency, 3800, 970, 880, 340);
  Place(fraExcludePhrases, rightLeft, 1520, kRightColumnWidth, 1440);
  for (int k = 0; k < 4; ++k) Place(optIgnoreMode[k], 120, 200 + k * 300, kRightColumnWidth - 160, 280);
  Place(lblWordsToIgnoreNotice, rightLeft, 3000, kRightColumnWidth, 520);
  Place(fraFilterResults, rightLeft - 120, 3560, kRightColumnWidth + 120, 1900);
  Place(optIncludeAllWords, 120, 260, 3000, 280);
  Place(optIncludeAllWordsInSameOrder, 120, 560, 1800, 280);
  Place(optIncludeAllWordsAsSubphrase, 2000, 560, 1800, 280);
  Place(txbFilterWords, 120, 900, kRightColumnWidth - 120, 340);
  Place(cmdFilterResults, 120, 1340, 1800, kButtonHeight);
  Place(cmdClear, 2000, 1340, 900, kButtonHeight);
  Place(Label2, 3000, 1390, 1900, 280);
  Place(lblDisplayFormat, rightLeft, 5580, 900, 300);
  Place(cboDisplayFormat, rightLeft + 950, 5540, kRightColumnWidth - 950, 340);
  Place(lblWordOrder, rightLeft, 5980, 900, 300);
  Place(cboWordOrder, rightLeft + 950, 5940, kRightColumnWidth - 950, 340);
  Place(chkDisplayRelativeFrequency, rightLeft, 6380, kRightColumnWidth, 300);
  Place(chkSortByNumberOfFiles, rightLeft, 6740, kRightColumnWidth, 300);
  // The files format's box shows with the folder source only, to the right
  // of the absorbed phrases' box.
  Place(chkShowAbsorbed, rightLeft, 7080, 2300, 300);
  Place(chkFileList, rightLeft + 2400, 7080, kRightColumnWidth - 2400, 300);
  // The memory limit's button under them, above the window's lower edge.
  Place(cmdMemoryLimit, rightLeft, 7400, 2300, 320);

  // 7. The window's height follows the column.
  ResizeTwips(rightLeft + kRightColumnWidth + 120, TwipsOf(chkSortByNumberOfFiles).top() + 1000);
  startUpRightColumnLeft_ = rightLeft;
}

// Widening: the output box takes the width gained since start-up, the
// right-hand column follows it and the input-file row stretches with it.
void MainWindow::StretchControls() {
  if (!blnStartUpCompleted_) return;
  QRect box = TwipsOf(txbOutput);
  box.setWidth(intStartUpOutputWidth_ + std::max(0, WindowWidthTwips() - intStartUpWidth_));
  Place(txbOutput, box.left(), box.top(), box.width(), box.height());
  const int columnLeft = box.left() + box.width() + 120;
  const int shift = columnLeft - TwipsOf(fraPhraseLength).left();
  for (QWidget* widget : rightColumn_) {
    QRect r = TwipsOf(widget);
    Place(widget, r.left() + shift, r.top(), r.width(), r.height());
  }
  // The frames' own rules, on top of the column's shift.
  QRect filter = TwipsOf(fraFilterResults);
  Place(fraFilterResults, columnLeft - 120, filter.top(), filter.width(), filter.height());
  QRect clear = TwipsOf(cmdClearFile[0]);
  Place(cmdClearFile[0], columnLeft - clear.width() - 150, clear.top(), clear.width(), clear.height());
  QRect input = TwipsOf(txbFile[0]);
  Place(txbFile[0], input.left(), input.top(), TwipsOf(cmdClearFile[0]).left() - 100 - input.left(), input.height());
}

// The resize rules: never taller than at start-up, never so short that the
// output box is cut off, never narrower than the right-hand column, never
// beyond the screen's right edge.
void MainWindow::FormResize() {
  if (!blnStartUpCompleted_ || resizing_) return;
  if (isMinimized() || isMaximized()) return;
  resizing_ = true;
  const QRect box = TwipsOf(txbOutput);
  const int bottom = box.top() + box.height() + 650;
  int height = WindowHeightTwips();
  if (bottom > height) {
    ResizeTwips(WindowWidthTwips(), bottom);
  } else if (height > intStartUpHeight_) {
    ResizeTwips(WindowWidthTwips(), intStartUpHeight_);
  }
  const int width = WindowWidthTwips();
  const int columnLeft = TwipsOf(fraPhraseLength).left();
  const int left = PixelsToTwips(x() - (screen() ? screen()->availableGeometry().x() : 0), this);
  if (columnLeft + 1000 > width) {
    ResizeTwips(columnLeft + 1000, WindowHeightTwips());
  } else if (left + width > ScreenWidthTwips() - 500) {
    ResizeTwips(ScreenWidthTwips() - 500 - left, WindowHeightTwips());
  }
  // A width set by the rules above raises its resize event while this one
  // is handled, where it is ignored: the widening rule runs here for the
  // width they leave, so that the box and the column follow it. Back at the
  // start-up width or below, they return to their start-up places.
  StretchControls();
  resizing_ = false;
}

}  // namespace quenlark::app
