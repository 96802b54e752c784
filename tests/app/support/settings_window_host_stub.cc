/*
 * Builds a main widget with a notice label, a count session and a settings window, and plays the
 * host that the settings window calls back. The session's engine reports to the front end, whose
 * label hook passes on the words-to-ignore notice alone. StartUp loads the catalogue before the
 * settings window and comes before any driving of that window. Most host calls then just leave
 * counts and values for a test to read.
 */
#include "app/support/settings_window_host_stub.h"

#include "app/qt_text.h"

namespace quenlark::app::testing {

SettingsWindowHostStub::SettingsWindowHostStub(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)), frontEnd_(&main_), model_(StartUpSettings()) {
  main_.setObjectName(QStringLiteral("frmMain"));
  main_.setGeometry(40, 40, 600, 400);
  lblWordsToIgnoreNotice = new QLabel(&main_);
  lblWordsToIgnoreNotice->setObjectName(QStringLiteral("lblWordsToIgnoreNotice"));
  session_ = std::make_unique<CountSession>(frontEnd_, catalogue_, inputBox_, programFolder_);
  session_->engine.labels.SetFrontEnd(&frontEnd_);
  session_->engine.output.SetFrontEnd(&frontEnd_);
  frontEnd_.outputText = &session_->engine.output.text();
  frontEnd_.showLabel = [this](StatusLabel label, const LabelState& state) {
    if (label == StatusLabel::kWordsToIgnoreNotice) lblWordsToIgnoreNotice->setText(ToQString(state.caption));
  };
  window_ = std::make_unique<SettingsWindow>(*this, &main_);
}

SettingsWindowHostStub::~SettingsWindowHostStub() {
  // The hook captures this object, so it is cleared first; the settings window then goes while the
  // session, model and main widget still exist.
  frontEnd_.showLabel = nullptr;
  window_.reset();
}

bool SettingsWindowHostStub::StartUp(bool englishWords) {
  RunState& state = session_->engine.state;
  // Stays false when the catalogue cannot be loaded, because the early return skips the line that
  // sets it.
  state.blnStartUpCompleted = false;
  Text failure;
  if (!LoadProgramText(catalogue_, programFolder_, failure)) return false;
  window_->Load();
  main_.show();
  WordsToIgnoreSettings& words = session_->wordsToIgnore;
  if (englishWords) {
    words.SetPathToCWDs_Eng();
    words.AttemptToReadWords();
  } else {
    words.SetLanguageIndex(kLanguageListNone);
  }
  words.SetWordsToIgnoreNotice();
  window_->ShowModel();
  modeButtonsEnabled = words.modeButtonsEnabled();
  state.blnStartUpCompleted = true;
  return true;
}

void SettingsWindowHostStub::SelectSingleFileSource() {
  ++selectSingleFileCalls;
  model_.source = TextSource::kSingleFile;
}

RestoreHooks SettingsWindowHostStub::MainWindowRestoreHooks() {
  RestoreHooks hooks;
  hooks.patternBoxLostFocus = [this](int, Text&) { ++patternBoxNormalised; };
  return hooks;
}

void SettingsWindowHostStub::ShowWordsToIgnoreState(std::optional<int> requestedMode) {
  modeButtonsEnabled = session_->wordsToIgnore.modeButtonsEnabled();
  // Without a requested mode the model's mode stays as it is and nothing is recorded.
  if (requestedMode) {
    requestedModes.push_back(*requestedMode);
    SetIgnoreMode(model_.count, *requestedMode);
  }
}

bool SettingsWindowHostStub::RunWordsWork(const std::function<void()>& work) {
  ++wordsWorkRuns;
  return frontEnd_.Run(work, true);
}

}  // namespace quenlark::app::testing
