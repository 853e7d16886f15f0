#pragma once

#include "importing/services/kreta_timetable_preview.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QLabel;

namespace zorvek {

class ComboField;
class PrimaryButton;
class SecondaryButton;

// The split of a group whose own rows prove it several groups: each teacher's share of its
// rows gets the class whose group it is, and the split makes one group of each class. Every
// choice opens empty, so that no share goes to a class the planner did not pick. It accepts
// only with a split that the import can build; the caller reads the split preview after.
class KretaTimetableSplitDialog : public QDialog {
  Q_OBJECT

 public:
  KretaTimetableSplitDialog(const KretaTimetablePreview& preview, const QString& group, QWidget* parent = nullptr);

  // The preview with the group split; set once the dialog has accepted.
  const std::optional<KretaTimetablePreview>& split() const { return split_; }

  // Splits and closes accepted when every share has a class and the split holds; otherwise
  // says why and stays open.
  void accept() override;

  std::vector<ComboField*> class_choices;  // one a share, in the shares' order
  QLabel* problem = nullptr;
  SecondaryButton* cancel_button = nullptr;
  PrimaryButton* split_button = nullptr;

 private:
  void update_ready();

  const KretaTimetablePreview& preview_;
  const QString group_;
  std::optional<KretaTimetablePreview> split_;
};

}  // namespace zorvek
