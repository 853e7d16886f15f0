#pragma once

#include "exporting/contracts.h"
#include "ui/output/output_option_lists.h"
#include "ui/output/print_center_request.h"
#include "ui/output/print_context_bar.h"
#include "ui/output/print_context_option.h"
#include "ui/output/print_settings_panel.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QResizeEvent;
class QScrollArea;
class QShortcut;
class QTabWidget;
class QVBoxLayout;

namespace zorvek {

class ComboField;
class RoleButton;
class SearchField;
class SecondaryButton;
class StatusBadge;

// The printable scopes in offer order, with their labels on the A4 tab, on the A3 tab and in
// the search placeholder.
struct PrintScopeOption {
  TimetableScope scope;
  const char* individual_label;
  const char* aggregate_label;
  const char* search_label;
};

inline constexpr std::array<PrintScopeOption, 4> SCOPE_OPTIONS{{
    {TimetableScope::Classes, "Osztály", "Összes osztály", "az osztályok"},
    {TimetableScope::Teachers, "Tanár", "Összes tanár", "a tanárok"},
    {TimetableScope::Rooms, "Terem", "Összes terem", "a termek"},
    {TimetableScope::Subjects, "Tantárgy", "Összes tantárgy", "a tantárgyak"},
}};

// The word of a scope in the search placeholder; "az órarendek" for any other scope.
QString scope_search_label(TimetableScope scope);

// The three outputs of one tab, standing at the right: preview, PDF, print.
class PrintActions : public QWidget {
  Q_OBJECT

 public:
  explicit PrintActions(QWidget* parent = nullptr);

  void set_enabled(bool enabled);

  RoleButton* const preview_button;
  RoleButton* const pdf_button;
  RoleButton* const print_button;

 signals:
  void requested(zorvek::ExportKind kind);
};

// The main window's page for printing timetables. The user chooses a print context (the whole
// project, or some education branch and site combinations), then prints individual timetables
// on A4 or all timetables of a kind on A3 in one of five layouts. Every output is a request to
// the main window, which builds the documents; the page never changes the project. A refused
// request is shown on the page, which stays usable.
class PrintingCenterPage : public QWidget {
  Q_OBJECT

 public:
  explicit PrintingCenterPage(OutputEntityOptions entity_options = {},
                              std::vector<PrintContextOption> context_options = {}, QWidget* parent = nullptr);

  // Stores the active-project flag, replaces the options that are given, and updates both tabs.
  void refresh(std::optional<OutputEntityOptions> options = {},
               std::optional<std::vector<PrintContextOption>> context_options = {}, bool has_active_project = true);
  void set_entity_options(OutputEntityOptions options);
  void set_context_options(std::vector<PrintContextOption> options);
  // Selects every offered individual timetable the first time this offer is made; returns
  // whether it selected.
  bool ensure_default_selection();
  QStringList selected_entity_ids() const;  // sorted, hidden items included
  std::vector<PrintContextOption> selected_context_options() const;
  PrintCenterRequest individual_request() const;
  PrintCenterRequest aggregate_request() const;
  void apply_width_mode(int width);

  QScrollArea* const scroll;
  QWidget* const body;
  QLabel* const request_failure_banner;  // a request that its receiver refused
  PrintContextBar* const context_bar;
  QTabWidget* const mode_tabs;
  // The A4 tab.
  StatusBadge* const selection_badge;
  ComboField* const scope_box;
  SecondaryButton* const entity_picker;
  QWidget* const entity_panel;
  SearchField* const search_field;
  QListWidget* const entity_list;
  SecondaryButton* const a4_settings_button;
  PrintSettingsPanel* const a4_settings;
  PrintActions* const a4_actions;
  // The A3 tab.
  StatusBadge* const count_badge;
  ComboField* const a3_scope_box;
  ComboField* const layout_box;
  ComboField* const day_box;
  SecondaryButton* const a3_settings_button;
  PrintSettingsPanel* const a3_settings;
  QLabel* const estimate_label;
  StatusBadge* const readability_badge;
  PrintActions* const a3_actions;
  QShortcut* const print_shortcut;

 signals:
  void outputRequested(zorvek::ExportKind kind, const zorvek::PrintCenterRequest& request);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* build_individual_tab();
  QWidget* build_aggregate_tab();
  void connect_signals();

  std::vector<OutputChoice> context_entity_options(TimetableScope scope) const;
  void populate_individual_entities();
  void filter_entities();
  void selection_changed();
  void update_aggregate_count();
  void request(bool individual, ExportKind kind);
  void request_preview_of_current_tab();
  TimetableScope individual_scope() const;
  TimetableScope aggregate_scope() const;

  OutputEntityOptions entity_options_;
  bool has_active_project_ = true;
  std::optional<std::pair<TimetableScope, QStringList>> default_selection_key_;
  QVBoxLayout* body_layout_ = nullptr;
};

}  // namespace zorvek
