// Temporary stand-in until the engine's character rules are committed.
#pragma once
#include "base/text.h"
namespace quenlark {
inline Text LowerCaseFull(TextView text) { return ToLower(text); }
}  // namespace quenlark
