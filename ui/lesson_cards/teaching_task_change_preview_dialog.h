#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace zorvek {

// The explicit confirmation before a teaching-task edit that removes placed cards with their
// placements. It shows the caller's description of the change and writes nothing: the caller
// applies the planned edit only after the dialog was accepted. "Mégse" is the default button
// and holds the focus, so an Enter pressed right after the dialog opens rejects it.
class TeachingTaskChangePreviewDialog : public QDialog {
  Q_OBJECT

 public:
  TeachingTaskChangePreviewDialog(const QString& title, const QString& preview_text, QWidget* parent = nullptr);

  QLabel* const preview;
  QPushButton* const show_affected;
  QPushButton* const cancel;
  QPushButton* const apply;

 signals:
  // Every click of "Érintett óra megmutatása"; the dialog stays open.
  void showAffectedRequested();
};

}  // namespace zorvek
