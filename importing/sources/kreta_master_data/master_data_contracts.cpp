/*
 * Holds the five sheet contracts that the master-data import is driven by, as plain constant
 * tables, and the rule that maps a source group type onto the project's own list. A contract's
 * alias table takes a column title to a field key, and its other lists refer to fields by the same
 * keys, so a key must be spelled alike throughout. The constants are filled in from top to bottom
 * when the program starts, and later ones copy earlier ones, so their order in the file matters.
 * Nothing here changes after that.
 */
#include "importing/sources/kreta_master_data/master_data_contracts.h"

#include "importing/normalization.h"

namespace zorvek {

namespace {

using Category = RedactionCategory;

// One version text serves all five contracts, so changing it changes the contract id of every
// sheet kind at once.
const QString VERSION = QStringLiteral("1");
// Shared by the teacher, class, group and subject contracts; the room contract has no school year.
// It has to be defined above them, because each copies the list while it is being initialised.
const QStringList SCHOOL_YEAR_TITLES{QStringLiteral("Tanév"), QStringLiteral("Tanév neve")};

// Every field of these contracts outside the teachers' name and identifier is non-personal.
RedactionPolicy non_personal(const QStringList& fields) {
  // The entries keep the order of the given fields. A contract that calls this repeats its
  // required and optional fields in the call, so a field added to the contract has to be added
  // there as well to get a privacy class.
  RedactionPolicy policy;
  for (const QString& field : fields) policy.emplace_back(field, Category::NonPersonal);
  return policy;
}

}  // namespace

// Searches the alias pairs in order and compares the key exactly, so the argument is a field key
// such as "school_year" and not a column title. The titles come back in contract order, with the
// canonical one first.
QStringList MasterDataSourceContract::aliases_for(const QString& field_key) const {
  for (const auto& [field, titles] : aliases) {
    if (field == field_key) return titles;
  }
  return {};
}

// The only contract with personal fields, so its privacy classes are written out one by one
// instead of coming from non_personal. The education identifier is optional, so a sheet without
// that column is still accepted; but it is also an identity field, and the parser therefore
// reports a formula in it as an error, where a formula in the category column gives only a
// warning. The bare title "Név" stands for the name in all five contracts, so it cannot tell the
// sheet kinds apart; the discriminator fields name the columns that can.
const MasterDataSourceContract TEACHERS_V1{
    .contract_id = {.source_kind = SourceKind::KretaMasterTeachers, .contract_version = VERSION},
    .display_name_hu = QStringLiteral("Tanárok"),
    .required_fields = {QStringLiteral("name")},
    .optional_fields = {QStringLiteral("education_identifier"), QStringLiteral("school_year"), QStringLiteral("category")},
    .aliases = {{QStringLiteral("name"),
                 {QStringLiteral("Tanár neve"), QStringLiteral("Alkalmazott neve"), QStringLiteral("Alkalmazott teljes neve"),
                  QStringLiteral("Név")}},
                {QStringLiteral("education_identifier"),
                 {QStringLiteral("Oktatási azonosító"), QStringLiteral("Oktatási azonosító szám")}},
                {QStringLiteral("school_year"), SCHOOL_YEAR_TITLES},
                {QStringLiteral("category"),
                 {QStringLiteral("Munkakör"), QStringLiteral("Szerepkör"), QStringLiteral("Tanári kategória"),
                  QStringLiteral("Kategória")}}},
    .discriminator_fields = {QStringLiteral("education_identifier"), QStringLiteral("category")},
    .identity_fields = {QStringLiteral("education_identifier")},
    .mapping_requirements = {},
    .privacy_classes = {{QStringLiteral("name"), Category::Name},
                        {QStringLiteral("education_identifier"), Category::PersonIdentifier},
                        {QStringLiteral("school_year"), Category::NonPersonal},
                        {QStringLiteral("category"), Category::NonPersonal}},
    .unsupported_fields = {QStringLiteral("email"), QStringLiteral("phone"), QStringLiteral("address"),
                           QStringLiteral("birth_data"), QStringLiteral("employment_hr_details")}};

// The mapping requirements name values that have no column title in this contract: no alias leads
// to a branch, a site or a schedule profile, so the parsed records never carry them. Within one
// contract a title may stand under one field only, because the parser keeps a single field for
// each title. Across contracts titles may repeat, as "Naplószám" does here and for groups.
const MasterDataSourceContract CLASSES_V1{
    .contract_id = {.source_kind = SourceKind::KretaMasterClasses, .contract_version = VERSION},
    .display_name_hu = QStringLiteral("Osztályok"),
    .required_fields = {QStringLiteral("name")},
    .optional_fields = {QStringLiteral("external_identifier"), QStringLiteral("school_year"), QStringLiteral("grade_label"),
                        QStringLiteral("education_label")},
    .aliases = {{QStringLiteral("name"), {QStringLiteral("Osztály neve"), QStringLiteral("Osztály"), QStringLiteral("Név")}},
                {QStringLiteral("external_identifier"),
                 {QStringLiteral("Osztály naplószáma"), QStringLiteral("Naplószám"), QStringLiteral("Osztály kódja")}},
                {QStringLiteral("school_year"), SCHOOL_YEAR_TITLES},
                {QStringLiteral("grade_label"),
                 {QStringLiteral("Évfolyam neve"), QStringLiteral("Évfolyam"), QStringLiteral("Évfolyamjel")}},
                {QStringLiteral("education_label"),
                 {QStringLiteral("Képzés neve"), QStringLiteral("Képzés"), QStringLiteral("Oktatás típusa")}}},
    .discriminator_fields = {QStringLiteral("external_identifier"), QStringLiteral("grade_label"),
                             QStringLiteral("education_label")},
    .identity_fields = {QStringLiteral("external_identifier")},
    .mapping_requirements = {QStringLiteral("education_branch_id"), QStringLiteral("site_id"),
                             QStringLiteral("schedule_profile_id")},
    .privacy_classes = non_personal({QStringLiteral("name"), QStringLiteral("external_identifier"), QStringLiteral("school_year"),
                                     QStringLiteral("grade_label"), QStringLiteral("education_label")}),
    .unsupported_fields = {QStringLiteral("homeroom_teacher"), QStringLiteral("student_count"),
                           QStringLiteral("student_membership")}};

// The field class_split is both optional and unsupported. The parser goes by the alias table and
// does not consult the unsupported list, so an "Osztálybontás" column still reaches the record's
// payload. The classes a group belongs to have no column title here, which is why source_class_ids
// is a mapping requirement.
const MasterDataSourceContract GROUPS_V1{
    .contract_id = {.source_kind = SourceKind::KretaMasterGroups, .contract_version = VERSION},
    .display_name_hu = QStringLiteral("Csoportok"),
    .required_fields = {QStringLiteral("name")},
    .optional_fields = {QStringLiteral("external_identifier"), QStringLiteral("school_year"), QStringLiteral("group_type"),
                        QStringLiteral("grade_label"), QStringLiteral("class_split")},
    .aliases = {{QStringLiteral("name"), {QStringLiteral("Csoport neve"), QStringLiteral("Csoport"), QStringLiteral("Név")}},
                {QStringLiteral("external_identifier"),
                 {QStringLiteral("Csoport naplószáma"), QStringLiteral("Naplószám"), QStringLiteral("Csoport kódja")}},
                {QStringLiteral("school_year"), SCHOOL_YEAR_TITLES},
                {QStringLiteral("group_type"),
                 {QStringLiteral("Csoport típusa"), QStringLiteral("Csoporttípus"), QStringLiteral("Csoport típus")}},
                {QStringLiteral("grade_label"), {QStringLiteral("Évfolyam neve"), QStringLiteral("Évfolyam")}},
                {QStringLiteral("class_split"), {QStringLiteral("Osztálybontás")}}},
    .discriminator_fields = {QStringLiteral("external_identifier"), QStringLiteral("group_type")},
    .identity_fields = {QStringLiteral("external_identifier")},
    .mapping_requirements = {QStringLiteral("source_class_ids")},
    .privacy_classes = non_personal({QStringLiteral("name"), QStringLiteral("external_identifier"), QStringLiteral("school_year"),
                                     QStringLiteral("group_type"), QStringLiteral("grade_label"),
                                     QStringLiteral("class_split")}),
    .unsupported_fields = {QStringLiteral("student_membership"), QStringLiteral("student_count"), QStringLiteral("teacher"),
                           QStringLiteral("subject"), QStringLiteral("class_split")}};

// There is no identity field, so in the parser only the name is strict: a formula in any other
// column of this sheet is skipped with a warning. Several optional fields, from primary_subject to
// assessment_restriction, are listed as unsupported too; their columns are still read into the
// payload. The requirement short_name_for_new is not a field key, and the sheet's own short name
// column is the separate optional field short_name.
const MasterDataSourceContract SUBJECTS_V1{
    .contract_id = {.source_kind = SourceKind::KretaMasterSubjects, .contract_version = VERSION},
    .display_name_hu = QStringLiteral("Tantárgyak"),
    .required_fields = {QStringLiteral("name")},
    .optional_fields = {QStringLiteral("category"), QStringLiteral("school_year"), QStringLiteral("short_name"),
                        QStringLiteral("primary_subject"), QStringLiteral("related_primary_subject"),
                        QStringLiteral("practical"), QStringLiteral("excluded_from_average"),
                        QStringLiteral("assessment_restriction")},
    .aliases = {{QStringLiteral("name"), {QStringLiteral("Tantárgy neve"), QStringLiteral("Tantárgy"), QStringLiteral("Név")}},
                {QStringLiteral("category"),
                 {QStringLiteral("Tantárgy kategóriája"), QStringLiteral("Tantárgykategória"),
                  QStringLiteral("Tantárgy-kategória"), QStringLiteral("Kategória")}},
                {QStringLiteral("school_year"), SCHOOL_YEAR_TITLES},
                {QStringLiteral("short_name"), {QStringLiteral("Rövid név"), QStringLiteral("Tantárgy rövid neve")}},
                {QStringLiteral("primary_subject"), {QStringLiteral("Főtantárgy")}},
                {QStringLiteral("related_primary_subject"), {QStringLiteral("Kapcsolódó főtantárgy neve")}},
                {QStringLiteral("practical"), {QStringLiteral("Gyakorlati tárgy")}},
                {QStringLiteral("excluded_from_average"), {QStringLiteral("Tanulmányi átlagba nem számít bele")}},
                {QStringLiteral("assessment_restriction"), {QStringLiteral("Értékelés korlátozás")}}},
    .discriminator_fields = {QStringLiteral("category")},
    .identity_fields = {},
    .mapping_requirements = {QStringLiteral("short_name_for_new")},
    .privacy_classes = non_personal({QStringLiteral("name"), QStringLiteral("category"), QStringLiteral("school_year"),
                                     QStringLiteral("short_name"), QStringLiteral("primary_subject"),
                                     QStringLiteral("related_primary_subject"), QStringLiteral("practical"),
                                     QStringLiteral("excluded_from_average"), QStringLiteral("assessment_restriction")}),
    .unsupported_fields = {QStringLiteral("colour"), QStringLiteral("weekly_hours"), QStringLiteral("teacher_links"),
                           QStringLiteral("persisted_category"), QStringLiteral("primary_subject"),
                           QStringLiteral("related_primary_subject"), QStringLiteral("practical"),
                           QStringLiteral("excluded_from_average"), QStringLiteral("assessment_restriction")}};

// Capacity, site hint and active state are read although they are also listed as unsupported. The
// parser has no numeric handling for any of them, so a capacity arrives in the payload as display
// text. The site hint is such text as well and does not fill the site_id named in the mapping
// requirements.
const MasterDataSourceContract ROOMS_V1{
    .contract_id = {.source_kind = SourceKind::KretaMasterRooms, .contract_version = VERSION},
    .display_name_hu = QStringLiteral("Termek"),
    .required_fields = {QStringLiteral("name")},
    .optional_fields = {QStringLiteral("external_identifier"), QStringLiteral("category"), QStringLiteral("site_hint"),
                        QStringLiteral("capacity"), QStringLiteral("active_state")},
    .aliases = {{QStringLiteral("name"),
                 {QStringLiteral("Helyiség neve"), QStringLiteral("Helyiség név"), QStringLiteral("Terem neve"),
                  QStringLiteral("Helyiség"), QStringLiteral("Terem"), QStringLiteral("Név")}},
                {QStringLiteral("external_identifier"),
                 {QStringLiteral("Helyiség kódja"), QStringLiteral("Terem kódja"), QStringLiteral("Azonosító")}},
                {QStringLiteral("category"),
                 {QStringLiteral("Helyiség leírása"), QStringLiteral("Helyiség jelleg"), QStringLiteral("Helyiségtípus"),
                  QStringLiteral("Teremtípus"), QStringLiteral("Kategória")}},
                {QStringLiteral("site_hint"), {QStringLiteral("Működési hely"), QStringLiteral("Feladatellátási hely")}},
                {QStringLiteral("capacity"), {QStringLiteral("Befogadóképesség"), QStringLiteral("Férőhely")}},
                {QStringLiteral("active_state"), {QStringLiteral("Aktív")}}},
    .discriminator_fields = {QStringLiteral("external_identifier"), QStringLiteral("category"), QStringLiteral("site_hint")},
    .identity_fields = {QStringLiteral("external_identifier")},
    .mapping_requirements = {QStringLiteral("site_id")},
    .privacy_classes = non_personal({QStringLiteral("name"), QStringLiteral("external_identifier"), QStringLiteral("category"),
                                     QStringLiteral("site_hint"), QStringLiteral("capacity"),
                                     QStringLiteral("active_state")}),
    .unsupported_fields = {QStringLiteral("capacity"), QStringLiteral("equipment"), QStringLiteral("site_hint"),
                           QStringLiteral("active_state")}};

// Holds copies of the five contracts, so it must stay below them: placed higher, it would copy
// contracts that are not yet initialised. For the same reason, a static initialiser in another
// source file cannot rely on this list being filled.
const std::vector<MasterDataSourceContract> ALL_MASTER_DATA_CONTRACTS{TEACHERS_V1, CLASSES_V1, GROUPS_V1, SUBJECTS_V1,
                                                                      ROOMS_V1};

// The spellings here are the ones that normalize_import_group_type returns and
// is_supported_group_type accepts. "Egyéb" has to stay in the list, since it is also the fallback
// value and would otherwise fail that check.
const QStringList SUPPORTED_GROUP_TYPES{QStringLiteral("Bontott csoport"), QStringLiteral("Összevont csoport"),
                                        QStringLiteral("Évfolyamcsoport"), QStringLiteral("Tantárgyi csoport"),
                                        QStringLiteral("Egyéb")};

// The flag separates a missing type from an unknown one, although both end as "Egyéb". An empty
// cell gives "Egyéb" with no fallback, "Szakkör" gives "Egyéb" with the fallback set, and a source
// text "Egyéb" matches the list and so sets no flag. The parser warns only when the flag is set.
NormalizedGroupType normalize_import_group_type(const CellValue& value) {
  static const QString OTHER = QStringLiteral("Egyéb");
  const NormalizedText text = normalize_text(value);
  if (text.display.isEmpty()) return {.value = OTHER, .used_fallback = false};
  for (const QString& type : SUPPORTED_GROUP_TYPES) {
    // Both sides are compared in normalised form, but the list's own spelling is returned, so the
    // result passes is_supported_group_type whatever the spelling in the source was.
    if (normalize_header(type) == text.comparison) return {.value = type, .used_fallback = false};
  }
  return {.value = OTHER, .used_fallback = true};
}

// Suits values that have already been normalised. A source text that differs from the list only in
// letter case is refused here, and so is an empty text.
bool is_supported_group_type(const QString& value) { return SUPPORTED_GROUP_TYPES.contains(value); }

}  // namespace zorvek
