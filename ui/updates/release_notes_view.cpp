/*
 * Fills a scroll area once, in the constructor, with a column of bulleted rows and keeps each
 * row's label in note_labels, so that positions there follow the notes.
 */
#include "ui/updates/release_notes_view.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/vertical_scroll.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

ReleaseNotesView::ReleaseNotesView(const QStringList& notes, QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("ZorvekUpdateReleaseNotes"));
  make_vertical_scroll(*this);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumHeight(104);
  setMaximumHeight(190);
  setAccessibleName(QStringLiteral("A frissítés tartalma"));
  setAccessibleDescription(QStringLiteral("A frissítés rövid, több sorba tördelhető újdonságlistája."));

  auto* content = named(new QWidget(this), QStringLiteral("ZorvekUpdateNotesContent"));
  content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* layout = vertical_box(content, {0, 0, 8, 0}, 8);
  // An empty list is replaced by one standard text, so the constructor makes at least one row and
  // item(0) exists afterwards.
  const QStringList shown = notes.isEmpty() ? QStringList{QStringLiteral("Karbantartási és biztonsági frissítés.")} : notes;
  for (const QString& note : shown) {
    auto* row = named(new QFrame(content), QStringLiteral("ZorvekUpdateNoteRow"));
    auto* row_layout = horizontal_box(row, {8, 4, 8, 4}, 12);
    auto* bullet_column = named(new QWidget(row), QStringLiteral("ZorvekUpdateBulletColumn"));
    bullet_column->setFixedWidth(10);
    auto* bullet_layout = new QVBoxLayout(bullet_column);
    // The side margins of 1 and the 8 wide bullet fill the fixed 10; the top margin of 8 lowers
    // the bullet from the row's upper edge.
    bullet_layout->setContentsMargins(1, 8, 1, 0);
    auto* bullet = named(new QFrame(bullet_column), QStringLiteral("ZorvekUpdateNoteBullet"));
    bullet->setFixedSize(8, 8);
    bullet_layout->addWidget(bullet, 0, Qt::AlignTop);
    bullet_layout->addStretch(1);
    row_layout->addWidget(bullet_column, 0, Qt::AlignTop);
    auto* label = named_label(note, QStringLiteral("ZorvekUpdateNoteText"), row, true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // No minimum width and an ignored size hint let the layout squeeze the label, so a long note
    // wraps instead of forcing the rows wider.
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAccessibleName(note);
    row_layout->addWidget(label, 1);
    layout->addWidget(row);
    note_labels.append(label);
  }
  layout->addStretch(1);
  // QScrollArea wants the content's layout in place before the widget is handed over, and owns the
  // widget from then on.
  setWidget(content);
}

}  // namespace zorvek
