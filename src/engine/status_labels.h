// The status labels of the main window as the core sets them. Each change
// is passed to the front end, which shows it; tests read the labels back.
#pragma once

#include <array>

#include "engine/front_end.h"

namespace quenlark {

class StatusLabels {
 public:
  explicit StatusLabels(FrontEnd* frontEnd = nullptr) : frontEnd_(frontEnd) {}
  void SetFrontEnd(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }

  const LabelState& Get(StatusLabel label) const { return labels_[Index(label)]; }
  // Sets the caption (and makes the label visible when `show` is set).
  void SetCaption(StatusLabel label, const Text& caption, bool show = true);
  void SetVisible(StatusLabel label, bool visible);
  // Replaces the whole state (font changes of the progress bars).
  void Set(StatusLabel label, const LabelState& state);

 private:
  static size_t Index(StatusLabel label) { return static_cast<size_t>(label); }
  void Changed(StatusLabel label);

  FrontEnd* frontEnd_;
  std::array<LabelState, kStatusLabelCount> labels_{};
};

}  // namespace quenlark
