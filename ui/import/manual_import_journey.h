#pragma once

#include "importing/import_contracts.h"
#include "ui/import/manual_import_step_bar.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QBoxLayout;
class QFrame;
class QLabel;
class QStackedWidget;
class QTreeWidget;
class QVBoxLayout;

namespace zorvek {

class IconButton;
class ManualImportCompletionPage;
class PrimaryButton;
class SecondaryButton;

// One entity of the current step's kind as the main window lists it: the id travels back with
// edit and delete requests and is never shown.
struct ManualEntry {
  QString id{};
  QString title{};
  QString detail{};
  friend bool operator==(const ManualEntry&, const ManualEntry&) = default;
};

// The guided entry of a new project's master data in five fixed steps (teachers, classes,
// groups, rooms, subjects). Each step lists the entities of its kind that the main window
// supplies and offers to add them one by one, from the clipboard or from a KRÉTA workbook;
// any step may be left empty. The widget never touches the project: it only asks, and the
// main window reports back with `set_entries`, `mark_manual_change` and `complete_contract`.
class ManualImportJourney : public QWidget {
  Q_OBJECT

 public:
  static constexpr int STEP_COUNT = 5;

  explicit ManualImportJourney(QWidget* parent = nullptr);

  void reset();
  void set_import_enabled(bool enabled);
  // After an accepted guided import: completes and leaves the current step when it is the
  // contract's; false and nothing changed otherwise.
  bool complete_contract(const SourceContractId& contract);
  // After a create, edit or delete: completes the current step without leaving it when it is
  // the contract's; false and nothing changed otherwise.
  bool mark_manual_change(const SourceContractId& contract);
  // Fills the entry list of the current step, keeping the current row by its id; false and
  // nothing changed for another step's contract.
  bool set_entries(const SourceContractId& contract, const std::vector<ManualEntry>& entries);
  void apply_width_mode(int width);

  const SourceContractId& current_contract() const;
  QString current_title() const;
  int current_step() const { return current_step_; }
  ManualStepState step_state(int step) const { return step_states_.at(static_cast<std::size_t>(step)); }
  bool showing_completion() const;

  ManualImportStepBar* step_row = nullptr;
  QStackedWidget* const pages;  // 0: the step page, 1: the completion page
  QFrame* const step_panel;
  QLabel* const step_icon;
  QLabel* const step_title;
  QLabel* const step_description;
  QLabel* const entry_title;
  QLabel* const entry_hint;
  QLabel* const entry_count;
  PrimaryButton* const create_button;
  SecondaryButton* const edit_button;
  SecondaryButton* const delete_button;
  QTreeWidget* const entry_list;
  QFrame* const empty_state;
  QLabel* const empty_title;
  QLabel* const empty_description;
  QLabel* const bulk_label;
  PrimaryButton* const clipboard_button;
  SecondaryButton* const file_button;
  IconButton* const help_button;
  SecondaryButton* const previous_button;
  PrimaryButton* const next_button;
  ManualImportCompletionPage* const completion;
  // Leaves the guided entry for the import center's start options, from any step and after
  // the last one: the imports stay on offer once the master data has been entered by hand.
  SecondaryButton* const start_options_button;

 signals:
  void clipboardRequested(const zorvek::SourceContractId& contract);
  void fileRequested(const zorvek::SourceContractId& contract);
  void createRequested(const zorvek::SourceContractId& contract);
  void editRequested(const zorvek::SourceContractId& contract, const QString& entry_id);
  void deleteRequested(const zorvek::SourceContractId& contract, const QString& entry_id);
  void entriesRequested(const zorvek::SourceContractId& contract);
  void stepChanged(int step_number, const QString& title);
  void finished();
  void startOptionsRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* build_step_page();
  void connect_signals();

  void go_to_step(int step);
  void advance();
  void skip_current();
  void refresh();
  void update_row_actions();
  void place_empty_state();
  void show_complete();
  QString current_entry_id() const;

  int current_step_ = 0;
  std::array<ManualStepState, STEP_COUNT> step_states_{};
  QVBoxLayout* panel_layout_ = nullptr;
};

}  // namespace zorvek
