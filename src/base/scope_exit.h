// Work that must happen when a scope ends, however it ends.
#pragma once

#include <utility>

namespace quenlark {

// Runs `action` when the scope ends, whatever the exit path.
template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { action_(); }

 private:
  F action_;
};

}  // namespace quenlark
