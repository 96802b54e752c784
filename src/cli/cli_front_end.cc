#include "cli/cli_front_end.h"

#include <csignal>
#include <cstdio>

namespace quenlark::cli {
namespace {

volatile std::sig_atomic_t gStopRequested = 0;

void OnInterrupt(int) { gStopRequested = 1; }

Text OneLine(const Text& text) {
  Text line;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      if (!line.empty() && line.back() != U' ') line.push_back(U' ');
      continue;
    }
    line.push_back(c);
  }
  while (!line.empty() && line.back() == U' ') line.pop_back();
  return line;
}

}  // namespace

const std::vector<QuestionAnswer>& AnsweredQuestions() {
  static const std::vector<QuestionAnswer> kAnswers = {
      {"Minimum number of occurrences", Answer::kNo,
       "a minimum frequency of 1 on a large input is kept, not reset"},
      {"Filter results?", Answer::kYes, "the filter words given are kept"},
      {"Large input file", Answer::kNo, "a large file is counted without asking for an output file"},
      {"Big file", Answer::kYes, "a large .docx document is scanned"},
      {"Multiple files/folders", Answer::kYes, "a folder is counted without an output file"},
      {"The output file exists", Answer::kOk, "an existing output file is replaced"},
      {"Counting interrupted", Answer::kYes, "after Ctrl-C the phrases found so far are listed"},
      {"Load common words file", Answer::kYes, "--common-words loads the language's common-word file"},
  };
  return kAnswers;
}

std::string MessageLine(const Text& text, const Text& title) {
  Text line = OneLine(title);
  Text body = OneLine(text);
  if (!line.empty() && !body.empty()) line += U": ";
  line += body;
  return EncodeUtf8(line);
}

CliFrontEnd::CliFrontEnd(bool showProgress) : showProgress_(showProgress) {}

CliFrontEnd::~CliFrontEnd() { ClearProgressLine(); }

void CliFrontEnd::InstallStopHandler() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void CliFrontEnd::ShowMessage(const Text& text, const Text& title, MessageIcon icon) {
  ClearProgressLine();
  std::fprintf(stderr, "%s\n", MessageLine(text, title).c_str());
  ++messagesShown_;
}

Answer CliFrontEnd::Ask(const Text& text, const Text& title, QuestionButtons buttons,
                        Answer defaultAnswer, MessageIcon icon) {
  std::string asked = EncodeUtf8(title);
  for (const QuestionAnswer& known : AnsweredQuestions()) {
    if (asked.rfind(known.title, 0) == 0) return known.answer;
  }
  // A question not in the table: take the answer that goes on.
  switch (buttons) {
    case QuestionButtons::kOkCancel: return Answer::kOk;
    case QuestionButtons::kYesNo:
    case QuestionButtons::kYesNoCancel: return Answer::kYes;
  }
  return defaultAnswer;
}

void CliFrontEnd::Yield() {}

bool CliFrontEnd::StopRequested() const {
  if (gStopRequested == 0) return false;
  stopSeen_ = true;
  return true;
}

void CliFrontEnd::StopHandled() { gStopRequested = 0; }

void CliFrontEnd::LabelChanged(StatusLabel label, const LabelState& state) {
  if (!showProgress_) return;
  bool progress = label == StatusLabel::kNumberOfWords || label == StatusLabel::kTotalNumOccurrences ||
                  label == StatusLabel::kNumOccurrences;
  if (!progress || !state.visible || state.caption.empty()) return;
  std::string line = EncodeUtf8(OneLine(state.caption));
  if (line.size() > 78) line.resize(78);
  std::fprintf(stderr, "\r\033[K%s", line.c_str());
  std::fflush(stderr);
  progressLineShown_ = true;
}

void CliFrontEnd::ClearProgressLine() {
  if (!progressLineShown_) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  progressLineShown_ = false;
}

}  // namespace quenlark::cli
