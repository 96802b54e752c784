/*
 * Converts reading progress into whole bar steps, a cheap number to compare between lines.
 */
#include "sources/progress_bar_step.h"

#include <cmath>

#include "engine/count_driver.h"

namespace quenlark {

std::int64_t ProgressBarStep(std::int64_t charactersRead, std::int64_t fileLength) {
  // An empty file would otherwise mean dividing by zero.
  if (fileLength <= 0) return 0;
  // Not limited to the width: more characters than the length give more steps.
  return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(intProgressBarWidth) *
                                                  static_cast<double>(charactersRead) /
                                                  static_cast<double>(fileLength)));
}

}  // namespace quenlark
