// What the main window adds to a listing of the results: it notes what the
// list shown was filtered by, which an explanation needs, and with "Show
// absorbed phrases" ticked it lists after the report, following a blank
// line, every phrase the subphrase rule dropped with the longer phrase that
// absorbed it. The listing goes into the output box only, through the
// box's model and its limit; the output file holds the report alone.
#include <QCheckBox>
#include <QSettings>

#include "analysis/absorbed_phrases.h"
#include "app/main_window.h"

namespace quenlark::app {
namespace {

const QString kShowAbsorbedKey = QStringLiteral("main/showAbsorbed");

}  // namespace

void MainWindow::AfterListing(const Text& boxBefore, bool filtered) {
  // A box left as it was was not listed again: it shows what it showed.
  if (session_->engine.output.text() != boxBefore) {
    if (filtered) {
      listedFilter_ = std::make_shared<const ResultFilter>(session_->listing.filter);
      listedFilterMode_ = session_->listing.settings.filterMode;
    } else {
      listedFilter_.reset();
    }
  }
  if (resultsListed_ && chkShowAbsorbed->isChecked()) AppendAbsorbedPhrases();
  else RemoveAbsorbedPhrases();
}

// Ticking or unticking lists the results again, as the other display
// options do. The choice is kept with the window, not in the state file.
void MainWindow::ShowAbsorbedClicked() {
  QSettings(WindowSettingsFile(), QSettings::IniFormat).setValue(kShowAbsorbedKey, chkShowAbsorbed->isChecked());
  if (!resultsListed_) return;
  Relist();
}

void MainWindow::RestoreShowAbsorbed() {
  chkShowAbsorbed->setChecked(
      QSettings(WindowSettingsFile(), QSettings::IniFormat).value(kShowAbsorbedKey, false).toBool());
}

void MainWindow::AppendAbsorbedPhrases() {
  const Text& box = session_->engine.output.text();
  if (absorbedFrom_ >= 0 && box == boxWithAbsorbed_) return;  // already there
  const int32_t from = session_->engine.output.length();
  // Finding them reads the whole table: core work, which the window waits
  // for while it goes on painting.
  RunCore([this] {
    CountEngine& engine = session_->engine;
    Text listing;
    const Text& shown = engine.output.text();
    if (!shown.empty() && !shown.ends_with(kLineBreak)) listing += kLineBreak;
    listing += kLineBreak;
    listing += AbsorbedPhrasesListing(AbsorbedPhrases(engine.table, engine.state.intThresholdFrequency), kLineBreak);
    engine.output.OutputToTxb(listing);
  }, false);
  absorbedFrom_ = from;
  boxWithAbsorbed_ = session_->engine.output.text();
}

// A listing that did not run leaves the absorbed phrases in the box; they
// go when the box no longer is to show them.
void MainWindow::RemoveAbsorbedPhrases() {
  if (absorbedFrom_ < 0) return;
  if (session_->engine.output.text() == boxWithAbsorbed_) {
    session_->engine.output.Truncate(absorbedFrom_);
    ShowOutput(session_->engine.output.text());
  }
  absorbedFrom_ = -1;
  boxWithAbsorbed_.clear();
}

}  // namespace quenlark::app
