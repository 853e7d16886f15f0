/*
 * Turns an export snapshot and plan into print documents, each a timetable grid with headings,
 * warnings and lessons gathered into cells by day and slot. The lesson rows are computed once and
 * then dealt out by scope: to the selected profile, to each entity within a group of profile,
 * branch and site, or to each entity per profile. One builder makes every document from the rows
 * it is handed. Fallbacks keep the result from being empty as long as there is a profile to print.
 * The finished documents answer lookups by day and slot.
 */
#include "exporting/layouts/print_view_models.h"

#include "domain/colour_policy.h"
#include "domain/record_order.h"
#include "domain/text_rules.h"
#include "exporting/datasets/timetable.h"
#include "exporting/layouts/short_class_list.h"
#include "exporting/snapshot_lookup.h"
#include "sorting/hungarian_natural_key.h"
#include "sorting/scope_entity_sort.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// The profile, branch and site that the documents of an aggregate layout are grouped by; an
// empty branch or site matches any.
struct PrintGroupContext {
  QString profile_id{};
  QString branch_id{};
  QString branch_name{};
  QString site_id{};
  QString site_name{};
};

QString scope_label(TimetableScope scope) {
  switch (scope) {
    case TimetableScope::CurrentView: return u"Aktuális órarend"_s;
    case TimetableScope::Classes: return u"Osztály órarendje"_s;
    case TimetableScope::Teachers: return u"Tanári órarend"_s;
    case TimetableScope::Rooms: return u"Terem órarendje"_s;
    case TimetableScope::Subjects: return u"Tantárgyi órarend"_s;
  }
  return {};
}

QString week_context(const ExportPlan& plan) {
  switch (plan.week_selection()) {
    case WeekSelection::A: return u"A hét"_s;
    case WeekSelection::B: return u"B hét"_s;
    case WeekSelection::Current: return plan.current_week().value_or(QString()) + u" hét"_s;
    case WeekSelection::Both: break;
  }
  return u"A és B hét"_s;
}

// Two dates give a range, a single one gives "from" or "until" wording, and none gives an empty
// text, which `joined_present` then leaves out of the subtitle.
QString date_context(const ExportPlan& plan) {
  const auto& start = plan.validity_start();
  const auto& end = plan.validity_end();
  if (start && end) return start->toString(Qt::ISODate) + u" – "_s + end->toString(Qt::ISODate);
  if (start) return start->toString(Qt::ISODate) + u" napjától"_s;
  if (end) return end->toString(Qt::ISODate) + u" napjáig"_s;
  return {};
}

// A week mode that is not listed here is printed as it stands rather than dropped.
QString week_label(const QString& week_mode) {
  if (week_mode == u"every") return u"Minden hét"_s;
  if (week_mode == u"A") return u"A hét"_s;
  if (week_mode == u"B") return u"B hét"_s;
  if (week_mode == u"pending") return u"Hétre vár"_s;
  return week_mode;
}

// The four entity scopes fix the view type; only the current view takes it from the snapshot. Both
// the card colours and the colour source recorded on a lesson depend on this text.
QString view_type_of(const ExportSnapshot& snapshot, TimetableScope scope) {
  switch (scope) {
    case TimetableScope::Classes: return u"class"_s;
    case TimetableScope::Teachers: return u"teacher"_s;
    case TimetableScope::Rooms: return u"room"_s;
    case TimetableScope::Subjects: return u"subject"_s;
    case TimetableScope::CurrentView: break;
  }
  return snapshot.current_view_type;
}

// The snapshot's subjects, classes and groups as the colour policy reads them.
ProjectAggregate colour_source(const ExportSnapshot& snapshot) {
  // Only the fields set here reach the colour policy; the rest of the aggregate keeps its
  // defaults. Inactive records are copied too, so a card that refers to one still finds it.
  ProjectAggregate source;
  for (const SnapshotEntity& subject : snapshot.subjects) {
    source.subjects.insert_or_assign(subject.id, NamedEntity{.id = subject.id, .name = subject.name,
                                                            .color_mode = subject.color_mode,
                                                            .color_value = subject.color_value});
  }
  for (const SnapshotEntity& school_class : snapshot.classes) {
    source.classes.insert_or_assign(school_class.id,
                                    NamedEntity{.id = school_class.id, .name = school_class.name,
                                                .grade_label = school_class.grade_label,
                                                .color_mode = school_class.color_mode,
                                                .color_value = school_class.color_value});
  }
  for (const SnapshotEntity& group : snapshot.groups) {
    Group record;
    record.id = group.id;
    // `value(0)` gives the first source class, or an empty id for a group without any, where plain
    // indexing would be out of range.
    record.class_id = group.source_class_ids.value(0);
    record.name = group.name;
    record.source_class_ids = group.source_class_ids;
    source.groups.insert_or_assign(group.id, std::move(record));
  }
  return source;
}

// The profile has to match exactly; only branch and site can be left open. A context with a branch
// but no site takes the rows of that branch at every site.
bool row_in_group(const TimetableLessonRow& row, const PrintGroupContext& context) {
  return row.profile_id == context.profile_id && (context.branch_id.isEmpty() || context.branch_id == row.branch_id) &&
         (context.site_id.isEmpty() || context.site_id == row.site_id);
}

// The distinct non-empty texts, in Hungarian natural order, joined by " / ".
QString joined_distinct_names(QStringList names) {
  // Empty names are removed first, so rows without a branch or site leave no stray separator: "B",
  // "", "A", "B" become "A / B".
  names.removeAll(QString());
  names.removeDuplicates();
  std::stable_sort(names.begin(), names.end(), [](const QString& left, const QString& right) {
    return hungarian_natural_key(left) < hungarian_natural_key(right);
  });
  return names.join(u" / "_s);
}

// With `once`, the parts "A", "", "A", "B" give "A · B"; without it they give "A · A · B". Empty
// parts are dropped either way.
QString joined_present(const QStringList& parts, bool once) {
  QStringList kept;
  for (const QString& part : parts) {
    if (part.isEmpty() || (once && kept.contains(part))) continue;
    kept << part;
  }
  return kept.join(u" · "_s);
}

// Makes one document per call of `build`. It holds the snapshot and the plan by reference, so both
// must outlive it, and it prepares the colour records and the class lists once, because every
// lesson of every document draws on them.
class DocumentBuilder {
 public:
  DocumentBuilder(const ExportSnapshot& snapshot, const ExportPlan& plan)
      : snapshot_(snapshot), plan_(plan), colours_(colour_source(snapshot)),
        view_{.view_type = view_type_of(snapshot, plan.scope())} {
    // The current view's type may come in any letter case, so it is lowered for this comparison
    // only. This sets just the label of the colour source; the colours come from
    // `resolve_lesson_card_color`, which gets the view type as it was.
    const QString type = view_.view_type.toLower();
    lesson_colour_source_ = type == u"class" || type == u"summary" || type == u"all_classes" ? u"subject"_s
                                                                                              : u"class_or_group"_s;
    for (const SnapshotEntity& school_class : snapshot.classes) {
      if (school_class.active) class_names_by_branch_[school_class.branch_id] << school_class.name;
    }
  }

  // Does not check that `rows` belong to the entity or the group: the caller passes only the rows
  // meant for this page. `group` supplies the ids and names for the headings and the group key,
  // and may be left empty.
  TimetablePrintViewModel build(const QString& entity_id, const QString& entity_name, const QString& profile_id,
                                const std::vector<const TimetableLessonRow*>& rows,
                                const PrintGroupContext& group = {}) const {
    TimetablePrintViewModel model{.scope = plan_.scope(),
                                  .entity_id = entity_id,
                                  .entity_name = entity_name,
                                  .profile_id = profile_id,
                                  .project_name = snapshot_.project_name,
                                  .institution_name = snapshot_.institution_name,
                                  .school_year = snapshot_.school_year,
                                  .week_context = week_context(plan_),
                                  .snapshot_fingerprint = snapshot_.fingerprint,
                                  .draft = plan_.draft(),
                                  .branch_id = group.branch_id,
                                  .site_id = group.site_id};
    model.days = days_of(profile_id);
    model.lesson_slots = slots_of(profile_id);
    // Days and slots have to be filled in before the cells, because `cells_of` leaves out the rows
    // that fall outside those two lists.
    model.cells = cells_of(model, rows);
    const SnapshotProfile* profile = find_by_id(snapshot_.profiles, profile_id);
    model.profile_name = profile ? profile->name : u"Ismeretlen profil"_s;
    QStringList branch_names;
    QStringList site_names;
    for (const TimetableLessonRow* row : rows) {
      branch_names << row->branch_name;
      site_names << row->site_name;
    }
    // A page made for one branch or site names it even when there are no lessons. Without such a
    // name the heading lists all those the rows touch, so a teacher working in branches A and B
    // gets "A / B".
    model.branch_name = group.branch_name.isEmpty() ? joined_distinct_names(branch_names) : group.branch_name;
    model.site_name = group.site_name.isEmpty() ? joined_distinct_names(site_names) : group.site_name;
    // The key is made of ids, so groups whose names read alike stay apart. The label is for the
    // reader and drops a repeated name, for instance when a branch is called the same as its
    // profile.
    model.print_group_key = profile_id + u'|' + group.branch_id + u'|' + group.site_id;
    model.print_group_label = joined_present({model.branch_name, model.site_name, model.profile_name}, true);
    const QString label = scope_label(plan_.scope());
    // The current view and the placeholder documents come with an empty entity name and get the
    // bare label, without a separator hanging at its end.
    model.title = plan_.scope() == TimetableScope::CurrentView || entity_name.isEmpty() ? label
                                                                                       : label + u" · "_s + entity_name;
    model.subtitle = joined_present({snapshot_.institution_name, snapshot_.school_year, model.profile_name,
                                     model.week_context, date_context(plan_)},
                                    false);
    // Counts over all the rows passed in, including those that `cells_of` leaves out of the grid,
    // so the number can be higher than what the reader finds on the page.
    const auto invalid = std::count_if(rows.begin(), rows.end(), [](const TimetableLessonRow* row) { return row->invalid_span; });
    if (invalid > 0) model.warnings << u"%1 óra fizikai idősávja érvénytelen."_s.arg(invalid);
    if (snapshot_.dirty) model.warnings << u"A kimenet a még nem mentett aktuális állapotból készült."_s;
    if (rows.empty()) model.warnings << u"A kiválasztott tartományban nincs elhelyezett óra."_s;
    model.legend = {u"Minden hét"_s, u"A hét"_s, u"B hét"_s, u"↕ több fizikai idősáv"_s, u"* megjegyzés"_s};
    model.footer_metadata = {u"Projekt: "_s + snapshot_.project_name,
                             u"Pillanatkép: "_s + snapshot_.fingerprint.left(12),
                             u"Készült: "_s + snapshot_.created_at};
    return model;
  }

 private:
  // Weekday comes first, then the sort order, and the id settles ties so that the order does not
  // depend on the snapshot's. Leaving out an inactive day also takes the lessons placed on it out
  // of the grid.
  std::vector<PrintDay> days_of(const QString& profile_id) const {
    std::vector<const SnapshotDay*> days;
    for (const SnapshotDay& day : snapshot_.days) {
      if (day.profile_id == profile_id && day.active) days.push_back(&day);
    }
    std::sort(days.begin(), days.end(), [](const SnapshotDay* left, const SnapshotDay* right) {
      return std::tie(left->weekday_key, left->sort_order) < std::tie(right->weekday_key, right->sort_order) ||
             (std::tie(left->weekday_key, left->sort_order) == std::tie(right->weekday_key, right->sort_order) &&
              code_point_less(left->id, right->id));
    });
    std::vector<PrintDay> printed;
    for (const SnapshotDay* day : days) printed.push_back({.id = day->id, .name = day->name, .weekday_key = day->weekday_key});
    return printed;
  }

  // Only slots of type "lesson" become rows of the grid, in the order of `slot_time_less`. A
  // lesson slot without a lesson number carries 0.
  std::vector<PrintSlot> slots_of(const QString& profile_id) const {
    std::vector<const SnapshotSlot*> lessons;
    for (const SnapshotSlot& slot : snapshot_.time_slots) {
      if (slot.profile_id == profile_id && slot.slot_type == u"lesson") lessons.push_back(&slot);
    }
    std::sort(lessons.begin(), lessons.end(),
              [](const SnapshotSlot* left, const SnapshotSlot* right) { return slot_time_less(*left, *right); });
    std::vector<PrintSlot> printed;
    for (const SnapshotSlot* slot : lessons) {
      printed.push_back({.id = slot->id, .label = slot->label, .lesson_number = slot->lesson_number.value_or(0),
                         .start_time = slot->start_time, .end_time = slot->end_time});
    }
    return printed;
  }

  PrintLesson lesson_of(const TimetableLessonRow& row) const {
    const LessonCard card{.id = row.card_id, .subject_id = row.subject_id, .class_id = row.class_id,
                          .group_id = row.group_id};
    const CardColorRoles colours = resolve_lesson_card_color(card, colours_, view_);
    // The pointer stays null both for a row without a room id and for an id that has no record.
    // The code is filled in only next to a room name, so a lesson that shows the dash never
    // carries a room code.
    const SnapshotEntity* room = row.room_id ? find_by_id(snapshot_.rooms, *row.room_id) : nullptr;
    const SnapshotEntity* subject = find_by_id(snapshot_.subjects, row.subject_id);
    // Source classes are listed only for a row with a group name. For the others the list stays
    // empty, which `PrintLesson::audience` takes as the sign to print the name alone.
    const QStringList group_classes = row.group_name.isEmpty() ? QStringList() : class_names(row.group_source_class_ids);
    return {.card_id = row.card_id,
            .title = row.title,
            .subject = row.subject_name,
            .subject_code = subject != nullptr ? subject->code.trimmed() : QString(),
            .teacher = row.teacher_name,
            .class_or_group = row.target_name(),
            .group_classes = group_classes.join(u", "_s),
            .group_classes_short = short_class_list(group_classes, classes_of_branches_of(row.group_source_class_ids)),
            .room = row.room_name.isEmpty() ? u"—"_s : row.room_name,
            .room_code = room != nullptr && !row.room_name.isEmpty() ? room->code : QString(),
            .week_label = week_label(row.week_mode),
            .start_time = row.start_time,
            .end_time = row.end_time,
            .duration_units = row.duration_units,
            .weekly_weight_text = row.weekly_weight_text(),
            .occupied_slot_ids = row.occupied_slot_ids,
            .stack_order = row.stack_order,
            .has_notes = !row.notes.trimmed().isEmpty(),
            .color_background = colours.background,
            .color_accent = colours.accent,
            .color_border = colours.border,
            .color_source = lesson_colour_source_};
  }

  // The active classes of the branches that the given classes belong to.
  QStringList classes_of_branches_of(const QStringList& class_ids) const {
    // Each branch is noted once, or a group drawn from two classes of one branch would get that
    // branch's names twice. Class ids without a record are skipped, and a branch without active
    // classes adds nothing.
    QStringList branches;
    for (const QString& id : class_ids) {
      const SnapshotEntity* found = find_by_id(snapshot_.classes, id);
      if (found != nullptr && !branches.contains(found->branch_id)) branches << found->branch_id;
    }
    QStringList names;
    for (const QString& branch : branches) names << class_names_by_branch_.value(branch);
    return names;
  }

  // The names of the classes in the order a person reads them.
  QStringList class_names(const QStringList& class_ids) const {
    // Ids without a record are skipped, and a name shared by two classes appears once.
    QStringList names;
    for (const QString& id : class_ids) {
      if (const SnapshotEntity* found = find_by_id(snapshot_.classes, id); found && !names.contains(found->name)) {
        names << found->name;
      }
    }
    std::stable_sort(names.begin(), names.end(), [](const QString& left, const QString& right) {
      return hungarian_natural_key(left) < hungarian_natural_key(right);
    });
    return names;
  }

  std::vector<PrintCell> cells_of(const TimetablePrintViewModel& model,
                                  const std::vector<const TimetableLessonRow*>& rows) const {
    QSet<QString> day_ids;
    QSet<QString> slot_ids;
    for (const PrintDay& day : model.days) day_ids.insert(day.id);
    for (const PrintSlot& slot : model.lesson_slots) slot_ids.insert(slot.id);
    std::vector<PrintCell> cells;
    QHash<QString, std::size_t> cell_by_pair;
    for (const TimetableLessonRow* row : rows) {
      // A row on a day or slot that is not printed, such as an inactive day, has no cell to go to
      // and is skipped without a warning.
      if (!day_ids.contains(row->day_id) || !slot_ids.contains(row->slot_id)) continue;
      // The line break keeps the two ids apart: without it, day "d1" with slot "2x" and day "d12"
      // with slot "x" would both become "d12x".
      const QString pair = row->day_id + u'\n' + row->slot_id;
      auto found = cell_by_pair.constFind(pair);
      if (found == cell_by_pair.constEnd()) {
        // The map holds an index and not a pointer, because `cells` may move its elements as it
        // grows. The size is read before the push, when it equals the position of the new cell.
        found = cell_by_pair.insert(pair, cells.size());
        cells.push_back({.day_id = row->day_id, .slot_id = row->slot_id});
      }
      cells[*found].lessons.push_back(lesson_of(*row));
    }
    for (PrintCell& cell : cells) {
      // The stack order decides first, then teacher and subject regardless of letter case. The
      // card id ends the remaining ties, so the order within a cell does not hang on the order of
      // the rows.
      std::stable_sort(cell.lessons.begin(), cell.lessons.end(), [](const PrintLesson& left, const PrintLesson& right) {
        if (left.stack_order != right.stack_order) return left.stack_order < right.stack_order;
        const QString left_teacher = case_folded(left.teacher);
        const QString right_teacher = case_folded(right.teacher);
        if (left_teacher != right_teacher) return code_point_less(left_teacher, right_teacher);
        const QString left_subject = case_folded(left.subject);
        const QString right_subject = case_folded(right.subject);
        if (left_subject != right_subject) return code_point_less(left_subject, right_subject);
        return code_point_less(left.card_id, right.card_id);
      });
    }
    // This order goes by id and says nothing about weekday or time. The order on paper comes from
    // `days` and `lesson_slots`, and cells are looked up by their ids.
    std::sort(cells.begin(), cells.end(), [](const PrintCell& left, const PrintCell& right) {
      if (left.day_id != right.day_id) return code_point_less(left.day_id, right.day_id);
      return code_point_less(left.slot_id, right.slot_id);
    });
    return cells;
  }

  const ExportSnapshot& snapshot_;
  const ExportPlan& plan_;
  ProjectAggregate colours_;
  CardColorView view_;
  QString lesson_colour_source_;
  // The active classes of each education branch: a grade is whole within its branch.
  QHash<QString, QStringList> class_names_by_branch_;
};

QStringList profile_ids_for_plan(const ExportSnapshot& snapshot, const ExportPlan& plan) {
  // The current view takes the selected profile whether or not it is active. For the other scopes
  // an empty selection in the plan stands for all active profiles. They keep the snapshot's order,
  // and the first of them later serves as the fallback.
  if (plan.scope() == TimetableScope::CurrentView) return {snapshot.selected_profile_id};
  QStringList ids;
  for (const SnapshotProfile& profile : snapshot.profiles) {
    if (profile.active && (plan.profile_ids().isEmpty() || plan.profile_ids().contains(profile.id))) ids << profile.id;
  }
  return ids;
}

// The printed entities: the active records of the scope that the plan selects, in the
// scope's sort order.
// The profile a class is printed in without lessons: its branch's.
QString class_branch_profile(const ExportSnapshot& snapshot, const SnapshotEntity& school_class) {
  // A branch without a record gives an empty id, which the callers treat as having no profile.
  const SnapshotEntity* branch = find_by_id(snapshot.branches, school_class.branch_id);
  return branch ? branch->profile_id : QString();
}

// Collects the groups to print, falling back step by step: the groups of the rows and, for
// classes, of the selected classes; if there are none, the active branches; if there are none
// either, the bare profiles. The result is therefore empty only when `allowed` is empty.
std::vector<PrintGroupContext> aggregate_group_contexts(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                                        const QStringList& allowed,
                                                        const std::vector<SnapshotEntity>& entities,
                                                        const std::vector<TimetableLessonRow>& rows) {
  using Triple = std::tuple<QString, QString, QString>;
  std::vector<Triple> triples;
  const auto add = [&triples](Triple triple) {
    if (std::find(triples.begin(), triples.end(), triple) == triples.end()) triples.push_back(std::move(triple));
  };
  for (const TimetableLessonRow& row : rows) {
    if (allowed.contains(row.profile_id)) add({row.profile_id, row.branch_id, row.site_id});
  }
  if (plan.scope() == TimetableScope::Classes) {
    for (const SnapshotEntity& school_class : entities) {
      // A class without lessons still brings in its group, as long as the plan's branch and site
      // filters let it through. If its branch gives no profile, the class is placed only when a
      // single profile is allowed, since otherwise nothing tells which one to take.
      QString profile = class_branch_profile(snapshot, school_class);
      if (profile.isEmpty() && allowed.size() == 1) profile = allowed.first();
      if (profile.isEmpty() || !allowed.contains(profile)) continue;
      if (!plan.branch_ids().isEmpty() && !plan.branch_ids().contains(school_class.branch_id)) continue;
      if (!plan.site_ids().isEmpty() && !plan.site_ids().contains(school_class.site_id)) continue;
      add({profile, school_class.branch_id, school_class.site_id});
    }
  }
  if (triples.empty()) {
    for (const SnapshotEntity& branch : snapshot.branches) {
      if (!branch.active || !allowed.contains(branch.profile_id)) continue;
      if (!plan.branch_ids().isEmpty() && !plan.branch_ids().contains(branch.id)) continue;
      // The site stays empty here, so `row_in_group` accepts any site of the branch.
      add({branch.profile_id, branch.id, QString()});
    }
  }
  if (triples.empty()) {
    for (const QString& profile : allowed) add({profile, QString(), QString()});
  }
  // Holds the sort keys of a triple, so that the natural keys are computed once per triple and not
  // in every comparison. A profile without a record sorts with order 0 and an empty name.
  struct Keyed {
    int profile_order;
    HungarianSortKey profile_name;
    HungarianSortKey branch_name;
    HungarianSortKey site_name;
    Triple triple;
  };
  std::vector<Keyed> keyed;
  for (const Triple& triple : triples) {
    const SnapshotProfile* profile = find_by_id(snapshot.profiles, std::get<0>(triple));
    keyed.push_back({profile ? profile->sort_order : 0, hungarian_natural_key(profile ? profile->name : QString()),
                     hungarian_natural_key(name_or_empty(find_by_id(snapshot.branches, std::get<1>(triple)))),
                     hungarian_natural_key(name_or_empty(find_by_id(snapshot.sites, std::get<2>(triple)))), triple});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& left, const Keyed& right) {
    if (left.profile_order != right.profile_order) return left.profile_order < right.profile_order;
    if (left.profile_name != right.profile_name) return left.profile_name < right.profile_name;
    if (left.branch_name != right.branch_name) return left.branch_name < right.branch_name;
    if (left.site_name != right.site_name) return left.site_name < right.site_name;
    // Names can be equal or missing, so the ids have the last word. The triples are distinct, so
    // no two entries tie and the order is the same on every run.
    for (const auto& [a, b] : {std::pair(std::get<0>(left.triple), std::get<0>(right.triple)),
                               std::pair(std::get<1>(left.triple), std::get<1>(right.triple)),
                               std::pair(std::get<2>(left.triple), std::get<2>(right.triple))}) {
      if (a != b) return code_point_less(a, b);
    }
    return false;
  });
  std::vector<PrintGroupContext> contexts;
  for (const Keyed& entry : keyed) {
    const auto& [profile, branch, site] = entry.triple;
    contexts.push_back({.profile_id = profile,
                        .branch_id = branch,
                        .branch_name = name_or_empty(find_by_id(snapshot.branches, branch)),
                        .site_id = site,
                        .site_name = name_or_empty(find_by_id(snapshot.sites, site))});
  }
  return contexts;
}

}  // namespace

QString PrintLesson::audience() const {
  if (group_classes.isEmpty()) return class_or_group;
  // A group whose name already says its class ("9.A angol 1") needs nothing before it.
  const QString folded_name = case_folded(class_or_group);
  // One class found in the group's name is enough: "9.A angol 1" taught to 9.A and 9.B prints as
  // it is, while "angol 1" becomes "9.A, 9.B angol 1".
  for (const QString& name : group_classes.split(u", "_s)) {
    if (folded_name.contains(case_folded(name))) return class_or_group;
  }
  return group_classes + u' ' + class_or_group;
}

// A lesson over two slots reads like "08:00–09:45 · 2 idősáv"; a lesson in a single slot shows the
// times alone.
QString PrintLesson::time_span_text() const {
  QString text = start_time + u'–' + end_time;
  if (duration_units > 1) text += u" · %1 idősáv"_s.arg(duration_units);
  return text;
}

// `cells_of` makes one cell per pair of day and slot, so the first match holds all its lessons. A
// pair without lessons yields an empty cell with the ids asked for, so the caller needs no
// separate check.
PrintCell TimetablePrintViewModel::cell(const QString& day_id, const QString& slot_id) const {
  for (const PrintCell& candidate : cells) {
    if (candidate.day_id == day_id && candidate.slot_id == slot_id) return candidate;
  }
  return {.day_id = day_id, .slot_id = slot_id};
}

// Lessons that run on from other slots of the day come first, followed by those placed in this
// slot in their cell order. The slot's own cell is passed over in the loop because its lessons are
// added at the end; otherwise they could appear twice.
std::vector<PrintLesson> TimetablePrintViewModel::covering(const QString& day_id, const QString& slot_id) const {
  std::vector<PrintLesson> lessons;
  for (const PrintCell& candidate : cells) {
    if (candidate.day_id != day_id || candidate.slot_id == slot_id) continue;
    for (const PrintLesson& lesson : candidate.lessons) {
      if (lesson.continues_into(slot_id)) lessons.push_back(lesson);
    }
  }
  std::stable_sort(lessons.begin(), lessons.end(), [](const PrintLesson& left, const PrintLesson& right) {
    // Times are compared as text, which follows the clock only while they are written at equal
    // width, "08:00" before "10:00". Equal times keep the order of the cells.
    return code_point_less(left.start_time, right.start_time);
  });
  const PrintCell starting = cell(day_id, slot_id);
  lessons.insert(lessons.end(), starting.lessons.begin(), starting.lessons.end());
  return lessons;
}

// Counts a lesson in the one cell it is placed in, so a lesson over three slots adds 1 and not 3.
// Rows left out of the grid are not counted.
int TimetablePrintViewModel::lesson_count() const {
  int count = 0;
  for (const PrintCell& candidate : cells) count += static_cast<int>(candidate.lessons.size());
  return count;
}

// In these modes the documents are made group by group, so an entity can get one document in each
// group where it has lessons. Any other mode takes the path of one document per entity and
// profile.
bool is_grouped_aggregate_mode(const QString& aggregate_mode) {
  return aggregate_mode == u"matrix" || aggregate_mode == u"poster_2x2" || aggregate_mode == u"day_overview" ||
         aggregate_mode == u"week_overview" || aggregate_mode == u"multipage_overview";
}

std::vector<TimetablePrintViewModel> build_timetable_print_view_models(const ExportSnapshot& snapshot,
                                                                       const ExportPlan& plan) {
  const std::vector<TimetableLessonRow> rows = build_timetable_rows(snapshot, plan);
  const QStringList profiles = profile_ids_for_plan(snapshot, plan);
  const DocumentBuilder builder(snapshot, plan);
  std::vector<TimetablePrintViewModel> documents;

  if (plan.scope() == TimetableScope::CurrentView) {
    for (const QString& profile : profiles) {
      // Pointers into `rows` are enough here and below, because that vector is not changed after
      // it is built.
      std::vector<const TimetableLessonRow*> own;
      for (const TimetableLessonRow& row : rows) {
        if (row.profile_id == profile) own.push_back(&row);
      }
      // The profile stands in as the entity, with an empty name, so the title is the label alone.
      documents.push_back(builder.build(profile, QString(), profile, own));
    }
    return documents;
  }

  const std::vector<SnapshotEntity> entities = scope_entities_in_order(snapshot, plan);
  if (is_grouped_aggregate_mode(plan.layout().aggregate_mode)) {
    const std::vector<PrintGroupContext> contexts = aggregate_group_contexts(snapshot, plan, profiles, entities, rows);
    for (const PrintGroupContext& context : contexts) {
      for (const SnapshotEntity& entity : entities) {
        std::vector<const TimetableLessonRow*> own;
        for (const TimetableLessonRow& row : rows) {
          if (row_belongs_to_entity(plan.scope(), row, entity.id) && row_in_group(row, context)) own.push_back(&row);
        }
        // A class without lessons still gets an empty timetable, but only in the group of its own
        // branch and site. Without this test it would either be missing or turn up in every group.
        // Entities of the other scopes are printed only where they have rows.
        const bool class_of_group = plan.scope() == TimetableScope::Classes && entity.branch_id == context.branch_id &&
                                    (context.site_id.isEmpty() || entity.site_id == context.site_id);
        if (own.empty() && !class_of_group) continue;
        documents.push_back(builder.build(entity.id, entity.name, context.profile_id, own, context));
      }
    }
    if (!documents.empty()) return documents;
    // There are groups but no document in any of them, so one empty document stands for the first
    // group and carries the warning that nothing is placed. With no group at all there is no
    // profile either, and the code below then returns an empty list.
    if (!contexts.empty()) {
      documents.push_back(builder.build(QString(), QString(), contexts.front().profile_id, {}, contexts.front()));
      return documents;
    }
  }

  for (const SnapshotEntity& entity : entities) {
    std::vector<const TimetableLessonRow*> own;
    for (const TimetableLessonRow& row : rows) {
      if (row_belongs_to_entity(plan.scope(), row, entity.id)) own.push_back(&row);
    }
    // The profiles this entity has lessons in, in the order of `profiles`. Each of them gets a
    // document of its own, since days and slots belong to a profile and cannot share a grid.
    QStringList candidates;
    for (const QString& profile : profiles) {
      if (std::any_of(own.begin(), own.end(), [&](const TimetableLessonRow* row) { return row->profile_id == profile; })) {
        candidates << profile;
      }
    }
    // An entity without lessons still gets one document: a class in its branch's profile if that
    // is among those printed, and everything else in the first profile.
    if (candidates.isEmpty() && plan.scope() == TimetableScope::Classes) {
      const QString profile = class_branch_profile(snapshot, entity);
      if (!profile.isEmpty() && profiles.contains(profile)) candidates << profile;
    }
    if (candidates.isEmpty() && !profiles.isEmpty()) candidates << profiles.first();
    PrintGroupContext context;
    // The class's own branch and site only fill the headings and the group key here; they do not
    // filter its rows. For the other scopes these stay empty and `build` takes the names from the
    // rows.
    if (plan.scope() == TimetableScope::Classes) {
      context.branch_id = entity.branch_id;
      context.branch_name = name_or_empty(find_by_id(snapshot.branches, entity.branch_id));
      context.site_id = entity.site_id;
      context.site_name = name_or_empty(find_by_id(snapshot.sites, entity.site_id));
    }
    for (const QString& profile : candidates) {
      std::vector<const TimetableLessonRow*> of_profile;
      for (const TimetableLessonRow* row : own) {
        if (row->profile_id == profile) of_profile.push_back(row);
      }
      // The context is reused from one profile to the next, so its profile is set anew each time
      // while branch and site stay.
      context.profile_id = profile;
      TimetablePrintViewModel document = builder.build(entity.id, entity.name, profile, of_profile, context);
      // A week taught under two bell schedules prints one page per schedule: each page's
      // heading names its schedule, or the two would read as the same timetable twice.
      if (candidates.size() > 1) {
        document.entity_name += u" · "_s + document.profile_name;
        document.title += u" · "_s + document.profile_name;
      }
      documents.push_back(std::move(document));
    }
  }
  if (documents.empty() && !profiles.isEmpty()) {
    // Reached when the plan selects no entity: a single empty document with the bare scope label,
    // so the output still has a page and says that no lesson is placed.
    documents.push_back(builder.build(QString(), QString(), profiles.first(), {}, {.profile_id = profiles.first()}));
  }
  return documents;
}

}  // namespace zorvek
