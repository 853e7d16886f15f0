#pragma once

#include "domain/project_aggregate.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace zorvek {

// The configuration key of a weekly room minimum: a map from room id to lessons per week.
inline constexpr QStringView ROOM_MINIMUMS_CONFIG_KEY = u"minimums_by_room";

// The shared meaning of a weekly room minimum rule (a room preference rule that also asks
// for a number of lessons a week in given rooms), so that the checks, the room assignment,
// the planner and the rule texts agree on which cards count, for whom and in which week.

bool is_weekly_room_minimum_rule(const TimetableRule& rule);
// The weeks in which a card of the week mode counts: A and B for "every", else the mode
// itself (so a pending card counts only in a week named "pending").
QStringList room_minimum_weeks(const QString& week_mode);
// The card's classes and its existing group's source classes (or the group's class).
QStringList resolved_class_ids(const ProjectAggregate& project, const LessonCard& card);
// The rule names the card's subject (when it names subjects), one of its resolved classes
// (when it names classes) and its group (when it names groups); a rule naming none of the
// three applies to no card.
bool rule_applies_to_card(const ProjectAggregate& project, const TimetableRule& rule, const LessonCard& card);
// The audiences the card counts for: its targeted resolved classes, sorted, else its group
// when targeted; nothing when the rule does not apply.
QStringList rule_card_partitions(const ProjectAggregate& project, const TimetableRule& rule, const LessonCard& card);
// The weeks of the configuration's week mode, "every" when absent.
QStringList configured_weeks(const TimetableRule& rule);
bool card_counts_in_week(const LessonCard& card, const QString& week);
// The sorted ids of the planned cards (within card_ids when given) to which the rule applies.
QStringList matching_card_ids(const ProjectAggregate& project, const TimetableRule& rule,
                              const std::optional<QSet<QString>>& card_ids = std::nullopt);
// Room id → minimum, keeping only whole numbers above 0 (true and false are no numbers).
QMap<QString, int> room_minimums(const TimetableRule& rule);

}  // namespace zorvek
