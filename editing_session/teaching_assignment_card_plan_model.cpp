/*
 * Turns a lesson-card import plan into finished table rows and serves them to Qt views. set_plan
 * builds one row for each planned assignment by matching the plan's mutations and the project's
 * cards on the assignment HMAC, then adds a row for each card found through the diffs of other
 * assignments, and sorts the lot. From then on data answers from the stored rows alone. The state
 * is stored only as its Hungarian text, and colour and icon are derived from that text, so the
 * wording of the states is part of the logic.
 */
#include "editing_session/teaching_assignment_card_plan_model.h"

#include "domain/records/lesson_card.h"
#include "sorting/hungarian_natural_key.h"

#include <QSet>

#include <algorithm>
#include <set>
#include <tuple>

namespace zorvek {
namespace {

// tone_of recognises a blocked row by the first word of this text, so the two must change
// together.
const QString BLOCKED = QStringLiteral("Blokkolt: elhelyezett kártyát érintene");

// Follows class, branch and schedule profile in turn; a gap at any step ends in the placeholder
// text instead of a null access.
QString profile_name(const ProjectAggregate& project, const QString& class_id) {
  const QString* branch_id = project.class_branch_assignments.find(class_id);
  const EducationBranch* branch = branch_id ? project.education_branches.find(*branch_id) : nullptr;
  const ScheduleProfile* profile = branch ? project.schedule_profiles.find(branch->schedule_profile_id) : nullptr;
  return profile ? profile->name : QStringLiteral("Hiányzó profil");
}

// Each of the four texts contains "eltűnt" or "megtartva", which is what gives these rows the Kept
// tone. An unknown kind is shown raw.
QString diff_state(const QString& kind) {
  if (kind == QStringLiteral("source_removed_pending")) return QStringLiteral("Forrásból eltűnt – megtartva");
  if (kind == QStringLiteral("source_removed")) return QStringLiteral("Forrásból eltűnt – eltávolításra kijelölve");
  if (kind == QStringLiteral("source_removed_manual_preserved")) return QStringLiteral("Kézzel kiegészített – megtartva");
  if (kind == QStringLiteral("source_removed_placed_preserved")) return QStringLiteral("Elhelyezett – megtartva");
  return kind;
}

enum class StateTone { Blocked, Kept, Ready };

// The blocked prefix is tested first and so wins over the other words. "Változatlan" and
// "Importálásra kész" contain none of them and come out as Ready.
StateTone tone_of(const QString& state) {
  if (state.startsWith(QStringLiteral("Blokkolt"))) return StateTone::Blocked;
  if (state.contains(QStringLiteral("eltűnt")) || state.contains(QStringLiteral("megtartva"))) return StateTone::Kept;
  return StateTone::Ready;
}

// The set drops duplicates and sorts by the raw mode, not by the label: A, B, every, pending.
// Modes A and B therefore read "A hét, B hét".
QString week_modes_label(const std::set<QString>& modes) {
  if (modes.empty()) return QStringLiteral("változatlan");
  QStringList labels;
  for (const QString& mode : modes) labels.append(TeachingAssignmentCardPlanModel::week_pattern_label(mode));
  return labels.join(QStringLiteral(", "));
}

QVariantList assignment_row(const ProjectAggregate& project, const LessonCardImportPlan& plan,
                            const lesson_card_plan::ResolvedTeachingAssignment& assignment) {
  std::vector<const LessonCard*> existing;
  for (const auto& [id, card] : project.lesson_cards) {
    // Contract kind, contract version and HMAC must all agree: a card imported under another
    // contract version does not count as existing for this assignment.
    if (card.import_contract_kind == plan.source_contract_kind && card.import_contract_version == plan.source_contract_version &&
        card.import_assignment_hmac == assignment.assignment_hmac) {
      existing.push_back(&card);
    }
  }
  qint64 creates = 0;
  qint64 updates = 0;
  qint64 deletes = 0;
  QSet<QString> deleted_ids;
  std::set<QString> modes;
  for (const LessonCardMutation& mutation : plan.card_mutations) {
    if (mutation.assignment_hmac != assignment.assignment_hmac) continue;
    switch (mutation.kind) {
      case LessonCardMutationKind::Create:
        ++creates;
        break;
      case LessonCardMutationKind::Update:
        ++updates;
        break;
      case LessonCardMutationKind::Delete:
        ++deletes;
        // Remembered so that the week modes of cards about to go are left out below.
        deleted_ids.insert(mutation.card_id);
        break;
    }
    // Only modes that a surviving or new card will carry are collected; a mutation without a week
    // mode adds nothing here.
    if (mutation.kind != LessonCardMutationKind::Delete && mutation.week_mode && !mutation.week_mode->isEmpty()) {
      modes.insert(*mutation.week_mode);
    }
  }
  for (const LessonCard* card : existing) {
    if (!deleted_ids.contains(card->id)) modes.insert(card->week_mode);
  }
  const qint64 existing_count = static_cast<qint64>(existing.size());
  // Existing cards that the plan leaves alone. Five existing cards with one update and one delete
  // give three kept and two in the modification column. The floor of zero keeps a negative count
  // out of the table should the plan name more cards than were matched.
  const qint64 kept = std::max<qint64>(0, existing_count - updates - deletes);
  const Teacher* teacher = project.teachers.find(assignment.teacher_id);
  const NamedEntity* subject = project.subjects.find(assignment.subject_id);
  QString target;
  // A group assignment whose group is not found keeps an empty target; the class is looked up only
  // when no group is given.
  if (assignment.group_id) {
    if (const Group* group = project.groups.find(*assignment.group_id)) target = group->name;
  } else if (const NamedEntity* school_class = project.classes.find(assignment.class_id)) {
    target = school_class->name;
  }
  const bool blocked = std::any_of(plan.blockers.begin(), plan.blockers.end(), [&](const LessonCardPlanBlocker& blocker) {
    return blocker.assignment_hmac == assignment.assignment_hmac;
  });
  // A blocker outranks the counts, so a blocked row says so even when it has changes planned.
  // Without a blocker, zero changes means unchanged.
  const QString state = blocked                                  ? BLOCKED
                        : creates + updates + deletes == 0 ? QStringLiteral("Változatlan")
                                                           : QStringLiteral("Importálásra kész");
  // The values must stand in the order of HEADERS, with the state last at STATE_COLUMN. Counts
  // stay numbers here; only names and labels are text.
  return {teacher ? teacher->name : QString(),
          subject ? subject->name : QString(),
          target,
          profile_name(project, assignment.class_id),
          half_lesson_hours_text(assignment.weekly_half_units),
          week_modes_label(modes),
          assignment.source_item_count,
          existing_count,
          creates,
          kept,
          updates + deletes,
          state};
}

// One row stands for one card, so the counts are fixed: no source items, one existing, none new.
// The card is then either kept or modified, never both: "source_removed" gives 0 and 1, any other
// kind 1 and 0. Records that cannot be found get a visible placeholder.
QVariantList removed_card_row(const ProjectAggregate& project, const LessonCard& card, const QString& kind) {
  const Teacher* teacher = project.teachers.find(card.teacher_id);
  const NamedEntity* subject = project.subjects.find(card.subject_id);
  const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
  const NamedEntity* school_class = card.group_id ? nullptr : project.classes.find(card.class_id);
  const QString target = group ? group->name : school_class ? school_class->name : QStringLiteral("Hiányzó cél");
  const bool removed = kind == QStringLiteral("source_removed");
  return {teacher ? teacher->name : QStringLiteral("Hiányzó tanár"),
          subject ? subject->name : QStringLiteral("Hiányzó tantárgy"),
          target,
          profile_name(project, card.class_id),
          half_lesson_hours_text(card.weekly_weight_half_units.value_or(0)),
          TeachingAssignmentCardPlanModel::week_pattern_label(card.week_mode),
          qint64{0},
          qint64{1},
          qint64{0},
          qint64{removed ? 0 : 1},
          qint64{removed ? 1 : 0},
          diff_state(kind)};
}

}  // namespace

// The order is shared with both row builders, with STATE_COLUMN and with the sort in set_plan,
// which reads the first three columns. Moving a column means changing all of them.
const QStringList TeachingAssignmentCardPlanModel::HEADERS{
    QStringLiteral("Tanár"),      QStringLiteral("Tantárgy"),      QStringLiteral("Osztály / csoport"), QStringLiteral("Profil"),
    QStringLiteral("Heti érték"), QStringLiteral("Hétminta"),      QStringLiteral("Forrástételek"),     QStringLiteral("Meglévő"),
    QStringLiteral("Új"),         QStringLiteral("Megőrzött"),     QStringLiteral("Módosítás"),         QStringLiteral("Állapot")};

TeachingAssignmentCardPlanModel::TeachingAssignmentCardPlanModel(StateIconPainter paint_icon, QObject* parent)
    : TitledColumnsModel(HEADERS, parent), paint_icon_(std::move(paint_icon)) {}

QString TeachingAssignmentCardPlanModel::week_pattern_label(const QString& week_mode) {
  if (week_mode == QStringLiteral("every")) return QStringLiteral("minden hét");
  if (week_mode == QStringLiteral("A")) return QStringLiteral("A hét");
  if (week_mode == QStringLiteral("B")) return QStringLiteral("B hét");
  if (week_mode == QStringLiteral("pending")) return QStringLiteral("függő A/B");
  return week_mode;
}

void TeachingAssignmentCardPlanModel::set_plan(const ProjectAggregate& project, const LessonCardImportPlan& plan) {
  // The rows are emptied, refilled and sorted between the begin and end calls, so attached views
  // never read a half-built table.
  beginResetModel();
  rows_.clear();
  QSet<QString> planned;
  for (const auto& assignment : plan.assignments) {
    rows_.push_back(assignment_row(project, plan, assignment));
    planned.insert(assignment.assignment_hmac);
  }
  // Diffs of assignments still in the source are covered by their own rows above.
  for (const LessonCardPlanDiff& diff : plan.diffs) {
    // Without this check a card of a planned assignment would appear a second time, once in the
    // assignment's counts and once on its own.
    if (planned.contains(diff.assignment_hmac)) continue;
    for (const QString& card_id : diff.affected_card_ids) {
      // A card id that the project does not hold yields no row.
      if (const LessonCard* card = project.lesson_cards.find(card_id)) rows_.push_back(removed_card_row(project, *card, diff.kind));
    }
  }
  // A person reads the table by its first columns: teacher, then subject, then class or group,
  // each in Hungarian natural order; rows that show the same keep the plan's order.
  std::ranges::stable_sort(rows_, {}, [](const QVariantList& row) {
    return std::tuple(hungarian_natural_key(row.at(0).toString()), hungarian_natural_key(row.at(1).toString()),
                      hungarian_natural_key(row.at(2).toString()));
  });
  endResetModel();
}

int TeachingAssignmentCardPlanModel::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TeachingAssignmentCardPlanModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()) || index.column() >= HEADERS.size()) return {};
  const QVariant& value = rows_[static_cast<std::size_t>(index.row())][index.column()];
  // DisplayRole hands out the stored value, so counts reach the view as numbers, while tooltip and
  // accessible text get strings. The two roles that break go on to the state column's colouring
  // below.
  switch (role) {
    case Qt::DisplayRole:
      return value;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
      return value.toString();
    case Qt::DecorationRole:
    case Qt::ForegroundRole:
      break;
    default:
      return {};
  }
  if (index.column() != STATE_COLUMN) return {};
  const StateTone tone = tone_of(value.toString());
  if (role == Qt::ForegroundRole) {
    // Kept rows use a different shade for the text than for the icon below; the other two tones
    // share one colour between both.
    return QColor(tone == StateTone::Blocked ? QStringLiteral("#C9363E") : tone == StateTone::Kept ? QStringLiteral("#B76200") : QStringLiteral("#078B80"));
  }
  // The painter is optional, and calling an empty std::function would throw.
  if (!paint_icon_) return {};
  switch (tone) {
    case StateTone::Blocked:
      return paint_icon_(QStringLiteral("warning"), QColor(QStringLiteral("#C9363E")));
    case StateTone::Kept:
      return paint_icon_(QStringLiteral("warning"), QColor(QStringLiteral("#D97900")));
    case StateTone::Ready:
      break;
  }
  return paint_icon_(QStringLiteral("check"), QColor(QStringLiteral("#078B80")));
}

}  // namespace zorvek
