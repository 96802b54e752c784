// The phrase table keeps phrases in a hash trie and sorts once; the program's
// own table is a sorted array with insertion, a quicksort by key, a
// quadratic subphrase pass and a chain built one frequency at a time. This
// test runs that direct form beside the engine on many random texts and
// demands the same records in the same orders (but for records below the
// minimum frequency, which the engine's completion may leave out).
#include <gtest/gtest.h>

#include <random>

#include "engine/character_rules.h"
#include "engine/engine_fixture.h"

namespace quenlark {
namespace {

using testing::EngineFrontEnd;
using testing::U8;

struct Rec {
  Text phrase, key;
  int32_t frequency = 0, rank = 0, next = 0;
  bool listed = true;
};

// The table as the program describes it, indexed from 1 (entry 0 unused).
struct DirectTable {
  std::vector<Rec> r{Rec{}};
  int32_t n = 0;
  int32_t firstFreq = 0;

  // Found flag and position as FindPhrase gives them.
  std::pair<bool, int32_t> FindPhrase(const Text& k) const {
    if (n == 0) return {false, -1};
    if (k < r[1].phrase) return {false, -1};
    if (k > r[n].phrase) return {false, -(n + 1)};
    if (n == 1) return {true, 1};
    int32_t lo = 1, hi = n, mid = n / 2;
    for (;;) {
      if (k == r[mid].phrase) return {true, mid};
      if (k > r[mid].phrase) {
        if (mid == hi) return {false, -(hi + 1)};
        lo = mid + 1;
        mid = mid + (hi - mid + 1) / 2;
      } else {
        if (mid == lo) return {false, -lo};
        hi = mid - 1;
        mid = mid - (mid - lo + 1) / 2;
      }
    }
  }

  void AddWordToList(const Text& phrase) {
    if (phrase.size() > 100) return;
    if (n == 0) {
      r.push_back({phrase, SortKeyOf(phrase), 1});
      n = 1;
      return;
    }
    auto [found, pos] = FindPhrase(phrase);
    if (found) {
      ++r[pos].frequency;
      return;
    }
    int32_t i = -pos;
    r.push_back({phrase, SortKeyOf(phrase), 1});
    ++n;
    if (n >= 2 && r[n - 1].phrase < phrase) return;
    Rec last = r[n];
    for (int32_t k = n; k > i; --k) r[k] = r[k - 1];
    r[i] = last;
  }

  void Sort(int32_t lo, int32_t hi) {
    if (lo >= hi) return;
    int32_t i = lo, j = hi;
    Text pivot = r[lo + (hi - lo) / 2].key;
    while (i <= j) {
      while (i < hi && r[i].key < pivot) ++i;
      while (j > lo && r[j].key > pivot) --j;
      if (i <= j) {
        if (i < j) std::swap(r[i], r[j]);
        ++i;
        --j;
      }
    }
    if (lo < j) Sort(lo, j);
    if (i < hi) Sort(i, hi);
  }

  void Complete(int threshold) {
    if (n >= 2) Sort(1, n);
    for (int32_t i = 1; i <= n; ++i) r[i].listed = threshold == 1 || r[i].frequency >= threshold;
    for (int32_t i = 1; i <= n; ++i) {
      if (!r[i].listed) continue;
      for (int32_t j = 1; j <= n; ++j) {
        if (j == i || !r[j].listed) continue;
        if (r[j].phrase.size() > r[i].phrase.size() && r[j].frequency == r[i].frequency &&
            r[j].phrase.find(r[i].phrase) != Text::npos) {
          r[i].listed = false;
          break;
        }
      }
    }
    int32_t maxFrequency = 0, included = 0;
    for (int32_t i = 1; i <= n; ++i)
      if (r[i].listed) {
        maxFrequency = std::max(maxFrequency, r[i].frequency);
        ++included;
      }
    int32_t rank = 0;
    for (int32_t f = maxFrequency; f >= 1; --f)
      for (int32_t i = 1; i <= n; ++i)
        if (r[i].listed && r[i].frequency == f) {
          r[i].rank = ++rank;
          if (rank == 1) firstFreq = i;
        }
    for (int32_t k = 1; k < included; ++k) {
      int32_t from = 0, to = 0;
      for (int32_t i = 1; i <= n; ++i) {
        if (r[i].rank == k) from = i;
        if (r[i].rank == k + 1) to = i;
      }
      r[from].next = to;
    }
  }
};

// Phrase windows as the program describes them, fed with the scanner's words.
struct DirectAssembly {
  int min, max;
  std::vector<Text> window;  // words joined by "+"
  DirectTable* table;
  // 0: every phrase; 1: not when all words are ignored; 2: not when any is.
  int exclude = 0;

  static bool Ignored(TextView word) {
    Text x = LowerCaseFull(word);
    return x == U"a" || x == U"he" || x == U"the";
  }
  bool Counted(const Text& joined) const {
    int ignored = 0, words = 0;
    size_t from = 0;
    for (;;) {
      size_t plus = joined.find(U'+', from);
      ignored += Ignored(TextView(joined).substr(from, plus == Text::npos ? Text::npos : plus - from));
      ++words;
      if (plus == Text::npos) break;
      from = plus + 1;
    }
    if (exclude == 1) return ignored < words;
    if (exclude == 2) return ignored == 0;
    return true;
  }

  static int Words(const Text& w) { return w.empty() ? 0 : 1 + static_cast<int>(std::count(w.begin(), w.end(), U'+')); }

  void Word(const Text& word, bool stoppedAtPeriod, bool stoppedAtComma) {
    for (int length = min; length <= max; ++length) {
      Text& w = window[static_cast<size_t>(length)];
      if (w.empty()) {
        w = word;
      } else if (Words(w) == length) {
        w = w.substr(w.find(U'+') + 1) + U"+" + word;
      } else {
        w += U"+" + word;
      }
      if (Words(w) == length && Counted(w)) {
        Text phrase = w;
        std::replace(phrase.begin(), phrase.end(), U'+', U' ');
        table->AddWordToList(phrase);
      }
    }
    if (stoppedAtPeriod || stoppedAtComma)
      for (size_t k = 2; k < window.size(); ++k) window[k].clear();
  }
};

TEST(PhraseTableProperty, SameRecordsAndOrdersAsTheDirectAlgorithms) {
  const std::vector<std::string> vocabulary = {
      "a",   "A",   "ab",  "Ab",  "\u00E1b", "b",  "B",   "\u00E9", "e",  "E",   "\u00C9",
      "the", "The", "he",  "She", "cat",    "Cat", "\u00E7at", "at", "ca", "\u00C6r", "aer",
      "\u00E4r", "aer", "stra\u00DFe", "strasse", "\u0153uvre", "oeuvre", "c", "x"};
  // A few words that end and begin one another, so that phrases repeat and
  // lie inside each other across word boundaries.
  const std::vector<std::string> small = {"the", "he", "cat", "at", "c", "a", "The", "\u00E9", "e", "cats"};
  // Fewer of them, none sorting alike, in longer texts: the completion
  // leaves out the phrases below the minimum, among phrases that reach it.
  const std::vector<std::string> apart = {"the", "he", "cat", "at", "a", "cats"};
  const std::vector<std::string> separators = {" ", " ", " ", " ", ". ", ", ", " - "};
  std::mt19937 random(20261218);
  for (int round = 0; round < 900; ++round) {
    const bool mixed = round < 600 && round % 2 == 0;
    const std::vector<std::string>& words = round >= 600 ? apart : mixed ? vocabulary : small;
    int length = 3 + static_cast<int>(random() % (mixed ? 60 : round >= 600 ? 400 : 120));
    std::string text;
    for (int k = 0; k < length; ++k) {
      text += words[random() % words.size()];
      text += separators[random() % separators.size()];
    }
    EngineFrontEnd fe;
    CountEngine engine(fe);
    CountSettings& s = engine.settings;
    s.intMinNumWordsInPhrase = static_cast<int16_t>(2 + random() % 2);
    s.intMaxNumWordsInPhrase = static_cast<int16_t>(s.intMinNumWordsInPhrase + random() % 3);
    s.intMFPThresholdFrequency = static_cast<int16_t>(1 + random() % 3);
    s.chkCaseSignificant = random() % 2 == 0;
    s.chkIgnoreShortWords = false;
    s.chkTerminatePhraseAtComma = random() % 2 == 0;
    // The four words-to-ignore modes, with "a", "he" and "the" to ignore.
    int mode = static_cast<int>(random() % 5);
    s.blnAllowPhrasesConsistingOnlyOfWordsToIgnore = mode == 1;
    s.blnExcludePhrasesConsistingOnlyOfWordsToIgnore = mode == 0 || mode == 2;
    s.blnStripPhrases = mode == 3;
    s.blnExcludePhrasesContainingAWordToIgnore = mode == 4;
    if (mode != 0) {
      engine.ignoreLists.WordsToIgnore = {T("a"), T("he"), T("the")};
      engine.ignoreLists.lngNumWordsToIgnore = 3;
    }

    DirectTable direct;
    DirectAssembly assembly{s.intMinNumWordsInPhrase, s.intMaxNumWordsInPhrase,
                            std::vector<Text>(static_cast<size_t>(s.intMaxNumWordsInPhrase) + 1),
                            &direct, mode == 2 ? 1 : (mode == 4 ? 2 : 0)};
    bool comma = s.chkTerminatePhraseAtComma;
    engine.onWord = [&](const Text& w) {
      assembly.Word(w, engine.state.blnStoppedAtPeriod, comma && engine.state.blnStoppedAtComma);
    };
    engine.BeginCount();
    DoItFromClipboard(engine, T(text));
    CompleteCount(engine, {});
    direct.Complete(s.intMFPThresholdFrequency);

    SCOPED_TRACE(text);
    // The completion may leave out records found fewer times than the
    // minimum; the others are all held, in the same order, with the same
    // figures. heldAt: a direct record's position in the engine's table.
    const PhraseTable& table = engine.table;
    ASSERT_EQ(table.size() + engine.PhrasesNotHeld(), direct.n);
    std::vector<int32_t> heldAt(static_cast<size_t>(direct.n) + 1, 0);
    int32_t held = 0;
    for (int32_t d = 1; d <= direct.n; ++d) {
      const Rec& want = direct.r[static_cast<size_t>(d)];
      if (held == table.size() || table.Phrase(held + 1) != want.phrase) {
        EXPECT_LT(want.frequency, s.intMFPThresholdFrequency) << U8(want.phrase) << " left out";
        continue;
      }
      const int32_t i = heldAt[static_cast<size_t>(d)] = ++held;
      EXPECT_EQ(table.Frequency(i), want.frequency) << i;
      EXPECT_EQ(table.Listed(i), want.listed) << U8(want.phrase);
      EXPECT_EQ(table.FrequencyRank(i), want.rank) << i;
    }
    ASSERT_EQ(held, table.size()) << "records the count never made";
    for (int32_t d = 1; d <= direct.n; ++d) {
      const int32_t i = heldAt[static_cast<size_t>(d)];
      if (i > 0) {
        EXPECT_EQ(table.NextInChain(i), heldAt[static_cast<size_t>(direct.r[static_cast<size_t>(d)].next)]) << i;
      }
    }
    EXPECT_EQ(engine.state.lngFirstFreq, heldAt[static_cast<size_t>(direct.firstFreq)]);
  }
}

}  // namespace
}  // namespace quenlark
