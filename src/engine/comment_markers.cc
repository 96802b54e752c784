/*
 * Holds the start and end texts of the regions to skip for each file kind and copies the chosen
 * list into the run state. A call replaces whatever an earlier file left there, so it has to be
 * made again whenever the kind changes.
 */
#include "engine/comment_markers.h"

#include <utility>
#include <vector>

namespace quenlark {

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

// Kinds are matched exactly, including case. Each list's order is carried into the run state; "<"
// stands after the longer openings that begin with it.
const Pairs& PairsOfKind(TextView kind) {
  static const Pairs kNone;
  static const Pairs kC = {{"/*", "*/"}, {"//", ""}};
  static const Pairs kXml = {{"<?xml", "?>"}, {"<!--", "-->"}, {"<", ">"}};
  static const Pairs kHtml = {{"&", ";"},    {"<script", "/script>"},
                              {"<style", "/style>"}, {"<noscript", "/noscript>"},
                              {"<!--", "-->"}, {"<", ">"}};
  static const Pairs kPhp = {{"&", ";"},       {"<script", "/script>"},
                             {"<style", "/style>"}, {"<noscript", "/noscript>"},
                             // A PHP block ends at "?>": the end text "php"
                             // would be found in the next "<?php" or in a
                             // file name, skipping the prose in between.
                             {"<!--", "-->"},  {"<?php", "?>"},
                             {"<", ">"},       {"/*", "*/"},
                             {"//", ""}};
  if (kind == U"C") return kC;
  if (kind == U"XML") return kXml;
  if (kind == U"HTML") return kHtml;
  if (kind == U"PHP") return kPhp;
  return kNone;
}

}  // namespace

// Clearing every slot first keeps no remnant of a longer list: after PHP's nine pairs, C fills
// only two. A list may not exceed kMaxCommentMarkers, as the copy loop does not check.
void SetCommentMarkers(RunState& state, TextView kind) {
  const Pairs& pairs = PairsOfKind(kind);
  for (int i = 0; i < kMaxCommentMarkers; ++i) {
    state.CommentStartMarkers[i].clear();
    state.CommentEndMarkers[i].clear();
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    state.CommentStartMarkers[i] = T(pairs[i].first);
    state.CommentEndMarkers[i] = T(pairs[i].second);
  }
  state.intNumCommentMarkers = static_cast<int16_t>(pairs.size());
}

}  // namespace quenlark
