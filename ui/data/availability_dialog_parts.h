#pragma once

#include "ui/rules/availability_profiles.h"

#include <QFrame>
#include <QString>

#include <vector>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zorvek {

class AvailabilityMatrix;
struct AvailabilityTerminology;

// The teacher's and the room's availability dialogs are built of the same parts, so that both
// read alike: the heading with the owner's illustration and name, the profile bar with the
// notice of shared blocks below it, the card of the weekly grid and the footer.

// A label that the stylesheet styles by its object name.
QLabel* availability_label(const QString& text, const char* object_name, bool wrap = false);

// The top of the dialog's root layout: the heading (the owner's icon, its name as the title,
// the helper text and, when given, an extra widget at the end of the row), the bar that
// chooses the shown profile and the hidden notice of the cells that shared rules lock.
struct AvailabilityDialogTop {
  QVBoxLayout* root = nullptr;
  QLabel* title = nullptr;
  QComboBox* profile_combo = nullptr;
  QLabel* shared_notice = nullptr;
};
AvailabilityDialogTop build_availability_top(QDialog* dialog, const QString& icon_key, const QString& owner_name,
                                             const QString& helper, const std::vector<AvailabilityProfile>& profiles,
                                             QWidget* heading_extra = nullptr);

// The card of the weekly grid: the section title and the buttons that allow or block the
// current day and clear the own blocks, over the matrix they act on. A wrapping title gives
// way to the buttons on a narrow dialog; a fixed one keeps its line.
class AvailabilityGridCard : public QFrame {
 public:
  enum class TitleFit { Fixed, Wrapping };

  AvailabilityGridCard(const QString& section_title, TitleFit title_fit, const AvailabilityTerminology& terminology,
                       QWidget* parent = nullptr);

  QVBoxLayout* const card_layout;
  QPushButton* const allow_day_button;
  QPushButton* const block_day_button;
  QPushButton* const clear_button;
  AvailabilityMatrix* const matrix;
};

// The footer row: an optional leading widget, then "Mégse" and the default apply button.
struct AvailabilityFooter {
  QHBoxLayout* row = nullptr;
  QPushButton* cancel_button = nullptr;
  QPushButton* save_button = nullptr;
};
AvailabilityFooter build_availability_footer(QWidget* leading = nullptr);

}  // namespace zorvek
