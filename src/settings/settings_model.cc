/*
 * Puts default values into the settings model. SetDefaultValues is the common base: start-up
 * applies it to a fresh model and InitializeSettings to one in use, and both then override the
 * long-word size. That override has to come after the call, which sets 50.
 */
#include "settings/settings_model.h"

namespace quenlark {

// Fields that SetDefaultValues does not touch keep the initial values declared in SettingsModel.
SettingsModel StartUpSettings() {
  SettingsModel model;
  // The long-word list starts at "40", while "Restore defaults" sets "50".
  SetDefaultValues(model);
  model.count.intLongWordSize = 40;
  return model;
}

void SetDefaultValues(SettingsModel& model) {
  CountSettings& c = model.count;
  c.chkIgnoreShortWords = true;
  c.chkIgnoreRepetitions = true;
  c.chkIgnoreNoLetter = true;
  c.chkCaseSignificant = false;
  c.chkAllowWordsWithHyphens = true;
  c.chkAllowWordsWithApostrophes = false;
  c.chkAllowWordsWithUnderscores = false;
  c.chkAllowWordsWithColons = false;
  c.chkAllowWordsWithBackslashes = false;
  c.chkAllowWordsWithForwardslashes = false;
  c.chkAllowWordsWithParentheses = false;
  c.chkAllowWordsWithPeriods = false;
  c.chkAllowWordsWithCommas = false;
  c.chkAllowWordsWithAtSigns = false;
  c.chkAllowWordsWithNumerals = false;
  c.chkAllowWordsWithAmpersands = false;
  c.chkOnly7bitASCII = false;
  c.chkTerminatePhraseAtEndOfLine = false;
  c.chkTerminatePhraseAtPeriod = true;
  c.chkTerminatePhraseAtDoubleQuote = true;
  c.chkTerminatePhraseAtTab = true;
  c.chkTerminatePhraseAtComma = false;
  c.chkPatternMatchingInWordsToIgnoreFile = false;
  model.chkExtractTextFromDocx = false;
  model.chkWarnOnOverwrite = false;
  model.chkSaveStateOnQuit = false;
  c.intShortWordSize = 3;
  c.intLongWordSize = 50;
  model.source = TextSource::kSingleFile;
}

void InitializeSettings(SettingsModel& model, bool clearWordsFiles) {
  model.chkDisplayRelativeFrequency = false;
  model.count.chkSortByNumberOfFiles = false;
  model.txbFolder.clear();
  model.txbInputFile.clear();
  model.txbFilePatterns.clear();
  model.txbWordsToIgnoreOrCount.clear();
  // The tick is kept when an output file is named, since that name survives the reset.
  if (model.txbOutputFile.empty()) model.chkDisableOutputToFile = false;
  SetDefaultValues(model);
  model.cboWordOrder = 0;
  model.cboDisplayFormat = 0;
  if (clearWordsFiles) {
    model.wordsFiles.clear();
    // The selection is a position in wordsFiles, so it has to go when the list is emptied.
    model.selectedWordsFile = -1;
  }
  model.txbFilterWords.clear();
  model.count.intLongWordSize = 40;
  model.count.intShortWordSize = 3;
}

}  // namespace quenlark
