/*
 * Derives what the relation cards show, and the numbers on the two phase tabs, from the review
 * session. The rows model supplies the open decisions of the current phase, already filtered; in
 * the suggestions phase the session's automatic group links are added and searched here. Class
 * choices not yet confirmed come in as drafts and replace the defaults. Nothing is written to the
 * session, and the result is plain data that the page compares to decide which cards can stay.
 */
#include "ui/import/teaching_assignment_relation_entries.h"

#include "domain/folded_text.h"
#include "ui/import/teaching_assignment_page_parts.h"

#include <QSet>

#include <algorithm>

namespace zorvek {
namespace {

using Options = std::vector<std::pair<QString, QString>>;

// Marks a match made by name; the phase count looks for it on the decision and on the issues of
// its first cell.
const QString NAME_SUGGESTION = QStringLiteral("assignment_name_suggestion");

// Active entities of the planning project by case-folded name, then id.
template <typename Map>
Options active_options(const Map& entities) {
  std::vector<std::pair<QString, std::pair<QString, QString>>> keyed;
  for (const auto& [id, entity] : entities) {
    if (entity.active) keyed.push_back({folded_text(entity.name), {id, entity.name}});
  }
  // Equal folded names fall back to the id, which makes the order fully determined. Entries are
  // compared with their options in order, so a shifting order would replace cards for nothing.
  std::sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) {
    return std::tie(left.first, left.second.first) < std::tie(right.first, right.second.first);
  });
  Options options;
  for (const auto& [key, option] : keyed) options.push_back(option);
  return options;
}

// Class leaves the switch for the class list below. Group would too, but ttf_relation_entries
// sends groups through set_classes instead.
Options entity_options(const ProjectAggregate& project, AssignmentEntityType type) {
  switch (type) {
    case AssignmentEntityType::Teacher:
      return active_options(project.teachers);
    case AssignmentEntityType::Subject:
      return active_options(project.subjects);
    case AssignmentEntityType::Class:
    case AssignmentEntityType::Group:
      break;
  }
  return active_options(project.classes);
}

TeachingAssignmentRelationEntry base_entry(const TeachingAssignmentCell& cell, bool suggestion) {
  // A cell without a group name goes by its class name. If the chosen name is empty, the title
  // falls back to a fixed text.
  const QString name = cell.group_name.value_or(cell.class_name);
  return {.source_cell_id = cell.source_cell_id,
          .suggestion = suggestion,
          .title = name.isEmpty() ? QStringLiteral("Névtelen csoportkapcsolat") : name,
          .context = QStringList{cell.teacher_name, cell.subject_name, teaching_assignment_weekly_hours_text(cell.weekly_half_units)}.join(QStringLiteral(" · ")),
          .accessible_name = QStringList{name, cell.teacher_name, cell.subject_name}.join(QStringLiteral("; "))};
}

// Needs source_cell_id to be set in the entry, because the draft is looked up by it.
void set_classes(TeachingAssignmentRelationEntry& entry, const ProjectAggregate& project, const QStringList& defaults,
                 const std::map<QString, QStringList>& drafts, const Options& class_options) {
  entry.group_relation = true;
  entry.entity_type = AssignmentEntityType::Group;
  entry.default_class_ids = defaults;
  const auto draft = drafts.find(entry.source_cell_id);
  // A draft counts even when it is empty: with defaults a and b and both chips removed, nothing is
  // shown and the defaults do not come back.
  entry.shown_class_ids = draft != drafts.end() ? draft->second : defaults;
  for (const QString& id : entry.shown_class_ids) {
    // An id that the planning project does not know gets no chip, though it stays in
    // shown_class_ids.
    if (const NamedEntity* school_class = project.classes.find(id)) entry.chips.push_back({id, school_class->name});
  }
  // Classes already linked stay among the options, since the popup shows them as ticked boxes.
  entry.options = class_options;
}

}  // namespace

std::vector<TeachingAssignmentRelationEntry> ttf_relation_entries(const TeachingAssignmentReviewSession& session,
                                                   const TeachingAssignmentRowsModel& model, const QString& search,
                                                   const std::map<QString, QStringList>& drafts) {
  const ProjectAggregate& project = session.planning_project();
  const Options class_options = active_options(project.classes);
  const bool suggestions = model.phase() == TeachingAssignmentRowsModel::SUGGESTIONS_PHASE;
  std::vector<TeachingAssignmentRelationEntry> entries;
  QSet<QString> listed;
  for (int row = 0; row < model.rowCount(); ++row) {
    const TeachingAssignmentCell& cell = model.assignment_at(row);
    const std::optional<TeachingAssignmentDecisionGroup> decision = model.decision_at(row);
    TeachingAssignmentRelationEntry entry = base_entry(cell, suggestions);
    entry.cell_ids = decision ? decision->source_cell_ids : QStringList{cell.source_cell_id};
    // A decision over three cells reads 3; a row without a decision stands for its own cell and
    // reads 1.
    entry.affected = std::max<qint64>(1, entry.cell_ids.size());
    // A row without a decision is treated like a group decision and gets class controls.
    if (decision && decision->entity_type != AssignmentEntityType::Group) {
      entry.entity_type = decision->entity_type;
      entry.options = entity_options(project, decision->entity_type);
    } else {
      set_classes(entry, project, session.group_source_class_ids_for(cell.source_cell_id), drafts, class_options);
    }
    // Remembered so that an automatic link starting at the same cell does not produce a second
    // card below.
    listed.insert(cell.source_cell_id);
    entries.push_back(std::move(entry));
  }
  if (!suggestions) return entries;
  // The model has filtered its own rows, but the links do not pass through it, so the search is
  // applied to them here.
  const QString query = folded_text(search.trimmed());
  for (const TeachingAssignmentAutomaticGroupLink& link : session.automatic_group_class_links()) {
    if (listed.contains(link.source_cell_id)) continue;
    const std::optional<TeachingAssignmentCell> cell = session.assignment_for(link.source_cell_id);
    if (!cell) continue;
    QStringList words{link.group_name, cell->teacher_name, cell->subject_name};
    for (const QString& id : link.class_ids) {
      if (const NamedEntity* school_class = project.classes.find(id)) words.append(school_class->name);
    }
    // The words are searched as one folded text, so a query may run across a joint: teacher
    // followed by subject matches in that order.
    if (!query.isEmpty() && !folded_text(words.join(u' ')).contains(query)) continue;
    TeachingAssignmentRelationEntry entry = base_entry(*cell, true);
    entry.title = link.group_name.isEmpty() ? entry.title : link.group_name;
    entry.cell_ids = link.source_cell_ids;
    entry.affected = std::max<qint64>(1, link.source_cell_ids.size());
    // The link's classes act as the defaults here, in place of the session lookup used for the
    // rows.
    set_classes(entry, project, link.class_ids, drafts, class_options);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Takes no search text, so a tab can show a higher number than the filtered list has cards.
std::pair<qint64, qint64> ttf_relation_phase_counts(const TeachingAssignmentReviewSession& session) {
  qint64 required = 0;
  qint64 suggestions = static_cast<qint64>(session.automatic_group_class_links().size());
  // A name suggestion counts where its card is listed: among the suggestions only when it
  // names exactly one target, else among the decisions to make.
  for (const TeachingAssignmentDecisionGroup& decision : session.outcome().manual_decision_groups()) {
    bool suggestion = false;
    // The emptiness test also guards front(), which must not be called on an empty list.
    if (decision.code == NAME_SUGGESTION && !decision.source_cell_ids.isEmpty()) {
      for (const AssignmentResolutionIssue& issue : session.outcome().issues_for(decision.source_cell_ids.front())) {
        // One suggested target can be accepted as it stands; with two, someone has to choose, so
        // the decision counts as required.
        if (issue.code == NAME_SUGGESTION && issue.suggested_target_ids.size() == 1) suggestion = true;
      }
    }
    (suggestion ? suggestions : required) += 1;
  }
  return {required, suggestions};
}

}  // namespace zorvek
