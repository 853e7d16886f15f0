/*
 * Collects one set of changes for several selected lesson cards. Each row pairs a checkbox with a
 * field that starts with the value the cards share, or with a placeholder when they differ.
 * Ticking a row enables its field, and every tick or choice recomputes the submit button and the
 * preview. The dialog changes no card itself: changes() returns the form's state, with a flag per
 * row telling which values were ticked.
 */
#include "ui/lesson_cards/bulk_lesson_card_edit_dialog.h"

#include "application/checks/compound_planning_graph.h"
#include "domain/hungarian_article.h"
#include "ui/lesson_cards/entity_choices.h"
#include "ui/lesson_cards/entity_editor_dialog_shell.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace zorvek {
namespace {

// Doubles as a marker: has_choice() recognises an open choice by this text, so no real entry may
// carry it.
const QString UNCHOSEN = QStringLiteral("— válassz —");

// The value all cards share, or nothing when they disagree (or there is no card).
template <typename Value>
std::optional<Value> common_value(const QList<const LessonCard*>& cards,
                                  const std::function<Value(const LessonCard&)>& read) {
  if (cards.isEmpty()) return std::nullopt;
  // Value may itself be an optional, as for rooms: an empty outer result means the cards differ,
  // while a filled one holding an empty value means that none of them has a room.
  const Value first = read(*cards.first());
  for (const LessonCard* card : cards) {
    if (read(*card) != first) return std::nullopt;
  }
  return first;
}

// A yes-or-no field: the shared value chosen, or "— válassz —" first when the cards disagree.
void fill_flag(ComboField* field, const QString& yes, const QString& no, const std::optional<bool>& shared) {
  // The placeholder exists only for differing cards, which shifts the indexes. A shared "no"
  // selects index 1 of two entries, while without a shared value index 0 is the placeholder and
  // "yes" and "no" follow at 1 and 2.
  if (!shared) field->addItem(UNCHOSEN);
  field->addItem(yes, true);
  field->addItem(no, false);
  field->setCurrentIndex(shared ? (*shared ? 0 : 1) : 0);
}

// Compares text rather than data because the room list's clearing entry carries no data either,
// although it is a real choice.
bool has_choice(const ComboField* field) { return field->currentText() != UNCHOSEN; }

}  // namespace

BulkLessonCardEditDialog::BulkLessonCardEditDialog(const ProjectAggregate& project, const QStringList& card_ids,
                                                   QWidget* parent)
    : QDialog(parent),
      shell(new EntityEditorDialogShell(QStringLiteral("Kijelölt órakártyák módosítása"),
                                        QStringLiteral("Módosítsd egyszerre a kijelölt órakártyák közös adatait."), this,
                                        QStringLiteral("squares-four"))),
      summary(new QLabel(this)),
      room_toggle(new QCheckBox(QStringLiteral("Terem módosítása"), this)),
      room(new ComboField(this)),
      notes_toggle(new QCheckBox(QStringLiteral("Megjegyzés módosítása"), this)),
      notes(new TextField(this)),
      planning_toggle(new QCheckBox(QStringLiteral("Órarendi részvétel módosítása"), this)),
      planning(new ComboField(this)),
      lock_toggle(new QCheckBox(QStringLiteral("Zárolás módosítása"), this)),
      lock(new ComboField(this)),
      daily_load_toggle(new QCheckBox(QStringLiteral("Napi óraszámba számítás módosítása"), this)),
      daily_load(new ComboField(this)),
      preview(new QLabel(this)),
      safety_note(new QLabel(this)),
      cancel_button(new SecondaryButton(QStringLiteral("Mégse"), this)),
      submit_button(new PrimaryButton(QStringLiteral("Kijelölt órakártyák módosítása"), this)),
      project_(project) {
  // Repeated ids are dropped and the first order is kept. An id without a card stays in card_ids_
  // but adds nothing to cards_, from which the shared values are read. cards_ holds pointers, not
  // copies.
  for (const QString& id : card_ids) {
    if (card_ids_.contains(id)) continue;
    card_ids_ << id;
    if (const LessonCard* card = project.lesson_cards.find(id)) cards_ << card;
  }
  setObjectName(QStringLiteral("BulkLessonCardEditDialog"));
  setWindowTitle(QStringLiteral("Kijelölt órakártyák módosítása"));
  setModal(true);
  resize(620, 610);

  auto* layout = vertical_box(this, {22, 20, 22, 18}, 14);
  layout->addWidget(shell);
  const int count = static_cast<int>(cards_.size());
  summary->setObjectName(QStringLiteral("BulkLessonCardSummary"));
  summary->setWordWrap(true);
  summary->setText(QStringLiteral("%1 órakártyát választottál ki. Csak a bejelölt adatok változnak; az órarendi "
                                  "elhelyezések és a KRÉTA-import kapcsolatai megmaradnak.")
                       .arg(count));
  layout->addWidget(summary);

  // Room: the shared room when it is offered, "Terem törlése" when no card has one.
  const std::optional<std::optional<QString>> shared_room =
      common_value<std::optional<QString>>(cards_, [](const LessonCard& card) { return card.room_id; });
  // Has no data on purpose of its meaning: changes() turns missing data into an empty room_id. It
  // stays at index 0 until a placeholder is put before it.
  room->addItem(QStringLiteral("Terem törlése"));
  for (const Room* candidate : by_name(project.rooms)) {
    if (candidate->active) room->addItem(candidate->name, candidate->id);
  }
  // Gives -1 when the cards differ, 0 when none has a room, and otherwise the position of the
  // shared room. findData also returns -1 for a room that is not listed, such as an inactive one,
  // so that case falls back to the placeholder instead of showing a wrong room. If all cards use
  // the second active room, the index is 2.
  const int shared_room_index = !shared_room ? -1 : !*shared_room ? 0 : room->findData(**shared_room);
  if (shared_room_index < 0) {
    room->insertItem(0, UNCHOSEN);
    room->setCurrentIndex(0);
  } else {
    room->setCurrentIndex(shared_room_index);
  }

  const std::optional<QString> shared_notes =
      common_value<QString>(cards_, [](const LessonCard& card) { return card.notes; });
  if (shared_notes) {
    notes->setText(*shared_notes);
  } else {
    // Differing notes leave the field empty with a hint, so no single card's note passes for the
    // common one.
    notes->setPlaceholderText(QStringLiteral("Írd be az új közös megjegyzést…"));
  }
  fill_flag(planning, QStringLiteral("Elhelyezendő az órarendben"), QStringLiteral("Kizárva az órarendi elhelyezésből"),
            common_value<bool>(cards_, [](const LessonCard& card) { return card.planning_enabled; }));
  fill_flag(lock, QStringLiteral("Zárolt"), QStringLiteral("Nem zárolt"),
            common_value<bool>(cards_, [](const LessonCard& card) { return card.is_locked; }));
  fill_flag(daily_load, QStringLiteral("Számítson bele a napi tanórai maximumba"),
            QStringLiteral("Ne számítson bele a napi tanórai maximumba"),
            common_value<bool>(cards_, [](const LessonCard& card) { return card.counts_towards_class_daily_max; }));

  auto* fields_card = new SectionCard(this);
  QGridLayout* grid = add_form_grid(*fields_card, 12);
  // The order here is the order of the grid rows. QWidget is the common type because the notes
  // field is not a combo box.
  const std::pair<QCheckBox*, QWidget*> rows[] = {
      {room_toggle, room}, {notes_toggle, notes}, {planning_toggle, planning}, {lock_toggle, lock},
      {daily_load_toggle, daily_load}};
  int row = 0;
  for (const auto& [toggle, field] : rows) {
    grid->addWidget(toggle, row, 0);
    grid->addWidget(field, row, 1);
    ++row;
    // Fields start disabled to match the unticked boxes. A field keeps its value while disabled,
    // so ticking again brings back what was chosen before.
    field->setEnabled(false);
    toggle->setAccessibleDescription(
        QStringLiteral("Bekapcsolva %1 %2 minden kijelölt órakártyára érvényes.")
            .arg(hungarian_article(toggle->text()), toggle->text().toLower()));
    connect(toggle, &QCheckBox::toggled, this, [this, field](bool checked) {
      run_guarded("BulkLessonCardEditDialog toggle", [&] {
        field->setEnabled(checked);
        update_submit_state();
      });
    });
  }
  room_toggle->setFocusPolicy(Qt::TabFocus);
  notes_toggle->setFocusPolicy(Qt::TabFocus);
  // Connected after the lists are filled, so filling them does not trigger updates on a half-built
  // form. The notes field is left out because its text has no influence on the submit button or
  // the count.
  for (ComboField* field : {room, planning, lock, daily_load}) {
    connect(field, &QComboBox::currentIndexChanged, this,
            guarded("BulkLessonCardEditDialog choice", [this] { update_submit_state(); }));
  }
  layout->addWidget(fields_card);

  preview->setObjectName(QStringLiteral("BulkLessonCardChangePreview"));
  preview->setWordWrap(true);
  layout->addWidget(preview);
  safety_note->setObjectName(QStringLiteral("BulkLessonCardSafetyNote"));
  safety_note->setWordWrap(true);
  safety_note->setText(QStringLiteral(
      "A ZORVEK a módosítások véglegesítése előtt minden kijelölt órakártyát ellenőriz. Kötelező szabály megsértése "
      "esetén egyik órakártya sem változik."));
  layout->addWidget(safety_note);
  add_closing_buttons(*this, layout, cancel_button, submit_button);
  submit_button->setAccessibleName(QStringLiteral("%1 órakártya tömeges módosítása").arg(count));
  // Sets the first state explicitly: with no box ticked the submit button starts disabled, and the
  // preview gets its text.
  update_submit_state();
}

// Counts the selected cards plus those bound to them, the latter only while the planning row is
// ticked. With A and B selected and a unit of B, C and D, the result is 4; without that tick it is
// 2. The graph is compiled anew on each call, so while the row is ticked every form update pays
// for it.
int BulkLessonCardEditDialog::affected_count() const {
  QSet<QString> affected(card_ids_.begin(), card_ids_.end());
  if (planning_toggle->isChecked()) {
    const CompoundPlanningGraph graph = compile_compound_planning_graph(project_);
    for (const CompoundPlanningComponent& unit : graph.components) {
      const bool touches = std::any_of(unit.card_ids.begin(), unit.card_ids.end(),
                                       [&affected](const QString& id) { return affected.contains(id); });
      // The whole unit is added at the first hit; the set keeps cards that were already selected
      // from counting twice.
      if (touches) affected.unite(QSet<QString>(unit.card_ids.begin(), unit.card_ids.end()));
    }
  }
  return static_cast<int>(affected.size());
}

void BulkLessonCardEditDialog::update_submit_state() {
  const std::pair<QCheckBox*, ComboField*> choices[] = {
      {room_toggle, room}, {planning_toggle, planning}, {lock_toggle, lock}, {daily_load_toggle, daily_load}};
  // A ticked notes row is enough by itself, since an empty note is a valid new value.
  bool any = notes_toggle->isChecked();
  bool chosen = true;
  for (const auto& [toggle, field] : choices) {
    // Unticked rows are skipped, so a placeholder left in one of them does not block the submit
    // button.
    if (!toggle->isChecked()) continue;
    any = true;
    chosen = chosen && has_choice(field);
  }
  // Needs at least one ticked row and a real choice in each ticked combo. Ticking only the room
  // row while it shows the placeholder keeps the button disabled.
  submit_button->setEnabled(any && chosen);
  const int selected = static_cast<int>(card_ids_.size());
  const int affected = affected_count();
  QString text = QStringLiteral("Előnézet: %1 órakártya módosul egyetlen visszavonható műveletben.").arg(affected);
  // For 2 selected and 4 affected cards the extra sentence names the 2 linked ones; with equal
  // numbers it is left out.
  if (affected > selected) {
    text += QStringLiteral(" A kötelező kapcsolatok miatt %1 kapcsolt kártya is érintett.").arg(affected - selected);
  }
  preview->setText(text);
}

// Values are filled in for unticked rows too, so a value counts only together with its set_ flag.
BulkLessonCardChanges BulkLessonCardEditDialog::changes() const {
  BulkLessonCardChanges result{
      .set_room = room_toggle->isChecked(),
      .room_id = room->currentData().isValid() ? std::optional<QString>(room->currentData().toString()) : std::nullopt,
      .set_notes = notes_toggle->isChecked(),
      .notes = notes->text(),
      .set_planning_enabled = planning_toggle->isChecked(),
      .set_locked = lock_toggle->isChecked(),
      .set_counts_towards_class_daily_max = daily_load_toggle->isChecked(),
  };
  // The placeholder has no data, and toBool() would read that as false, the same as a chosen "no".
  // Without a choice the field therefore keeps the struct's own initial value.
  if (has_choice(planning)) result.planning_enabled = planning->currentData().toBool();
  if (has_choice(lock)) result.is_locked = lock->currentData().toBool();
  if (has_choice(daily_load)) result.counts_towards_class_daily_max = daily_load->currentData().toBool();
  return result;
}

}  // namespace zorvek
