#pragma once

#include "ui_system/components/cards.h"

class QCheckBox;
class QFormLayout;

namespace zorvek {

class ComboField;
class PrimaryButton;
class SecondaryButton;
class TextField;

// The decision form of one master data row: what to do with it, which existing record it
// means, its short code, and the common defaults of the workbook (branch, site, room type).
// The review page fills the choices and decides which rows a kind of record needs.
class MasterDataDecisionEditor : public SectionCard {
  Q_OBJECT

 public:
  explicit MasterDataDecisionEditor(QWidget* parent = nullptr);

  // Hides or shows the form row that holds `field`, its caption with it.
  void set_field_visible(QWidget* field, bool visible);

  QFormLayout* const mapping_form;
  ComboField* const action_combo;
  ComboField* const target_combo;
  TextField* const code_field;
  QCheckBox* const update_name;
  ComboField* const branch_combo;
  ComboField* const site_combo;
  QCheckBox* const room_type;
  SecondaryButton* const regenerate_codes;
  PrimaryButton* const confirm_mapping;
};

}  // namespace zorvek
