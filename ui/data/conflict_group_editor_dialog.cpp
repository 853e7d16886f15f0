/*
 * Builds the editor window page by page and turns what is typed and ticked into a
 * ConflictGroupPlan. The constructor creates the widgets, then load() fills them from the project
 * and, when editing, from the stored rule. The widgets themselves hold the working state: draft()
 * reads them afresh whenever validation, planning or the summary needs it. next() drives the flow,
 * checking a step before leaving it and setting plan just before accept() on the last one. The
 * deactivate and delete actions bypass the steps and set plan from the stored rule, so a caller
 * should read plan after acceptance.
 */
#include "ui/data/conflict_group_editor_dialog.h"

#include "application/project/project_service.h"
#include "domain/errors.h"
#include "domain/student_conflict_pairs.h"
#include "domain/user_failure_text.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/data/editor_frame.h"
#include "ui_system/components/checked_item_values.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/tokens.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>

namespace zorvek {

// The header's extern declaration, included above, gives this constant external linkage. A
// namespace-level const is otherwise private to its source file, and other users of the text would
// fail to link.
const QString CONFLICT_GROUP_HELP_TEXT = QStringLiteral(
    "Az itt összekapcsolt csoportokban lehetnek közös tanulók, ezért a foglalkozásaik nem kerülhetnek azonos "
    "időpontra. A ZORVEK ehhez nem tárol tanulói személyes adatokat.");

namespace {

// Extra data kept on each member row next to the group id, which sits under Qt::UserRole itself.
// load() writes both roles and filter_members() reads them, so filtering needs no lookup in the
// project.
constexpr int SEARCH_ROLE = Qt::UserRole + 1;
constexpr int ACTIVE_ROLE = Qt::UserRole + 2;

const EditorSpacing CONFLICT_GROUP_EDITOR_SPACING{.footer = {20, 12, 20, 12}};

// Creates one scrollable page and hands back two things: the scroll area as the result, and the
// layout to fill through content. The constructor passes the same pointer for its three pages, so
// each call redirects it and a page must be filled before the next one is created.
QScrollArea* scroll_page(QVBoxLayout*& content) {
  auto* scroll = named(new QScrollArea(), QStringLiteral("ConflictGroupLocalScroll"));
  // The body follows the width of the viewport, which is what lets the pages do without a
  // horizontal scroll bar.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget();
  content = vertical_box(body, {4, 4, 8, 4}, 12);
  // The scroll area takes ownership of the body here. The layout is created beforehand because
  // QScrollArea expects it to be in place when the widget is set.
  scroll->setWidget(body);
  return scroll;
}

}  // namespace

// Keeps its own copy of the rule but only references to the service and the project service, so
// those two must outlive the dialog. An empty rule means a new conflict group; a filled one
// switches the window title, the loaded values and the kind of plan that is built.
ConflictGroupEditorDialog::ConflictGroupEditorDialog(ConflictGroupService& service, const ProjectService& projects,
                                                     QWidget* parent, const std::optional<TimetableRule>& rule)
    : QDialog(parent), service_(service), projects_(projects), rule_(rule) {
  EditorScaffold scaffold(this, QStringLiteral("ConflictGroupEditorDialog"),
                          {.window_title = rule ? QStringLiteral("Konfliktuscsoport szerkesztése")
                                                : QStringLiteral("Új konfliktuscsoport"),
                           .title = QStringLiteral("Konfliktuscsoport"),
                           .subtitle = CONFLICT_GROUP_HELP_TEXT,
                           .icon_key = QStringLiteral("relationships")},
                          CONFLICT_GROUP_EDITOR_SPACING);
  // Fits the window to the screen within fixed bounds: 620 to 820 wide and 520 to 600 high. An
  // available area of 800 x 560 gives 720 x 520, since 560 - 70 = 490 is raised to the lower
  // bound. Without a primary screen the size is left to Qt.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    resize(std::min(820, std::max(620, area.width() - 80)), std::min(600, std::max(520, area.height() - 70)));
  }
  // The colours go in through one arg() call with eleven values, so %10 and %11 are read as
  // two-digit markers and a marker such as %4 or %7 can be used several times. The selectors rely
  // on the object names given to the widgets below; renaming one there drops its style.
  setStyleSheet(QStringLiteral(
      "#ConflictGroupEditorDialog { background: %1; }"
      "QLabel#ConflictGroupStep { color: %2; padding: 5px 9px; border-radius: 6px; }"
      "QLabel#ConflictGroupStep[active=\"true\"] { color: %3; background: %4; font-weight: 600; }"
      "QLabel#ConflictGroupHelp { color: %5; }"
      "QListWidget#ConflictGroupMemberList { background: %6; color: %7; border: 1px solid %8; border-radius: 8px; outline: none; }"
      "QListWidget#ConflictGroupMemberList::item { min-height: 44px; padding: 6px 9px; border-bottom: 1px solid %9; }"
      "QListWidget#ConflictGroupMemberList::item:selected { background: %4; color: %7; border-left: 3px solid %10; }"
      "QListWidget#ConflictGroupMemberList:focus { border: 2px solid %11; }"
      "QLabel#ConflictGroupDeltaSummary { background: %6; color: %7; border: 1px solid %8; border-radius: 8px; padding: 16px; }")
                    .arg(QString(COLORS.app), QString(COLORS.text_muted), QString(COLORS.teal_700),
                         QString(COLORS.selected), QString(COLORS.text_secondary), QString(COLORS.page),
                         QString(COLORS.text_primary), QString(COLORS.border_default), QString(COLORS.border_soft),
                         QString(COLORS.teal_600), QString(COLORS.border_focus)));
  const auto [body, body_layout] = EditorScaffold::framed_body({20, 16, 20, 14}, 10);
  auto* steps = new QHBoxLayout();
  // The labels are stored in page order because sync_page() matches a label to a page by index.
  for (const char* text : {"1. Alapadatok", "2. Csoportok", "3. Összegzés"}) {
    auto* label = named(new QLabel(QString::fromUtf8(text)), QStringLiteral("ConflictGroupStep"));
    steps->addWidget(label);
    step_labels.push_back(label);
  }
  steps->addStretch(1);
  body_layout->addLayout(steps);
  pages = named(new QStackedWidget(), QStringLiteral("ConflictGroupEditorPages"));
  // The stretch gives spare height to the pages, while the error line below them takes room only
  // when it is shown. It lies outside the stacked widget, so the same line serves all three steps.
  body_layout->addWidget(pages, 1);
  error_label = named(new QLabel(), QStringLiteral("DialogInlineError"));
  error_label->setWordWrap(true);
  error_label->setAccessibleName(QStringLiteral("A konfliktuscsoport nem menthető"));
  error_label->hide();
  body_layout->addWidget(error_label);
  scaffold.body->addWidget(body, 1);

  QVBoxLayout* content = nullptr;
  QScrollArea* basics = scroll_page(content);
  auto* form = new QFormLayout();
  name = with_accessible_name(new TextField(), QStringLiteral("Konfliktuscsoport neve"));
  name->setPlaceholderText(QStringLiteral("Például: 11. évfolyam fakultációi"));
  form->addRow(QStringLiteral("Név *"), name);
  auto* note_area = new TextArea();
  note_area->setAccessibleName(QStringLiteral("Konfliktuscsoport megjegyzése"));
  note_area->setPlaceholderText(QStringLiteral("Opcionális, személyes adatot nem tartalmazó megjegyzés"));
  note_area->setMinimumHeight(82);
  note_area->setMaximumHeight(112);
  notes = note_area;
  form->addRow(QStringLiteral("Megjegyzés"), notes);
  active = new QCheckBox(QStringLiteral("Aktív"));
  active->setAccessibleName(QStringLiteral("Konfliktuscsoport aktív állapota"));
  // Default for a new conflict group; load() replaces it with the stored state when a rule is
  // edited.
  active->setChecked(true);
  form->addRow(QStringLiteral("Állapot"), active);
  content->addLayout(form);
  content->addStretch(1);
  // The order of the addWidget() calls fixes the page indexes: 0 basics, 1 members, 2 summary.
  // next() and sync_page() compare against these numbers, so a page inserted between them means
  // changing both.
  pages->addWidget(basics);

  QScrollArea* groups = scroll_page(content);
  auto* help = new QLabel(QStringLiteral("Válassz legalább két meglévő ZORVEK-csoportot. A kijelölés nem hoz létre tanulói "
                                         "névsort és nem következtet tagságra."));
  help->setObjectName(QStringLiteral("ConflictGroupHelp"));
  help->setWordWrap(true);
  content->addWidget(help);
  auto* search_row = new QHBoxLayout();
  search = new SearchField(QStringLiteral("Csoport keresése név, kód, osztály, tantárgy vagy tanár szerint…"));
  search->setAccessibleName(QStringLiteral("Választható csoportok keresése"));
  search_row->addWidget(search, 1);
  only_active = new QCheckBox(QStringLiteral("Csak aktív csoportok"));
  only_active->setAccessibleName(QStringLiteral("Csak aktív csoportok megjelenítése"));
  search_row->addWidget(only_active);
  content->addLayout(search_row);
  members = named(new QListWidget(), QStringLiteral("ConflictGroupMemberList"));
  members->setMinimumHeight(210);
  members->setAccessibleName(QStringLiteral("A konfliktuscsoport választható tagjai"));
  members->setAccessibleDescription(
      QStringLiteral("Fel és le nyíllal mozoghatsz, Szóközzel jelölhetsz vagy törölhetsz jelölést."));
  content->addWidget(members, 1);
  member_count = named(new QLabel(), QStringLiteral("ConflictGroupMemberCount"));
  content->addWidget(member_count);
  pages->addWidget(groups);

  QScrollArea* summary_page = scroll_page(content);
  summary = named(new QLabel(), QStringLiteral("ConflictGroupDeltaSummary"));
  summary->setWordWrap(true);
  summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summary->setAccessibleName(QStringLiteral("Konfliktuscsoport változásainak előnézete"));
  content->addWidget(summary);
  content->addStretch(1);
  pages->addWidget(summary_page);

  QHBoxLayout* footer_layout = scaffold.add_footer_row();
  cancel_button = new SecondaryButton(QStringLiteral("Mégse"));
  cancel_button->setAccessibleName(QStringLiteral("Konfliktuscsoport szerkesztésének megszakítása"));
  deactivate_button = new SecondaryButton(QStringLiteral("Konfliktuscsoport inaktiválása"));
  delete_button = new SecondaryButton(QStringLiteral("Teljes konfliktuscsoport törlése"));
  // Both stay hidden until validation_error() finds an existing rule with fewer than two ticked
  // members.
  deactivate_button->hide();
  delete_button->hide();
  back_button = new SecondaryButton(QStringLiteral("Vissza"));
  next_button = new PrimaryButton(QStringLiteral("Tovább"));
  footer_layout->addWidget(cancel_button);
  footer_layout->addWidget(deactivate_button);
  footer_layout->addWidget(delete_button);
  footer_layout->addStretch(1);
  footer_layout->addWidget(back_button);
  footer_layout->addWidget(next_button);

  // Enter goes on like "Tovább" and so says what a step still lacks; left to the dialog it
  // would press "Mégse", the first button of the footer, and lose what was typed.
  make_enter_press(*this, *next_button);
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(back_button, &QPushButton::clicked, this, guarded("ConflictGroupEditor::back", [this] { back(); }));
  connect(next_button, &QPushButton::clicked, this, guarded("ConflictGroupEditor::next", [this] { next(); }));
  connect(deactivate_button, &QPushButton::clicked, this,
          guarded("ConflictGroupEditor::deactivate", [this] { deactivate_from_final_member(); }));
  connect(delete_button, &QPushButton::clicked, this,
          guarded("ConflictGroupEditor::delete", [this] { delete_from_final_member(); }));
  // Typing and the checkbox share one handler, because a row's visibility depends on both
  // conditions together.
  connect(search, &QLineEdit::textChanged, this, guarded("ConflictGroupEditor::search", [this] { filter_members(); }));
  connect(only_active, &QCheckBox::toggled, this, guarded("ConflictGroupEditor::active", [this] { filter_members(); }));
  connect(members, &QListWidget::itemChanged, this,
          guarded("ConflictGroupEditor::members", [this] { members_changed(); }));
  // Runs last because it writes into widgets from every part of the constructor, including the
  // member list and its counter. sync_page() follows so that the step labels and the footer match
  // the first page.
  load();
  pages->setCurrentIndex(0);
  sync_page();
}

// Asks the project service on each call instead of keeping a reference, so every check works on
// the project the service holds at that moment.
const ProjectAggregate& ConflictGroupEditorDialog::project() const { return projects_.project(); }

// Fills the basics from the rule, if there is one, and creates one checkable row for each group of
// the project. For a new conflict group stored_members_ stays empty, so no row starts ticked and
// the summary later counts every chosen group as added.
void ConflictGroupEditorDialog::load() {
  const ProjectAggregate& school = project();
  if (rule_) {
    name->setText(rule_->name);
    notes->setPlainText(rule_->notes);
    active->setChecked(rule_->active);
    stored_members_ = rule_->targets.groups;
    // Sorted the same way as selected_group_ids(), so that summary_text() passes both member lists
    // to direct_pairs() in the same order and can compare the resulting pairs.
    stored_members_.sort();
  }
  std::vector<const Group*> groups;
  for (const auto& [id, group] : school.groups) groups.push_back(&group);
  // The id breaks ties, which keeps groups with equal names in a stable order each time the editor
  // opens.
  std::sort(groups.begin(), groups.end(), [](const Group* a, const Group* b) {
    return std::tuple(hungarian_natural_key(a->name), a->id) < std::tuple(hungarian_natural_key(b->name), b->id);
  });
  // Setting data or a check state on an item makes the list emit itemChanged, which would recount
  // the selection again and again while rows are added. The signals are held back until the end of
  // the function, and the count is refreshed once by the direct call there.
  const QSignalBlocker blocker(members);
  for (const Group* group : groups) {
    QStringList details;
    if (!group->code.isEmpty()) details << group->code;
    QStringList classes;
    // A group without source classes falls back to its single class_id. If none of the ids is
    // found among the classes, the row shows the "no source class" text instead.
    const QStringList sources = group->source_class_ids.isEmpty() ? QStringList{group->class_id} : group->source_class_ids;
    for (const QString& class_id : sources) {
      if (const NamedEntity* school_class = school.classes.find(class_id)) classes << school_class->name;
    }
    details << (classes.isEmpty() ? QStringLiteral("Nincs forrásosztály") : classes.join(QStringLiteral(", ")));
    if (group->subject_id) {
      if (const NamedEntity* subject = school.subjects.find(*group->subject_id)) details << subject->name;
    }
    if (group->teacher_id) {
      if (const Teacher* teacher = school.teachers.find(*group->teacher_id)) details << teacher->name;
    }
    // Counts the cards by going through all of them for each group. A card without a group matches
    // none, because an empty optional is unequal to any id.
    const auto cards = std::count_if(school.lesson_cards.begin(), school.lesson_cards.end(),
                                     [&](const auto& entry) { return entry.second.group_id == group->id; });
    details << QStringLiteral("%1 órakártya").arg(cards);
    details << (group->active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív"));
    const QString line = details.join(QStringLiteral(" · "));
    auto* item = new QListWidgetItem(group->name + u'\n' + line, members);
    item->setData(Qt::UserRole, group->id);
    // The searchable text is the name plus the whole detail line, case-folded once here so that
    // filtering is a plain substring test. It therefore covers the state word too: "inaktív" finds
    // inactive groups, while "aktív" finds both kinds, being part of the other word.
    item->setData(SEARCH_ROLE, (group->name + u' ' + line).toCaseFolded());
    item->setData(ACTIVE_ROLE, group->active);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(stored_members_.contains(group->id) ? Qt::Checked : Qt::Unchecked);
    // The row stays tickable even for an inactive group, since an inactive conflict group may
    // contain one. validation_error() refuses the combination when the draft is active.
    if (!group->active) item->setToolTip(QStringLiteral("Inaktív csoport; aktív konfliktuscsoport új tagjaként nem választható."));
  }
  members_changed();
}

// Hides rows instead of removing them, so their ticks survive a change of the search text. A row
// is shown when it contains the query, or the query is blank, and it also passes the active-only
// checkbox.
void ConflictGroupEditorDialog::filter_members() {
  const QString query = search->text().trimmed().toCaseFolded();
  for (int row = 0; row < members->count(); ++row) {
    QListWidgetItem* item = members->item(row);
    const bool matches = query.isEmpty() || item->data(SEARCH_ROLE).toString().contains(query);
    item->setHidden(!matches || (only_active->isChecked() && !item->data(ACTIVE_ROLE).toBool()));
  }
}

void ConflictGroupEditorDialog::members_changed() {
  member_count->setText(QStringLiteral("%1 csoport kiválasztva").arg(selected_group_ids().size()));
}

// Sorting makes the result independent of the display order of the rows, which follows the names
// rather than the ids.
QStringList ConflictGroupEditorDialog::selected_group_ids() const {
  QStringList ids = checked_item_values(members);
  ids.sort();
  return ids;
}

// Trims the name and the notes, so a name made of spaces counts as empty in the checks that
// follow.
ConflictGroupDraft ConflictGroupEditorDialog::draft() const {
  return {.name = name->text().trimmed(), .group_ids = selected_group_ids(), .notes = notes->toPlainText().trimmed(),
          .active = active->isChecked()};
}

int ConflictGroupEditorDialog::current_step() const { return pages->currentIndex(); }

// Brings the step labels and the footer in line with the current page. It has to be called after
// each page change, as nothing is connected to the stacked widget's own signal.
void ConflictGroupEditorDialog::sync_page() {
  for (int index = 0; index < step_labels.size(); ++index) {
    step_labels.at(index)->setProperty("active", index == pages->currentIndex());
    // The style sheet selects on the "active" property, and Qt does not re-evaluate such selectors
    // when a property changes; without the repolish the old step would stay highlighted.
    repolish(step_labels.at(index));
  }
  back_button->setEnabled(pages->currentIndex() > 0);
  next_button->setText(pages->currentIndex() == 2 ? QStringLiteral("Konfliktuscsoport mentése") : QStringLiteral("Tovább"));
}

void ConflictGroupEditorDialog::back() {
  if (pages->currentIndex() == 0) return;
  pages->setCurrentIndex(pages->currentIndex() - 1);
  sync_page();
}

// The text remains visible until next() hides it at the start of its next run.
void ConflictGroupEditorDialog::show_error(const QString& message) {
  error_label->setText(message);
  error_label->show();
}

// Checks from the cheapest to the most specific and returns at the first problem. It also sets the
// visibility of the deactivate and delete buttons, which is why it is not const and why that
// happens before the first return.
QString ConflictGroupEditorDialog::validation_error() {
  const ConflictGroupDraft current = draft();
  // Editing a rule with two members and unticking one leaves 1 < 2, so both actions appear. For a
  // new conflict group they stay hidden, because there is nothing stored to deactivate or delete.
  const bool final_member = rule_.has_value() && current.group_ids.size() < 2;
  deactivate_button->setVisible(final_member);
  delete_button->setVisible(final_member);
  if (current.name.isEmpty()) return QStringLiteral("A konfliktuscsoport neve kötelező.");
  if (current.group_ids.size() < 2) {
    return QStringLiteral("A konfliktuscsoporthoz legalább két tag szükséges. Megszakíthatja a módosítást, "
                          "inaktiválhatja vagy teljesen törölheted a konfliktuscsoportot.");
  }
  const ProjectAggregate& school = project();
  QStringList inactive;
  for (const QString& id : current.group_ids) {
    const Group* group = school.groups.find(id);
    // A ticked id can outlive its group, because the rows are created once in load() while the
    // project is read anew here. This applies to inactive drafts as well.
    if (group == nullptr) return QStringLiteral("A kijelölt csoportok egyike már nem található. Frissítsd a szerkesztőt.");
    if (!group->active) inactive << group->name;
  }
  // An inactive conflict group may hold inactive members and may contradict a parallel rule, so
  // the remaining checks are skipped.
  if (!current.active) return {};
  if (!inactive.isEmpty()) {
    return QStringLiteral("Aktív konfliktuscsoportban nem lehet inaktív tag: ") + inactive.join(QStringLiteral(", "));
  }
  const QList<ParallelContradiction> contradictions = parallel_contradictions(current.group_ids, school.timetable_rules);
  if (contradictions.isEmpty()) return {};
  // Only the first contradiction is described; the next one turns up once this has been resolved
  // and the step is tried again.
  const ParallelContradiction& first = contradictions.first();
  const TimetableRule* rule = school.timetable_rules.find(first.rule_id);
  QStringList names;
  for (const QString& id : {first.pair.first, first.pair.second}) {
    if (const Group* group = school.groups.find(id)) names << group->name;
  }
  return QStringLiteral("Ez a beállítás ellentmond egy meglévő párhuzamos szabálynak.\nPárhuzamos szabály: %1\nÉrintett csoportok: %2")
      .arg(rule ? rule->name : first.rule_id, names.join(QStringLiteral("; ")));
}

// Turns the draft into an edit or a creation plan, depending on whether a rule was given. Refusal
// comes in two forms: an exception from the service, or a returned plan that lists contradictions.
// Either way the message is shown and false returned, and the caller must not use built.
bool ConflictGroupEditorDialog::build_plan(ConflictGroupPlan& built) {
  const ConflictGroupDraft current = draft();
  try {
    built = rule_ ? service_.plan_edit(rule_->id, {.name = current.name, .group_ids = current.group_ids,
                                                   .notes = current.notes, .active = current.active})
                  : service_.plan_create(current.name, current.group_ids, current.notes, current.active);
  } catch (const ZorvekError&) {
    show_error(user_failure_text(std::current_exception()));
    return false;
  } catch (const std::logic_error&) {
    // A pair the domain refuses (a group twice) is a fault of the draft, not of the project:
    // the dialog stays open with the fault's text instead of closing on it.
    show_error(user_failure_text(std::current_exception()));
    return false;
  }
  if (!built.contradictions.isEmpty()) {
    // Run again for its detailed message, which names the rule and the groups. It can come back
    // empty although the plan reports a contradiction, hence the general sentence as a fallback.
    const QString message = validation_error();
    show_error(message.isEmpty() ? QStringLiteral("Ez a beállítás ellentmond egy meglévő párhuzamos szabálynak.") : message);
    return false;
  }
  return true;
}

// Moves one step forward, or accepts the dialog on the last page. Each refusal returns early,
// before sync_page(), so the page and the footer stay as they were.
void ConflictGroupEditorDialog::next() {
  error_label->hide();
  const int step = pages->currentIndex();
  if (step == 0) {
    if (name->text().trimmed().isEmpty()) {
      show_error(QStringLiteral("A konfliktuscsoport neve kötelező."));
      name->setFocus();
      return;
    }
    pages->setCurrentIndex(1);
  } else if (step == 1) {
    const QString message = validation_error();
    if (!message.isEmpty()) {
      show_error(message);
      return;
    }
    ConflictGroupPlan built;
    // This plan serves only as a check: a draft the service refuses does not reach the summary.
    // The plan that counts is built again on saving.
    if (!build_plan(built)) return;
    // The summary is filled just before its page is shown, so after going back and changing the
    // members it is recomputed on the way forward.
    summary->setText(summary_text());
    pages->setCurrentIndex(2);
  } else {
    ConflictGroupPlan built;
    if (!build_plan(built)) return;
    // Stored only after build_plan() succeeds and before accept(), so the plan is in place when
    // the dialog's accepted signal fires.
    plan = built;
    accept();
    return;
  }
  sync_page();
}

void ConflictGroupEditorDialog::deactivate_from_final_member() {
  if (!rule_) return;
  try {
    // Uses the stored name, notes and members instead of the draft, which at this point has too
    // few members. Only the active state changes; other edits made in the dialog are left out.
    plan = service_.plan_edit(rule_->id, {.name = rule_->name, .group_ids = stored_members_, .notes = rule_->notes,
                                          .active = false});
  } catch (...) {
    // Whatever was thrown is turned into text for the error line, and the dialog stays open with
    // no new plan assigned.
    show_error(user_failure_text(std::current_exception()));
    return;
  }
  accept();
}

void ConflictGroupEditorDialog::delete_from_final_member() {
  if (!rule_) return;
  bool confirmed = true;
  // A callback set from outside replaces the message box entirely; its answer alone decides
  // whether the deletion goes on.
  if (delete_confirmation) {
    confirmed = delete_confirmation();
  } else {
    confirmed = confirm_with_yes(this, QStringLiteral("Konfliktuscsoport törlése"),
                                 QStringLiteral("Biztosan törlöd a teljes konfliktuscsoportot?\n%1").arg(rule_->name));
  }
  if (!confirmed) return;
  try {
    plan = service_.plan_delete(rule_->id);
  } catch (...) {
    show_error(user_failure_text(std::current_exception()));
    return;
  }
  accept();
}

// Compares the ticked members with the stored ones and lists the differences, first by member and
// then by conflict pair. The counts come from the ids, but groups that can no longer be found are
// left out of the name lists, so a count may exceed the names shown.
QString ConflictGroupEditorDialog::summary_text() const {
  const ProjectAggregate& school = project();
  const QStringList chosen = selected_group_ids();
  const auto name_of = [&](const QString& id) -> std::optional<QString> {
    if (const Group* group = school.groups.find(id)) return group->name;
    return std::nullopt;
  };
  const auto names = [&](const QStringList& ids) {
    QStringList listed;
    for (const QString& id : ids) {
      if (const auto found = name_of(id)) listed << *found;
    }
    return listed.isEmpty() ? QStringLiteral("—") : listed.join(QStringLiteral(", "));
  };
  QStringList kept, added, removed;
  // With stored members A, B, C and ticked A, C, D this gives A and C as kept and D as added; the
  // loop below then finds B as removed.
  for (const QString& id : chosen) (stored_members_.contains(id) ? kept : added) << id;
  for (const QString& id : stored_members_) {
    if (!chosen.contains(id)) removed << id;
  }
  const QList<GroupPair> new_pairs = direct_pairs(chosen);
  const QList<GroupPair> old_pairs = direct_pairs(stored_members_);
  // Lists the pairs that occur in the first list but not in the second. Called with the lists
  // swapped it gives the opposite change: for old pairs A-B, A-C, B-C and new pairs A-C, A-D, C-D,
  // the first call yields A-D and C-D, the second A-B and B-C.
  const auto pair_lines = [&](const QList<GroupPair>& pairs, const QList<GroupPair>& without) {
    QStringList lines;
    for (const GroupPair& pair : pairs) {
      if (without.contains(pair)) continue;
      const auto first = name_of(pair.first);
      const auto second = name_of(pair.second);
      if (!first || !second) continue;
      // Both names go into one arg() call, so a "%2" inside the first name is not mistaken for a
      // placeholder.
      lines << QStringLiteral("• %1 ↔ %2").arg(*first, *second);
    }
    return lines.isEmpty() ? QStringList{QStringLiteral("—")} : lines;
  };
  QStringList lines = {QStringLiteral("Létrejön vagy megmarad egy konfliktuscsoport %1 taggal.").arg(chosen.size()),
                       QStringLiteral("Ez %1 közvetlen csoportpárt jelent.").arg(new_pairs.size()),
                       QString(),
                       QStringLiteral("Megmaradó tagok: ") + names(kept),
                       QStringLiteral("Új tagok: ") + names(added),
                       QStringLiteral("Eltávolítandó tagok: ") + names(removed),
                       QString(),
                       QStringLiteral("Létrejövő új konfliktuspárok:")};
  lines << pair_lines(new_pairs, old_pairs);
  lines << QString() << QStringLiteral("Megszűnő konfliktuspárok:");
  lines << pair_lines(old_pairs, new_pairs);
  return lines.join(u'\n');
}

}  // namespace zorvek
