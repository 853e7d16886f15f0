/*
 * Pins down how the import ledger remembers which project entity a source identity belongs to. An
 * identity is normalised, digested with the project's secret together with its scope hashes,
 * planned as a mapping and applied to the project, and later lookups derive the same digest again.
 * The tests compute the digests independently, so a change in the stored byte form shows up as a
 * failure. Others change one fact of a project at a time to show when an entry stops being found,
 * and cover class sets of groups, assignment digests, refusals and saving to a project file.
 */
#include "importing/mapping/import_mapping_ledger.h"

#include "domain/errors.h"
#include "domain/user_failure_text.h"
#include "importing/import_errors.h"
#include "importing/normalization.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace zorvek {
namespace {

// Two different times, so that a test can tell a call that wrote to the ledger from one that
// changed nothing: after a call with LATER the stored time is still STAMP if nothing was written.
const QString STAMP = QStringLiteral("2025-10-01T10:00:00+00:00");
const QString LATER = QStringLiteral("2025-10-02T10:00:00+00:00");
// Marks the identity kinds that belong to the class set of a group. apply_planned_mapping_set is
// given it along with the planned slots.
const QString GROUP_PREFIX = QString::fromLatin1(GROUP_CLASS_SET_IDENTITY_PREFIX);

// An independent HMAC of the exact bytes, so that the stored byte form is pinned down.
QString reference_hmac(const QByteArray& key, const QByteArray& message) {
  // Sized for the largest digest OpenSSL can produce. SHA-256 fills 32 bytes and sets length to
  // 32, so the result is 64 lower-case hex digits.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.constData(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.constData()), static_cast<std::size_t>(message.size()), digest, &length);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length)).toHex());
}

// A school project with a known id and a known secret of 32 bytes, so that the expected digests
// can be computed outside the ledger. The capital letter in the id matters: the scope digest uses
// it folded to lower case, the mapping id as written.
ProjectAggregate ledger_project() {
  ProjectAggregate project = test::school_project();
  project.metadata.id = QStringLiteral("Projekt-1");
  project.import_mapping_state.project_secret = QByteArray(32, 'k');
  return project;
}

TEST(ImportMappingLedger, StoresTheExactByteFormsOfScopesIdentitiesAndIds) {
  ProjectAggregate project = ledger_project();
  const QString teacher = test::add_teacher(project, QStringLiteral("Kovács Anna"));
  // Must equal the secret set in ledger_project, or none of the reference digests can match.
  const QByteArray key(32, 'k');
  // The payload is compact JSON with its keys in alphabetical order, and the project id Projekt-1
  // enters it as projekt-1. Another key order, a space or another case would give a different
  // digest, and entries in existing projects would no longer be found.
  const QString institution = reference_hmac(
      key, QByteArrayLiteral(R"({"domain":"zorvek.import-mapping.scope","fingerprint_version":1,"scope_kind":"institution","value":"projekt-1"})"));
  const QString school_year = reference_hmac(
      key, QByteArrayLiteral(R"({"domain":"zorvek.import-mapping.scope","fingerprint_version":1,"scope_kind":"school_year","value":"2025/2026"})"));
  // The identity payload contains both scope hashes, so the same name in another project or school
  // year gets another digest. The scope digests therefore have to be computed first.
  const QString identity = reference_hmac(
      key, (QStringLiteral(R"({"domain":"zorvek.import-mapping.identity","fingerprint_version":1,"institution_scope_hash":"%1",)"
                           R"("school_year_scope_hash":"%2","source_contract_kind":"KRETA_MASTER_TEACHERS",)"
                           R"("source_contract_version":1,"source_identity":"kovacs anna","source_identity_kind":"approved_name"})")
                .arg(institution, school_year))
               .toUtf8());
  // The raw text has capitals, an accent and surplus spaces. Normalised it is "kovacs anna", the
  // form written into the expected payload above.
  const PlannedImportMapping planned = planned_mapping_from_raw_identity(
      project, TEACHERS_V1.contract_id, QStringLiteral("approved_name"), QStringLiteral("  KOVÁCS   anna "), QStringLiteral("teacher"),
      teacher);
  EXPECT_EQ(planned.institution_scope_hash, institution);
  EXPECT_EQ(planned.school_year_scope_hash, school_year);
  EXPECT_EQ(planned.source_identity_hmac, identity);
  EXPECT_EQ(planned.source_contract_kind, QStringLiteral("KRETA_MASTER_TEACHERS"));
  // The parts of the mapping id in their fixed order, joined by the unit separator U+001F. The
  // target is not among them, which is why a mapping can later point to another entity and keep
  // its id.
  const QString joined = QStringList{QStringLiteral("Projekt-1"), QStringLiteral("KRETA_MASTER_TEACHERS"), QStringLiteral("1"),
                                     QStringLiteral("approved_name"), identity, institution, school_year}
                             .join(QChar(0x1F));
  // A version 5 UUID is computed from a namespace and a name, so planning the same mapping again
  // gives the same id. Changing the namespace, the prefix or the order of the parts would cut off
  // the entries already stored.
  EXPECT_EQ(planned.id, QUuid::createUuidV5(QUuid(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8")),
                                            QStringLiteral("zorvek-import-mapping:") + joined)
                            .toString(QUuid::WithoutBraces));
  // Another spelling of the same identity, planned again: the same HMAC and id.
  const PlannedImportMapping again = planned_mapping_from_raw_identity(
      project, TEACHERS_V1.contract_id, QStringLiteral("approved_name"), QStringLiteral("kovacs ANNA"), QStringLiteral("teacher"), teacher);
  EXPECT_EQ(again, planned);
  // Planned with the scope hashes derived once beforehand, as a commit of many rows does.
  EXPECT_EQ(planned_mapping_from_raw_identity(project, mapping_scope_hashes(project), TEACHERS_V1.contract_id,
                                              QStringLiteral("approved_name"), QStringLiteral("kovacs ANNA"),
                                              QStringLiteral("teacher"), teacher),
            planned);
  // The kind of identity is part of the digested payload, so a name and an identifier with the
  // same text do not collide.
  const PlannedImportMapping other_kind = planned_mapping_from_raw_identity(
      project, TEACHERS_V1.contract_id, QStringLiteral("education_identifier"), QStringLiteral("kovacs anna"),
      QStringLiteral("teacher"), teacher);
  EXPECT_NE(other_kind.source_identity_hmac, identity);
}

TEST(ImportMappingLedger, LooksUpOnlyActiveEntriesOfLiveTargetsInTheirOwnProject) {
  ProjectAggregate project = ledger_project();
  const QString teacher = test::add_teacher(project, QStringLiteral("Kovács Anna"));
  // Both helpers take the project as a parameter, so the same question can be put to each altered
  // copy below. plan gives the entry for the teacher and lookup repeats its contract, kind,
  // identity and entity type.
  const auto plan = [&](const ProjectAggregate& in) {
    return planned_mapping_from_raw_identity(in, TEACHERS_V1.contract_id, QStringLiteral("education_identifier"),
                                             QStringLiteral("7234567890"), QStringLiteral("teacher"), teacher);
  };
  const auto lookup = [](const ProjectAggregate& in) {
    return lookup_project_mapping(in, TEACHERS_V1.contract_id, QStringLiteral("education_identifier"), QStringLiteral("7234567890"),
                                  QStringLiteral("teacher"));
  };
  const PlannedImportMapping planned = plan(project);
  ASSERT_TRUE(apply_planned_mapping(project, planned, STAMP));
  ASSERT_EQ(lookup(project), (LedgerLookup{.target_id = teacher, .mapping_id = planned.id}));
  // An entry is found for the entity type it was made for. Asking for a room with the same
  // identity gives nothing, although the digest is the same.
  EXPECT_FALSE(lookup_project_mapping(project, TEACHERS_V1.contract_id, QStringLiteral("education_identifier"),
                                      QStringLiteral("7234567890"), QStringLiteral("room")));

  // The copies are made after the mapping was applied, so each contains the entry and differs in
  // one fact. Here the school year changes the scope hash, and the entry of the year before no
  // longer answers.
  ProjectAggregate next_year = project;
  next_year.metadata.school_year = QStringLiteral("2026/2027");
  EXPECT_FALSE(lookup(next_year));
  ProjectAggregate other_project = project;
  other_project.metadata.id = QStringLiteral("Projekt-2");
  EXPECT_FALSE(lookup(other_project));
  EXPECT_NE(plan(other_project).id, planned.id);

  // The entry itself is untouched. It is ignored because the teacher it points to is inactive, so
  // an import is not led to a retired target.
  ProjectAggregate inactive_teacher = project;
  inactive_teacher.teachers.mutable_at(teacher).active = false;
  EXPECT_FALSE(lookup(inactive_teacher));
  ProjectAggregate inactive_entry = project;
  inactive_entry.import_mappings.mutable_at(planned.id).active = false;
  EXPECT_FALSE(lookup(inactive_entry));
  // One byte short of the 32 of the valid secret. A lookup then just finds nothing, while planning
  // throws, since no digest may be made with such a key.
  ProjectAggregate short_secret = project;
  short_secret.import_mapping_state.project_secret = QByteArray(31, 'k');
  EXPECT_FALSE(lookup(short_secret));
  EXPECT_THROW(plan(short_secret), MappingIdentityError);

  // Reapplying changes nothing; after a deactivation it reactivates the same entry.
  EXPECT_FALSE(apply_planned_mapping(project, planned, LATER));
  // The false result means that nothing at all was written, so even the time of last use stays as
  // it was. An import repeated without changes leaves the ledger equal.
  EXPECT_EQ(project.import_mappings.at(planned.id).last_used_at, STAMP);
  EXPECT_EQ(project.import_mapping_state.updated_at, STAMP);
  EXPECT_TRUE(apply_planned_mapping(inactive_entry, planned, LATER));
  EXPECT_TRUE(inactive_entry.import_mappings.at(planned.id).active);
  // Reactivation keeps the entry and the time it was created, and moves the ledger's own time of
  // change to LATER.
  EXPECT_EQ(inactive_entry.import_mappings.at(planned.id).created_at, STAMP);
  EXPECT_EQ(inactive_entry.import_mapping_state.updated_at, LATER);

  // The same source key with another target retargets the entry instead of adding one.
  const QString second = test::add_teacher(project, QStringLiteral("Kiss Béla"));
  // Contract, kind, identity and scopes are the same as before and the target alone differs, so
  // the planned id equals planned.id. Applying it overwrites that entry, and the map still has one
  // element.
  PlannedImportMapping retarget = planned_mapping_from_raw_identity(
      project, TEACHERS_V1.contract_id, QStringLiteral("education_identifier"), QStringLiteral("7234567890"),
      QStringLiteral("teacher"), second);
  EXPECT_TRUE(apply_planned_mapping(project, retarget, LATER));
  ASSERT_EQ(project.import_mappings.size(), 1u);
  EXPECT_EQ(project.import_mappings.at(planned.id).target_entity_id, second);
  project.validate();
}

// An identity's digest is taken of the canonical text of its payload, whatever the identity
// holds: quotes, backslashes, control and non-BMP characters, and the placeholder character
// by which the shared part of that text is found.
TEST(ImportMappingLedger, DigestsEveryIdentityOverItsWholeCanonicalText) {
  ProjectAggregate project = ledger_project();
  const QString teacher = test::add_teacher(project, QStringLiteral("Kovács Anna"));
  // The scope hashes are the same for each row of an import, so they can be derived once and
  // passed in. The result is optional, so it is checked before its fields are read below.
  const std::optional<MappingScopeHashes> scope = mapping_scope_hashes(project);
  ASSERT_TRUE(scope);
  const QStringList identities{QStringLiteral("7234567890"),
                               QStringLiteral("\"Idézett\" név \\ perjellel"),
                               QStringLiteral("sor\u0001vég"),
                               QStringLiteral("\u0001"),
                               QStringLiteral("tab\tés\u007f"),
                               QStringLiteral("😀 kivi")};
  for (const QString& kind : {QStringLiteral("education_identifier"), QStringLiteral("approved_name")}) {
    for (const QString& raw : identities) {
      SCOPED_TRACE((kind + u' ' + raw).toStdString());
      // The digest is taken of the comparison form, not of the raw text. The reference has to
      // normalise in the same way before it builds the payload.
      const QString comparison = normalize_text(raw).comparison;
      // The entries are listed here out of key order, and json() has to bring them into the
      // canonical one. It also does the escaping, so the expected bytes are right for quotes and
      // control characters too.
      const QByteArray payload =
          CanonicalData::map({{QStringLiteral("domain"), QStringLiteral("zorvek.import-mapping.identity")},
                              {QStringLiteral("fingerprint_version"), 1},
                              {QStringLiteral("source_contract_kind"), QStringLiteral("KRETA_MASTER_TEACHERS")},
                              {QStringLiteral("source_contract_version"), 1},
                              {QStringLiteral("source_identity_kind"), kind},
                              {QStringLiteral("source_identity"), comparison},
                              {QStringLiteral("institution_scope_hash"), scope->institution_scope_hash},
                              {QStringLiteral("school_year_scope_hash"), scope->school_year_scope_hash}})
              .json();
      const PlannedImportMapping planned = planned_mapping_from_raw_identity(
          project, scope, TEACHERS_V1.contract_id, kind, raw, QStringLiteral("teacher"), teacher);
      EXPECT_EQ(planned.source_identity_hmac, reference_hmac(QByteArray(32, 'k'), payload));
      // Planning with the scope passed in and planning without it must give equal mappings for
      // each of these texts, or the result would depend on which overload a caller uses.
      EXPECT_EQ(planned, planned_mapping_from_raw_identity(project, TEACHERS_V1.contract_id, kind, raw,
                                                           QStringLiteral("teacher"), teacher));
    }
  }
}

// A source value or a project file can bring an identity that no keyed mapping can hold; the
// refusal must reach the user as a sentence of its own, not as a fault of the program.
TEST(ImportMappingLedger, AnIdentityThatCannotBeKeyedIsRefusedInTheUsersWords) {
  ProjectAggregate school = ledger_project();
  const QString teacher = test::add_teacher(school, QStringLiteral("Kovács Anna"));
  const QString school_class = test::add_class(school, QStringLiteral("9.a"), QStringLiteral("9A"));
  // A copy that differs in its fingerprint version alone. The check after it shows that such a
  // project is valid as a whole, so the refusal has to come when a mapping is planned.
  ProjectAggregate later_fingerprints = school;
  later_fingerprints.import_mapping_state.fingerprint_version = 2;
  ASSERT_NO_THROW(later_fingerprints.validate());
  struct Case {
    const char* what;
    // A reference, not a copy, so the projects named in the table must be declared before it and
    // outlive the loop.
    const ProjectAggregate& project;
    QString identity;
  };
  // Accents are dropped from the comparison form, as Kovács becomes kovacs, so an identity made of
  // combining marks alone leaves nothing to digest. The second identity is a usable one, and there
  // the project's version is what causes the refusal.
  const std::vector<Case> cases{{"combining marks alone", school, QStringLiteral("\u0301\u0308")},
                                {"a later fingerprint version", later_fingerprints, QStringLiteral("7234567890")}};
  // Returns the words the user would read. If the plan goes through it returns a marker instead,
  // so a missing refusal shows up as a plain difference between two texts.
  const auto shown = [](const std::function<void()>& plan) {
    try {
      plan();
    } catch (...) {
      return user_failure_text(std::current_exception());
    }
    return QStringLiteral("elfogadva");
  };
  const QString expected = MappingIdentityError().message();
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    EXPECT_EQ(shown([&] {
                planned_mapping_from_raw_identity(item.project, TEACHERS_V1.contract_id, QStringLiteral("education_identifier"),
                                                  item.identity, QStringLiteral("teacher"), teacher);
              }),
              expected);
    // The class sets of groups are planned by another function, so the same two refusals are
    // checked there as well.
    EXPECT_EQ(shown([&] {
                planned_group_class_mappings_from_raw_identity(item.project, GROUPS_V1.contract_id,
                                                               QStringLiteral("external_identifier"), item.identity,
                                                               {school_class});
              }),
              expected);
  }
}

TEST(ImportMappingLedger, GroupClassSetsReconcileSlotsAndReportCompleteness) {
  ProjectAggregate project = ledger_project();
  QStringList classes;
  for (const char* name : {"9.a", "9.b", "9.c"}) {
    // The code is the name without its dot and in capitals, so 9.a gets the code 9A.
    classes.append(test::add_class(project, QString::fromLatin1(name), QString::fromLatin1(name).remove(u'.').toUpper()));
  }
  Group group{.id = QStringLiteral("g-1"), .class_id = classes[0], .name = QStringLiteral("9.ab angol"), .code = QStringLiteral("ANG9AB")};
  project.groups.insert_or_assign(group.id, group);
  const auto plan = [&](const QStringList& ids) {
    return planned_group_class_mappings_from_raw_identity(project, GROUPS_V1.contract_id, QStringLiteral("external_identifier"),
                                                          QStringLiteral("CS-17"), ids);
  };
  const auto lookup = [&] {
    return lookup_group_class_mappings(project, GROUPS_V1.contract_id, QStringLiteral("external_identifier"),
                                       QStringLiteral("CS-17"));
  };
  // Before anything is applied the lookup reports nothing found. This differs from a set that was
  // found but is incomplete, which is tested at the end.
  EXPECT_FALSE(lookup().found());
  // Three ids with one repeated give two slots: the repeat is dropped and the rest are sorted by
  // id. The order in which a source lists the classes therefore does not change the plan.
  const std::vector<PlannedImportMapping> two = plan({classes[1], classes[0], classes[1]});
  ASSERT_EQ(two.size(), 2u);
  // Sorted by id, because the order of the ids need not follow the order of the class names.
  QStringList sorted_two{classes[0], classes[1]};
  sorted_two.sort();
  // The kind ends in the size of the set and the number of the slot, counted from 1 and padded to
  // four digits. With the size in each slot a lookup knows how many to expect even if one is
  // missing.
  EXPECT_TRUE(two[0].source_identity_kind.endsWith(QStringLiteral(":2:0001")));
  EXPECT_TRUE(two[1].source_identity_kind.endsWith(QStringLiteral(":2:0002")));
  EXPECT_EQ(two[0].target_entity_id, sorted_two[0]);
  // The slots share one digest, as they come from the same source identity. Their ids still
  // differ, because the kind with its slot number is part of the id.
  EXPECT_EQ(two[0].source_identity_hmac, two[1].source_identity_hmac);
  ASSERT_TRUE(apply_planned_mapping_set(project, two, GROUP_PREFIX, STAMP));
  EXPECT_FALSE(apply_planned_mapping_set(project, two, GROUP_PREFIX, LATER));
  EXPECT_EQ(project.import_mapping_state.updated_at, STAMP);
  GroupClassSetLookup found = lookup();
  EXPECT_TRUE(found.complete);
  EXPECT_EQ(found.expected_count, 2);
  EXPECT_EQ(found.target_ids, sorted_two);

  ASSERT_TRUE(apply_planned_mapping_set(project, plan(classes), GROUP_PREFIX, LATER));
  // The set of three has kinds with another size and so three new ids. The two entries of the
  // earlier set stay in the map, giving 2 + 3 = 5, but the lookup below counts the three of the
  // new set alone.
  EXPECT_EQ(project.import_mappings.size(), 5u);
  found = lookup();
  EXPECT_TRUE(found.complete);
  EXPECT_EQ(found.expected_count, 3);
  EXPECT_EQ(found.mapping_ids.size(), 3);
  project.validate();

  const QString by_hand = found.mapping_ids.front();
  // One slot is switched off directly, without going through apply_planned_mapping_set. The lookup
  // must then report the set as incomplete and name that entry, and not pass off the remaining two
  // classes as the whole set.
  project.import_mappings.mutable_at(by_hand).active = false;
  found = lookup();
  EXPECT_FALSE(found.complete);
  EXPECT_EQ(found.invalid_mapping_ids, QStringList{by_hand});

  // Planning for no classes and applying an empty set are both refused, with different exception
  // types. An empty set has no slot that could carry its size.
  EXPECT_THROW(plan({}), std::logic_error);
  EXPECT_THROW(apply_planned_mapping_set(project, {}, GROUP_PREFIX), ValidationError);
}

TEST(ImportMappingLedger, AssignmentIdentitiesKeepAnEmptyGroupAndTheOptionalSource) {
  ProjectAggregate project = ledger_project();
  const QString teacher = test::add_teacher(project, QStringLiteral("Kovács Anna"));
  const QString school_class = test::add_class(project, QStringLiteral("9.a"), QStringLiteral("9A"));
  project.subjects.insert_or_assign(QStringLiteral("s-1"), NamedEntity{.id = QStringLiteral("s-1"), .name = QStringLiteral("Matek")});
  const QString profile = project.education_branches.nth(0).second.schedule_profile_id;
  // The group is std::nullopt and neither a source hash nor a site is given. This is the shortest
  // form, and the one that is compared byte by byte below.
  const QString plain = assignment_hmac_from_resolved_ids(project, teacher, QStringLiteral("s-1"), school_class, std::nullopt, profile);
  // The same assignment with a source hash of 64 characters and a site. Both are optional, and
  // giving them must change the digest, so assignments from different sources stay apart.
  const QString sourced = assignment_hmac_from_resolved_ids(project, teacher, QStringLiteral("s-1"), school_class, std::nullopt,
                                                            profile, QString(64, u'a'), test::first_site(project));
  EXPECT_EQ(plain.size(), 64);
  EXPECT_NE(plain, sourced);
  // A missing group is written as an empty group_id and not left out. The schedule profile passed
  // to the call does not occur in this payload, so the plain digest does not depend on it.
  EXPECT_EQ(plain, reference_hmac(QByteArray(32, 'k'),
                                  QStringLiteral(R"({"class_id":"%1","domain":"zorvek.lesson-card.assignment","fingerprint_version":1,)"
                                                 R"("group_id":"","source_contract_kind":"KRETA_TEACHING_ASSIGNMENTS",)"
                                                 R"("source_contract_version":1,"subject_id":"s-1","teacher_id":"%2"})")
                                      .arg(school_class, teacher)
                                      .toUtf8()));
  // A missing group has to be passed as std::nullopt. The text "none" is taken as a group id and
  // refused, so it cannot slip into a digest.
  EXPECT_THROW(assignment_hmac_from_resolved_ids(project, teacher, QStringLiteral("s-1"), school_class, QStringLiteral("none"), profile),
               ValidationError);
}

TEST(ImportMappingLedger, EntriesRoundTripThroughTheProjectFile) {
  ProjectAggregate project = ledger_project();
  const QString teacher = test::add_teacher(project, QStringLiteral("Kovács Anna"));
  ASSERT_TRUE(apply_planned_mapping(
      project,
      planned_mapping_from_raw_identity(project, TEACHERS_V1.contract_id, QStringLiteral("education_identifier"),
                                        QStringLiteral("7234567890"), QStringLiteral("teacher"), teacher),
      STAMP));
  project.validate();
  test::Files files;
  const QString path = files.path(QStringLiteral("ledger.zorvek"));
  const SQLiteProjectRepository repository;
  // Written and read back through the real repository, so the comparison covers what the project
  // file stores and not just the objects in memory.
  repository.create(path, project);
  const ProjectAggregate reopened = repository.load(path);
  EXPECT_EQ(reopened.import_mappings, project.import_mappings);
  // The secret has to survive together with the entries. With another one the digests derived
  // after reopening would differ, and none of the stored mappings would be found.
  EXPECT_EQ(reopened.import_mapping_state.project_secret, project.import_mapping_state.project_secret);
  // Equal entries alone do not prove that they are usable. The lookup derives scope and identity
  // anew from the reopened project and must arrive at the same teacher.
  EXPECT_EQ(lookup_project_mapping(reopened, TEACHERS_V1.contract_id, QStringLiteral("education_identifier"),
                                   QStringLiteral("7234567890"), QStringLiteral("teacher"))
                ->target_id,
            teacher);
}

}  // namespace
}  // namespace zorvek
