/*
 * Builds a modal window that lays out a project's facts as caption and value rows, with a note and
 * a close button below. The constructor does all the work: it collects the rows as text first,
 * then turns them into labels. Neither the summary nor the path is kept, so later changes to them
 * don't reach an open dialog.
 */
#include "ui/start_center/project_details_dialog.h"

#include "ui_system/components/buttons.h"
#include "ui_system/components/plain_text_labels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace zorvek::start_center {

ProjectDetailsDialog::ProjectDetailsDialog(const ProjectSummary& summary, const QString& path, QWidget* parent)
    : QDialog(parent) {
  setModal(true);
  setWindowTitle(QStringLiteral("Projekt részletei – csak olvasható"));
  setMinimumWidth(480);
  auto* layout = new QVBoxLayout(this);
  auto* title = plain_text_label(QStringLiteral("DialogTitle"), summary.display_name, this);
  layout->addWidget(title);

  std::vector<std::pair<QString, QString>> details{{QStringLiteral("Intézmény"), summary.institution_name},
                                                   {QStringLiteral("Tanév"), summary.school_year}};
  // An empty or "draft" state gets no row: a draft shows six rows, a project in another state
  // seven, with the state right after the school year.
  if (!summary.workflow_state.isEmpty() && summary.workflow_state != QLatin1String("draft")) {
    details.emplace_back(QStringLiteral("Állapot"), summary.workflow_state);
  }
  details.emplace_back(QStringLiteral("Elhelyezett órák"), QString::number(summary.placed_lessons));
  details.emplace_back(QStringLiteral("Elhelyezetlen órakártyák"), QString::number(summary.unplaced_lessons));
  details.emplace_back(QStringLiteral("Tanárok"), QString::number(summary.teachers));
  details.emplace_back(QStringLiteral("Fájl"), path);
  for (const auto& [caption, value] : details) {
    auto* row = new QHBoxLayout();
    auto* caption_label = plain_text_label(QString(), caption, this);
    caption_label->setMinimumWidth(160);
    row->addWidget(caption_label);
    auto* value_label = plain_text_label(QString(), value, this);
    value_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value_label->setWordWrap(true);
    // The stretch of 1 gives the spare width to the value; captions keep at least 160 pixels, so
    // the values line up as long as no caption is wider.
    row->addWidget(value_label, 1);
    layout->addLayout(row);
  }
  auto* note = wrapped_plain_label(
      QString(), QStringLiteral("Ez a nézet csak olvas; a projektet nem nyitja meg és nem módosítja."), this);
  layout->addWidget(note);
  auto* close = new PrimaryButton(QStringLiteral("Bezárás"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
}

}  // namespace zorvek::start_center
