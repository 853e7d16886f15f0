#pragma once

#include "ui/output/recent_output.h"
#include "ui_system/components/cards.h"

#include <QString>

#include <vector>

class QLabel;
class QTreeWidget;

namespace zorvek {

class SecondaryButton;

// The export files produced since the program started, newest first, with the buttons that
// open the chosen one or its folder.
class RecentOutputsCard : public SectionCard {
  Q_OBJECT

 public:
  explicit RecentOutputsCard(QWidget* parent = nullptr);

  // Puts a produced file first and chooses it; returns its record.
  RecentOutput add(const RecentOutput& output);
  const std::vector<RecentOutput>& outputs() const { return outputs_; }
  // A narrow window leaves out the completion time and the state.
  void set_compact(bool compact);

  SecondaryButton* const open_file_button;
  SecondaryButton* const open_folder_button;
  QTreeWidget* const list;
  QLabel* const hint;

 signals:
  void openRequested(const QString& path);
  void openFolderRequested(const QString& path);

 private:
  void update_buttons();
  void open_current(bool folder);

  std::vector<RecentOutput> outputs_;  // newest first
};

}  // namespace zorvek
