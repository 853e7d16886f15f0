/*
 * Keeps two pages in one stack and sends each request from the window to one of them. The stack's
 * current widget is the only record of the active section: create, edit, copy and the selection
 * query all read it, so there is no separate flag to keep in step. Changing section checks the
 * switch button, reloads the target page and then raises it. A refresh with an id takes the
 * section from the type of the rule found.
 */
#include "ui/data/relationships_workspace.h"

#include "application/project/project_service.h"
#include "domain/student_conflict_pairs.h"
#include "ui/data/conflict_groups_page.h"
#include "ui/data/relationships_page.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/segmented_control.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorvek {

RelationshipsWorkspace::RelationshipsWorkspace(RelationshipsPage* rules_page_, ConflictGroupService& conflict_service_,
                                               const ProjectService& projects, CheckService* checks,
                                               RuleEdits* session, bool interactive_prompts, QWidget* parent)
    : QWidget(parent),
      rules_page(rules_page_),
      conflict_service(conflict_service_),
      conflict_groups_page(
          new ConflictGroupsPage(conflict_service_, projects, checks, session, interactive_prompts, this)),
      navigation(new SegmentedControl({{QString::fromLatin1(RULES), QStringLiteral("Órarendi szabályok")},
                                       {QString::fromLatin1(CONFLICT_GROUPS), QStringLiteral("Konfliktuscsoportok")}},
                                      this)),
      stack(new QStackedWidget(this)),
      projects_(projects) {
  setObjectName(QStringLiteral("RelationshipsWorkspace"));
  auto* layout = vertical_box(this, {0, 10, 0, 0}, 8);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(22, 0, 22, 0);
  navigation->setAccessibleName(QStringLiteral("Kapcsolatok munkaterület szekciói"));
  row->addWidget(navigation);
  row->addStretch(1);
  layout->addLayout(row);
  stack->setObjectName(QStringLiteral("RelationshipsContentStack"));
  // addWidget makes the stack the parent of both pages, so the rules page passed in by the caller
  // is destroyed with this workspace from here on.
  stack->addWidget(rules_page);
  stack->addWidget(conflict_groups_page);
  layout->addWidget(stack, 1);
  // Button and stack are set directly instead of through show_section, so the constructor itself
  // reloads neither page.
  navigation->button(QString::fromLatin1(RULES))->setChecked(true);
  stack->setCurrentWidget(rules_page);

  // The key is copied into the lambda because the click comes long after the loop variable is
  // gone.
  for (const auto& [key, button] : navigation->buttons()) {
    connect(button, &QPushButton::clicked, this, [this, key = key] {
      run_guarded("RelationshipsWorkspace::segment", [&] { show_section(key); });
    });
  }
  // Both pages feed the same signal, so a receiver cannot tell which section changed.
  connect(rules_page, &RelationshipsPage::changed, this, &RelationshipsWorkspace::changed);
  connect(conflict_groups_page, &ConflictGroupsPage::changed, this, &RelationshipsWorkspace::changed);
  connect(conflict_groups_page, &ConflictGroupsPage::lessonsRequested, this,
          &RelationshipsWorkspace::lessonsRequested);
  connect(conflict_groups_page, &ConflictGroupsPage::checksRequested, this, &RelationshipsWorkspace::checksRequested);
}

// Code calls this as well as the buttons, so the button is checked here too. setChecked does not
// emit clicked, so the call does not come back through the button's handler. The result is true
// for every key.
bool RelationshipsWorkspace::show_section(const QString& section) {
  const bool conflict_groups = section == QLatin1String(CONFLICT_GROUPS);
  navigation->button(QString::fromLatin1(conflict_groups ? CONFLICT_GROUPS : RULES))->setChecked(true);
  if (conflict_groups) {
    conflict_groups_page->refresh();
    stack->setCurrentWidget(conflict_groups_page);
  } else {
    rules_page->refresh();
    stack->setCurrentWidget(rules_page);
  }
  return true;
}

QString RelationshipsWorkspace::current_section() const {
  return QString::fromLatin1(stack->currentWidget() == conflict_groups_page ? CONFLICT_GROUPS : RULES);
}

void RelationshipsWorkspace::refresh(const std::optional<QString>& selected_id) {
  const TimetableRule* rule =
      selected_id ? projects_.project().timetable_rules.find(*selected_id) : nullptr;
  if (rule != nullptr && rule->rule_type == STUDENT_CONFLICT_GROUP_RULE_TYPE) {
    show_section(QString::fromLatin1(CONFLICT_GROUPS));
    // Must follow show_section, whose own refresh carries no selection; this second one selects
    // the group. The rules page is not reloaded on this path.
    conflict_groups_page->refresh(selected_id);
    return;
  }
  // An id that matches no rule leaves the visible section as it is, though both pages still
  // reload.
  if (rule != nullptr) show_section(QString::fromLatin1(RULES));
  rules_page->refresh(selected_id);
  conflict_groups_page->refresh();
}

std::optional<TimetableRule> RelationshipsWorkspace::selected_rule() const {
  return stack->currentWidget() == conflict_groups_page ? conflict_groups_page->selected_rule()
                                                        : rules_page->selected_rule();
}

bool RelationshipsWorkspace::create_rule() {
  return stack->currentWidget() == conflict_groups_page ? conflict_groups_page->create_group()
                                                        : rules_page->create_rule();
}

bool RelationshipsWorkspace::edit_selected() {
  return stack->currentWidget() == conflict_groups_page ? conflict_groups_page->edit_selected()
                                                        : rules_page->edit_selected();
}

bool RelationshipsWorkspace::copy_selected() {
  if (stack->currentWidget() != conflict_groups_page) return rules_page->copy_selected();
  // The result of run_action is not used here, so the selection is tested first. True means that a
  // copy was started on a selected group, not that one was stored.
  if (!conflict_groups_page->selected_rule()) return false;
  conflict_groups_page->run_action(QStringLiteral("copy"));
  return true;
}

// The hidden page gets the width too, so it is already adapted when the user switches to it.
void RelationshipsWorkspace::apply_width_mode(int width) {
  rules_page->apply_width_mode(width);
  conflict_groups_page->apply_width_mode(width);
}

}  // namespace zorvek
