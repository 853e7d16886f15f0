#pragma once

#include <QHash>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QString>

#include <utility>

namespace zorvek {

class SummaryCard;

// The icon key and the colour token of one check severity.
struct SeverityIcon {
  QString icon;
  QString colour;
};

// The Hungarian labels and icons of the four check severities, shared by the checks page and
// the rules list.
const QHash<QString, QString>& severity_labels();
const QHash<QString, SeverityIcon>& severity_icons();
// The pill tone of a severity: "danger", "warning", "success", "info"; empty for any other.
QString severity_tone(const QString& severity);

// The counter card of the checks page and its value label, which starts at "0".
std::pair<SummaryCard*, QLabel*> summary_card(const QString& title, const QString& icon_kind, const QString& foreground,
                                              const QString& background, QWidget* parent = nullptr);
// The counter card of the rules list: the same shape under its own object names.
std::pair<SummaryCard*, QLabel*> relationship_summary_card(const QString& title, const QString& icon_kind,
                                                           const QString& foreground, const QString& background,
                                                           QWidget* parent = nullptr);

// A filter over every column's display text: the search text is a plain, case-folded
// substring, never a pattern, so "(" or "*" match themselves.
class TextFilterProxy : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TextFilterProxy(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

  // Sets the search text; filters once.
  void set_query(const QString& query);
  const QString& query() const { return query_; }

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
  // For subclasses that change their own restrictions together with the query.
  void store_query(const QString& query);

 private:
  QString query_;
  QString folded_query_;
};

}  // namespace zorvek
