// The lesson-card manager's details pane: the shown card, task or multi-selection, the states
// of its actions and where the panel stands at each width.
#include "application/editing/group_link_planner.h"
#include "application/editing/weekly_loads.h"
#include "domain/lesson_structures.h"
#include "editing_session/session_commands.h"
#include "editing_session/lesson_card_manager_model.h"
#include "editing_session/lesson_card_view_record.h"
#include "ui/lesson_cards/lesson_card_details_pane.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/vertical_scroll.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace zorvek {

namespace {

const QString UNSET = QStringLiteral("Nincs megadva");
const QString MIXED = QStringLiteral("Többféle érték");

// Ids without a record are skipped, so three ids of which the second is unknown give "A + C". With
// no record found the result is empty, which show_row relies on to recognise a card without a
// room.
template <class Record>
QString names_of(const OrderedMap<QString, Record>& entities, const QStringList& ids) {
  QStringList names;
  for (const QString& id : ids) {
    if (const Record* entity = entities.find(id)) names << entity->name;
  }
  return names.join(QStringLiteral(" + "));
}

// The table's week label, but a pending card's details say in full what it waits for.
QString details_week_text(const QString& week_mode) {
  if (week_mode == u"pending") return QStringLiteral("A/B hét kiválasztására vár");
  return lesson_card_week_label(week_mode);
}

// The one value every entry shares, else "Többféle érték".
QString common_value(const QStringList& values) {
  // An empty list has no shared value and must not reach `front()`, so it reads as mixed.
  // Otherwise "A", "A" gives "A", and "A", "B", "A" gives the mixed text.
  if (values.isEmpty()) return MIXED;
  return std::all_of(values.begin(), values.end(), [&](const QString& value) { return value == values.front(); })
             ? values.front()
             : MIXED;
}

// `absent` stands in both for an id that is not set and for one whose record is not found.
template <class Record>
QString name_or(const OrderedMap<QString, Record>& entities, const std::optional<QString>& id, const QString& absent) {
  const Record* entity = id ? entities.find(*id) : nullptr;
  return entity != nullptr ? entity->name : absent;
}

// The active occurrences, in structure order.
std::vector<const LessonStructureOccurrence*> ordered_occurrences(std::vector<const LessonStructureOccurrence*> list) {
  // The id settles equal sort orders, so the result does not depend on the order of the input: (2,
  // a), (1, c), (1, b) becomes b, c, a. Inactive occurrences are not filtered here; the callers
  // leave them out.
  std::sort(list.begin(), list.end(), [](const auto* a, const auto* b) {
    return std::tie(a->sort_order, a->id) < std::tie(b->sort_order, b->id);
  });
  return list;
}

DetailRow detail_row(const QString& label, const QString& value) {
  return DetailRow{.label = label, .value = value, .tone = QString()};
}

}  // namespace

// There is one panel for both layouts. It starts inside `scroll` with the drawer hidden, and
// set_compact later moves it between the two. The page is the parent of the widgets and of this
// object.
LessonCardDetailsPane::LessonCardDetailsPane(SessionCommands& session, const LessonCardManagerModel& model,
                                             QWidget* page)
    : QObject(page),
      panel(new ZorvekDetailsPanel(QStringLiteral("órakártya"), QString(), page)),
      scroll(named(new QScrollArea(page), QStringLiteral("LessonCardDetailsScroll"))),
      drawer(new ZorvekDetailsDrawer(page, QStringLiteral("Órakártya részletei"), QStringLiteral("right"), 340)),
      session_(session),
      model_(model),
      page_(page) {
  // show_row addresses the actions by these keys, so a key renamed here must be renamed there too.
  // The texts of "duplicate", "jump" and "delete" are only starting values, which show_row
  // replaces to suit the shown row.
  panel->configure_actions({
      {.key = QStringLiteral("edit"), .text = QStringLiteral("Órakártya szerkesztése"), .icon = QStringLiteral("edit")},
      {.key = QStringLiteral("duplicate"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy")},
      {.key = QStringLiteral("jump"), .text = QStringLiteral("Megmutatás az órarendben"),
       .icon = QStringLiteral("calendar")},
      {.key = QStringLiteral("task_edit"), .text = QStringLiteral("Tanítási feladat szerkesztése"),
       .icon = QStringLiteral("edit")},
      {.key = QStringLiteral("expand"), .text = QStringLiteral("Egyedi kártyák megnyitása"),
       .icon = QStringLiteral("document")},
      {.key = QStringLiteral("delete"), .text = QStringLiteral("Órakártya törlése"), .icon = QStringLiteral("trash"),
       .danger = true},
  });
  make_vertical_scroll(*scroll);
  scroll->setWidget(panel);
  // The scroll bar's width is added to the panel's, so that a bar appearing does not take room
  // from the buttons: a 360 wide panel with a 14 wide bar makes 374.
  const int scroll_bar = scroll->verticalScrollBar()->sizeHint().width();
  // The panel takes its full width: its longest action ("Megmutatás az Órakártyák panelen")
  // needs it, and a narrow table scrolls sideways rather than cutting a button's text.
  scroll->setFixedWidth(panel->maximumWidth() + scroll_bar);
  drawer->hide();
}

void LessonCardDetailsPane::clear() { panel->clear_selection(); }

// Moves the panel into the drawer for a narrow page and back beside the table for a wide one.
// Calling it again with the same value is harmless, since the panel is moved only when it is in
// the other place.
void LessonCardDetailsPane::set_compact(bool compact) {
  if (compact) {
    if (drawer->panel() != panel) {
      // QScrollArea owns its widget, so the panel has to be released before the drawer gets it.
      // takeWidget gives it up without deleting it.
      scroll->takeWidget();
      drawer->set_panel(panel);
    }
    scroll->hide();
  } else {
    // The drawer is closed before its panel is taken out, so it does not stay open over the page
    // without content.
    drawer->close_drawer();
    if (drawer->panel() == panel) {
      drawer->take_panel(page_);
      scroll->setWidget(panel);
    }
    scroll->show();
    // Qt hides a widget that changes parent, and a scroll area that is already visible does not
    // show a newly set one by itself. Without this call the pane could stay blank after leaving
    // the compact layout.
    panel->show();
  }
}

void LessonCardDetailsPane::open_over(QWidget* table) {
  // The drawer opens only while it holds the panel, that is in compact layout. In the wide layout
  // the details already stand beside the table and the call does nothing.
  if (drawer->panel() == panel) drawer->open_drawer(table);
}

void LessonCardDetailsPane::follow_page_geometry() {
  if (drawer->isVisible()) drawer->update_geometry();
}

// Fills the panel from one row and the selection. `selected` holds card ids while
// `selected_row_count` counts table rows, and the two differ: a single task row may stand for
// three cards. The texts come from the row's first card, and more than one selected row replaces
// them with shared values.
void LessonCardDetailsPane::show_row(int row, const QStringList& selected, int selected_row_count, bool tasks_view) {
  const QStringList row_cards = model_.card_ids_at(row);
  const ProjectAggregate& project = session_.project();
  const LessonCard* shown = row_cards.isEmpty() ? nullptr : project.lesson_cards.find(row_cards.front());
  // An empty row, or one whose first card is no longer in the project, clears the panel instead of
  // leaving the previous card's details standing.
  if (shown == nullptr) {
    panel->clear_selection();
    return;
  }
  // Without a selection the counts and sums cover the cards of the row itself.
  const QStringList counted = selected.isEmpty() ? row_cards : selected;

  const QString subject_name = name_or(project.subjects, std::optional<QString>(shown->subject_id), QString());
  const QString class_text = names_of(project.classes, shown->all_class_ids());
  // A card for a group shows the group's name. If the group has no record, the class names step
  // in, so the target does not go blank because of it.
  QString target = shown->group_id ? name_or(project.groups, shown->group_id, class_text) : class_text;
  QString teacher_text = names_of(project.teachers, shown->all_teacher_ids());
  QString room_text = names_of(project.rooms, shown->all_room_ids());
  if (room_text.isEmpty()) room_text = UNSET;
  QString week_text = details_week_text(shown->week_mode);
  const QString weight = format_hours(shown->weekly_weight_half_units.value_or(0));
  QString note = shown->is_import_owned()
                     ? QStringLiteral("TTF-importból származó kártya. A tanár, tantárgy, cél és heti óraszám egy "
                                      "későbbi TTF-import során újraszámolódhat.")
                     : QStringLiteral("Kézzel létrehozott órakártya; TTF-import nem kezeli.");

  // Weights are added up as whole half units and turned into text only once, at the end: cards of
  // 2 and 3 half units give 5. A card without a weight adds nothing.
  int placed = 0;
  int total_half_units = 0;
  for (const QString& id : counted) {
    if (project.placements.contains(id)) ++placed;
    if (const LessonCard* card = project.lesson_cards.find(id)) total_half_units += card->weekly_weight_half_units.value_or(0);
  }
  const QString title = shown->title_override.isEmpty() ? subject_name : shown->title_override;
  // This title is provisional. A multi-row selection replaces it with the number of selected
  // cards, and a single row belonging to a structure replaces it with the structure's name.
  QString display_name = counted.size() > 1 ? QStringLiteral("%1 · %2 órakártya").arg(title, QString::number(counted.size())) : title;

  // The row count decides here, not the number of cards: a task row with three cards is still one
  // thing and keeps its own texts.
  if (selected_row_count > 1) {
    QStringList targets;
    QStringList teachers;
    QStringList weeks;
    QStringList rooms;
    int imported = 0;
    for (const QString& id : selected) {
      const LessonCard* card = project.lesson_cards.find(id);
      if (card == nullptr) continue;
      targets << (card->group_id ? name_or(project.groups, card->group_id, QString())
                                 : name_or(project.classes, std::optional<QString>(card->class_id), QString()));
      teachers << name_or(project.teachers, std::optional<QString>(card->teacher_id), QString());
      weeks << details_week_text(card->week_mode);
      // A missing room takes part as a value of its own. Two cards without a room share "Nincs
      // megadva", while one without and one with a room give the mixed text.
      rooms << name_or(project.rooms, card->room_id, UNSET);
      if (card->is_import_owned()) ++imported;
    }
    target = common_value(targets);
    teacher_text = common_value(teachers);
    week_text = common_value(weeks);
    room_text = common_value(rooms);
    note = QStringLiteral("%1 TTF-importból származó és %2 kézi órakártya kijelölve. A tömeges szerkesztés megőrzi a "
                          "forráskapcsolatokat.")
               .arg(QString::number(imported), QString::number(selected.size() - imported));
    display_name = QStringLiteral("%1 kijelölt órakártya").arg(selected.size());
  }

  // A single card says where it stands. Several cards give counts instead: 5 cards with 2 placed
  // read "2 elhelyezve · 3 elhelyezetlen".
  const QString placement_text =
      counted.size() == 1 ? model_.location_text(shown->id)
                          : QStringLiteral("%1 elhelyezve · %2 elhelyezetlen")
                              .arg(QString::number(placed), QString::number(counted.size() - placed));
  // A room that is not set is left out, so the row shows just the placement. The comparison works
  // because the same UNSET text was put in above, for one card as well as for a selection.
  const QString place = room_text == UNSET ? placement_text : QStringLiteral("%1 · %2").arg(room_text, placement_text);
  const Qt::CheckState planning = model_.planning_check_state(counted);
  const QString timing = counted.size() == 1
                             ? QStringLiteral("%1 · %2 óra").arg(week_text, weight)
                             : QStringLiteral("%1 · összesen %2 óra").arg(week_text, format_hours(total_half_units));
  // The third case covers the partially checked state, which is neither all on nor all off.
  const QString planning_text = planning == Qt::Checked     ? QStringLiteral("Elhelyezendő")
                                : planning == Qt::Unchecked ? QStringLiteral("Kizárva")
                                                            : QStringLiteral("Vegyes beállítás");
  QList<DetailRow> rows{detail_row(QStringLiteral("Cél"), target), detail_row(QStringLiteral("Tanár"), teacher_text),
                        detail_row(QStringLiteral("Időrend"), timing), detail_row(QStringLiteral("Hely"), place),
                        detail_row(QStringLiteral("Órarendi elhelyezés"), planning_text)};


  // Finds the structure behind the counted cards through their active occurrences. Cards outside
  // any structure leave the list empty, and the distribution row is then dropped.
  std::vector<const LessonStructureOccurrence*> counted_occurrences;
  const QSet<QString> counted_set(counted.begin(), counted.end());
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    if (occurrence.active && counted_set.contains(occurrence.lesson_card_id)) counted_occurrences.push_back(&occurrence);
  }
  if (!counted_occurrences.empty()) {
    // If the cards belong to several structures, the first occurrence by sort order and then id
    // decides which one is described.
    const QString structure_id = ordered_occurrences(counted_occurrences).front()->structure_id;
    if (const LessonStructure* structure = project.lesson_structures.find(structure_id)) {
      std::vector<const LessonStructureOccurrence*> all;
      // The occurrences are gathered anew for the whole structure, not just for the counted cards.
      // One card out of a 2, 1, 1 structure therefore still shows the full "2 + 1 + 1" on the
      // second line.
      for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
        if (occurrence.active && occurrence.structure_id == structure_id) all.push_back(&occurrence);
      }
      QList<int> durations;
      QStringList duration_texts;
      for (const LessonStructureOccurrence* occurrence : ordered_occurrences(all)) {
        durations << occurrence->duration_units;
        duration_texts << QString::number(occurrence->duration_units);
      }
      rows << detail_row(QStringLiteral("A heti órák elosztása"),
                         distribution_summary(durations) + QLatin1Char('\n') + duration_texts.join(QStringLiteral(" + ")));
      // Only a single row takes the structure's name; for several rows the title must go on saying
      // how many cards are selected.
      if (selected_row_count == 1) display_name = structure->display_name;
    }
  }

  // Parallel groups are those of the first card's group, so they are shown for a single row only;
  // with several rows they would describe just one of them.
  if (shown->group_id && selected_row_count == 1) {
    QStringList partner_names;
    for (const QString& id : GroupLinkPlanner(session_.rule_service()).group_parallel_group_ids(*shown->group_id)) {
      if (const Group* group = project.groups.find(id)) partner_names << group->name;
    }
    if (!partner_names.isEmpty()) {
      rows << detail_row(QStringLiteral("Párhuzamosan"), partner_names.join(QStringLiteral(", ")));
    }
  }

  panel->show_entity(display_name, true, rows, {}, note);

  // A plain card row gets edit, duplicate and delete. A task row of three cards gets task_edit,
  // duplicate, delete and expand, with the texts for a teaching task. Three selected card rows get
  // expand. Jump is there in each case. Every action is set on each pass, so nothing carries over
  // from the row shown before.
  const bool grouped = counted.size() > 1;
  const bool task_row = tasks_view && selected_row_count == 1;
  const bool any_placed = placed > 0;
  panel->set_action_state(QStringLiteral("edit"), true, !grouped && !task_row);
  panel->set_action_state(QStringLiteral("duplicate"), true, !grouped || task_row,
                            task_row ? QStringLiteral("Tanítási feladat másolása") : QStringLiteral("Másolat készítése"));
  panel->set_action_state(QStringLiteral("expand"), true, grouped);
  panel->set_action_state(QStringLiteral("task_edit"), true, task_row);
  panel->set_action_state(QStringLiteral("delete"), true, !grouped || task_row,
                            task_row ? QStringLiteral("Tanítási feladat törlése") : QStringLiteral("Órakártya törlése"));
  // One placed card among those counted is enough to point to the timetable; only when none is
  // placed does the text name the card panel.
  panel->set_action_state(QStringLiteral("jump"), true, true,
                            any_placed ? QStringLiteral("Megmutatás az órarendben")
                                       : QStringLiteral("Megmutatás az Órakártyák panelen"),
                            any_placed ? QStringLiteral("calendar") : QStringLiteral("document"));
}

}  // namespace zorvek
