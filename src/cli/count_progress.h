// The progress of a count as the command line shows it on standard error:
// the phase the count is in, how far it has got and an estimate of the time
// left, from looks at the engine taken while it yields.
//   noting 42%, 3 runs written, about 1m 20s left
//   spilling run 4
//   merging 35%, about 12s left
//   completing
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/count_engine.h"

namespace quenlark::cli {

// How progress is shown: not at all; redrawn on one line of a terminal
// about once a second; or as plain lines for a log (a cluster job's), one
// when the count first reaches a phase and otherwise one every few seconds.
enum class ProgressDisplay { kNone, kTerminal, kLog };

// What a look at the running count saw.
struct CountSnapshot {
  CountEngine::Phase phase = CountEngine::Phase::kNoting;
  double fractionRead = 0;  // of the source, 0 to 1; 0 while not known
  uint64_t runsWritten = 0;
  uint64_t recordsMerged = 0;
  uint64_t recordsToMerge = 0;
};

CountSnapshot TakeSnapshot(const CountEngine& engine);

class CountProgress {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kRedrawInterval = std::chrono::seconds(1);
  static constexpr Clock::duration kLogInterval = std::chrono::seconds(3);

  explicit CountProgress(ProgressDisplay display) : display_(display) {}

  // A count starts: the phases reached and the estimates start again.
  void Start(Clock::time_point now);
  // The line to show after this look, or nothing when the one shown stands.
  std::optional<std::string> Look(const CountSnapshot& snapshot, Clock::time_point now);

 private:
  using Phase = CountEngine::Phase;
  // Where the estimate of a phase starts from: the time and the fraction
  // done then.
  struct Origin {
    Clock::time_point time;
    double fraction = 0;
  };
  std::string Line(const CountSnapshot& snapshot, Phase shown, bool runJustWritten, Clock::time_point now) const;
  static std::optional<std::string> TimeLeft(const Origin& origin, double fraction, Clock::time_point now);

  ProgressDisplay display_;
  Clock::time_point started_;
  std::optional<Clock::time_point> lastShown_;
  std::array<bool, 4> phaseShown_{};
  uint64_t runsSeen_ = 0;
  // Noting is timed from the start of the count, the runs written on the
  // way included; merging from the first look that saw it.
  Origin noting_;
  std::optional<Origin> merging_;
};

// A duration for the estimate: "12s", "1m 20s", "2h 5m".
std::string DurationText(double seconds);

}  // namespace quenlark::cli
