#pragma once

#include "importing/import_contracts.h"
#include "ui/import/manual_import_journey.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace zorvek {

class ImportSourceCard;
class PageHeader;
class PrimaryButton;
class SecondaryButton;

// The page from which every import into the open project starts. It writes nothing: it offers
// three start paths (the all-in-one teaching-assignment workbook, a quick manual path and a
// detailed choice among all sources), hosts the guided manual entry, and turns every click
// into a request that the main window's import flows carry out.
class ImportCenterPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int START_CARD_COUNT = 3;
  static constexpr int SOURCE_CARD_COUNT = 6;

  explicit ImportCenterPage(QWidget* parent = nullptr);

  // "detailed": the detailed view; "quick": the manual entry from its first step; anything
  // else: the start view.
  void show_start_path(const QString& mode);
  void show_manual_journey(bool reset = false);
  bool complete_manual_step(const SourceContractId& contract);
  bool set_manual_entries(const SourceContractId& contract, const std::vector<ManualEntry>& entries);
  bool mark_manual_change(const SourceContractId& contract);
  // Without a project the banner shows and every button that would start an import is off.
  void refresh(bool has_active_project);
  // Columns, margins and card heights for the main window's width.
  void apply_width_mode(int width);

  // "start", "detailed" or "manual".
  const QString& head_mode() const { return head_mode_; }

  QVBoxLayout* const outer_layout;
  QFrame* const hero;
  QHBoxLayout* const hero_layout;
  PageHeader* const header;
  QLabel* const safety_notice;
  SecondaryButton* const mappings_button;
  QLabel* const section_title;
  QLabel* const section_subtitle;
  QLabel* const supported_label;
  QStackedWidget* const content_stack;  // 0: start paths, 1: manual entry, 2: detailed choice
  QWidget* const start_view;
  QGridLayout* const start_grid;
  std::array<ImportSourceCard*, START_CARD_COUNT> start_cards{};
  SecondaryButton* const master_file_button;
  ManualImportJourney* const manual_journey;
  QWidget* const detailed_view;
  SecondaryButton* const detailed_paste_button;
  SecondaryButton* const detailed_back_button;
  QWidget* const source_view;
  QGridLayout* const source_grid;
  std::array<ImportSourceCard*, SOURCE_CARD_COUNT> source_cards{};
  QLabel* const no_project_banner;

 signals:
  void fileRequested(const zorvek::SourceContractId& contract);
  void clipboardRequested();
  void masterFileRequested();
  void guidedFileRequested(const zorvek::SourceContractId& contract);
  void guidedClipboardRequested(const zorvek::SourceContractId& contract);
  void guidedCreateRequested(const zorvek::SourceContractId& contract);
  void guidedEditRequested(const zorvek::SourceContractId& contract, const QString& entry_id);
  void guidedDeleteRequested(const zorvek::SourceContractId& contract, const QString& entry_id);
  void guidedEntriesRequested(const zorvek::SourceContractId& contract);
  void manualFinished();
  void mappingsRequested();

 private:
  void build_hero();
  void build_section_row();
  void build_start_view();
  void build_detailed_view();
  void connect_journey();

  void show_start_view();
  void show_detailed_view();
  // Head texts, visibility and the header's accessible name of a mode.
  void set_section_copy(const QString& mode);
  void write_section_texts(bool detailed);

  QString head_mode_;
};

}  // namespace zorvek
