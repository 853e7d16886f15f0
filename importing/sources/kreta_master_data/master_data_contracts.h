#pragma once

#include "importing/cell_value.h"
#include "importing/import_contracts.h"
#include "importing/staging.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zorvek {

// One KRÉTA master-data sheet kind: the fields the import reads, the Hungarian column titles
// under which KRÉTA writes them (the first title of a field is its canonical one), which
// fields are required, which tell the kinds apart, which carry a stable identity, and how each
// is masked in previews. The titles are KRÉTA's and are compared in comparison form.
struct MasterDataSourceContract {
  SourceContractId contract_id{};
  QString display_name_hu{};
  QStringList required_fields{};
  QStringList optional_fields{};
  std::vector<std::pair<QString, QStringList>> aliases{};
  QStringList discriminator_fields{};
  QStringList identity_fields{};
  QStringList mapping_requirements{};
  RedactionPolicy privacy_classes{};
  QStringList unsupported_fields{};

  // The column titles of a field; empty for a field the contract does not know.
  QStringList aliases_for(const QString& field_key) const;
  friend bool operator==(const MasterDataSourceContract&, const MasterDataSourceContract&) = default;
};

extern const MasterDataSourceContract TEACHERS_V1;
extern const MasterDataSourceContract CLASSES_V1;
extern const MasterDataSourceContract GROUPS_V1;
extern const MasterDataSourceContract SUBJECTS_V1;
extern const MasterDataSourceContract ROOMS_V1;
// Teachers, classes, groups, subjects, rooms: the order of every choice list of contracts.
extern const std::vector<MasterDataSourceContract> ALL_MASTER_DATA_CONTRACTS;

// The project's group types, the same five that the domain accepts.
extern const QStringList SUPPORTED_GROUP_TYPES;

struct NormalizedGroupType {
  QString value{};
  bool used_fallback = false;  // the source text was not empty and matched none of the five
  friend bool operator==(const NormalizedGroupType&, const NormalizedGroupType&) = default;
};

// Maps a source group type onto the five without reading meaning into its words: one of
// them in comparison form gives it in its canonical spelling, anything else "Egyéb".
NormalizedGroupType normalize_import_group_type(const CellValue& value);

// Whether the text is exactly one of the five canonical spellings, without normalisation.
bool is_supported_group_type(const QString& value);

}  // namespace zorvek
