#include "analysis/phrase_occurrences.h"

#include <algorithm>
#include <deque>

#include "analysis/source_rescan.h"
#include "count/count_session.h"
#include "engine/character_rules.h"

namespace quenlark {

namespace {

bool IsBlankLike(char32_t c) { return c <= U' ' || c == U'\u00A0'; }

// Splits at blanks.
std::vector<Text> WordsOf(TextView phrase) {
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

  void WordEntered(const Text& word, uint32_t wordId, size_t start) override {
    // The phrase's words are known by their ids once the count has met them.
    for (size_t k = 0; k < target_.size(); ++k)
      if (targetIds_[k] == kUnknownId && word == target_[k]) targetIds_[k] = wordId;
    WordAt w;
    w.id = wordId;
    w.file = result_.files.size() - 1;
    w.line = state_.lngLineNumber + static_cast<int64_t>(std::upper_bound(lineEnds_->begin(), lineEnds_->end(), start) -
                                                         lineEnds_->begin());
    w.position = static_cast<int64_t>(start);
    w.end = static_cast<int64_t>(start + word.size());
    w.inCurrentLine = true;
    w.wordIndex = state_.lngTotalNumOccurrences - 1 - fileStartWords_;
    ring_.push_back(w);
    if (ring_.size() > kRingSize) ring_.pop_front();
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
  static constexpr size_t kRingSize = 32;

  static constexpr uint32_t kUnknownId = UINT32_MAX;

  struct WordAt {
    uint32_t id = 0;
    size_t file = 0;
    int64_t line = 0;
    int64_t position = 0, end = 0;  // in the line until the line is counted, then in the file
    bool inCurrentLine = false;
    int64_t wordIndex = 0;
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
        lineAsWritten_[i] = LowerCaseFullChar(read) == cleaned[i] ? read : cleaned[i];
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
    const Text& line = *shown_;
    std::vector<int64_t>& placeOf = placeOf_;
    placeOf.resize(line.size() + 1);
    counted_.reserve(counted_.size() + line.size());
    bool afterBlank = !counted_.empty() && counted_.back() == U' ';
    size_t region = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      bool skipped = false;
      if (region < regions_.size()) {
        while (region < regions_.size() && regions_[region].second <= i) ++region;
        skipped = region < regions_.size() && regions_[region].first <= i;
      }
      const char32_t c = skipped ? U' ' : line[i];
      placeOf[i] = Size();
      if (!IsBlankLike(c)) {
        counted_.push_back(c);
        afterBlank = false;
      } else if (!afterBlank && !counted_.empty()) {
        counted_.push_back(U' ');
        afterBlank = true;
      }
    }
    placeOf[line.size()] = Size();
    auto place = [&](WordAt& w) {
      if (!w.inCurrentLine) return;
      w.position = placeOf[static_cast<size_t>(w.position)];
      w.end = placeOf[static_cast<size_t>(w.end - 1)] + 1;
      w.inCurrentLine = false;
    };
    for (WordAt& w : ring_) place(w);
    for (Pending& p : pending_) {
      place(p.first);
      place(p.last);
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
    for (const WordAt& w : ring_)
      if (w.file + 1 == result_.files.size()) keep = std::min(keep, w.position);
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
  const size_t context_;
  PhraseOccurrences& result_;

  const Text* line_ = nullptr;
  const Text* shown_ = nullptr;  // the line or, in its case as written, its copy
  Text lineAsRead_, lineAsWritten_;
  const std::vector<size_t>* lineEnds_ = nullptr;
  std::vector<std::pair<size_t, size_t>> regions_;
  std::vector<int64_t> placeOf_;  // per character of the line, its place in the file's text
  std::deque<WordAt> ring_;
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

Text NormalizePhrase(TextView phrase, const CountSettings& settings) {
  Text joined;
  for (const Text& word : WordsOf(phrase)) {
    if (!joined.empty()) joined += U' ';
    joined += word;
  }
  return settings.chkCaseSignificant ? joined : LowerCaseFull(joined);
}

PhraseOccurrences FindPhraseOccurrences(const CountedSource& source, TextView phrase, FrontEnd& frontEnd,
                                        int contextCharacters) {
  PhraseOccurrences result;
  result.phrase = NormalizePhrase(phrase, source.settings);
  std::vector<Text> words = WordsOf(result.phrase);
  if (words.empty()) return result;

  SourceRescan rescan(source, frontEnd);
  OccurrenceRecorder recorder(rescan.state(), rescan.settings(), rescan.SingleFile(), std::move(words),
                              contextCharacters, result);
  RescanResult scanned = rescan.Run(recorder);
  recorder.Finish();
  result.totalWords = scanned.words;
  result.stopped = scanned.stopped;
  return result;
}

}  // namespace quenlark
