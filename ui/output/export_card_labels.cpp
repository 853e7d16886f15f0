/*
 * Turns a card id into one readable line for export lists. The constructor indexes the snapshot
 * once: names are copied into hashes, while cards and placements are kept as pointers into the
 * snapshot. label() then combines these look-ups and puts a fallback text where a subject or
 * audience has no name.
 */
#include "ui/output/export_card_labels.h"

#include <QStringList>

namespace zorvek {

ExportCardLabels::ExportCardLabels(const ExportSnapshot& snapshot) {
  const auto names = [](const std::vector<SnapshotEntity>& entities) {
    QHash<QString, QString> by_id;
    by_id.reserve(static_cast<qsizetype>(entities.size()));
    // With a repeated id the last name wins, because insert() replaces; the emplace() calls below
    // keep the first entry instead.
    for (const SnapshotEntity& entity : entities) by_id.insert(entity.id, entity.name);
    return by_id;
  };
  subjects_ = names(snapshot.subjects);
  classes_ = names(snapshot.classes);
  groups_ = names(snapshot.groups);
  teachers_ = names(snapshot.teachers);
  for (const SnapshotDay& day : snapshot.days) days_.insert(day.id, day.name);
  for (const SnapshotSlot& slot : snapshot.time_slots) {
    QString text = slot.label;
    // A slot with an empty label and lesson number 3 becomes "3. óra"; with neither, the text
    // stays empty and label() leaves it out.
    if (text.isEmpty() && slot.lesson_number) text = QStringLiteral("%1. óra").arg(*slot.lesson_number);
    slot_texts_.insert(slot.id, text);
  }
  for (const SnapshotCard& card : snapshot.cards) cards_.emplace(card.id, &card);
  for (const SnapshotPlacement& placement : snapshot.placements) placements_.emplace(placement.card_id, &placement);
}

QString ExportCardLabels::label(const QString& card_id) const {
  const auto found = cards_.find(card_id);
  if (found == cards_.end()) return {};
  const SnapshotCard& card = *found->second;
  // The card's own title goes before the subject name; one made only of spaces counts as empty.
  QString subject = card.title_override.trimmed();
  if (subject.isEmpty()) subject = subjects_.value(card.subject_id);
  if (subject.isEmpty()) subject = QStringLiteral("Ismeretlen tantárgy");
  QString audience = card.group_id ? groups_.value(*card.group_id) : QString();
  // Also covers a group id that has no name in the snapshot: the class name is used then.
  if (audience.isEmpty()) audience = classes_.value(card.class_id);
  if (audience.isEmpty()) audience = QStringLiteral("Ismeretlen osztály vagy csoport");
  QStringList teacher_names;
  // The single teacher_id counts only when the list is empty. Teachers without a name are dropped.
  const QStringList teacher_ids = card.teacher_ids.isEmpty() ? QStringList{card.teacher_id} : card.teacher_ids;
  for (const QString& teacher_id : teacher_ids) {
    const QString name = teachers_.value(teacher_id);
    if (!name.isEmpty()) teacher_names.append(name);
  }
  QString location = QStringLiteral("nincs elhelyezve");
  if (const auto placed = placements_.find(card_id); placed != placements_.end()) {
    QStringList parts;
    for (const QString& part : {days_.value(placed->second->day_id), slot_texts_.value(placed->second->slot_id)}) {
      if (!part.isEmpty()) parts.append(part);
    }
    // A placed card whose day and slot both lack a text still reads as placed.
    location = parts.isEmpty() ? QStringLiteral("elhelyezve") : parts.join(QStringLiteral(" · "));
  }
  QStringList details;
  // Empty parts are skipped so that no doubled separator appears: without teachers, "Matek — 5.a ·
  // nincs elhelyezve".
  for (const QString& part : {audience, teacher_names.join(QStringLiteral(", ")), location}) {
    if (!part.isEmpty()) details.append(part);
  }
  return subject + QStringLiteral(" — ") + details.join(QStringLiteral(" · "));
}

}  // namespace zorvek
