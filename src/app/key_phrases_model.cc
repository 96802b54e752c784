/*
 * Serves a list of ranked phrases to Qt's views as a read-only table, one row for each phrase.
 * SetPhrases swaps the whole list inside a model reset, after which the views ask rowCount,
 * columnCount and data again for what to draw. Each figure has two forms: text for display and
 * tool tips, and a bare number under kSortRole for a proxy to order by.
 */
#include "app/key_phrases_model.h"

#include "app/qt_text.h"

namespace quenlark::app {

// Rounding can leave a minus sign on nothing: -0.0004 formats as "-0.000" and comes back as
// "0.000", while -0.0006 keeps its sign as "-0.001".
QString ThreeDecimals(double value) {
  const QString text = QString::number(value, 'f', 3);
  return text == QStringLiteral("-0.000") ? QStringLiteral("0.000") : text;
}

KeyPhrasesModel::KeyPhrasesModel(QObject* parent) : QAbstractTableModel(parent) {}

void KeyPhrasesModel::SetPhrases(std::vector<KeyPhrase> phrases) {
  beginResetModel();
  phrases_ = std::move(phrases);
  endResetModel();
}

// The table is flat: a valid parent is a cell, which has no rows below it.
int KeyPhrasesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(phrases_.size());
}

int KeyPhrasesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant KeyPhrasesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const KeyPhrase& key = phrases_[static_cast<size_t>(index.row())];
  const int column = index.column();
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(column == kPhrase ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != kSortRole && role != Qt::ToolTipRole) return {};
  const bool sorting = role == kSortRole;
  switch (column) {
    case kPhrase: return ToQString(key.phrase);
    case kTarget: return sorting ? QVariant::fromValue<qlonglong>(key.target) : QVariant(QString::number(key.target));
    case kReference:
      return sorting ? QVariant::fromValue<qlonglong>(key.reference) : QVariant(QString::number(key.reference));
    case kG2: return sorting ? QVariant(key.g2) : QVariant(ThreeDecimals(key.g2));
    case kLogRatio: return sorting ? QVariant(key.logRatio) : QVariant(ThreeDecimals(key.logRatio));
    default: return {};
  }
}

QVariant KeyPhrasesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case kPhrase: return tr("Phrase");
    case kTarget: return tr("Target");
    case kReference: return tr("Reference");
    case kG2: return tr("G2");
    case kLogRatio: return tr("Log ratio");
    default: return {};
  }
}

}  // namespace quenlark::app
