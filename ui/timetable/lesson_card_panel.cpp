#include "ui/timetable/lesson_card_panel.h"

#include "application/timetable/timetable_view_state.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_model.h"
#include "ui/timetable/lesson_card_list_view.h"
#include "ui/timetable/lesson_list_delegate.h"
#include "ui/timetable/plain_tooltip.h"
#include "ui_system/components/badges.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/metrics.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace zorvek {

namespace {

struct Category {
  const char* key;
  const char* label;
  const char* wording;
};
constexpr Category CATEGORIES[] = {{"all", "Mind", "Minden"},
                                   {"direct", "Osztály", "Osztályhoz tartozó"},
                                   {"group", "Csoport", "Csoporthoz tartozó"},
                                   {"pending", "A/B", "A vagy B hetet igénylő"}};

struct RelationKind {
  const char* kind;
  const char* icon;
  const char* name;
  const char* all_label;
};
constexpr RelationKind RELATION_KINDS[] = {{"class", "classes", "Osztályszűrő", "Minden osztály"},
                                           {"teacher", "teachers", "Tanárszűrő", "Minden tanár"},
                                           {"subject", "subjects", "Tantárgyszűrő", "Minden tantárgy"},
                                           {"room", "rooms", "Tanteremszűrő", "Minden terem"}};

const QStringList DISPLAY_MODES{QStringLiteral("all_classes"), QStringLiteral("all_teachers"),
                                QStringLiteral("all_subjects"), QStringLiteral("all_rooms")};

QString u8(const char* text) { return QString::fromUtf8(text); }

// Names come from files and imports; an ampersand would otherwise turn into a shortcut mark.
QString menu_text(const QString& text) { return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

QString category_label(const QString& key) {
  for (const Category& category : CATEGORIES) {
    if (key == QLatin1String(category.key)) return u8(category.label);
  }
  return key;
}

QString first_non_empty(std::initializer_list<QString> texts) {
  for (const QString& text : texts) {
    if (!text.trimmed().isEmpty()) return text;
  }
  return {};
}

QWidget* row_widget(const char* object_name, QWidget* parent, QHBoxLayout*& layout) {
  auto* row = new QWidget(parent);
  row->setObjectName(QString::fromLatin1(object_name));
  layout = horizontal_box(row, {0, 0, 0, 0}, 6);
  return row;
}

}  // namespace

LessonCardPanel::LessonCardPanel(EditingSession& session, LessonCardModel& model, QWidget* parent,
                                 MenuRunner menu_runner)
    : CardShelfPanel(parent),
      search(new SearchField(QStringLiteral("Keresés az órák között…"), this)),
      list_view(new LessonCardListView(session, this)),
      undo_button(new IconButton(QStringLiteral("undo"), QStringLiteral("Visszavonás"), this,
                                 QStringLiteral("ghost"), true)),
      redo_button(new IconButton(QStringLiteral("redo"), QStringLiteral("Ismétlés"), this, QStringLiteral("ghost"),
                                 true)),
      batch_plan_button(new SecondaryButton(QStringLiteral("Automatikus terv"), this)),
      create_button(new SecondaryButton(QStringLiteral("Új óra létrehozása"), this)),
      manage_button(new SecondaryButton(QStringLiteral("Órakártyák kezelése"), this)),
      session_(session),
      model_(model),
      menu_runner_(std::move(menu_runner)) {
  // The kit's details frame: its name, width and styled background.
  setObjectName(QStringLiteral("ZorvekDetailsPanel"));
  setMinimumWidth(CONTROLS.details_panel);
  setMaximumWidth(320);
  setAttribute(Qt::WA_StyledBackground, true);
  setAccessibleName(QStringLiteral("Órakártyák panel"));
  layout_ = vertical_box(this, {12, 12, 12, 12}, 8);
  build_title_row();
  build_search_row();
  build_relation_row();
  build_list();
  build_buttons();
  connect_parts();
  refresh_category_counts();
  refresh_workflow_state();
  refresh_history_buttons();
}

int LessonCardPanel::visible_card_count() const { return model_.visible_card_count(); }

void LessonCardPanel::build_title_row() {
  QHBoxLayout* row = nullptr;
  title_row_ = row_widget("LessonCardTitleBar", this, row);
  auto* title = named_label(QStringLiteral("Órakártyák"), QStringLiteral("ZorvekSectionTitle"), title_row_);
  count_badge_ = new CountBadge(0, title_row_);
  height_button_ = new IconButton(QStringLiteral("more"), QStringLiteral("Kártyafiók magasságának váltása"), this,
                                  QStringLiteral("ghost"), true);
  height_button_->setAccessibleDescription(
      QStringLiteral("A kártyafiók kis, közepes és nagy magassága között vált."));
  height_button_->hide();
  collapse_button_ = new IconButton(QStringLiteral("right"), QStringLiteral("Órakártyák panel összecsukása"), this,
                                    QStringLiteral("ghost"), true);
  row->addWidget(title);
  row->addWidget(count_badge_);
  row->addStretch(1);
  row->addWidget(undo_button);
  row->addWidget(redo_button);
  row->addWidget(height_button_);
  row->addWidget(collapse_button_);
  layout_->addWidget(title_row_);
}

void LessonCardPanel::build_search_row() {
  QHBoxLayout* row = nullptr;
  search_row_ = row_widget("LessonCardSearchBar", this, row);
  search->setAccessibleName(QStringLiteral("Órakártyák keresése"));
  filter_button_ = new IconButton(QStringLiteral("filter"), QStringLiteral("Órakártyák típusának szűrése"), search_row_);
  category_menu_ = new QMenu(filter_button_);
  category_menu_->setAccessibleName(QStringLiteral("Órakártyák típusának szűrése"));
  auto* group = new QActionGroup(category_menu_);
  group->setExclusive(true);
  for (const Category& category : CATEGORIES) {
    QAction* action = category_menu_->addAction(u8(category.label));
    action->setCheckable(true);
    action->setChecked(QLatin1String(category.key) == QLatin1String("all"));
    group->addAction(action);
    const QString key = QString::fromLatin1(category.key);
    category_actions_.insert(key, action);
    connect(action, &QAction::triggered, this,
            [this, key] { run_guarded("LessonCardPanel category", [&] { model_.set_category(key); }); });
  }
  category_menu_->addSeparator();
  excluded_action_ = category_menu_->addAction(QString());
  excluded_action_->setCheckable(true);
  connect(excluded_action_, &QAction::toggled, this, [this](bool shown) {
    run_guarded("LessonCardPanel excluded", [&] { model_.set_show_planning_excluded(shown); });
  });
  filter_button_->setMenu(category_menu_);
  filter_button_->setPopupMode(QToolButton::InstantPopup);
  row->addWidget(search, 1);
  row->addWidget(filter_button_);
  layout_->addWidget(search_row_);
}

void LessonCardPanel::build_relation_row() {
  relation_row_ = row_widget("LessonRelationIconBar", this, relation_layout_);
  for (const RelationKind& relation : RELATION_KINDS) {
    const QString kind = QString::fromLatin1(relation.kind);
    const QString name = u8(relation.name);
    auto* button = new IconButton(QString::fromLatin1(relation.icon), name, relation_row_, QStringLiteral("ghost"), true);
    button->setToolTip(name);
    button->setAccessibleDescription(QStringLiteral("A kártyafiók %1ének megnyitása.").arg(name.toLower()));
    relation_buttons_.insert(kind, button);
    relation_layout_->addWidget(button);
    connect(button, &QToolButton::clicked, this,
            [this, kind] { run_guarded("LessonCardPanel relation menu", [&] { show_relation_menu(kind); }); });
  }
  excluded_button_ = new IconButton(QStringLiteral("view"), QStringLiteral("Tervezésből kizárt kártyák megjelenítése"),
                                    relation_row_, QStringLiteral("ghost"), true);
  excluded_button_->setCheckable(true);
  connect(excluded_button_, &QToolButton::toggled, this, [this](bool shown) {
    run_guarded("LessonCardPanel excluded", [&] { model_.set_show_planning_excluded(shown); });
  });
  relation_layout_->addWidget(excluded_button_);
  relation_layout_->addStretch(1);
  clear_filters_button_ = new IconButton(QStringLiteral("close"), QStringLiteral("Minden kártyaszűrő törlése"),
                                         relation_row_, QStringLiteral("ghost"), true);
  connect(clear_filters_button_, &QToolButton::clicked, this, [this] {
    run_guarded("LessonCardPanel clear filters", [&] {
      model_.clear_relation_filters();
      refresh_relation_buttons();
    });
  });
  relation_layout_->addWidget(clear_filters_button_);
  relation_row_->hide();
  layout_->addWidget(relation_row_);
}

void LessonCardPanel::build_list() {
  model_.set_stacked(true);
  list_view->setObjectName(QStringLiteral("LessonCardList"));
  list_view->setModel(&model_);
  delegate_ = new LessonListDelegate(session_, list_view);
  list_view->setItemDelegate(delegate_);
  list_view->setDragEnabled(true);
  list_view->setAcceptDrops(true);
  list_view->viewport()->setAcceptDrops(true);
  list_view->setDropIndicatorShown(true);
  list_view->setDragDropMode(QAbstractItemView::DragDrop);
  list_view->setDefaultDropAction(Qt::MoveAction);
  list_view->setSelectionMode(QAbstractItemView::SingleSelection);
  list_view->setAccessibleName(QStringLiteral("Elhelyezetlen órakártyák"));
  list_view->setAccessibleDescription(QStringLiteral(
      "Enter: elhelyezés az órarend előzőleg kijelölt cellájába; az elemek húzással is mozgathatók."));
  list_view->setContextMenuPolicy(Qt::CustomContextMenu);
  list_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout_->addWidget(list_view, 1);
}

void LessonCardPanel::build_buttons() {
  create_button->set_icon_kind(QStringLiteral("plus"));
  create_button->setMinimumHeight(48);
  create_button->setAccessibleName(QStringLiteral("Új óra létrehozása"));
  batch_plan_button->set_icon_kind(QStringLiteral("checks"));
  batch_plan_button->setToolTip(QStringLiteral("Több elhelyezetlen órakártya előnézeti megtervezése"));
  batch_plan_button->setAccessibleDescription(QStringLiteral(
      "Írásmentes többkártyás tervet készít, amely csak külön megerősítés után módosítja a projektet."));
  manage_button->set_icon_kind(QStringLiteral("edit"));
  manage_button->setAccessibleName(QStringLiteral("Az összes órakártya kezelése"));
  manage_button->setAccessibleDescription(
      QStringLiteral("Megnyitja az elhelyezett és elhelyezetlen órakártyák teljes listáját."));
  manage_button->setToolTip(QStringLiteral("Az összes kézi és TTF-ből létrehozott órakártya megnyitása"));
  layout_->addWidget(create_button);
  layout_->addWidget(batch_plan_button);
  layout_->addWidget(manage_button);
}

void LessonCardPanel::connect_parts() {
  connect(undo_button, &QToolButton::clicked, this, guarded("LessonCardPanel undo", [this] {
            session_.undo_stack().undo();
          }));
  connect(redo_button, &QToolButton::clicked, this, guarded("LessonCardPanel redo", [this] {
            session_.undo_stack().redo();
          }));
  connect(height_button_, &QToolButton::clicked, this, &CardShelfPanel::heightCycleRequested);
  connect(collapse_button_, &QToolButton::clicked, this, &CardShelfPanel::collapseRequested);
  connect(create_button, &QPushButton::clicked, this, &LessonCardPanel::createRequested);
  connect(batch_plan_button, &QPushButton::clicked, this, &LessonCardPanel::batchPlanRequested);
  connect(manage_button, &QPushButton::clicked, this, &LessonCardPanel::manageRequested);
  connect(search, &QLineEdit::textChanged, this, [this](const QString& text) {
    run_guarded("LessonCardPanel search", [&] { model_.set_query(text); });
  });
  QUndoStack& stack = session_.undo_stack();
  const auto history = guarded("LessonCardPanel history", [this] { refresh_history_buttons(); });
  connect(&stack, &QUndoStack::canUndoChanged, this, history);
  connect(&stack, &QUndoStack::canRedoChanged, this, history);
  connect(&stack, &QUndoStack::undoTextChanged, this, history);
  connect(&stack, &QUndoStack::redoTextChanged, this, history);
  connect(&session_, &EditingSession::changed, this,
          guarded("LessonCardPanel relation buttons", [this] { refresh_relation_buttons(); }));
  connect(list_view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
    run_guarded("LessonCardPanel activate", [&] {
      const QVariant lesson = index.data(LessonCardModel::LessonRole);
      if (lesson.canConvert<LessonDisplay>()) emit placeRequested(lesson.value<LessonDisplay>().id);
    });
  });
  connect(list_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          guarded("LessonCardPanel selection", [this] { selection_changed(); }));
  connect(list_view, &LessonCardListView::cardReturned, this, &LessonCardPanel::cardReturned);
  connect(list_view, &LessonCardListView::lessonHovered, this, &LessonCardPanel::lessonHovered);
  connect(list_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    run_guarded("LessonCardPanel card menu", [&] { show_card_menu(position); });
  });
  connect(&model_, &QAbstractItemModel::modelReset, this,
          guarded("LessonCardPanel reset", [this] { rows_changed(true); }));
  connect(&model_, &QAbstractItemModel::rowsInserted, this,
          guarded("LessonCardPanel rows", [this] { rows_changed(false); }));
  connect(&model_, &QAbstractItemModel::rowsRemoved, this,
          guarded("LessonCardPanel rows", [this] { rows_changed(false); }));
  connect(&model_, &QAbstractItemModel::dataChanged, this,
          guarded("LessonCardPanel rows", [this] { rows_changed(false); }));
}

void LessonCardPanel::rows_changed(bool reset) {
  refresh_category_counts();
  emit countChanged(model_.visible_card_count());
  if (!reset) return;
  // A reset leaves the list without a current row: the last card comes back, or the next.
  if (last_selected_) {
    const std::optional<QString> last = last_selected_;
    if (select_lesson(last)) return;
    if (model_.row_for_lesson(*last) < 0) {
      select_next_after(last);
      return;
    }
  }
  refresh_workflow_state();
}

void LessonCardPanel::selection_changed() {
  if (selecting_) return;
  const std::optional<QString> lesson_id = current_lesson_id();
  if (lesson_id) last_selected_ = lesson_id;
  emit previewRequested(lesson_id.value_or(QString()));
  refresh_workflow_state();
}

std::optional<QString> LessonCardPanel::current_lesson_id() const {
  const QVariant lesson = list_view->currentIndex().data(LessonCardModel::LessonRole);
  if (!lesson.canConvert<LessonDisplay>()) return std::nullopt;
  return lesson.value<LessonDisplay>().id;
}

bool LessonCardPanel::select_lesson(const std::optional<QString>& lesson_id) {
  if (!lesson_id) return false;
  const LessonCard* card = session_.project().lesson_cards.find(*lesson_id);
  if (card && !card->planning_enabled && !model_.show_planning_excluded()) model_.set_show_planning_excluded(true);
  const int row = model_.row_for_lesson(*lesson_id);
  if (row < 0) return false;
  const QModelIndex index = model_.index(row, 0);
  {
    // The preview goes out once below, with the given id, which may be a later member of
    // the stack than the one the row stands for.
    const QScopedValueRollback<bool> selecting(selecting_, true);
    list_view->setCurrentIndex(index);
  }
  list_view->scrollTo(index);
  last_selected_ = lesson_id;
  emit previewRequested(*lesson_id);
  refresh_workflow_state();
  return true;
}

void LessonCardPanel::clear_placement_selection() {
  last_selected_.reset();
  {
    const QScopedValueRollback<bool> selecting(selecting_, true);
    list_view->setCurrentIndex(QModelIndex());
    list_view->clearSelection();
  }
  emit previewRequested(QString());
  refresh_workflow_state();
}

std::optional<QString> LessonCardPanel::select_next_after(const std::optional<QString>& source) {
  const std::optional<QString> next = model_.recommended_next_lesson(source);
  if (!next) {
    last_selected_.reset();
    list_view->clearSelection();
    emit previewRequested(QString());
    refresh_workflow_state();
    return std::nullopt;
  }
  select_lesson(next);
  return next;
}

void LessonCardPanel::refresh_workflow_state() {
  batch_plan_button->setEnabled(!session_.lessons().empty());
  emit workflowRefreshed();
}

void LessonCardPanel::reset_category_filter() {
  category_actions_.value(QStringLiteral("all"))->setChecked(true);
  model_.set_category(QStringLiteral("all"));
}

void LessonCardPanel::refresh_category_counts() {
  const QMap<QString, int> counts = model_.category_counts();
  for (const Category& category : CATEGORIES) {
    const QString key = QString::fromLatin1(category.key);
    QAction* action = category_actions_.value(key);
    const QString tip = QStringLiteral("%1 órakártyák (%2 db)").arg(u8(category.wording), QString::number(counts.value(key)));
    action->setText(u8(category.label));
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setChecked(model_.category() == key);
  }
  const int excluded = model_.planning_excluded_count();
  const bool shown = model_.show_planning_excluded();
  {
    const QSignalBlocker action_blocker(excluded_action_);
    const QSignalBlocker button_blocker(excluded_button_);
    excluded_action_->setChecked(shown);
    excluded_button_->setChecked(shown);
  }
  const QString hint = shown ? QStringLiteral("%1 kizárt kártya megjelenítve").arg(excluded)
                             : QStringLiteral("%1 kizárt kártya elrejtve").arg(excluded);
  excluded_action_->setText(
      (shown ? QStringLiteral("Kizárt kártyák elrejtése") : QStringLiteral("Kizárt kártyák megjelenítése")) +
      QStringLiteral(" (%1)").arg(excluded));
  excluded_action_->setEnabled(excluded > 0 || shown);
  excluded_action_->setToolTip(hint + QStringLiteral("."));
  excluded_action_->setStatusTip(hint + QStringLiteral("."));
  const QString button_text = (shown ? QStringLiteral("Tervezésből kizárt kártyák elrejtése")
                                     : QStringLiteral("Tervezésből kizárt kártyák megjelenítése")) +
                              QStringLiteral(" · %1 kártya").arg(excluded);
  excluded_button_->setToolTip(button_text);
  excluded_button_->setAccessibleName(button_text);
  excluded_button_->setAccessibleDescription(hint + QStringLiteral(". A kártyák nem törlődnek."));
  excluded_button_->setEnabled(excluded > 0 || shown);
  excluded_button_->setProperty("active", shown);
  repolish(excluded_button_);
  const QString active_label = category_label(model_.category());
  filter_button_->setToolTip(QStringLiteral("Kártyatípus: %1 · %2").arg(active_label, hint));
  filter_button_->setAccessibleDescription(QStringLiteral("Aktív kártyatípus-szűrő: %1. %2.").arg(active_label, hint));
  count_badge_->setText(QString::number(model_.visible_card_count()));
}

void LessonCardPanel::refresh_history_buttons() {
  const QUndoStack& stack = session_.undo_stack();
  undo_button->setEnabled(stack.canUndo());
  redo_button->setEnabled(stack.canRedo());
  const QString undo = stack.undoText().isEmpty() ? QStringLiteral("Nincs visszavonható szerkesztési művelet")
                                                  : QStringLiteral("Visszavonás: %1").arg(stack.undoText());
  const QString redo = stack.redoText().isEmpty() ? QStringLiteral("Nincs megismételhető szerkesztési művelet")
                                                  : QStringLiteral("Ismétlés: %1").arg(stack.redoText());
  undo_button->setToolTip(plain_tooltip(undo + QStringLiteral(" (Ctrl+Z)")));
  undo_button->setAccessibleName(QStringLiteral("Visszavonás"));
  undo_button->setAccessibleDescription(undo);
  redo_button->setToolTip(plain_tooltip(redo + QStringLiteral(" (Ctrl+Y)")));
  redo_button->setAccessibleName(QStringLiteral("Ismétlés"));
  redo_button->setAccessibleDescription(redo);
}

QMenu* LessonCardPanel::build_relation_menu(const QString& kind) {
  const RelationKind* relation = nullptr;
  for (const RelationKind& candidate : RELATION_KINDS) {
    if (kind == QLatin1String(candidate.kind)) relation = &candidate;
  }
  if (!relation) return nullptr;
  const ProjectAggregate& project = session_.project();
  const TimetableProfileScope scope = timetable_profile_scope(project, session_.view().schedule_profile_id);
  std::vector<std::pair<QString, QString>> entities;  // label, id
  const auto add = [&](const QString& id, std::initializer_list<QString> fields) {
    const QString label = first_non_empty(fields);
    entities.emplace_back(label.isEmpty() ? id : label, id);
  };
  if (kind == QStringLiteral("class")) {
    for (const QString& id : scope.class_ids) {
      if (const NamedEntity* entity = project.classes.find(id)) add(id, {entity->name, entity->code});
    }
  } else if (kind == QStringLiteral("teacher")) {
    for (const QString& id : scope.teacher_ids) {
      if (const Teacher* teacher = project.teachers.find(id)) add(id, {teacher->name});
    }
  } else if (kind == QStringLiteral("subject")) {
    for (const QString& id : scope.subject_ids) {
      if (const NamedEntity* entity = project.subjects.find(id)) add(id, {entity->name, entity->code});
    }
  } else {
    for (const QString& id : scope.room_ids) {
      if (const Room* room = project.rooms.find(id)) add(id, {room->name, room->code});
    }
  }
  // Plain character order of the folded labels, not the Hungarian collation.
  std::sort(entities.begin(), entities.end(), [](const auto& a, const auto& b) {
    const QString left = a.first.toCaseFolded();
    const QString right = b.first.toCaseFolded();
    return left != right ? left < right : a.second < b.second;
  });
  std::optional<QString> current;
  for (const auto& [filter_kind, id] : model_.relation_filters()) {
    if (filter_kind == kind) current = id;
  }
  auto* menu = new QMenu(this);
  const QString all_label = u8(relation->all_label);
  menu->setAccessibleName(QStringLiteral("%1 választó").arg(all_label));
  QAction* all = menu->addAction(all_label);
  all->setCheckable(true);
  all->setChecked(!current);
  connect(all, &QAction::triggered, this, [this, kind] {
    run_guarded("LessonCardPanel relation filter", [&] {
      model_.set_relation_filter(kind, std::nullopt);
      refresh_relation_buttons();
    });
  });
  menu->addSeparator();
  for (const auto& [label, id] : entities) {
    QAction* action = menu->addAction(menu_text(label));
    action->setCheckable(true);
    action->setChecked(current == id);
    connect(action, &QAction::triggered, this, [this, kind, entity_id = id] {
      run_guarded("LessonCardPanel relation filter", [&] {
        model_.set_relation_filter(kind, entity_id);
        refresh_relation_buttons();
      });
    });
  }
  return menu;
}

void LessonCardPanel::show_relation_menu(const QString& kind) {
  const std::unique_ptr<QMenu> menu(build_relation_menu(kind));
  IconButton* button = relation_buttons_.value(kind);
  if (menu && button) menu_runner_(*menu, button->mapToGlobal(button->rect().bottomLeft()));
}

void LessonCardPanel::refresh_relation_buttons() {
  if (!drawer_mode_) return;
  clear_filters_button_->setEnabled(model_.active_relation_filter_count() > 0);
  for (const RelationKind& relation : RELATION_KINDS) {
    const QString kind = QString::fromLatin1(relation.kind);
    bool active = false;
    for (const auto& [filter_kind, id] : model_.relation_filters()) {
      if (filter_kind == kind && id) active = true;
    }
    IconButton* button = relation_buttons_.value(kind);
    const QString name = u8(relation.name);
    button->setProperty("active", active);
    button->setToolTip(active ? QStringLiteral("%1 aktív · kattints a módosításhoz").arg(name) : name);
    repolish(button);
  }
}

void LessonCardPanel::sync_relation_filter_controls() { refresh_relation_buttons(); }

QMenu* LessonCardPanel::build_card_menu(const QString& lesson_id) {
  const LessonCard* card = session_.project().lesson_cards.find(lesson_id);
  if (!card) return nullptr;
  auto* menu = new QMenu(this);
  const auto add = [&](const QString& text, auto body) {
    QAction* action = menu->addAction(text);
    connect(action, &QAction::triggered, this, [body] { run_guarded("LessonCardPanel card menu", body); });
  };
  if (!drawer_mode_) {
    add(QStringLiteral("Hely ajánlása"), [this, lesson_id] {
      if (select_lesson(lesson_id)) emit suggestRequested();
    });
    menu->addSeparator();
  }
  add(QStringLiteral("Szerkesztés"), [this, lesson_id] { emit editRequested(lesson_id); });
  const bool locked = card->is_locked;
  add(locked ? QStringLiteral("Zárolás feloldása") : QStringLiteral("Zárolás"),
      [this, lesson_id, locked] { session_.set_lesson_card_locked(lesson_id, !locked); });
  const bool planning = card->planning_enabled;
  add(planning ? QStringLiteral("Kizárás az órarendi elhelyezésből") : QStringLiteral("Bevonás az órarendi elhelyezésbe"),
      [this, lesson_id, planning] { session_.set_lesson_card_planning_enabled(lesson_id, !planning); });
  add(QStringLiteral("Másolat készítése"), [this, lesson_id] { emit duplicateRequested(lesson_id); });
  add(QStringLiteral("Órakártya törlése"), [this, lesson_id] { emit deleteRequested(lesson_id); });
  return menu;
}

void LessonCardPanel::show_card_menu(const QPoint& position) {
  const QVariant lesson = list_view->indexAt(position).data(LessonCardModel::LessonRole);
  if (!lesson.canConvert<LessonDisplay>()) return;
  const std::unique_ptr<QMenu> menu(build_card_menu(lesson.value<LessonDisplay>().id));
  if (menu) menu_runner_(*menu, list_view->viewport()->mapToGlobal(position));
}

void LessonCardPanel::set_aggregate_view_mode(const QString& mode) {
  aggregate_view_mode_ = DISPLAY_MODES.contains(mode) ? mode : QStringLiteral("all_classes");
  delegate_->set_display_mode(aggregate_view_mode_);
  list_view->viewport()->update();
}

void LessonCardPanel::set_color_basis(const QString& basis, const QString& target_entity_id) {
  delegate_->set_color_basis(basis, target_entity_id);
  list_view->viewport()->update();
}

void LessonCardPanel::set_drawer_mode(bool enabled) {
  if (!enabled || drawer_mode_) return;
  drawer_mode_ = true;
  model_.set_stacked(true);
  setObjectName(QStringLiteral("LessonCardDrawerPanel"));
  setMinimumWidth(0);
  setMaximumWidth(QWIDGETSIZE_MAX);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  layout_->setContentsMargins(10, 8, 10, 8);
  layout_->setSpacing(5);
  setMinimumHeight(108);
  setMaximumHeight(320);
  auto* compact = new LessonListDelegate(session_, list_view, true, aggregate_view_mode_);
  list_view->setItemDelegate(compact);
  delegate_->deleteLater();
  delegate_ = compact;
  list_view->setViewMode(QListView::IconMode);
  list_view->setFlow(QListView::LeftToRight);
  list_view->setWrapping(true);
  list_view->setResizeMode(QListView::Adjust);
  list_view->setMovement(QListView::Static);
  list_view->setGridSize(QSize(136, 48));
  list_view->setSpacing(3);
  list_view->setUniformItemSizes(true);
  list_view->setDragDropMode(QAbstractItemView::DragDrop);
  list_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_view->setAccessibleDescription(QStringLiteral(
      "Többsoros, helyben függőlegesen görgethető órakártya-polc. A nyílbillentyűkkel és a helyi függőleges "
      "görgetéssel járható be; húzással helyezhető el."));
  for (QWidget* hidden : std::initializer_list<QWidget*>{batch_plan_button, create_button, manage_button,
                                                          filter_button_, title_row_, search_row_}) {
    hidden->hide();
  }
  height_button_->show();
  relation_row_->show();
  layout_->removeWidget(relation_row_);
  layout_->addWidget(relation_row_);
  search->setMinimumWidth(260);
  count_badge_->setToolTip(QStringLiteral("A szűrésnek megfelelő elhelyezetlen órakártyák száma"));
  relation_layout_->addWidget(search, 1);
  relation_layout_->addWidget(count_badge_);
  relation_layout_->addWidget(height_button_);
  relation_layout_->addWidget(collapse_button_);
  refresh_relation_buttons();
}

void LessonCardPanel::set_compact_drawer_mode(bool compact) {
  if (!drawer_mode_) return;
  layout_->setContentsMargins(compact ? QMargins(8, 5, 8, 5) : QMargins(10, 8, 10, 8));
  layout_->setSpacing(compact ? 3 : 5);
  list_view->setGridSize(compact ? QSize(128, 42) : QSize(136, 48));
  list_view->setSpacing(compact ? 2 : 3);
  search->setMinimumWidth(compact ? 200 : 260);
  setProperty("compactDrawer", compact);
  repolish(this);
  updateGeometry();
}

}  // namespace zorvek
