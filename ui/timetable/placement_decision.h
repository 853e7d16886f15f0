#pragma once

#include <QString>

namespace zorvek {

// The answer of the placement decision box, shared by the session's conflict hook, the side
// panel and the full view. Each value is what the caller does next.
namespace placement_decision {
inline const QString CONTINUE = QStringLiteral("continue");  // an ordinary move, no override
inline const QString SWAP = QStringLiteral("swap");
inline const QString RETURN_CONFLICTS = QStringLiteral("return_conflicts");
inline const QString IGNORE_PLACEMENT_OVERLAP = QStringLiteral("ignore_placement_overlap");
inline const QString FORCE_MANUAL = QStringLiteral("force_manual");
inline const QString SHOW_CONFLICT = QStringLiteral("show_conflict");  // nothing moves
inline const QString CANCEL = QStringLiteral("cancel");
// Nothing moves: the groups page opens, where the colliding groups are linked as parallel.
inline const QString LINK_GROUPS = QStringLiteral("link_groups");
inline const QString LINK_GROUPS_TEXT = QStringLiteral("Párhuzamos csoportok beállítása");
}  // namespace placement_decision

}  // namespace zorvek
