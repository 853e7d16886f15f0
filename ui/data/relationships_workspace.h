#pragma once

#include "domain/rule_records.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace zorvek {

class CheckService;
class ConflictGroupService;
class ConflictGroupsPage;
class ProjectService;
class RelationshipsPage;
class RuleEdits;
class SegmentedControl;

// The "Kapcsolatok" page of the main window: a segmented switch between the timetable rules
// and the student conflict groups. It routes the window's requests (show a rule, create, edit,
// copy) to the section they belong to and forwards the pages' requests.
class RelationshipsWorkspace : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* RULES = "rules";
  static constexpr const char* CONFLICT_GROUPS = "conflict_groups";

  RelationshipsWorkspace(RelationshipsPage* rules_page, ConflictGroupService& conflict_service,
                         const ProjectService& projects, CheckService* checks = nullptr,
                         RuleEdits* session = nullptr, bool interactive_prompts = true,
                         QWidget* parent = nullptr);

  // "conflict_groups" shows the conflict groups, any other key the rules; the page shown is
  // refreshed without a selection.
  bool show_section(const QString& section);
  // The section of a conflict group's id shows it selected; a rule's id selects it among the
  // rules; without an id (or with an unknown one) both pages reload.
  void refresh(const std::optional<QString>& selected_id = std::nullopt);
  QString current_section() const;
  std::optional<TimetableRule> selected_rule() const;
  bool create_rule();
  bool edit_selected();
  bool copy_selected();
  void apply_width_mode(int width);

  RelationshipsPage* const rules_page;
  ConflictGroupService& conflict_service;
  ConflictGroupsPage* const conflict_groups_page;
  SegmentedControl* const navigation;
  QStackedWidget* const stack;

 signals:
  void changed();
  void lessonsRequested(const QStringList& card_ids);
  void checksRequested(const QString& rule_id);

 private:
  const ProjectService& projects_;
};

}  // namespace zorvek
