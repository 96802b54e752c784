// The settings window's controls, their captions and where they lie. All
// positions are twips of the control's parent; they become pixels through
// the screen's logical DPI, so the arrangement holds at any DPI.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/settings_window.h"
#include "app/make_control.h"
#include "app/twips.h"
#include "settings/settings_model.h"

namespace quenlark::app {
namespace {

// The design size of the controls' font, as in the main window.
constexpr int kControlFontPointSize = 8;

// A twip is 1/1440 inch, so at 96 DPI 15 twips make one pixel and the window is 648 by 464 pixels.
// The height leaves 300 twips free below the box that reports the last save or load, which ends at
// 6345 + 315 = 6660.
constexpr int kWindowWidth = 9720;
constexpr int kWindowHeight = 6960;
constexpr int kCheckHeight = 255;
constexpr int kListHeight = 315;
constexpr int kButtonHeight = 375;
// Must stay larger than kCheckHeight, or neighbouring check boxes overlap; at 270 against 255
// there are 15 twips between them.
constexpr int kRow = 270;  // from one check box to the next

// The columns: word rules, ignored words and phrase ends on the left; the
// word lists, the program options and the buttons on the right.
constexpr int kLeftFrameLeft = 120;
constexpr int kLeftFrameWidth = 4440;
constexpr int kRightFrameLeft = 4680;
// The columns keep a margin of 120 twips on all sides: the left one ends at 120 + 4440 = 4560, the
// right one starts at 4680 and ends at 9600, and the window is 9720 wide. A change to one width
// has to be carried through the others.
constexpr int kRightFrameWidth = 4920;

// The caption may be left out for controls that show none, such as lists, edit boxes and the
// frames without a title.
template <typename W>
W* Make(QWidget* parent, const QString& name, const QString& caption = QString()) {
  return MakeControl<W>(parent, name, caption);
}

// One check box's object name and caption. A row of kBoxes belongs to the Box enumerator with the
// same index, and nothing checks that they agree: a row in the wrong place puts a caption on a box
// that ModelField ties to a different setting. A row left out would leave null pointers at the end
// of the table.
struct BoxSpec {
  const char* name;
  const char* caption;
};

// Captions as displayed ("&&" shows one ampersand).
constexpr std::array<BoxSpec, 26> kBoxes = {{
    {"chkAllowWordsWithHyphens", "hyphen -"},
    {"chkAllowWordsWithApostrophes", "apostrophe '"},
    {"chkAllowWordsWithUnderscores", "underscore _"},
    {"chkAllowWordsWithColons", "colon :"},
    {"chkAllowWordsWithBackslashes", "backslash \\"},
    {"chkAllowWordsWithForwardslashes", "forward slash /"},
    {"chkAllowWordsWithParentheses", "parentheses ( )"},
    {"chkAllowWordsWithPeriods", "period ."},
    {"chkAllowWordsWithCommas", "comma ,"},
    {"chkAllowWordsWithAtSigns", "at-sign @"},
    {"chkAllowWordsWithNumerals", "numerals 123"},
    {"chkAllowWordsWithAmpersands", "ampersand &&"},
    {"chkCaseSignificant", "Upper/lower case significant"},
    {"chkOnly7bitASCII", "Allow only 7-bit ASCII characters"},
    {"chkIgnoreShortWords", "with fewer than"},
    {"chkIgnoreNoLetter", "which lack a letter"},
    {"chkIgnoreRepetitions", "containing 4 repetitions of a letter"},
    {"chkTerminatePhraseAtEndOfLine", "end of line"},
    {"chkTerminatePhraseAtPeriod", "period ."},
    {"chkTerminatePhraseAtDoubleQuote", "end double quote \""},
    {"chkTerminatePhraseAtTab", "tab"},
    {"chkTerminatePhraseAtComma", "comma ,"},
    {"chkPatternMatchingInWordsToIgnoreFile", "Enable pattern matching"},
    {"chkExtractTextFromDocx", "Extract text from docx files"},
    {"chkSaveStateOnQuit", "Save settings when quitting"},
    {"chkWarnOnOverwrite", "Warn on overwrite of output file"},
}};

}  // namespace

// Maps a check box to its field in the settings record. The result is a reference into
// host_.model(), so a caller can read the setting or write it through the same call. The switch
// goes by enumerator, not by position, and has no default label, so that a compiler can point out
// an enumerator without a case.
bool& SettingsWindow::ModelField(Box box) {
  SettingsModel& m = host_.model();
  CountSettings& c = m.count;
  switch (box) {
    case kAllowHyphens: return c.chkAllowWordsWithHyphens;
    case kAllowApostrophes: return c.chkAllowWordsWithApostrophes;
    case kAllowUnderscores: return c.chkAllowWordsWithUnderscores;
    case kAllowColons: return c.chkAllowWordsWithColons;
    case kAllowBackslashes: return c.chkAllowWordsWithBackslashes;
    case kAllowForwardslashes: return c.chkAllowWordsWithForwardslashes;
    case kAllowParentheses: return c.chkAllowWordsWithParentheses;
    case kAllowPeriods: return c.chkAllowWordsWithPeriods;
    case kAllowCommas: return c.chkAllowWordsWithCommas;
    case kAllowAtSigns: return c.chkAllowWordsWithAtSigns;
    case kAllowNumerals: return c.chkAllowWordsWithNumerals;
    case kAllowAmpersands: return c.chkAllowWordsWithAmpersands;
    case kCaseSignificant: return c.chkCaseSignificant;
    case kOnly7bitASCII: return c.chkOnly7bitASCII;
    case kIgnoreShortWords: return c.chkIgnoreShortWords;
    case kIgnoreNoLetter: return c.chkIgnoreNoLetter;
    case kIgnoreRepetitions: return c.chkIgnoreRepetitions;
    case kTerminateAtEndOfLine: return c.chkTerminatePhraseAtEndOfLine;
    case kTerminateAtPeriod: return c.chkTerminatePhraseAtPeriod;
    case kTerminateAtDoubleQuote: return c.chkTerminatePhraseAtDoubleQuote;
    case kTerminateAtTab: return c.chkTerminatePhraseAtTab;
    case kTerminateAtComma: return c.chkTerminatePhraseAtComma;
    case kPatternMatching: return c.chkPatternMatchingInWordsToIgnoreFile;
    // The program options lie in the SettingsModel itself, not in its CountSettings part like the
    // boxes above.
    case kExtractTextFromDocx: return m.chkExtractTextFromDocx;
    case kSaveStateOnQuit: return m.chkSaveStateOnQuit;
    // Leaves the switch for the return after it, which gives the function a result on every path.
    // kBoxCount is the number of boxes, not a box; it is listed only to complete the switch.
    case kWarnOnOverwrite: break;
    case kBoxCount: break;
  }
  return m.chkWarnOnOverwrite;
}

// Creates the controls and sets their texts, but gives them no place or font. It has to run before
// SetFonts, which searches the window for its children, and before PlaceAll, which uses the
// pointers set here. The frames come first because they are the parents of nearly everything else.
void SettingsWindow::CreateControls() {
  fraAllowWords = Make<QGroupBox>(this, QStringLiteral("fraAllowWords"), tr("Allow 'words' with:"));
  fraIgnoreWords = Make<QGroupBox>(this, QStringLiteral("fraIgnoreWords"), tr("Ignore words:"));
  fraPhraseEnds = Make<QGroupBox>(this, QStringLiteral("fraPhraseEnds"), tr("A phrase must not go beyond:"));
  fraIgnoreTheseWords = Make<QGroupBox>(this, QStringLiteral("fraIgnoreTheseWords"));
  // This frame and the two after it have no title, so the accessible name is what a screen reader
  // can announce for them.
  fraIgnoreTheseWords->setAccessibleName(tr("Words to ignore"));
  fraProgramOptions = Make<QGroupBox>(this, QStringLiteral("fraProgramOptions"));
  fraProgramOptions->setAccessibleName(tr("Program options"));
  fraButtons = Make<QGroupBox>(this, QStringLiteral("fraButtons"));
  fraButtons->setAccessibleName(tr("Settings commands"));
  for (QGroupBox* frame : {fraIgnoreTheseWords, fraProgramOptions, fraButtons}) frame->setFlat(false);

  for (int k = 0; k < kBoxCount; ++k) {
    // The parent follows from where the index falls among the groups, so the enumerators of one
    // frame must stay together and in this order. For example, chkIgnoreShortWords at index 14 is
    // past kOnly7bitASCII (13) but not past kIgnoreRepetitions (16), and goes into fraIgnoreWords.
    // A new box added at the end would land in fraProgramOptions.
    QWidget* parent = k <= kOnly7bitASCII                                    ? fraAllowWords
                      : k <= kIgnoreRepetitions                              ? fraIgnoreWords
                      : k <= kTerminateAtComma                               ? fraPhraseEnds
                      : k == kPatternMatching                                ? fraIgnoreTheseWords
                                                                             : fraProgramOptions;
    chk[k] = Make<QCheckBox>(parent, QString::fromLatin1(kBoxes[k].name), tr(kBoxes[k].caption));
  }
  lblAlso = Make<QLabel>(fraAllowWords, QStringLiteral("lblAlso"), tr("Also:"));
  chk[kExtractTextFromDocx]->setToolTip(
      tr("If checked then text extracted from .docx files will be written to files in an "
         "'extracted_text' subfolder."));

  cboShortWordSize = Make<QComboBox>(fraIgnoreWords, QStringLiteral("cboShortWordSize"));
  // On screen the sentence is split over a check box, this list and a label; the accessible name
  // gives it whole to someone who reaches the list alone.
  cboShortWordSize->setAccessibleName(tr("Ignore words with fewer than this many characters"));
  lblShortWordCharacters = Make<QLabel>(fraIgnoreWords, QStringLiteral("lblShortWordCharacters"), tr("characters"));
  lblShortWordCharacters->setBuddy(cboShortWordSize);
  // A label, not a check box: the upper limit has no on/off setting of its own, only the list
  // beside it.
  lblLongWordSize = Make<QLabel>(fraIgnoreWords, QStringLiteral("lblLongWordSize"), tr("with more than"));
  cboLongWordSize = Make<QComboBox>(fraIgnoreWords, QStringLiteral("cboLongWordSize"));
  cboLongWordSize->setAccessibleName(tr("Ignore words with more than this many characters"));
  lblLongWordSize->setBuddy(cboLongWordSize);
  lblLongWordCharacters = Make<QLabel>(fraIgnoreWords, QStringLiteral("lblLongWordCharacters"), tr("characters"));

  lblCommonWordsLanguages =
      Make<QLabel>(fraIgnoreTheseWords, QStringLiteral("lblCommonWordsLanguages"), tr("Ignore common words in:"));
  cboCommonWordsLanguages = Make<QComboBox>(fraIgnoreTheseWords, QStringLiteral("cboCommonWordsLanguages"));
  cboCommonWordsLanguages->setAccessibleName(tr("Ignore common words in"));
  lblCommonWordsLanguages->setBuddy(cboCommonWordsLanguages);
  // The 99 is only a starting text; RefreshControls replaces it with the number of entries in
  // cboWordsFile.
  cmdSelectWordsFile =
      Make<QPushButton>(fraIgnoreTheseWords, QStringLiteral("cmdSelectWordsFile_0"), tr("Words-to-ignore files (99)"));
  cmdSelectWordsFile->setToolTip(tr("Click here to specify one or more files containing "
                                    "words (not phrases) which should be ignored."));
  cboWordsFile = Make<QComboBox>(fraIgnoreTheseWords, QStringLiteral("cboWordsFile_0"));
  cboWordsFile->setAccessibleName(tr("Words-to-ignore files"));
  // Shown only until the first RefreshControls, which sets the tooltip to the selected path if
  // that is longer than 68 characters and otherwise empties it.
  cboWordsFile->setToolTip(tr("To specify (or add) a file containing words to ignore, click on the button "
                              "labelled 'Words-to-ignore files'."));
  // Keeps a long path in the list from widening the control's size hint.
  cboWordsFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmdClearWordsFile = Make<QPushButton>(fraIgnoreTheseWords, QStringLiteral("cmdClearWordsFile_0"), tr("Clear"));
  // Two buttons in this frame read "Clear"; the descriptions tell them apart.
  cmdClearWordsFile->setAccessibleDescription(tr("Clear the words-to-ignore files"));
  lblWordsToIgnoreOrCount =
      Make<QLabel>(fraIgnoreTheseWords, QStringLiteral("lblWordsToIgnoreOrCount_0"), tr("Extra words to ignore:"));
  txbWordsToIgnoreOrCount = Make<QLineEdit>(fraIgnoreTheseWords, QStringLiteral("txbWordsToIgnoreOrCount_0"));
  txbWordsToIgnoreOrCount->setAccessibleName(tr("Extra words to ignore"));
  txbWordsToIgnoreOrCount->setToolTip(tr("Extra words to ignore (not phrases) may be added here. "
                                         "Spaces (not commas) should be used to separate them.  Case is not "
                                         "significant."));
  lblWordsToIgnoreOrCount->setBuddy(txbWordsToIgnoreOrCount);
  cmdClearWordsToIgnoreOrCount =
      Make<QPushButton>(fraIgnoreTheseWords, QStringLiteral("cmdClearWordsToIgnoreOrCount_0"), tr("Clear"));
  cmdClearWordsToIgnoreOrCount->setAccessibleDescription(tr("Clear the extra words to ignore"));
  lblPatternMatchingNote =
      Make<QLabel>(fraIgnoreTheseWords, QStringLiteral("lblPatternMatchingNote"), tr("for words-to-ignore file"));

  // Index 1 checks the boxes and index 0 clears them, although button 1 stands on the left.
  cmdSetOrClearCheckboxes[1] =
      Make<QPushButton>(fraButtons, QStringLiteral("cmdSetOrClearCheckboxes_1"), tr("Check all checkboxes"));
  cmdSetOrClearCheckboxes[0] =
      Make<QPushButton>(fraButtons, QStringLiteral("cmdSetOrClearCheckboxes_0"), tr("Clear all checkboxes"));
  cmdRestoreDefaults = Make<QPushButton>(fraButtons, QStringLiteral("cmdRestoreDefaults"), tr("Restore defaults"));
  cmdInitialize = Make<QPushButton>(fraButtons, QStringLiteral("cmdInitialize"), tr("Reinitialize"));
  // Index 0 saves and index 1 loads.
  cmdSaveLoadState[0] =
      Make<QPushButton>(fraButtons, QStringLiteral("cmdSaveLoadState_0"), tr("Save settings to file"));
  cmdSaveLoadState[1] =
      Make<QPushButton>(fraButtons, QStringLiteral("cmdSaveLoadState_1"), tr("Load settings from file"));
  cmdSaveState = Make<QPushButton>(fraButtons, QStringLiteral("cmdSaveState"), tr("Save settings"));
  cmdClose = Make<QPushButton>(fraButtons, QStringLiteral("cmdClose"), tr("Hide settings"));
  cmdQuit = Make<QPushButton>(fraButtons, QStringLiteral("cmdQuit"), tr("Quit"));

  lblState = Make<QLabel>(this, QStringLiteral("lblState"), tr("Settings loaded from"));
  txbStateFile = Make<QLineEdit>(this, QStringLiteral("txbStateFile"));
  // ShowStateReport fills this box, and SaveSettingsToFileClicked passes its text to the save
  // dialog, so it is more than a display. Read-only still lets the user select and copy the path.
  txbStateFile->setReadOnly(true);
  txbStateFile->setAccessibleName(tr("Settings file"));
  lblState->setBuddy(txbStateFile);

  // No button is a default button: Enter in the extra-words box is that
  // box's own.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
}

void SettingsWindow::SetFonts() {
  // The lists and buttons in Arial; the extra words in a fixed pitch, so
  // that the normalised words line up as typed.
  auto setFamily = [](QWidget* widget, const QString& family) {
    // Starts from the widget's present font, so that weight, slant and the like are kept and only
    // family and size change.
    QFont font = widget->font();
    font.setFamily(family);
    font.setPointSize(kControlFontPointSize);
    widget->setFont(font);
  };
  // The search goes through all levels, so it also reaches the helper widgets Qt creates inside
  // controls; the casts limit the change to the listed classes.
  for (QWidget* child : findChildren<QWidget*>())
    if (qobject_cast<QLabel*>(child) || qobject_cast<QGroupBox*>(child) || qobject_cast<QCheckBox*>(child) ||
        qobject_cast<QComboBox*>(child) || qobject_cast<QPushButton*>(child) || qobject_cast<QLineEdit*>(child))
      setFamily(child, QStringLiteral("Arial"));
  // Has to follow the loop, which sets this box to Arial along with the other line edits.
  setFamily(txbWordsToIgnoreOrCount, QStringLiteral("Courier New"));
}

void SettingsWindow::Place(QWidget* widget, int left, int top, int width, int height) {
  twips_.Place(widget, left, top, width, height);
}

// The counterpart of Place, in the same units and also relative to the parent. To place something
// in the window beside a button, the frame's offset must be added, as SaveStateClicked does: frame
// top 4260 plus button top 1425 plus height 375 gives the button's lower edge, 6060.
QRect SettingsWindow::TwipsOf(const QWidget* widget) const { return twips_.Of(widget); }

// Positions inside a frame are relative to that frame, so moving a frame takes its controls along.
// Frames in a column are 120 twips apart: the first on the left ends at 120 + 2760 = 2880 and the
// next starts at 3000. Making one taller means moving those below it by hand.
void SettingsWindow::PlaceAll() {
  // "Allow 'words' with:": the twelve characters in two columns, then the
  // case and 7-bit boxes under "Also:".
  Place(fraAllowWords, kLeftFrameLeft, 120, kLeftFrameWidth, 2760);
  for (int k = kAllowHyphens; k <= kAllowAmpersands; ++k) {
    // Fills the left column with the first six boxes and the right one with the rest, which
    // requires kAllowHyphens to be 0. The comma box, index 8, gets column 1 and row 2, so left 120
    // + 2160 = 2280 and top 300 + 2 * 270 = 840.
    int column = k / 6;
    int row = k % 6;
    Place(chk[k], 120 + column * 2160, 300 + row * kRow, 2040, kCheckHeight);
  }
  Place(lblAlso, 120, 1950, 2000, 240);
  Place(chk[kCaseSignificant], 120, 2190, 4200, kCheckHeight);
  Place(chk[kOnly7bitASCII], 120, 2445, 4200, kCheckHeight);

  // "Ignore words:".
  Place(fraIgnoreWords, kLeftFrameLeft, 3000, kLeftFrameWidth, 1620);
  Place(chk[kIgnoreShortWords], 120, 330, 1560, kCheckHeight);
  // The list is taller than the check box beside it, so it starts 30 twips higher and both share
  // the same middle line.
  Place(cboShortWordSize, 1740, 300, 780, kListHeight);
  Place(lblShortWordCharacters, 2580, 330, 1200, 240);
  // Indented by 270 twips, the room a check box's square takes, so that the text stands roughly
  // under the caption above.
  Place(lblLongWordSize, 390, 705, 1290, 240);
  Place(cboLongWordSize, 1740, 675, 780, kListHeight);
  Place(lblLongWordCharacters, 2580, 705, 1200, 240);
  Place(chk[kIgnoreNoLetter], 120, 1050, 4200, kCheckHeight);
  Place(chk[kIgnoreRepetitions], 120, 1320, 4200, kCheckHeight);

  // "A phrase must not go beyond:".
  Place(fraPhraseEnds, kLeftFrameLeft, 4740, kLeftFrameWidth, 1200);
  Place(chk[kTerminateAtEndOfLine], 120, 300, 1800, kCheckHeight);
  Place(chk[kTerminateAtPeriod], 120, 300 + kRow, 1800, kCheckHeight);
  // The comma box stands third on the left although its index comes after the tab box, so these
  // boxes are placed one by one, not in a loop.
  Place(chk[kTerminateAtComma], 120, 300 + 2 * kRow, 1800, kCheckHeight);
  Place(chk[kTerminateAtDoubleQuote], 2040, 300, 2280, kCheckHeight);
  Place(chk[kTerminateAtTab], 2040, 300 + kRow, 2280, kCheckHeight);

  // The words to ignore from lists.
  Place(fraIgnoreTheseWords, kRightFrameLeft, 120, kRightFrameWidth, 2880);
  Place(lblCommonWordsLanguages, 120, 285, 2040, 240);
  Place(cboCommonWordsLanguages, 2220, 240, 2580, kListHeight);
  Place(cmdSelectWordsFile, 120, 690, 2580, kButtonHeight);
  Place(cboWordsFile, 120, 1140, 3840, kListHeight);
  Place(cmdClearWordsFile, 4020, 1140, 780, kListHeight);
  Place(lblWordsToIgnoreOrCount, 120, 1575, 3000, 240);
  Place(txbWordsToIgnoreOrCount, 120, 1830, 3840, kListHeight);
  Place(cmdClearWordsToIgnoreOrCount, 4020, 1830, 780, kListHeight);
  Place(chk[kPatternMatching], 120, 2280, 2400, kCheckHeight);
  // The second line of the check box's caption: it starts where the box ends, at 2280 + 255 =
  // 2535, and is indented past the square.
  Place(lblPatternMatchingNote, 390, 2535, 3000, 240);

  // The program options.
  Place(fraProgramOptions, kRightFrameLeft, 3120, kRightFrameWidth, 1020);
  // With no title on the frame's border, the rows can start at 150 instead of 300; the last one
  // ends at 945 of the frame's 1020.
  Place(chk[kExtractTextFromDocx], 120, 150, 4680, kCheckHeight);
  Place(chk[kSaveStateOnQuit], 120, 150 + kRow, 4680, kCheckHeight);
  Place(chk[kWarnOnOverwrite], 120, 150 + 2 * kRow, 4680, kCheckHeight);

  // The buttons, in pairs.
  Place(fraButtons, kRightFrameLeft, 4260, kRightFrameWidth, 1920);
  constexpr int kPairLeft[2] = {120, 2520};
  constexpr int kPairWidth = 2280;
  // Rows are 435 apart, a button's 375 and a gap of 60.
  constexpr int kPairRow[4] = {120, 555, 990, 1425};
  Place(cmdSetOrClearCheckboxes[1], kPairLeft[0], kPairRow[0], kPairWidth, kButtonHeight);
  Place(cmdSetOrClearCheckboxes[0], kPairLeft[1], kPairRow[0], kPairWidth, kButtonHeight);
  Place(cmdRestoreDefaults, kPairLeft[0], kPairRow[1], kPairWidth, kButtonHeight);
  Place(cmdInitialize, kPairLeft[1], kPairRow[1], kPairWidth, kButtonHeight);
  Place(cmdSaveLoadState[0], kPairLeft[0], kPairRow[2], kPairWidth, kButtonHeight);
  Place(cmdSaveLoadState[1], kPairLeft[1], kPairRow[2], kPairWidth, kButtonHeight);
  Place(cmdSaveState, kPairLeft[0], kPairRow[3], kPairWidth, kButtonHeight);
  // "Hide settings" and "Quit" share one place of the grid: 1080 + 120 + 1080 = 2280, the width of
  // a full button.
  Place(cmdClose, kPairLeft[1], kPairRow[3], 1080, kButtonHeight);
  Place(cmdQuit, kPairLeft[1] + 1200, kPairRow[3], 1080, kButtonHeight);

  // The report of the last save or load, under both columns.
  Place(lblState, kLeftFrameLeft, 6390, 1800, 240);
  // The width works out at 7620, so the box, starting at 1980, ends at 9600, level with the
  // right-hand frames.
  Place(txbStateFile, kLeftFrameLeft + 1860, 6345, kRightFrameLeft + kRightFrameWidth - kLeftFrameLeft - 1860,
        kListHeight);

  // The controls have fixed positions and no layout manager, so they would not follow a change of
  // size.
  setFixedSize(TwipsToPixels(kWindowWidth, this), TwipsToPixels(kWindowHeight, this));
}

}  // namespace quenlark::app
