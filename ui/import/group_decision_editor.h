#pragma once

#include "importing/services/master_data_review_session.h"
#include "ui_system/components/cards.h"

#include <optional>

class QCheckBox;
class QFormLayout;

namespace zorvek {

class ComboField;
class GroupSourceClassSelector;
class PrimaryButton;
class TextField;
struct ProjectAggregate;

// The decision form of one group in the manual phase of a groups workbook's review: its
// source classes, and where the row's reasons ask for it, what to do with it, which existing
// group it means and its short code. In bulk mode it offers the classes for several rows.
class GroupDecisionEditor : public SectionCard {
  Q_OBJECT

 public:
  // The existing groups of `project` are the targets offered, ordered by name.
  GroupDecisionEditor(const ProjectAggregate& project, QWidget* parent = nullptr);

  // Shows the rows the review reasons of `plan` and the stored decision call for.
  void configure_for(const std::optional<MasterDataReviewRow>& plan,
                     const std::optional<MasterDataMappingDecision>& decision);
  // Enables the fields that the chosen action uses.
  void enable_for_action();
  std::optional<ImportAction> chosen_action() const;
  void set_row_visible(QWidget* field, bool visible);

  QFormLayout* editor_form = nullptr;
  GroupSourceClassSelector* class_selector = nullptr;
  PrimaryButton* bulk_apply = nullptr;
  ComboField* action_combo = nullptr;
  ComboField* target_combo = nullptr;
  TextField* code_field = nullptr;
  QCheckBox* update_name = nullptr;
};

}  // namespace zorvek
