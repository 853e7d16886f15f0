/*
 * Runs the mapping service on top of a real project service, over a school project that starts
 * with two teachers. The fixture's create() and lookup() call the service under test, while edit()
 * publishes a changed project past it, so that tests can set up ledger states or check that the
 * service notices outside changes. Two listener counters show how often a call published
 * something, and refused_unchanged() turns a refusal into its message while checking that nothing
 * moved. The last two tests drive the key cache alone, without a project.
 */
#include "importing/mapping/import_mapping_service.h"

#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

// Shared by create() and lookup(), so a test that varies one of them, such as the school year,
// knows that this one difference caused the miss.
const QString KIND = u"KRETA_MASTER_TEACHERS"_s;
const QString IDENTITY_KIND = u"education_identifier"_s;
const QString INSTITUTION = u"Próba Iskola"_s;
const QString YEAR = u"2025/2026"_s;

class MappingService : public ::testing::Test {
 protected:
  // The teachers are added to the local project before the project service receives it. They
  // belong to the starting state, so both counters are still 0 when a test body begins.
  MappingService() {
    ProjectAggregate project = test::school_project();
    anna_ = test::add_teacher(project, u"Kovács Anna"_s);
    bela_ = test::add_teacher(project, u"Kiss Béla"_s);
    repository_ = std::make_shared<SQLiteProjectRepository>();
    projects_ = std::make_unique<ProjectService>(
        repository_, std::make_shared<RecoveryStore>(repository_, files_.path(u"recovery"_s)), project);
    changes_ = projects_->listeners().on_domain_change([this] { ++domain_changes_; });
    history_ = projects_->listeners().on_history_invalidation([this] { ++history_invalidations_; });
    service_ = std::make_unique<ImportMappingService>(*projects_);
  }

  // Contract version 1 and the target kind "teacher" are fixed here. Tests that need another
  // version or target kind call the service directly.
  ImportMappingSummary create(const QString& raw, const QString& target, const QString& kind = KIND) {
    return service_->create_or_refresh_mapping(kind, 1, IDENTITY_KIND, raw, INSTITUTION, YEAR, u"teacher"_s, target);
  }
  // The target kind is left at its default, under which teacher mappings are found. The first test
  // passes "room" in that place and gets nothing.
  std::optional<ImportMappingSummary> lookup(const QString& raw) {
    return service_->lookup_mapping(KIND, 1, IDENTITY_KIND, raw, INSTITUTION, YEAR);
  }
  // Replaces the open project by a changed copy, as another editor would.
  void edit(const std::function<void(ProjectAggregate&)>& change) {
    ProjectAggregate copy = projects_->project();
    change(copy);
    projects_->publish_candidate(std::move(copy));
  }
  // The refusal's message; the project, its dirty flag and the change count stay as they were.
  QString refused_unchanged(const std::function<void()>& attempt) {
    const ProjectAggregate before = projects_->project();
    const bool dirty = projects_->dirty();
    const int changes = domain_changes_;
    // Stays null when the attempt does not throw, so the caller's comparison with the expected
    // text fails. An exception of another type is not caught and fails the test by itself.
    QString message;
    try {
      attempt();
    } catch (const ValidationError& error) {
      message = QString::fromUtf8(error.what());
    }
    // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
    // in a function that returns a QString.
    EXPECT_EQ(projects_->project(), before);
    EXPECT_EQ(projects_->dirty(), dirty);
    EXPECT_EQ(domain_changes_, changes);
    return message;
  }

  // Members are destroyed in reverse order, so the listener handles and the mapping service go
  // before the project service they came from or work on, and that one goes before the files.
  test::Files files_;
  std::shared_ptr<SQLiteProjectRepository> repository_;
  std::unique_ptr<ProjectService> projects_;
  std::unique_ptr<ImportMappingService> service_;
  ListenerHandle changes_;
  ListenerHandle history_;
  int domain_changes_ = 0;
  int history_invalidations_ = 0;
  QString anna_;
  QString bela_;
};

TEST_F(MappingService, CreatedMappingIsFoundWhateverTheCaseAndAccentsOfTheIdentity) {
  const ImportMappingSummary created = create(u"Kovács Anna 7001"_s, anna_);
  EXPECT_EQ(domain_changes_, 1);
  EXPECT_EQ(history_invalidations_, 1);
  EXPECT_TRUE(projects_->dirty());
  EXPECT_TRUE(created.active);
  EXPECT_TRUE(created.target_valid);
  EXPECT_EQ(created.target_entity_id, anna_);
  // Creating a mapping counts as its first use, so both stamps are the same.
  EXPECT_EQ(created.last_used_at, std::optional<QString>(created.created_at));
  // The ledger keeps only keyed hashes: no stored text holds the raw identity.
  const ImportMappingEntry& stored = projects_->project().import_mappings.at(created.id);
  EXPECT_FALSE(stored.source_identity_hmac.contains(u"7001"_s));
  EXPECT_EQ(stored.source_identity_hmac.size(), 64);

  const std::size_t cached = service_->key_cache().size();
  // This spelling differs in letter case, in the accent of "á" and in leading and repeated spaces,
  // yet it leads to the same entry.
  EXPECT_EQ(lookup(u"  KOVACS   anna 7001"_s), std::optional<ImportMappingSummary>(created));
  // Two spellings are two cache slots that lead to the same key.
  EXPECT_EQ(service_->key_cache().size(), cached + 1);
  // Three near misses follow, with one difference from the stored mapping in each: the last digit
  // of the identity, the school year, and the target kind.
  EXPECT_EQ(lookup(u"Kovács Anna 7002"_s), std::nullopt);
  EXPECT_EQ(service_->lookup_mapping(KIND, 1, IDENTITY_KIND, u"Kovács Anna 7001"_s, INSTITUTION, u"2026/2027"_s),
            std::nullopt);
  EXPECT_EQ(service_->lookup_mapping(KIND, 1, IDENTITY_KIND, u"Kovács Anna 7001"_s, INSTITUTION, YEAR, u"room"_s),
            std::nullopt);
}

TEST_F(MappingService, RefreshingTheSameTargetChangesNothingAndAnotherTargetRetargets) {
  const ImportMappingSummary created = create(u"7001"_s, anna_);
  const ProjectAggregate after_create = projects_->project();
  EXPECT_EQ(create(u"7001"_s, anna_), created);
  EXPECT_EQ(projects_->project(), after_create);
  // Still the single change of the first create: a refresh that has nothing to alter does not
  // publish.
  EXPECT_EQ(domain_changes_, 1);

  // The entry is updated in place. Id and creation time stay, and the ledger still holds one
  // entry, so one identity never leads to two teachers here.
  const ImportMappingSummary moved = create(u"7001"_s, bela_);
  EXPECT_EQ(moved.id, created.id);
  EXPECT_EQ(moved.created_at, created.created_at);
  EXPECT_EQ(moved.target_entity_id, bela_);
  EXPECT_EQ(projects_->project().import_mappings.size(), 1u);
  EXPECT_EQ(lookup(u"7001"_s)->target_entity_id, bela_);
}

TEST_F(MappingService, RefreshingAnInactiveEntryReactivatesItKeepingIdAndCreation) {
  const ImportMappingSummary created = create(u"7001"_s, anna_);
  edit([&](ProjectAggregate& project) {
    ImportMappingEntry& entry = project.import_mappings.mutable_at(created.id);
    entry.active = false;
    // An old fixed stamp makes a rewritten creation time visible. Clearing the last use in the
    // next step proves that the later value was written by the refresh.
    entry.created_at = u"2025-09-01T08:00:00+00:00"_s;
    entry.last_used_at = std::nullopt;
  });
  // An inactive entry is hidden from lookups but stays in the ledger, where create() finds it
  // again, as the unchanged id shows.
  EXPECT_EQ(lookup(u"7001"_s), std::nullopt);
  const ImportMappingSummary refreshed = create(u"7001"_s, anna_);
  EXPECT_EQ(refreshed.id, created.id);
  EXPECT_EQ(refreshed.created_at, u"2025-09-01T08:00:00+00:00"_s);
  EXPECT_TRUE(refreshed.active);
  ASSERT_TRUE(refreshed.last_used_at.has_value());
  // This compares text. It orders the stamps by time because ISO stamps with the same layout and
  // offset sort chronologically.
  EXPECT_GT(*refreshed.last_used_at, refreshed.created_at);
  // The ledger's own state takes the very stamp of the entry, so the two must come from one
  // reading of the clock.
  EXPECT_EQ(projects_->project().import_mapping_state.updated_at, *refreshed.last_used_at);
}

TEST_F(MappingService, InactiveTargetEntityIsStillFoundAndValid) {
  const ImportMappingSummary created = create(u"7001"_s, anna_);
  // The teacher is switched off but still in the project. A target is valid when it exists,
  // whether or not it is active; the next test erases it instead.
  edit([&](ProjectAggregate& project) { project.teachers.mutable_at(anna_).active = false; });
  const std::optional<ImportMappingSummary> found = lookup(u"7001"_s);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->id, created.id);
  EXPECT_TRUE(found->target_valid);
  EXPECT_TRUE(service_->list_mappings().front().target_valid);
}

TEST_F(MappingService, MappingWhoseTargetIsGoneIsListedCannotBeReactivatedAndCanBeDeleted) {
  const ImportMappingSummary created = create(u"7001"_s, anna_);
  // Deactivation comes first because reactivating an active mapping just returns false, and the
  // refusal below would not be reached.
  ASSERT_TRUE(service_->deactivate_mapping(created.id));
  edit([&](ProjectAggregate& project) { project.teachers.erase(anna_); });
  const std::vector<ImportMappingSummary> listed = service_->list_mappings();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_FALSE(listed.front().target_valid);
  EXPECT_FALSE(listed.front().active);
  EXPECT_EQ(refused_unchanged([&] { service_->reactivate_mapping(created.id); }),
            u"A leképezés célpontja már nem található."_s);

  const ProjectAggregate before = projects_->project();
  EXPECT_TRUE(service_->delete_mapping(created.id));
  EXPECT_TRUE(projects_->project().import_mappings.empty());
  // Only the ledger changed: every entity and card is as it was.
  ProjectAggregate expected = before;
  expected.import_mappings = projects_->project().import_mappings;
  expected.import_mapping_state = projects_->project().import_mapping_state;
  expected.metadata = projects_->project().metadata;
  EXPECT_EQ(projects_->project(), expected);
  EXPECT_TRUE(projects_->project().teachers.contains(bela_));
}

TEST_F(MappingService, DeletingAMappingKeepsItsTargetEntity) {
  const ImportMappingSummary created = create(u"7001"_s, anna_);
  EXPECT_TRUE(service_->delete_mapping(created.id));
  EXPECT_TRUE(projects_->project().teachers.contains(anna_));
  EXPECT_EQ(lookup(u"7001"_s), std::nullopt);
  // The second deletion meets an unknown id, which is answered with false and not with an
  // exception.
  EXPECT_FALSE(service_->delete_mapping(created.id));
}

TEST_F(MappingService, ChangesWithNothingToDoReturnFalseAndMarkNothing) {
  const ImportMappingSummary created = create(u"7001"_s, anna_);
  const ProjectAggregate before = projects_->project();
  const int changes = domain_changes_;
  // The mapping is already active, and the two ids after it are unknown: both kinds of call return
  // false and leave the counter at its baseline.
  EXPECT_FALSE(service_->reactivate_mapping(created.id));
  EXPECT_FALSE(service_->deactivate_mapping(u"nincs-ilyen"_s));
  EXPECT_FALSE(service_->delete_mapping(u"nincs-ilyen"_s));
  EXPECT_EQ(domain_changes_, changes);

  EXPECT_TRUE(service_->deactivate_mapping(created.id));
  // Read after the deactivation and compared with the snapshot from before it: switching a mapping
  // off is not a use of it.
  const QString used = *projects_->project().import_mappings.at(created.id).last_used_at;
  EXPECT_EQ(used, *before.import_mappings.at(created.id).last_used_at);
  // A new baseline is needed, since the successful deactivation has published a change of its own.
  const int after_deactivation = domain_changes_;
  EXPECT_FALSE(service_->deactivate_mapping(created.id));
  EXPECT_EQ(domain_changes_, after_deactivation);
  EXPECT_TRUE(service_->reactivate_mapping(created.id));
  EXPECT_TRUE(projects_->project().import_mappings.at(created.id).active);
}

TEST_F(MappingService, ListingOrderIgnoresLetterCaseAndCanLeaveInactiveOut) {
  // The kinds are chosen so that a comparison by character code gives the exact reverse: capitals
  // sort before small letters, so it would put TEACHERS, Subjects, rooms. Ignoring case gives
  // rooms, Subjects, TEACHERS. The order of creation matches neither.
  const ImportMappingSummary upper = create(u"1"_s, anna_, u"KRETA_MASTER_TEACHERS"_s);
  const ImportMappingSummary lower = create(u"2"_s, bela_, u"kreta_master_rooms"_s);
  const ImportMappingSummary middle = create(u"3"_s, bela_, u"Kreta_Master_Subjects"_s);
  std::vector<QString> order;
  for (const ImportMappingSummary& summary : service_->list_mappings()) order.push_back(summary.id);
  EXPECT_EQ(order, (std::vector<QString>{lower.id, middle.id, upper.id}));

  ASSERT_TRUE(service_->deactivate_mapping(middle.id));
  order.clear();
  // With false the inactive middle entry drops out and the other two keep their order; with true
  // all three are listed.
  for (const ImportMappingSummary& summary : service_->list_mappings(false)) order.push_back(summary.id);
  EXPECT_EQ(order, (std::vector<QString>{lower.id, upper.id}));
  EXPECT_EQ(service_->list_mappings(true).size(), 3u);
}

TEST_F(MappingService, InvalidInputsAreRefusedWithTheirMessagesAndChangeNothing) {
  struct Case {
    QString kind;
    int version;
    QString identity_kind;
    QString raw;
    QString institution;
    QString year;
    QString message;
  };
  // Two rows hold two faults each and fix the order of the checks: a blank identity is reported
  // before an empty institution, and a blank institution before an empty year. The kind of 101
  // characters is one over the limit.
  const Case cases[] = {
      {u"  "_s, 1, IDENTITY_KIND, u"1"_s, INSTITUTION, YEAR, u"A „forrásszerződés típusa” mező nem lehet üres."_s},
      {QString(101, u'K'), 1, IDENTITY_KIND, u"1"_s, INSTITUTION, YEAR,
       u"A „forrásszerződés típusa” legfeljebb 100 karakter lehet."_s},
      {KIND, 1, u""_s, u"1"_s, INSTITUTION, YEAR, u"A „forrásazonosító típusa” mező nem lehet üres."_s},
      {KIND, 0, IDENTITY_KIND, u"1"_s, INSTITUTION, YEAR, u"A forrásszerződés verziója legalább 1."_s},
      {KIND, 1, IDENTITY_KIND, u" \t "_s, u""_s, YEAR, u"A(z) „forrásazonosító” értéke kötelező."_s},
      {KIND, 1, IDENTITY_KIND, u"1"_s, u"  "_s, u""_s, u"A(z) „intézményi hatókör” értéke kötelező."_s},
      {KIND, 1, IDENTITY_KIND, u"1"_s, INSTITUTION, u""_s, u"A(z) „tanévi hatókör” értéke kötelező."_s},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(refused_unchanged([&] {
                service_->create_or_refresh_mapping(item.kind, item.version, item.identity_kind, item.raw,
                                                    item.institution, item.year, u"teacher"_s, anna_);
              }),
              item.message)
        << item.message.toStdString();
    // A lookup must refuse the same source fields with the same messages as a creation.
    EXPECT_EQ(refused_unchanged([&] {
                service_->lookup_mapping(item.kind, item.version, item.identity_kind, item.raw, item.institution,
                                         item.year);
              }),
              item.message);
  }
  // An unknown id and, in the next call, a real teacher's id under the unknown target kind
  // "teachers" give the same message.
  EXPECT_EQ(refused_unchanged([&] { create(u"1"_s, u"nincs-ilyen"_s); }), u"A leképezés célpontja nem található."_s);
  EXPECT_EQ(refused_unchanged([&] {
              service_->create_or_refresh_mapping(KIND, 1, IDENTITY_KIND, u"1"_s, INSTITUTION, YEAR, u"teachers"_s,
                                                  anna_);
            }),
            u"A leképezés célpontja nem található."_s);
  // This also covers the two calls above, whose source fields were valid: a refused target leaves
  // no key in the cache either.
  EXPECT_EQ(service_->key_cache().size(), 0u);
}

TEST_F(MappingService, UnsupportedLedgerStateIsRefusedBeforeAnyKeyAndAtCommit) {
  const ImportMappingSummary created = create(u"7001"_s, anna_);
  edit([](ProjectAggregate& project) { project.import_mapping_state.fingerprint_version = 2; });
  // Refused although the same identity was mapped a moment ago, so an earlier success does not
  // bypass the version check.
  EXPECT_EQ(refused_unchanged([&] { lookup(u"7001"_s); }), u"Nem támogatott importleképezési lenyomatverzió."_s);
  // Deactivation works from the entry's id and needs no key, so the bad state surfaces with a
  // different message.
  EXPECT_EQ(refused_unchanged([&] { service_->deactivate_mapping(created.id); }),
            u"A projekt importleképezési állapota érvénytelen."_s);
}

TEST_F(MappingService, IndexFollowsTheOpenProject) {
  const ImportMappingSummary created = create(u"7001"_s, anna_);
  // This hit is needed: it ensures that an index exists before the edit, otherwise a stale one
  // could not show up.
  ASSERT_TRUE(lookup(u"7001"_s).has_value());
  // Another editor removes the entry; the next lookup must not use the index built before.
  edit([&](ProjectAggregate& project) { project.import_mappings.erase(created.id); });
  EXPECT_EQ(lookup(u"7001"_s), std::nullopt);
  const ImportMappingSummary again = create(u"7001"_s, bela_);
  // Once removed, the entry is not revived: the same identity gets a new entry with a new id.
  EXPECT_NE(again.id, created.id);
  EXPECT_EQ(lookup(u"7001"_s), std::optional<ImportMappingSummary>(again));
}

TEST_F(MappingService, FirstKeyIsRecomputedWithTheSameResultAfterTheCacheIsFull) {
  const ImportMappingSummary created = create(u"első"_s, anna_);
  // With the key of the creation these make 16385 different identities for 16384 slots, so the
  // first one is pushed out. Lookups that find no mapping still store their key.
  for (int index = 0; index < 16384; ++index) lookup(u"más %1"_s.arg(index));
  EXPECT_EQ(service_->key_cache().size(), MappingKeyCache::DEFAULT_CAPACITY);
  EXPECT_EQ(lookup(u"első"_s), std::optional<ImportMappingSummary>(created));
  // The recomputed key goes back into the full cache and takes another key's slot, so the size
  // does not grow.
  EXPECT_EQ(service_->key_cache().size(), MappingKeyCache::DEFAULT_CAPACITY);
}

TEST(MappingKeyCacheTest, TheKeyBeyondCapacityEvictsTheFirstStored) {
  MappingKeyCache cache;
  // The cache does not require real hashes: the decimal text of the index is enough to give
  // distinct slots.
  const auto digest = [](int index) { return QByteArray::number(index); };
  const auto key = [](int index) { return MappingKey{u"K"_s, index, u"I"_s, u"h"_s, u"i"_s, u"y"_s}; };
  for (int index = 0; index < 16384; ++index) cache.store(digest(index), key(index));
  EXPECT_TRUE(cache.contains(digest(0)));
  // Indexes 0 to 16383 filled the cache exactly, so this store is the first that must evict. The
  // contains() call just before does not save the oldest key.
  cache.store(digest(16384), key(16384));
  EXPECT_FALSE(cache.contains(digest(0)));
  EXPECT_TRUE(cache.contains(digest(1)));
  EXPECT_EQ(cache.find(digest(16384)), std::optional<MappingKey>(key(16384)));
  EXPECT_EQ(cache.size(), 16384u);
}

TEST(MappingKeyCacheTest, AHitDoesNotRenewAKey) {
  MappingKeyCache cache(2);
  cache.store("a", MappingKey{u"a"_s, 1, {}, {}, {}, {}});
  cache.store("b", MappingKey{u"b"_s, 1, {}, {}, {}, {}});
  // With room for two, storing "c" must drop "a", the first stored. If this hit renewed "a", then
  // "b" would be dropped instead.
  ASSERT_TRUE(cache.find("a").has_value());
  cache.store("c", MappingKey{u"c"_s, 1, {}, {}, {}, {}});
  EXPECT_FALSE(cache.contains("a"));
  EXPECT_TRUE(cache.contains("b"));
  EXPECT_TRUE(cache.contains("c"));
}

}  // namespace
}  // namespace zorvek
