/*
 * Builds the decision form for a group and adapts it to the row under review. Two separate
 * mechanisms act on the fields: configure_for shows or hides rows from the review reasons and the
 * stored decision, while enable_for_action enables fields from the action currently chosen in the
 * combo. Neither calls the other and the combo is not connected here, so the owner calls both at
 * the right moments.
 */
#include "ui/import/group_decision_editor.h"

#include "domain/project_aggregate.h"
#include "editing_session/import_wizard_texts.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/import/group_source_class_selector.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QFormLayout>

#include <algorithm>
#include <vector>

namespace zorvek {

GroupDecisionEditor::GroupDecisionEditor(const ProjectAggregate& project, QWidget* parent) : SectionCard(parent) {
  setObjectName(QStringLiteral("GroupManualEditorBody"));
  editor_form = new QFormLayout(this);
  editor_form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  editor_form->setContentsMargins(0, 0, 0, 0);
  editor_form->setVerticalSpacing(8);
  class_selector = new GroupSourceClassSelector(this);
  editor_form->addRow(class_selector);
  bulk_apply = new PrimaryButton(QStringLiteral("Beállítás a kijelölt csoportsorokra"), this);
  bulk_apply->setAccessibleDescription(QStringLiteral(
      "A kiválasztott osztályhalmaz alkalmazása a táblában kijelölt csoportsorokra. A projektet nem módosítja."));
  editor_form->addRow(bulk_apply);
  action_combo = new ComboField(this);
  for (const auto& [text, action] : ACTION_LABELS) {
    // The action is stored as an int, which chosen_action casts back. A label without an action
    // gets an invalid QVariant, meaning that nothing is chosen yet.
    action_combo->addItem(text, action ? QVariant(static_cast<int>(*action)) : QVariant());
  }
  editor_form->addRow(QStringLiteral("Művelet"), action_combo);
  target_combo = new ComboField(this);
  target_combo->addItem(QStringLiteral("Válassz meglévő rekordot"), QString());
  std::vector<const Group*> groups;
  for (const auto& [id, group] : project.groups) groups.push_back(&group);
  std::ranges::stable_sort(groups, {}, [](const Group* group) { return hungarian_natural_key(group->name); });
  // The name and id are added once, at construction; the sorted pointers are needed only for this
  // loop.
  for (const Group* group : groups) target_combo->addItem(group->name, group->id);
  editor_form->addRow(QStringLiteral("Meglévő cél"), target_combo);
  code_field = new TextField(this);
  editor_form->addRow(QStringLiteral("Rövid kód"), code_field);
  update_name = new QCheckBox(QStringLiteral("A forrás nevének frissítése"), this);
  editor_form->addRow(update_name);
}

void GroupDecisionEditor::configure_for(const std::optional<MasterDataReviewRow>& plan,
                                        const std::optional<MasterDataMappingDecision>& decision) {
  static const QStringList IDENTITY_REASONS{QStringLiteral("target_missing"), QStringLiteral("name_suggestion_only"),
                                            QStringLiteral("duplicate_source_name"),
                                            QStringLiteral("duplicate_source_identity")};
  const QStringList reasons = plan ? plan->reason_codes : QStringList();
  const auto has_any = [&](const QStringList& codes) {
    return std::any_of(codes.begin(), codes.end(), [&](const QString& code) { return reasons.contains(code); });
  };
  const bool identity_review = has_any(IDENTITY_REASONS);
  const bool existing_action =
      decision && (decision->action == ImportAction::Update || decision->action == ImportAction::Link);
  // Reasons with duplicate_source_name and no decision show the action and target rows. Reasons
  // with just code_conflict and a stored Update show the target, the name check box and the code,
  // while the action row stays hidden.
  const bool existing_row = identity_review || existing_action;
  set_row_visible(action_combo, identity_review);
  set_row_visible(target_combo, existing_row);
  set_row_visible(update_name, existing_row && decision && decision->action == ImportAction::Update);
  set_row_visible(code_field, has_any({QStringLiteral("code_required"), QStringLiteral("code_conflict")}));
}

void GroupDecisionEditor::enable_for_action() {
  const std::optional<ImportAction> action = chosen_action();
  // With no action chosen, all three comparisons are false and the fields are disabled. The
  // combo's value counts even while its row is hidden.
  target_combo->setEnabled(action == ImportAction::Update || action == ImportAction::Link);
  code_field->setEnabled(action == ImportAction::Create);
  update_name->setEnabled(action == ImportAction::Update);
}

std::optional<ImportAction> GroupDecisionEditor::chosen_action() const {
  const QVariant chosen = action_combo->currentData();
  // Validity has to be tested first, because an invalid QVariant converts to 0, which could pass
  // for a real action.
  if (!chosen.isValid()) return std::nullopt;
  return static_cast<ImportAction>(chosen.toInt());
}

// Hiding the form row takes its label along with the field.
void GroupDecisionEditor::set_row_visible(QWidget* field, bool visible) { editor_form->setRowVisible(field, visible); }

}  // namespace zorvek
