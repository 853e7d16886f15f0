#pragma once

#include "application/wizard/wizard_draft.h"
#include "ui_system/responsive.h"

#include <QString>
#include <QWidget>

#include <array>
#include <utility>

class QButtonGroup;
class QLabel;
class QRadioButton;
class QVBoxLayout;

namespace zorvek {

class ComboField;
class WizardSectionCard;
class WizardValidationBanner;

// Rail title and subtitle, and page title, of step index 0 to 4.
extern const std::array<std::pair<const char*, const char*>, 5> STEP_TITLES;
extern const std::array<const char*, 5> PAGE_TITLES;

// One page of the new-project wizard over the wizard's shared draft: its title, description
// and validation banner above what the page edits. A page writes its controls into the draft
// as they change (and once more on sync) and says so, so that the wizard's summary follows.
class WizardStepPage : public QWidget {
  Q_OBJECT

 public:
  // The step number is 1 to 5; the title reads "<n>. lépés – <page title>".
  WizardStepPage(WizardDraftState& draft, int step_number, const QString& description, QWidget* parent = nullptr);

  QLabel* title_label() const { return title_; }
  QLabel* subtitle_label() const { return subtitle_; }
  WizardValidationBanner* banner() const { return banner_; }
  QVBoxLayout* page_layout() const { return layout_; }
  // The banner with the text, focused; clearing hides it.
  void show_error(const QString& text);
  void clear_error();

  // Writes what the page's controls hold into the draft.
  virtual void sync() {}
  virtual void focus_first_control() = 0;
  // What the page shows or how it arranges itself at a width mode.
  virtual void apply_width_mode(ResponsiveMode mode) { static_cast<void>(mode); }

 signals:
  // The page changed the draft.
  void draftEdited();

 protected:
  // An information card of the page: its title over a wrapped explanation.
  static WizardSectionCard* info_card(const QString& title, const QString& card_name, const QString& text,
                                      const QString& text_name, QWidget* parent);
  // One of the page's exclusive choices in `group`: its tool tip explains it and is what a
  // screen reader says of it; Tab reaches it, the arrow keys move within the group.
  static QRadioButton* explained_choice(const QString& text, const QString& explanation, QButtonGroup* group,
                                        QWidget* parent);
  // Refills a profile selector with the draft's profiles, keeping the chosen one while it is
  // still there, else choosing the first; emits nothing.
  void refill_profile_selector(ComboField& selector) const;
  // The draft's profile that a profile selector has chosen; none without a choice.
  WizardScheduleProfile* chosen_profile(const ComboField* selector);

  WizardDraftState& draft_;

 private:
  QVBoxLayout* layout_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  WizardValidationBanner* banner_ = nullptr;
};

}  // namespace zorvek
