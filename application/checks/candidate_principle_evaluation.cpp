/*
 * Joins the reasons in the order they were found; without reasons the message is empty.
 */
#include "application/checks/candidate_principle_evaluation.h"

#include <QStringList>

namespace zorvek {

QString CandidatePrincipleEvaluation::message_hu() const {
  QStringList parts;
  for (const QString& reason : reasons_hu) parts << reason;
  return parts.join(u' ');
}

}  // namespace zorvek
