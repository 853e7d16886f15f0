/*
 * Builds the modal start dialog from an options value and keeps its widgets consistent while the
 * user chooses scope and depth. The constructor fills both selectors, connects the signals and
 * then runs the first update by hand. A new scope kind stores the selection of the old one,
 * refills the entity list and ends in update_start_button, which sets the button and has
 * show_scope_count rewrite the count. choice_is_valid is the shared gate for the button, the count
 * and accept. The selection lives in the list rows, so shown_key_ must match the kind whose rows
 * are listed.
 */
#include "ui/planning/planning_mode_dialog.h"

#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/theme/style_template.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zorvek {
namespace {

// Entity rows keep their id under this role, written in change_scope_kind and read back in
// selected_scope_ids; the row's text is just the label.
constexpr int ENTITY_ID_ROLE = Qt::UserRole;
constexpr int MINIMUM_WIDTH = 560;
constexpr int SIDE_MARGIN = 20;

// The ${...} names are filled in by fill_style_template before the sheet is set. The rules match
// by object name, so renaming a widget without its selector drops its look. The :selected:!focus
// selector keeps chosen rows in the same colours while the focus is elsewhere, such as in the
// search field.
const char* const DIALOG_STYLE = R"(
QDialog#PlanningModeDialog { background: ${page}; }
QLabel#PlanningModeDialogTitle { color: ${text_primary}; font-size: 18px; font-weight: 600; }
QLabel#PlanningModeDialogIntro, QLabel#PlanningModeDescription { color: ${text_secondary}; }
QLabel#PlanningScopeCount { color: ${text_primary}; font-weight: 600; }
QLabel#PlanningRegenerationSummary { color: ${teal_700}; background: ${info_surface}; border: 1px solid ${border_focus}; border-radius: 8px; padding: 9px 11px; }
QFrame#PlanningStartSection { background: ${muted}; border: 1px solid ${border_default}; border-radius: 8px; }
QLabel#PlanningStartLabel { color: ${text_primary}; font-weight: 600; }
QListWidget#PlanningStartScopeEntities { border: 1px solid ${border_default}; border-radius: 7px; background: ${panel}; }
QListWidget#PlanningStartScopeEntities:focus { border: 1px solid ${border_focus}; }
QListWidget#PlanningStartScopeEntities::item { color: ${text_primary}; padding: 4px 6px; border-left: 3px solid transparent; }
QListWidget#PlanningStartScopeEntities::item:hover:!selected { background: ${hover}; }
QListWidget#PlanningStartScopeEntities::item:selected, QListWidget#PlanningStartScopeEntities::item:selected:!focus { color: ${text_primary}; background: ${selected}; border-left: 3px solid ${teal_600}; font-weight: 600; }
QListWidget#PlanningStartScopeEntities::item:selected:disabled { color: ${text_muted}; background: ${selected}; border-left: 3px solid ${teal_600}; font-weight: 600; }
)";

// The kinds whose cards are fixed by the kind itself: the unplaced-only choice does not apply.
bool is_fixed_scope(const QString& key) { return key == u"days" || key == u"selected"; }

// A framed section of the dialog, opened by its title.
QFrame* start_section(const QString& title, QWidget* parent) {
  // The constructor casts this frame's layout to QVBoxLayout without a check, so the layout class
  // here must stay the same.
  auto* frame = new QFrame(parent);
  frame->setObjectName(QStringLiteral("PlanningStartSection"));
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(7);
  layout->addWidget(plain_text_label(QStringLiteral("PlanningStartLabel"), title, frame));
  return frame;
}

// Folded for a case-insensitive match, with every run of whitespace as one blank.
QString folded_search_text(const QString& text) {
  // Static, so the pattern is built once. Skipping empty parts drops leading and trailing blanks
  // too: "  9.A   mat " becomes "9.a mat", and blanks alone give an empty string.
  static const QRegularExpression WHITESPACE(QStringLiteral("\\s+"));
  return case_folded(text).split(WHITESPACE, Qt::SkipEmptyParts).join(u' ');
}

}  // namespace

// The initialisers run in the order of declaration in the class, which puts options_ after the
// widgets. The summary and the action label are therefore read from options before it is moved
// from; declaring options_ above them would break that.
PlanningModeDialog::PlanningModeDialog(PlanningModeDialogOptions options, QWidget* parent)
    : QDialog(parent),
      title(plain_label(QStringLiteral("PlanningModeDialogTitle"), this)),
      introduction(wrapped_plain_label(
          QStringLiteral("PlanningModeDialogIntro"),
          QStringLiteral("Válaszd ki az érintett órákat és a keresés alaposságát. A projekt csak a kész terv külön "
                         "alkalmazásakor változik."),
          this)),
      regeneration_summary(wrapped_plain_label(QStringLiteral("PlanningRegenerationSummary"),
                                               options.regeneration_summary, this)),
      scope_selector(new ComboField(this, true)),
      search_field(new SearchField(QStringLiteral("Keresés a választható elemek között…"), this, true)),
      entities(new PlanningSelectionList(this)),
      selection_hint(wrapped_plain_label(QStringLiteral("PlanningSelectionHint"),
                                         QStringLiteral("Válassz legalább egy elemet. Több elem is kijelölhető."),
                                         this)),
      unplaced_only(new QCheckBox(QStringLiteral("Csak jelenleg elhelyezetlen órák"), this)),
      scope_count(wrapped_plain_label(QStringLiteral("PlanningScopeCount"), QString(), this)),
      depth_selector(new ComboField(this, true)),
      depth_description(wrapped_plain_label(QStringLiteral("PlanningModeDescription"), QString(), this)),
      cancel_button(new SecondaryButton(QStringLiteral("Mégse"), this)),
      start_button(new PrimaryButton(options.action_label, this)),
      options_(std::move(options)) {
  setObjectName(QStringLiteral("PlanningModeDialog"));
  setWindowTitle(QStringLiteral("Tervezés indítása"));
  setModal(true);
  setStyleSheet(fill_style_template(QString::fromUtf8(DIALOG_STYLE), style_values()));
  // Must precede the change_scope_kind call at the end, which looks up the preselected ids under
  // the kind it opens.
  remembered_ids_.insert(options_.initial_scope_key, options_.initial_selected_ids);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(SIDE_MARGIN, 18, SIDE_MARGIN, 18);
  layout->setSpacing(12);
  // The dialog always takes the size of its contents; the strut keeps it at least 560 px wide.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // 560 - 2 * 20 = 520 px for the contents; the side margins add the other 40.
  layout->addStrut(MINIMUM_WIDTH - 2 * SIDE_MARGIN);

  title->setText(QStringLiteral("Tervezés indítása"));
  layout->addWidget(title);
  layout->addWidget(introduction);
  regeneration_summary->setAccessibleName(QStringLiteral("A teljes újragenerálás biztonsági összefoglalója"));
  regeneration_summary->setVisible(!options_.regeneration_summary.isEmpty());
  layout->addWidget(regeneration_summary);

  QFrame* scope_section = start_section(QStringLiteral("Érintett órák köre"), this);
  auto* scope_layout = static_cast<QVBoxLayout*>(scope_section->layout());
  const QList<PlanningChoice> scope_options =
      options_.scope_options.isEmpty()
          ? QList<PlanningChoice>{{.label = QStringLiteral("Aktuális órarendi nézet"), .value = QStringLiteral("view")}}
          : options_.scope_options;
  // The key travels as item data, which findData and selected_scope_key use, so a label can be
  // reworded without touching the logic.
  for (const PlanningChoice& option : scope_options) scope_selector->addItem(option.label, option.value);
  // An initial kind that is not offered opens on the first one.
  const int initial_option = std::max(0, scope_selector->findData(options_.initial_scope_key));
  scope_selector->setCurrentIndex(initial_option);
  scope_selector->setEnabled(!options_.scope_locked);
  scope_selector->setAccessibleName(QStringLiteral("A tervezésben érintett órák köre"));
  scope_layout->addWidget(scope_selector);
  search_field->setAccessibleName(QStringLiteral("Keresés az érintett elemek között"));
  scope_layout->addWidget(search_field);
  entities->setObjectName(QStringLiteral("PlanningStartScopeEntities"));
  entities->setSelectionMode(QAbstractItemView::MultiSelection);
  entities->setMaximumHeight(140);
  entities->setAccessibleName(QStringLiteral("A tervezésben érintett elemek"));
  scope_layout->addWidget(entities);
  scope_layout->addWidget(selection_hint);
  unplaced_only->setChecked(options_.unplaced_only);
  unplaced_only->setEnabled(!options_.scope_locked);
  unplaced_only->setAccessibleDescription(
      QStringLiteral("Bekapcsolva a már elhelyezett órák változatlanok maradnak. Kikapcsolva a kijelölt kör nem "
                     "zárolt órái új helyet kaphatnak."));
  scope_layout->addWidget(unplaced_only);
  scope_count->setAccessibleName(QStringLiteral("A tervezésben érintett órák száma"));
  scope_count->setVisible(static_cast<bool>(options_.describe_scope));
  scope_layout->addWidget(scope_count);
  layout->addWidget(scope_section);

  QFrame* depth_section = start_section(QStringLiteral("Keresés alapossága"), this);
  auto* depth_layout = static_cast<QVBoxLayout*>(depth_section->layout());
  // Depth entries carry no item data: a row's position is its index in PLANNING_MODE_OPTIONS,
  // which selected_index and show_depth_description rely on. Sorting this selector would break
  // that link.
  for (const PlanningDepthOption& option : PLANNING_MODE_OPTIONS) depth_selector->addItem(option.label.toString());
  depth_selector->setCurrentIndex(valid_planning_depth_index(options_.current_index));
  depth_selector->setAccessibleName(QStringLiteral("Tervezési alaposság"));
  depth_layout->addWidget(depth_selector);
  depth_layout->addWidget(depth_description);
  layout->addWidget(depth_section);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_button);
  start_button->set_icon_kind(QStringLiteral("magic-wand"));
  start_button->setDefault(true);
  buttons->addWidget(start_button);
  layout->addLayout(buttons);

  // Connected after the widgets got their first values, so setting those ran none of these
  // handlers; the two calls at the end do the first update instead.
  connect(scope_selector, &QComboBox::currentIndexChanged, this,
          [this] { run_guarded("PlanningModeDialog scope kind", [&] { change_scope_kind(); }); });
  connect(entities, &QListWidget::itemSelectionChanged, this,
          [this] { run_guarded("PlanningModeDialog selection", [&] { update_start_button(); }); });
  connect(unplaced_only, &QCheckBox::toggled, this,
          [this] { run_guarded("PlanningModeDialog unplaced only", [&] { show_scope_count(); }); });
  connect(search_field, &QLineEdit::textChanged, this, [this](const QString& text) {
    run_guarded("PlanningModeDialog search", [&] { filter_entities(text); });
  });
  connect(depth_selector, &QComboBox::currentIndexChanged, this,
          [this] { run_guarded("PlanningModeDialog depth", [&] { show_depth_description(); }); });
  connect(cancel_button, &QPushButton::clicked, this, [this] { run_guarded("PlanningModeDialog cancel", [&] { reject(); }); });
  connect(start_button, &QPushButton::clicked, this, [this] { run_guarded("PlanningModeDialog start", [&] { accept(); }); });

  show_depth_description();
  change_scope_kind();
}

// A combo box without a current entry reports -1; the clamp turns that into 0, so the result can
// index the depth table.
int PlanningModeDialog::selected_index() const { return std::max(0, depth_selector->currentIndex()); }

QString PlanningModeDialog::selected_scope_key() const {
  const QString key = scope_selector->currentData().toString();
  // With no current entry the data is an invalid QVariant, whose text is empty; the key of the
  // constructor's fallback entry then stands in.
  return key.isEmpty() ? QStringLiteral("view") : key;
}

QStringList PlanningModeDialog::selected_scope_ids() const {
  QStringList ids;
  for (int row = 0; row < entities->count(); ++row) {
    const QListWidgetItem* item = entities->item(row);
    if (item->isSelected()) ids.push_back(item->data(ENTITY_ID_ROLE).toString());
  }
  return sorted_distinct(ids);
}

bool PlanningModeDialog::unplaced_only_selected() const { return unplaced_only->isChecked(); }

// The start button ends here, so the choice is checked again besides the button's enabled state.
// An invalid choice leaves the dialog open without a message.
void PlanningModeDialog::accept() {
  run_guarded("PlanningModeDialog accept", [&] {
    if (choice_is_valid()) QDialog::accept();
  });
}

// Looks up shown_key_, not the selector, so change_scope_kind must update that key before it asks.
// A kind mapped to an empty list counts as one without a list.
bool PlanningModeDialog::shown_kind_has_list() const {
  const auto found = options_.scope_entities_by_key.constFind(shown_key_);
  return found != options_.scope_entities_by_key.cend() && !found->isEmpty();
}

bool PlanningModeDialog::choice_is_valid() const { return !shown_kind_has_list() || !selected_scope_ids().isEmpty(); }

void PlanningModeDialog::change_scope_kind() {
  // Runs before shown_key_ changes and the rows are cleared, since the current selection exists
  // only in those rows. On the constructor's call shown_key_ is still empty, so the preselected
  // ids are not overwritten. Example: two rows picked under "days", then "view", then "days" again
  // brings both back.
  if (!shown_key_.isEmpty()) remembered_ids_.insert(shown_key_, selected_scope_ids());
  shown_key_ = selected_scope_key();
  {
    // One update of the button and the hint for the whole list, not one per row.
    const QSignalBlocker blocker(entities);
    entities->clear();
    const QStringList remembered = remembered_ids_.value(shown_key_);
    const QSet<QString> selected(remembered.begin(), remembered.end());
    for (const PlanningChoice& entity : options_.scope_entities_by_key.value(shown_key_)) {
      // Passing the list as parent appends the row and gives the list ownership, so a later
      // clear() deletes it. The row has to be in the list before setSelected, which acts through
      // the view.
      auto* row = new QListWidgetItem(entity.label, entities);
      row->setData(ENTITY_ID_ROLE, entity.value);
      row->setSelected(selected.contains(entity.value));
    }
  }
  const bool has_list = shown_kind_has_list();
  search_field->setVisible(has_list);
  entities->setVisible(has_list);
  selection_hint->setVisible(has_list);
  // Unticking emits toggled and so refreshes the count once before update_start_button does. Going
  // back to another kind leaves the box unticked.
  if (is_fixed_scope(shown_key_)) unplaced_only->setChecked(false);
  // The lock check keeps the box disabled as the constructor left it; enabling by kind alone would
  // undo scope_locked.
  if (!options_.scope_locked) unplaced_only->setEnabled(!is_fixed_scope(shown_key_));
  update_start_button();
  // Deferred to the event loop, so the layout can first take in the widgets shown or hidden above.
  // With this as context the call is dropped if the dialog is destroyed before then.
  QTimer::singleShot(0, this, [this] { run_guarded("PlanningModeDialog resize", [&] { adjustSize(); }); });
}

void PlanningModeDialog::update_start_button() {
  const bool valid = choice_is_valid();
  start_button->setEnabled(valid);
  // Placed before the early return, because a kind without a list needs its count refreshed as
  // well.
  show_scope_count();
  if (!shown_kind_has_list()) return;
  selection_hint->setText(valid ? QStringLiteral("%1 elem kijelölve. Több elem is kijelölhető.").arg(selected_scope_ids().size())
                                : QStringLiteral("Válassz legalább egy elemet a folytatáshoz."));
}

void PlanningModeDialog::show_scope_count() {
  if (!options_.describe_scope) return;
  // An invalid choice empties the label, so the callback is not asked to describe a listed kind
  // with no ids.
  if (!choice_is_valid()) {
    scope_count->clear();
    return;
  }
  QStringList names;
  for (int row = 0; row < entities->count(); ++row) {
    if (entities->item(row)->isSelected()) names.push_back(entities->item(row)->text());
  }
  QString name;
  if (names.size() > 3) {
    // Five selected names give the first three and "és még 2"; exactly three are listed in full.
    // The two-argument arg() replaces both markers in one pass, so a "%2" inside an entity's name
    // stays as text.
    name = QStringLiteral("%1 és még %2").arg(names.mid(0, 3).join(QStringLiteral(", ")), QString::number(names.size() - 3));
  } else {
    name = names.join(QStringLiteral(", "));
  }
  // The names are joined in row order while the ids come sorted, so the callback must not pair
  // them by position.
  scope_count->setText(options_.describe_scope(selected_scope_key(), selected_scope_ids(), unplaced_only->isChecked(),
                                               name, scope_selector->currentText()));
}

void PlanningModeDialog::filter_entities(const QString& search_text) {
  // A search of blanks alone folds to nothing and shows every row again. Hiding leaves the
  // selection untouched, so a chosen row that the search hides still counts.
  const QString wanted = folded_search_text(search_text);
  for (int row = 0; row < entities->count(); ++row) {
    QListWidgetItem* item = entities->item(row);
    item->setHidden(!wanted.isEmpty() && !case_folded(item->text()).contains(wanted));
  }
}

void PlanningModeDialog::show_depth_description() {
  depth_description->setText(PLANNING_MODE_OPTIONS[static_cast<std::size_t>(selected_index())].description.toString());
}

}  // namespace zorvek
