// The main window, frmMain: the program's working surface. It chooses the
// source, sets the phrase shape and the words-to-ignore mode, filters and
// formats the results and shows them in the output box. The window shows
// the core's state (the settings record, the output box, the status labels)
// and forwards clicks to the core's operations; long operations run through
// the front end's Run, so the window keeps processing events.
//
// Controls carry the names the program's documentation gives them (arrays
// as cmdFile_0, cmdFile_1), so that tests and assistive technology find them.
#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "analysis/phrase_occurrences.h"
#include "app/explain_window.h"
#include "app/qt_front_end.h"
#include "app/settings_window_host.h"
#include "app/text_input_service.h"
#include "app/twips.h"
#include "base/message_catalogue.h"
#include "count/count_command.h"
#include "count/count_session.h"
#include "settings/settings_model.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextCursor;
class QTimer;

namespace quenlark::app {

class ChartsWindow;
class ConcordanceWindow;
class HelpWindow;
class KeyPhrasesWindow;
class SettingsWindow;

// What the command line asks the window to open with, applied once start-up
// has completed, as if chosen in the dialog.
struct StartSource {
  enum class Kind { kNone, kFile, kFolder } kind = Kind::kNone;
  Text path;
};

class MainWindow : public QWidget, public SettingsWindowHost {
  Q_OBJECT

 public:
  // `programFolder` holds the message catalogue and the common-word files;
  // `stateFolder` is where the window's position is kept (empty: the
  // platform's application-data folder).
  explicit MainWindow(std::filesystem::path programFolder, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up sequence. False when the catalogue could not be loaded:
  // its message has been shown and the program ends.
  bool StartUp(const StartSource& startSource = {});

  // --- Operations other windows and the tests use --------------------------
  void EnableDisableButtons(bool on);
  void RefreshControls();
  void SetTheFocus() override;
  void EraseNumWords();
  void ConcealNumWords(bool showLink);
  void CopyOutputToClipboard();
  void ArrangeControls();
  void StretchControls();
  // The quit command: saves the settings when asked to, removes the
  // document extraction's temporary folder, and ends the program.
  void QuitCommand() override;

  // The window's record of every setting, and the core behind it.
  SettingsModel& model() override { return model_; }
  CountSession& session() override { return *session_; }
  QtFrontEnd& frontEnd() override { return frontEnd_; }
  bool Counting() const override;
  SettingsWindow* settingsWindow() { return settingsWindow_; }
  // The windows of the last count's results, while open.
  ConcordanceWindow* concordanceWindow() const;
  ChartsWindow* chartsWindow() const;
  ExplainWindow* explainWindow() const;
  KeyPhrasesWindow* keyPhrasesWindow() const;

  // --- What the settings window asks of the main window -------------------
  QWidget* mainWindow() override { return this; }
  void ReadControls() override;
  void ShowModel() override;
  void SelectSingleFileSource() override;
  RestoreHooks MainWindowRestoreHooks() override;
  void SettingsLoaded() override;
  void InitializeRunState() override;
  void ShowWordsToIgnoreState(std::optional<int> requestedMode) override;
  bool RunWordsWork(const std::function<void()>& work) override;
  void ChangeWordsToIgnore(const std::function<void()>& change) override;
  int InputFileBoxTopTwips() const override;
  int SettingsButtonWidthTwips() const override;
  bool startUpCompleted() const { return blnStartUpCompleted_; }
  // The time the window's thread last went without events while core work
  // ran (benchmarks).
  std::chrono::milliseconds LongestEventGap() const { return frontEnd_.LongestEventGap(); }
  // Where an control lies, in twips of the window (tests of the layout).
  QRect TwipsOf(const QWidget* widget) const;
  int WindowWidthTwips() const;
  int WindowHeightTwips() const;
  int startUpWidth() const { return intStartUpWidth_; }
  int startUpHeight() const { return intStartUpHeight_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction and layout (main_window_layout.cc).
  void CreateControls();
  void Place(QWidget* widget, int left, int top, int width, int height);
  void ResizeTwips(int width, int height);
  void FormResize();
  int ScreenWidthTwips() const;
  int ScreenHeightTwips() const;

  // Start-up and shutdown (main_window_startup.cc).
  void PrepareWindow();
  void FillLists();
  void Initialize();
  void SetBackColor(QWidget* window);
  void SetFontName(QWidget* window, const QString& name, bool includeTextBoxes, bool includeButtons);
  void PlaceWindowAtStartUp();
  void RestoreSavedPlacement();
  void SavePlacement();
  static QString WindowSettingsFile();
  void ApplyStartSource(const StartSource& startSource);
  void FirstWordsToIgnoreQuestion();

  // The core and the controls (main_window.cc).
  void WireFrontEnd();
  void WireHandlers();
  void ShowLabel(StatusLabel label, const LabelState& state);
  void ShowOutput(const Text& text);
  // Reads the controls into the settings record, and puts the record (and
  // what the core changed in its boxes) back into the controls.
  void PullFromSession();
  bool RunCore(const std::function<void()>& work, bool userInput);
  Text Catalogue(int n) const { return catalogue_.Get(n); }
  void SetCountPhrasesCaption();
  void SetCountCaption(const Text& caption);
  void Message(const Text& text, const Text& title, MessageIcon icon);

  // Sources (main_window_sources.cc).
  void SourceClicked(TextSource source);
  void SetSourceControlsVisible();
  void SetSourceControlsEnabled();
  void DisableSourceControls();
  void UpdateSubfolderBox();
  void InputFileClicked();
  void OutputFileClicked();
  void ClearFileClicked(int index);
  void FileBoxLostFocus(int index);
  void FolderClicked();
  void FolderBoxLostFocus();
  void PatternBoxLostFocus(int index);
  void ListFilesClicked();
  void DisableOutputToFileClicked();
  void ClipboardViewerClicked();
  void ChooseOutputFileDuringCount();
  void SelectFile(const Text& path);
  void SelectFolder(const Text& path);

  // Counting and the report (main_window_count.cc).
  void CountPhrasesClicked();
  void AskReallyStop();
  void ElapsedTimeTick();
  CountWindowHooks CountHooks();
  void EnableWindowForCount(bool on);
  void WireSourceHooks();
  void ClearOutputClicked();
  void DisplayControlChanged(bool formatOrOrder);
  void SortByNumberOfFilesClicked();
  void FileListClicked();
  void FilterLostFocus();
  void FilterResultsClicked();
  void ClearFilterClicked();
  void IgnoreModeClicked(int mode);
  void SetFormatCheckBoxes();
  void SetListControlsEnabled(bool on);
  void Relist();
  // The settings record into the session's parts (ApplySettingsToSession),
  // once no explanation reads the engine's settings.
  void ApplySettings();
  void HelpClicked();
  void SaveStateClicked();

  // The windows of a count's results (main_window_results.cc): the
  // concordance of the phrase on a line of the output box, the charts, the
  // explanation of a phrase and the key phrases against a reference.
  void ConcordanceClicked();
  bool OpenConcordanceAt(const QTextCursor& cursor);
  // The listed phrase on the cursor's line, as the listing wrote it; empty
  // when the line shows none.
  Text PhraseAtCursor(const QTextCursor& cursor) const;
  void ChartsClicked();
  void ExplainClicked();
  void OpenExplainWindow(const Text& phrase);
  std::optional<ExplainSource> ExplainSourceNow() const;
  void CompareReferenceClicked();
  const CountEngine* ComparisonTargetNow() const;
  void SetResultsListed(bool listed);
  void EnableResultsButtons();
  void CloseResultsWindows();
  // While held, no explanation or comparison reads the count: the main
  // window's own work may change it. A running one is stopped and waited
  // for, and started again when the last hold is released. `comparisonToo`:
  // the count's table and figures change, which a comparison reads, not only
  // the settings record, which only an explanation reads.
  void HoldResultsWork(bool comparisonToo);
  void ReleaseResultsWork();
  // After the report was listed into the box, or was to be: what the list
  // shown was filtered by, and the absorbed phrases after it
  // (main_window_absorbed.cc). `boxBefore` is the box's text before.
  void AfterListing(const Text& boxBefore, bool filtered);
  void ShowAbsorbedClicked();
  void AppendAbsorbedPhrases();
  void RemoveAbsorbedPhrases();
  void RestoreShowAbsorbed();
  // The most memory a count's phrases may take before the engine writes
  // them to disk (main_window_memory.cc): kept with the window, shown on
  // its button and applied to the engine at start-up and on each change.
  void MemoryLimitClicked();
  void RestoreMemoryLimit();
  void ApplyMemoryLimit(uint64_t bytes, const QString& shown);

  std::filesystem::path programFolder_;
  MessageCatalogue catalogue_;
  QtFrontEnd frontEnd_;
  TextInputService inputService_;
  SettingsModel model_;
  std::unique_ptr<CountSession> session_;
  Text stateFile_;
  Text clipboardViewer_;

  // Run state the window keeps.
  bool blnStartUpCompleted_ = false;
  bool blnRestoring_ = false;  // the program itself is setting controls
  bool quitPending_ = false;
  bool quitting_ = false;
  int intCurrentIgnoreMode_ = 2;
  int intSavedDisplayFormat_ = 0;
  int intStartUpWidth_ = 0;
  int intStartUpHeight_ = 0;
  int intStartUpOutputWidth_ = 0;
  int startUpRightColumnLeft_ = 0;
  bool resizing_ = false;
  // Figures of the core that the refresh reads while a count runs.
  std::atomic<int32_t> lngNumWordsShown_{0};
  int longestPhraseShown_ = 0;

  // Geometry of every placed control, in twips of its parent.
  TwipsGeometry twips_{this};
  std::vector<QWidget*> rightColumn_;

  // Controls.
  QFrame* fraSource = nullptr;
  QLabel* lblSelectSource = nullptr;
  QRadioButton* optOnClipboard = nullptr;
  QRadioButton* optInFile = nullptr;
  QRadioButton* optFolder = nullptr;
  QCheckBox* chkIncludeSubfolders = nullptr;
  QPushButton* cmdClipboardViewer = nullptr;
  std::array<QPushButton*, 2> cmdFile{};
  std::array<QLineEdit*, 2> txbFile{};
  std::array<QPushButton*, 2> cmdClearFile{};
  QCheckBox* chkDisableOutputToFile = nullptr;
  QPushButton* cmdFolder = nullptr;
  QLineEdit* txbFolder = nullptr;
  QPushButton* cmdClearFolder = nullptr;
  QLabel* lblScanOnlyFiles = nullptr;
  QLabel* lblExcludeFilepaths = nullptr;
  std::array<QLineEdit*, 2> txbFileFilepathSpecifications{};
  QPushButton* cmdListFiles = nullptr;
  QLabel* lblFilesize = nullptr;
  QLabel* lblXMLsize = nullptr;
  QLabel* lblFile = nullptr;
  QGroupBox* fraPhraseLength = nullptr;
  std::array<QLabel*, 2> lblPhraseLength{};
  std::array<QComboBox*, 2> cboPhraseLength{};
  QLabel* lblMinimumFrequency = nullptr;
  QComboBox* cboMinimumFrequency = nullptr;
  QGroupBox* fraExcludePhrases = nullptr;
  std::array<QRadioButton*, 4> optIgnoreMode{};  // modes 1 to 4
  QLabel* lblWordsToIgnoreNotice = nullptr;
  QGroupBox* fraFilterResults = nullptr;
  QRadioButton* optIncludeAllWords = nullptr;
  QRadioButton* optIncludeAllWordsInSameOrder = nullptr;
  QRadioButton* optIncludeAllWordsAsSubphrase = nullptr;
  QLineEdit* txbFilterWords = nullptr;
  QPushButton* cmdFilterResults = nullptr;
  QPushButton* cmdClear = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lblDisplayFormat = nullptr;
  QComboBox* cboDisplayFormat = nullptr;
  QLabel* lblWordOrder = nullptr;
  QComboBox* cboWordOrder = nullptr;
  QCheckBox* chkDisplayRelativeFrequency = nullptr;
  QCheckBox* chkSortByNumberOfFiles = nullptr;
  QCheckBox* chkFileList = nullptr;
  QPlainTextEdit* txbOutput = nullptr;
  QPushButton* cmdClearOutput = nullptr;
  QPushButton* cmdCopyOutput = nullptr;
  QPushButton* cmdCountPhrases = nullptr;
  QPushButton* cmdSetParameters = nullptr;
  QPushButton* cmdSaveState = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdQuit = nullptr;
  QFrame* fraResultLabels = nullptr;
  QLabel* lblNumberOfWords = nullptr;
  QLabel* lblNumWordsExcluded = nullptr;
  QLabel* lblNumOccurrences = nullptr;
  QLabel* lblTotalNumOccurrences = nullptr;
  QLabel* lblOnlineDocumentation = nullptr;
  QLabel* lblTimeElapsed = nullptr;  // element 1
  QLabel* lblTwirler = nullptr;
  QCheckBox* chkSuppressWords = nullptr;
  QFrame* Frame4 = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;

  // The source and settings of the last completed count, taken as it
  // completed: the boxes may change afterwards, the results stay.
  std::shared_ptr<const CountedSource> countedSource_;
  // The words-to-ignore file the count's words were read from (empty when
  // none), which an explanation names.
  Text countedWordsFile_;
  // What the list shown was filtered by; null when it was not.
  std::shared_ptr<const ResultFilter> listedFilter_;
  FilterMode listedFilterMode_ = FilterMode::kAllWords;
  // The box as the absorbed phrases left it, and where they begin: while
  // the box still holds that text, they follow its report.
  Text boxWithAbsorbed_;
  int32_t absorbedFrom_ = -1;
  int resultsHolds_ = 0;
  // The output box lists the results of a completed count: the phrase
  // table holds them and the box's lines name them.
  bool resultsListed_ = false;
  QPushButton* cmdConcordance = nullptr;
  QPushButton* cmdCharts = nullptr;
  QPushButton* cmdExplain = nullptr;
  QPushButton* cmdCompareReference = nullptr;
  QCheckBox* chkShowAbsorbed = nullptr;
  QPushButton* cmdMemoryLimit = nullptr;
  // The memory limit as its button shows it and its question proposes it.
  QString memoryLimitText_;
  // Deleted when closed, or when a new count starts.
  QPointer<ConcordanceWindow> concordanceWindow_;
  QPointer<ChartsWindow> chartsWindow_;
  QPointer<ExplainWindow> explainWindow_;
  QPointer<KeyPhrasesWindow> keyPhrasesWindow_;

  SettingsWindow* settingsWindow_ = nullptr;  // frmParams, created once and never destroyed before the window
  HelpWindow* helpWindow_ = nullptr;
};

}  // namespace quenlark::app
