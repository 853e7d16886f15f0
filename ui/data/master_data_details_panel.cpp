/*
 * Sets up the standard actions of a details panel and turns the base panel's single keyed signal
 * into one signal per action. The constructor decides which actions exist, and
 * set_entity_actions() later changes only their state. The string keys tie the two together, so a
 * key must be spelled alike in the action list, the button lookup, the signal table and the state
 * calls.
 */
#include "ui/data/master_data_details_panel.h"

#include "ui/data/empty_dash.h"
#include "ui_system/components/event_guard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace zorvek {

// An empty manage label leaves its action out, and the matching button pointer stays null. Callers
// must therefore test or know which labels were given before using those pointers.
MasterDataDetailsPanel::MasterDataDetailsPanel(const QString& label, const QString& manage_label,
                                               const QString& secondary_manage_label, const QString& linked_title,
                                               QWidget* parent)
    : ZorvekDetailsPanel(label, linked_title, parent) {
  QList<DetailsAction> actions{{QStringLiteral("edit"), QStringLiteral("Szerkesztés"), QStringLiteral("edit")},
                               {QStringLiteral("copy"), QStringLiteral("Másolat készítése"), QStringLiteral("copy")}};
  if (!manage_label.isEmpty()) actions.push_back({QStringLiteral("manage"), manage_label, QStringLiteral("relations")});
  if (!secondary_manage_label.isEmpty()) {
    actions.push_back({QStringLiteral("manage_secondary"), secondary_manage_label, QStringLiteral("settings")});
  }
  actions.push_back({QStringLiteral("active"), QStringLiteral("Inaktiválás"), QStringLiteral("warning")});
  actions.push_back({QStringLiteral("delete"), QStringLiteral("Végleges törlés"), QStringLiteral("trash"), true});
  configure_actions(actions);
  // The buttons are looked up only after configure_actions() has received the list they belong to.
  edit_button = action_button(QStringLiteral("edit"));
  copy_button = action_button(QStringLiteral("copy"));
  if (!manage_label.isEmpty()) manage_button = action_button(QStringLiteral("manage"));
  if (!secondary_manage_label.isEmpty()) secondary_manage_button = action_button(QStringLiteral("manage_secondary"));
  active_button = action_button(QStringLiteral("active"));
  delete_button = action_button(QStringLiteral("delete"));
  using Request = void (MasterDataDetailsPanel::*)();
  // Static, so the lambda below can use the table without capturing it and it outlives the
  // constructor.
  static const std::pair<QString, Request> REQUESTS[] = {
      {QStringLiteral("edit"), &MasterDataDetailsPanel::editRequested},
      {QStringLiteral("copy"), &MasterDataDetailsPanel::copyRequested},
      {QStringLiteral("manage"), &MasterDataDetailsPanel::manageRequested},
      {QStringLiteral("manage_secondary"), &MasterDataDetailsPanel::secondaryManageRequested},
      {QStringLiteral("active"), &MasterDataDetailsPanel::activeToggleRequested},
      {QStringLiteral("delete"), &MasterDataDetailsPanel::deleteRequested}};
  connect(this, &ZorvekDetailsPanel::actionRequested, this, [this](const QString& key) {
    for (const auto& [request_key, request] : REQUESTS) {
      // A key that is not in the table emits nothing. A new action therefore needs a row here
      // besides its entry in the action list.
      if (request_key == key) emit (this->*request)();
    }
  });
}

// For an active, referenced record with manage_enabled false and no secondary flag, edit and copy
// are on, both manage actions are off, the toggle reads "Inaktiválás" and delete is off. Passing
// true as the secondary flag turns on just that action.
void MasterDataDetailsPanel::set_entity_actions(bool active, bool referenced, bool manage_enabled,
                                                std::optional<bool> secondary_manage_enabled) {
  set_action_state(QStringLiteral("edit"), true, true);
  set_action_state(QStringLiteral("copy"), true, true);
  // The optional actions are skipped when the constructor did not configure them.
  if (manage_button) set_action_state(QStringLiteral("manage"), manage_enabled, true);
  if (secondary_manage_button) {
    set_action_state(QStringLiteral("manage_secondary"), secondary_manage_enabled.value_or(manage_enabled), true);
  }
  set_action_state(QStringLiteral("active"), true, true,
                   active ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"),
                   active ? QStringLiteral("warning") : QStringLiteral("check"));
  set_action_state(QStringLiteral("delete"), !referenced, true);
}

// The same referenced flag selects the note and, through set_entity_actions(), the state of
// delete, so the explanation and the button agree.
void MasterDataDetailsPanel::show_teacher(const QString& name, const QString& specialty, bool active, bool referenced,
                                          bool manage_enabled, const QString& room_preference) {
  const QString note_text =
      referenced ? QStringLiteral("A tanárhoz órakártya, osztály, csoport vagy szabály kapcsolódik, ezért nem törölhető "
                                  "véglegesen. Az inaktiválás biztonságosan elvégezhető.")
                 : QStringLiteral("Nincs hozzá kapcsolódó adat; megerősítés után véglegesen törölhető.");
  show_entity(name, active,
              {{QStringLiteral("Szak / tantárgy"), or_dash(specialty), QString()},
               {QStringLiteral("Teremigény"), room_preference, QString()}},
              {}, note_text);
  set_entity_actions(active, referenced, manage_enabled);
}

void focus_text_field_without_selection(QLineEdit* field) {
  const QPointer<QLineEdit> guarded_field(field);
  // The zero delay lets the handler that is running finish first. The field is also the timer's
  // context object, so the call is dropped if the field is destroyed before then.
  QTimer::singleShot(0, field, [guarded_field] {
    run_guarded("focus_text_field_without_selection", [&] {
      if (!guarded_field) return;
      guarded_field->setFocus(Qt::OtherFocusReason);
      // Comes after setFocus(), since gaining focus can itself select text. For "Anna" the cursor
      // then lands at position 4, behind the last letter.
      guarded_field->deselect();
      guarded_field->setCursorPosition(static_cast<int>(guarded_field->text().size()));
    });
  });
}

}  // namespace zorvek
