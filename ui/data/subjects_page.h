#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/master_list_page.h"

#include <QString>

#include <optional>

namespace zorvek {

class SubjectEditorDialog;
class SubjectsModel;
class SubjectsProxy;

// The "Tantárgyak" list of the data center: subjects with their teachers, classes and groups,
// search, details and every subject operation. Subject records change through the master data
// service, room pools through the rule service, scheduling constraints through the session's
// undoable edit that the dialog makes itself.
class SubjectsPage : public MasterListPage {
  Q_OBJECT

 public:
  SubjectsPage(MasterDataService* service, EditingSession* session = nullptr, bool interactive_prompts = true,
               QWidget* parent = nullptr);

  // The names the window's guided entry and its jumps call.
  bool create_subject() { return create_record(); }
  bool select_subject(const QString& subject_id) { return select_record(subject_id); }

  std::optional<NamedEntity> selected_item() const;
  bool create_record() override;
  bool edit_selected() override;
  bool copy_selected() override;
  bool open_scheduling_constraints();

  SubjectsModel* model = nullptr;
  SubjectsProxy* proxy = nullptr;

 protected:
  std::optional<ListedRecord> selected_record() const override;
  void reload_rows() override;
  void apply_filters() override;
  void refresh_details() override;
  void fit_page_to_width(int width) override;

 private:
  void store_room_pool(const QString& subject_id, const SubjectEditorDialog& editor);
  bool add_from_editor(const SubjectEditorDialog& editor, const QString& failure_title);
};

}  // namespace zorvek
