#pragma once

#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zorvek {

// What a planning child process is given: the run's generation and mode and the records
// its service works on. The run's one budget is that of its settings: the service of every
// mode searches within it, and the runtime's watchdog holds the child to its hard limit. The
// snapshot's global domains prepared ahead of a deep run travel with it, so that the child
// need not build them again; its prepared preflight stays behind (the child computes it in a
// moment, and the run then gives the same result).
struct PlanningProcessRequest {
  qint64 generation = 0;
  PlanningMode mode = PlanningMode::Placement;
  PlanningSnapshot snapshot{};
  PlanningProtection protection{};
  OptimisationSettings settings{};
  // Read from the header: a frame of prepared domains follows the project image.
  bool prepared_domains_follow = false;
};

// The largest request header and project image a child accepts. The image limit is that of
// project files, which the program never opens above it either.
inline constexpr qsizetype MAX_PLANNING_REQUEST_HEADER_BYTES = qsizetype{16} * 1024 * 1024;
inline constexpr qsizetype MAX_PLANNING_PROJECT_IMAGE_BYTES = qsizetype{512} * 1024 * 1024;
// The largest frame of prepared domains: the candidates of a large school's every lesson.
inline constexpr qsizetype MAX_PLANNING_PREPARED_DOMAINS_BYTES = qsizetype{512} * 1024 * 1024;

// The request as it travels to the child: a frame of the JSON header (tag, version,
// generation, mode, scope, context, fingerprint, protection, settings, whether
// prepared domains follow), a frame of the project's database image, and, when the snapshot
// carries prepared domains, a frame of their JSON. Raises what project_image raises.
QByteArray encode_planning_request(const PlanningProcessRequest& request);

// The header without the project.
QJsonObject planning_request_header(const PlanningProcessRequest& request);

// The request of a header and a project image. Nothing when the header is not exactly the
// written form of this protocol version (a mode that is no planning mode's key included); a
// project image that does not read, or whose content does not have the fingerprint the header
// names, raises InvalidProjectFileError (the child reports it as a failed run).
std::optional<PlanningProcessRequest> read_planning_request_header(QByteArrayView header_json);
void attach_project_image(PlanningProcessRequest& request, QByteArrayView image);

// The prepared domains of their frame, after the project image: domains that do not read
// raise ValidationError (the child reports a failed run); domains made for another state of
// the project than the one the run plans (its fingerprint, for a regeneration with the cards
// to re-plan taken off) are left out, and the run builds its own.
void attach_prepared_domains(PlanningProcessRequest& request, QByteArrayView domains_json);

}  // namespace zorvek
