// The key phrases of the key-phrases window as a table: the phrase, its
// frequency in the target and in the reference, G2 and Log Ratio. A view
// sorts it through a proxy on kSortRole, which gives the figures as
// numbers, so that 10 follows 9 and -2.5 comes before 1.
#pragma once

#include <QAbstractTableModel>

#include "analysis/keyness.h"

namespace quenlark::app {

class KeyPhrasesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kPhrase, kTarget, kReference, kG2, kLogRatio, kColumnCount };
  static constexpr int kSortRole = Qt::UserRole;

  explicit KeyPhrasesModel(QObject* parent = nullptr);

  void SetPhrases(std::vector<KeyPhrase> phrases);
  const std::vector<KeyPhrase>& phrases() const { return phrases_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<KeyPhrase> phrases_;
};

// A figure as the window and the saved file show it: three decimals after
// a point, whatever the locale, and never "-0.000".
QString ThreeDecimals(double value);

}  // namespace quenlark::app
