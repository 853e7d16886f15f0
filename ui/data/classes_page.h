#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/record_list_page.h"

#include <QString>

#include <optional>

namespace zorvek {

class ClassEditorDialog;
class ClassesModel;
class ClassesProxy;
class ComboField;

using ClassesListPage = RecordListPage<NamedEntity, ClassesModel, ClassesProxy, ClassEditorDialog>;
extern template class RecordListPage<NamedEntity, ClassesModel, ClassesProxy, ClassEditorDialog>;

// The "Osztályok" list of the data center: classes with their weekly load, filters, details
// and every class operation. Class records change through the class service (not undoable);
// scheduling constraints through the session's undoable edit, which the dialog makes itself.
// The page reloads from the project after each write and selects the class concerned.
class ClassesPage : public ClassesListPage {
  Q_OBJECT

 public:
  ClassesPage(MasterDataService* service, MasterDataSession session = nullptr, bool interactive_prompts = true,
              QWidget* parent = nullptr);

  // The names the window's guided entry and the data center call.
  bool create_class() { return create_record(); }
  bool select_class(const QString& identifier) { return select_record(identifier); }

  bool edit_selected() override;
  bool manage_groups();
  bool open_scheduling_constraints();

  ComboField* branch_filter = nullptr;
  ComboField* site_filter = nullptr;

 signals:
  void manageGroupsRequested(const QString& class_id);

 protected:
  void populate_filters() override;
  void apply_filters() override;
  void refresh_details() override;
  bool add_from_editor(ClassEditorDialog& editor, const QString& failure_title) override;
};

}  // namespace zorvek
