#pragma once

#include "importing/import_contracts.h"
#include "importing/import_diagnostics.h"
#include "importing/import_limits.h"
#include "importing/import_scalar.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace zorvek {

// What a source needs of a workbook.
struct StructuralRequirements {
  QStringList allowed_extensions{};  // with or without the dot, in any case
  QStringList required_logical_sections{};
  std::vector<std::pair<QString, QStringList>> required_columns{};  // sheet name to header titles
};

// The structural findings of a described workbook against the requirements, as error
// diagnostics in sorted order. With `fail_fast` the first finding of the artifact, section,
// sheet or column checks ends the validation (the total cell count never does).
std::vector<ImportDiagnostic> validate_structure(const WorkbookDescriptor& descriptor,
                                                 const StructuralRequirements& requirements,
                                                 const ImportLimits& limits = DEFAULT_IMPORT_LIMITS, bool fail_fast = false);

// "text_too_long" for every text value of the payload longer than the limit, in characters.
std::vector<ImportDiagnostic> validate_payload_limits(const QString& source_row_id, const ImportItems& payload,
                                                      const ImportLimits& limits = DEFAULT_IMPORT_LIMITS);

struct FieldValidationContext {
  QString source_row_id{};
  QString field_key{};
};

class FieldRule {
 public:
  virtual ~FieldRule() = default;
  virtual std::vector<ImportDiagnostic> validate(const ImportScalar& value, const FieldValidationContext& context) const = 0;
};

// A value that is absent or blank gives "value_required".
class RequiredFieldRule : public FieldRule {
 public:
  std::vector<ImportDiagnostic> validate(const ImportScalar& value, const FieldValidationContext& context) const override;
};

// A display form longer than the maximum gives "text_too_long".
class MaximumTextLengthRule : public FieldRule {
 public:
  // Refuses (std::logic_error) a maximum below 1, "maximum must be positive".
  explicit MaximumTextLengthRule(qint64 maximum);
  std::vector<ImportDiagnostic> validate(const ImportScalar& value, const FieldValidationContext& context) const override;

 private:
  qint64 maximum_;
};

// A name as the project stores one: at most 200 characters ("text_too_long", with its length
// and the limit) and without a control character other than tab and line feed, a NUL, a lone
// surrogate or a noncharacter ("value_invalid", "import.field.name_not_storable"). A review
// that applies it marks the row that the commit would otherwise refuse as a whole. An absent
// or blank value gives nothing: RequiredFieldRule answers for that.
class StorableNameRule : public FieldRule {
 public:
  static constexpr qint64 MAX_NAME_LENGTH = 200;
  std::vector<ImportDiagnostic> validate(const ImportScalar& value, const FieldValidationContext& context) const override;
};

using FieldRuleSet = std::vector<std::pair<QString, std::vector<std::shared_ptr<const FieldRule>>>>;

// Applies the rule set to one payload, fields in ascending key order, and gives the sorted findings.
std::vector<ImportDiagnostic> validate_record(const QString& source_row_id, const ImportItems& payload,
                                              const FieldRuleSet& rule_set);

}  // namespace zorvek
