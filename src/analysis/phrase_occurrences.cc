#include "analysis/phrase_occurrences.h"

#include <algorithm>
#include <array>
#include <deque>

#include "analysis/source_rescan.h"
#include "count/count_session.h"
#include "engine/character_rules.h"

namespace quenlark {

namespace {

bool IsBlankLike(char32_t c) { return c <= U' ' || c == U'\u00A0'; }

// Watches the search's count and keeps the occurrences of one phrase.
class OccurrenceRecorder : public ScanObserver {
 public:
  OccurrenceRecorder(const RunState& state, const CountSettings& settings, const Text& singleFile,
                     std::vector<Text> words, int context, PhraseOccurrences& result)
      : state_(state), settings_(settings), singleFile_(singleFile), target_(std::move(words)),
        context_(static_cast<size_t>(std::max(context, 0))), result_(result) {}

  void LineRead(const Text& line) override {
    if (!settings_.chkCaseSignificant) lineAsRead_ = line;
  }

  void LineCleaned(const Text& line, const std::vector<size_t>& lineEnds) override {
    const Text& path = state_.blnSourceIsFolder ? state_.strCurrentInputFile : singleFile_;
    if (result_.files.empty() || path != result_.files.back().path) StartFile(path);
    line_ = &line;
    lineEnds_ = &lineEnds;
    regions_.clear();
    ShowCaseAsWritten();
  }

  void RegionSkipped(size_t begin, size_t end) override {
    if (end > begin) regions_.emplace_back(begin, end);
  }

  int WatchedPhraseLength() const override { return static_cast<int>(target_.size()); }

  void WordEntered(const Text& word, uint32_t wordId, size_t start) override {
    // The phrase's words are known by their ids once the count has met them.
    if (unknownIds_ > 0) {
      for (size_t k = 0; k < target_.size(); ++k) {
        if (targetIds_[k] == kUnknownId && word == target_[k]) {
          for (size_t same = k; same < target_.size(); ++same) {
            if (target_[same] != word) continue;
            targetIds_[same] = wordId;
            --unknownIds_;
          }
          break;
        }
      }
    }
    WordAt& w = ring_.Next();
    w.id = wordId;
    w.file = result_.files.size() - 1;
    w.line = state_.lngLineNumber + static_cast<int64_t>(std::upper_bound(lineEnds_->begin(), lineEnds_->end(), start) -
                                                         lineEnds_->begin());
    w.position = static_cast<int64_t>(start);
    w.end = static_cast<int64_t>(start + word.size());
    w.inCurrentLine = true;
    w.wordIndex = state_.lngTotalNumOccurrences - 1 - fileStartWords_;
  }

  void PhraseCounted(int length) override {
    if (static_cast<size_t>(length) != target_.size() || ring_.size() < target_.size()) return;
    const size_t first = ring_.size() - target_.size();
    for (size_t k = 0; k < target_.size(); ++k)
      if (ring_[first + k].id != targetIds_[k]) return;
    Pending p;
    p.last = ring_.back();
    // The count notes a phrase in the file of its last word; a phrase that
    // began in the file before starts, for its place, where this file does.
    size_t inFile = first;
    while (ring_[inFile].file != p.last.file) ++inFile;
    p.first = ring_[inFile];
    for (size_t k = first; k < inFile; ++k) p.earlierWords += target_[k - first] + U' ';
    pending_.push_back(std::move(p));
  }

  void LineScanned() override {
    AppendLine();
    for (Pending& p : pending_) {
      if (!p.leftTaken) {
        p.occurrence.left = Left(p.first.position);
        p.occurrence.phrase = p.earlierWords + Between(p.first.position, p.last.end);
        p.leftTaken = true;
      }
    }
    while (!pending_.empty() && RightComplete(pending_.front())) Complete();
    Trim();
  }

  // The end of the source: the last file's occurrences take what right
  // context there is.
  void Finish() {
    while (!pending_.empty()) Complete();
    if (!result_.files.empty()) result_.files.back().words = state_.lngTotalNumOccurrences - fileStartWords_;
  }

 private:
  static constexpr uint32_t kUnknownId = UINT32_MAX;

  struct WordAt {
    uint32_t id = 0;
    size_t file = 0;
    int64_t line = 0;
    int64_t position = 0, end = 0;  // in the line until the line is counted, then in the file
    bool inCurrentLine = false;
    int64_t wordIndex = 0;
  };

  // The last words that entered the phrase windows, oldest first: enough
  // for the longest phrase.
  class RecentWords {
   public:
    size_t size() const { return size_; }
    WordAt& operator[](size_t k) { return words_[(start_ + k) % kSize]; }
    const WordAt& operator[](size_t k) const { return words_[(start_ + k) % kSize]; }
    WordAt& back() { return (*this)[size_ - 1]; }
    // A fresh entry for the newest word; the oldest goes when all are used.
    WordAt& Next() {
      if (size_ < kSize) {
        ++size_;
      } else {
        start_ = (start_ + 1) % kSize;
      }
      WordAt& w = back();
      w = WordAt{};
      return w;
    }

   private:
    static constexpr size_t kSize = 32;
    std::array<WordAt, kSize> words_{};
    size_t start_ = 0, size_ = 0;
  };
  struct Pending {
    WordAt first, last;
    Text earlierWords;
    bool leftTaken = false;
    Occurrence occurrence;
  };

  void StartFile(const Text& path) {
    while (!pending_.empty()) Complete();
    if (!result_.files.empty()) result_.files.back().words = state_.lngTotalNumOccurrences - fileStartWords_;
    result_.files.push_back(SearchedFile{path, 0});
    fileStartWords_ = state_.lngTotalNumOccurrences;
    counted_.clear();
    countedStart_ = 0;
  }

  // A count that ignores case scans lowered lines; the contexts show the
  // line as written, cleaned the same way, wherever that keeps every
  // character in its place (it always does but for an entity whose name
  // differs in case from a decoded one).
  void ShowCaseAsWritten() {
    shown_ = line_;
    if (lineAsRead_.empty()) return;
    const Text& cleaned = *line_;
    if (lineAsRead_.size() + 1 == cleaned.size()) {
      // Cleaning removed nothing: each character of the cleaned line is the
      // one read, lowered, or what cleaning put in its place.
      lineAsWritten_.resize(cleaned.size());
      for (size_t i = 0; i + 1 < cleaned.size(); ++i) {
        const char32_t read = lineAsRead_[i];
        const char32_t lowered = read < 128 ? (read - U'A' < 26u ? read + 32 : read) : LowerCaseFullChar(read);
        lineAsWritten_[i] = lowered == cleaned[i] ? read : cleaned[i];
      }
      lineAsWritten_.back() = cleaned.back();
    } else {
      Text written = CountEngine::PrepareLine(lineAsRead_ + U' ', true);
      written = CountEngine::ReplaceDoubleHyphens(written);
      if (state_.blnCharacterEntitiesPossible) written = CountEngine::DecodeCharacterEntities(written);
      if (written.size() != cleaned.size()) {
        lineAsRead_.clear();
        return;
      }
      lineAsWritten_ = std::move(written);
    }
    lineAsRead_.clear();
    shown_ = &lineAsWritten_;
  }

  // The line's counted text joins the file's: skipped regions become one
  // blank and blank runs one blank. The words of the line get their places
  // in the file's text.
  void AppendLine() {
    // The places asked for: where each word of the line starts, and the
    // character before where it ends.
    requests_.clear();
    auto ask = [&](WordAt& w) {
      if (!w.inCurrentLine) return;
      requests_.push_back({static_cast<size_t>(w.position), &w.position, 0});
      requests_.push_back({static_cast<size_t>(w.end - 1), &w.end, 1});
      w.inCurrentLine = false;
    };
    // The words of the ring come in the line's order; the few pending
    // occurrences' copies of them are sorted and merged in.
    for (size_t k = 0; k < ring_.size(); ++k) ask(ring_[k]);
    const ptrdiff_t fromRing = static_cast<ptrdiff_t>(requests_.size());
    for (Pending& p : pending_) {
      ask(p.first);
      ask(p.last);
    }
    if (fromRing < static_cast<ptrdiff_t>(requests_.size())) {
      auto byPlace = [](const PlaceRequest& a, const PlaceRequest& b) { return a.at < b.at; };
      std::sort(requests_.begin() + fromRing, requests_.end(), byPlace);
      std::inplace_merge(requests_.begin(), requests_.begin() + fromRing, requests_.end(), byPlace);
    }

    const Text& line = *shown_;
    counted_.reserve(counted_.size() + line.size());
    bool afterBlank = counted_.empty() || counted_.back() == U' ';
    size_t request = 0;
    size_t region = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const bool skipped = region < regions_.size() && i >= regions_[region].first;
      if (skipped && i + 1 >= regions_[region].second) ++region;
      while (request < requests_.size() && requests_[request].at == i) {
        *requests_[request].out = Size() + requests_[request].add;
        ++request;
      }
      const char32_t c = skipped ? U' ' : line[i];
      if (!IsBlankLike(c)) {
        counted_.push_back(c);
        afterBlank = false;
      } else if (!afterBlank) {
        counted_.push_back(U' ');
        afterBlank = true;
      }
    }
  }

  int64_t Size() const { return countedStart_ + static_cast<int64_t>(counted_.size()); }
  TextView At(int64_t from, int64_t to) const {
    from = std::clamp(from, countedStart_, Size());
    to = std::clamp(to, from, Size());
    return TextView(counted_).substr(static_cast<size_t>(from - countedStart_), static_cast<size_t>(to - from));
  }
  Text Between(int64_t from, int64_t to) const { return Text(At(from, to)); }
  Text Left(int64_t position) const {
    TextView before = At(position - static_cast<int64_t>(context_) - 1, position);
    if (!before.empty() && before.back() == U' ') before.remove_suffix(1);
    if (before.size() > context_) before.remove_prefix(before.size() - context_);
    if (!before.empty() && before.front() == U' ') before.remove_prefix(1);
    return Text(before);
  }
  bool RightComplete(const Pending& p) const {
    return Size() - p.last.end >= static_cast<int64_t>(context_) + 1;
  }
  void Complete() {
    Pending& p = pending_.front();
    TextView after = At(p.last.end, p.last.end + static_cast<int64_t>(context_) + 1);
    if (!after.empty() && after.front() == U' ') after.remove_prefix(1);
    if (after.size() > context_) after.remove_suffix(after.size() - context_);
    if (!after.empty() && after.back() == U' ') after.remove_suffix(1);
    Occurrence& o = p.occurrence;
    if (!p.leftTaken) {
      o.left = Left(p.first.position);
      o.phrase = p.earlierWords + Between(p.first.position, p.last.end);
    }
    o.right = Text(after);
    o.file = p.last.file;
    o.line = p.first.line;
    o.position = p.first.position;
    o.wordIndex = p.first.wordIndex;
    result_.occurrences.push_back(std::move(o));
    pending_.pop_front();
  }

  // The file's text is kept from a little before the oldest word that a
  // phrase may still begin with.
  void Trim() {
    int64_t keep = Size();
    for (size_t k = 0; k < ring_.size(); ++k)
      if (ring_[k].file + 1 == result_.files.size()) keep = std::min(keep, ring_[k].position);
    keep -= static_cast<int64_t>(context_) + 1;
    for (const Pending& p : pending_) keep = std::min(keep, p.last.end);
    if (keep - countedStart_ < (1 << 16)) return;
    counted_.erase(0, static_cast<size_t>(keep - countedStart_));
    countedStart_ = keep;
  }

  const RunState& state_;
  const CountSettings& settings_;
  const Text singleFile_;
  const std::vector<Text> target_;
  std::vector<uint32_t> targetIds_ = std::vector<uint32_t>(target_.size(), kUnknownId);
  size_t unknownIds_ = target_.size();
  const size_t context_;
  PhraseOccurrences& result_;

  const Text* line_ = nullptr;
  const Text* shown_ = nullptr;  // the line or, in its case as written, its copy
  Text lineAsRead_, lineAsWritten_;
  const std::vector<size_t>* lineEnds_ = nullptr;
  std::vector<std::pair<size_t, size_t>> regions_;
  // A place in the file's text that the line's characters will fix.
  struct PlaceRequest {
    size_t at;     // the character of the line
    int64_t* out;  // where its place goes
    int add;       // added to it (1 for the end of a word)
  };
  std::vector<PlaceRequest> requests_;
  RecentWords ring_;
  std::deque<Pending> pending_;
  Text counted_;  // the file's counted text from countedStart_ on
  int64_t countedStart_ = 0;
  int64_t fileStartWords_ = 0;
};

}  // namespace

int64_t PhraseOccurrences::CountIn(size_t file) const {
  return std::count_if(occurrences.begin(), occurrences.end(), [file](const Occurrence& o) { return o.file == file; });
}

CountedSource CountedSourceOf(const CountSession& session) {
  CountedSource source;
  source.settings = session.engine.settings;
  source.ignoreLists = session.engine.ignoreLists;
  source.boxes = session.sources.boxes;
  source.patterns = session.sources.walk.patterns;
  return source;
}

std::vector<Text> PhraseWords(TextView phrase) {
  std::vector<Text> words;
  Text word;
  for (char32_t c : phrase) {
    if (IsBlankLike(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

Text NormalizePhrase(TextView phrase, const CountSettings& settings) {
  Text joined;
  for (const Text& word : PhraseWords(phrase)) {
    if (!joined.empty()) joined += U' ';
    joined += word;
  }
  return settings.chkCaseSignificant ? joined : LowerCaseFull(joined);
}

PhraseOccurrences FindPhraseOccurrences(const CountedSource& source, TextView phrase, FrontEnd& frontEnd,
                                        int contextCharacters) {
  return FindPhraseOccurrences(source, phrase, frontEnd, contextCharacters, nullptr);
}

PhraseOccurrences FindPhraseOccurrences(const CountedSource& source, TextView phrase, FrontEnd& frontEnd,
                                        int contextCharacters, const ScanWatcherMaker& makeWatcher) {
  PhraseOccurrences result;
  result.phrase = NormalizePhrase(phrase, source.settings);
  std::vector<Text> words = PhraseWords(result.phrase);
  if (words.empty()) return result;

  SourceRescan rescan(source, frontEnd);
  OccurrenceRecorder recorder(rescan.state(), rescan.settings(), rescan.SingleFile(), std::move(words),
                              contextCharacters, result);
  RescanResult scanned;
  if (makeWatcher) {
    ScanObserverPair both(recorder, makeWatcher(rescan.state(), rescan.settings()));
    scanned = rescan.Run(both);
  } else {
    scanned = rescan.Run(recorder);
  }
  recorder.Finish();
  result.totalWords = scanned.words;
  result.stopped = scanned.stopped;
  return result;
}

}  // namespace quenlark
