#pragma once

#include "ui_system/tokens.h"

#include <QHash>
#include <QLabel>
#include "editing_session/hungarian_sort_proxy.h"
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
inline const QHash<QString, QString> SEVERITY_LABELS{{QStringLiteral("error"), QStringLiteral("Hiba")},
                                                     {QStringLiteral("warning"), QStringLiteral("Figyelmeztetés")},
                                                     {QStringLiteral("suggestion"), QStringLiteral("Javaslat")},
                                                     {QStringLiteral("information"), QStringLiteral("Tájékoztatás")}};
// Icon keys with the colour of their `COLORS` token.
inline const QHash<QString, SeverityIcon> SEVERITY_ICONS{
    {QStringLiteral("error"), {QStringLiteral("warning"), QString(COLORS.danger)}},
    {QStringLiteral("warning"), {QStringLiteral("warning"), QString(COLORS.recovery)}},
    {QStringLiteral("suggestion"), {QStringLiteral("magic-wand"), QString(COLORS.teal_600)}},
    {QStringLiteral("information"), {QStringLiteral("info"), QString(COLORS.text_secondary)}}};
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
class TextFilterProxy : public HungarianSortProxy {
  Q_OBJECT

 public:
  explicit TextFilterProxy(QObject* parent = nullptr) : HungarianSortProxy(parent) {}

  // Sets the search text; filters once.
  void set_query(const QString& query);
  const QString& query() const { return query_; }

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

 private:
  QString query_;
  QString folded_query_;
};

}  // namespace zorvek
