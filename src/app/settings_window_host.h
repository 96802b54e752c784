// What the settings window needs from the main window that opens it. The
// settings window edits the main window's settings record and works on its
// core session; everything else it asks of the main window goes through
// this interface, so that the window can be built and tested on its own.
#pragma once

#include <functional>
#include <optional>

#include "settings/restore_saved_state.h"

class QWidget;

namespace quenlark {
class CountSession;
struct SettingsModel;
}  // namespace quenlark

namespace quenlark::app {

class QtFrontEnd;

class SettingsWindowHost {
 public:
  virtual ~SettingsWindowHost() = default;

  // The main window: the settings window is placed beside it and takes its
  // icon.
  virtual QWidget* mainWindow() = 0;
  // The record of every setting of both windows. The settings window keeps
  // its own part of it current at every change of its controls; the main
  // window keeps `source` current, which the re-reading question names.
  virtual SettingsModel& model() = 0;
  // The core behind the main window: run state (start-up completed, text
  // already read), the words to ignore and the catalogue.
  virtual CountSession& session() = 0;
  virtual QtFrontEnd& frontEnd() = 0;
  // True while a count runs.
  virtual bool Counting() const = 0;

  // Brings the main window's controls into model() (before a save).
  virtual void ReadControls() = 0;
  // Shows model() in the main window's controls without running their
  // handlers (after a load, a reinitialisation or "Restore defaults").
  virtual void ShowModel() = 0;
  // Selects the source button "Single file" and runs its click handling, as
  // "Restore defaults" does.
  virtual void SelectSingleFileSource() = 0;
  // The normalisation of the main window's boxes during a restore or a
  // reinitialisation: the pattern boxes and the folder box as when they lose
  // the focus, and the input-file display after a restored input file.
  virtual RestoreHooks MainWindowRestoreHooks() = 0;
  // A settings file has been loaded into model(): the restored folder and
  // input file become the remembered folder and file names, and the
  // output-file controls follow the restored output file.
  virtual void SettingsLoaded() = 0;
  // The part of the program's reset to its defaults that lies outside
  // model(), run after model() has been reset: the remembered file and
  // folder names, the files-listing flag, the word counter and size labels,
  // the scanner's comment region, the relisting flag and the never-scanned
  // extension list.
  virtual void InitializeRunState() = 0;

  // The words to ignore in force have changed: the four words-to-ignore
  // mode buttons are enabled exactly when
  // session().wordsToIgnore.modeButtonsEnabled(), and, when
  // `requestedMode` is given (1 allow ... 4 exclude phrases containing one,
  // as in SetIgnoreMode), that button is selected as its click selects it.
  // The notice label follows the core's label on its own.
  virtual void ShowWordsToIgnoreState(std::optional<int> requestedMode) = 0;
  // Runs core work that may read a words-to-ignore file (it yields and can
  // be stopped) on the core's thread while the main window shows it as
  // reading. False, without running it, while other work runs.
  virtual bool RunWordsWork(const std::function<void()>& work) = 0;
  // Runs `change`, which alters the words to ignore in force on the
  // window's thread (the extra words, the files switched off), once no
  // work of the results windows reads them.
  virtual void ChangeWordsToIgnore(const std::function<void()>& change) = 0;

  // The main window's SetTheFocus, after "Hide settings".
  virtual void SetTheFocus() = 0;
  // The quit command, after "Quit" was confirmed.
  virtual void QuitCommand() = 0;

  // Where the settings window opens: the top of the main window's input-file
  // box and the width of its settings button, in twips.
  virtual int InputFileBoxTopTwips() const = 0;
  virtual int SettingsButtonWidthTwips() const = 0;
};

}  // namespace quenlark::app
