// The line scanner: cleaning a line, skipping comment and mark-up regions,
// and delivering its words.
#include <unordered_map>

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

}  // namespace

Text CountEngine::PrepareLine(TextView text, bool counting) {
  Text out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\b') continue;
    if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;  // CR LF is one end
    if (c == U'\n' || c == U'\f' || c == U'\r' || c == U'\u00A0' || (!counting && c == U'\t'))
      c = U' ';
    out += c;
  }
  return out;
}

Text CountEngine::ReplaceDoubleHyphens(TextView text) {
  Text out(text);
  size_t from = 0;
  for (;;) {
    size_t p = out.find(U"--", from);
    if (p == Text::npos) break;
    // p is 0-based: positions 1 and 2 keep their hyphens.
    if (p >= 2 && !StartsWith(out, p - 2, U"<!--") && !StartsWith(out, p, U"-->")) {
      out[p] = U' ';
      out[p + 1] = U' ';
    }
    from = p + 2;
  }
  return out;
}

Text CountEngine::DecodeCharacterEntities(TextView text) {
  Text out(text);
  size_t from = 0;
  for (;;) {
    size_t amp = out.find(U'&', from);
    if (amp == Text::npos) break;
    size_t semi = out.find(U';', amp);
    if (semi == Text::npos) break;
    Text entity = out.substr(amp, semi - amp + 1);
    char32_t replacement = 0;
    if (entity == U"&quot;") {
      replacement = U'"';
    } else {
      auto it = EntityTable().find(entity);
      if (it != EntityTable().end()) replacement = it->second;
    }
    if (replacement != 0) {
      out.replace(amp, entity.size(), 1, replacement);
      from = amp + 1;
    } else {
      from = semi + 1;
    }
  }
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
  for (int16_t i = 0; i < st.intNumCommentMarkers; ++i) {
    const Text& start = st.CommentStartMarkers[static_cast<size_t>(i)];
    if (start.empty() || !StartsWith(st.strLine, at, start)) continue;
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
  RunState& st = state;
  // The run of word characters, tested through the byte-code table of the
  // current extra characters (as NumAlpha2 does).
  RefreshWordTables();
  WordRun run;
  {
    size_t i = static_cast<size_t>(st.lngLP - 1);
    while (i < st.strLine.size() && run.length < kMaxWordRun && wordChar_[ByteCode(st.strLine[i])]) {
      ++i;
      ++run.length;
    }
    if (i < st.strLine.size()) {
      char32_t next = st.strLine[i];
      run.stoppedAtSemicolon = next == U';';
      run.stoppedAtPeriod = next == U'.';
      run.stoppedAtDoubleQuote = next == U'"';
      run.stoppedAtTab = next == U'\t';
      run.stoppedAtComma = next == U',';
    }
  }
  st.blnStoppedAtPeriod = run.stoppedAtPeriod;
  st.blnStoppedAtDoubleQuote = run.stoppedAtDoubleQuote;
  st.blnStoppedAtTab = run.stoppedAtTab;
  st.blnStoppedAtComma = run.stoppedAtComma;
  if (run.length == 0) return Text();
  Text word = st.strLine.substr(static_cast<size_t>(st.lngLP - 1), static_cast<size_t>(run.length));
  st.lngLP += run.length;
  size_t amp = word.find(U'&');
  if (st.blnCharacterEntitiesPossible && amp != Text::npos && run.stoppedAtSemicolon) {
    word += U';';
    // An entity and what follows it go; the ";" stays in the line, where
    // the scanner meets it as a separator.
    if (EntityLength(TextView(word).substr(amp)) != 0) word.resize(amp);
    if (word.empty()) return word;
  }
  size_t kept = word.size();
  while (kept > 0 && strProhibitedInitialOrFinalChars.find(word[kept - 1]) != Text::npos) --kept;
  word.resize(kept);
  if (!st.blnReadingWords && !settings.chkAllowWordsWithApostrophes) {
    // The pieces of it's, don't and couldn't that the apostrophe leaves.
    if (word.size() == 1 && (word[0] == U's' || word[0] == U'S' || word[0] == U't' ||
                             word[0] == U'T'))
      return Text();
    if (IsContractionStem(word)) return Text();
  }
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

void CountEngine::ScanText(TextView text) {
  state.strLine.assign(text);
  state.strLine += U' ';
  ScanLine();
}

void CountEngine::ScanLine() {
  RunState& st = state;
  st.strLine = PrepareLine(st.strLine, !st.blnReadingWords);
  if (st.blnReadingWords) {
    st.blnCommentsPossible = true;
  } else {
    st.blnCommentsPossible = st.intNumCommentMarkers > 0;
    st.strLine = ReplaceDoubleHyphens(st.strLine);
    if (st.blnCharacterEntitiesPossible) st.strLine = DecodeCharacterEntities(st.strLine);
  }
  RefreshWordTables();

  st.lngLP = 1;
  while (st.lngLP < static_cast<int32_t>(st.strLine.size())) {
    if (st.blnStartUpCompleted) YieldToWindowSystem();
    if (st.blnCommentsPossible) {
      regionOpensHere_ = false;
      if (st.intWithinComment == -1) {
        st.intWithinComment = FindCommentStart();
        regionOpensHere_ = true;
      }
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
    }
    char32_t c = st.strLine[static_cast<size_t>(st.lngLP - 1)];
    // While a word list is read a "<" is a separator: no word can hold it.
    if (wordStart_[ByteCode(c)]) {
      Text word = ExtractWord();
      YieldToWindowSystem();
      if (st.blnStop) return;
      if (!word.empty()) DeliverWord(word);
      if (st.blnStartUpCompleted) YieldToWindowSystem();
      if (st.blnStop) return;
    } else {
      size_t next = st.strLine.find_first_not_of(U' ', static_cast<size_t>(st.lngLP));
      if (next == Text::npos) return;
      st.lngLP = static_cast<int32_t>(next) + 1;
    }
  }
}

void CountEngine::DeliverWord(const Text& word) {
  if (state.blnReadingWords) {
    AddWordToList(word);
    return;
  }
  ++state.lngTotalNumOccurrences;
  if (settings.blnStripPhrases) {
    // A word to ignore is dropped before phrase assembly.
    if (!StripPhrase(word).empty()) GetWords2(word);
  } else {
    GetWords2(word);
  }
}

}  // namespace quenlark
