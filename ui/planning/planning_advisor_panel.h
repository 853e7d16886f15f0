#pragma once

#include "application/planning/services/feasibility_result.h"

#include "ui_system/components/cards.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

namespace zorvek {

class SecondaryButton;

// The planning page's right panel: the summary of the shown result, the causes and the advice
// that explain it, the detail of the chosen cause, advice or result row, and the button that
// opens what it names.
class PlanningAdvisorPanel : public SectionCard {
  Q_OBJECT

 public:
  // What an entry names: a target kind ("teachers", "groups", …) and an id.
  using Target = std::pair<QString, QString>;

  explicit PlanningAdvisorPanel(QWidget* parent = nullptr);

  // Adds an entry to a list of the panel; the detail is shown when the entry is chosen.
  static QListWidgetItem* add_item(QListWidget* list, const QString& text, const std::optional<Target>& target,
                                   const QString& detail);
  // The target an entry or a result row carries, if it carries one.
  static std::optional<Target> item_target(const QVariant& data);

  // Also hides what the last placement result said about the cards outside its scope.
  void set_summary(const QString& status, const QString& message, const QString& statistics = {},
                   const QString& tone = QStringLiteral("neutral"));
  // What stays without a place in the whole school after the shown plan; with
  // `offer_whole_project` the button that plans the whole project is shown beside it.
  void show_school_remaining(const QString& text, bool offer_whole_project);
  // One entry of the advice list per suggestion, with its card count and navigation target.
  void list_suggestions(const std::vector<AdvisorSuggestion>& suggestions);
  // Counts the causes and the advice in the tab titles, shows the tab that has entries and
  // chooses its first entry.
  void refresh_sections();
  // Empties both lists and forgets the chosen result row.
  void clear_entries();
  // A result row with a detail was chosen: its detail and target take the panel's place.
  void show_row_detail(const QString& detail, const std::optional<Target>& target);
  // The chosen result row is gone: the current entry's detail is shown again.
  void forget_row_target();

  QLabel* right_panel_title = nullptr;
  QLabel* right_status = nullptr;
  QLabel* right_summary = nullptr;
  QLabel* right_stats = nullptr;
  QTabWidget* advisor_tabs = nullptr;
  QListWidget* bottlenecks = nullptr;
  QListWidget* advisor = nullptr;
  QLabel* advisor_empty = nullptr;
  QLabel* advisor_detail = nullptr;
  SecondaryButton* advisor_open = nullptr;
  QLabel* school_remaining = nullptr;
  SecondaryButton* plan_whole_project = nullptr;

 signals:
  void navigationRequested(const QString& target_kind, const QString& target_id);
  void wholeProjectRequested();

 private:
  QListWidget* active_list() const;
  void selection_changed();
  void configure_open(const std::optional<Target>& target);
  // Asks for the navigation of the chosen result row, else of the current entry.
  void open_target();

  std::optional<Target> selected_row_target_{};
};

}  // namespace zorvek
