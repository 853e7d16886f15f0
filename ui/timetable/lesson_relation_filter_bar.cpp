/*
 * Builds a row of icon buttons that filter the card drawer by related entity. RELATION_KINDS
 * drives it: the constructor makes a button per entry, a click builds a fresh menu from the
 * project and the viewed profile, and the chosen action writes the filter into the
 * LessonCardModel. The bar keeps no copy of the filters, so both the menus and refresh() read them
 * from the model again. refresh() has no effect until take_drawer_controls() has been called.
 */
#include "ui/timetable/lesson_relation_filter_bar.h"

#include "application/timetable/timetable_view_state.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"
#include "ui_system/components/badges.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/menu_text.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/text_fields.h"

#include <QHBoxLayout>
#include <QMenu>

#include <algorithm>
#include <memory>

namespace zorvek {

namespace {

struct RelationKind {
  const char* kind;
  const char* icon;
  const char* name;
  const char* all_label;
};
// The kind string is the key shared by relation_buttons_, the branches of build_relation_menu()
// and the model's filters. A new kind needs its own branch there, or its menu would list the
// rooms. The last two columns hold accented UTF-8 text and are read with fromUtf8(), the first two
// with fromLatin1().
constexpr RelationKind RELATION_KINDS[] = {{"class", "classes", "Osztályszűrő", "Minden osztály"},
                                           {"teacher", "teachers", "Tanárszűrő", "Minden tanár"},
                                           {"subject", "subjects", "Tantárgyszűrő", "Minden tantárgy"},
                                           {"room", "rooms", "Tanteremszűrő", "Minden terem"}};


// A text of blanks counts as empty, but the text found is returned untrimmed: {"  ", "9A"} gives
// "9A".
QString first_non_empty(std::initializer_list<QString> texts) {
  for (const QString& text : texts) {
    if (!text.trimmed().isEmpty()) return text;
  }
  return {};
}

}  // namespace

LessonRelationFilterBar::LessonRelationFilterBar(QWidget& panel, LessonCardModel& model,
                                                 const SessionCommands& commands, const SessionGrid& grid,
                                                 SessionEvents& events, MenuRunner menu_runner)
    : panel_(panel), model_(model), commands_(commands), grid_(grid), menu_runner_(std::move(menu_runner)) {
  row_ = named(new QWidget(&panel), QStringLiteral("LessonRelationIconBar"));
  layout_ = horizontal_box(row_, {0, 0, 0, 0}, 6);
  for (const RelationKind& relation : RELATION_KINDS) {
    const QString kind = QString::fromLatin1(relation.kind);
    const QString name = QString::fromUtf8(relation.name);
    auto* button = new IconButton(QString::fromLatin1(relation.icon), name, row_, QStringLiteral("ghost"), true);
    button->setToolTip(name);
    // The ending after %1 fits because each name ends in "szűrő"; a name with another ending would
    // need another sentence.
    button->setAccessibleDescription(QStringLiteral("A kártyafiók %1ének megnyitása.").arg(name.toLower()));
    relation_buttons_.insert(kind, button);
    layout_->addWidget(button);
    // The kind is captured by value, since the loop's string is gone by the time of a click.
    connect(button, &QToolButton::clicked, this,
            [this, kind] { run_guarded("LessonCardPanel relation menu", [&] { show_relation_menu(kind); }); });
  }
  excluded_button_ = new IconButton(QStringLiteral("view"), QStringLiteral("Tervezésből kizárt kártyák megjelenítése"),
                                    row_, QStringLiteral("ghost"), true);
  excluded_button_->setCheckable(true);
  layout_->addWidget(excluded_button_);
  // The stretch pushes the clear button, and the drawer controls appended later, to the right end.
  layout_->addStretch(1);
  clear_filters_button_ = new IconButton(QStringLiteral("close"), QStringLiteral("Minden kártyaszűrő törlése"), row_,
                                         QStringLiteral("ghost"), true);
  connect(clear_filters_button_, &QToolButton::clicked, this, [this] {
    run_guarded("LessonCardPanel clear filters", [&] {
      model_.clear_relation_filters();
      refresh();
    });
  });
  layout_->addWidget(clear_filters_button_);
  // An explicitly hidden child stays hidden when its parent is shown, and take_drawer_controls()
  // does not show the row either.
  row_->hide();
  connect(&events, &SessionEvents::changed, this, guarded("LessonCardPanel relation buttons", [this] { refresh(); }));
}

// Collects the kind's entities in the profile's scope, sorts them by label and makes a checkable
// action for each, after one that lifts the filter. An unknown kind gives null, which
// show_relation_menu() checks for.
QMenu* LessonRelationFilterBar::build_relation_menu(const QString& kind) {
  const RelationKind* relation = nullptr;
  for (const RelationKind& candidate : RELATION_KINDS) {
    if (kind == QLatin1String(candidate.kind)) relation = &candidate;
  }
  if (!relation) return nullptr;
  const ProjectAggregate& project = commands_.project();
  const TimetableProfileScope scope = timetable_profile_scope(project, grid_.view().schedule_profile_id);
  std::vector<std::pair<QString, QString>> entities;  // label, id
  const auto add = [&](const QString& id, std::initializer_list<QString> fields) {
    const QString label = first_non_empty(fields);
    // An entity without a usable name or code is still listed, under its id.
    entities.emplace_back(label.isEmpty() ? id : label, id);
  };
  if (kind == QStringLiteral("class")) {
    for (const QString& id : scope.class_ids) {
      // An id in the scope without a record in the project is skipped.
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
    // Only "room" gets here, because the lookup above has already turned away unknown kinds.
    for (const QString& id : scope.room_ids) {
      if (const Room* room = project.rooms.find(id)) add(id, {room->name, room->code});
    }
  }
  // Plain character order of the folded labels, not the Hungarian collation.
  std::sort(entities.begin(), entities.end(), [](const auto& a, const auto& b) {
    const QString left = a.first.toCaseFolded();
    const QString right = b.first.toCaseFolded();
    // The id breaks ties, so labels that differ only in case, such as "Kémia" and "kémia", keep
    // the same order each time the menu is built.
    return left != right ? left < right : a.second < b.second;
  });
  std::optional<QString> current;
  for (const auto& [filter_kind, id] : model_.relation_filters()) {
    // A filter entry may hold no id; current then stays empty and the "all" action is the checked
    // one.
    if (filter_kind == kind) current = id;
  }
  // The panel is the parent, yet the caller may delete the menu earlier; Qt then takes it off the
  // panel's children.
  auto* menu = new QMenu(&panel_);
  const QString all_label = QString::fromUtf8(relation->all_label);
  menu->setAccessibleName(QStringLiteral("%1 választó").arg(all_label));
  QAction* all = menu->addAction(all_label);
  all->setCheckable(true);
  all->setChecked(!current);
  connect(all, &QAction::triggered, this, [this, kind] {
    run_guarded("LessonCardPanel relation filter", [&] {
      model_.set_relation_filter(kind, std::nullopt);
      refresh();
    });
  });
  menu->addSeparator();
  for (const auto& [label, id] : entities) {
    // The label is project data, and a menu reads "&" as a mnemonic mark, so it is not passed on
    // raw.
    QAction* action = menu->addAction(menu_safe_text(label));
    action->setCheckable(true);
    action->setChecked(current == id);
    // The id is copied into the handler because the entities vector ends with this function,
    // before an action can be triggered.
    connect(action, &QAction::triggered, this, [this, kind, entity_id = id] {
      run_guarded("LessonCardPanel relation filter", [&] {
        model_.set_relation_filter(kind, entity_id);
        refresh();
      });
    });
  }
  return menu;
}

void LessonRelationFilterBar::show_relation_menu(const QString& kind) {
  // The menu lives until the runner returns. The action it answers is ignored: the filter changes
  // through the triggered handlers, so a runner that merely returns an action changes nothing.
  const std::unique_ptr<QMenu> menu(build_relation_menu(kind));
  IconButton* button = relation_buttons_.value(kind);
  if (menu && button) menu_runner_(*menu, button->mapToGlobal(button->rect().bottomLeft()));
}

void LessonRelationFilterBar::take_drawer_controls(SearchField& search, CountBadge& count, IconButton& height_button,
                                                   IconButton& collapse_button) {
  // Must be set before refresh(), which otherwise returns at once and leaves the buttons without
  // their state.
  in_drawer_ = true;
  layout_->addWidget(&search, 1);
  layout_->addWidget(&count);
  layout_->addWidget(&height_button);
  layout_->addWidget(&collapse_button);
  refresh();
}

void LessonRelationFilterBar::refresh() {
  if (!in_drawer_) return;
  clear_filters_button_->setEnabled(model_.active_relation_filter_count() > 0);
  for (const RelationKind& relation : RELATION_KINDS) {
    const QString kind = QString::fromLatin1(relation.kind);
    bool active = false;
    for (const auto& [filter_kind, id] : model_.relation_filters()) {
      // An entry without an id is no active filter, so the id is tested as well as the kind.
      if (filter_kind == kind && id) active = true;
    }
    IconButton* button = relation_buttons_.value(kind);
    const QString name = QString::fromUtf8(relation.name);
    button->setProperty("active", active);
    button->setToolTip(active ? QStringLiteral("%1 aktív · kattints a módosításhoz").arg(name) : name);
    // A changed dynamic property does not restyle a widget by itself, so the style has to be
    // applied again.
    repolish(button);
  }
}

}  // namespace zorvek
