#pragma once

#include "application/checks/lesson_slot_order.h"
#include "domain/project_aggregate.h"
#include "domain/rule_records.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace zorvek {

// The check type of the mandatory limit on students' empty lessons between their first and
// last lesson of a day.
inline constexpr QStringView CLASS_GAP_CHECK_TYPE = u"class_daily_gaps_max";
// The check type of the mandatory limit on a teacher's empty lessons within her day.
inline constexpr QStringView TEACHER_DAILY_GAP_CHECK_TYPE = u"teacher_daily_gaps_max";

// What taking one card back costs in all: the card itself and whatever its removal drags
// after it (a teacher's day that falls under her minimum loses its other lessons too).
using RemovalCost = std::function<int(const QString& card_id)>;
// What the cards leaving a day cost together beyond their own costs: what their leaving
// makes the next check take back as a whole (a day that then begins late).
using LeavingCost = std::function<int(const QStringList& leaving_ids)>;

// The cards that must leave a day (a students' or a teacher's) which has more empty lessons
// than its rule allows, so that the rest of the day keeps within the limit: the removable
// cards of the cheapest removal, keeping one unbroken stretch of the day (then the most
// lessons kept, then the earlier stretch). Taking the whole day off would throw away lessons
// that are fine where they are; only lessons beyond the gap need another place. Without a
// cost each card costs one; the leaving cost, where given, is added for the cards of each
// stretch's removal together. When no such stretch holds every card that may not move, all
// removable cards of the finding are named.
QStringList cards_outside_gap_window(const ProjectAggregate& project, const LessonSlotOrder& order,
                                     const CheckIssue& issue, const QSet<QString>& removable,
                                     const RemovalCost& cost = {}, const LeavingCost& leaving_cost = {});

}  // namespace zorvek
