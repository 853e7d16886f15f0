/*
 * Turns a planning request into the bytes a child process receives and rebuilds it on the other
 * side. encode_planning_request writes two or three frames, and they are read back in the same
 * order: read_planning_request_header makes a request without a project, attach_project_image
 * fills that in, and attach_prepared_domains follows when the header announced it. Both attach
 * functions compare content with a fingerprint, and the second needs the project that the first
 * has set. A bad header gives nothing, while damaged later frames raise exceptions.
 */
#include "application/planning/process/request.h"

#include "application/planning/process/pipes.h"
#include "application/planning/process/planning_json_fields.h"
#include "application/planning/process/planning_record_json.h"
#include "application/planning/process/prepared_domains_json.h"
#include "application/planning/process/protocol.h"
#include "application/planning/services/global_domain_preparation.h"
#include "domain/errors.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "persistence/project_image.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace zorvek {

namespace {

const char* const REQUEST_KIND = "request";

}  // namespace

// The last member is worked out from the snapshot's pointer and not from
// request.prepared_domains_follow, which is filled on reading; a value set there by the sender has
// no effect on what is sent.
QJsonObject planning_request_header(const PlanningProcessRequest& request) {
  return {{"protocol", QString::fromUtf16(PLANNING_PROCESS_PROTOCOL)},
          {"version", PLANNING_PROCESS_PROTOCOL_VERSION},
          {"kind", QString::fromLatin1(REQUEST_KIND)},
          {"generation", request.generation},
          {"mode", planning_mode_key(request.mode)},
          {"scope", to_json(request.snapshot.scope)},
          {"context", to_json(request.snapshot.context)},
          {"fingerprint", request.snapshot.fingerprint},
          {"protection", to_json(request.protection)},
          {"settings", to_json(request.settings)},
          {"prepared_domains_follow", request.snapshot.prepared_global_domains != nullptr}};
}

QByteArray encode_planning_request(const PlanningProcessRequest& request) {
  QByteArray bytes = planning_frame(QJsonDocument(planning_request_header(request)).toJson(QJsonDocument::Compact));
  bytes += planning_frame(project_image(request.snapshot.project));
  // This has to be the same condition as the header's prepared_domains_follow, or the receiver
  // would expect a frame that never comes or leave one unread.
  if (request.snapshot.prepared_global_domains) {
    bytes += planning_frame(
        QJsonDocument(to_json(*request.snapshot.prepared_global_domains)).toJson(QJsonDocument::Compact));
  }
  return bytes;
}

std::optional<PlanningProcessRequest> read_planning_request_header(QByteArrayView header_json) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(header_json.toByteArray(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  JsonFields fields(document.object());
  const bool ours = fields.text("protocol") == QStringView(PLANNING_PROCESS_PROTOCOL) &&
                    fields.integer("version") == PLANNING_PROCESS_PROTOCOL_VERSION &&
                    fields.text("kind") == QLatin1StringView(REQUEST_KIND);
  const std::optional<PlanningMode> mode = parse_planning_mode(fields.text("mode"));
  PlanningProcessRequest request{
      .generation = fields.integer64("generation"),
      .mode = mode.value_or(PlanningMode::Placement),
      .snapshot = {.scope = fields.record("scope", materialized_planning_scope_from_json),
                   .context = fields.record("context", planning_view_context_from_json),
                   .fingerprint = fields.text("fingerprint")},
      .protection = fields.record("protection", planning_protection_from_json),
      .settings = fields.record("settings", optimisation_settings_from_json),
      .prepared_domains_follow = fields.boolean("prepared_domains_follow")};
  // ok() is asked after the last read, so that it covers every member taken above. The Placement
  // put in for an unknown mode never gets out, because a missing mode is refused here.
  if (!ours || !mode || !fields.ok()) return std::nullopt;
  return request;
}

void attach_project_image(PlanningProcessRequest& request, QByteArrayView image) {
  ProjectAggregate project = read_project_image(image);
  // The fingerprint ties every result to the state it was computed from; a project that
  // arrived with other content would make a result look current for a state it never saw.
  if (semantic_project_fingerprint(project) != request.snapshot.fingerprint) {
    throw InvalidProjectFileError(QStringLiteral("A tervezési pillanatkép sérült: a projekt tartalma eltér."));
  }
  // Assigned after the check, so a refused image leaves the request's project as it was.
  request.snapshot.project = std::move(project);
}

void attach_prepared_domains(PlanningProcessRequest& request, QByteArrayView domains_json) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(domains_json.toByteArray(), &error);
  std::optional<PreparedGlobalPlacementDomains> domains;
  if (error.error == QJsonParseError::NoError && document.isObject()) {
    domains = prepared_global_domains_from_json(document.object());
  }
  // Text that does not parse, JSON that is no object and an object with refused values all leave
  // domains empty and end in this one error.
  if (!domains) {
    throw ValidationError(QStringLiteral("A tervezési kérés előkészített időpontjai sérültek."));
  }
  // The domains hold for the project they were built on: the snapshot's own for a placement,
  // and for a regeneration the snapshot without the cards that it plans again.
  const GlobalDomainPreparationProject built_on = global_domain_preparation_project(
      request.snapshot, request.mode,
      {.card_ids = domains->lesson_ids, .candidate_limit = domains->candidate_limit});
  // A mismatch is no error: the frame was readable but belongs to another project state, so the
  // pointer is cleared and the request stays usable without it.
  if (semantic_project_fingerprint(built_on.project) != domains->project_fingerprint) {
    request.snapshot.prepared_global_domains.reset();
    return;
  }
  request.snapshot.prepared_global_domains =
      std::make_shared<const PreparedGlobalPlacementDomains>(std::move(*domains));
}

}  // namespace zorvek
