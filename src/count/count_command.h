// The count command: what a click on the count button does when no count is
// running. It checks the settings and the source, asks its questions, runs
// the count over the chosen source and hands the finished count to the
// report. The windows' own reactions (captions, enabling, the settings
// window) go through CountWindowHooks.
#pragma once

#include <functional>

#include "count/count_session.h"
#include "settings/settings_model.h"

namespace quenlark {

// Main-window operations around a count. Every hook may be empty.
struct CountWindowHooks {
  // The settings have been put into the session; a front end may adjust
  // what it alone decides (the command line's folder rule).
  std::function<void()> afterSettingsApplied;
  // The count button's caption (catalogue text 21, 25 or 90).
  std::function<void(const Text&)> setCountButtonCaption;
  // Controls disabled while a count runs, and enabled again.
  std::function<void()> disableControls;
  std::function<void()> enableControls;
  // The elapsed-time timer.
  std::function<void()> startElapsedTimer;
  std::function<void()> stopElapsedTimer;
  // CheckAllowedExtraChars failed: the settings window is shown.
  std::function<void()> showSettingsWindow;
  // A refused clipboard text selects the single-file source.
  std::function<void()> selectSingleFileSource;
  // The folder count ran: the single-file box, its label and button hide.
  std::function<void()> hideSingleFileBox;
  void Call(const std::function<void()>& hook) const {
    if (hook) hook();
  }
};

enum class CountOutcome {
  kRefused,    // a check failed, with its message; nothing was counted
  kDeclined,   // the user answered a question so that no count ran
  kCompleted,  // the count ran and its results went to the report
  kNoFiles,    // the folder held no file to scan, told with "No files found"
  kStopped,    // the count was stopped; its results were not listed
};

// Runs one count with the settings of `model` (applied to the session
// first). `clipboardText` is the clipboard's text for the clipboard source.
// On return the filter words are parsed for the filter button, as after a
// click.
CountOutcome RunCountCommand(CountSession& session, const SettingsModel& model, const Text& clipboardText,
                             const CountWindowHooks& hooks = {});

}  // namespace quenlark
