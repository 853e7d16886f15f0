#pragma once

// The renderer-independent form of every printed and PDF timetable: one document per printed
// class, teacher, room or subject of one schedule profile (or per entity of one print group
// for the aggregate layouts), with its days, lesson slots, occupied cells and texts. Pure and
// deterministic: the same snapshot and plan always give the same documents in the same order.

#include "exporting/contracts.h"
#include "exporting/snapshots.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

struct PrintDay {
  QString id{};
  QString name{};
  int weekday_key = 0;  // 1 Monday … 7 Sunday

  bool operator==(const PrintDay& other) const = default;
};

struct PrintSlot {
  QString id{};
  QString label{};
  int lesson_number = 0;  // 0 when the slot has none
  QString start_time{};
  QString end_time{};

  bool operator==(const PrintSlot& other) const = default;
};

// One placed lesson card in the cell of its starting slot.
struct PrintLesson {
  QString card_id{};
  QString title{};
  QString subject{};
  QString subject_code{};    // the subject's short name ("MAT"); may be empty
  QString teacher{};         // every teacher, joined by " + "
  QString class_or_group{};  // the group's name, else the class's
  QString group_classes{};   // a group lesson's classes in reading order, joined by ", "; else empty
  QString group_classes_short{};  // the same as a narrow strip prints them ("11.ABC", "9. évf."); else empty
  QString room{};            // "—" without a room
  QString room_code{};       // the room's short code, where even its name alone does not fit; may be empty
  QString week_label{};      // "Minden hét", "A hét", "B hét" …
  QString start_time{};
  QString end_time{};
  int duration_units = 1;
  QString weekly_weight_text{};
  QStringList occupied_slot_ids{};  // empty when no span could be formed
  int stack_order = 0;
  bool has_notes = false;
  QString color_background = QStringLiteral("#F1F7FF");
  QString color_accent = QStringLiteral("#2F74C0");
  QString color_border = QStringLiteral("#C9D4DF");
  QString color_source = QStringLiteral("subject");  // "subject" or "class_or_group"

  // Whom the lesson is for, as a reader outside the class needs it: a group named without its
  // class ("1M1") with its classes before it ("9.A 1M1"), any other group or class as named.
  QString audience() const;
  // "08:00–08:45", followed by " · {n} idősáv" for a lesson of several slots.
  QString time_span_text() const;
  // Covers more than one slot: printed in each of them with the legend's "↕" mark.
  bool spans_slots() const { return occupied_slot_ids.size() > 1; }
  // Stands in the slot only as the continuation of a lesson that started in an earlier one.
  bool continues_into(const QString& slot_id) const {
    return spans_slots() && occupied_slot_ids.front() != slot_id && occupied_slot_ids.contains(slot_id);
  }

  bool operator==(const PrintLesson& other) const = default;
};

// The lessons starting in one (day, slot) pair, in print order.
struct PrintCell {
  QString day_id{};
  QString slot_id{};
  std::vector<PrintLesson> lessons{};

  bool operator==(const PrintCell& other) const = default;
};

// One printable timetable document.
struct TimetablePrintViewModel {
  TimetableScope scope = TimetableScope::CurrentView;
  QString entity_id{};  // the profile id for the current view; empty for a placeholder
  QString entity_name{};  // followed by " · {profile}" when the entity prints under several profiles
  QString profile_id{};
  QString title{};
  QString subtitle{};
  QString project_name{};
  QString institution_name{};
  QString school_year{};
  QString week_context{};
  std::vector<PrintDay> days{};
  std::vector<PrintSlot> lesson_slots{};  // "slots" in the texts (Qt reserves the word)
  std::vector<PrintCell> cells{};  // only the occupied pairs, by day id and slot id
  QStringList legend{};
  QStringList warnings{};
  QStringList footer_metadata{};
  QString snapshot_fingerprint{};
  bool draft = false;
  QString profile_name{};
  QString branch_id{};
  QString branch_name{};
  QString site_id{};
  QString site_name{};
  QString print_group_key{};    // "{profile}|{branch}|{site}"
  QString print_group_label{};  // branch, site and profile names joined by " · "

  // The cell of the pair; an empty cell with these ids when no lesson starts there.
  PrintCell cell(const QString& day_id, const QString& slot_id) const;
  // Every lesson that stands in the pair: first those of an earlier slot of the day that still
  // cover it (a double or block lesson), by start, then those that start there. A page that
  // shows only `cell` makes the later slots of a long lesson look free.
  std::vector<PrintLesson> covering(const QString& day_id, const QString& slot_id) const;
  int lesson_count() const;

  bool operator==(const TimetablePrintViewModel& other) const = default;
};

// The aggregate layouts that group their documents by print group (profile, branch, site):
// every aggregate mode but "entity_pages".
bool is_grouped_aggregate_mode(const QString& aggregate_mode);

// The documents of one output, in print order; empty when the plan has no printable profile.
std::vector<TimetablePrintViewModel> build_timetable_print_view_models(const ExportSnapshot& snapshot,
                                                                       const ExportPlan& plan);

}  // namespace zorvek
