#include "sources/progress_bar_step.h"

#include <gtest/gtest.h>

#include "engine/count_driver.h"

namespace quenlark {
namespace {

// The reader builds the bar's text only when the step changes, so a bar that
// moved within one step would never be shown.
TEST(ProgressBarStep, TheBarChangesOnlyWithTheStep) {
  for (int lineEndType : {1, 2, 3}) {
    for (std::int64_t length : {std::int64_t{10241}, std::int64_t{77777}, std::int64_t{6127074}}) {
      const std::int64_t stride = length / 5000 + 1;
      Text lastBar = ProgressBarText(lineEndType, 0, length);
      std::int64_t lastStep = ProgressBarStep(0, length);
      for (std::int64_t read = 1; read <= length + length / 4; read += stride) {
        Text bar = ProgressBarText(lineEndType, read, length);
        std::int64_t step = ProgressBarStep(read, length);
        if (step == lastStep) {
          ASSERT_EQ(bar, lastBar) << lineEndType << " " << length << " " << read;
        }
        lastBar = bar;
        lastStep = step;
      }
    }
  }
}

}  // namespace
}  // namespace quenlark
