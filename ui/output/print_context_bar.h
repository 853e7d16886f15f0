#pragma once

#include "exporting/contracts.h"
#include "ui/output/output_option_lists.h"
#include "ui/output/persistent_selection_menu.h"
#include "ui/output/print_context_option.h"
#include "ui_system/components/cards.h"

#include <QStringList>

#include <array>
#include <vector>

class QListWidget;

namespace zorvek {

class SecondaryButton;

// The entities of a scope within a print context; empty for a scope that is not printable.
QStringList context_entity_ids(const PrintContextOption& option, TimetableScope scope);

// The printing page's choice of what it prints for: the whole project, or some education branch
// and site combinations picked in a popup list. It answers which contexts are chosen, which
// filters they stand for, and which of a scope's entities lie within them.
class PrintContextBar : public SectionCard {
  Q_OBJECT

 public:
  explicit PrintContextBar(QWidget* parent = nullptr);

  // Offers these contexts. A new set (another project) selects them all; the same set keeps
  // the user's choice.
  void set_options(std::vector<PrintContextOption> options);
  std::vector<PrintContextOption> selected_options() const;
  // Whether something printable is chosen: no contexts at all also means the whole project.
  bool choice_ready() const;
  // The branch, site and profile filters of the choice; all empty for the whole project.
  std::array<QStringList, 3> selected_filters() const;
  // The choices of a scope that lie within the chosen contexts.
  std::vector<OutputChoice> offered_entities(const std::vector<OutputChoice>& choices, TimetableScope scope) const;
  // Fits the picker and its panel to the widest context label.
  void update_widths();

  SecondaryButton* const picker;
  QWidget* const panel;
  QListWidget* const list;

 signals:
  void selectionChanged();

 private:
  void selection_changed();

  std::vector<PrintContextOption> options_;
};

}  // namespace zorvek
