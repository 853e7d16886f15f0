/*
 * Checks that a planning request survives the trip to the child process. The sending side encodes
 * a header frame, a project image frame and, if there are any, a frame of prepared domains; the
 * helpers push these through a real pipe and split them again. The receiving side must work in
 * that order: read the header, attach the image, then attach the domains, because the domains are
 * compared with the attached project. Malformed input is refused, while well-formed domains for
 * another project state are left out without an error.
 */
#include "application/planning/process/request.h"

#include "application/planning/process/pipes.h"
#include "application/planning/process/planning_record_json.h"
#include "application/planning/process/prepared_domains_json.h"
#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/global_domain_preparation.h"
#include "application/planning/units/global_candidate_domains.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "persistence/project_image.h"
#include "persistence/sqlite_project_repository_read_back.h"
#include "tests/support/sample_project.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace zorvek {
namespace {

// The base request for most tests: an optimisation over the whole project, without prepared
// domains. Settings and protection get values of their own, so that a field lost on the way shows
// up in the comparison.
PlanningProcessRequest sample_request() {
  const ProjectAggregate project = sample::sample_project();
  return {.generation = 7,
          .mode = PlanningMode::Optimisation,
          .snapshot = build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                                              {.profile_id = project.selected_schedule_profile_id}),
          .protection = make_planning_protection({"c1"}),
          .settings = make_optimisation_settings(
              {.budget = SearchBudget::thorough(), .change_budget = 3, .accept_scope_closure = true})};
}

// The frames of an encoded request, as the child reads them from its socket: the header,
// the image and, when given, the prepared domains.
struct RequestFrames {
  QByteArray header;
  QByteArray image;
  // Empty both when no third frame was asked for and when reading it failed, so tests that expect
  // domains check it before use.
  std::optional<QByteArray> domains;
};

// Reads the frames in the order in which they were written, as the position decides which is
// which. The caller has to say whether a third one is expected. A missing header or image becomes
// empty bytes and fails later, when the test reads it.
RequestFrames all_frames_of(const QByteArray& encoded, bool with_domains) {
  int ends[2];
  EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  std::thread writer([&] {
    EXPECT_TRUE(write_whole(ends[1], encoded));
    // Closing the write end tells the reader that nothing more comes, so a missing frame ends the
    // read instead of leaving it waiting.
    close_descriptor(ends[1]);
  });
  RequestFrames frames;
  frames.header = read_frame(ends[0], MAX_PLANNING_REQUEST_HEADER_BYTES).value_or(QByteArray());
  frames.image = read_frame(ends[0], MAX_PLANNING_PROJECT_IMAGE_BYTES).value_or(QByteArray());
  if (with_domains) frames.domains = read_frame(ends[0], MAX_PLANNING_PREPARED_DOMAINS_BYTES);
  // The read end stays open until the writer is done, as writing to a pipe without a reader fails.
  writer.join();
  close_descriptor(ends[0]);
  return frames;
}

// Domains as a preparation writes them for the request's project, with every kind of member:
// a linked unit with a relation and a single card, candidates with and without a period.
PreparedGlobalPlacementDomains prepared_for(const PlanningProcessRequest& request) {
  // The first three cards of the scope: 0 and 1 form the linked unit, 2 stands alone. The indexing
  // below needs at least three cards in the scope.
  const QStringList cards = request.snapshot.scope.card_ids.mid(0, 3);
  const LinkedPlanningUnit unit{.identifier = "u1", .rule_id = "r1", .kind = "parallel", .rule_name = "Párhuzamos",
                               .profile_id = "p", .lesson_ids = cards.mid(0, 2), .start_offsets = {0, 0},
                               .rule_ids = {"r1"},
                               .relations = {CompoundRelation{.kind = "parallel", .rule_id = "r1",
                                                              .card_ids = cards.mid(0, 2), .start_offsets = {0, 0}}}};
  // The linked candidate moves both cards to the same target, in line with the start offsets {0,
  // 0}. One member has a period and the other none. The quality cost is beyond the 32-bit range,
  // so a narrower integer on the way would change it.
  const GlobalCandidate together{
      .atom_id = "u1", .lesson_ids = cards.mid(0, 2),
      .members = {GlobalMemberAssignment{.lesson_id = cards[0], .profile_id = "p", .target = {2, 1},
                                         .teaching_period_id = QString("year")},
                  GlobalMemberAssignment{.lesson_id = cards[1], .profile_id = "p", .target = {2, 1}}},
      .status = "warning", .message_hu = "Figyelmeztetés", .connection_label = "Párhuzamos", .connection_id = "u1",
      .quality_cost = 123456789012LL, .preservation_cost = 3};
  const GlobalCandidate single{.atom_id = cards[2], .lesson_ids = {cards[2]},
                               .members = {GlobalMemberAssignment{.lesson_id = cards[2], .profile_id = "p",
                                                                  .target = {0, 4}}},
                               .status = "allowed"};
  // The fingerprint is the snapshot's own, which lets the receiving side accept these domains for
  // an unchanged project. The two atoms cover all three cards, so no card is listed as domainless.
  return {.project_fingerprint = request.snapshot.fingerprint,
          .lesson_ids = sorted_distinct(cards),
          .candidate_limit = 80,
          .atoms = {GlobalLessonAtom{.key = "compound:u1", .lesson_ids = cards.mid(0, 2), .unit = unit,
                                     .candidates = {together}},
                    GlobalLessonAtom{.key = "single:" + cards[2], .lesson_ids = {cards[2]}, .candidates = {single}}},
          .domainless_lesson_ids = {},
          .preferred_placements_signature = {{cards[0], "d1", "l1", ""}}};
}

// Takes the request by value, so the caller's base stays without domains and can be used again for
// comparison. The mode becomes placement, where the domains are matched against the project as it
// is.
PlanningProcessRequest placement_request_with(const PreparedGlobalPlacementDomains& domains,
                                              PlanningProcessRequest request) {
  request.mode = PlanningMode::Placement;
  request.snapshot.prepared_global_domains = std::make_shared<const PreparedGlobalPlacementDomains>(domains);
  return request;
}

// The two frames of an encoded request, as the child reads them from its socket.
std::pair<QByteArray, QByteArray> frames_of(const QByteArray& encoded) {
  int ends[2];
  EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  // The image is far larger than a pipe holds: the parent's writer runs beside the reader.
  std::thread writer([&] {
    EXPECT_TRUE(write_whole(ends[1], encoded));
    close_descriptor(ends[1]);
  });
  const std::optional<QByteArray> header = read_frame(ends[0], MAX_PLANNING_REQUEST_HEADER_BYTES);
  const std::optional<QByteArray> image = read_frame(ends[0], MAX_PLANNING_PROJECT_IMAGE_BYTES);
  writer.join();
  close_descriptor(ends[0]);
  // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value. After
  // a failure the missing frame is returned as empty bytes.
  EXPECT_TRUE(header && image);
  return {header.value_or(QByteArray()), image.value_or(QByteArray())};
}

TEST(ProjectImageTest, AProjectComesBackFromItsImageAsTheFileReaderReturnsIt) {
  const ProjectAggregate project = sample::sample_project();
  const ProjectAggregate read = read_project_image(project_image(project));
  // The expected value is the project in the shape a read gives back, not the project itself. The
  // semantic fingerprint must nevertheless equal the original's, since both sides compare projects
  // by it.
  EXPECT_EQ(read, read_back_shape(project));
  EXPECT_EQ(semantic_project_fingerprint(read), semantic_project_fingerprint(project));
}

TEST(ProjectImageTest, BytesThatAreNoProjectImageAreRefusedAsADamagedProject) {
  QByteArray damaged = project_image(sample::sample_project());
  // The damage starts in the middle and leaves the first half intact, so this image still begins
  // like a real database, unlike the other three inputs.
  damaged.replace(damaged.size() / 2, 4096, QByteArray(4096, '\x5a'));
  for (const QByteArray& bytes : {QByteArray(), QByteArray("SQLite format 3"), QByteArray(8192, '\0'), damaged}) {
    try {
      read_project_image(bytes);
      // Reached only when the read did not throw. An exception that is not a ZorvekError passes
      // the catch below and fails the test as well.
      ADD_FAILURE() << "read " << bytes.size() << " bytes";
    } catch (const ZorvekError& error) {
      EXPECT_TRUE(dynamic_cast<const ProjectFileError*>(&error) || dynamic_cast<const ValidationError*>(&error))
          << error.what();
    }
  }
}

TEST(PlanningProcessRequestTest, TheRequestCrossesAsAHeaderAndAnImageAndComesBackWhole) {
  const PlanningProcessRequest sent = sample_request();
  const auto [header, image] = frames_of(encode_planning_request(sent));
  std::optional<PlanningProcessRequest> received = read_planning_request_header(header);
  ASSERT_TRUE(received);
  // The header carries no project, so the request is complete only after this call. The snapshot
  // comparison below depends on it.
  attach_project_image(*received, image);
  EXPECT_EQ(received->generation, 7);
  EXPECT_EQ(received->mode, PlanningMode::Optimisation);
  EXPECT_EQ(received->snapshot, sent.snapshot);
  // The fingerprint is computed afresh from the received project and held against the one sent, so
  // it does not rely on the value carried in the header.
  EXPECT_EQ(semantic_project_fingerprint(received->snapshot.project), sent.snapshot.fingerprint);
  EXPECT_EQ(received->protection, sent.protection);
  EXPECT_EQ(received->settings, sent.settings);
}

TEST(PlanningProcessRequestTest, PreparedDomainsFollowTheImageAndComeBackWhole) {
  const PlanningProcessRequest base = sample_request();
  const PreparedGlobalPlacementDomains domains = prepared_for(base);
  const PlanningProcessRequest sent = placement_request_with(domains, base);
  const RequestFrames frames = all_frames_of(encode_planning_request(sent), true);
  ASSERT_TRUE(frames.domains.has_value());
  std::optional<PlanningProcessRequest> received = read_planning_request_header(frames.header);
  ASSERT_TRUE(received);
  // The header announces the third frame. This flag is how the child knows whether to read on
  // after the image.
  EXPECT_TRUE(received->prepared_domains_follow);
  attach_project_image(*received, frames.image);
  // Comes after the image, because the domains are accepted or left out by comparing them with the
  // project attached there.
  attach_prepared_domains(*received, *frames.domains);
  ASSERT_NE(received->snapshot.prepared_global_domains, nullptr);
  EXPECT_EQ(*received->snapshot.prepared_global_domains, domains);

  // Without domains no frame follows, and the child reads none.
  const std::optional<PlanningProcessRequest> bare =
      read_planning_request_header(QJsonDocument(planning_request_header(base)).toJson());
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->prepared_domains_follow);
  const QByteArray bare_bytes = encode_planning_request(base);
  const RequestFrames bare_frames = all_frames_of(bare_bytes, false);
  EXPECT_EQ(bare_bytes.size(), bare_frames.header.size() + bare_frames.image.size() + 8)
      << "two frames of a 4-byte length each, and nothing after the image";
}

// Covers domains that are well formed but belong to another project state. They are dropped
// without an exception, and the pointer stays null.
TEST(PlanningProcessRequestTest, DomainsMadeForAnotherStateOfTheProjectAreLeftOutAndTheRunBuildsItsOwn) {
  const PlanningProcessRequest base = sample_request();
  PreparedGlobalPlacementDomains stale = prepared_for(base);
  // Only the fingerprint changes, so nothing else can be the reason for the domains being left
  // out.
  stale.project_fingerprint = QString(64, u'a');
  const PlanningProcessRequest sent = placement_request_with(stale, base);
  const RequestFrames frames = all_frames_of(encode_planning_request(sent), true);
  std::optional<PlanningProcessRequest> received = read_planning_request_header(frames.header);
  // The outdated domains do cross the pipe as a third frame. They are left out on the receiving
  // side, when they are attached.
  ASSERT_TRUE(received && frames.domains);
  attach_project_image(*received, frames.image);
  attach_prepared_domains(*received, *frames.domains);
  EXPECT_EQ(received->snapshot.prepared_global_domains, nullptr);

  // A regeneration's domains are built with its cards taken off the project: the snapshot's
  // own fingerprint is stale for them, the fingerprint without those cards is not.
  PlanningProcessRequest regeneration = *received;
  regeneration.mode = PlanningMode::Regeneration;
  PreparedGlobalPlacementDomains fresh = prepared_for(base);
  fresh.lesson_ids.clear();
  // The cards must be placed ones: taking an unplaced card off would leave the project, and so its
  // fingerprint, unchanged. The first two in sorted order are kept.
  for (const auto& [id, placement] : regeneration.snapshot.project.placements) fresh.lesson_ids.push_back(id);
  fresh.lesson_ids = sorted_distinct(fresh.lesson_ids).mid(0, 2);
  ASSERT_FALSE(fresh.lesson_ids.isEmpty()) << "the sample has placed cards";
  // These domains still carry the fingerprint of the full project, which a placement would accept.
  // In a regeneration it has to be refused.
  attach_prepared_domains(regeneration, QJsonDocument(to_json(fresh)).toJson());
  EXPECT_EQ(regeneration.snapshot.prepared_global_domains, nullptr);
  ProjectAggregate taken_off = regeneration.snapshot.project;
  for (const QString& id : fresh.lesson_ids) taken_off.placements.erase(id);
  // With the two placements erased from a copy, the fingerprint is the one the receiving side
  // expects for these card ids, so the same domains are now accepted.
  fresh.project_fingerprint = semantic_project_fingerprint(taken_off);
  attach_prepared_domains(regeneration, QJsonDocument(to_json(fresh)).toJson());
  ASSERT_NE(regeneration.snapshot.prepared_global_domains, nullptr);
  EXPECT_EQ(*regeneration.snapshot.prepared_global_domains, fresh);
}

// The domains that the page prepares for a deep run, on the project it prepares them on,
// are the ones the child takes: in a placement the project as it is, in a regeneration the
// project without the cards it plans again.
TEST(PlanningProcessRequestTest, DomainsPreparedAsThePageDoesReachTheChildInBothModes) {
  for (const PlanningMode mode : {PlanningMode::Placement, PlanningMode::Regeneration}) {
    SCOPED_TRACE(planning_mode_key(mode).toStdString());
    // Enough cards for a preparation; a placement plans them all anew, a regeneration moves
    // the placed ones.
    ProjectAggregate project = sample::sample_project({.cards_per_class = 10});
    if (mode == PlanningMode::Placement) project.placements.clear();
    // The scope is not limited to unplaced cards, because the cards a regeneration moves are the
    // placed ones.
    PlanningProcessRequest request{
        .generation = 3,
        .mode = mode,
        .snapshot = build_planning_snapshot(project, make_planning_scope({.whole_project = true, .unplaced_only = false}),
                                            {.profile_id = project.selected_schedule_profile_id}),
        .settings = {.budget = SearchBudget::thorough()}};
    // Gives nothing when no preparation is due. The cards and the candidate limit it returns are
    // used for the preparation and again for the match at the end.
    const std::optional<GlobalDomainPreparation> preparation =
        global_domain_preparation(request.snapshot, request.mode, request.settings.budget, request.protection, true);
    ASSERT_TRUE(preparation.has_value()) << "a thorough run prepares the sample's domains";
    // The project to prepare on depends on the mode, so the domains are built from this result and
    // not from the snapshot's project. The preferred placements come from the same result and have
    // to be passed on with it.
    const GlobalDomainPreparationProject built = global_domain_preparation_project(request.snapshot, mode, *preparation);
    const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(built.project, request.snapshot.context);
    const PreparedGlobalPlacementDomains domains = prepare_global_placement_domains(
        *workspace, preparation->card_ids, preparation->candidate_limit, built.preferred_placements);
    // Must happen before encoding, since the encoder writes the third frame only for a request
    // that holds domains.
    request.snapshot.prepared_global_domains = std::make_shared<const PreparedGlobalPlacementDomains>(domains);

    const RequestFrames frames = all_frames_of(encode_planning_request(request), true);
    std::optional<PlanningProcessRequest> received = read_planning_request_header(frames.header);
    ASSERT_TRUE(received && frames.domains);
    attach_project_image(*received, frames.image);
    attach_prepared_domains(*received, *frames.domains);
    ASSERT_NE(received->snapshot.prepared_global_domains, nullptr);
    EXPECT_EQ(*received->snapshot.prepared_global_domains, domains);
    // Being attached shows that the receiving side accepted the domains. This also checks them
    // against the exact inputs of their preparation: project, cards, limit and preferred
    // placements.
    EXPECT_TRUE(received->snapshot.prepared_global_domains->matches(built.project, preparation->card_ids,
                                                                    preparation->candidate_limit,
                                                                    built.preferred_placements));
  }
}

TEST(PlanningProcessRequestTest, DomainsThatAreNotTheirWrittenFormAreRefused) {
  const PlanningProcessRequest base = sample_request();
  const QJsonObject written = to_json(prepared_for(base));
  std::optional<PlanningProcessRequest> received =
      read_planning_request_header(QJsonDocument(planning_request_header(base)).toJson());
  ASSERT_TRUE(received);
  // The image goes first, so that the refusals below come from the form of the domains and not
  // from a missing project.
  attach_project_image(*received, project_image(base.snapshot.project));
  // Starts from the valid form each time and replaces one key, so every case differs from accepted
  // domains in a single place.
  const auto with = [&](const char* key, const QJsonValue& value) {
    QJsonObject changed = written;
    changed.insert(QLatin1StringView(key), value);
    return QJsonDocument(changed).toJson();
  };
  // Qt's JSON arrays and objects are copied as values, so changing an inner one does not reach the
  // outer one. The altered candidate is therefore put back layer by layer: candidate, candidates,
  // atom, atoms. Index 1 is the single card's atom, whose only candidate had the status "allowed".
  QJsonArray bad_atoms = written.value("atoms").toArray();
  QJsonObject bad_atom = bad_atoms[1].toObject();
  QJsonArray bad_candidates = bad_atom.value("candidates").toArray();
  QJsonObject bad_candidate = bad_candidates[0].toObject();
  bad_candidate.insert("status", "blocked");
  bad_candidates[0] = bad_candidate;
  bad_atom.insert("candidates", bad_candidates);
  bad_atoms[1] = bad_atom;
  // Besides the changed keys there are two broken documents: "{" is not JSON at all, and "[]" is
  // valid JSON but not an object. The ids "z", "a" are out of the sorted order in which domains
  // list their lessons.
  for (const QByteArray& bytes :
       {with("version", PREPARED_DOMAINS_WIRE_VERSION + 1), with("candidate_limit", 3),
        with("lesson_ids", QJsonArray{"z", "a"}), with("atoms", bad_atoms), with("atoms", 1),
        QByteArray("{"), QByteArray("[]")}) {
    EXPECT_THROW(attach_prepared_domains(*received, bytes), ValidationError) << bytes.left(80).toStdString();
    // The same request is used for every case, so a refused call must leave no partly read domains
    // behind.
    EXPECT_EQ(received->snapshot.prepared_global_domains, nullptr);
  }
}

TEST(PlanningProcessRequestTest, AHeaderOfAnotherProtocolOrVersionIsRefusedAndAProjectOfOtherContentToo) {
  const PlanningProcessRequest sent = sample_request();
  // A full regeneration is the page's name for a regeneration; no child runs a mode of that key.
  for (const auto& [key, value] : std::vector<std::pair<const char*, QJsonValue>>{
           {"protocol", "other"}, {"version", 2}, {"kind", "progress"}, {"generation", "7"}, {"settings", 1},
           {"mode", "full_regeneration"}, {"mode", "Placement"}, {"prepared_domains_follow", "igen"}}) {
    // A fresh header for each case, so one wrong value does not carry over into the next.
    QJsonObject header = planning_request_header(sent);
    header.insert(QLatin1StringView(key), value);
    EXPECT_FALSE(read_planning_request_header(QJsonDocument(header).toJson())) << key;
  }
  EXPECT_FALSE(read_planning_request_header("{"));

  PlanningProcessRequest other = sent;
  // A well-formed fingerprint that does not belong to the project. The header still reads, because
  // there is no project yet to compare it with. The mismatch surfaces when the image is attached,
  // and there it throws, unlike domains with an outdated fingerprint, which are only left out.
  other.snapshot.fingerprint = QString(64, u'0');
  std::optional<PlanningProcessRequest> received =
      read_planning_request_header(QJsonDocument(planning_request_header(other)).toJson());
  ASSERT_TRUE(received);
  EXPECT_THROW(attach_project_image(*received, project_image(sent.snapshot.project)), InvalidProjectFileError);
}

}  // namespace
}  // namespace zorvek
