/*
 * Builds, checks and reads the JSON list in which a planning child reports to the main process. A
 * sender wraps its payload with planning_process_message and serialises the list with
 * planning_message_json. A receiver gives the text to read_planning_process_message, which parses
 * it, checks the envelope and then reads the fields, leaving the payload as raw JSON for a reader
 * of that kind, such as read_progress_payload. The functions share no state.
 */
#include "application/planning/process/protocol.h"

#include "application/planning/process/planning_json_fields.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <array>
#include <limits>

namespace zorvek {

namespace {

constexpr std::array<const char16_t*, 5> MESSAGE_KINDS{MESSAGE_PROGRESS, MESSAGE_TIMED_PHASE_STARTED,
                                                       MESSAGE_COMPLETED, MESSAGE_FAILED, MESSAGE_CANCELLED};

bool is_message_kind(const QJsonValue& value) {
  if (!value.isString()) return false;
  const QString kind = value.toString();
  for (const char16_t* known : MESSAGE_KINDS) {
    if (kind == QStringView(known)) return true;
  }
  return false;
}

std::optional<qint64> whole(const QJsonValue& value) {
  return json_whole_number(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

}  // namespace

QJsonArray planning_process_message(const QString& kind, qint64 generation, PlanningMode mode,
                                    const QJsonValue& payload) {
  return {QString::fromUtf16(PLANNING_PROCESS_PROTOCOL),
          PLANNING_PROCESS_PROTOCOL_VERSION,
          kind,
          generation,
          planning_mode_key(mode),
          payload};
}

bool is_planning_process_message(const QJsonValue& message) {
  if (!message.isArray()) return false;
  const QJsonArray fields = message.toArray();
  // The exact count comes before the indexing below, which relies on all six positions being
  // there.
  if (fields.size() != 6) return false;
  if (!fields[0].isString() || fields[0].toString() != QStringView(PLANNING_PROCESS_PROTOCOL)) return false;
  const std::optional<qint64> version = whole(fields[1]);
  if (!version || *version != PLANNING_PROCESS_PROTOCOL_VERSION) return false;
  return is_message_kind(fields[2]) && whole(fields[3]).has_value() && fields[4].isString() &&
         parse_planning_mode(fields[4].toString()).has_value();
}

std::optional<PlanningProcessMessage> read_planning_process_message(QByteArrayView json) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
  const QJsonArray fields = document.array();
  if (!is_planning_process_message(fields)) return std::nullopt;
  // Both dereferences rely on the check above, which has already read fields 3 and 4 with the same
  // functions and refused the message if either gave nothing.
  return PlanningProcessMessage{.kind = fields[2].toString(),
                                .generation = *whole(fields[3]),
                                .mode = *parse_planning_mode(fields[4].toString()),
                                .payload = fields[5]};
}

QByteArray planning_message_json(const QJsonArray& message) {
  return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QJsonArray progress_payload(int done, int total, const QString& stage) {
  return {done, total, first_characters(stage, PROGRESS_STAGE_MAX_CHARACTERS)};
}

std::optional<PlanningProgressPayload> read_progress_payload(const QJsonValue& payload) {
  if (!payload.isArray()) return std::nullopt;
  const QJsonArray values = payload.toArray();
  if (values.size() != 3 || !values[2].isString()) return std::nullopt;
  // The int bounds make the casts below lossless. Negative numbers and a done above total pass, so
  // a caller that needs a proper fraction has to check that itself.
  const auto done = json_whole_number(values[0], std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  const auto total = json_whole_number(values[1], std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!done || !total) return std::nullopt;
  return PlanningProgressPayload{
      .done = static_cast<int>(*done), .total = static_cast<int>(*total), .stage = values[2].toString()};
}

QString planning_failure_text(const QString& detail) {
  return QString::fromUtf16(PLANNING_FAILURE_PREFIX) + first_characters(detail, FAILURE_DETAIL_MAX_CHARACTERS);
}

QString first_characters(const QString& text, qsizetype limit) {
  qsizetype characters = 0;
  qsizetype position = 0;
  while (position < text.size() && characters < limit) {
    // A surrogate pair moves the position by two units but counts as one character. For "a", a
    // pair and "b" (four units) with limit 2, the position goes 0, 1, 3 and the result is the
    // first three units. An unpaired surrogate counts as one character, and a limit of zero or
    // less gives an empty text.
    position += text[position].isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate()
                    ? 2
                    : 1;
    ++characters;
  }
  return text.left(position);
}

}  // namespace zorvek
