/*
 * Checks that a planning request crosses to the child as two frames, a JSON header and a project
 * image, and comes back equal, and that damaged or mismatched input is refused. One helper builds
 * the request and another sends its encoded bytes through a real pipe. The header has to be read
 * first, because attaching the image fills in the project of the request that the header gave and
 * compares it with the fingerprint stated there.
 */
#include "application/planning/process/planning_process_request.h"

#include "application/planning/process/planning_process_pipes.h"
#include "application/planning/process/planning_record_json.h"
#include "domain/errors.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "persistence/project_image.h"
#include "persistence/sqlite_project_repository_read_back.h"
#include "tests/support/sample_project.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace zorvek {
namespace {

// A field that gets lost on the way shows as a difference from this request.
PlanningProcessRequest sample_request() {
  const ProjectAggregate project = sample::sample_project();
  return {.generation = 7,
          .mode = "optimisation",
          .snapshot = build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                                              {.profile_id = project.selected_schedule_profile_id}),
          .budget = SearchBudget::thorough(),
          .protection = make_planning_protection({"c1"}),
          .settings = make_optimisation_settings({.change_budget = 3, .accept_scope_closure = true})};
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
  // The frames come in the order they were written, header before image, and each is read under
  // its own size limit.
  const std::optional<QByteArray> header = read_frame(ends[0], MAX_PLANNING_REQUEST_HEADER_BYTES);
  const std::optional<QByteArray> image = read_frame(ends[0], MAX_PLANNING_PROJECT_IMAGE_BYTES);
  // The read end stays open until the writer is done, since writing to a pipe without a reader
  // fails.
  writer.join();
  close_descriptor(ends[0]);
  EXPECT_TRUE(header && image);
  // A missing frame has already failed the expectation above; empty bytes let the caller go on to
  // its own checks.
  return {header.value_or(QByteArray()), image.value_or(QByteArray())};
}

TEST(ProjectImageTest, AProjectComesBackFromItsImageAsTheFileReaderReturnsIt) {
  const ProjectAggregate project = sample::sample_project();
  const ProjectAggregate read = read_project_image(project_image(project));
  // The comparison is with the shape that the file reader gives a project, not with the project
  // itself. The semantic fingerprint has to match the original directly.
  EXPECT_EQ(read, read_back_shape(project));
  EXPECT_EQ(semantic_project_fingerprint(read), semantic_project_fingerprint(project));
}

TEST(ProjectImageTest, BytesThatAreNoProjectImageAreRefusedAsADamagedProject) {
  QByteArray damaged = project_image(sample::sample_project());
  // Overwrites bytes from the middle on and leaves the start as it was, so the damage lies beyond
  // what a look at the file's beginning can show.
  damaged.replace(damaged.size() / 2, 4096, QByteArray(4096, '\x5a'));
  for (const QByteArray& bytes : {QByteArray(), QByteArray("SQLite format 3"), QByteArray(8192, '\0'), damaged}) {
    try {
      read_project_image(bytes);
      ADD_FAILURE() << "read " << bytes.size() << " bytes";
    } catch (const ZorvekError& error) {
      // Either of the two error types will do. Another ZorvekError fails here, and an exception
      // outside that family escapes and fails the test.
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
  attach_project_image(*received, image);
  EXPECT_EQ(received->generation, 7);
  EXPECT_EQ(received->mode, "optimisation");
  EXPECT_EQ(received->snapshot, sent.snapshot);
  // Computed anew from the received project, so this compares content and not merely a copied
  // fingerprint.
  EXPECT_EQ(semantic_project_fingerprint(received->snapshot.project), sent.snapshot.fingerprint);
  EXPECT_EQ(received->budget, sent.budget);
  EXPECT_EQ(received->protection, sent.protection);
  EXPECT_EQ(received->settings, sent.settings);
}

TEST(PlanningProcessRequestTest, AHeaderOfAnotherProtocolOrVersionIsRefusedAndAProjectOfOtherContentToo) {
  const PlanningProcessRequest sent = sample_request();
  for (const auto& [key, value] : std::vector<std::pair<const char*, QJsonValue>>{
           {"protocol", "other"}, {"version", 2}, {"kind", "progress"}, {"generation", "7"}, {"budget", 1}}) {
    QJsonObject header = planning_request_header(sent);
    // Replaces one field of a valid header, so the refusal comes from that field: a wrong value
    // such as version 2, or a wrong type such as the generation as text.
    header.insert(QLatin1StringView(key), value);
    EXPECT_FALSE(read_planning_request_header(QJsonDocument(header).toJson())) << key;
  }
  EXPECT_FALSE(read_planning_request_header("{"));

  PlanningProcessRequest other = sent;
  // The false fingerprint still has a valid form, so the header reads well and the mismatch comes
  // out when the project is attached.
  other.snapshot.fingerprint = QString(64, u'0');
  std::optional<PlanningProcessRequest> received =
      read_planning_request_header(QJsonDocument(planning_request_header(other)).toJson());
  ASSERT_TRUE(received);
  EXPECT_THROW(attach_project_image(*received, project_image(sent.snapshot.project)), InvalidProjectFileError);
}

}  // namespace
}  // namespace zorvek
