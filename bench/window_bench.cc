// Counts a corpus in the real main window and measures what a user feels:
// the time from the click on the count button to the finished report, the
// longest time the window went without processing events, and how long a
// confirmed stop takes to end the count in each phase of it.
//
// Usage: window_bench CORPUS [--no-stops]
// Every dialog is answered by script: No to the common-words question, Yes
// to "Really stop?", No to "Counting interrupted".
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "app/file_dialog_service.h"
#include "app/main_window.h"
#include "app/message_service.h"
#include "app/qt_text.h"
#include "app/text_input_service.h"
#include "base/program_folder.h"

namespace {

using namespace quenlark;
using namespace quenlark::app;

struct StopResult {
  const char* phase;
  bool triggered = false;
  qint64 latencyMs = -1;  // from the confirmed stop to the end of the count or its question
  qint64 gapMs = 0;
  Text ending;            // what the count showed at its end
};

// A phase is recognised by the progress text the output box shows; an empty
// marker means "this long after the click".
struct Phase {
  const char* name;
  const char* marker;
  int afterMs;
};

constexpr Phase kPhases[] = {
    {"reading", nullptr, 1000},
    {"sorting", "Now sorting", 0},
    {"processing", "Processing . . .", 0},
    {"subphrases", "Excluding redundant subphrases", 0},
    {"chain", "Now setting up frequency chain", 0},
};

QPushButton* CountButton(MainWindow& window) {
  return window.findChild<QPushButton*>(QStringLiteral("cmdCountPhrases"));
}

// While it lives, prints when each progress text first shows in the output
// box, counted from its making.
class Timeline {
 public:
  explicit Timeline(MainWindow& window, bool print) {
    auto* output = window.findChild<QPlainTextEdit*>(QStringLiteral("txbOutput"));
    clock_.start();
    if (!print) return;
    watch_ = QObject::connect(output, &QPlainTextEdit::textChanged, [this, output] {
      QString head = output->toPlainText().left(40).section(QLatin1Char('\n'), 0, 0);
      if (head == last_) return;
      last_ = head;
      std::printf("  %6lld ms  %s\n", static_cast<long long>(clock_.elapsed()), head.toLocal8Bit().constData());
    });
  }
  ~Timeline() { QObject::disconnect(watch_); }
  qint64 elapsed() const { return clock_.elapsed(); }

 private:
  QElapsedTimer clock_;
  QString last_;
  QMetaObject::Connection watch_;
};

qint64 TimedCount(MainWindow& window) {
  Timeline timeline(window, true);
  CountButton(window)->click();  // returns when the count has ended
  return timeline.elapsed();
}

StopResult StopIn(MainWindow& window, const Phase& phase) {
  StopResult result;
  result.phase = phase.name;
  // The last count's text must not be taken for this count's progress.
  window.session().engine.output.ClearOutputBox();
  auto* output = window.findChild<QPlainTextEdit*>(QStringLiteral("txbOutput"));
  QElapsedTimer sinceStop;
  bool stopped = false;
  auto stop = [&] {
    // A progress text seen after the count has ended stops nothing.
    if (result.triggered || !window.frontEnd().Running()) return;
    result.triggered = true;
    if (qEnvironmentVariableIsSet("WINDOW_BENCH_TIMELINE"))
      std::printf("  stop clicked with caption '%s', box '%s'\n", CountButton(window)->text().toLocal8Bit().constData(),
                  output->toPlainText().left(200).toLocal8Bit().constData());
    MessageService::SetNextAnswers({Answer::kYes, Answer::kNo});
    CountButton(window)->click();  // "Really stop?", answered Yes
    sinceStop.start();
    stopped = true;
  };
  // Calls still queued when this count ends go with it.
  QObject context;
  QMetaObject::Connection watch;
  QTimer timer;
  if (phase.marker) {
    watch = QObject::connect(output, &QPlainTextEdit::textChanged, [&] {
      if (output->toPlainText().contains(QString::fromLatin1(phase.marker)))
        QTimer::singleShot(0, &context, stop);
    });
  } else {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, stop);
    timer.start(phase.afterMs);
  }
  // The count's own question after a stop ends the stop's wait.
  MessageService::OnShown() = [&](const MessageService::Shown& shown) {
    if (stopped && result.latencyMs < 0 && shown.title == U"Counting interrupted")
      result.latencyMs = sinceStop.elapsed();
  };
  {
    Timeline timeline(window, qEnvironmentVariableIsSet("WINDOW_BENCH_TIMELINE"));
    CountButton(window)->click();
  }
  if (stopped && result.latencyMs < 0) result.latencyMs = sinceStop.elapsed();
  QObject::disconnect(watch);
  MessageService::OnShown() = nullptr;
  if (qEnvironmentVariableIsSet("WINDOW_BENCH_TIMELINE"))
    for (const auto& shown : MessageService::AllShown())
      std::printf("  asked: %s / %s\n", EncodeUtf8(shown.title).c_str(), EncodeUtf8(shown.text).substr(0, 40).c_str());
  MessageService::ClearShown();
  MessageService::ClearNextAnswers();
  result.gapMs = window.LongestEventGap().count();
  const Text& text = window.session().engine.output.text();
  result.ending = text.substr(0, std::min<size_t>(text.size(), 60));
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fputs("usage: window_bench CORPUS [--no-stops]\n", stderr);
    return 2;
  }
  const bool stops = !(argc > 2 && QString::fromLatin1(argv[2]) == QStringLiteral("--no-stops"));
  MessageService::SetScripted(true);
  FileDialogService::SetScripted(true);
  TextInputService::SetScripted(true);
  MessageService::SetNextAnswers({Answer::kNo});

  MainWindow window(ProgramFolder());
  Text corpus = FromQString(QString::fromLocal8Bit(argv[1]));
  if (!window.StartUp({StartSource::Kind::kFile, corpus})) return 1;
  // A user clicks on a window that is already shown and painted: its first
  // paint is not the count's.
  QElapsedTimer settling;
  settling.start();
  while (settling.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  qint64 ms = TimedCount(window);
  std::printf("count in the window: %.3f s, longest event gap %lld ms, %d phrases\n", ms / 1000.0,
              static_cast<long long>(window.LongestEventGap().count()), window.session().engine.state.lngNumWords);
  if (!stops) return 0;
  for (const Phase& phase : kPhases) {
    StopResult r = StopIn(window, phase);
    std::printf("stop while %-11s: %s, ended %lld ms after the stop, longest event gap %lld ms; box: %s\n", r.phase,
                r.triggered ? "stopped" : "phase not seen", static_cast<long long>(r.latencyMs),
                static_cast<long long>(r.gapMs), EncodeUtf8(r.ending).c_str());
  }
  return 0;
}
