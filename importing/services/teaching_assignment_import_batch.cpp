/*
 * Derives the identity under which a teaching assignment file is imported into a scope, and tells
 * whether a choice between an earlier import and a new one is needed. The constructor collects the
 * contract kinds found on the project's lesson cards, grouped by branch and site. A scope must be
 * set first; after that the identity is the default one until an earlier batch is selected or a
 * new one started. Setting a scope again drops that choice. Scope and batch digests are keyed with
 * the project's secret.
 */
#include "importing/services/teaching_assignment_import_batch.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "fingerprints/stable_fingerprint.h"
#include "importing/services/lesson_card_import_plan.h"
#include "importing/services/teaching_assignment_review_support.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"

#include <QRegularExpression>

#include <algorithm>

namespace zorvek {

namespace {

using Type = AssignmentEntityType;

// A batch's stored kind is this prefix followed by its identity of 64 lowercase hex digits.
const QString BATCH_PREFIX = QString::fromLatin1(TEACHING_ASSIGNMENT_CONTRACT_KIND) + u'@';

}  // namespace

QString teaching_assignment_content_fingerprint(const std::vector<TeachingAssignmentCell>& cells) {
  // Sorted by their canonical text, so that rows in another order are the same content.
  std::vector<std::pair<QByteArray, CanonicalData>> keyed;
  keyed.reserve(cells.size());
  for (const TeachingAssignmentCell& cell : cells) {
    // Just these five values enter the fingerprint. Repeated rows are kept, so a row listed twice
    // is different content from the same row listed once.
    CanonicalData assignment(CanonicalData::List{cell.teacher_name, cell.subject_name, cell.class_name,
                                                 CanonicalData(cell.group_name), CanonicalData(cell.weekly_half_units)});
    // The move takes effect only when the pair is constructed, after the text has been produced,
    // so the value is still intact when json() reads it.
    keyed.emplace_back(assignment.json(), std::move(assignment));
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  CanonicalData::List assignments;
  assignments.reserve(keyed.size());
  for (auto& [text, assignment] : keyed) assignments.push_back(std::move(assignment));
  return stable_fingerprint(CanonicalData::record({{QStringLiteral("kind"), QStringLiteral("zorvek.ttf.content")},
                                                   {QStringLiteral("assignments"), CanonicalData(std::move(assignments))}}));
}

TeachingAssignmentImportBatch::TeachingAssignmentImportBatch(const ProjectAggregate& project,
                                                             const QString& content_fingerprint,
                                                             const QString& file_sha256)
    : project_secret_(project.import_mapping_state.project_secret),
      content_fingerprint_(content_fingerprint),
      file_sha256_(file_sha256) {
  // Cards without a contract kind are passed over, as are those whose class or branch cannot be
  // found, since they belong to no scope.
  for (const auto& [id, card] : project.lesson_cards) {
    if (!card.import_contract_kind) continue;
    const std::optional<QString> branch_id = project.class_branch_id(card.class_id);
    const NamedEntity* school_class = project.classes.find(card.class_id);
    if (!branch_id || school_class == nullptr) continue;
    // The key leaves out the schedule profile, so imports that differ only in it are listed
    // together.
    kinds_by_scope_[std::pair(*branch_id, school_class->site_id)].insert(*card.import_contract_kind);
  }
}

// The earlier choice is dropped even if the same scope is set again, so a batch must be selected
// or started after this call.
void TeachingAssignmentImportBatch::set_scope(const TeachingAssignmentImportScope& scope) {
  scope_ = scope;
  source_identity_override_.reset();
  batch_choice_confirmed_ = false;
}

QString TeachingAssignmentImportBatch::scope_hash() const {
  if (!scope_) return {};
  // Every ledger look-up of a class or group names it: computed once per scope.
  if (!scope_hash_cache_ || scope_hash_cache_->first != *scope_) {
    // The cached digest is stored beside its scope, so a new scope fails the comparison and
    // set_scope need not clear anything.
    scope_hash_cache_.emplace(*scope_, keyed_text_digest(project_secret_,
                                                         {QStringLiteral("zorvek.ttf.scope"), scope_->education_branch_id,
                                                          scope_->site_id, scope_->schedule_profile_id}));
  }
  return scope_hash_cache_->second;
}

QString TeachingAssignmentImportBatch::source_identity_hmac() const {
  if (!scope_) return {};
  if (source_identity_override_) return *source_identity_override_;
  return default_identity();
}

// Reads the scope without testing it, so the caller must have checked that one is set. The content
// digest is preferred; the byte digest is used only to continue an import stored under it. Earlier
// batches holding just the byte digest give the byte digest; holding both, or neither, gives the
// content digest.
QString TeachingAssignmentImportBatch::default_identity() const {
  const QString by_content = keyed_text_digest(project_secret_, {QStringLiteral("zorvek.ttf.batch.content"),
                                                                 content_fingerprint_, scope_->education_branch_id,
                                                                 scope_->site_id, scope_->schedule_profile_id});
  const QString by_bytes = keyed_text_digest(project_secret_, {QStringLiteral("zorvek.ttf.batch"), file_sha256_,
                                                               scope_->education_branch_id, scope_->site_id,
                                                               scope_->schedule_profile_id});
  const QStringList earlier = existing_scope_batch_hmacs();
  return !earlier.contains(by_content) && earlier.contains(by_bytes) ? by_bytes : by_content;
}

QString TeachingAssignmentImportBatch::identity_kind(AssignmentEntityType type) const {
  // The enum value is the index into the table, so the table's order must follow the enum.
  const QString base = TTF_IDENTITY_KIND_BY_TARGET_TYPE[static_cast<std::size_t>(type)].second;
  // Teachers and subjects share one identity kind across scopes. Other types carry the scope hash,
  // which keeps equal class or group names in two scopes apart.
  if (type == Type::Teacher || type == Type::Subject) return base;
  return base + QStringLiteral(":scope:") + scope_hash();
}

QStringList TeachingAssignmentImportBatch::existing_scope_batch_kinds() const {
  if (!scope_) return {};
  const auto found = kinds_by_scope_.find(std::pair(scope_->education_branch_id, scope_->site_id));
  if (found == kinds_by_scope_.end()) return {};
  return QStringList(found->second.begin(), found->second.end());
}

// Kinds of other contracts, and rests that are not exactly 64 lowercase hex digits, are left out.
QStringList TeachingAssignmentImportBatch::existing_scope_batch_hmacs() const {
  static const QRegularExpression HEX(QStringLiteral("^[0-9a-f]{64}$"));
  QStringList hmacs;
  for (const QString& kind : existing_scope_batch_kinds()) {
    if (!kind.startsWith(BATCH_PREFIX)) continue;
    const QString rest = kind.mid(BATCH_PREFIX.size());
    if (HEX.match(rest).hasMatch()) hmacs.append(rest);
  }
  return hmacs;
}

bool TeachingAssignmentImportBatch::reimport_selection_required() const {
  // The same content (the file again, or a byte-identical copy) updates its own earlier
  // import; only a file whose content no earlier import of the scope came from must choose.
  if (batch_choice_confirmed_) return false;
  // With earlier batches {A}, identity A needs no choice and identity B does. Without a scope the
  // list is empty and the answer is false.
  const QStringList earlier = existing_scope_batch_hmacs();
  return !earlier.isEmpty() && !earlier.contains(source_identity_hmac());
}

// Unlike the check above, this looks at kinds of every contract, so cards from a different
// contract alone make it true. A selected earlier batch makes it false, because its kind is in the
// list.
bool TeachingAssignmentImportBatch::different_source_already_imported_in_scope() const {
  const QStringList kinds = existing_scope_batch_kinds();
  return !kinds.isEmpty() && !kinds.contains(BATCH_PREFIX + source_identity_hmac());
}

// Input is trimmed and folded, so an identity typed in capitals still matches the lowercase stored
// one. Without a scope there are no earlier batches, so any input is refused, and a refusal leaves
// the previous choice in place.
void TeachingAssignmentImportBatch::select_earlier_batch(const QString& batch_identity) {
  const QString identity = case_folded(batch_identity.trimmed());
  if (!existing_scope_batch_hmacs().contains(identity)) {
    throw ValidationError(QStringLiteral("A kiválasztott korábbi TTF-import nem található."));
  }
  source_identity_override_ = identity;
  batch_choice_confirmed_ = true;
}

void TeachingAssignmentImportBatch::start_new_batch() {
  if (!scope_) throw ValidationError(QStringLiteral("Előbb válaszd ki az import intézményegységét."));
  // The fresh id makes each call yield another identity, even for the same file and scope, so the
  // new batch does not coincide with an earlier one.
  source_identity_override_ = keyed_text_digest(
      project_secret_,
      {QStringLiteral("zorvek.ttf.batch.explicit-new"), file_sha256_, scope_->education_branch_id, scope_->site_id,
       scope_->schedule_profile_id, new_id().remove(u'-')});
  batch_choice_confirmed_ = true;
}

}  // namespace zorvek
