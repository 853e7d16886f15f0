#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

namespace zorvek {

// A read-only list of the groups that one grouped class suggestion of a group import would
// change, so the reviewer can check them before accepting the suggestion.
class GroupSuggestionDetailsDialog : public QDialog {
  Q_OBJECT

 public:
  GroupSuggestionDetailsDialog(const QString& class_summary, const QString& evidence, const QStringList& group_names,
                               QWidget* parent = nullptr);
};

}  // namespace zorvek
