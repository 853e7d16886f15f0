// The planning page's frame: the header, the content area with its two
// drawers laid out for the page width, and the action bar.

#include "ui/planning/automatic_planning_workspace.h"

#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "ui/planning/planning_action_bar.h"
#include "ui/planning/planning_content_host.h"
#include "ui/planning/planning_page_tools.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_side_panels.h"
#include "ui/planning/planning_style.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/segmented_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zorvek {

AutomaticPlanningWorkspace::AutomaticPlanningWorkspace(PlanningSessionParts session_parts, TimetableModel* model,
                                                       QWidget* parent)
    : QWidget(parent),
      session(session_parts),
      timetable_model(model),
      runs_({.mode = [this] { return settings_->mode(); },
             .inputs = [this] { return run_inputs(); },
             .prepare_start = [this] { prepare_run_start(); }}) {
  setObjectName(QStringLiteral("AutomaticPlanningWorkspace"));
  setAccessibleName(QStringLiteral("Automatikus tervezés"));
  build_interface();
  connect_controls();
  refresh_context();
  apply_width_mode(width(), true);
}

// The run controller, a member, ends its work before the child widgets go.
AutomaticPlanningWorkspace::~AutomaticPlanningWorkspace() = default;

void AutomaticPlanningWorkspace::build_interface() {
  root_layout = new QVBoxLayout(this);
  root_layout->setContentsMargins(14, 10, 14, 10);
  root_layout->setSpacing(9);
  header_ = std::make_unique<PlanningPageHeader>(*this, *root_layout);
  build_content();
  action_bar = new PlanningActionBar(*results_, this);
  root_layout->addWidget(action_bar);
  tools_ = std::make_unique<PlanningPageTools>(
      session.commands, session.rules, *settings_, *results_, *this,
      PlanningPageToolHooks{.show_status = [this](const QString& text) { header_->status_label->setText(text); },
                            .navigate = [this](const QString& kind,
                                               const QString& id) { request_navigation(kind, id); },
                            .set_mode = [this](const QString& mode) { set_mode(mode); }});
  apply_local_style(*this);
}

void AutomaticPlanningWorkspace::build_content() {
  content_host = new PlanningContentHost(this);
  content_layout = new QHBoxLayout(content_host);
  content_layout->setContentsMargins(0, 0, 0, 0);
  content_layout->setSpacing(8);
  settings_ = new PlanningSettingsPanel({session.commands, session.grid, session.previews}, content_host);
  results_ = new PlanningResultsView({session.commands, session.grid, session.plans, session.cards}, *settings_, runs_,
                                     content_host, this);
  content_layout->addWidget(results_->center_panel, 1);
  content_layout->addWidget(results_->right_panel, 0);
  side_panels_ = new PlanningSidePanels(content_host, content_layout, settings_, results_->right_panel,
                                        header_->settings_toggle, header_->advisor_toggle, this);
  root_layout->addWidget(content_host, 1);
}

void AutomaticPlanningWorkspace::connect_controls() {
  connect(&session.events, &SessionEvents::domainEdited, this,
          guarded("AutomaticPlanningWorkspace::domain_edited", [this] { session_domain_edited(); }));
  connect(action_bar->back_button, &QPushButton::clicked, this, [this] { emit returnRequested(); });
  connect(settings_, &PlanningSettingsPanel::scopeEdited, this,
          guarded("AutomaticPlanningWorkspace::scope_edited", [this] { scope_changed(); }));
  connect(settings_, &PlanningSettingsPanel::configurationEdited, this,
          guarded("AutomaticPlanningWorkspace::configuration_edited", [this] { change_set_configuration_changed(); }));
  connect(settings_->scope_preview, &QPushButton::clicked, this,
          guarded("AutomaticPlanningWorkspace::scope_preview", [this] { results_->show_scope_preview(); }));
  connect(settings_->protection_preview, &QPushButton::clicked, this,
          guarded("AutomaticPlanningWorkspace::protection_preview", [this] { results_->show_protection_preview(); }));
  connect(results_, &PlanningResultsView::statusChanged, header_->status_label, &QLabel::setText);
  connect(results_, &PlanningResultsView::navigationRequested, this, [this](const QString& kind, const QString& id) {
    run_guarded("AutomaticPlanningWorkspace::result_navigation", [&] { request_navigation(kind, id); });
  });
  connect(results_, &PlanningResultsView::applied, this, &AutomaticPlanningWorkspace::applied);
  connect(results_->right_panel, &PlanningAdvisorPanel::wholeProjectRequested, this, [this] {
    run_guarded("AutomaticPlanningWorkspace::plan_whole_project", [this] { plan_whole_project(); });
  });
  for (const auto& [key, button] : header_->mode_control->buttons()) {
    const QString mode_key = key;
    connect(button, &QPushButton::clicked, this, [this, mode_key] {
      run_guarded("AutomaticPlanningWorkspace::mode_control", [this, &mode_key] { set_mode(mode_key); });
    });
  }
  connect(action_bar->cancel_button, &QPushButton::clicked, this,
          guarded("AutomaticPlanningWorkspace::cancel_button", [this] { cancel_run(); }));
  connect(action_bar->run_button, &QPushButton::clicked, this,
          guarded("AutomaticPlanningWorkspace::run_button", [this] { request_run(); }));
  tools_->connect_buttons(*header_->test_button, *action_bar->quality_button);
  connect_run_controller();
}

void AutomaticPlanningWorkspace::apply_width_mode(int width, bool force) {
  const ResponsiveMode mode = responsive_policy.mode_for(std::max(width, 1));
  if (!force && responsive_mode_ == mode) {
    if (side_panels_) side_panels_->update_geometry();
    return;
  }
  const std::optional<ResponsiveMode> previous = responsive_mode_;
  responsive_mode_ = mode;
  const bool compact = mode == ResponsiveMode::Compact;

  const int margin = responsive_policy.page_margin(width);
  root_layout->setContentsMargins(margin, 10, margin, 10);
  setProperty("compact", compact);
  repolish(this);
  header_->apply_width_mode(mode);
  results_->center_panel->mode_explanation->setVisible(mode == ResponsiveMode::Wide);
  side_panels_->lay_out(mode, previous);
}

void AutomaticPlanningWorkspace::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  run_guarded("AutomaticPlanningWorkspace::resizeEvent", [this, event] {
    if (!content_host) return;
    apply_width_mode(event->size().width());
    side_panels_->update_geometry();
  });
}

void AutomaticPlanningWorkspace::request_navigation(const QString& target_kind, const QString& target_id) {
  if (target_kind == u"group") {
    const Group* group = session.commands.project().groups.find(target_id);
    emit navigationRequested(QStringLiteral("groups"), group ? group->class_id : QString());
    return;
  }
  emit navigationRequested(target_kind, target_id);
}

}  // namespace zorvek
