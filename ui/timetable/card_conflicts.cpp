/*
 * Keeps a per-card table of the error issues that the checks report for placed cards, and formats
 * them as tooltip lines. Each question goes through of(), which rebuilds the table when the
 * project's domain revision differs from the stored one and otherwise only looks it up.
 */
#include "ui/timetable/card_conflicts.h"

#include "application/checks/check_service.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"

namespace zorvek {

namespace {

// Lets of() return a reference for cards without conflicts too.
const std::vector<CardConflict> NO_CONFLICTS;

// Falls back to the bare id when the grid has no lesson for the card.
QString card_label(const SessionGrid& grid, const QString& card_id) {
  const LessonDisplay* display = grid.lessons().find(card_id);
  if (!display) return card_id;
  return display->group.isEmpty() ? display->subject : display->subject + QStringLiteral(" · ") + display->group;
}

}  // namespace

CardConflicts::CardConflicts(SessionCommands& commands, const PlacementPreviews& previews)
    : commands_(commands), previews_(previews) {}

const std::vector<CardConflict>& CardConflicts::of(const QString& card_id) {
  // An empty revision_ equals no number, so the first call and the call after invalidate() both
  // rebuild. A rebuild clears the table, so references returned earlier must not be kept across
  // it.
  if (revision_ != commands_.projects().domain_revision()) refresh();
  const auto found = by_card_.constFind(card_id);
  return found == by_card_.constEnd() ? NO_CONFLICTS : *found;
}

void CardConflicts::refresh() {
  by_card_.clear();
  revision_ = commands_.projects().domain_revision();
  const ProjectAggregate& project = commands_.project();
  for (const CheckIssue& issue : commands_.check_service().preview_baseline_issues(&previews_.placement_facts())) {
    // Issues below error severity and those suppressed in the project are left out.
    if (issue.severity != u"error" || project.issue_suppressions.contains(issue.fingerprint)) continue;
    for (const QString& card_id : issue.lesson_card_ids) {
      if (!project.placements.contains(card_id)) continue;
      QStringList others;
      // The other cards keep the issue's order without repeats: an issue naming A, B and B gives A
      // the list B, and B the list A.
      for (const QString& other : issue.lesson_card_ids) {
        if (other != card_id && !others.contains(other)) others.append(other);
      }
      std::vector<CardConflict>& conflicts = by_card_[card_id];
      const CardConflict conflict{.description = issue.description, .other_card_ids = others};
      // Drops an entry with the same text and the same other cards, such as the second one for B
      // when an issue names B twice.
      const bool known = std::any_of(conflicts.begin(), conflicts.end(), [&](const CardConflict& kept) {
        return kept.description == conflict.description && kept.other_card_ids == conflict.other_card_ids;
      });
      if (!known) conflicts.push_back(conflict);
    }
  }
}

QStringList card_conflict_tooltip_lines(CardConflicts& conflicts, const SessionGrid& grid,
                                        const QStringList& card_ids) {
  QStringList lines;
  for (const QString& card_id : card_ids) {
    for (const CardConflict& conflict : conflicts.of(card_id)) {
      QString line = QStringLiteral("%1: %2").arg(card_label(grid, card_id), conflict.description.trimmed());
      if (!conflict.other_card_ids.isEmpty()) {
        QStringList others;
        for (const QString& other : conflict.other_card_ids) others.append(card_label(grid, other));
        line += QStringLiteral(" Ütköző óra: %1.").arg(others.join(QStringLiteral(", ")));
      }
      lines.append(line);
    }
  }
  return lines;
}

}  // namespace zorvek
