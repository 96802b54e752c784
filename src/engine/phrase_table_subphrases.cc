// Which phrases the phrase table lists: the minimum-frequency mark and the
// passes that clear the listed phrases a longer listed phrase of the same
// frequency contains.
#include <algorithm>
#include <atomic>

#include "engine/packed_records.h"
#include "engine/phrase_table.h"
#include "engine/phrase_table_internal.h"

namespace quenlark {

void PhraseTable::MarkListedPhrases(int32_t threshold) {
  Settle();
  listedFlagsKept_ = false;
  if (packed_) {
    PackedRecords& records = *packed_;
    OnAllCores(records.size(), [&](size_t first, size_t last) {
      for (size_t k = first; k < last; ++k) {
        records.KeepUnderCeiling(k);
        records.SetListed(k, threshold <= 1 || records.Frequency(k) >= threshold);
      }
    });
    return;
  }
  OnAllCores(recordNodes_.size(), [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) {
      Node& n = nodes_[recordNodes_[k]];
      n.listed = (threshold <= 1 || n.frequency >= threshold) ? 1 : 0;
    }
  });
}

void PhraseTable::PrepareWord(uint32_t w) {
  if (prepared_.size() < words_.size()) {
    prepared_.resize(words_.size(), 0);
    heads_.resize(words_.size());
    tails_.resize(words_.size());
    inner_.resize(words_.size());
  }
  if (prepared_[w] & 1) return;
  prepared_[w] |= 1;
  const Text& text = words_[w];
  for (size_t n = 1; n < text.size(); ++n) {
    uint32_t head = FindWord(TextView(text).substr(0, n));
    if (head != kNoNode) heads_[w].push_back(head);
    uint32_t tail = FindWord(TextView(text).substr(n));
    if (tail != kNoNode) tails_[w].push_back(tail);
  }
}

void PhraseTable::PrepareWordsOf(const std::vector<uint32_t>& phrases) {
  std::vector<uint8_t> wanted(words_.size(), 0);
  // Threads may note the same word; one that is noted already is only read,
  // so that the common words' bytes are not fought over.
  OnAllCores(phrases.size(), [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k)
      for (uint32_t u = phrases[k]; u != kRootNode; u = nodes_[u].parent) {
        std::atomic_ref<uint8_t> noted(wanted[nodes_[u].word]);
        if (!noted.load(std::memory_order_relaxed)) noted.store(1, std::memory_order_relaxed);
      }
  });
  std::vector<uint32_t> todo;
  for (uint32_t w = 0; w < wanted.size(); ++w)
    if (wanted[w]) todo.push_back(w);
  PrepareWords(todo);
}

void PhraseTable::PrepareWords(const std::vector<uint32_t>& words) {
  if (prepared_.size() < words_.size()) {
    prepared_.resize(words_.size(), 0);
    heads_.resize(words_.size());
    tails_.resize(words_.size());
    inner_.resize(words_.size());
  }
  std::vector<uint32_t> todo;
  for (uint32_t w : words)
    if (!(prepared_[w] & 1)) todo.push_back(w);
  // Each word's heads and tails are its own entries: the words may be
  // prepared side by side.
  ParallelRanges(todo.size(), 64, 4096, [&](size_t first, size_t last) {
    for (size_t k = first; k < last; ++k) PrepareWord(todo[k]);
  });
}

void PhraseTable::PrepareInner(uint32_t w) {
  PrepareWord(w);
  if (prepared_[w] & 2) return;
  prepared_[w] |= 2;
  const Text& text = words_[w];
  for (size_t from = 0; from < text.size(); ++from)
    for (size_t n = 1; from + n <= text.size(); ++n) {
      if (n == text.size()) continue;
      uint32_t id = FindWord(TextView(text).substr(from, n));
      if (id != kNoNode) inner_[w].push_back(id);
    }
}

void PhraseTable::MarkGeneral(std::vector<uint8_t>& redundant, uint32_t self,
                              std::vector<uint32_t>& s) {
  // Every phrase inside s: its inner blanks fall on blanks of s, so its
  // first word ends a word of s, its inner words are words of s and its last
  // word begins a word of s. Walk from every word (or tail of a word).
  int32_t frequency = nodes_[self].frequency;
  auto mark = [&](uint32_t node) {
    if (node == kNoNode || node == self) return;
    const Node& n = nodes_[node];
    if (n.frequency == frequency && n.listed) redundant[node] = 1;
  };
  size_t m = s.size();
  for (uint32_t w : s) PrepareWord(w);
  for (size_t j = 0; j < m; ++j) {
    // Single-word phrases inside a word of s.
    PrepareInner(s[j]);
    for (uint32_t w : inner_[s[j]]) mark(FindChild(kRootNode, w));
    if (m > 1) mark(FindChild(kRootNode, s[j]));
    if (j + 1 >= m) continue;
    for (size_t f = 0; f <= tails_[s[j]].size(); ++f) {
      uint32_t first = f == 0 ? s[j] : tails_[s[j]][f - 1];
      uint32_t q = FindChild(kRootNode, first);
      for (size_t i = j + 1; i < m && q != kNoNode; ++i) {
        for (size_t l = 0; l <= heads_[s[i]].size(); ++l)
          mark(FindChild(q, l == 0 ? s[i] : heads_[s[i]][l - 1]));
        q = FindChild(q, s[i]);
      }
    }
  }
}

namespace {

bool IsProperPrefix(const Text& a, const Text& b) {
  return a.size() < b.size() && b.compare(0, a.size(), a) == 0;
}

bool IsProperSuffix(const Text& a, const Text& b) {
  return a.size() < b.size() && b.compare(b.size() - a.size(), a.size(), a) == 0;
}

}  // namespace

void PhraseTable::MarkInsideWholePhrases(std::vector<uint8_t>& redundant,
                                         const std::vector<uint32_t>& listed) {
  // A phrase p that lies inside the whole of a listed phrase s of the same
  // frequency, but begins inside s's first word or ends inside its last:
  // - p ends inside: p and s are children of one node, and p's last word is
  //   a proper head of s's; in the children's text order p's word comes
  //   before s's, with only words that it heads in between;
  // - p begins inside: p and s have the same words after the first, and
  //   p's first word is a proper tail of s's; the same holds of the nodes of
  //   p and s without their last words when p also ends inside.
  size_t count = nodes_.size();
  std::vector<uint32_t> parent(count), word(count), firstWord(count, kNoNode), link(count);
  OnAllCores(count, [&](size_t first, size_t last) {
    for (size_t v = first; v < last; ++v) {
      parent[v] = nodes_[v].parent;
      word[v] = nodes_[v].word;
      if (v > 0) link[v] = FindSuffixLink(static_cast<uint32_t>(v));
    }
  });
  for (size_t v = 1; v < count; ++v) {
    firstWord[v] = parent[v] == kRootNode ? word[v] : firstWord[parent[v]];
    suflinks_[v] = link[v];
  }
  PrepareWordsOf(listed);
  std::vector<uint32_t> textRank = TextRanks();
  auto reversed = [&](uint32_t a, uint32_t b) {
    return std::lexicographical_compare(words_[a].rbegin(), words_[a].rend(), words_[b].rbegin(),
                                        words_[b].rend());
  };
  std::vector<uint32_t> tailRank = DenseRanks(
      words_.size(), reversed, [&](uint32_t a, uint32_t b) { return words_[a] == words_[b]; });
  // The passes below run on all cores; two may mark the same phrase.
  auto markIfSame = [&](uint32_t p, int32_t frequency) {
    if (p == kNoNode) return;
    const Node& n = nodes_[p];
    if (n.listed && n.frequency == frequency)
      std::atomic_ref<uint8_t>(redundant[p]).store(1, std::memory_order_relaxed);
  };

  // Children of every node in text order of their words.
  ChildLists children = BuildChildLists(parent, word, textRank);
  OnAllCores(count, [&](size_t from, size_t to) {
    std::vector<uint32_t> stack;
    for (size_t q = from; q < to; ++q) {
      uint32_t first = children.start[q], last = children.start[q + 1];
      if (last - first < 2) continue;
      stack.clear();
      for (uint32_t k = first; k < last; ++k) {
        uint32_t c = children.child[k];
        const Text& w = words_[word[c]];
        while (!stack.empty() && !IsProperPrefix(words_[word[stack.back()]], w)) stack.pop_back();
        if (nodes_[c].listed)
          for (uint32_t e : stack) markIfSame(e, nodes_[c].frequency);
        stack.push_back(c);
      }
    }
  });

  // Nodes grouped by their suffix link, in text order of their reversed
  // first words.
  std::vector<uint32_t> groupStart(count + 1, 0);
  for (size_t v = 1; v < count; ++v)
    if (link[v] != kNoNode) ++groupStart[link[v] + 1];
  for (size_t v = 0; v < count; ++v) groupStart[v + 1] += groupStart[v];
  std::vector<uint32_t> members(groupStart[count]);
  {
    std::vector<uint32_t> fill(groupStart.begin(), groupStart.end() - 1);
    for (size_t v = 1; v < count; ++v)
      if (link[v] != kNoNode) members[fill[link[v]]++] = static_cast<uint32_t>(v);
  }
  OnAllCores(count, [&](size_t from, size_t to) {
    std::vector<uint32_t> stack;
    for (size_t g = from; g < to; ++g) {
      uint32_t first = groupStart[g], last = groupStart[g + 1];
      if (last - first < 2) continue;
      std::sort(members.begin() + first, members.begin() + last,
                [&](uint32_t a, uint32_t b) { return tailRank[firstWord[a]] < tailRank[firstWord[b]]; });
      stack.clear();
      for (uint32_t k = first; k < last; ++k) {
        uint32_t y = members[k];
        const Text& w = words_[firstWord[y]];
        while (!stack.empty() && !IsProperSuffix(words_[firstWord[stack.back()]], w)) stack.pop_back();
        if (!stack.empty()) {
          // p begins inside s = y.
          if (nodes_[y].listed)
            for (uint32_t x : stack) markIfSame(x, nodes_[y].frequency);
          // p begins inside and ends inside s, a child of y.
          for (uint32_t ck = children.start[y]; ck < children.start[y + 1]; ++ck) {
            uint32_t c = children.child[ck];
            if (!nodes_[c].listed) continue;
              for (uint32_t h : heads_[word[c]])
              for (uint32_t x : stack) markIfSame(FindChild(x, h), nodes_[c].frequency);
          }
        }
        stack.push_back(y);
      }
    }
  });
}

// Marks the phrases inside listed phrase `self` that it makes redundant,
// when every part of a phrase was counted at least as often (see
// ExcludeRedundantSubphrases). The words of `self`'s phrase are prepared.
void PhraseTable::MarkInsideNested(std::vector<uint8_t>& redundant, uint32_t self, bool wholePasses,
                                   std::vector<uint32_t>& s, std::vector<uint32_t>& prefix) const {
  // Parts counted at least as often as the whole: a phrase inside s word
  // for word with s's frequency is a part of s's parent or suffix, or of
  // theirs, all with the same frequency; so marking the two immediate
  // parts marks all of them, as the parts are visited too. A phrase that
  // begins or ends inside a word of s is found from the smallest run of
  // words of s that covers it; runs inside a part of the same frequency
  // are left to that part.
  const Node& node = nodes_[self];
  int32_t frequency = node.frequency;
  uint32_t parent = node.parent;
  uint32_t suffix = FindSuffixLink(self);
  auto sameFrequency = [&](uint32_t v) {
    return v != kNoNode && v != kRootNode && nodes_[v].frequency == frequency && nodes_[v].listed;
  };
  // Other threads may mark the same phrase.
  auto mark = [&](uint32_t v) {
    if (sameFrequency(v) && v != self) std::atomic_ref<uint8_t>(redundant[v]).store(1, std::memory_order_relaxed);
  };
  mark(parent);
  mark(suffix);
  // A part that is not counted is shorter than the shortest phrase: there
  // is nothing to look for inside it.
  bool parentCovers = nodes_[parent].frequency == 0 || sameFrequency(parent);
  bool suffixCovers = suffix != kNoNode && (nodes_[suffix].frequency == 0 || sameFrequency(suffix));
  // Phrases inside the whole of s may be marked by MarkInsideWholePhrases.
  if (wholePasses && parentCovers && suffixCovers) return;
  WordsOfNode(self, s);
  size_t m = s.size();
  // prefix[k]: the node of the first k words of s.
  prefix.resize(m + 1);
  prefix[m] = self;
  for (size_t k = m; k > 1; --k) prefix[k - 1] = nodes_[prefix[k]].parent;
  prefix[0] = kRootNode;
  // Runs (j, i) of s to look inside: the whole, and those not covered.
  // run: the node of words j .. m-1 of s (suffix links from s itself);
  // prefix[] then holds the nodes of words j .. j+k-1.
  uint32_t run = self;
  for (size_t j = 0; j + 1 < m; ++j) {
    if (j > 0 && suffixCovers) break;
    if (j > 0) {
      run = run == kNoNode ? kNoNode : FindSuffixLink(run);
      if (run == kNoNode) break;
      prefix[m - j] = run;
      for (size_t k = m - j; k > 1; --k) prefix[k - 1] = nodes_[prefix[k]].parent;
    }
    for (size_t f = 0; f <= tails_[s[j]].size(); ++f) {
      bool alignedFirst = f == 0;
      uint32_t q = alignedFirst ? prefix[1] : FindChild(kRootNode, tails_[s[j]][f - 1]);
      for (size_t i = j + 1; i < m && q != kNoNode; ++i) {
        bool whole = j == 0 && i + 1 == m;
        bool covered = (i + 1 < m && parentCovers) || (j > 0 && suffixCovers);
        if (whole ? !wholePasses : !covered) {
          for (size_t l = alignedFirst ? 1 : 0; l <= heads_[s[i]].size(); ++l)
            mark(FindChild(q, l == 0 ? s[i] : heads_[s[i]][l - 1]));
        }
        q = alignedFirst ? prefix[i - j + 1] : FindChild(q, s[i]);
      }
    }
  }
}

bool PhraseTable::ExcludeRedundantSubphrases(const std::function<bool()>& yieldAndTestStop) {
  Settle();
  listedFlagsKept_ = false;
  if (packed_) return ExcludeRedundantPacked(yieldAndTestStop);
  // A listed phrase is redundant when a longer listed phrase of the same
  // frequency contains it; phrases are distinct texts, so "longer" is
  // "other". The result does not depend on the order of the visits: a
  // phrase cleared by another is inside everything that contains that one.
  std::vector<uint8_t> redundant(nodes_.size(), 0);
  const size_t pieces = 64, count = recordNodes_.size();
  std::vector<std::vector<uint32_t>> listedParts(pieces);
  std::vector<uint8_t> singleWordParts(pieces, 0);
  ParallelFor(pieces, [&](size_t piece) {
    for (size_t k = count * piece / pieces; k < count * (piece + 1) / pieces; ++k) {
      uint32_t v = recordNodes_[k];
      if (!nodes_[v].listed) continue;
      listedParts[piece].push_back(v);
      if (nodes_[v].words == 1) singleWordParts[piece] = 1;
    }
  }, count < (size_t{1} << 16) ? SIZE_MAX : 2);
  std::vector<uint32_t> listed;
  for (const std::vector<uint32_t>& part : listedParts) listed.insert(listed.end(), part.begin(), part.end());
  const bool anySingleWord = std::find(singleWordParts.begin(), singleWordParts.end(), 1) != singleWordParts.end();
  const bool nested = partsNested_ && !anySingleWord;
  // Two passes over the whole trie find what lies inside whole phrases;
  // they pay when most records are listed and there are no more than two
  // cores, else each phrase looks itself, on all cores. (A trie that holds
  // only the phrases a completion can list has most of them listed.)
  const size_t listedCount = listed.size();
  const bool wholePasses = nested && listedCount * 4 >= recordNodes_.size() && WorkerCount() < 2;
  if (wholePasses) MarkInsideWholePhrases(redundant, listed);
  std::vector<uint32_t> s, prefix;
  if (!nested) {
    for (uint32_t self : listed) {
      if (yieldAndTestStop && yieldAndTestStop()) return false;
      WordsOfNode(self, s);
      MarkGeneral(redundant, self, s);
    }
  } else {
    // The listed phrases are looked at in batches, each on all cores; the
    // front end hears from the pass between batches. What a phrase marks
    // depends only on the table, so the batches may run in any order. A
    // batch is cut into many more pieces than there are cores, since some
    // phrases take far longer to look inside than others.
    PrepareWordsOf(listed);
    const size_t batch = 65536;
    for (size_t from = 0; from < listed.size(); from += batch) {
      if (yieldAndTestStop && yieldAndTestStop()) return false;
      size_t to = std::min(listed.size(), from + batch);
      ParallelRanges(to - from, 128, 512, [&](size_t first, size_t last) {
        std::vector<uint32_t> words, prefixes;
        for (size_t k = from + first; k < from + last; ++k)
          MarkInsideNested(redundant, listed[k], wholePasses, words, prefixes);
      });
    }
  }
  for (uint32_t v : listed)
    if (redundant[v]) nodes_[v].listed = 0;
  return true;
}

}  // namespace quenlark
