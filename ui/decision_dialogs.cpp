/*
 * Asks three-way questions in message boxes and turns the pressed button into an enum value. A
 * build function creates the box and a map from its buttons to decisions without showing it; ask()
 * then runs that box and looks up the answer. Both questions share these two templates and differ
 * in texts, icon, tone and enum.
 */
#include "ui/decision_dialogs.h"

#include "ui_system/components/message_box.h"

#include <QPushButton>

#include <array>
#include <memory>

namespace zorvek {

namespace {

struct ButtonSpec {
  QString text;
  QMessageBox::ButtonRole role;
};

// The cancelling choice must come last in `buttons`: the loop leaves `last` pointing at it, and
// that button then answers both Enter and Esc.
template <typename Decision>
std::pair<ZorvekMessageBox*, DecisionButtons<Decision>> build_question(
    QWidget* parent, const QString& tone, QMessageBox::Icon icon, const QString& title, const QString& text,
    const std::array<std::pair<ButtonSpec, Decision>, 3>& buttons) {
  // The box goes back as a raw pointer, so whoever calls a build function directly has to delete
  // it or leave that to a non-null parent.
  auto* box = new ZorvekMessageBox(parent, tone);
  box->setIcon(icon);
  box->setWindowTitle(title);
  box->setText(text);
  DecisionButtons<Decision> map;
  QPushButton* last = nullptr;
  for (const auto& [spec, decision] : buttons) {
    last = box->addButton(spec.text, spec.role);
    map.insert(last, decision);
  }
  // The last button is the reject one: "Mégse".
  box->setDefaultButton(last);
  box->setEscapeButton(last);
  return {box, map};
}

// Runs the box modally; a box left any other way than by a mapped button counts as cancel.
template <typename Decision>
Decision ask(std::pair<ZorvekMessageBox*, DecisionButtons<Decision>> question, Decision cancel) {
  // Deletes the box when the question is answered instead of keeping it until the parent goes. The
  // map's keys point to buttons of this box, so the lookup below has to happen while it still
  // exists.
  const std::unique_ptr<ZorvekMessageBox> box(question.first);
  box->exec();
  // Esc gives the mapped "Mégse" button; a null or unmapped button gives `cancel`.
  return question.second.value(box->clickedButton(), cancel);
}

}  // namespace

std::pair<ZorvekMessageBox*, DecisionButtons<UnsavedChangesDecision>> build_unsaved_changes_dialog(QWidget* parent) {
  return build_question<UnsavedChangesDecision>(
      parent, QStringLiteral("warning"), QMessageBox::Warning,
      QStringLiteral("Nem mentett módosítások – ZORVEK Ridevuz"),
      QStringLiteral("A projektben nem mentett módosítások vannak. Szeretnéd menteni őket?"),
      {{{{QStringLiteral("Mentés"), QMessageBox::AcceptRole}, UnsavedChangesDecision::Save},
        {{QStringLiteral("Mentés nélkül"), QMessageBox::DestructiveRole}, UnsavedChangesDecision::Discard},
        {{QStringLiteral("Mégse"), QMessageBox::RejectRole}, UnsavedChangesDecision::Cancel}}});
}

UnsavedChangesDecision ask_unsaved_changes(QWidget* parent) {
  return ask(build_unsaved_changes_dialog(parent), UnsavedChangesDecision::Cancel);
}

std::pair<ZorvekMessageBox*, DecisionButtons<RecoveryDecision>> build_recovery_dialog(QWidget* parent) {
  return build_question<RecoveryDecision>(
      parent, QStringLiteral("info"), QMessageBox::Question,
      QStringLiteral("Nem mentett munka állítható vissza – ZORVEK Ridevuz"),
      QStringLiteral("A ZORVEK egy korábbi, nem mentett projektállapotot talált.\nSzeretnéd visszaállítani?"),
      {{{{QStringLiteral("Visszaállítás"), QMessageBox::AcceptRole}, RecoveryDecision::Restore},
        {{QStringLiteral("Elvetés"), QMessageBox::DestructiveRole}, RecoveryDecision::Discard},
        {{QStringLiteral("Mégse"), QMessageBox::RejectRole}, RecoveryDecision::Cancel}}});
}

RecoveryDecision ask_recovery(QWidget* parent) { return ask(build_recovery_dialog(parent), RecoveryDecision::Cancel); }

}  // namespace zorvek
