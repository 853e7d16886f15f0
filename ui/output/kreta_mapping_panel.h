#pragma once

#include "exporting/preflight_result.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QTreeWidget;

namespace zorvek {

class ExportCardLabels;
class SecondaryButton;

// Where the KRÉTA export puts every card: a class or a group, and whether that is certain. The
// summary counts them; the list itself opens on request.
class KretaMappingPanel : public QWidget {
  Q_OBJECT

 public:
  explicit KretaMappingPanel(QWidget* parent = nullptr);

  // The mappings of a preflight, the cards named by the labels; the panel shows itself only
  // when there is a mapping.
  void fill(const ExportPreflightResult& result, const ExportCardLabels* labels);

  QLabel* const summary;
  SecondaryButton* const toggle;
  QTreeWidget* const list;

 signals:
  void affectedLessonsRequested(const QStringList& card_ids, const QString& message);
};

}  // namespace zorvek
