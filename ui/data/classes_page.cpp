#include "ui/data/classes_page.h"

#include "application/editing/class_group_service.h"
#include "application/editing/entity_constraint_planner.h"
#include "application/editing/master_data_service.h"
#include "editing_session/session_commands.h"
#include "ui/data/class_editor_dialog.h"
#include "ui/data/class_scheduling_dialog.h"
#include "ui/data/classes_model.h"
#include "ui/data/data_navigation.h"
#include "ui/data/empty_dash.h"
#include "ui/data/entity_color_editor.h"
#include "ui/data/master_data_table.h"
#include "ui/data/named_rows.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <algorithm>

namespace zorvek {

namespace {

// What the editor holds, as the values of a new class or as an edit of every field.
template <class Values>
Values class_values_of(const ClassEditorDialog& editor) {
  const QVariant teacher = editor.teacher->currentData();
  return {.name = editor.name->text(),
          .code = editor.code->text(),
          .grade_label = editor.grade->text(),
          .branch_id = editor.branch->currentData().toString(),
          .site_id = editor.site->currentData().toString(),
          .homeroom_teacher_id = teacher.isValid() ? std::optional<QString>(teacher.toString()) : std::nullopt,
          .student_count = MasterPageBase::optional_count(editor.student_count),
          .notes = editor.notes->toPlainText(),
          .active = editor.status->currentData().toBool(),
          .color_mode = editor.color_editor->color_mode(),
          .color_value = editor.color_editor->color_value()};
}

MasterListDescription classes_description() {
  return {
      .object_name = QStringLiteral("ClassesPage"),
      .title = QStringLiteral("Osztályok"),
      .subtitle = QStringLiteral("Osztályok és évfolyamok kezelése"),
      .header_width = {.built = 300, .wide = 300, .compact = 220},
      .search_hint = QStringLiteral("Keresés név vagy rövidítés szerint…"),
      .search_name = QStringLiteral("Keresés az osztályok között"),
      .search_width = {.built = 260, .wide = 260, .compact = 165},
      .filters = {{.accessible_name = QStringLiteral("Intézményegység szerinti szűrő"),
                   .width = {.built = 145, .wide = 180, .compact = 180}},
                  {.accessible_name = QStringLiteral("Feladatellátási hely szerinti szűrő"),
                   .width = {.built = 145, .wide = 210, .compact = 210}}},
      .new_text = QStringLiteral("Új osztály"),
      .new_width = {.built = 118, .wide = 132, .compact = 132},
      .table_name = QStringLiteral("Osztályok rendezhető listája"),
      .empty_title = QStringLiteral("Még nincs osztály"),
      .empty_message = QStringLiteral("Az Új osztály gombbal rögzítheted az első osztályt."),
      .empty_icon = QStringLiteral("classes"),
      .count_noun = QStringLiteral("osztály"),
      .id_role = ClassesModel::IdRole,
      .columns_hidden_below_wide = {2, 4, 5, 6},
      .status = {.title = QStringLiteral("Osztály állapotának módosítása"),
                 .question = QStringLiteral("Biztosan %1?\n%2"),
                 .failure_title = QStringLiteral("Az osztály állapota nem módosítható")},
      .inactive_refusal =
          QStringLiteral("Az osztályhoz csoport vagy órakártya kapcsolódik, ezért véglegesen nem törölhető."),
      .delete_refusal = QStringLiteral("Az osztályhoz csoport vagy órakártya kapcsolódik; használd az inaktiválást."),
      .delete_title = QStringLiteral("Osztály végleges törlése"),
      .delete_failure_title = QStringLiteral("Az osztály nem törölhető"),
      .create_failure_title = QStringLiteral("Az osztály nem hozható létre"),
      .copy_failure_title = QStringLiteral("Az osztály másolata nem hozható létre"),
  };
}

}  // namespace

template class RecordListPage<NamedEntity, ClassesModel, ClassesProxy, ClassEditorDialog>;

ClassesPage::ClassesPage(MasterDataService* service_, MasterDataSession session_, bool prompts, QWidget* parent)
    : ClassesListPage(
          service_, session_, prompts, classes_description(),
          list_operations(service_, &ClassGroupService::is_class_referenced, &ClassGroupService::set_class_active,
                          &ClassGroupService::delete_class),
          &ProjectAggregate::classes, parent) {
  build(model, proxy,
        new EntityActionPanel(QStringLiteral("osztály"), QStringLiteral("Kapcsolódó csoportok"),
                              QStringLiteral("Órarendi korlátok")),
        {{.action = {.key = QStringLiteral("manage"), .text = QStringLiteral("Kapcsolódó csoportok"),
                     .icon = QStringLiteral("relations"), .handler = [this] { manage_groups(); }}},
         {.action = {.key = QStringLiteral("constraints"), .text = QStringLiteral("Órarendi korlátok"),
                     .icon = QStringLiteral("settings"), .handler = [this] { open_scheduling_constraints(); }}}});
  branch_filter = filter_combos.at(0);
  site_filter = filter_combos.at(1);
  QHeaderView* columns = present_table(ClassesModel::STATUS_COLUMN, ClassesModel::ACTION_COLUMN);
  // No column is narrower than its header: on a narrow screen the table scrolls sideways
  // rather than cutting "Feladatellátási hely" short.
  fix_columns_to_headers(table, {{0, 290}, {1, 94}, {2, 82}, {6, 84}, {7, 140}, {8, 104}, {9, 104}});
  for (int column : {3, 4, 5}) {
    columns->setSectionResizeMode(column, QHeaderView::Interactive);
    table->setColumnWidth(column, std::max(113, columns->sectionSizeHint(column)));
  }
  refresh();
}

void ClassesPage::populate_filters() {
  const ProjectAggregate& project = service->projects().project();
  refill_filter(branch_filter, QStringLiteral("Minden intézményegység"), rows_by_name(project.education_branches));
  refill_filter(site_filter, QStringLiteral("Minden feladatellátási hely"), rows_by_name(project.sites));
}

void ClassesPage::apply_filters() {
  proxy->set_filters(search->text(), branch_filter->currentData().toString(), site_filter->currentData().toString(),
                     QStringLiteral("all"));
}

void ClassesPage::refresh_details() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) {
    details_panel->clear_selection();
    return;
  }
  QString daily_max = QStringLiteral("Nincs külön korlát");
  if (session != nullptr) {
    if (const std::optional<TimetableRule> rule = EntityConstraintPlanner(session.commands->rule_service()).class_constraint_rule(item->id)) {
      daily_max = QStringLiteral("%1 tanóra").arg(rule->config.value(u"max_lessons_per_day").toInt());
    }
  }
  const bool is_referenced = ClassGroupService(*service).is_class_referenced(item->id);
  details_panel->show_entity(
      item->name, item->active,
      {{.label = QStringLiteral("Évfolyam"), .value = or_dash(item->grade_label), .tone = {}},
       {.label = QStringLiteral("Intézményegység"), .value = or_dash(model->branch_name(*item)), .tone = {}},
       {.label = QStringLiteral("Feladatellátási hely"), .value = or_dash(model->site_name(*item)), .tone = {}},
       {.label = QStringLiteral("Osztályfőnök"), .value = or_dash(model->teacher_name(*item)), .tone = {}},
       {.label = QStringLiteral("Létszám"),
        .value = item->student_count ? QString::number(*item->student_count) : QStringLiteral("—"), .tone = {}},
       {.label = QStringLiteral("Csoportok"),
        .value = QString::number(ClassGroupService(*service).class_groups(item->id).size()), .tone = {}},
       {.label = QStringLiteral("Napi maximum"), .value = daily_max, .tone = {}},
       {.label = QStringLiteral("Szín"), .value = item->color_value, .tone = {}}},
      {},
      is_referenced ? QStringLiteral("Kapcsolt adatok miatt véglegesen nem törölhető; az inaktiválás biztonságos.")
                    : QStringLiteral("Nincs védett hivatkozás; megerősítés után véglegesen törölhető."));
  style_details_color_row(details_panel, item->color_value, item->color_mode, true);
  details_panel->set_entity_actions(item->active, is_referenced);
  table->viewport()->update();
}

bool ClassesPage::add_from_editor(ClassEditorDialog& editor, const QString& failure_title) {
  return write_from_editor(*this, editor, failure_title, [&] {
    return std::optional<QString>(ClassGroupService(*service).add_class(class_values_of<ClassValues>(editor)).id);
  });
}

bool ClassesPage::edit_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  ClassEditorDialog editor(*service, this, item);
  const auto edit = [&](MasterDataService& master_data) {
    ClassGroupService(master_data).edit_class(item->id, class_values_of<ClassEdit>(editor));
  };
  return write_from_editor(*this, editor, QStringLiteral("Az osztály nem módosítható"), [&] {
    return write_profile_edit(session, QStringLiteral("Osztály módosítása"), edit) ? std::optional<QString>(item->id)
                                                                                  : std::nullopt;
  });
}

bool ClassesPage::manage_groups() {
  const std::optional<QString> id = selected_id();
  if (!id) return false;
  emit manageGroupsRequested(*id);
  return true;
}

bool ClassesPage::open_scheduling_constraints() {
  return open_record_setting<ClassSchedulingDialog>(QStringLiteral("Az osztály órarendi beállításai frissültek."));
}

}  // namespace zorvek
