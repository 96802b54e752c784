/*
 * Presents found occurrences as a flat, read-only table for a view. The model holds a shared
 * pointer to the occurrences and a list of positions in them, so sorting or filtering means
 * handing over another list of positions while the occurrences stay where they are.
 */
#include "app/concordance_model.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "app/qt_text.h"

namespace quenlark::app {

ConcordanceModel::ConcordanceModel(QObject* parent) : QAbstractTableModel(parent) {}

// The three parts belong together and are exchanged inside one model reset, so a view does not
// read new positions against old occurrences. A reset also drops the view's selection, which the
// caller has to set again.
void ConcordanceModel::SetLines(std::shared_ptr<const PhraseOccurrences> found, std::vector<size_t> lines,
                                std::vector<QString> fileNames) {
  beginResetModel();
  found_ = std::move(found);
  lines_ = std::move(lines);
  fileNames_ = std::move(fileNames);
  endResetModel();
}

void ConcordanceModel::Clear() { SetLines(nullptr, {}, {}); }

// Cells have no children, so a valid parent has no rows. Without occurrences the count is 0, which
// also keeps data() away from a null found_.
int ConcordanceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !found_ ? 0 : static_cast<int>(lines_.size());
}

int ConcordanceModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant ConcordanceModel::data(const QModelIndex& index, int role) const {
  // OccurrenceAt checks nothing itself; this test is what guards it against a null found_ and a
  // row past the end.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Occurrence& o = OccurrenceAt(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      switch (column) {
        case kLeft: return ToQString(o.left);
        case kPhrase: return ToQString(o.phrase);
        case kRight: return ToQString(o.right);
        case kFile: return o.file < fileNames_.size() ? fileNames_[o.file] : QString();
        case kLine: return QString::number(o.line);
      }
      break;
    case Qt::ToolTipRole:
      // The column shows the short name, the tooltip the full path.
      if (column == kFile && o.file < found_->files.size()) return ToQString(found_->files[o.file].path);
      break;
    // The left context ends at the phrase, so it is aligned against it.
    case Qt::TextAlignmentRole:
      if (column == kLeft || column == kLine) return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
      if (column == kPhrase) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        return bold;
      }
      break;
    case Qt::ForegroundRole:
      if (column == kPhrase) return QApplication::palette().brush(QPalette::Link);
      break;
  }
  return {};
}

QVariant ConcordanceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case kLeft: return tr("Left context");
    case kPhrase: return tr("Phrase");
    case kRight: return tr("Right context");
    case kFile: return tr("File");
    case kLine: return tr("Line");
  }
  return {};
}

}  // namespace quenlark::app
