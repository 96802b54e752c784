// The line scanner: cleaning a line, skipping comment and mark-up regions,
// and delivering its words.
#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/character_rules.h"
#include "engine/count_engine.h"

namespace quenlark {

namespace {

// The decoded entities, each with the character it stands for.
const std::unordered_map<Text, char32_t>& EntityTable() {
  static const std::unordered_map<Text, char32_t> table = [] {
    std::unordered_map<Text, char32_t> t = {
        {U"&lsquo;", U'\''}, {U"&rsquo;", U'\''}, {U"&ldquo;", U'\''},  {U"&rdquo;", U'\''},
        {U"&#8220;", U'\''}, {U"&#8221;", U'\''}, {U"&copy;", U'\u00A9'}, {U"&amp;", U'&'},
        {U"&nbsp;", U' '},   {U"&#160;", U' '},   {U"&#8212;", U'\u2014'}, {U"&#8211;", U'-'},
    };
    struct Letter {
      const char* name;
      char32_t upper;
    };
    // Entities whose lower-case form names the small letter.
    const Letter letters[] = {
        {"AElig", U'Æ'}, {"Aacute", U'Á'}, {"Acirc", U'Â'}, {"Agrave", U'À'}, {"Aring", U'Å'},
        {"Atilde", U'Ã'}, {"Auml", U'Ä'},  {"Ccedil", U'Ç'}, {"ETH", U'Ð'},    {"Eacute", U'É'},
        {"Ecirc", U'Ê'},  {"Egrave", U'È'}, {"Euml", U'Ë'},  {"Iacute", U'Í'}, {"Icirc", U'Î'},
        {"Igrave", U'Ì'}, {"Iuml", U'Ï'},  {"Ntilde", U'Ñ'}, {"Oacute", U'Ó'}, {"Ocirc", U'Ô'},
        {"Ograve", U'Ò'}, {"Oslash", U'Ø'}, {"Otilde", U'Õ'}, {"Ouml", U'Ö'},  {"THORN", U'Þ'},
        {"Uacute", U'Ú'}, {"Ucirc", U'Û'}, {"Ugrave", U'Ù'}, {"Uuml", U'Ü'},  {"Yacute", U'Ý'},
    };
    for (const Letter& l : letters) {
      Text name = T(l.name);
      t[U"&" + name + U";"] = l.upper;
      t[U"&" + ToLower(name) + U";"] = ToLowerChar(l.upper);
    }
    t[U"&szlig;"] = U'ß';
    t[U"&yuml;"] = U'ÿ';
    return t;
  }();
  return table;
}

// The length of the longest entity the table decodes; a longer "&...;" is
// never one of them.
size_t LongestEntity() {
  static const size_t longest = [] {
    size_t n = 0;
    for (const auto& entry : EntityTable()) n = std::max(n, entry.first.size());
    return n;
  }();
  return longest;
}

bool StartsWith(TextView text, size_t at, TextView prefix) {
  return text.size() >= at + prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// The first position at or after `from` where `loweredNeedle` occurs in
// `text` when both are lower-cased.
size_t FindIgnoringCase(TextView text, TextView loweredNeedle, size_t from) {
  if (loweredNeedle.empty() || text.size() < loweredNeedle.size()) return TextView::npos;
  for (size_t p = from; p + loweredNeedle.size() <= text.size(); ++p) {
    size_t k = 0;
    while (k < loweredNeedle.size() && ToLowerChar(text[p + k]) == loweredNeedle[k]) ++k;
    if (k == loweredNeedle.size()) return p;
  }
  return TextView::npos;
}

// The cleaning steps work in place on the line, so that scanning line after
// line reuses the line's storage.

// The characters that preparing a line removes or turns into blanks are
// among these.
bool NeedsPreparing(char32_t c) { return c <= U'\r' || c == U'\u00A0'; }

// The start of the first block of 8 characters, from `from` on, that holds a
// character `test` accepts, or of the last few characters after the blocks.
// A loop over a fixed block with no early exit is one that the compiler
// turns into vector code; most lines hold no such character at all.
constexpr size_t kBlock = 8;

template <typename Test>
size_t SkipBlocksWithout(const Text& line, size_t from, Test test) {
  const char32_t* text = line.data();
  size_t i = from;
  for (; i + kBlock <= line.size(); i += kBlock) {
    uint32_t found = 0;
    for (size_t k = 0; k < kBlock; ++k) found |= test(text[i + k]) ? 1u : 0u;
    if (found != 0) break;
  }
  return i;
}

// Backspaces go; a CR LF pair, a lone CR or LF, a form feed and a no-break
// space become one blank, and so does a tab when a word list is read.
// `lineEnds`, when given, receives the position of every blank that stands
// for a line end.
void PrepareLineInPlace(Text& line, bool counting, std::vector<size_t>* lineEnds = nullptr) {
  const size_t n = line.size();
  // Most lines hold none of these characters and stay as they are.
  size_t first = SkipBlocksWithout(line, 0, NeedsPreparing);
  while (first < n && !NeedsPreparing(line[first])) ++first;
  if (first == n) return;
  size_t kept = first;
  for (size_t i = first; i < n; ++i) {
    char32_t c = line[i];
    if (NeedsPreparing(c)) {
      if (c == U'\b') continue;
      if (c == U'\r' && i + 1 < n && line[i + 1] == U'\n') ++i;  // CR LF is one end
      if (lineEnds && (c == U'\r' || c == U'\n')) lineEnds->push_back(kept);
      if (c == U'\n' || c == U'\f' || c == U'\r' || c == U'\u00A0' || (!counting && c == U'\t')) c = U' ';
    }
    line[kept++] = c;
  }
  line.resize(kept);
}

// Double hyphens become two blanks, except at the first two positions and in
// the comment brackets "<!--" and "-->".
void ReplaceDoubleHyphensInPlace(Text& line) {
  const size_t n = line.size();
  auto isHyphen = [](char32_t c) { return c == U'-'; };
  size_t p = 0;
  while (p + 1 < n) {
    // Past the blocks without a hyphen, then through the block with one;
    // a pair may start at the block's last character.
    p = SkipBlocksWithout(line, p, isHyphen);
    const size_t blockEnd = std::min(n - 1, p + kBlock);
    for (; p < blockEnd; ++p) {
      if (line[p] != U'-' || line[p + 1] != U'-') continue;
      // p is 0-based: positions 1 and 2 keep their hyphens.
      if (p >= 2 && !StartsWith(line, p - 2, U"<!--") && !StartsWith(line, p, U"-->")) {
        line[p] = U' ';
        line[p + 1] = U' ';
      }
      ++p;  // the search goes on after the pair
    }
  }
}

// Each decoded entity becomes its character. The search goes on after the
// entity, so a decoded "&" starts no entity of its own; after an "&" that
// starts none, it goes on after the next ";". One pass: the decoded line is
// written over the one read, never ahead of it.
void DecodeCharacterEntitiesInPlace(Text& line) {
  size_t from = line.find(U'&');
  if (from == Text::npos) return;
  size_t written = from;
  auto keep = [&](size_t start, size_t count) {
    if (written != start) Text::traits_type::move(line.data() + written, line.data() + start, count);
    written += count;
  };
  for (;;) {
    size_t amp = line.find(U'&', from);
    if (amp == Text::npos) break;
    size_t semi = line.find(U';', amp);
    if (semi == Text::npos) break;
    keep(from, amp - from);
    const size_t length = semi - amp + 1;
    char32_t replacement = 0;
    if (length <= LongestEntity()) {
      TextView entity = TextView(line).substr(amp, length);
      if (entity == U"&quot;") {
        replacement = U'"';
      } else {
        auto it = EntityTable().find(Text(entity));
        if (it != EntityTable().end()) replacement = it->second;
      }
    }
    if (replacement != 0) {
      line[written++] = replacement;
    } else {
      keep(amp, length);
    }
    from = semi + 1;
  }
  keep(from, line.size() - from);
  line.resize(written);
}

// The storage of the word being delivered, kept from one line to the next.
// A scan started while another is delivering a word (a front end that scans
// from its yield) takes fresh storage, so neither disturbs the other's word.
class WordBuffer {
 public:
  WordBuffer() : word_(std::move(Spare())) { word_.clear(); }
  ~WordBuffer() { Spare() = std::move(word_); }
  WordBuffer(const WordBuffer&) = delete;
  WordBuffer& operator=(const WordBuffer&) = delete;
  Text& word() { return word_; }

 private:
  static Text& Spare() {
    thread_local Text spare;
    return spare;
  }
  Text word_;
};

// The piece of a word that the apostrophe leaves of it's, don't and couldn't.
bool IsContractionPiece(TextView word) {
  if (word.size() == 1) return word[0] == U's' || word[0] == U'S' || word[0] == U't' || word[0] == U'T';
  return MayBeContractionStem(word) && IsContractionStem(word);
}

// The word at the scan position into `word` (emptied when there is none),
// with the scan position moved past its run of word characters; `wordChar`
// tells the word characters by byte code. The word is worked out on the line
// itself and copied once.
void TakeWord(RunState& st, const CountSettings& settings, const std::array<bool, 256>& wordChar, Text& word) {
  word.clear();
  const Text& line = st.strLine;
  const char32_t* const text = line.data();
  const size_t start = static_cast<size_t>(st.lngLP - 1);
  const size_t end = std::min(line.size(), start + static_cast<size_t>(kMaxWordRun));
  size_t i = start;
  while (i < end && wordChar[ByteCode(text[i])]) ++i;
  const size_t length = i - start;
  const char32_t next = i < line.size() ? text[i] : 0;
  st.blnStoppedAtPeriod = next == U'.';
  st.blnStoppedAtDoubleQuote = next == U'"';
  st.blnStoppedAtTab = next == U'\t';
  st.blnStoppedAtComma = next == U',';
  if (length == 0) return;
  st.lngLP += static_cast<int32_t>(length);

  TextView run(text + start, length);
  size_t kept = length;
  if (st.blnCharacterEntitiesPossible && next == U';') {
    size_t amp = run.find(U'&');
    if (amp != TextView::npos) {
      // The run with the ";" after it: an entity there and what follows it
      // go; otherwise the ";" belongs to the word. Either way the ";" stays
      // in the line, where the scanner meets it as a separator.
      if (CountEngine::EntityLength(TextView(text + start + amp, length - amp + 1)) != 0) {
        kept = amp;
        if (kept == 0) return;
      } else {
        kept = length + 1;
      }
    }
  }
  while (kept > 0 && IsProhibitedInitialOrFinalChar(text[start + kept - 1])) --kept;
  if (!st.blnReadingWords && !settings.chkAllowWordsWithApostrophes &&
      IsContractionPiece(TextView(text + start, kept)))
    return;
  word.append(text + start, kept);
}

}  // namespace

Text CountEngine::PrepareLine(TextView text, bool counting) {
  Text out(text);
  PrepareLineInPlace(out, counting);
  return out;
}

Text CountEngine::ReplaceDoubleHyphens(TextView text) {
  Text out(text);
  ReplaceDoubleHyphensInPlace(out);
  return out;
}

Text CountEngine::DecodeCharacterEntities(TextView text) {
  Text out(text);
  DecodeCharacterEntitiesInPlace(out);
  return out;
}

int32_t CountEngine::EntityLength(TextView text) {
  if (text.size() < 4) return 0;
  if (text[0] == U'&' && text[1] == U'#') return 1;
  if (text[0] != U'&') return 0;
  size_t semi = text.find(U';');
  if (semi == TextView::npos) return 0;
  size_t blank = text.find(U' ');
  int32_t s = static_cast<int32_t>(semi) + 1;
  if ((blank == TextView::npos || blank > semi) && s < 21)
    return IsWordCharacter(text[1], false, U"#") ? s : 0;
  return 0;
}

int16_t CountEngine::FindCommentStart() const {
  const RunState& st = state;
  if (st.intNumCommentMarkers <= 0) return -1;
  size_t at = static_cast<size_t>(st.lngLP - 1);
  if (at >= st.strLine.size()) return -1;
  // Most positions begin no marker: their character begins none.
  const char32_t c = st.strLine[at];
  for (int16_t i = 0; i < st.intNumCommentMarkers; ++i) {
    const Text& start = st.CommentStartMarkers[static_cast<size_t>(i)];
    if (start.empty() || start[0] != c || !StartsWith(st.strLine, at, start)) continue;
    if (start == U"&" && st.CommentEndMarkers[static_cast<size_t>(i)] == U";" &&
        st.blnCharacterEntitiesPossible) {
      return EntityLength(TextView(st.strLine).substr(at)) > 0 ? i : -1;
    }
    // A CDATA section: in XML its content is scanned as text (pair 3); in
    // the other kinds it is skipped as a tag, up to the next ">".
    if (st.CommentStartMarkers[0] == U"<?xml" &&
        ToUpper(TextView(st.strLine).substr(at, 9)) == U"<![CDATA[")
      return 3;
    return i;
  }
  return -1;
}

void CountEngine::SkipComment() {
  RunState& st = state;
  int16_t i = st.intWithinComment;
  int32_t length = static_cast<int32_t>(st.strLine.size());
  if (st.CommentStartMarkers[0] == U"<?xml" && !st.blnReadingWords && i == 3) {
    st.lngLP += 9;
    st.intWithinComment = -1;
    return;
  }
  const Text& end = st.CommentEndMarkers[static_cast<size_t>(i)];
  if (end.empty()) {
    st.lngLP = length + 1;
    st.intWithinComment = -1;
    return;
  }
  size_t at = static_cast<size_t>(st.lngLP - 1);
  if (st.blnCharacterEntitiesPossible && StartsWith(st.strLine, at, U"&#")) {
    size_t p = at + 2;
    while (p < st.strLine.size()) {
      char32_t c = st.strLine[p];
      if (kFullAlphabet.find(c) == Text::npos && !(c >= U'0' && c <= U'9') && c != U';') break;
      ++p;
    }
    st.lngLP = static_cast<int32_t>(p) + 1;
    return;
  }
  // A region that opens here ends after its start marker: the end marker
  // "php" must not be found inside "<?php", nor "*/" inside "/*/".
  size_t from = at;
  if (regionOpensHere_) from += st.CommentStartMarkers[static_cast<size_t>(i)].size();
  size_t found = FindIgnoringCase(st.strLine, ToLower(end), from);
  if (found != Text::npos) {
    st.lngLP = static_cast<int32_t>(found + end.size()) + 1;
    st.intWithinComment = -1;
  } else {
    st.lngLP = length + 1;
  }
}

Text CountEngine::ExtractWord() {
  // The run of word characters, tested through the byte-code table of the
  // current extra characters (as NumAlpha2 does).
  RefreshWordTables();
  Text word;
  TakeWord(state, settings, wordChar_, word);
  return word;
}

void CountEngine::RefreshWordTables() {
  if (wordTablesValid_ && wordTablesFor_ == settings.AllowedExtraChars) return;
  // The characters that may begin a word: the extra characters less those
  // that may not begin or end one.
  Text initial;
  for (char32_t c : settings.AllowedExtraChars)
    if (strProhibitedInitialOrFinalChars.find(c) == Text::npos) initial += c;
  for (int b = 0; b < 256; ++b) {
    char32_t c = static_cast<char32_t>(b);
    wordChar_[static_cast<size_t>(b)] = IsWordCharacter(c, false, settings.AllowedExtraChars);
    wordStart_[static_cast<size_t>(b)] = IsWordCharacter(c, false, initial);
  }
  wordTablesFor_ = settings.AllowedExtraChars;
  wordTablesValid_ = true;
}

void CountEngine::DeliverWord(const Text& word) {
  if (state.blnReadingWords) {
    AddWordToList(word);
    return;
  }
  ++state.lngTotalNumOccurrences;
  if (scanObserver_) scanObserver_->WordScanned(word);
  if (settings.blnStripPhrases) {
    // A word to ignore is dropped before phrase assembly.
    if (!StripPhrase(word).empty()) GetWords2(word);
  } else {
    GetWords2(word);
  }
}

void CountEngine::ScanText(TextView text) {
  if (LinesQueued()) FinishQueuedLines();
  state.strLine.assign(text);
  state.strLine += U' ';
  ScanLine();
}

namespace {

// Tells a watcher of the count which stretches of the line the scanner
// skipped, and that it is done with the line, on every way out of ScanLine.
class SkippedRegions {
 public:
  SkippedRegions(ScanObserver* observer, const Text& line) : observer_(observer), line_(line) {}
  ~SkippedRegions() {
    if (!observer_) return;
    if (open_) observer_->RegionSkipped(begin_, line_.size());
    observer_->LineScanned();
  }
  SkippedRegions(const SkippedRegions&) = delete;
  SkippedRegions& operator=(const SkippedRegions&) = delete;
  void Begin(int32_t lp) {
    if (!observer_ || open_) return;
    open_ = true;
    begin_ = static_cast<size_t>(lp - 1);
  }
  void End(int32_t lp) {
    if (!observer_ || !open_) return;
    open_ = false;
    observer_->RegionSkipped(begin_, std::min(static_cast<size_t>(lp - 1), line_.size()));
  }

 private:
  ScanObserver* observer_;
  const Text& line_;
  bool open_ = false;
  size_t begin_ = 0;
};

}  // namespace

void CountEngine::ScanLine() {
  RunState& st = state;
  ScanObserver* const observer = st.blnReadingWords ? nullptr : scanObserver_;
  lineEnds_.clear();
  PrepareLineInPlace(st.strLine, !st.blnReadingWords, observer ? &lineEnds_ : nullptr);
  if (st.blnReadingWords) {
    st.blnCommentsPossible = true;
  } else {
    st.blnCommentsPossible = st.intNumCommentMarkers > 0;
    ReplaceDoubleHyphensInPlace(st.strLine);
    if (st.blnCharacterEntitiesPossible) DecodeCharacterEntitiesInPlace(st.strLine);
  }
  RefreshWordTables();
  if (observer) observer->LineCleaned(st.strLine, lineEnds_);
  SkippedRegions skipped(observer, st.strLine);

  WordBuffer buffer;
  Text& word = buffer.word();
  st.lngLP = 1;
  while (st.lngLP < static_cast<int32_t>(st.strLine.size())) {
    if (st.blnStartUpCompleted) YieldToWindowSystem();
    if (st.blnCommentsPossible) {
      regionOpensHere_ = false;
      if (st.intWithinComment == -1) {
        st.intWithinComment = FindCommentStart();
        regionOpensHere_ = true;
      }
      if (st.intWithinComment >= 0) skipped.Begin(st.lngLP);
      while (st.intWithinComment >= 0) {
        SkipComment();
        regionOpensHere_ = true;
        if (st.lngLP > static_cast<int32_t>(st.strLine.size())) return;
        if (TextView(st.strLine).substr(static_cast<size_t>(st.lngLP - 1)) == U" ") {
          st.intWithinComment = -1;
          return;
        }
        st.intWithinComment = FindCommentStart();
        if (st.blnStartUpCompleted) YieldToWindowSystem();
      }
      skipped.End(st.lngLP);
    }
    char32_t c = st.strLine[static_cast<size_t>(st.lngLP - 1)];
    // While a word list is read a "<" is a separator: no word can hold it.
    if (wordStart_[ByteCode(c)]) {
      // The run of word characters, tested through the byte-code table of
      // the current extra characters (as NumAlpha2 does).
      RefreshWordTables();
      deliveredWordStart_ = static_cast<size_t>(st.lngLP - 1);
      TakeWord(st, settings, wordChar_, word);
      YieldToWindowSystem();
      if (st.blnStop) return;
      if (!word.empty()) DeliverWord(word);
      if (st.blnStartUpCompleted) YieldToWindowSystem();
      if (st.blnStop) return;
    } else {
      // Past this character and the blanks after it.
      const size_t size = st.strLine.size();
      size_t next = static_cast<size_t>(st.lngLP);
      while (next < size && st.strLine[next] == U' ') ++next;
      if (next >= size) return;
      st.lngLP = static_cast<int32_t>(next) + 1;
    }
  }
}

}  // namespace quenlark
