#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/master_list_page.h"

#include <QString>

#include <optional>

namespace zorvek {

class TeacherEditDialog;
struct TeacherEditOptions;
class TeacherFilterProxyModel;
class TeacherTableModel;

// The "Tanárok" list of the data center: teachers with their weekly load, search, details and
// every teacher operation. Teacher records change through the master data service, room pools
// through the rule service, availability and load limits through the session's undoable
// constraint edit; the page reloads from the project after each write.
class TeachersPage : public MasterListPage {
  Q_OBJECT

 public:
  TeachersPage(MasterDataService* service, MasterDataSession session = nullptr, bool interactive_prompts = true,
               QWidget* parent = nullptr);

  // The names the window's guided entry and its jumps call.
  bool create_teacher() { return create_record(); }
  bool select_teacher(const QString& teacher_id) { return select_record(teacher_id); }
  std::optional<QString> selected_teacher_id() const { return selected_id(); }

  std::optional<Teacher> selected_teacher() const;
  bool create_record() override;
  bool edit_selected() override;
  bool copy_selected() override;
  bool open_availability();

  TeacherTableModel* model = nullptr;
  TeacherFilterProxyModel* proxy = nullptr;

 protected:
  std::optional<ListedRecord> selected_record() const override;
  void reload_rows() override;
  void apply_filters() override;
  void refresh_details() override;
  void fit_page_to_width(int width) override;

 private:
  std::optional<TimetableRule> room_pool_rule(const QString& teacher_id) const;
  // Stores the editor's room pool for the teacher (an empty choice removes it).
  void store_room_pool(const QString& teacher_id, const TeacherEditDialog& editor);
  // Runs the editor made from `options` for a new teacher and adds what it holds.
  bool add_from_editor(TeacherEditOptions options, const QString& failure_title);
};

}  // namespace zorvek
