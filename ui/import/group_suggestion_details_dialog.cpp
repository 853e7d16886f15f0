/*
 * Builds a modal, read-only dialog in one pass from the constructor's arguments: a class summary,
 * a line with the group count and the evidence, a scrollable bulleted list of the group names, and
 * one button that closes it.
 */
#include "ui/import/group_suggestion_details_dialog.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_text_labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorvek {

GroupSuggestionDetailsDialog::GroupSuggestionDetailsDialog(const QString& class_summary, const QString& evidence,
                                                           const QStringList& group_names, QWidget* parent)
    : QDialog(parent) {
  setModal(true);
  setWindowTitle(QStringLiteral("Javaslat részletei"));
  resize(620, 460);
  setMinimumSize(480, 360);
  auto* layout = vertical_box(this, {20, 18, 20, 18}, 12);

  layout->addWidget(wrapped_plain_label(QStringLiteral("ZorvekPageTitle"), class_summary, this));
  // Both values go into a single arg call, so a "%1" inside the evidence text is not taken for a
  // placeholder.
  layout->addWidget(wrapped_plain_label(
      QStringLiteral("ZorvekHelperText"),
      QStringLiteral("%1 csoportot érint · %2").arg(QString::number(group_names.size()), evidence), this));

  auto* scroll = named(new QScrollArea(this), QStringLiteral("GroupSuggestionDetailsScroll"));
  scroll->setWidgetResizable(true);
  // The resizable label follows the viewport width, so long names wrap instead of needing a
  // sideways scroll.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QStringList lines;
  lines.reserve(group_names.size());
  for (const QString& name : group_names) lines.append(QStringLiteral("• ") + name);
  auto* list = wrapped_plain_label(QStringLiteral("GroupSuggestionDetailsList"), lines.join(QLatin1Char('\n')), scroll);
  list->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  list->setContentsMargins(12, 10, 12, 10);
  scroll->setWidget(list);
  layout->addWidget(scroll, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* close = new PrimaryButton(QStringLiteral("Bezárás"), this);
  close->setAccessibleDescription(QStringLiteral("A javaslat részleteinek bezárása módosítás nélkül."));
  buttons->addWidget(close);
  layout->addLayout(buttons);
  // Accepted here means only that the button was pressed; Escape ends the dialog as rejected, and
  // neither says anything about the suggestion.
  connect(close, &QPushButton::clicked, this, guarded("GroupSuggestionDetailsDialog::close", [this] { accept(); }));
}

}  // namespace zorvek
