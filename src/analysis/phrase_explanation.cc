/*
 * Tells in sentences why a typed phrase is or is not in the report. ExplainPhrase looks in the
 * finished table first, then searches the text again if the engine no longer holds all phrases,
 * then tests the settings against the phrase's words, and last looks for those words side by side
 * in the text. It returns at the first stage that settles the matter. IgnoreRules and
 * ScannerReason give the reasons that follow from settings, while RunWatcher gathers during a scan
 * what cut the phrase. A watcher filled by the search is used again at the last stage, which saves
 * another reading.
 */
#include "analysis/phrase_explanation.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "analysis/source_rescan.h"
#include "engine/character_rules.h"
#include "engine/pattern_matcher.h"
#include "engine/word_lookup.h"
#include "sources/path_utilities.h"

namespace quenlark {

namespace {

Text Quoted(TextView text) { return U"\u201C" + Text(text) + U"\u201D"; }

Text Times(int64_t n) { return n == 1 ? Text(U"once") : IntegerText(n) + U" times"; }

// The line of the words-to-ignore file where `entry` stands (0 when not
// found): its lines hold words apart by blanks and commas.
int64_t LineOfEntry(const Text& file, const Text& entry) {
  // Lines are numbered from 1, which leaves 0 free for "not found". A file that cannot be opened
  // yields no lines and so gives 0 too.
  if (file.empty()) return 0;
  std::ifstream in(TextToPath(file), std::ios::binary);
  std::string bytes;
  int64_t number = 0;
  while (std::getline(in, bytes)) {
    ++number;
    // The comparison below is exact, so the line is put in lower case, as the looked-up word is,
    // and commas become blanks before it is split.
    Text line = LowerCaseFull(DecodeWindows1252(bytes));
    std::replace(line.begin(), line.end(), U',', U' ');
    for (const Text& word : PhraseWords(line))
      if (word == entry) return number;
  }
  return 0;
}

// What the words-to-ignore lists and rules make of one word, in the order
// the count tests them; nothing when the word is not one to ignore.
class IgnoreRules {
 public:
  IgnoreRules(const CountSettings& settings, const IgnoreLists& lists, const Text& wordsFile)
      : settings_(settings), lists_(lists), wordsFile_(wordsFile) {}

  // The first rule that applies gives the answer, so the order of the tests decides which reason
  // is shown. The text is a clause without a capital or a full stop, because the caller sets it
  // into a sentence of its own.
  std::optional<Text> Reason(const Text& word) {
    const Text x = LowerCaseFull(word);
    // The entries are tried one after another so that the one that matched can be named. The count
    // k starts at 1 and the vector at 0, hence the k - 1.
    for (int32_t k = 1; k <= lists_.intNumExtraWordsToIgnore; ++k) {
      if (matcher_.MatchAnyPattern(x, lists_.ExtraWordsToIgnore, k, 1))
        return U"it matches the extra word to ignore " + Quoted(lists_.ExtraWordsToIgnore[static_cast<size_t>(k - 1)]);
    }
    if (lists_.lngNumWordsToIgnore > 0) {
      std::optional<Text> entry;
      // The exact entry is looked for first, by a binary search that relies on the list being
      // sorted. Patterns are tried only when it fails and the setting allows them, and then only
      // for entries that hold "~" or "?".
      if (BinarySearchWord(x, lists_.WordsToIgnore, lists_.lngNumWordsToIgnore, 1).found) entry = x;
      if (!entry && settings_.chkPatternMatchingInWordsToIgnoreFile) {
        for (int32_t k = 1; k <= lists_.lngNumWordsToIgnore && !entry; ++k) {
          const Text& e = lists_.WordsToIgnore[static_cast<size_t>(k - 1)];
          if (e.find_first_of(U"~?") != Text::npos && matcher_.MatchAnyPattern(x, lists_.WordsToIgnore, k, 1))
            entry = e;
        }
      }
      if (entry) {
        Text where = U"it is the entry " + Quoted(*entry) + U" of the words-to-ignore file";
        // The file's name and line are added only when the entry is found there; otherwise the
        // reason stands without them.
        if (int64_t line = LineOfEntry(wordsFile_, *entry); line > 0)
          where += U" " + Quoted(wordsFile_) + U", line " + IntegerText(line);
        return where;
      }
    }
    const int64_t length = static_cast<int64_t>(x.size());
    // Both length limits are themselves permitted: with a short-word size of 3, a word of 2
    // characters is ignored and one of 3 is not. The long-word rule has no switch of its own here.
    if (settings_.chkIgnoreShortWords && length < settings_.intShortWordSize)
      return U"it has fewer than " + IntegerText(settings_.intShortWordSize) + U" characters (the short-word rule)";
    if (length > settings_.intLongWordSize)
      return U"it has more than " + IntegerText(settings_.intLongWordSize) + U" characters (the long-word rule)";
    if (settings_.chkIgnoreRepetitions && HasFourRepeatedLetters(x))
      return Text(U"it holds four identical letters in a row (the repetition rule)");
    if (settings_.chkIgnoreNoLetter && LacksLetter(x)) return Text(U"it holds no letter (the no-letter rule)");
    return std::nullopt;
  }

 private:
  // These are references, so the settings, lists and file name must outlive the object.
  const CountSettings& settings_;
  const IgnoreLists& lists_;
  const Text& wordsFile_;
  PatternMatcher matcher_;
};

// Why the scanner never delivers `word` as it stands: a character that no
// word may hold there, one that no word begins or ends with, or a piece of
// a contraction that is dropped.
std::optional<Text> ScannerReason(const Text& word, const CountSettings& settings) {
  const Text allowed = BuildAllowedExtraChars(settings);
  for (char32_t c : word) {
    if (!IsWordCharacter(c, false, allowed))
      return U"the character " + Quoted(Text(1, c)) + U" is not allowed in a word, so the text around it is read as "
             U"separate words";
  }
  // Taking the first and last character requires a word that is not empty.
  if (IsProhibitedInitialOrFinalChar(word.front())) return U"no word begins with " + Quoted(Text(1, word.front()));
  if (IsProhibitedInitialOrFinalChar(word.back())) return U"no word ends with " + Quoted(Text(1, word.back()));
  if (!settings.chkAllowWordsWithApostrophes &&
      (word == U"s" || word == U"t" || (MayBeContractionStem(word) && IsContractionStem(word))))
    return Text(U"it is what the apostrophe leaves of a contraction, which is dropped while apostrophes are not "
                U"allowed in words");
  if (settings.chkOnly7bitASCII && !IsSevenBitText(word))
    return Text(U"only words of 7-bit ASCII characters are counted");
  return std::nullopt;
}

// Watches a scan of the text for the phrase's words as one run, and notes
// what ended the phrase inside each run found.
class RunWatcher : public ScanObserver {
 public:
  RunWatcher(const RunState& state, const CountSettings& settings, std::vector<Text> words, bool oneText)
      : state_(state), settings_(settings), words_(std::move(words)), oneText_(oneText) {}

  // The watcher learns all it needs from WordScanned, so the other events are ignored.
  void LineCleaned(const Text&, const std::vector<size_t>&) override {}
  void RegionSkipped(size_t, size_t) override {}
  void LineScanned() override {}
  void WordEntered(const Text&, uint32_t, size_t) override {}
  void PhraseCounted(int) override {}

  // Keeps a sliding window of the last words, as many as the phrase has, and compares it with the
  // phrase after each word. The window moves by one word, so overlapping runs count separately: "a
  // a" stands twice in "a a a".
  void WordScanned(const Text& word) override {
    for (const Text& w : words_)
      if (w == word) seen_.insert(w);
    // Line, file and terminator are stored now because the scan's state describes the current word
    // and changes with the next one.
    Scanned s{word, state_.lngLineNumber, state_.strCurrentInputFile, Terminator(word)};
    recent_.push_back(std::move(s));
    if (recent_.size() > words_.size()) recent_.pop_front();
    if (recent_.size() < words_.size()) return;
    for (size_t k = 0; k < words_.size(); ++k)
      if (recent_[k].word != words_[k]) return;
    ++runs_;
    // The last word is left out, since what follows the phrase does not break it: a comma after
    // "day" does no harm to "end of day".
    for (size_t k = 0; k + 1 < words_.size(); ++k) {
      Text cut = recent_[k].terminator;
      // The end of a line counts only when no punctuation has already cut the phrase there. Files
      // are compared as well as lines, because two files can have the same line number.
      if (cut.empty() && settings_.chkTerminatePhraseAtEndOfLine && !oneText_ &&
          (recent_[k].line != recent_[k + 1].line || recent_[k].file != recent_[k + 1].file))
        cut = U"the end of the line after " + Quoted(recent_[k].word);
      // Only the first cut of a run is noted, so the counts in cuts_ add up to cutRuns_, which
      // cannot exceed runs_.
      if (!cut.empty()) {
        ++cuts_[cut];
        ++cutRuns_;
        return;
      }
    }
  }

  int64_t runs() const { return runs_; }
  int64_t cutRuns() const { return cutRuns_; }
  const std::map<Text, int64_t>& cuts() const { return cuts_; }
  bool Seen(const Text& word) const { return seen_.count(word) > 0; }

 private:
  struct Scanned {
    Text word;
    int64_t line = 0;
    Text file;
    Text terminator;  // what ends the phrases after the word, empty when nothing
  };

  // What ends the phrases after the word just scanned, in the order the
  // count tests the terminators; empty when nothing does.
  Text Terminator(const Text& word) const {
    // A terminator counts only if its setting is on, and the first match wins: after a period and
    // a double quote together, the period is named when both settings are on.
    Text after;
    if (settings_.chkTerminatePhraseAtPeriod && state_.blnStoppedAtPeriod) after = U"a period";
    else if (settings_.chkTerminatePhraseAtDoubleQuote && state_.blnStoppedAtDoubleQuote) after = U"a double quote";
    else if (settings_.chkTerminatePhraseAtTab && state_.blnStoppedAtTab) after = U"a tab";
    else if (settings_.chkTerminatePhraseAtComma && state_.blnStoppedAtComma) after = U"a comma";
    return after.empty() ? after : after + U" after " + Quoted(word);
  }

  const RunState& state_;
  const CountSettings& settings_;
  const std::vector<Text> words_;
  const bool oneText_;
  // Oldest word first and never longer than the phrase once an event is handled, so that entry k
  // lines up with words_[k].
  std::deque<Scanned> recent_;
  std::set<Text> seen_;
  int64_t runs_ = 0, cutRuns_ = 0;
  // The key is the finished wording, including the word before the cut, so a comma after "in" and
  // a comma after "the" are counted apart.
  std::map<Text, int64_t> cuts_;
};

}  // namespace

// Each sentence gets a line end, the last one included.
Text PhraseExplanation::Joined() const {
  Text joined;
  for (const auto& sentence : sentences) joined += sentence + U"\n";
  return joined;
}

std::vector<Text> AbsorbingPhrases(const PhraseTable& table, TextView phrase, int32_t frequency) {
  // The subphrase rule compares characters, not words: a phrase is also
  // absorbed where it starts or ends inside a word of the longer one.
  std::vector<Text> absorbing;
  Text candidate;
  for (int32_t i = 1; i <= table.size(); ++i) {
    // The numeric and listing tests come first, so the text is fetched only for phrases that could
    // qualify.
    if (table.Frequency(i) != frequency || !table.Listed(i)) continue;
    table.PhraseInto(i, candidate);
    // The phrase must be strictly longer, which keeps the phrase itself out. For example, "he cat"
    // lies within "the cat sat".
    if (candidate.size() > phrase.size() && candidate.find(phrase) != Text::npos) absorbing.push_back(candidate);
  }
  return absorbing;
}

PhraseExplanation ExplainPhrase(const ExplanationInputs& inputs, TextView typed, FrontEnd& frontEnd) {
  const CountEngine& engine = inputs.engine;
  // The settings and words to ignore the count ran with: the window may
  // have put other settings into the engine since.
  const CountSettings& settings = inputs.source.settings;
  const PhraseTable& table = engine.table;
  PhraseExplanation answer;
  // The typed text is normalised under the count's settings before it is looked up, and the answer
  // shows that form.
  answer.phrase = NormalizePhrase(typed, settings);
  const Text& phrase = answer.phrase;
  const Text shown = Quoted(phrase);
  if (phrase.empty()) {
    answer.sentences.push_back(U"Type a phrase to have it explained.");
    return answer;
  }

  // Table positions start at 1, so a result that is not positive means the table does not hold the
  // phrase.
  if (const int32_t i = table.Find(phrase); i > 0) {
    const int32_t frequency = table.Frequency(i);
    answer.frequency = frequency;
    const Text occurs = shown + U" occurs " + Times(frequency) + U".";
    answer.sentences.push_back(occurs);
    if (table.Listed(i)) {
      // The rank is filled in before the filter is asked, so a hidden phrase still reports it.
      // Without a filter nothing is hidden.
      answer.rank = table.FrequencyRank(i);
      if (inputs.filter && !inputs.filter->FilterAccepts(phrase, inputs.filterMode)) {
        answer.verdict = PhraseVerdict::kHiddenByFilter;
        answer.sentences.push_back(U"It is listed, but the filter words " + Quoted(inputs.filter->NormalizedText()) +
                                   U" hide it.");
      } else {
        answer.verdict = PhraseVerdict::kListed;
        answer.sentences.push_back(U"It is listed, at rank " + IntegerText(answer.rank) + U".");
      }
    } else if (frequency < engine.state.intThresholdFrequency) {
      answer.verdict = PhraseVerdict::kBelowMinimum;
      answer.sentences.push_back(U"That is fewer than the minimum frequency, " +
                                 IntegerText(engine.state.intThresholdFrequency) + U".");
    } else {
      // The phrase is frequent enough and yet unlisted, which leaves the subphrase rule as the
      // cause.
      answer.verdict = PhraseVerdict::kAbsorbed;
      answer.absorbedBy = AbsorbingPhrases(table, phrase, frequency);
      // A short phrase may lie inside hundreds; the first ten are named.
      constexpr size_t kNamed = 10;
      const size_t named = std::min(answer.absorbedBy.size(), kNamed);
      const size_t others = answer.absorbedBy.size() - named;
      Text longer;
      for (size_t k = 0; k < named; ++k) {
        // The word "and" comes before the last name only if no others follow. Three phrases read
        // as first, second and third; twelve read as ten names with commas, then "and 2 others".
        if (k > 0) longer += k + 1 == named && others == 0 ? U" and " : U", ";
        longer += Quoted(answer.absorbedBy[k]);
      }
      if (others > 0) longer += U" and " + IntegerText(static_cast<long long>(others)) + (others == 1 ? U" other" : U" others");
      answer.sentences.push_back(
          U"It is dropped as a part of " + Text(answer.absorbedBy.size() == 1 ? U"the longer phrase " : U"the longer phrases ") +
          longer + U", listed with the same frequency.");
    }
    return answer;
  }

  // A count that wrote its table to disk, or whose completion left out the
  // phrases below its minimum, kept only those it could list: one below the
  // minimum is found by reading the text again. The same reading watches
  // where the phrase's words stand, for a phrase never formed.
  const bool oneText = inputs.source.boxes.source == SourceKind::kClipboard;
  // Stays null unless the search below makes it, and the last stage tests for that. It is made
  // inside the callback because it needs the state of the scan that is about to run.
  std::unique_ptr<RunWatcher> watcher;
  if (engine.PhrasesNotHeld() > 0) {
    PhraseOccurrences found = FindPhraseOccurrences(
        inputs.source, phrase, frontEnd, 0, [&](const RunState& state, const CountSettings& scanned) -> ScanObserver& {
          watcher = std::make_unique<RunWatcher>(state, scanned, PhraseWords(phrase), oneText);
          return *watcher;
        });
    // A search cut short proves nothing about absence, so no verdict is set.
    if (found.stopped) {
      answer.stopped = true;
      answer.sentences.push_back(U"The search of the text was stopped; what follows is incomplete.");
      return answer;
    }
    // The phrase occurs but the table lacks it, so it is reported as below the minimum, with the
    // occurrences just found as its frequency.
    if (!found.occurrences.empty()) {
      const int64_t frequency = static_cast<int64_t>(found.occurrences.size());
      answer.frequency = frequency;
      answer.verdict = PhraseVerdict::kBelowMinimum;
      answer.sentences.push_back(shown + U" occurs " + Times(static_cast<int32_t>(frequency)) + U".");
      answer.sentences.push_back(U"That is fewer than the minimum frequency, " +
                                 IntegerText(engine.state.intThresholdFrequency) + U".");
      return answer;
    }
  }

  // Never formed: first what the settings make of its words and length.
  answer.verdict = PhraseVerdict::kNeverFormed;
  answer.sentences.push_back(shown + U" was never counted.");
  const std::vector<Text> words = PhraseWords(phrase);
  const int n = static_cast<int>(words.size());
  bool prevented = false;
  // Adds a reason and notes that one was found. The checks below do not stop at the first reason,
  // so a phrase that breaks several rules gets them all.
  auto because = [&](const Text& sentence) {
    answer.sentences.push_back(sentence);
    prevented = true;
  };
  if (n < settings.intMinNumWordsInPhrase || n > settings.intMaxNumWordsInPhrase)
    because(shown + U" has " + IntegerText(n) + (n == 1 ? U" word" : U" words") + U"; this count forms phrases of " +
            IntegerText(settings.intMinNumWordsInPhrase) + U" to " + IntegerText(settings.intMaxNumWordsInPhrase) +
            U" words.");
  // The length is that of the whole phrase, blanks included, not of a single word.
  if (static_cast<int>(phrase.size()) > intMaxPermittedWordLength)
    because(shown + U" is longer than " + IntegerText(intMaxPermittedWordLength) +
            U" characters, the longest phrase that is counted.");
  for (const Text& word : words) {
    if (std::optional<Text> reason = ScannerReason(word, settings))
      because(U"The word " + Quoted(word) + U" is never read as it stands: " + *reason + U".");
  }
  IgnoreRules rules(settings, inputs.source.ignoreLists, inputs.wordsToIgnoreFile);
  const bool listsInForce = inputs.source.ignoreLists.ThereAreWordsToIgnore();
  std::vector<std::optional<Text>> ignored;
  // All words are judged before any sentence is written, because the rule on phrases made only of
  // ignored words needs the full number.
  int ignoredCount = 0;
  for (const Text& word : words) {
    ignored.push_back(rules.Reason(word));
    if (ignored.back()) ++ignoredCount;
  }
  for (size_t k = 0; k < words.size(); ++k) {
    if (!ignored[k]) continue;
    const Text what = U"The word " + Quoted(words[k]) + U" is a word to ignore: " + *ignored[k];
    // Stripping takes precedence over the two exclusion rules. Under the last rule alone, a phrase
    // of two words with one ignored gets no sentence here, since 1 is not 2.
    if (settings.blnStripPhrases) {
      because(what + U". Words to ignore are removed from phrases, so no phrase holds it.");
    } else if (settings.blnExcludePhrasesContainingAWordToIgnore && listsInForce) {
      because(what + U". Phrases containing a word to ignore are excluded.");
    } else if (settings.blnExcludePhrasesConsistingOnlyOfWordsToIgnore && listsInForce && ignoredCount == n) {
      because(what + U".");
    }
  }
  if (settings.blnExcludePhrasesConsistingOnlyOfWordsToIgnore && listsInForce && ignoredCount == n)
    because(Text(U"Phrases consisting only of words to ignore are excluded."));
  // A reason found in the settings is enough, so the text is not read for it.
  if (prevented) return answer;

  // Then where its words stand in the text, unless the search above saw it.
  std::optional<SourceRescan> rescan;
  // The rescan is declared outside this block because the watcher refers to its state. Once the
  // scan is over, only the watcher's own counts are read.
  if (!watcher) {
    rescan.emplace(inputs.source, frontEnd);
    watcher = std::make_unique<RunWatcher>(rescan->state(), rescan->settings(), words, oneText);
    answer.stopped = rescan->Run(*watcher).stopped;
  }
  // Unlike the earlier search, a stopped scan still reports what it saw, after this warning.
  if (answer.stopped) answer.sentences.push_back(U"The search of the text was stopped; what follows is incomplete.");
  const RunWatcher& watched = *watcher;
  if (watched.runs() == 0) {
    answer.sentences.push_back(shown + U" does not occur in the text as a run of words.");
    std::vector<Text> absent;
    for (const Text& word : words)
      if (!watched.Seen(word)) absent.push_back(Quoted(word));
    // If every word was seen somewhere, only the sentence above is given: the words exist but do
    // not stand together in this order.
    if (!absent.empty()) {
      Text list;
      for (size_t k = 0; k < absent.size(); ++k) list += (k ? U", " : U"") + absent[k];
      answer.sentences.push_back(U"The text holds no word " + list + U" at all.");
    }
    return answer;
  }
  answer.sentences.push_back(U"Its words stand together " + Times(watched.runs()) + U" in the text.");
  for (const auto& [cut, times] : watched.cuts()) {
    // Recognises the cause by the opening words that RunWatcher::WordScanned gives it, so the two
    // texts must be changed together.
    const bool endOfLine = cut.rfind(U"the end of the line", 0) == 0;
    // With 5 runs, a cause noted 5 times reads "Each time", and one noted 3 times reads "3 times".
    answer.sentences.push_back((times == watched.runs() ? Text(U"Each time ") : Times(times) + U" ") + cut +
                               U" ends the phrase" + (endOfLine ? U" (“end of line” is ticked)." : U"."));
  }
  // Covers runs with no noted cut: 5 runs of which 3 were cut leave 2.
  if (watched.cutRuns() < watched.runs())
    answer.sentences.push_back(U"In " + IntegerText(watched.runs() - watched.cutRuns()) +
                               U" of them nothing ends it, yet it was not counted.");
  return answer;
}

}  // namespace quenlark
