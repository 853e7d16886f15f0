/*
 * Turns one entry into a two-part widget: a description of the decision beside either class chips
 * with a picker or a combo box of project entities. The widgets are filled once from the stored
 * copy of the entry and are not updated later, so a changed entry calls for a new card. User
 * actions leave as signals that carry the entry's source_cell_id and, for classes, the list the
 * card was showing, from which the receiver can work out the new choice. The class popup is built
 * on first use and then reused.
 */
#include "ui/import/teaching_assignment_relation_card.h"

#include "ui/import/persistent_selection_popup.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/flow_layout.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/icons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvek {

TeachingAssignmentRelationCard::TeachingAssignmentRelationCard(TeachingAssignmentRelationEntry entry, QWidget* parent) : QFrame(parent), entry_(std::move(entry)) {
  setObjectName(QStringLiteral("TeachingAssignmentRelationCard"));
  setMinimumHeight(96);
  setAccessibleName(entry_.accessible_name);
  auto* row = horizontal_box(this, {14, 11, 12, 12}, 14);
  // The stretch factors share the width 5 to 8, but build_details holds its part between 220 and
  // 310. Of 1000 pixels its share would be about 385, so it stops at 310 and the relation part
  // takes the rest.
  row->addWidget(build_details(), 5);
  auto* divider = named(new QFrame(this), QStringLiteral("TeachingAssignmentRelationDivider"));
  divider->setFrameShape(QFrame::VLine);
  row->addWidget(divider);
  row->addWidget(build_relation(), 8);
}

QWidget* TeachingAssignmentRelationCard::build_details() {
  auto* details = named(new QWidget(this), QStringLiteral("TeachingAssignmentRelationDetails"));
  details->setMinimumWidth(220);
  details->setMaximumWidth(310);
  auto* column = vertical_box(details, {0, 0, 0, 0}, 4);
  auto* title = plain_text_label(QStringLiteral("TeachingAssignmentRelationCardTitle"), entry_.title, details);
  title->setWordWrap(true);
  auto* context = plain_text_label(QStringLiteral("TeachingAssignmentRelationCardContext"), entry_.context, details);
  context->setWordWrap(true);
  auto* affected_row = new QHBoxLayout();
  affected_row->setSpacing(6);
  auto* icon = named(new QLabel(details), QStringLiteral("TeachingAssignmentRelationAffectedIcon"));
  icon->setFixedSize(16, 16);
  icon->setPixmap(zorvek_icon(QStringLiteral("calendar"), IconRole::Inline, QStringLiteral("#527096")).pixmap(14, 14));
  affected_row->addWidget(icon);
  affected_row->addWidget(plain_text_label(QStringLiteral("TeachingAssignmentRelationAffected"),
                                           QStringLiteral("%1 órakártyát érint").arg(entry_.affected), details),
                          1);
  column->addWidget(title);
  column->addWidget(context);
  column->addLayout(affected_row);
  column->addStretch(1);
  return details;
}

QWidget* TeachingAssignmentRelationCard::build_relation() {
  auto* relation = new QWidget(this);
  auto* column = vertical_box(relation, {0, 0, 0, 0}, 8);
  auto* header = new QHBoxLayout();
  header->setSpacing(8);
  header->addWidget(plain_text_label(
      QStringLiteral("TeachingAssignmentRelationFieldLabel"),
      entry_.group_relation ? QStringLiteral("Kapcsolt osztályok") : QStringLiteral("Kapcsolt projektadat"), relation));
  header->addStretch(1);
  auto* status = plain_text_label(
      QStringLiteral("TeachingAssignmentRelationStatus"),
      entry_.suggestion ? QStringLiteral("Javasolt kapcsolat") : QStringLiteral("Jóváhagyásra vár"), relation);
  status->setProperty("statusTone", entry_.suggestion ? QStringLiteral("suggestion") : QStringLiteral("pending"));
  header->addWidget(status);
  auto* delete_button = named(new QToolButton(relation), QStringLiteral("TeachingAssignmentRelationDelete"));
  delete_button->setIcon(zorvek_icon(QStringLiteral("trash"), IconRole::Inline, QStringLiteral("#C9363E"), QStringLiteral("#A8242C")));
  delete_button->setToolTip(QStringLiteral("Csoport kihagyása az importból"));
  // The accessible name is joined with "; " and starts with the group or class, so its first
  // section names the card briefly: "9.a; tanár; matematika" gives "9.a törlése az importból".
  const QString name = entry_.accessible_name.section(QStringLiteral("; "), 0, 0);
  delete_button->setAccessibleName(QStringLiteral("%1 törlése az importból").arg(name));
  // Sends just the first cell of the decision; the page looks up the entry's cell_ids to exclude
  // the others with it.
  connect(delete_button, &QToolButton::clicked, this, [this] { emit deleteRequested(entry_.source_cell_id); });
  header->addWidget(delete_button);
  column->addLayout(header);
  if (entry_.group_relation) {
    add_group_controls(relation);
  } else {
    add_entity_picker(relation);
  }
  return relation;
}

// Expects column to have its layout already, as build_relation arranges, because the finished row
// is added through column->layout().
void TeachingAssignmentRelationCard::add_group_controls(QWidget* column) {
  auto* flow_host = new QWidget(column);
  auto* flow = new FlowLayout(flow_host, 5, 5);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const auto& [id, class_name] : entry_.chips) {
    auto* chip = new SecondaryButton(class_name + QStringLiteral("  ×"), flow_host, QStringLiteral("compact"));
    chip->setObjectName(QStringLiteral("TeachingAssignmentRelationChip"));
    chip->setToolTip(QStringLiteral("%1 eltávolítása").arg(class_name));
    // The shown list goes along so that the page can subtract from what the user saw: with a and b
    // shown, removing a leaves a draft of b.
    connect(chip, &QPushButton::clicked, this, [this, class_id = id] { emit chipRemoved(entry_.source_cell_id, class_id, entry_.shown_class_ids); });
    flow->addWidget(chip);
  }
  auto* picker = new SecondaryButton(QStringLiteral("Osztály hozzáadása"), flow_host, QStringLiteral("compact"));
  picker->setObjectName(QStringLiteral("TeachingAssignmentRelationMultiPicker"));
  picker->setIcon(zorvek_icon(QStringLiteral("plus"), IconRole::Inline, QStringLiteral("#08766D")));
  picker->setIconSize(QSize(15, 15));
  picker->setMinimumWidth(150);
  picker->setMaximumWidth(190);
  picker->setAccessibleName(QStringLiteral("Forrásosztály hozzáadása a csoporthoz"));
  if (entry_.options.empty()) {
    picker->setText(QStringLiteral("Nincs választható osztály"));
    picker->setEnabled(false);
    picker->setAccessibleName(QStringLiteral("A csoporthoz minden osztály hozzá van adva"));
  }
  connect(picker, &QPushButton::clicked, this, [this] { run_guarded("TeachingAssignmentRelationCard::picker", [&] { open_class_popup(); }); });
  // Kept in a member because open_class_popup uses the button both as the popup's parent and as
  // the place to show it.
  class_picker = picker;
  flow->addWidget(picker);
  auto* create = new SecondaryButton(QStringLiteral("Hiányzó osztály létrehozása"), flow_host, QStringLiteral("compact"));
  create->setAccessibleDescription(QStringLiteral("A logikai osztály csak az import végső jóváhagyásakor kerül a projektbe."));
  connect(create, &QPushButton::clicked, this, [this] { emit logicalClassRequested(entry_.source_cell_id, entry_.shown_class_ids); });
  create_class = create;
  flow->addWidget(create);
  auto* approve = new PrimaryButton(QStringLiteral("Kapcsolat jóváhagyása"), flow_host, QStringLiteral("compact"));
  // A group needs at least one class, so approval stays disabled without chips. The button is not
  // updated afterwards; a changed draft brings a new card with its own state.
  approve->setEnabled(!entry_.chips.empty());
  connect(approve, &QPushButton::clicked, this, [this] { emit confirmRequested(entry_.source_cell_id, entry_.shown_class_ids); });
  confirm = approve;
  flow->addWidget(approve);
  column->layout()->addWidget(flow_host);
}

void TeachingAssignmentRelationCard::add_entity_picker(QWidget* column) {
  auto* choice = new ComboField(column, true);
  // The prompt row carries an empty id, which the handler below takes as no choice.
  choice->addItem(QStringLiteral("Kapcsolat kiválasztása…"), QString());
  for (const auto& [id, entity_name] : entry_.options) choice->addItem(entity_name, id);
  // activated fires on the user's choice and not on changes made by code, so filling the list
  // reports nothing.
  connect(choice, &QComboBox::activated, this, [this, choice](int index) {
    const QString target = choice->itemData(index).toString();
    if (!target.isEmpty()) emit entityPicked(entry_.source_cell_id, entry_.entity_type, target);
  });
  column->layout()->addWidget(choice);
}

// Builds the popup once per card. Its options cannot go stale, because a change of the offered or
// shown classes changes the entry and so replaces the card.
void TeachingAssignmentRelationCard::open_class_popup() {
  if (class_popup == nullptr) {
    // As a child of the picker, the popup is destroyed together with it and so with the card.
    class_popup = new PersistentSelectionPopup(class_picker);
    for (const auto& [id, class_name] : entry_.options) {
      auto* option = named(new QCheckBox(class_name), QStringLiteral("TeachingAssignmentRelationClassOption"));
      option->setAccessibleName(QStringLiteral("%1 osztály kapcsolása").arg(class_name));
      // Ticked before toggled is connected; otherwise the initial state would be reported as if
      // the user had chosen it.
      option->setChecked(entry_.shown_class_ids.contains(id));
      // Each tick is reported at once, while shown_class_ids keeps the state from before the popup
      // opened. That list is what a cancel goes back to.
      connect(option, &QCheckBox::toggled, this, [this, class_id = id](bool checked) {
        emit draftClassToggled(entry_.source_cell_id, class_id, checked, entry_.shown_class_ids);
      });
      class_popup->add_option(option);
      class_options_.push_back({id, option});
    }
    connect(class_popup, &PersistentSelectionPopup::selectionFinished, this, [this](bool accepted) {
      // A cancelled choice may leave this card as it was; its ticks go back with the draft.
      if (!accepted) {
        for (const auto& [id, option] : class_options_) {
          // Without the blocker, putting a tick back would emit toggled and be reported as a new
          // draft change.
          const QSignalBlocker blocker(option);
          option->setChecked(entry_.shown_class_ids.contains(id));
        }
      }
      // Comes after the ticks are restored, and hands over the unchanged list so that the page can
      // put its own draft back on a cancel.
      emit classMenuFinished(entry_.source_cell_id, accepted, entry_.shown_class_ids);
    });
  }
  class_popup->show_for(class_picker);
}

}  // namespace zorvek
