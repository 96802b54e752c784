// The lines of the concordance window as a table: the left context, the
// phrase, the right context, the file and the line of each occurrence shown,
// in the order and for the file the window chose. The occurrences are shared
// with the window's worker, which never changes them once found.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <memory>
#include <vector>

#include "analysis/phrase_occurrences.h"

namespace quenlark::app {

class ConcordanceModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kLeft, kPhrase, kRight, kFile, kLine, kColumnCount };

  explicit ConcordanceModel(QObject* parent = nullptr);

  // Shows the occurrences at `lines` (positions in found->occurrences);
  // `fileNames` names each file of `found` as the lines show it.
  void SetLines(std::shared_ptr<const PhraseOccurrences> found, std::vector<size_t> lines,
                std::vector<QString> fileNames);
  void Clear();

  const std::vector<size_t>& lines() const { return lines_; }
  // The occurrence of a row shown.
  const Occurrence& OccurrenceAt(int row) const { return found_->occurrences[lines_[static_cast<size_t>(row)]]; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const PhraseOccurrences> found_;
  std::vector<size_t> lines_;
  std::vector<QString> fileNames_;
};

}  // namespace quenlark::app
