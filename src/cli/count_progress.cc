#include "cli/count_progress.h"

#include <algorithm>
#include <cmath>

namespace quenlark::cli {
namespace {

using Phase = CountEngine::Phase;

// The estimate waits for this much of the phase: before, the rate says
// little.
constexpr double kEstimateAfterSeconds = 2;

double Clamped(double fraction) { return std::clamp(fraction, 0.0, 1.0); }

double MergedFraction(const CountSnapshot& s) {
  return s.recordsToMerge == 0 ? 0 : Clamped(static_cast<double>(s.recordsMerged) / static_cast<double>(s.recordsToMerge));
}

// Rounded down, so that 100% is only shown once all of it is done.
std::string PercentText(double fraction) {
  return std::to_string(static_cast<int>(std::floor(Clamped(fraction) * 100))) + "%";
}

}  // namespace

CountSnapshot TakeSnapshot(const CountEngine& engine) {
  const PhraseSpill::Progress& spilled = engine.spill.progress();
  CountSnapshot s;
  s.phase = engine.phase();
  s.fractionRead = Clamped(engine.state.fractionRead);
  s.runsWritten = spilled.runsWritten.load(std::memory_order_relaxed);
  s.recordsMerged = spilled.recordsMerged.load(std::memory_order_relaxed);
  s.recordsToMerge = spilled.recordsToMerge.load(std::memory_order_relaxed);
  return s;
}

std::string DurationText(double seconds) {
  // Under a second left is still "about 1s".
  const long long s = std::max(std::llround(seconds), 1LL);
  if (s < 60) return std::to_string(s) + "s";
  if (s < 3600) return std::to_string(s / 60) + "m " + std::to_string(s % 60) + "s";
  return std::to_string(s / 3600) + "h " + std::to_string(s % 3600 / 60) + "m";
}

void CountProgress::Start(Clock::time_point now) {
  started_ = now;
  lastShown_.reset();
  phaseShown_ = {};
  runsSeen_ = 0;
  noting_ = Origin{now, 0};
  merging_.reset();
}

std::optional<std::string> CountProgress::Look(const CountSnapshot& snapshot, Clock::time_point now) {
  if (display_ == ProgressDisplay::kNone) return std::nullopt;
  if (snapshot.phase == Phase::kMerging && !merging_) merging_ = Origin{now, MergedFraction(snapshot)};
  // A run of a small memory limit is written between two looks: the log
  // still tells when the count began to write its phrases to disk.
  const bool runJustWritten = snapshot.runsWritten > runsSeen_;
  runsSeen_ = snapshot.runsWritten;
  Phase shown = snapshot.phase;
  if (display_ == ProgressDisplay::kLog && shown == Phase::kNoting && runJustWritten &&
      !phaseShown_[static_cast<size_t>(Phase::kSpilling)])
    shown = Phase::kSpilling;
  bool& reached = phaseShown_[static_cast<size_t>(shown)];

  bool due = false;
  if (display_ == ProgressDisplay::kTerminal) {
    // A count over in a second shows nothing.
    due = now - started_ >= kRedrawInterval && (!lastShown_ || now - *lastShown_ >= kRedrawInterval);
  } else {
    due = !reached || !lastShown_ || now - *lastShown_ >= kLogInterval;
  }
  if (!due) return std::nullopt;
  reached = true;
  lastShown_ = now;
  return Line(snapshot, shown, shown != snapshot.phase, now);
}

std::string CountProgress::Line(const CountSnapshot& s, Phase shown, bool runJustWritten,
                                Clock::time_point now) const {
  switch (shown) {
    case Phase::kNoting: {
      std::string line = "noting";
      if (s.fractionRead > 0) line += " " + PercentText(s.fractionRead);
      if (s.runsWritten > 0)
        line += ", " + std::to_string(s.runsWritten) + (s.runsWritten == 1 ? " run written" : " runs written");
      if (auto left = TimeLeft(noting_, s.fractionRead, now)) line += ", about " + *left + " left";
      return line;
    }
    case Phase::kSpilling:
      // The run being written, or the one just written.
      return "spilling run " + std::to_string(s.runsWritten + (runJustWritten ? 0 : 1));
    case Phase::kMerging: {
      std::string line = "merging";
      if (s.recordsToMerge > 0) line += " " + PercentText(MergedFraction(s));
      if (merging_)
        if (auto left = TimeLeft(*merging_, MergedFraction(s), now)) line += ", about " + *left + " left";
      return line;
    }
    case Phase::kCompleting: return "completing";
  }
  return std::string();
}

std::optional<std::string> CountProgress::TimeLeft(const Origin& origin, double fraction, Clock::time_point now) {
  const double elapsed = std::chrono::duration<double>(now - origin.time).count();
  const double done = fraction - origin.fraction;
  if (elapsed < kEstimateAfterSeconds || done <= 0 || fraction >= 1) return std::nullopt;
  return DurationText(elapsed * (1 - fraction) / done);
}

}  // namespace quenlark::cli
