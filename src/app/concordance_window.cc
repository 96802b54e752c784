/*
 * Lets the user read, sort, filter, copy and save the occurrences of one phrase, with a plot of
 * their dispersion. ShowPhrase starts a search on the worker, and ListControlsChanged starts a
 * sort there; each result returns to the window's thread as a queued call to ShowFound or
 * ShowSorted. Both kinds of request draw their number from request_, and a result whose number is
 * no longer the latest is dropped. Found occurrences are shared as const, so the worker can sort
 * them while the window still shows them.
 */
#include "app/concordance_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/concordance_model.h"
#include "app/desktop_launch.h"
#include "app/file_dialog_service.h"
#include "app/make_control.h"
#include "app/message_service.h"
#include "app/plot_view.h"
#include "app/qt_text.h"
#include "app/save_target.h"
#include "app/twips.h"
#include "app/window_worker.h"
#include "plots/dispersion_plot.h"
#include "sources/path_utilities.h"

namespace quenlark::app {
namespace {

// The window's first size, in twips.
constexpr int kStartWidth = 14400;
constexpr int kStartHeight = 9600;
// The plot's pane at most this high when the window opens; a taller plot
// scrolls.
constexpr int kPlotPaneTwips = 3600;

struct OrderEntry {
  const char* caption;
  ConcordanceOrder order;
};
// The order box lists these rows as they stand, and its current index is used to look up the order
// here. Text order has to stay first: ShowPhrase selects index 0 and has the lines made in text
// order.
const OrderEntry kOrders[] = {
    {"Text order", ConcordanceOrder::kTextOrder},   {"1st word left", ConcordanceOrder::kLeft1},
    {"2nd word left", ConcordanceOrder::kLeft2},    {"3rd word left", ConcordanceOrder::kLeft3},
    {"1st word right", ConcordanceOrder::kRight1},  {"2nd word right", ConcordanceOrder::kRight2},
    {"3rd word right", ConcordanceOrder::kRight3},
};

// The encodings of a saved concordance, as cboConcordanceEncoding lists
// them: the program's other files are Windows-1252, which comes first.
struct EncodingEntry {
  const char* caption;
  TextEncoding encoding;
};
const EncodingEntry kEncodings[] = {{"Windows-1252", TextEncoding::kWindows1252}, {"UTF-8", TextEncoding::kUtf8}};

const Text kSaveTitle = U"Save concordance";
const Text kSavePlotTitle = U"Save plot";

// The left context is cut at its start, not at the phrase.
class LeftElidingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The mode is set after the base class has filled the option, so that this value is the one used
  // for painting.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideLeft;
  }
};

template <typename W>
W* Make(QWidget* parent, const char* name, const QString& caption = QString()) {
  return MakeControl<W>(parent, QString::fromLatin1(name), caption);
}

QString Quoted(const Text& phrase) { return QStringLiteral("\"") + ToQString(phrase) + QStringLiteral("\""); }

// Only 1 takes the singular: "1 file", but "0 files" and "2 files".
QString Count(int64_t n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

}  // namespace

// What one search hands back to the window.
struct ConcordanceWindow::Found {
  std::shared_ptr<const PhraseOccurrences> occurrences;
  Dispersion dispersion;
  std::vector<size_t> lines;  // in text order
};

ConcordanceWindow::ConcordanceWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), worker_(std::make_unique<WindowWorker>()) {
  setObjectName(QStringLiteral("frmConcordance"));
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  resize(TwipsToPixels(kStartWidth, this), TwipsToPixels(kStartHeight, this));
  // The start height is shared out as 6000 twips for the lines and 3600 for the plot, until
  // FitPlotPane fits the pane to the plot that was found.
  splConcordance->setSizes({TwipsToPixels(kStartHeight - kPlotPaneTwips, this), TwipsToPixels(kPlotPaneTwips, this)});
}

// The stop comes first so that the wait for the worker is short. The worker goes here, while the
// window is still whole, because its tasks hold `this` to send their results to.
ConcordanceWindow::~ConcordanceWindow() {
  if (search_) search_->RequestStop();
  worker_.reset();
}

void ConcordanceWindow::CreateControls() {
  lblConcordanceOrder = Make<QLabel>(this, "lblConcordanceOrder", tr("Order:"));
  cboConcordanceOrder = Make<QComboBox>(this, "cboConcordanceOrder");
  cboConcordanceOrder->setAccessibleName(tr("Order"));
  for (const OrderEntry& entry : kOrders) cboConcordanceOrder->addItem(tr(entry.caption));
  lblConcordanceOrder->setBuddy(cboConcordanceOrder);
  lblConcordanceFile = Make<QLabel>(this, "lblConcordanceFile", tr("File:"));
  cboConcordanceFile = Make<QComboBox>(this, "cboConcordanceFile");
  cboConcordanceFile->setAccessibleName(tr("File"));
  cboConcordanceFile->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  lblConcordanceFile->setBuddy(cboConcordanceFile);
  lblConcordanceStatus = Make<QLabel>(this, "lblConcordanceStatus");
  lblConcordanceStatus->setAccessibleName(tr("Status"));
  // The status quotes the phrase. With the label's automatic format, a phrase that looks like
  // markup would be rendered instead of shown as it is written.
  lblConcordanceStatus->setTextFormat(Qt::PlainText);
  cmdStopFinding = Make<QPushButton>(this, "cmdStopFinding", tr("Stop"));
  cmdStopFinding->setAccessibleDescription(tr("Stop finding the phrase"));

  model_ = new ConcordanceModel(this);
  lvwConcordance = Make<QTableView>(this, "lvwConcordance");
  lvwConcordance->setAccessibleName(tr("Concordance lines"));
  lvwConcordance->setModel(model_);
  // A view does not take ownership of its delegate, so the table is given as the parent that
  // destroys it.
  lvwConcordance->setItemDelegateForColumn(ConcordanceModel::kLeft, new LeftElidingDelegate(lvwConcordance));
  lvwConcordance->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwConcordance->setSelectionMode(QAbstractItemView::SingleSelection);
  lvwConcordance->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvwConcordance->setShowGrid(false);
  lvwConcordance->setWordWrap(false);
  lvwConcordance->setAlternatingRowColors(true);
  lvwConcordance->verticalHeader()->hide();
  // Rows of one height keep a list of many thousand lines fast.
  lvwConcordance->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  lvwConcordance->verticalHeader()->setDefaultSectionSize(lvwConcordance->fontMetrics().height() + 6);
  QHeaderView* header = lvwConcordance->horizontalHeader();
  header->setSectionResizeMode(ConcordanceModel::kLeft, QHeaderView::Stretch);
  header->setSectionResizeMode(ConcordanceModel::kPhrase, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ConcordanceModel::kRight, QHeaderView::Stretch);
  header->setSectionResizeMode(ConcordanceModel::kFile, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ConcordanceModel::kLine, QHeaderView::ResizeToContents);
  // The columns sized to their contents measure about 200 rows instead of the whole list, which
  // keeps long lists quick; a wider entry further down may be cut.
  header->setResizeContentsPrecision(200);

  picDispersionPlot = new PlotView;
  picDispersionPlot->setObjectName(QStringLiteral("picDispersionPlot"));
  picDispersionPlot->setAccessibleName(tr("Dispersion plot"));
  scrDispersionPlot = Make<QScrollArea>(this, "scrDispersionPlot");
  scrDispersionPlot->setAccessibleName(tr("Dispersion plot"));
  // The plot follows the width of the pane, so it scrolls only vertically. Its height comes from
  // the function that UpdatePlot passes along with the painter.
  scrDispersionPlot->setWidgetResizable(true);
  scrDispersionPlot->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area takes ownership of the plot here, which is why the plot was created without a
  // parent.
  scrDispersionPlot->setWidget(picDispersionPlot);

  splConcordance = Make<QSplitter>(this, "splConcordance");
  splConcordance->setAccessibleName(tr("Lines and plot"));
  splConcordance->setOrientation(Qt::Vertical);
  splConcordance->setChildrenCollapsible(false);
  splConcordance->addWidget(lvwConcordance);
  splConcordance->addWidget(scrDispersionPlot);

  cmdCopyConcordance = Make<QPushButton>(this, "cmdCopyConcordance", tr("Copy"));
  cmdCopyConcordance->setToolTip(tr("Copy the lines shown to the clipboard as tab-separated text"));
  lblConcordanceEncoding = Make<QLabel>(this, "lblConcordanceEncoding", tr("Encoding:"));
  cboConcordanceEncoding = Make<QComboBox>(this, "cboConcordanceEncoding");
  cboConcordanceEncoding->setAccessibleName(tr("Encoding"));
  for (const EncodingEntry& entry : kEncodings) cboConcordanceEncoding->addItem(QString::fromLatin1(entry.caption));
  lblConcordanceEncoding->setBuddy(cboConcordanceEncoding);
  cmdSaveConcordance = Make<QPushButton>(this, "cmdSaveConcordance", tr("Save..."));
  cmdSaveConcordance->setToolTip(tr("Save the lines shown as a tab-separated file"));
  cmdSavePlot = Make<QPushButton>(this, "cmdSavePlot", tr("Save plot..."));
  cmdSavePlot->setToolTip(tr("Save the dispersion plot as a PNG or SVG picture"));
  cmdExplainConcordance = Make<QPushButton>(this, "cmdExplainConcordance", tr("Explain"));
  cmdExplainConcordance->setToolTip(tr("Tell what became of the phrase in the last count"));
  cmdExplainConcordance->setEnabled(false);
  cmdCloseConcordance = Make<QPushButton>(this, "cmdCloseConcordance", tr("Close"));

  auto* top = new QHBoxLayout;
  top->addWidget(lblConcordanceOrder);
  top->addWidget(cboConcordanceOrder);
  top->addSpacing(12);
  top->addWidget(lblConcordanceFile);
  top->addWidget(cboConcordanceFile);
  top->addSpacing(12);
  top->addWidget(lblConcordanceStatus, 1);
  top->addWidget(cmdStopFinding);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cmdCopyConcordance);
  bottom->addSpacing(12);
  bottom->addWidget(lblConcordanceEncoding);
  bottom->addWidget(cboConcordanceEncoding);
  bottom->addWidget(cmdSaveConcordance);
  bottom->addStretch(1);
  bottom->addWidget(cmdSavePlot);
  bottom->addSpacing(12);
  bottom->addWidget(cmdExplainConcordance);
  bottom->addSpacing(12);
  bottom->addWidget(cmdCloseConcordance);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(splConcordance, 1);
  layout->addLayout(bottom);

  connect(cmdStopFinding, &QPushButton::clicked, this, [this] { StopFinding(); });
  // The activated signal comes only from a choice by the user. ShowPhrase and FillFileList change
  // these boxes in code, and with currentIndexChanged that would start sorts nobody asked for.
  connect(cboConcordanceOrder, qOverload<int>(&QComboBox::activated), this, [this] { ListControlsChanged(); });
  connect(cboConcordanceFile, qOverload<int>(&QComboBox::activated), this, [this] { ListControlsChanged(); });
  connect(cmdCopyConcordance, &QPushButton::clicked, this, [this] { CopyClicked(); });
  connect(cmdSaveConcordance, &QPushButton::clicked, this, [this] { SaveClicked(); });
  connect(cmdSavePlot, &QPushButton::clicked, this, [this] { SavePlotClicked(); });
  // The phrase is read at the click, so the button explains the phrase the window has now, even
  // when ShowPhrase has been called again since the button was made.
  connect(cmdExplainConcordance, &QPushButton::clicked, this, [this] {
    if (explain_ && !phrase_.empty()) explain_(phrase_);
  });
  connect(cmdCloseConcordance, &QPushButton::clicked, this, [this] { close(); });
  connect(lvwConcordance, &QTableView::activated, this, [this](const QModelIndex& index) { LineActivated(index); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] { close(); });
  auto* copy = new QShortcut(QKeySequence::Copy, lvwConcordance);
  // The shortcut works only while the table has the focus, so the copy key keeps its usual meaning
  // in the other controls.
  copy->setContext(Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, [this] { CopyClicked(); });
}

// Can be called again while an earlier search is running. That search is told to stop, the new
// request number makes its result stale, and everything shown for the old phrase is cleared before
// the new search is posted.
void ConcordanceWindow::ShowPhrase(const CountedSource& source, const Text& phrase) {
  if (search_) search_->RequestStop();
  const uint64_t request = ++request_;
  phrase_ = phrase;
  sourceIsFolder_ = source.boxes.source == SourceKind::kFolder;
  folder_ = source.boxes.folder;
  found_.reset();
  dispersion_ = Dispersion();
  fileNames_.clear();
  model_->Clear();
  cboConcordanceOrder->setCurrentIndex(0);
  cboConcordanceFile->clear();
  UpdatePlot();
  setWindowTitle(tr("Concordance: ") + ToQString(phrase));
  // Set before SetBusy, which shows the Stop button only while a search is on.
  finding_ = true;
  SetBusy(true, tr("Finding %1 ...").arg(Quoted(phrase)));

  // Each search has a front end of its own, so a stop meant for an old search cannot end the new
  // one. The window and the task share it, and it lives until both have let go.
  auto search = std::make_shared<WorkerFrontEnd>();
  search_ = search;
  // The worker reads a copy, so the caller may change or destroy its source as soon as ShowPhrase
  // returns. The folder flag is copied for the same reason: the member may change with the next
  // phrase.
  auto counted = std::make_shared<const CountedSource>(source);
  const bool folder = sourceIsFolder_;
  // The task works on its captures alone and uses `this` only as the receiver of the queued call,
  // so the window's members are touched on the window's thread and need no lock.
  worker_->Post([this, request, search, counted, phrase, folder] {
    auto found = std::make_shared<Found>();
    auto occurrences = std::make_shared<PhraseOccurrences>(FindPhraseOccurrences(*counted, phrase, *search));
    found->dispersion = DispersionOf(*occurrences, folder);
    found->lines = ConcordanceLines(*occurrences, ConcordanceOrder::kTextOrder);
    // Moved last, since the two lines above still read through the pointer. From here on the
    // occurrences are reachable only as const.
    found->occurrences = std::move(occurrences);
    std::shared_ptr<const Found> result = std::move(found);
    // Queued, so that ShowFound runs in the window's event loop and not on the worker. Qt drops
    // the call if the window is destroyed before it is delivered.
    QMetaObject::invokeMethod(this, [this, request, result] { ShowFound(request, result); }, Qt::QueuedConnection);
  });
}

void ConcordanceWindow::SetExplain(std::function<void(const Text&)> explain) {
  explain_ = std::move(explain);
  // The button needs both a function to call and permission to use it. SetExplain and
  // SetExplainEnabled each test both, so they can be called in either order.
  cmdExplainConcordance->setEnabled(explainEnabled_ && explain_);
}

void ConcordanceWindow::SetExplainEnabled(bool enabled) {
  explainEnabled_ = enabled;
  cmdExplainConcordance->setEnabled(explainEnabled_ && explain_);
}

// Leaves the request number alone, so what was found before the stop still arrives in ShowFound
// and is shown, with a note in the status that the search was cut short.
void ConcordanceWindow::StopFinding() {
  if (finding_ && search_) search_->RequestStop();
}

void ConcordanceWindow::closeEvent(QCloseEvent* event) {
  // The search ends now; the worker is waited for when the window goes.
  StopFinding();
  QWidget::closeEvent(event);
}

void ConcordanceWindow::ShowFound(uint64_t request, const std::shared_ptr<const Found>& found) {
  // A stale result returns before finding_ and search_ are touched, because by now they belong to
  // the newer request.
  if (request != request_) return;
  finding_ = false;
  search_.reset();
  found_ = found->occurrences;
  dispersion_ = found->dispersion;
  fileNames_.clear();
  for (const SearchedFile& file : found_->files) {
    Text name = file.path;
    if (!sourceIsFolder_) {
      // A source that is not a folder is shown by its file name without the directories; an empty
      // path stands for the clipboard.
      name = file.path.empty() ? T("Clipboard") : FromQString(QFileInfo(ToQString(file.path)).fileName());
    } else if (!folder_.empty() && name.size() > folder_.size() && name.compare(0, folder_.size(), folder_) == 0) {
      // Files of a folder are shown relative to it. With the folder "/data/a", the path
      // "/data/a/b/c.txt" is cut to "/b/c.txt", and dropping the leading slash leaves "b/c.txt".
      name = name.substr(folder_.size());
      while (!name.empty() && name[0] == U'/') name.erase(0, 1);
    }
    fileNames_.push_back(ToQString(name));
  }
  // The order of the following steps matters: the status text reads the model's row count, and
  // SetBusy reads the number of entries in the file box, so both must be filled before the last
  // step.
  model_->SetLines(found_, found->lines, fileNames_);
  FillFileList();
  UpdatePlot();
  FitPlotPane();
  SetBusy(false, StatusText());
  if (model_->rowCount() > 0) lvwConcordance->selectRow(0);
}

void ConcordanceWindow::FillFileList() {
  cboConcordanceFile->clear();
  // SIZE_MAX stands for no particular file; ListControlsChanged reads it back and passes it on as
  // the file to list.
  cboConcordanceFile->addItem(tr("All files"), QVariant::fromValue<qulonglong>(SIZE_MAX));
  for (size_t k = 0; k < found_->files.size(); ++k) {
    const int64_t count = found_->CountIn(k);
    // Files without occurrences are left out, so a row's position does not tell the file. With
    // counts of 0, 0 and 5, row 1 is the third file, which is why each row carries its index k as
    // data.
    if (count == 0) continue;
    cboConcordanceFile->addItem(QStringLiteral("%1 (%2)").arg(fileNames_[k]).arg(count),
                                QVariant::fromValue<qulonglong>(k));
  }
}

// The order or the file changed: the lines are made again on the worker,
// since sorting many thousand lines by their words takes a moment.
void ConcordanceWindow::ListControlsChanged() {
  // There is nothing to sort before the first result, and during a search the lines are about to
  // be replaced anyway.
  if (!found_ || finding_) return;
  const uint64_t request = ++request_;
  // currentIndex is -1 when a box has no selection; max turns that into the first entry, so the
  // array is not read out of bounds.
  const ConcordanceOrder order = kOrders[std::max(0, cboConcordanceOrder->currentIndex())].order;
  const size_t file = static_cast<size_t>(cboConcordanceFile->currentData().toULongLong());
  SetBusy(true, tr("Sorting ..."));
  // The task holds its own share of the occurrences, so they stay alive if ShowPhrase resets
  // found_ during the sort.
  std::shared_ptr<const PhraseOccurrences> found = found_;
  worker_->Post([this, request, found, order, file] {
    // The lines travel behind a shared pointer, so passing the call through the event queue copies
    // the pointer and not the list; ShowSorted then takes the list over by move.
    auto lines = std::make_shared<std::vector<size_t>>(ConcordanceLines(*found, order, file));
    QMetaObject::invokeMethod(this, [this, request, lines] { ShowSorted(request, std::move(*lines)); },
                              Qt::QueuedConnection);
  });
}

void ConcordanceWindow::ShowSorted(uint64_t request, std::vector<size_t> lines) {
  // The lines are positions in the occurrences they were sorted from. ShowPhrase raises request_
  // whenever it drops found_, so a matching number also means that the positions fit the found_
  // held now.
  if (request != request_) return;
  model_->SetLines(found_, std::move(lines), fileNames_);
  SetBusy(false, StatusText());
  if (model_->rowCount() > 0) lvwConcordance->selectRow(0);
}

// While the window waits for its worker, nothing that reads the lines can
// be used; a search can be stopped.
void ConcordanceWindow::SetBusy(bool busy, const QString& status) {
  lblConcordanceStatus->setText(status);
  // A sort is busy too but leaves finding_ false, so no Stop button appears for it.
  cmdStopFinding->setVisible(busy && finding_);
  const bool lines = !busy && found_ && !found_->occurrences.empty();
  for (QWidget* widget : {static_cast<QWidget*>(cboConcordanceOrder), static_cast<QWidget*>(cmdCopyConcordance),
                          static_cast<QWidget*>(cboConcordanceEncoding), static_cast<QWidget*>(cmdSaveConcordance),
                          static_cast<QWidget*>(cmdSavePlot)})
    widget->setEnabled(lines);
  // The box holds "All files" and one entry for each file with occurrences. With two entries there
  // is a single such file, and choosing it would change nothing.
  cboConcordanceFile->setEnabled(lines && cboConcordanceFile->count() > 2);
}

QString ConcordanceWindow::StatusText() const {
  if (!found_) return QString();
  const int64_t total = static_cast<int64_t>(found_->occurrences.size());
  // A stopped search that found nothing cannot say that the phrase is absent, so it goes on to the
  // general text with 0 occurrences and the note about the stop.
  if (total == 0 && !found_->stopped)
    return tr("%1 does not occur in the source as it is now.").arg(Quoted(phrase_));
  QString text = Quoted(phrase_) + QStringLiteral(": ") + Count(total, "occurrence", "occurrences");
  if (sourceIsFolder_) {
    int64_t files = 0;
    for (size_t k = 0; k < found_->files.size(); ++k) files += found_->CountIn(k) > 0 ? 1 : 0;
    text += QStringLiteral(" in ") + Count(files, "file", "files");
  }
  // The counts differ when a single file is chosen. Twelve occurrences of tea in three files of a
  // folder, five of them in the chosen file, read: "tea": 12 occurrences in 3 files, 5 shown.
  if (model_->rowCount() != total) text += tr(", %1 shown").arg(model_->rowCount());
  if (found_->stopped) text += tr(" (stopped: the rest of the source was not searched)");
  return text;
}

void ConcordanceWindow::UpdatePlot() {
  // With nothing found the plot gets an empty function, so it no longer refers to the dispersion
  // of the previous phrase.
  if (!found_) {
    picDispersionPlot->SetPlot({});
    picDispersionPlot->setAccessibleDescription(QString());
    return;
  }
  // The plot's functions keep the address of the member and read it at each paint. After
  // dispersion_ changes, this method has to run again so that the view and its description follow.
  const Dispersion* dispersion = &dispersion_;
  picDispersionPlot->SetPlot(
      [dispersion](QPainter& painter, const QRectF& area) { PaintDispersionPlot(painter, area, *dispersion); },
      [dispersion](int width) { return DispersionPlotSize(*dispersion, width).height(); });
  // The plot's figures for those who do not see it.
  QStringList parts;
  for (const DispersionPart& part : dispersion_.parts)
    parts << QStringLiteral("%1: %2, %3 per 1000 words")
                 .arg(ToQString(part.label), Count(part.occurrences, "occurrence", "occurrences"))
                 .arg(part.perThousandWords, 0, 'f', 2);
  picDispersionPlot->setAccessibleDescription(QStringLiteral("DP %1. ").arg(dispersion_.dp, 0, 'f', 3) +
                                              parts.join(QStringLiteral("; ")));
}

// The plot's pane shows the whole plot when it takes at most a little less
// than half the window; a taller one scrolls.
void ConcordanceWindow::FitPlotPane() {
  const QList<int> sizes = splConcordance->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  // The frame takes room above and below the viewport, so its width counts twice on top of the
  // plot's own height.
  const int frame = 2 * scrDispersionPlot->frameWidth();
  const int needed = DispersionPlotSize(dispersion_, scrDispersionPlot->viewport()->width()).height() + frame;
  // With 600 pixels to share, the pane gets at most 270. A plot that needs 200 gets 200 and leaves
  // 400 to the lines; one that needs 500 gets 270 and scrolls.
  const int pane = std::min(needed, total * 45 / 100);
  splConcordance->setSizes({total - pane, pane});
}

void ConcordanceWindow::CopyClicked() {
  if (!found_ || finding_) return;
  // Takes the model's lines, so the copy has the order and the file chosen in the window. The text
  // is made as UTF-8 and decoded again for the clipboard; the encoding box matters only for
  // saving.
  const std::string tsv = ConcordanceTsv(*found_, model_->lines(), TextEncoding::kUtf8, false);
  QApplication::clipboard()->setText(QString::fromUtf8(tsv.data(), static_cast<qsizetype>(tsv.size())));
}

void ConcordanceWindow::SaveClicked() {
  if (!found_ || finding_) return;
  const Text path = FileDialogService::SaveFile(this, kSaveTitle, FileNameFor(phrase_) + T(".txt"));
  // Nothing is written when no path was chosen or when MayReplace does not agree to the path.
  if (path.empty() || !MayReplace(this, path, kSaveTitle)) return;
  const TextEncoding encoding = kEncodings[std::max(0, cboConcordanceEncoding->currentIndex())].encoding;
  Text error;
  if (!SaveConcordance(TextToPath(path), *found_, model_->lines(), encoding, error))
    MessageService::Show(this, T("The concordance could not be saved to ") + path + T(":") + kLineBreak + error,
                         kSaveTitle, MessageIcon::kExclamation);
}

void ConcordanceWindow::SavePlotClicked() {
  if (!found_ || finding_) return;
  const Text path = AskPictureFile(this, kSavePlotTitle, FileNameFor(phrase_) + T(" dispersion"));
  if (path.empty()) return;
  QString error;
  // The picture covers the whole search: dispersion_ is set when a search ends and does not change
  // with the order or the file chosen for the lines.
  if (!SaveDispersionPlot(dispersion_, ToQString(path), error))
    MessageService::Show(this, FromQString(error), kSavePlotTitle, MessageIcon::kExclamation);
}

// A line of a folder count opens its file with the program the desktop
// associates with it.
void ConcordanceWindow::LineActivated(const QModelIndex& index) {
  // Lines from a single file or the clipboard do nothing when activated.
  if (!sourceIsFolder_ || !index.isValid() || !found_) return;
  const Occurrence& o = model_->OccurrenceAt(index.row());
  if (o.file >= found_->files.size()) return;
  const QString path = QFileInfo(ToQString(found_->files[o.file].path)).absoluteFilePath();
  OpenWithAssociatedProgram(this, FromQString(path), true, true);
}

}  // namespace quenlark::app
