// Counting the source of a count again, under a watcher, with the same
// settings and words to ignore and without showing or asking anything: the
// way the concordance and the explanations see what the count saw.
#pragma once

#include <cstdint>

#include "analysis/phrase_occurrences.h"
#include "engine/count_engine.h"
#include "engine/scan_observer.h"
#include "sources/text_sources.h"

namespace quenlark {

struct RescanResult {
  int64_t words = 0;     // the words counted, as the count's word total
  bool stopped = false;  // the front end asked for a stop
};

class SourceRescan {
 public:
  // `frontEnd` is yielded to as a count yields, and its stop request ends
  // the scan; nothing is shown or asked through it.
  SourceRescan(const CountedSource& source, FrontEnd& frontEnd);
  SourceRescan(const SourceRescan&) = delete;
  SourceRescan& operator=(const SourceRescan&) = delete;

  // The run state of the scan, for a watcher that reads it as it watches.
  const RunState& state() const { return engine_.state; }
  const CountSettings& settings() const { return engine_.settings; }
  // Where the count names its single file (empty for the clipboard).
  Text SingleFile() const;

  // Scans the source as its count did, telling `observer` what the scanner
  // and phrase assembly do.
  RescanResult Run(ScanObserver& observer);

 private:
  // Yields and hears a stop as the caller's front end does, and keeps the
  // count's messages and questions to itself (the count showed them
  // already). The large-input question is answered so that the file is read
  // on.
  class QuietFrontEnd : public FrontEnd {
   public:
    explicit QuietFrontEnd(FrontEnd& caller) : caller_(caller) {}
    void ShowMessage(const Text&, const Text&, MessageIcon) override {}
    Answer Ask(const Text&, const Text&, QuestionButtons buttons, Answer, MessageIcon) override {
      return buttons == QuestionButtons::kOkCancel ? Answer::kCancel : Answer::kNo;
    }
    // The scan yields several times a word; the caller hears one yield in
    // 64, which still answers a stop within microseconds.
    void Yield() override {
      if (++yields_ % 64 != 0) return;
      caller_.Yield();
      stop_ = caller_.StopRequested();
    }
    bool StopRequested() const override { return stop_; }
    bool Quitting() const override { return caller_.Quitting(); }
    void LabelChanged(StatusLabel, const LabelState&) override {}
    void OutputChanged(bool) override {}

   private:
    FrontEnd& caller_;
    uint64_t yields_ = 0;
    bool stop_ = false;
  };

  const CountedSource& source_;
  FrontEnd& caller_;
  QuietFrontEnd frontEnd_;
  CountEngine engine_;
  TextSources sources_;
};

}  // namespace quenlark
