/*
 * Trims the two build-set texts on each call, so stray spaces never reach a caller.
 */
#include "application/release/release_policy.h"

namespace zorvek {

QString contact_url() { return QString::fromUtf8(ZORVEK_CONTACT_URL).trimmed(); }

QString support_email() { return QString::fromUtf8(ZORVEK_SUPPORT_EMAIL).trimmed(); }

}  // namespace zorvek
