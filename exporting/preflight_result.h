#pragma once

#include "domain/export_contracts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zorvek {

// One finding of the export preflight, with a stable English code and a Hungarian message
// shown unchanged. Made only by make_preflight_issue, so the card ids are always distinct
// and ascending and `count` always agrees with them.
struct ExportPreflightIssue {
  QString code{};
  PreflightSeverity severity = PreflightSeverity::Information;
  QString message{};
  int count = 1;  // the affected cards, 1 when the finding names none
  QStringList affected_card_ids{};

  bool operator==(const ExportPreflightIssue& other) const = default;
};

ExportPreflightIssue make_preflight_issue(const QString& code, PreflightSeverity severity, const QString& message,
                                          QStringList card_ids = {});

// How one exported lesson card lands in a KRÉTA row: the class column or the group column.
struct KretaTargetMapping {
  QString card_id{};
  QString target_kind{};  // "class" or "group"
  QString target_id{};
  QString target_name{};
  QStringList source_class_names{};  // a class missing from the snapshot gives its id
  bool consistent = true;
  QString note_hu{};

  bool operator==(const KretaTargetMapping& other) const = default;
};

// The codes of the blockers that the user may override for one export, besides every
// violated mandatory rule ("rule_…").
inline constexpr std::array<QStringView, 10> OVERRIDABLE_BLOCKER_CODES{
    u"pending_cards",           u"unplaced_cards",           u"kreta_room_missing",
    u"invalid_physical_span",   u"hard_timetable_conflict",  u"invalid_profile_mapping",
    u"kreta_duplicate_display_name", u"kreta_multi_class_without_group",
    u"kreta_group_class_mapping_mismatch", u"kreta_multi_room_card"};

bool is_overridable_blocker_code(const QString& code);

// Whether one planned output may be produced from one snapshot, and why not.
struct ExportPreflightResult {
  std::vector<ExportPreflightIssue> issues{};  // de-duplicated, by severity, code and cards
  int placed_rows = 0;
  int pending_cards = 0;
  int unplaced_cards = 0;
  std::vector<KretaTargetMapping> kreta_target_mappings{};

  std::vector<ExportPreflightIssue> blockers() const;
  std::vector<ExportPreflightIssue> warnings() const;
  std::vector<ExportPreflightIssue> overridable_blockers() const;
  std::vector<ExportPreflightIssue> non_overridable_blockers() const;
  // The cards named by blockers (warnings and information do not count), ascending.
  QStringList affected_card_ids() const;
  bool allowed() const;
  bool export_allowed_without_override() const { return allowed(); }
  bool export_allowed_after_explicit_override() const;
  bool export_forbidden() const;
  // "{affected} érintett órakártya, {blockers} blokkoló ok, {warnings} figyelmeztetés, {rows} exportálható óra"
  QString summary() const;
  // Whether the output may be produced; an override lets only overridable blockers pass.
  bool allows(bool critical_override = false) const;

  bool operator==(const ExportPreflightResult& other) const = default;
};

}  // namespace zorvek
