/*
 * Each setter stores the new state before it calls Changed, so the front end is handed the label
 * as it stands after the change.
 */
#include "engine/status_labels.h"

namespace quenlark {

void StatusLabels::Changed(StatusLabel label) {
  if (frontEnd_ != nullptr) frontEnd_->LabelChanged(label, labels_[Index(label)]);
}

void StatusLabels::SetCaption(StatusLabel label, const Text& caption, bool show) {
  LabelState& state = labels_[Index(label)];
  state.caption = caption;
  // A false `show` never hides a label; that takes SetVisible or Set.
  if (show) state.visible = true;
  Changed(label);
}

void StatusLabels::SetVisible(StatusLabel label, bool visible) {
  labels_[Index(label)].visible = visible;
  Changed(label);
}

void StatusLabels::Set(StatusLabel label, const LabelState& state) {
  labels_[Index(label)] = state;
  Changed(label);
}

}  // namespace quenlark
