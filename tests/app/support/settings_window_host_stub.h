// A stand-in for the main window behind the settings window: it owns the
// settings record, the core session and the front end as the main window
// does, implements what the settings window asks of its host, and records
// each call, so that the settings window can be driven on its own.
#pragma once

#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/qt_front_end.h"
#include "app/settings_window.h"
#include "app/settings_window_host.h"
#include "base/message_catalogue.h"
#include "count/count_session.h"
#include "report/input_box.h"
#include "settings/settings_model.h"

namespace quenlark::app::testing {

class SettingsWindowHostStub : public SettingsWindowHost {
 public:
  // `programFolder` holds the catalogue and the common-word files.
  explicit SettingsWindowHostStub(std::filesystem::path programFolder);
  ~SettingsWindowHostStub() override;

  // The main window's start-up as far as the settings window sees it: the
  // catalogue, the settings window's load, the first words-to-ignore
  // question answered (`englishWords`: Yes, which loads the English
  // common-word file), the notice, and start-up completed.
  bool StartUp(bool englishWords);

  SettingsWindow& window() { return *window_; }
  QWidget& main() { return main_; }

  // --- SettingsWindowHost ---------------------------------------------------
  QWidget* mainWindow() override { return &main_; }
  SettingsModel& model() override { return model_; }
  CountSession& session() override { return *session_; }
  QtFrontEnd& frontEnd() override { return frontEnd_; }
  bool Counting() const override { return counting; }
  void ReadControls() override { ++readControlsCalls; }
  void ShowModel() override { ++showModelCalls; }
  void SelectSingleFileSource() override;
  RestoreHooks MainWindowRestoreHooks() override;
  void SettingsLoaded() override { ++settingsLoadedCalls; }
  void InitializeRunState() override { ++initializeRunStateCalls; }
  void ShowWordsToIgnoreState(std::optional<int> requestedMode) override;
  bool RunWordsWork(const std::function<void()>& work) override;
  void ChangeWordsToIgnore(const std::function<void()>& change) override { change(); }
  void SetTheFocus() override { ++setTheFocusCalls; }
  void QuitCommand() override { ++quitCalls; }
  int InputFileBoxTopTwips() const override { return kInputFileBoxTop; }
  int SettingsButtonWidthTwips() const override { return kSettingsButtonWidth; }

  static constexpr int kInputFileBoxTop = 120;
  static constexpr int kSettingsButtonWidth = 1200;

  // --- What the settings window asked ------------------------------------
  bool counting = false;
  int readControlsCalls = 0;
  int showModelCalls = 0;
  int selectSingleFileCalls = 0;
  int settingsLoadedCalls = 0;
  int initializeRunStateCalls = 0;
  int setTheFocusCalls = 0;
  int quitCalls = 0;
  int patternBoxNormalised = 0;
  int wordsWorkRuns = 0;
  // The mode buttons as the main window would show them.
  bool modeButtonsEnabled = false;
  std::vector<int> requestedModes;
  // The main window's notice label.
  QLabel* lblWordsToIgnoreNotice = nullptr;

 private:
  std::filesystem::path programFolder_;
  QWidget main_;
  QtFrontEnd frontEnd_;
  MessageCatalogue catalogue_;
  class AcceptingInputBox : public InputBox {
   public:
    Text AskForText(const Text&, const Text&, const Text& proposed) override { return proposed; }
  } inputBox_;
  SettingsModel model_;
  std::unique_ptr<CountSession> session_;
  std::unique_ptr<SettingsWindow> window_;
};

}  // namespace quenlark::app::testing
