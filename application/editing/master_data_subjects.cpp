/*
 * Keeps the subjects of the project: listing, colour suggestions, adding, editing, switching on or
 * off, and deletion. Adding and editing check the values against the live project first, then
 * build a whole NamedEntity and store it through commit_change, so a failed check throws before
 * anything is written. Switching a subject on or off runs through edit_subject. Deletion relies on
 * the reference counts, which look for lesson cards and groups that still use the subject.
 */
#include "application/editing/master_data_frame.h"
#include "application/editing/master_data_service.h"
#include "domain/colors.h"
#include "domain/colour_policy.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>

namespace zorvek {

using namespace master_data;

// Both texts are required even for an inactive subject, but uniqueness is tested just when the
// subject will be active. exclude_id is the subject being edited: saving it with its name
// unchanged would otherwise collide with itself.
MasterDataService::SubjectTexts MasterDataService::validate_subject_values(
    const QString& name, const QString& code, bool active, const std::optional<QString>& exclude_id) const {
  SubjectTexts texts{.name = required_text(name, QStringLiteral("Tantárgy neve")),
                     .code = required_text(code, QStringLiteral("Tantárgy rövid neve"), 40)};
  if (active) {
    check_unique_among_active<NamedEntity>(
        project().subjects, exclude_id,
        {{&NamedEntity::name, texts.name, QStringLiteral("Már létezik aktív tantárgy ezzel a névvel.")},
         {&NamedEntity::code, texts.code, QStringLiteral("Már létezik aktív tantárgy ezzel a rövid névvel.")}});
  }
  return texts;
}

std::vector<NamedEntity> MasterDataService::subjects(bool include_inactive) const {
  return listed_by_sort_order(project().subjects, include_inactive);
}

QString MasterDataService::suggest_subject_color(const std::optional<QString>& entity_id,
                                                 const std::optional<QString>& exclude_id, int reroll) const {
  // The zorvek:: prefix is needed, because inside the class the plain name finds this member
  // instead of the free function. An unsaved subject has no id yet, so a fresh one stands in.
  return zorvek::suggest_subject_color(entity_id.value_or(new_id()), colors_in_use(project().subjects, exclude_id),
                                       reroll);
}

NamedEntity MasterDataService::add_subject(const SubjectValues& values) {
  const SubjectTexts texts = validate_subject_values(values.name, values.code, values.active, std::nullopt);
  const QString id = new_id();
  const QString mode = normalize_color_mode(values.color_mode);
  // The suggestion is made for the id the subject will be stored under, so the id must exist
  // before this step.
  const QString color = given_or_suggested_color(values.color_value, [&] { return suggest_subject_color(id); });
  const QString now = utc_now();
  // The new subject goes to the end of the list: with three stored subjects, inactive ones counted
  // too, it gets sort_order 3.
  NamedEntity subject{.id = id,
                      .name = texts.name,
                      .code = texts.code,
                      .active = values.active,
                      .created_at = now,
                      .updated_at = now,
                      .sort_order = static_cast<int>(project().subjects.size()),
                      .color_mode = mode,
                      .color_value = color};
  commit_change([&](ProjectAggregate& candidate) { candidate.subjects.insert_or_assign(id, subject); });
  return project().subjects.at(id);
}

void MasterDataService::edit_subject(const QString& subject_id, const SubjectEdit& edit) {
  const NamedEntity& current = existing(project().subjects, subject_id, "subject");
  const bool active = edit.active.value_or(current.active);
  const SubjectTexts texts = validate_subject_values(edit.name, edit.code, active, subject_id);
  NamedEntity changed = current;
  changed.name = texts.name;
  changed.code = texts.code;
  changed.active = active;
  // A missing or blank mode keeps the stored one, and the colour value below follows the same
  // rule.
  if (edit.color_mode && !edit.color_mode->trimmed().isEmpty()) {
    changed.color_mode = normalize_color_mode(*edit.color_mode);
  }
  if (edit.color_value && !edit.color_value->trimmed().isEmpty()) {
    changed.color_value = normalize_hex_color(*edit.color_value);
  }
  // Compared before updated_at is stamped; with the new stamp in place, an edit that changes
  // nothing would still differ and be committed.
  if (changed == current) return;
  changed.updated_at = utc_now();
  commit_change([&](ProjectAggregate& candidate) { candidate.subjects.insert_or_assign(subject_id, changed); });
}

void MasterDataService::set_subject_active(const QString& subject_id, bool active) {
  const NamedEntity& current = existing(project().subjects, subject_id, "subject");
  if (current.active == active) return;
  // The colour fields stay unset, so edit_subject keeps them. Activation repeats the uniqueness
  // check, since another active subject may have taken the name or code in the meantime.
  edit_subject(subject_id, SubjectEdit{.name = current.name, .code = current.code, .active = active});
}

int MasterDataService::subject_group_count(const QString& subject_id) const {
  const auto& groups = project().groups;
  return static_cast<int>(std::count_if(groups.begin(), groups.end(),
                                        [&](const auto& entry) { return entry.second.subject_id == subject_id; }));
}

int MasterDataService::subject_lesson_card_count(const QString& subject_id) const {
  const auto& cards = project().lesson_cards;
  return static_cast<int>(std::count_if(cards.begin(), cards.end(),
                                        [&](const auto& entry) { return entry.second.subject_id == subject_id; }));
}

int MasterDataService::subject_placement_count(const QString& subject_id) const {
  const ProjectAggregate& live = project();
  // A placement holds no subject of its own, so it is resolved through its lesson card; one whose
  // card is not found is not counted.
  return static_cast<int>(std::count_if(live.placements.begin(), live.placements.end(), [&](const auto& entry) {
    const LessonCard* card = live.lesson_cards.find(entry.second.lesson_card_id);
    return card != nullptr && card->subject_id == subject_id;
  }));
}

// Placements need no test here: a placement counts for a subject only through a card of that
// subject, and such a card already makes the first test true.
bool MasterDataService::is_subject_referenced(const QString& subject_id) const {
  const ProjectAggregate& live = project();
  return subject_lesson_card_count(subject_id) > 0 || subject_group_count(subject_id) > 0 ||
         targeted_by_rule(live, subject_id, &RuleTargets::subjects) ||
         targeted_by_active_mapping(live, QStringLiteral("subject"), subject_id);
}

void MasterDataService::delete_subject(const QString& subject_id) {
  existing(project().subjects, subject_id, "subject");
  if (is_subject_referenced(subject_id)) {
    throw ReferentialIntegrityError(
        QStringLiteral("A tantárgyhoz csoport vagy órakártya kapcsolódik, ezért csak inaktiválható."));
  }
  // The room preferences and the subject itself change in the same candidate, so one commit covers
  // both.
  commit_change([&](ProjectAggregate& candidate) {
    drop_from_room_preferences(candidate, subject_id, &RuleTargets::subjects);
    candidate.subjects.erase(subject_id);
  });
}

}  // namespace zorvek
