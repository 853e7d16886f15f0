#pragma once

#include "domain/time_text.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <optional>

namespace zorvek {

inline constexpr std::array<QStringView, 4> WEEK_MODES{u"every", u"A", u"B", u"pending"};
inline constexpr std::array<QStringView, 3> PERIOD_SCOPE_KINDS{u"all_periods", u"any_period",
                                                               u"specific_period"};

// The weekly weight in half lessons: twice the duration every week, the duration in week A,
// week B or while the week is pending. Raises ValidationError for a duration below 1
// (tested first) and for any other week mode.
int lesson_card_weekly_weight(int duration_units, const QString& week_mode);

// A weekly weight in half lessons as hours with a decimal comma: 5 half lessons are "2,5",
// 4 are "2".
QString half_lesson_hours_text(qint64 half_units);

// One schedulable lesson unit (órakártya). Make it with make_lesson_card, which normalises
// it (normalized_lesson_card) and stamps the new card.
struct LessonCard {
  QString id{};
  QString subject_id{};
  QString teacher_id{};  // always the first of teacher_ids after construction
  QString class_id{};    // always the first of class_ids after construction
  std::optional<QString> group_id{};
  std::optional<QString> room_id{};
  QString colour_key{};
  int duration_units = 1;                         // consecutive lesson slots, 1 to 12
  QString week_mode = QStringLiteral("every");    // one of WEEK_MODES
  QString period_scope_kind = QStringLiteral("all_periods");  // one of PERIOD_SCOPE_KINDS
  std::optional<QString> teaching_period_id{};      // only for "specific_period"
  std::optional<int> weekly_weight_half_units{};    // computed at construction when null
  // Import ownership: all four null (made in the program) or all four set.
  std::optional<QString> import_contract_kind{};
  std::optional<int> import_contract_version{};
  std::optional<QString> import_assignment_hmac{};
  std::optional<int> import_unit_index{};
  QString title_override{};
  QString notes{};
  bool counts_towards_class_daily_max = true;
  bool is_locked = false;
  bool planning_enabled = true;
  QString created_at{};
  QString updated_at{};
  QStringList teacher_ids{};  // primary first, no repeats
  QStringList room_ids{};     // at most one id, equal to room_id
  QStringList class_ids{};    // primary first, no repeats

  bool operator==(const LessonCard&) const = default;

  // Drop empty ids and repeats (the first occurrence stays); at least one must remain.
  void set_teachers(const QStringList& ids);
  void set_classes(const QStringList& ids);
  // Keeps only the first non-empty id (or none); never fails.
  void set_rooms(const QStringList& ids);

  // The teachers with the primary first: a primary that differs from the list's first
  // element replaces that element (an edit of the primary replaces the old one).
  QStringList all_teacher_ids() const;
  QStringList all_class_ids() const;
  QStringList all_room_ids() const;
  // Whether any id of all_teacher_ids() passes the test, without building the list: a rule's
  // scope asks this of every lesson it may judge. The list's first element only ever stands
  // beside or in place of the primary, so the primary and the rest of the list decide.
  template <class Test>
  bool any_teacher_id(const Test& test) const {
    if (teacher_id.isEmpty()) return std::any_of(teacher_ids.begin(), teacher_ids.end(), test);
    return test(teacher_id) || (teacher_ids.size() > 1 && std::any_of(teacher_ids.begin() + 1, teacher_ids.end(), test));
  }

  bool is_import_owned() const { return import_contract_kind.has_value(); }
  void clear_import_ownership();

  // Store the new week mode (and duration), then recompute the weight; when the weight is
  // refused the new values stay and the old weight is kept, which validation refuses.
  void update_week_mode(const QString& mode);
  void update_schedule(int duration, const QString& mode);

  // A made copy with the given id, no import ownership and equal time stamps from the clock.
  LessonCard manual_duplicate(const QString& duplicate_id, const UtcClock& clock = utc_now) const;
};

// The card with the primary teacher and class first in their lists, at most one room and a
// missing weekly weight filled. The file reader normalises what it reads this way; it keeps
// the stored stamps.
LessonCard normalized_lesson_card(LessonCard fields);

// A new card: normalised, and its empty stamps set from the clock (stamped_as_new).
LessonCard make_lesson_card(LessonCard fields, const UtcClock& clock = utc_now);

}  // namespace zorvek
