/*
 * Compares a finished count with a reference on a worker thread, then lets the user narrow, sort
 * and save the ranking. Compare keeps the reference and calls Start, which posts the job; the job
 * queues ShowRanked back to the window's thread, and ShowThresholded filters the kept ranking into
 * shown_, which feeds both the table and the saved file. request_ numbers the runs, so that a late
 * result is recognised and dropped. The worker reads the target count through a bare pointer, so
 * HoldForMainWindow has to be called before that count changes and ResumeAfterMainWindow once it
 * is stable again.
 */
#include "app/key_phrases_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "analysis/concordance.h"
#include "analysis/reference_comparison.h"
#include "app/file_dialog_service.h"
#include "app/key_phrases_model.h"
#include "app/make_control.h"
#include "app/message_service.h"
#include "app/qt_text.h"
#include "app/save_target.h"
#include "app/twips.h"
#include "app/window_worker.h"

namespace quenlark::app {
namespace {

// The window's first size, in twips.
constexpr int kStartWidth = 9600;
constexpr int kStartHeight = 8400;

// The encodings of the saved list, as cboKeyPhrasesEncoding lists them:
// the program's other files are Windows-1252, which comes first.
struct EncodingEntry {
  const char* caption;
  TextEncoding encoding;
};
// The order here is also the order of the combo box, and SaveClicked uses the box's index to look
// up the encoding in this same table.
const EncodingEntry kEncodings[] = {{"Windows-1252", TextEncoding::kWindows1252}, {"UTF-8", TextEncoding::kUtf8}};

const Text kWindowTitle = U"Key phrases";
const Text kSaveTitle = U"Save key phrases";
const Text kCompareTitle = U"Compare with reference";

template <typename W>
W* Make(QWidget* parent, const char* name, const QString& caption = QString()) {
  return MakeControl<W>(parent, QString::fromLatin1(name), caption);
}

// Up to six significant digits without trailing zeros, and a point in any locale: 3.84 gives
// "3.84", 5.0 gives "5".
QString ThresholdText(double threshold) { return QString::number(threshold, 'g', 6); }

}  // namespace

// Closing the window also deletes it, so a pointer to it must not be used after a close. SetBusy
// comes last because it works on the controls that CreateControls makes; with nothing ranked yet
// it leaves the threshold boxes, Apply, the encoding and Save disabled.
KeyPhrasesWindow::KeyPhrasesWindow(QWidget* mainWindow, std::function<const CountEngine*()> targetOf)
    : QWidget(mainWindow, Qt::Window), targetOf_(std::move(targetOf)), worker_(std::make_unique<WindowWorker>()) {
  setObjectName(QStringLiteral("frmKeyPhrases"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQString(kWindowTitle));
  CreateControls();
  resize(TwipsToPixels(kStartWidth, this), TwipsToPixels(kStartHeight, this));
  SetBusy(false, QString());
}

// The stop request goes first, so that the wait for the thread is short. The worker ends here,
// while the members its job uses still exist; a ShowRanked call that is still queued is discarded
// by Qt together with the window.
KeyPhrasesWindow::~KeyPhrasesWindow() {
  if (search_) search_->RequestStop();
  worker_.reset();
}

void KeyPhrasesWindow::CreateControls() {
  lblKeyPhrasesWords = Make<QLabel>(this, "lblKeyPhrasesWords");
  lblKeyPhrasesWords->setAccessibleName(tr("Words counted"));
  // This label shows a path, and plain text keeps a name with "<" or "&" in it from being taken
  // for markup.
  lblKeyPhrasesWords->setTextFormat(Qt::PlainText);
  lblKeyPhrasesWords->setWordWrap(true);
  lblKeyPhrasesStatus = Make<QLabel>(this, "lblKeyPhrasesStatus");
  lblKeyPhrasesStatus->setAccessibleName(tr("Status"));
  lblKeyPhrasesStatus->setTextFormat(Qt::PlainText);
  cmdStopComparing = Make<QPushButton>(this, "cmdStopComparing", tr("Stop"));
  cmdStopComparing->setAccessibleDescription(tr("Stop counting the reference"));

  model_ = new KeyPhrasesModel(this);
  // Sorting happens in the proxy only. A click on a column header reorders the view and leaves
  // model_ and shown_ as they are, so it does not change what SaveClicked passes on.
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(KeyPhrasesModel::kSortRole);
  lvwKeyPhrases = Make<QTableView>(this, "lvwKeyPhrases");
  lvwKeyPhrases->setAccessibleName(tr("Key phrases"));
  lvwKeyPhrases->setModel(sorted_);
  lvwKeyPhrases->setSortingEnabled(true);
  lvwKeyPhrases->sortByColumn(KeyPhrasesModel::kG2, Qt::DescendingOrder);
  lvwKeyPhrases->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwKeyPhrases->setSelectionMode(QAbstractItemView::SingleSelection);
  lvwKeyPhrases->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvwKeyPhrases->setWordWrap(false);
  lvwKeyPhrases->setAlternatingRowColors(true);
  lvwKeyPhrases->verticalHeader()->hide();
  // One fixed height for all rows spares the view from measuring each row of a long list.
  lvwKeyPhrases->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  lvwKeyPhrases->verticalHeader()->setDefaultSectionSize(lvwKeyPhrases->fontMetrics().height() + 6);
  QHeaderView* header = lvwKeyPhrases->horizontalHeader();
  header->setSectionResizeMode(KeyPhrasesModel::kPhrase, QHeaderView::Stretch);
  for (int column = KeyPhrasesModel::kTarget; column < KeyPhrasesModel::kColumnCount; ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  // Limits how many rows are measured to fit the figure columns, so that a long list is not gone
  // through in full at each resize.
  header->setResizeContentsPrecision(200);

  lblKeynessThreshold = Make<QLabel>(this, "lblKeynessThreshold", tr("G2 at least:"));
  txbKeynessThreshold = Make<QLineEdit>(this, "txbKeynessThreshold");
  txbKeynessThreshold->setAccessibleName(tr("G2 at least"));
  txbKeynessThreshold->setToolTip(tr("3.84 is significant at p < 0.05, 6.63 at p < 0.01, 10.83 at p < 0.001"));
  txbKeynessThreshold->setText(ThresholdText(kDefaultKeynessThreshold));
  lblKeynessThreshold->setBuddy(txbKeynessThreshold);
  lblKeynessMinFreq = Make<QLabel>(this, "lblKeynessMinFreq", tr("Minimum frequency:"));
  txbKeynessMinFreq = Make<QLineEdit>(this, "txbKeynessMinFreq");
  txbKeynessMinFreq->setAccessibleName(tr("Minimum frequency"));
  txbKeynessMinFreq->setToolTip(tr("The fewest times a phrase occurs in the target"));
  txbKeynessMinFreq->setText(QStringLiteral("1"));
  lblKeynessMinFreq->setBuddy(txbKeynessMinFreq);
  // Both boxes are as wide as nine typical characters in the current font, plus 12 pixels for the
  // frame and margins.
  const int boxWidth = txbKeynessThreshold->fontMetrics().horizontalAdvance(QStringLiteral("000000.00")) + 12;
  txbKeynessThreshold->setFixedWidth(boxWidth);
  txbKeynessMinFreq->setFixedWidth(boxWidth);
  cmdApplyKeyness = Make<QPushButton>(this, "cmdApplyKeyness", tr("Apply"));
  cmdApplyKeyness->setToolTip(tr("List the phrases that reach these thresholds"));

  lblKeyPhrasesEncoding = Make<QLabel>(this, "lblKeyPhrasesEncoding", tr("Encoding:"));
  cboKeyPhrasesEncoding = Make<QComboBox>(this, "cboKeyPhrasesEncoding");
  cboKeyPhrasesEncoding->setAccessibleName(tr("Encoding"));
  for (const EncodingEntry& entry : kEncodings) cboKeyPhrasesEncoding->addItem(QString::fromLatin1(entry.caption));
  lblKeyPhrasesEncoding->setBuddy(cboKeyPhrasesEncoding);
  cmdSaveKeyPhrases = Make<QPushButton>(this, "cmdSaveKeyPhrases", tr("Save..."));
  cmdSaveKeyPhrases->setToolTip(tr("Save the key phrases as a tab-separated file"));
  cmdCloseKeyPhrases = Make<QPushButton>(this, "cmdCloseKeyPhrases", tr("Close"));

  auto* status = new QHBoxLayout;
  status->addWidget(lblKeyPhrasesStatus, 1);
  status->addWidget(cmdStopComparing);
  auto* thresholds = new QHBoxLayout;
  thresholds->addWidget(lblKeynessThreshold);
  thresholds->addWidget(txbKeynessThreshold);
  thresholds->addSpacing(12);
  thresholds->addWidget(lblKeynessMinFreq);
  thresholds->addWidget(txbKeynessMinFreq);
  thresholds->addSpacing(12);
  thresholds->addWidget(cmdApplyKeyness);
  thresholds->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblKeyPhrasesEncoding);
  bottom->addWidget(cboKeyPhrasesEncoding);
  bottom->addWidget(cmdSaveKeyPhrases);
  bottom->addStretch(1);
  bottom->addWidget(cmdCloseKeyPhrases);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblKeyPhrasesWords);
  layout->addLayout(status);
  layout->addWidget(lvwKeyPhrases, 1);
  layout->addLayout(thresholds);
  layout->addLayout(bottom);

  connect(cmdStopComparing, &QPushButton::clicked, this, [this] { StopComparing(); });
  connect(cmdApplyKeyness, &QPushButton::clicked, this, [this] { ApplyClicked(); });
  // Enter in a threshold box applies it.
  for (QLineEdit* box : {txbKeynessThreshold, txbKeynessMinFreq})
    connect(box, &QLineEdit::returnPressed, cmdApplyKeyness, &QPushButton::click);
  connect(cmdSaveKeyPhrases, &QPushButton::clicked, this, [this] { SaveClicked(); });
  connect(cmdCloseKeyPhrases, &QPushButton::clicked, this, [this] { close(); });
  // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] { close(); });
}

// The reference and its name are kept as members because Start needs them again when a held
// comparison is resumed.
void KeyPhrasesWindow::Compare(std::shared_ptr<const CountedSource> reference, const Text& name) {
  reference_ = std::move(reference);
  referenceName_ = name;
  Start();
}

// Begins a run from a clean state: stops the previous one, empties the ranking and the table,
// fetches the target and posts the job. It is used both for a new comparison and for one that was
// held.
void KeyPhrasesWindow::Start() {
  // The previous job may still be counting. It holds its own share of this flag, so the flag
  // outlives the replacement of search_ below.
  if (search_) search_->RequestStop();
  // If run 4 is still on its way when request_ becomes 5, its ShowRanked(4, ...) finds the numbers
  // different and returns.
  const uint64_t request = ++request_;
  held_ = false;
  ranked_.reset();
  shown_ = KeyPhraseList();
  model_->SetPhrases({});
  lblKeyPhrasesWords->setText(tr("Reference: %1").arg(ToQString(referenceName_)));
  const CountEngine* target = targetOf_();
  // held_ is already false here, so ResumeAfterMainWindow will not retry this comparison; it takes
  // a new call of Compare.
  if (!target || !reference_) {
    comparing_ = false;
    search_.reset();
    SetBusy(false, tr("The last count's results cannot be read now, so nothing is ranked; compare again once they are listed."));
    return;
  }
  comparing_ = true;
  SetBusy(true, tr("Counting the reference ..."));
  // Each run gets a flag of its own. A shared one would either stop the new run along with the old
  // or lose the old run's stop request.
  auto search = std::make_shared<WorkerFrontEnd>();
  search_ = search;
  // The job holds its own share of the reference, so a later Compare can replace reference_ while
  // the count is running. The target has no such protection and depends on HoldForMainWindow.
  std::shared_ptr<const CountedSource> reference = reference_;
  worker_->Post([this, request, search, reference, target] {
    // Every listed phrase is ranked once; the thresholds only narrow the
    // list, which is what ranking with them gives.
    KeynessSettings all;
    all.threshold = 0;
    all.minimumFrequency = 1;
    ReferenceComparison comparison = CompareWithReference(*target, *reference, *search, all);
    const bool stopped = comparison.stopped;
    std::shared_ptr<const KeyPhraseList> ranked = std::make_shared<KeyPhraseList>(std::move(comparison.keyPhrases));
    // Widgets may be touched only on the GUI thread, so the result travels there as a queued call.
    // The ranking is passed as a shared pointer to const, which makes the hand-over cheap and
    // leaves neither side able to change it.
    QMetaObject::invokeMethod(this, [this, request, ranked, stopped] { ShowRanked(request, ranked, stopped); },
                              Qt::QueuedConnection);
  });
}

// Ends a run in one of three ways: stopped, nothing counted in the reference, or ranked. In the
// first two, ranked_ stays null as Start left it, so ApplyClicked and SaveClicked do nothing.
void KeyPhrasesWindow::ShowRanked(uint64_t request, const std::shared_ptr<const KeyPhraseList>& ranked, bool stopped) {
  // This test has to come first: an outdated result would otherwise clear comparing_ and search_,
  // which now belong to a newer run.
  if (request != request_) return;
  comparing_ = false;
  search_.reset();
  if (stopped) {
    SetBusy(false, tr("Stopped: the reference was not counted to its end, so nothing is ranked."));
    return;
  }
  // With no words on the reference side there is nothing to compare frequencies with. The busy
  // state ends before the message is shown, and the window closes after it.
  if (ranked->referenceWords == 0) {
    SetBusy(false, tr("No word was counted in the reference."));
    MessageService::Show(this,
                         referenceName_ + kLineBreak + kLineBreak +
                             T("No word was counted in the reference: it holds no text, or none that the last "
                               "count's settings count."),
                         kCompareTitle, MessageIcon::kExclamation);
    close();
    return;
  }
  // From here on the full ranking is available, which is what lets SetBusy enable the controls
  // when ShowThresholded calls it.
  ranked_ = ranked;
  lblKeyPhrasesWords->setText(tr("Words counted: %1 in the target, %2 in the reference (%3).")
                                  .arg(ranked->targetWords)
                                  .arg(ranked->referenceWords)
                                  .arg(ToQString(referenceName_)));
  // The thresholds in the boxes apply; a box left unreadable since the last
  // Apply goes back to its default.
  KeynessSettings settings;
  const double threshold = txbKeynessThreshold->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
  const qlonglong minimum = txbKeynessMinFreq->text().trimmed().toLongLong();
  if (std::isfinite(threshold) && threshold >= 0) settings.threshold = threshold;
  else txbKeynessThreshold->setText(ThresholdText(kDefaultKeynessThreshold));
  if (minimum >= 1) settings.minimumFrequency = minimum;
  else txbKeynessMinFreq->setText(QStringLiteral("1"));
  ShowThresholded(settings);
}

// New thresholds need no new count, since ranked_ still holds every phrase, including those that
// earlier thresholds left out.
void KeyPhrasesWindow::ApplyClicked() {
  if (!ranked_ || comparing_) return;
  KeynessSettings settings;
  if (ReadThresholds(settings)) ShowThresholded(settings);
}

// The thresholds as typed; false, after a message, when one is not a number
// the ranking takes.
bool KeyPhrasesWindow::ReadThresholds(KeynessSettings& settings) {
  // `settings` is written only after both boxes have been read, so a false return leaves it as the
  // caller passed it.
  bool ok = false;
  // A decimal comma is read as the point, as a user of any locale types it.
  const double threshold =
      txbKeynessThreshold->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok || !std::isfinite(threshold) || threshold < 0) {
    MessageService::Show(this, T("Type a number of 0 or more in 'G2 at least', such as 3.84."), kWindowTitle,
                         MessageIcon::kExclamation);
    // The text is selected so that the next thing typed replaces it.
    txbKeynessThreshold->setFocus();
    txbKeynessThreshold->selectAll();
    return false;
  }
  // Only whole numbers convert: "2.5" and an empty box fail, while "0" converts and is refused by
  // the lower limit.
  const qlonglong minimum = txbKeynessMinFreq->text().trimmed().toLongLong(&ok);
  if (!ok || minimum < 1) {
    MessageService::Show(this, T("Type a whole number of 1 or more in 'Minimum frequency'."), kWindowTitle,
                         MessageIcon::kExclamation);
    txbKeynessMinFreq->setFocus();
    txbKeynessMinFreq->selectAll();
    return false;
  }
  settings.threshold = threshold;
  settings.minimumFrequency = minimum;
  return true;
}

// Builds shown_ from ranked_, which must not be null. The absolute value is compared, so negative
// G2 counts by its size: with a threshold of 3.84 and a minimum of 2, a G2 of -5.1 with 3 target
// occurrences stays, 3.2 with 40 goes, and 12.0 with 1 goes.
void KeyPhrasesWindow::ShowThresholded(const KeynessSettings& settings) {
  shown_ = KeyPhraseList();
  // The word totals describe the two whole texts, so they are taken over as they are and do not
  // shrink with the filter.
  shown_.targetWords = ranked_->targetWords;
  shown_.referenceWords = ranked_->referenceWords;
  for (const KeyPhrase& key : ranked_->phrases)
    if (std::fabs(key.g2) >= settings.threshold && key.target >= settings.minimumFrequency)
      shown_.phrases.push_back(key);
  // The model receives a copy, and shown_ keeps the same phrases for saving and for callers of
  // shown().
  model_->SetPhrases(shown_.phrases);
  const qsizetype listed = static_cast<qsizetype>(ranked_->phrases.size());
  const QString status = shown_.phrases.empty()
                             ? tr("None of the %1 listed phrases reaches the thresholds.").arg(listed)
                             : tr("%1 of the %2 listed phrases reach the thresholds.")
                                   .arg(static_cast<qsizetype>(shown_.phrases.size()))
                                   .arg(listed);
  SetBusy(false, status);
  // Row 0 of the proxy is the top row in the user's current sort order, which need not be the
  // first phrase of shown_.
  if (sorted_->rowCount() > 0) lvwKeyPhrases->selectRow(0);
}

// Saves what the thresholds left, not the full ranking. An empty path or a refused replacement
// ends it without a message.
void KeyPhrasesWindow::SaveClicked() {
  if (!ranked_ || comparing_) return;
  const Text path = FileDialogService::SaveFile(this, kSaveTitle, T("key phrases.txt"));
  if (path.empty() || !MayReplace(this, path, kSaveTitle)) return;
  // currentIndex is -1 when nothing is selected; the lower bound of 0 turns that into the first
  // entry, Windows-1252.
  const TextEncoding encoding = kEncodings[std::max(0, cboKeyPhrasesEncoding->currentIndex())].encoding;
  const Text tsv = KeyPhrasesTsv(shown_);
  const std::string bytes = encoding == TextEncoding::kUtf8 ? EncodeUtf8(tsv) : EncodeWindows1252(tsv);
  // Written beside the file and put in its place once whole, so that a
  // failed write leaves an existing file as it was.
  QSaveFile file(ToQString(path));
  // The steps run in this order and stop at the first failure. A short write counts as a failure
  // too, so commit is reached only when all the bytes were accepted.
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                           static_cast<qint64>(bytes.size()) &&
                       file.commit();
  if (!written)
    MessageService::Show(this,
                         T("The key phrases could not be saved to ") + path + T(":") + kLineBreak +
                             FromQString(file.errorString()),
                         kSaveTitle, MessageIcon::kExclamation);
}

// Only asks the job to stop. comparing_ stays true until the job has answered and ShowRanked has
// put the window in its stopped state.
void KeyPhrasesWindow::StopComparing() {
  if (comparing_ && search_) search_->RequestStop();
}

// Blocks the calling thread until the worker is idle, so that on return no job is reading the
// target count. The stop request must precede the wait, or the wait would last for the whole
// count.
void KeyPhrasesWindow::HoldForMainWindow() {
  if (!comparing_ || held_ || !search_) return;
  search_->RequestStop();
  worker_->WaitUntilIdle();
  // The stopped count's result is not shown: the comparison starts again
  // when the main window's work has ended.
  ++request_;
  search_.reset();
  // comparing_ is left true, so the window goes on showing the comparison as running during the
  // hold.
  held_ = true;
}

// Start asks targetOf_ for the target again, so a changed count is picked up. It also clears
// held_, which makes a second call do nothing.
void KeyPhrasesWindow::ResumeAfterMainWindow() {
  if (held_) Start();
}

// Asking for the stop now gives the job a head start before the destructor has to wait for the
// thread.
void KeyPhrasesWindow::closeEvent(QCloseEvent* event) {
  StopComparing();
  QWidget::closeEvent(event);
}

// While the reference is counted, nothing that reads the ranking can be
// used; the count can be stopped.
void KeyPhrasesWindow::SetBusy(bool busy, const QString& status) {
  lblKeyPhrasesStatus->setText(status);
  cmdStopComparing->setVisible(busy);
  // Not being busy is not enough: after a stopped run ranked_ is null, and these controls stay
  // disabled.
  const bool ranked = !busy && ranked_;
  for (QWidget* widget : {static_cast<QWidget*>(txbKeynessThreshold), static_cast<QWidget*>(txbKeynessMinFreq),
                          static_cast<QWidget*>(cmdApplyKeyness), static_cast<QWidget*>(cboKeyPhrasesEncoding),
                          static_cast<QWidget*>(cmdSaveKeyPhrases)})
    widget->setEnabled(ranked);
}

}  // namespace quenlark::app
