#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/record_list_page.h"

#include <QString>

#include <optional>

namespace zorvek {

class SubjectEditorDialog;
class SubjectsModel;
class SubjectsProxy;

using SubjectsListPage = RecordListPage<NamedEntity, SubjectsModel, SubjectsProxy, SubjectEditorDialog>;
extern template class RecordListPage<NamedEntity, SubjectsModel, SubjectsProxy, SubjectEditorDialog>;

// The "Tantárgyak" list of the data center: subjects with their teachers, classes and groups,
// search, details and every subject operation. Subject records change through the master data
// service, room pools through the rule service, scheduling constraints through the session's
// undoable edit that the dialog makes itself.
class SubjectsPage : public SubjectsListPage {
  Q_OBJECT

 public:
  SubjectsPage(MasterDataService* service, MasterDataSession session = nullptr, bool interactive_prompts = true,
               QWidget* parent = nullptr);

  // The names the window's guided entry and its jumps call.
  bool create_subject() { return create_record(); }
  bool select_subject(const QString& subject_id) { return select_record(subject_id); }

  bool edit_selected() override;
  bool open_scheduling_constraints();

 protected:
  void apply_filters() override;
  void refresh_details() override;
  void fit_page_to_width(int width) override;
  bool add_from_editor(SubjectEditorDialog& editor, const QString& failure_title) override;

 private:
  void store_room_pool(const QString& subject_id, const SubjectEditorDialog& editor);
};

}  // namespace zorvek
