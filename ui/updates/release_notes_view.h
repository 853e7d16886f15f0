#pragma once

#include <QList>
#include <QScrollArea>
#include <QStringList>

class QLabel;

namespace zorvek {

// The release notes of an offer, one bulleted row per note; the text wraps to the view's width
// and never widens the dialog. Without notes it shows a single maintenance note.
class ReleaseNotesView : public QScrollArea {
  Q_OBJECT

 public:
  explicit ReleaseNotesView(const QStringList& notes, QWidget* parent = nullptr);

  int count() const { return static_cast<int>(note_labels.size()); }
  QLabel* item(int index) const { return note_labels.at(index); }

  QList<QLabel*> note_labels;
};

}  // namespace zorvek
