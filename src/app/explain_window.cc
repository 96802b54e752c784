/*
 * Has ExplainPhrase examine a phrase on a worker thread and shows the sentences that come back.
 * Start posts the job, and the job queues ShowExplanation on the window's thread, so the window's
 * members and controls are touched there alone. The job gets its own copies and shared pointers,
 * plus a stop flag that both sides hold. Around a change to the count, HoldForMainWindow comes
 * first and ResumeAfterMainWindow after it.
 */
#include "app/explain_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/make_control.h"
#include "app/qt_text.h"
#include "app/twips.h"
#include "app/window_worker.h"

namespace quenlark::app {
namespace {

// The window's first size, in twips.
constexpr int kStartWidth = 7800;
constexpr int kStartHeight = 4200;

template <typename W>
W* Make(QWidget* parent, const char* name, const QString& caption = QString()) {
  return MakeControl<W>(parent, QString::fromLatin1(name), caption);
}

}  // namespace

ExplainWindow::ExplainWindow(QWidget* mainWindow, std::function<std::optional<ExplainSource>()> sourceOf)
    : QWidget(mainWindow, Qt::Window), sourceOf_(std::move(sourceOf)), worker_(std::make_unique<WindowWorker>()) {
  setObjectName(QStringLiteral("frmExplain"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Explain a phrase"));
  CreateControls();
  resize(TwipsToPixels(kStartWidth, this), TwipsToPixels(kStartHeight, this));
  SetBusy(false);
}

// The stop request comes first because resetting the worker joins its thread; without it, closing
// would wait for a whole scan. Joining here, while the object is still whole, also keeps `this`
// valid for the job's last call.
ExplainWindow::~ExplainWindow() {
  if (search_) search_->RequestStop();
  worker_.reset();
}

void ExplainWindow::CreateControls() {
  lblExplainPhrase = Make<QLabel>(this, "lblExplainPhrase", tr("Phrase:"));
  txbExplainPhrase = Make<QLineEdit>(this, "txbExplainPhrase");
  txbExplainPhrase->setAccessibleName(tr("Phrase"));
  lblExplainPhrase->setBuddy(txbExplainPhrase);
  cmdExplainPhrase = Make<QPushButton>(this, "cmdExplainPhrase", tr("Explain"));
  cmdExplainPhrase->setDefault(true);
  cmdExplainPhrase->setToolTip(tr("Tell what became of the phrase in the last count"));
  txbExplanation = Make<QPlainTextEdit>(this, "txbExplanation");
  txbExplanation->setAccessibleName(tr("Explanation"));
  txbExplanation->setReadOnly(true);
  txbExplanation->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  txbExplanation->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  lblExplainStatus = Make<QLabel>(this, "lblExplainStatus");
  lblExplainStatus->setAccessibleName(tr("Status"));
  lblExplainStatus->setTextFormat(Qt::PlainText);
  cmdStopExplaining = Make<QPushButton>(this, "cmdStopExplaining", tr("Stop"));
  cmdStopExplaining->setAccessibleDescription(tr("Stop explaining the phrase"));
  cmdCloseExplain = Make<QPushButton>(this, "cmdCloseExplain", tr("Close"));

  auto* top = new QHBoxLayout;
  top->addWidget(lblExplainPhrase);
  top->addWidget(txbExplainPhrase, 1);
  top->addWidget(cmdExplainPhrase);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblExplainStatus, 1);
  bottom->addWidget(cmdStopExplaining);
  bottom->addWidget(cmdCloseExplain);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(txbExplanation, 1);
  layout->addLayout(bottom);

  // Enter in the phrase box presses the default button, as in a dialog.
  connect(txbExplainPhrase, &QLineEdit::returnPressed, cmdExplainPhrase, &QPushButton::click);
  connect(cmdExplainPhrase, &QPushButton::clicked, this, [this] { ExplainClicked(); });
  connect(cmdStopExplaining, &QPushButton::clicked, this, [this] { StopExplaining(); });
  connect(cmdCloseExplain, &QPushButton::clicked, this, [this] { close(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] { close(); });
}

void ExplainWindow::ShowPhrase(const Text& phrase) {
  if (!phrase.empty()) {
    txbExplainPhrase->setText(ToQString(phrase));
    Start(phrase);
  }
  txbExplainPhrase->setFocus();
  txbExplainPhrase->selectAll();
}

void ExplainWindow::ExplainClicked() { Start(FromQString(txbExplainPhrase->text())); }

void ExplainWindow::Start(const Text& phrase) {
  if (search_) search_->RequestStop();
  // Raised before the source is asked for, so that even a start that then gives up makes an
  // earlier result stale: if 3 was running this becomes 4, and a queued result 3 fails the
  // comparison in ShowExplanation.
  const uint64_t request = ++request_;
  // A phrase started now replaces a held one, so ResumeAfterMainWindow will not bring the old
  // phrase back.
  held_ = false;
  std::optional<ExplainSource> source = sourceOf_();
  if (!source || !source->engine || !source->source) {
    explaining_ = false;
    search_.reset();
    SetBusy(false);
    lblExplainStatus->setText(tr("The last count's results cannot be read now; click Explain again once they are listed."));
    return;
  }
  phrase_ = phrase;
  explaining_ = true;
  SetBusy(true);
  auto search = std::make_shared<WorkerFrontEnd>();
  search_ = search;
  // The job owns its phrase and its ExplainSource, whose shared pointers keep the text and the
  // filter alive. The engine is a bare pointer, which is why HoldForMainWindow waits for this job
  // before the count changes.
  worker_->Post([this, request, search, source = std::move(*source), phrase] {
    const ExplanationInputs inputs{*source.engine, *source.source, source.wordsToIgnoreFile, source.filter.get(),
                                   source.filterMode};
    std::shared_ptr<const PhraseExplanation> result =
        std::make_shared<PhraseExplanation>(ExplainPhrase(inputs, phrase, *search));
    // Queued because controls may be used on the window's thread alone; Qt drops the call if the
    // window is destroyed first.
    QMetaObject::invokeMethod(this, [this, request, result] { ShowExplanation(request, result); },
                              Qt::QueuedConnection);
  });
}

void ExplainWindow::ShowExplanation(uint64_t request, const std::shared_ptr<const PhraseExplanation>& explanation) {
  if (request != request_) return;
  explaining_ = false;
  search_.reset();
  shown_ = explanation;
  txbExplanation->setPlainText(ToDisplayText(explanation->Joined()).trimmed());
  SetBusy(false);
  lblExplainStatus->setText(explanation->stopped ? tr("Stopped.") : QString());
}

// Asks the job to end but keeps the request number, so its result still arrives and is shown,
// marked "Stopped." if it was cut short; explaining_ stays true until then.
void ExplainWindow::StopExplaining() {
  if (explaining_ && search_) search_->RequestStop();
}

// Blocks the caller until the worker is idle. explaining_ stays true, so the window keeps its busy
// look until Start runs again.
void ExplainWindow::HoldForMainWindow() {
  if (!explaining_ || held_ || !search_) return;
  search_->RequestStop();
  worker_->WaitUntilIdle();
  // The stopped explanation's result is not shown: the phrase is explained
  // again when the main window's work has ended.
  ++request_;
  search_.reset();
  held_ = true;
}

// Call this once sourceOf_ can give a source again: Start clears held_ even when it gets none, so
// a second call would not retry.
void ExplainWindow::ResumeAfterMainWindow() {
  if (held_) Start(phrase_);
}

void ExplainWindow::closeEvent(QCloseEvent* event) {
  // The explanation ends now; the worker is waited for when the window goes.
  StopExplaining();
  QWidget::closeEvent(event);
}

// Leaving the busy state does not touch the status text, so callers set it afterwards.
void ExplainWindow::SetBusy(bool busy) {
  if (busy) {
    lblExplainStatus->setText(tr("Explaining ..."));
    txbExplanation->clear();
  }
  cmdStopExplaining->setVisible(busy);
}

}  // namespace quenlark::app
