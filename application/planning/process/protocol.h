#pragma once

#include "application/planning/services/planning_mode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace zorvek {

// The messages that a planning child process sends to the main process. A message is a JSON
// list of exactly six fields, in this order: the protocol tag, the protocol version, the
// kind, the generation and the mode the child was started with (copied unchanged, so the
// receiver can drop messages of a run it no longer expects), and the payload of the kind
// (null where the kind carries none).
inline constexpr const char16_t* PLANNING_PROCESS_PROTOCOL = u"zorvek-planning";
inline constexpr int PLANNING_PROCESS_PROTOCOL_VERSION = 1;

// Interim: [done, total, stage], the stage at most 512 characters.
inline constexpr const char16_t* MESSAGE_PROGRESS = u"progress";
// Interim, placement only: the planner holds its first complete plan. No payload.
inline constexpr const char16_t* MESSAGE_TIMED_PHASE_STARTED = u"timed_phase_started";
// Terminal: the result record of the mode.
inline constexpr const char16_t* MESSAGE_COMPLETED = u"completed";
// Terminal: the Hungarian failure text.
inline constexpr const char16_t* MESSAGE_FAILED = u"failed";
// Terminal. No payload.
inline constexpr const char16_t* MESSAGE_CANCELLED = u"cancelled";

inline constexpr qsizetype PROGRESS_STAGE_MAX_CHARACTERS = 512;
inline constexpr qsizetype FAILURE_DETAIL_MAX_CHARACTERS = 1000;
inline constexpr const char16_t* PLANNING_FAILURE_PREFIX = u"A vizsgálat nem fejezhető be: ";

// The largest message a receiver accepts: a result record of the largest school is a few
// megabytes, so a longer frame can only be a fault or a hostile sender.
inline constexpr qsizetype MAX_PLANNING_MESSAGE_BYTES = qsizetype{64} * 1024 * 1024;

// Every message the child sends is built here.
QJsonArray planning_process_message(const QString& kind, qint64 generation, PlanningMode mode,
                                    const QJsonValue& payload = QJsonValue(QJsonValue::Null));

// True only for a list of exactly six fields whose tag and version are this protocol's,
// whose kind is one of the five, whose generation is a whole number and whose mode is the
// key of a planning mode. The payload is not looked at.
bool is_planning_process_message(const QJsonValue& message);

// A message that passed is_planning_process_message, its fields read out.
struct PlanningProcessMessage {
  QString kind{};
  qint64 generation = 0;
  PlanningMode mode = PlanningMode::Placement;
  QJsonValue payload{};

  bool operator==(const PlanningProcessMessage&) const = default;
};

// The message of one received JSON text; nothing when the text is not JSON or not a valid
// protocol message.
std::optional<PlanningProcessMessage> read_planning_process_message(QByteArrayView json);

// The compact JSON text of a message, as it travels.
QByteArray planning_message_json(const QJsonArray& message);

// The payload of a progress message.
struct PlanningProgressPayload {
  int done = 0;
  int total = 0;
  QString stage{};

  bool operator==(const PlanningProgressPayload&) const = default;
};

// [done, total, stage] with the stage cut to its first 512 characters.
QJsonArray progress_payload(int done, int total, const QString& stage);
// Nothing unless the payload is exactly (whole number, whole number, text).
std::optional<PlanningProgressPayload> read_progress_payload(const QJsonValue& payload);

// The text of a failed message: the prefix and the detail's first 1000 characters.
QString planning_failure_text(const QString& detail);

// The first `limit` characters (code points) of a text; a character outside the basic plane
// is never cut in half.
QString first_characters(const QString& text, qsizetype limit);

}  // namespace zorvek
