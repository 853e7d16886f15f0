/*
 * Builds the form of one lesson card, fills its lists from the project and keeps dependent fields
 * in step. The main class and the ticked extra classes decide which groups are listed, the main
 * teacher and main class are left out of the lists of additional ones, and length and week mode
 * decide the weekly hours. The constructor refreshes these once before it connects the signals
 * that repeat the work. Setters load an existing card into the same fields, and getters read the
 * entries back. The project is held by reference and only read, so it must outlive the dialog.
 */
#include "ui/lesson_cards/create_lesson_dialog.h"

#include "domain/records/lesson_card.h"
#include "ui/lesson_cards/entity_choices.h"
#include "ui/lesson_cards/entity_editor_dialog_shell.h"
#include "ui/lesson_cards/primary_and_additional_ids.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/chosen_id.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace zorvek {
namespace {

const QString PLACED_PERIOD_TOOLTIP = QStringLiteral(
    "Az elhelyezett órakártya tanítási időszaka nem módosítható. A módosításhoz előbb helyezd vissza a panelre.");
// Height in pixels that set_card_relationships adds to the dialog for each additional row it
// reveals, so both rows together add 88.
constexpr int ADDITIONAL_ROW_HEIGHT = 44;

// Chooses the entry of the id; an existing record that the list leaves out (an inactive one)
// is appended, marked, and chosen; an unknown id chooses the first entry.
template <typename Record>
void choose_entity(ComboField* field, const OrderedMap<QString, Record>& records, const QString& id) {
  // Entries carry the record id as item data, so the search goes by id and not by the shown name,
  // which two records may share.
  const int index = field->findData(id);
  if (index >= 0) {
    field->setCurrentIndex(index);
  } else if (const Record* record = records.find(id)) {
    // The appended entry stores its id like the others, so choosing the same record again finds it
    // above and adds no second copy.
    field->addItem(entry_text(*record), record->id);
    field->setCurrentIndex(field->count() - 1);
  } else if (field->count() > 0) {
    field->setCurrentIndex(0);
  }
}

// Adds after whatever the field already holds, so the room list keeps its "Nincs terem" entry on
// top.
template <typename Record>
void fill_active(ComboField* field, const OrderedMap<QString, Record>& records) {
  for (const Record* record : by_name(records)) {
    if (record->active) field->addItem(record->name, record->id);
  }
}

}  // namespace

// Each field has the dialog as its parent, so Qt deletes it with the dialog even if it never gets
// a grid row. several_periods_ is computed from project_, which must therefore stay declared
// before it in the class.
CreateLessonDialog::CreateLessonDialog(QWidget* parent, const ProjectAggregate& project)
    : QDialog(parent),
      title(new QLabel(QStringLiteral("Új órakártya"), this)),
      import_notice(new WarningBanner(QString(), this)),
      scope_notice(new QLabel(this)),
      teacher(new ComboField(this)),
      additional_teachers(new CheckableComboField(QStringLiteral("tanár"), this, QStringLiteral("Nincs további tanár"))),
      subject(new ComboField(this)),
      school_class(new ComboField(this)),
      additional_classes(
          new CheckableComboField(QStringLiteral("osztály"), this, QStringLiteral("Nincs további osztály"))),
      group(new ComboField(this)),
      room(new ComboField(this)),
      duration(new ComboField(this)),
      week_mode(new ComboField(this)),
      class_daily_load(new ComboField(this)),
      period_scope(new ComboField(this)),
      teaching_period(new ComboField(this)),
      weekly_weight(new QLabel(this)),
      colour(new TextField(this)),
      notes(new TextField(this)),
      cancel_button(new SecondaryButton(QStringLiteral("Mégse"), this)),
      submit_button(new PrimaryButton(QStringLiteral("Létrehozás"), this)),
      project_(project),
      several_periods_(project.teaching_periods.size() > 1) {
  setWindowTitle(QStringLiteral("Új óra létrehozása"));
  setModal(true);
  resize(several_periods_ ? QSize(500, 610) : QSize(470, 510));

  auto* layout = new QVBoxLayout(this);
  title->setObjectName(QStringLiteral("DialogTitle"));
  layout->addWidget(title);
  import_notice->hide();
  layout->addWidget(import_notice);
  scope_notice->setObjectName(QStringLiteral("LessonCardEditScopeNotice"));
  scope_notice->setWordWrap(true);
  scope_notice->hide();
  layout->addWidget(scope_notice);
  grid_ = new QGridLayout();
  grid_->setColumnStretch(1, 1);
  // Captions are at least this wide, and as wide as the longest of them needs.
  grid_->setColumnMinimumWidth(0, 110);
  layout->addLayout(grid_);

  teacher->setAccessibleName(QStringLiteral("Tanár"));
  additional_teachers->setAccessibleName(QStringLiteral("További együtt tanító tanárok"));
  subject->setAccessibleName(QStringLiteral("Tantárgy"));
  school_class->setAccessibleName(QStringLiteral("Osztály"));
  additional_classes->setAccessibleName(QStringLiteral("További részt vevő osztályok"));
  group->setAccessibleName(QStringLiteral("Csoport, opcionális"));
  room->setAccessibleName(QStringLiteral("Terem, opcionális"));
  duration->setAccessibleName(QStringLiteral("Órakártya fizikai hossza"));
  week_mode->setAccessibleName(QStringLiteral("Órakártya hétmódja"));
  week_mode->setAccessibleDescription(QStringLiteral("A függő órakártyához elhelyezéskor kötelező A vagy B hetet választani."));
  class_daily_load->setAccessibleName(QStringLiteral("Osztály napi terhelése"));
  class_daily_load->setAccessibleDescription(QStringLiteral(
      "A tanórán kívüli foglalkozás nem számít bele az osztály napi maximumába, de a tanár, terem és időpont "
      "ellenőrzése továbbra is érvényes."));
  class_daily_load->setToolTip(QStringLiteral(
      "Napközinél, szakkörnél, felzárkóztatásnál és tehetséggondozásnál válaszd a tanórán kívüli típust."));
  period_scope->setAccessibleName(QStringLiteral("Tanítási időszak hatóköre"));
  period_scope->setAccessibleDescription(QStringLiteral(
      "Meghatározza, hogy az órakártya minden időszakban, egy tetszőleges időszakban vagy egy előre kiválasztott "
      "időszakban érvényes."));
  teaching_period->setAccessibleName(QStringLiteral("Konkrét tanítási időszak"));
  weekly_weight->setObjectName(QStringLiteral("LessonWeeklyWeight"));
  weekly_weight->setAccessibleName(QStringLiteral("Órakártya heti óraszáma"));
  colour->setAccessibleName(QStringLiteral("Órakártya színe"));
  notes->setAccessibleName(QStringLiteral("Órakártya megjegyzése"));
  notes->setPlaceholderText(QStringLiteral("Opcionális megjegyzés"));

  // The lists must be filled before the colour text and the first refreshes below, which read the
  // current subject, teacher and class.
  fill_entities();
  for (int count = 1; count <= 12; ++count) duration->addItem(QStringLiteral("%1 idősáv").arg(count), count);
  week_mode->addItem(QStringLiteral("Minden hét"), QStringLiteral("every"));
  week_mode->addItem(QStringLiteral("A hét"), QStringLiteral("A"));
  week_mode->addItem(QStringLiteral("B hét"), QStringLiteral("B"));
  week_mode->addItem(QStringLiteral("Függő – elhelyezéskor választandó"), QStringLiteral("pending"));
  // The order of these two entries is a rule: set_counts_towards_class_daily_max chooses them by
  // position, 0 for counting and 1 for not counting.
  class_daily_load->addItem(QStringLiteral("Tanóra – beleszámít a napi maximumba"), true);
  class_daily_load->addItem(QStringLiteral("Tanórán kívüli – nem számít bele"), false);
  period_scope->addItem(QStringLiteral("Minden tanítási időszak"), QStringLiteral("all_periods"));
  period_scope->addItem(QStringLiteral("Egy időszakban, elhelyezéskor kiválasztva"), QStringLiteral("any_period"));
  period_scope->addItem(QStringLiteral("Egy konkrét tanítási időszak"), QStringLiteral("specific_period"));
  for (const TeachingPeriod* period : by_sort_order(project_.teaching_periods)) {
    teaching_period->addItem(period->name, period->id);
  }

  add_row(QStringLiteral("Tanár *"), teacher);
  add_row(QStringLiteral("További tanárok"), additional_teachers);
  add_row(QStringLiteral("Tantárgy *"), subject);
  add_row(QStringLiteral("Osztály *"), school_class);
  add_row(QStringLiteral("További osztályok"), additional_classes);
  add_row(QStringLiteral("Csoport"), group);
  add_row(QStringLiteral("Terem"), room);
  add_row(QStringLiteral("Fizikai hossz *"), duration);
  add_row(QStringLiteral("Hétmód *"), week_mode);
  add_row(QStringLiteral("Foglalkozás típusa *"), class_daily_load);
  if (several_periods_) {
    add_row(QStringLiteral("Időszak-hatókör *"), period_scope);
    add_row(QStringLiteral("Tanítási időszak *"), teaching_period);
  } else {
    // Without a grid row these two would still be drawn as children of the dialog, on top of its
    // other content, so they are hidden here.
    period_scope->hide();
    teaching_period->hide();
  }
  add_row(QStringLiteral("Heti óraszám"), weekly_weight);
  add_row(QStringLiteral("Szín"), colour);
  add_row(QStringLiteral("Megjegyzés"), notes);
  // Hiding a row needs its caption, which is found through the grid, so this has to follow the
  // add_row calls. The rows stay hidden until set_card_relationships finds extra teachers or
  // classes on a card.
  show_additional_rows(false, false);

  // The colour key starts as the subject shown at opening; later subject changes leave it.
  colour->setText(subject->count() > 0 ? subject->currentText() : QString());
  refresh_additional_teachers();
  refresh_additional_classes();
  refresh_groups();
  refresh_weekly_weight();
  refresh_period_row();

  add_closing_buttons(*this, layout, cancel_button, submit_button);

  // Connected only now, so that filling the lists and choosing first entries above does not run
  // the handlers on a half-built form.
  connect(duration, &QComboBox::currentIndexChanged, this,
          guarded("CreateLessonDialog duration", [this] { refresh_weekly_weight(); }));
  connect(week_mode, &QComboBox::currentIndexChanged, this,
          guarded("CreateLessonDialog week", [this] { refresh_weekly_weight(); }));
  connect(period_scope, &QComboBox::currentIndexChanged, this,
          guarded("CreateLessonDialog scope", [this] { refresh_period_row(); }));
  connect(school_class, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("CreateLessonDialog class", [this] {
      // The extra classes come first because refresh_groups reads both the main class and the
      // ticks, and this step removes the new main class from the ticks.
      refresh_additional_classes();
      refresh_groups();
    });
  });
  connect(teacher, &QComboBox::currentIndexChanged, this,
          guarded("CreateLessonDialog teacher", [this] { refresh_additional_teachers(); }));
  // A ticked extra class brings its own groups into the list, and unticking it takes them out
  // again unless another chosen class shares them.
  connect(additional_classes, &CheckableComboField::selectionChanged, this,
          guarded("CreateLessonDialog classes", [this] { refresh_groups(); }));
}

void CreateLessonDialog::add_row(const QString& caption, QWidget* field) {
  auto* label = new QLabel(caption, this);
  label->setBuddy(field);
  // An empty QGridLayout already reports one row, so the first field lands in row 1 and row 0
  // stays empty. Each later call appends below the last.
  const int row = grid_->rowCount();
  grid_->addWidget(label, row, 0);
  grid_->addWidget(field, row, 1);
}

// Finds the field's cell in the grid and returns the label in column 0 of the same row. A field
// without a row, such as the period fields of a project with one period, gives null, so callers
// test the result.
QLabel* CreateLessonDialog::caption_for(QWidget* field) const {
  const int index = grid_->indexOf(field);
  if (index < 0) return nullptr;
  int row = 0, column = 0, rows = 0, columns = 0;
  grid_->getItemPosition(index, &row, &column, &rows, &columns);
  QLayoutItem* item = grid_->itemAtPosition(row, 0);
  return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

void CreateLessonDialog::fill_entities() {
  fill_active(teacher, project_.teachers);
  fill_active(subject, project_.subjects);
  fill_active(school_class, project_.classes);
  // This entry has no id as data and must stay at index 0, where set_selected_room_id goes for a
  // card without a room.
  room->addItem(QStringLiteral("Nincs terem"));
  fill_active(room, project_.rooms);
  // A new card starts in the first active room, not without one.
  if (room->count() > 1) room->setCurrentIndex(1);
}

// Switches each field together with its caption, so no label is left beside an empty cell. Hiding
// does not clear the ticks: selected_teacher_ids and selected_class_ids still include what is
// ticked in a hidden field.
void CreateLessonDialog::show_additional_rows(bool teachers, bool classes) {
  for (const auto& [field, shown] : {std::pair<QWidget*, bool>{additional_teachers, teachers}, {additional_classes, classes}}) {
    field->setVisible(shown);
    if (QLabel* caption = caption_for(field)) caption->setVisible(shown);
  }
}

void CreateLessonDialog::refresh_weekly_weight() {
  // The weight is derived anew from the two fields on every change of either, so the label is
  // output only and no getter reads it.
  const int half_units = lesson_card_weekly_weight(selected_duration_units(), selected_week_mode());
  const QString value = half_lesson_hours_text(half_units);
  weekly_weight->setText(QStringLiteral("%1 óra").arg(value));
  weekly_weight->setAccessibleDescription(QStringLiteral("Származtatott heti óraszám: %1 óra").arg(value));
}

void CreateLessonDialog::refresh_period_row() {
  // Leaving "specific_period" hides the period field but keeps its entry, so returning to that
  // scope shows the earlier choice. Meanwhile selected_teaching_period_id gives no value.
  const bool shown = several_periods_ && period_scope->currentData().toString() == u"specific_period";
  teaching_period->setVisible(shown);
  if (QLabel* caption = caption_for(teaching_period)) caption->setVisible(shown);
}

// The outer optional says whether the caller names a group at all, the inner one whether there is
// a group. Without an argument the present choice is kept if it still fits; an outer value holding
// nullopt asks for "Nincs csoport".
void CreateLessonDialog::refresh_groups(const std::optional<std::optional<QString>>& preserved) {
  // Read before clear() below, which would lose the present choice.
  const std::optional<QString> keep = preserved ? *preserved : selected_group_id();
  const QStringList classes = selected_class_ids();
  // Clearing and refilling moves the current index several times. The blocker keeps those passing
  // states from being signalled to listeners.
  const QSignalBlocker blocker(group);
  group->clear();
  group->addItem(QStringLiteral("Nincs csoport"));
  for (const Group* candidate : by_name(project_.groups)) {
    const QStringList sources = candidate->class_ids();
    // One shared class is enough: with 5A and 5B chosen, a group drawn from 5B and 5C is listed.
    const bool relevant = std::any_of(classes.begin(), classes.end(),
                                      [&sources](const QString& id) { return sources.contains(id); });
    // Only a group named by the caller stays listed when it is inactive or belongs to none of the
    // chosen classes. A group that was merely chosen before drops out, as after a change of class.
    const bool kept = preserved && keep == candidate->id;
    if ((candidate->active && relevant) || kept) group->addItem(entry_text(*candidate), candidate->id);
  }
  const int index = keep ? group->findData(*keep) : -1;
  // A missing group gives -1, which max turns into 0, the "Nincs csoport" entry, so the field is
  // never left without a choice.
  group->setCurrentIndex(std::max(0, index));
}

// Rebuilds the list around the current main teacher. The ids in `ticked` replace the present
// ticks; without them the present ticks are carried over.
void CreateLessonDialog::refresh_additional_teachers(const std::optional<QStringList>& ticked) {
  const QStringList chosen = ticked ? *ticked : additional_teachers->selected_ids();
  const std::optional<QString> primary = chosen_id(teacher);
  QList<CheckableComboItem> items;
  for (const Teacher* record : by_name(project_.teachers)) {
    // An inactive teacher is listed only while ticked, so a card that already has one keeps
    // showing it. Once it is unticked, the next rebuild leaves it out.
    if (record->id == primary || (!record->active && !chosen.contains(record->id))) continue;
    items.push_back({.id = record->id, .label = entry_text(*record)});
  }
  QSet<QString> keep(chosen.begin(), chosen.end());
  // The new main teacher may have been ticked until now. With A as main and B ticked, choosing B
  // as main takes B out of the list and the ticks, while an active A returns unticked.
  if (primary) keep.remove(*primary);
  additional_teachers->set_items(items, keep);
}

void CreateLessonDialog::refresh_additional_classes(const std::optional<QStringList>& ticked) {
  const QStringList chosen = ticked ? *ticked : additional_classes->selected_ids();
  const std::optional<QString> primary = chosen_id(school_class);
  // Only classes of the main class's branch are offered. Two missing branches compare equal, so a
  // main class without a branch is joined by other classes without one.
  const std::optional<QString> branch = primary ? project_.class_branch_id(*primary) : std::nullopt;
  QList<CheckableComboItem> items;
  for (const NamedEntity* record : by_name(project_.classes)) {
    if (record->id == primary || project_.class_branch_id(record->id) != branch) continue;
    if (!record->active && !chosen.contains(record->id)) continue;
    items.push_back({.id = record->id, .label = entry_text(*record)});
  }
  QSet<QString> keep(chosen.begin(), chosen.end());
  if (primary) keep.remove(*primary);
  additional_classes->set_items(items, keep);
}

// Changes texts, notices and locks but loads no card values; the other setters do that. The switch
// goes one way, as no method hides the notices or unlocks the period fields again.
void CreateLessonDialog::set_edit_mode(bool import_owned, bool placed) {
  setWindowTitle(QStringLiteral("Órakártya szerkesztése"));
  title->setText(QStringLiteral("Órakártya szerkesztése"));
  submit_button->setText(QStringLiteral("Módosítások mentése"));
  submit_button->setAccessibleName(QStringLiteral("Órakártya módosításainak mentése"));
  if (import_owned) {
    import_notice->setText(QStringLiteral(
        "Ez az órakártya TTF-importból származik. A tanár, tantárgy, osztály vagy csoport és heti óraszám egy "
        "későbbi TTF-import során újraszámolódhat."));
    import_notice->setAccessibleName(QStringLiteral("Figyelmeztetés: TTF-importból származó órakártya."));
    import_notice->show();
  }
  if (placed) {
    scope_notice->setText(QStringLiteral(
        "Csak ezt az egy elhelyezett órát módosítja; a tanítási feladat többi órája változatlan marad."));
    scope_notice->setAccessibleName(QStringLiteral("A módosítás hatóköre: egy elhelyezett óra."));
    scope_notice->show();
    if (several_periods_) {
      // Disabling stops only the user. set_period_scope can still choose entries here, and the
      // getters still report them, so the placed card's scope comes back unchanged.
      for (ComboField* field : {period_scope, teaching_period}) {
        field->setEnabled(false);
        field->setToolTip(PLACED_PERIOD_TOOLTIP);
      }
    }
  }
}

void CreateLessonDialog::set_card_relationships(const LessonCard& card) {
  {
    // Each choice below would otherwise run its handler and rebuild the lists from the previous
    // ticks. The blockers end with this block, and the refreshes after it rebuild once from the
    // card's own values.
    const QSignalBlocker teacher_blocker(teacher);
    const QSignalBlocker subject_blocker(subject);
    const QSignalBlocker class_blocker(school_class);
    choose_entity(teacher, project_.teachers, card.teacher_id);
    choose_entity(subject, project_.subjects, card.subject_id);
    choose_entity(school_class, project_.classes, card.class_id);
  }
  set_selected_room_id(card.room_id);
  // mid(1) drops the first id, which is taken to be the main teacher: T1, T2, T3 leaves T2, T3,
  // and a single id leaves an empty list.
  const QStringList extra_teachers = card.all_teacher_ids().mid(1);
  const QStringList extra_classes = card.all_class_ids().mid(1);
  refresh_additional_teachers(extra_teachers);
  refresh_additional_classes(extra_classes);
  // Groups come last because they depend on the classes ticked just above. The explicit wrapping
  // passes an outer value even for a card without a group, so its missing group is chosen instead
  // of the one now shown.
  refresh_groups(std::optional<std::optional<QString>>(card.group_id));
  const bool teachers_shown = !extra_teachers.isEmpty();
  const bool classes_shown = !extra_classes.isEmpty();
  show_additional_rows(teachers_shown, classes_shown);
  const int shown = int(teachers_shown) + int(classes_shown);
  if (shown > 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() : 760;
    // Grows the dialog for the revealed rows but stays 48 pixels below the usable screen height.
    // From a height of 610 with both rows, a screen of 1040 gives 698, while one of 700 stops at
    // 652.
    resize(width(), std::min(height() + shown * ADDITIONAL_ROW_HEIGHT, available - 48));
  }
}

void CreateLessonDialog::set_selected_room_id(const std::optional<QString>& room_id) {
  // The constructor has already chosen the first active room if there is one, so a card without a
  // room must be moved to entry 0 explicitly. An id unknown to the project ends there too.
  const int index = room_id ? room->findData(*room_id) : -1;
  if (index >= 0) {
    room->setCurrentIndex(index);
    return;
  }
  const Room* record = room_id ? project_.rooms.find(*room_id) : nullptr;
  if (record == nullptr) {
    room->setCurrentIndex(0);
    return;
  }
  // An inactive room stays shown for the card that uses it, but cannot be chosen again.
  room->addItem(entry_text(*record), record->id);
  // Single entries can be disabled only through a QStandardItemModel, which QComboBox uses by
  // default. With any other model the entry would simply stay selectable.
  if (auto* model = qobject_cast<QStandardItemModel*>(room->model())) {
    model->item(room->count() - 1)->setEnabled(false);
  }
  // A disabled entry can still be made current from code; only the user is kept from picking it.
  room->setCurrentIndex(room->count() - 1);
}

void CreateLessonDialog::set_selected_week_mode(const QString& mode) {
  const int index = week_mode->findData(mode);
  // An unknown mode leaves the present choice standing, and the same holds for an unknown length,
  // scope or period in the setters below.
  if (index >= 0) week_mode->setCurrentIndex(index);
}

void CreateLessonDialog::set_counts_towards_class_daily_max(bool counts) {
  class_daily_load->setCurrentIndex(counts ? 0 : 1);
}

void CreateLessonDialog::set_period_scope(const QString& scope_kind, const std::optional<QString>& teaching_period_id) {
  const int scope = period_scope->findData(scope_kind);
  if (scope >= 0) period_scope->setCurrentIndex(scope);
  const int period = teaching_period_id ? teaching_period->findData(*teaching_period_id) : -1;
  if (period >= 0) teaching_period->setCurrentIndex(period);
  // Called directly because choosing an entry that is already current sends no signal, so the
  // handler alone cannot be relied on.
  refresh_period_row();
}

void CreateLessonDialog::set_duration_units(int units) {
  const int index = duration->findData(units);
  if (index >= 0) duration->setCurrentIndex(index);
}

QStringList CreateLessonDialog::selected_teacher_ids() const {
  return primary_and_additional_ids(teacher, additional_teachers->selected_ids());
}

QStringList CreateLessonDialog::selected_class_ids() const {
  return primary_and_additional_ids(school_class, additional_classes->selected_ids());
}

std::optional<QString> CreateLessonDialog::selected_subject_id() const { return chosen_id(subject); }
std::optional<QString> CreateLessonDialog::selected_group_id() const { return chosen_id(group); }
std::optional<QString> CreateLessonDialog::selected_room_id() const { return chosen_id(room); }
// These three return the entry's text, so an inactive record added by choose_entity comes back
// with its "(inaktív)" mark.
QString CreateLessonDialog::selected_teacher_name() const { return teacher->currentText(); }
QString CreateLessonDialog::selected_subject_name() const { return subject->currentText(); }
QString CreateLessonDialog::selected_class_name() const { return school_class->currentText(); }

QString CreateLessonDialog::selected_group_name() const {
  const std::optional<QString> id = selected_group_id();
  // Looked up in the project because the entry text may carry the "(inaktív)" mark or read "Nincs
  // csoport". The caller gets the plain name, or an empty string without a group.
  const Group* record = id ? project_.groups.find(*id) : nullptr;
  return record ? record->name : QString();
}

QString CreateLessonDialog::selected_room_name() const {
  const std::optional<QString> id = selected_room_id();
  const Room* record = id ? project_.rooms.find(*id) : nullptr;
  return record ? record->name : QString();
}

QString CreateLessonDialog::selected_week_mode() const {
  const QString mode = week_mode->currentData().toString();
  // A field with no current entry yields an empty string, which counts as every week.
  return mode.isEmpty() ? QStringLiteral("every") : mode;
}

bool CreateLessonDialog::counts_towards_class_daily_max() const { return class_daily_load->currentData().toBool(); }

QString CreateLessonDialog::selected_period_scope_kind() const {
  // With at most one period the scope field is hidden, so its entry is ignored here, whatever
  // set_period_scope chose.
  if (!several_periods_) return QStringLiteral("all_periods");
  const QString scope = period_scope->currentData().toString();
  return scope.isEmpty() ? QStringLiteral("all_periods") : scope;
}

std::optional<QString> CreateLessonDialog::selected_teaching_period_id() const {
  if (selected_period_scope_kind() != u"specific_period") return std::nullopt;
  return chosen_id(teaching_period);
}

// Without a current entry toInt gives 0, which is raised to 1 so that callers never receive a
// length of zero.
int CreateLessonDialog::selected_duration_units() const { return std::max(1, duration->currentData().toInt()); }

}  // namespace zorvek
