// The wizard's step machine: showing a step, the plan at the step boundary, the one commit,
// and closing.
#include "application/project/project_service.h"
#include "domain/errors.h"
#include "editing_session/import_wizard_texts.h"
#include "importing/import_errors.h"
#include "importing/import_user_error.h"
#include "importing/services/master_data_commit.h"
#include "local_logging/library_log.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui/import/import_wizard_dialog.h"
#include "ui/import/import_wizard_live_summary.h"
#include "ui/import/import_wizard_result_page.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_steps.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>

namespace zorvek {

namespace {

// The Hungarian words of the refusal behind an import's failure (a name that the project already
// holds, a case twin), when the project's own checks gave it; the import's own codes are not
// shown to a person.
QString refusal_reason(const ImportCoreError& error) {
  // An empty result means that there are no words fit for the user; commit_failed then passes on
  // the code with an empty reason.
  if (!error.cause()) return {};
  try {
    // The cause is held as an exception pointer, so it has to be thrown again to find out its
    // type.
    std::rethrow_exception(error.cause());
  } catch (const ImportCoreError&) {
    return {};
  } catch (const ZorvekError& refusal) {
    return refusal.message();
  } catch (...) {
    return {};
  }
}


// Used from a window width of 1200 pixels; a narrower wizard shows step_progress instead.
const QString TTF_STEPPER_FULL =
    QStringLiteral("1. Hatókör és feldolgozás  →  2. Csoportkapcsolatok  →  3. Import összegzése");
const QString PLAN_REFUSED = QStringLiteral("A folytatáshoz javítsd a jelzett bizonytalan, hiányos vagy blokkolt sorokat.");
const QString READY_TEXT = QStringLiteral("Minden szükséges döntés elkészült. Az importálás biztonságosan elindítható.");

// Steps count from 1 and TTF_STEPS from 0, so step 2 gives "2 / 3 · " and the name at index 1. The
// step must be 1 to 3, which the clamp in show_step ensures.
QString step_progress(int step) {
  return QStringLiteral("%1 / 3 · %2").arg(QString::number(step), TTF_STEPS[step - 1].first);
}

// Finds the title by its object name; a page without such a label leaves the focus where it was.
void focus_page_title(QWidget* page) {
  if (!page) return;
  if (auto* title = page->findChild<QLabel*>(QStringLiteral("WizardPageTitle"))) title->setFocus(Qt::OtherFocusReason);
}

qint64 count_operations(const ImportPlan& plan, ImportOperationKind kind) {
  return std::ranges::count_if(plan.operations, [kind](const PlannedOperation& op) { return op.kind == kind; });
}

qint64 count_mutations(const LessonCardImportPlan& plan, LessonCardMutationKind kind) {
  return std::ranges::count_if(plan.card_mutations, [kind](const LessonCardMutation& m) { return m.kind == kind; });
}

// The branch, site and profile names of a teaching-assignment scope in the open project;
// "—" for a part that is missing.
struct ScopeNames {
  QString branch;
  QString site;
  QString profile;
};
// The profile is not part of the scope but is reached through the branch, so a branch that is not
// found leaves both names at "—". The site is looked up on its own.
ScopeNames scope_names(const ProjectAggregate& project, const std::optional<TeachingAssignmentImportScope>& scope) {
  ScopeNames names{QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—")};
  if (!scope) return names;
  if (const EducationBranch* branch = project.education_branches.find(scope->education_branch_id)) {
    names.branch = branch->name;
    if (const ScheduleProfile* profile = project.schedule_profiles.find(branch->schedule_profile_id)) {
      names.profile = profile->name;
    }
  }
  if (const Site* site = project.sites.find(scope->site_id)) names.site = site->name;
  return names;
}

}  // namespace

// Moves to a step without checking whether the user may go there; next, back and commit decide
// that first. It also clears the last refusal, so a message meant to stay visible must not be
// followed by this call. The title takes the focus last, once the new page is the current one.
void ImportWizardDialog::show_step(int step) {
  current_step_ = std::clamp(step, 1, 3);
  mapping_error->hide();
  if (teaching_assignments_) {
    show_ttf_step();
  } else {
    show_master_step();
  }
  focus_page_title(stack->currentWidget());
}

void ImportWizardDialog::show_ttf_step() {
  result_visible_ = false;
  // In this kind the stack holds steps 1 to 3 at indexes 0 to 2 and the result at index 3. The
  // master-data kind uses the step number itself as the index.
  stack->setCurrentIndex(current_step_ - 1);
  rail->mark_current(current_step_ - 1);
  top_stepper->setText(width() < 1200 ? step_progress(current_step_) : TTF_STEPPER_FULL);
  ttf_rail_progress->setText(step_progress(current_step_));
  footer->hide();
  apply_width_mode(width());
  sync_ttf_action_state();
  update_live();
  // Only the current step's button is the default one, so Enter cannot trigger the action of
  // another step.
  ttf_continue_scope->setDefault(current_step_ == 1);
  ttf_continue->setDefault(current_step_ == 2);
  confirmation->import_button->setDefault(current_step_ == 3);
}

// Step 3 is the result page here, for a finished import as well as for a refused one, and
// completed_ tells the two apart. The footer's buttons are set afresh from the step and that flag
// on each call.
void ImportWizardDialog::show_master_step() {
  stack->setCurrentIndex(current_step_);
  rail->mark_current(current_step_ - 1);
  // Step 3 without completed_ means that the commit was refused; Back and Cancel then stay
  // available, so the user can return to the confirmation with the plan still in place.
  const bool failed_result = current_step_ == 3 && !completed_;
  footer->back_button->setVisible(current_step_ == 2 || failed_result);
  footer->next_button->setVisible(current_step_ == 1);
  footer->cancel_button->setVisible(current_step_ < 3 || failed_result);
  // After a refusal the result page offers its own retry; the footer's primary button
  // stays for what its text says.
  footer->create_button->setVisible(current_step_ == 2 || (current_step_ == 3 && completed_));
  // Relies on fill_master_confirmation having set master_blocked_ already; build_plan runs before
  // next shows step 2.
  footer->create_button->setEnabled(current_step_ != 2 || !master_blocked_);
  if (current_step_ == 2) {
    footer->create_button->setText(QStringLiteral("Importálás"));
  } else if (current_step_ == 3) {
    footer->create_button->setText(guided_flow_ ? QStringLiteral("Tovább a következő adattípushoz")
                                                : QStringLiteral("Bezárás"));
  }
  footer->show();
  // The panel appears for group imports alone, and from the confirmation step on.
  live->setVisible(current_step_ >= 2 && groups_contract());
  update_live();
}

// The result is a fourth page and not a step: current_step_ keeps its value, and result_visible_
// is what makes next and back do nothing and primary close the wizard.
void ImportWizardDialog::show_ttf_result() {
  result_visible_ = true;
  stack->setCurrentIndex(3);
  rail->hide();
  top_stepper->hide();
  live->hide();
  footer->hide();
  mapping_error->hide();
  ttf_result_page->title->setFocus(Qt::OtherFocusReason);
}

// The ways forward differ by kind. A teaching-assignment import goes 1, 2, 3, but skips step 2
// when nothing needs review: 0 open items lead from step 1 straight to the plan and step 3, 4 open
// items lead to step 2. A master-data import goes only from 1 to 2 here, because its step 3 is
// reached by the commit.
void ImportWizardDialog::next() {
  if (completed_ || result_visible_) return;
  if (teaching_assignments_) {
    if (current_step_ == 3) return;
    if (current_step_ == 1) {
      // Without a scope, or with errors in the outcome, the wizard stays on step 1 and says why;
      // no plan is tried.
      if (!ttf_session_->scope() || ttf_session_->outcome().error_count() > 0) {
        mapping_failure(QStringLiteral("Válassz érvényes intézményegységet és feladatellátási helyet."));
        return;
      }
      if (ttf_session_->outcome().review_required_count() > 0) {
        show_step(2);
        return;
      }
    }
    // A refused plan keeps the user on the current step, with the message from build_plan still
    // showing.
    if (build_plan()) show_step(3);
    return;
  }
  if (current_step_ != 1) return;
  if (build_plan()) show_step(2);
}

// Builds the plan from the session's present decisions and fills the confirmation page from it.
// Callers may change the step only on true; an ImportCoreError is shown and gives false, and other
// exceptions pass through to the caller.
bool ImportWizardDialog::build_plan() {
  try {
    if (teaching_assignments_) {
      card_plan_ = ttf_session_->build_card_plan(std::nullopt, false);
      {
        // The new plan is built without removals, so the box must be unticked to match it. The
        // blocker keeps this reset from being signalled like a click of the user.
        const QSignalBlocker blocker(confirmation->remove_missing);
        confirmation->remove_missing->setChecked(false);
      }
      populate_ttf_confirmation();
    } else {
      master_plan_ = master_session_->build_plan();
      fill_master_confirmation();
    }
  } catch (const ImportCoreError&) {
    mapping_failure(PLAN_REFUSED);
    return false;
  }
  // A retry offered after an earlier refused commit belonged to the plan that has just been
  // replaced.
  confirmation->retry_button->hide();
  return true;
}

// Needs master_plan_ to be set. Besides the texts it decides master_blocked_, which both the
// footer's import button and commit obey.
void ImportWizardDialog::fill_master_confirmation() {
  const ImportPlan& plan = *master_plan_;
  confirmation->set_metrics({{QStringLiteral("Létrehozás"), count_operations(plan, ImportOperationKind::Create)},
                             {QStringLiteral("Frissítés"), count_operations(plan, ImportOperationKind::Update)},
                             {QStringLiteral("Kapcsolás"), count_operations(plan, ImportOperationKind::Link)},
                             {QStringLiteral("Kihagyás"), count_operations(plan, ImportOperationKind::Skip)}});
  // Both numbers count operations and may overlap. A Link that carries site_id adds 1 to each; an
  // Update with a name and two relation keys adds 1 to `related` only; an Update without values
  // adds 1 to `unchanged` only.
  qint64 unchanged = 0;
  qint64 related = 0;
  static const QStringList RELATION_KEYS{QStringLiteral("education_branch_id"), QStringLiteral("site_id"),
                                         QStringLiteral("schedule_profile_id"), QStringLiteral("source_class_ids")};
  for (const PlannedOperation& operation : plan.operations) {
    if (operation.kind == ImportOperationKind::Link ||
        (operation.kind == ImportOperationKind::Update && operation.values.empty())) {
      ++unchanged;
    }
    if (std::ranges::any_of(operation.values, [](const auto& item) { return RELATION_KEYS.contains(item.first); })) {
      ++related;
    }
  }
  // The commit's own checks run before the summary calls the import safe: a name that the
  // project already holds, or a case twin, is shown here with its row instead of refusing the
  // import after the click.
  const std::vector<ImportCommitProblem> problems =
      MasterDataImportCommitAdapter(projects_, *master_session_).dry_run(plan);
  master_blocked_ = !problems.empty();
  const qint64 warnings = master_session_->preview().warning_rows;
  // Warnings come first, so 2 warning rows are mentioned even when the import is blocked. The
  // sentence that all is settled appears only with no warnings and no problems; a blocked plan
  // without warnings adds nothing, since the banner explains it.
  const QString warning_part = warnings > 0 ? QStringLiteral(" %1 sor nem blokkoló figyelmeztetést tartalmaz.").arg(warnings)
                               : master_blocked_ ? QString()
                                                 : QStringLiteral(" Nincs valódi hiba vagy függőben maradt döntés.");
  confirmation->narrative->setText(QStringLiteral("%1 már megfelelő adat változatlan marad. %2 kapcsolódó intézményi "
                                                  "beállítást automatikusan elvégzünk.%3 A projekt csak az Importálás "
                                                  "gomb megnyomásakor változik.")
                                       .arg(QString::number(unchanged), QString::number(related),
                                            warning_part));
  if (master_blocked_) {
    confirmation->set_banner(QStringLiteral("danger"), master_import_blocking_text(problems));
  } else {
    confirmation->set_banner(QStringLiteral("success"), READY_TEXT);
  }
}

// Redraws the whole confirmation from card_plan_, both for a plan made at the step boundary and
// for one rebuilt by the removal box. Without a plan it leaves the page untouched.
void ImportWizardDialog::populate_ttf_confirmation() {
  if (!card_plan_) return;
  const LessonCardImportPlan& plan = *card_plan_;
  confirmation->show_plan(ttf_session_->planning_project(), plan);
  const bool blocked = !plan.can_commit();
  qint64 pending = 0;
  for (const LessonCardPlanDiff& diff : plan.diffs) {
    // Counts cards and not diffs: two pending diffs with 3 and 2 affected cards give 5.
    if (diff.kind == QLatin1String("source_removed_pending")) pending += diff.affected_card_ids.size();
  }
  // Blocking outranks the notice about missing cards, so a plan with both shows only the danger
  // banner.
  if (blocked) {
    confirmation->set_banner(QStringLiteral("danger"),
                             QStringLiteral("Az importterv blokkolt elemet tartalmaz. Lépj vissza, és javítsd a jelzett "
                                            "kapcsolatot."));
  } else if (pending > 0) {
    confirmation->set_banner(QStringLiteral("warning"),
                             QStringLiteral("%1 korábbi órakártya már nem szerepel a forrásban. Alapból mind megmarad; "
                                            "az eltávolítás külön engedélyezhető.")
                                 .arg(pending));
  } else {
    confirmation->set_banner(QStringLiteral("success"), READY_TEXT);
  }
  // A plan that can be committed is not enough: the button also stays off while a commit runs.
  confirmation->import_button->setEnabled(!blocked && !commit_in_progress_);
  const qint64 deletes = count_mutations(plan, LessonCardMutationKind::Delete);
  confirmation->set_metrics(
      {{QStringLiteral("Új törzsadat"), static_cast<qint64>(plan.master_operations.size())},
       {QStringLiteral("Új órakártya"), count_mutations(plan, LessonCardMutationKind::Create)},
       {QStringLiteral("Frissítés"), count_mutations(plan, LessonCardMutationKind::Update)},
       {QStringLiteral("Eltávolítás"), deletes}});
  const QSignalBlocker blocker(confirmation->remove_missing);
  // The box must not vanish once it is ticked. With 5 pending cards it shows because of them; if
  // the rebuilt plan then lists 0 pending and 5 deletes, the second condition keeps it visible, so
  // the user can still untick it.
  confirmation->remove_missing->setVisible(pending > 0 || (confirmation->remove_missing->isChecked() && deletes > 0));
}

// Acts only on the open confirmation of a teaching-assignment import; in any other state a toggle
// changes nothing.
void ImportWizardDialog::remove_missing_changed(bool checked) {
  if (!teaching_assignments_ || current_step_ != 3 || result_visible_ || commit_in_progress_) return;
  try {
    // The assignment happens only when the build succeeds, so a refusal leaves the former plan
    // whole for the handler to match the box against.
    card_plan_ = ttf_session_->build_card_plan(std::nullopt, checked);
  } catch (const ImportCoreError&) {
    // The plan in force stays, and so does the box that matches it.
    {
      const QSignalBlocker blocker(confirmation->remove_missing);
      confirmation->remove_missing->setChecked(card_plan_ && card_plan_->remove_missing_assignments);
    }
    mapping_failure(
        QStringLiteral("A reimport változáslistája már nem aktuális. Lépj vissza, és ellenőrizd újra a kapcsolatokat."));
    return;
  }
  populate_ttf_confirmation();
}

// Also leads from a refused master-data result back to the confirmation; after a successful commit
// there is no way back.
void ImportWizardDialog::back() {
  if (result_visible_ || completed_) return;
  if (current_step_ >= 2) show_step(current_step_ - 1);
}

// What the main action does depends on the state: it closes a shown result, commits on the
// confirmation step and does nothing elsewhere. On a refused master-data result it does nothing,
// as step 3 is not that kind's confirmation step.
void ImportWizardDialog::primary() {
  if (result_visible_) {
    accept();
    return;
  }
  if (completed_) {
    if (current_step_ == 3) accept();
    return;
  }
  const int confirmation_step = teaching_assignments_ ? 3 : 2;
  if (current_step_ != confirmation_step) return;
  commit();
}

// Both kinds commit through here. The checks are repeated although the buttons are disabled in the
// same cases, so the rules hold for every caller.
void ImportWizardDialog::commit() {
  if (completed_ || commit_in_progress_) return;
  // review_changed drops the plans, so after a changed decision this refuses until next has built
  // a new one.
  if (!master_plan_ && !card_plan_) {
    mapping_failure(QStringLiteral("Az importterv még nem készült el."));
    return;
  }
  if (!teaching_assignments_ && master_blocked_) return;
  // Set before any work starts, so that a second request arriving during the commit returns at the
  // top and the removal box cannot swap the plan being written.
  commit_in_progress_ = true;
  if (teaching_assignments_) {
    confirmation->import_button->setEnabled(false);
    confirmation->import_button->setText(QStringLiteral("Importálás folyamatban…"));
  }
  try {
    if (teaching_assignments_) {
      commit_ttf();
    } else {
      commit_master();
    }
  } catch (const ImportCoreError& error) {
    // The log receives the full exception, while the user sees only the text made from the code
    // and, where there is one, the project's own reason.
    log_failure(library_log(), QtWarningMsg, QStringLiteral("Import commit refused"),
                std::current_exception());
    commit_failed(error.code(), refusal_reason(error));
  } catch (...) {
    // Not a refusal of the import engine: the wizard says so and stays usable.
    commit_in_progress_ = false;
    // The button has to be restored before the exception leaves; otherwise it would stay disabled
    // with its "in progress" text.
    if (teaching_assignments_) {
      confirmation->import_button->setEnabled(card_plan_ && card_plan_->can_commit());
      confirmation->import_button->setText(QStringLiteral("Importálás"));
    }
    throw;
  }
}

// An exception from the adapter leaves completed_ false, and commit then takes the failure path.
void ImportWizardDialog::commit_master() {
  MasterDataImportCommitAdapter adapter(projects_, *master_session_);
  // The revision comes from the plan and not from the project as it is now, so the adapter gets
  // the state that the plan was made for.
  const ImportCommitSummary summary = adapter.commit(*master_plan_, master_plan_->expected_project_revision);
  master_summary_ = summary;
  // Must be set before show_step, because show_master_step would otherwise lay out step 3 as a
  // refused import.
  completed_ = true;
  import_completed_at_ = QDateTime::currentDateTime();
  result_page->show_success(master_import_result_text(summary));
  show_step(3);
}

void ImportWizardDialog::commit_ttf() {
  TeachingAssignmentImportCommitAdapter adapter(projects_, *ttf_session_);
  const TeachingAssignmentCommitSummary summary = adapter.commit(*card_plan_, card_plan_->expected_project_revision);
  // The summary and the time come before refresh_ttf_result, which returns at once without a
  // summary and reads the time for its details.
  ttf_summary_ = summary;
  completed_ = true;
  import_completed_at_ = QDateTime::currentDateTime();
  refresh_ttf_result();
  show_ttf_result();
}

// Makes the wizard usable again after a refusal. A teaching-assignment import stays on its
// confirmation, with a banner and a retry button; a master-data import moves to its result page,
// which shows the failure.
void ImportWizardDialog::commit_failed(const QString& code, const QString& reason) {
  commit_in_progress_ = false;
  if (teaching_assignments_) {
    // The plan is kept, so the same import can be tried again if it can still be committed.
    confirmation->import_button->setEnabled(card_plan_ && card_plan_->can_commit());
    confirmation->import_button->setText(QStringLiteral("Importálás"));
    confirmation->set_banner(QStringLiteral("danger"), teaching_assignment_import_failure_text(code, reason));
    confirmation->retry_button->show();
    // The banner takes the focus so that the refusal is noticed at once by keyboard and screen
    // reader users.
    confirmation->banner->setFocusPolicy(Qt::StrongFocus);
    confirmation->banner->setFocus(Qt::OtherFocusReason);
    return;
  }
  result_page->show_failure(master_import_failure_text(code, reason));
  show_step(3);
}

// The counts come from the commit's summary, except the skipped ones, which come from the session.
// The names are read from the project as it stands after the commit.
void ImportWizardDialog::refresh_ttf_result() {
  if (!ttf_summary_) return;
  ttf_result_page->set_metric(QStringLiteral("master"), ttf_summary_->master_created);
  ttf_result_page->set_metric(QStringLiteral("cards"), ttf_summary_->cards_created);
  ttf_result_page->set_metric(QStringLiteral("updated"), ttf_summary_->cards_updated);
  ttf_result_page->set_metric(QStringLiteral("skipped"), ttf_session_->skipped_count());
  const ProjectAggregate& project = projects_.project();
  const ScopeNames names = scope_names(project, ttf_session_->scope());
  ttf_result_page->set_detail(QStringLiteral("branch"), names.branch);
  ttf_result_page->set_detail(QStringLiteral("site"), names.site);
  ttf_result_page->set_detail(QStringLiteral("profile"), names.profile);
  const QDateTime at = import_completed_at_.value_or(QDateTime::currentDateTime());
  ttf_result_page->set_detail(QStringLiteral("completed_at"), at.toString(QStringLiteral("yyyy.MM.dd. HH:mm")));
  ttf_result_page->set_detail(QStringLiteral("project"), project.metadata.display_name);
}

// Every plan is a snapshot of the decisions, so a change makes it stale and it is dropped here
// with its blocked state. After a successful commit nothing is reset, because the result still
// describes what was done.
void ImportWizardDialog::review_changed() {
  if (completed_) return;
  // A decision the page could record answers the refusal shown before it.
  mapping_error->hide();
  master_plan_.reset();
  master_blocked_ = false;
  card_plan_.reset();
  update_live();
  sync_ttf_action_state();
}

// Does nothing for a master-data import or once the session is closed, so it can be called after
// any change.
void ImportWizardDialog::sync_ttf_action_state() {
  if (!teaching_assignments_ || ttf_session_->closed()) return;
  const bool relations_open = ttf_session_->outcome().review_required_count() > 0;
  // A page with its own action bar keeps its buttons in step itself.
  if (!first_page.continue_button) {
    ttf_continue_scope->setEnabled(first_page.can_continue());
    // The text says where next will lead: to the relations while some need review, otherwise
    // straight to the summary.
    ttf_continue_scope->setText(relations_open ? QStringLiteral("Tovább a kapcsolatokhoz")
                                               : QStringLiteral("Tovább az összegzéshez"));
  }
  if (!second_page.continue_button) {
    // The second step also needs the first page to be in order, and no relation may be left open.
    ttf_continue->setEnabled(first_page.can_continue() && second_page.can_continue() && !relations_open);
  }
  if (!ttf_relation_progress) return;
  const qint64 total = initial_manual_group_count_;
  // Progress is measured against the number of groups at the start: with 8 groups and 3 decisions
  // left it shows "5 / 8". The clamp keeps it from going below 0 if more decisions than that are
  // open.
  const qint64 settled = std::clamp(total - ttf_session_->outcome().unique_manual_decision_count(), qint64{0}, total);
  ttf_relation_progress->setText(QStringLiteral("%1 / %2 kapcsolat rendezve")
      .arg(QString::number(settled), QString::number(total)));
}

// Writes the side panel anew from the session and the project. A closed session is not read, so
// the last texts stay.
void ImportWizardDialog::update_live() {
  const QString project_name = projects_.project().metadata.display_name;
  if (!teaching_assignments_) {
    if (master_session_->closed()) return;
    live->source->setText(master_session_->contract().display_name_hu);
    live->rows->setText(QStringLiteral("%1 forrástétel").arg(master_session_->preview().total_rows));
    live->decisions->setText(QStringLiteral("%1 kész · %2 ellenőrzést igényel")
                                 .arg(QString::number(master_session_->ready_count()),
                                      QString::number(master_session_->review_required_count())));
    live->revision->setText(QStringLiteral("Projekt: ") + project_name);
    return;
  }
  if (ttf_session_->closed()) return;
  const ScopeNames names = scope_names(projects_.project(), ttf_session_->scope());
  const QString scope_text = QStringList{names.branch, names.site, names.profile}.join(QStringLiteral(" · "));
  const qint64 review = ttf_session_->outcome().review_required_count();
  live->source->setText(QStringLiteral("KRÉTA tantárgyfelosztás"));
  live->rows->setText(QStringLiteral("%1 forrástétel").arg(ttf_session_->total_count()));
  live->decisions->setText(QStringLiteral("%1 automatikusan rendezve · %2 kézi döntés után kész")
                               .arg(QString::number(ttf_session_->ready_count()),
                                    QString::number(std::max<qint64>(0, initial_manual_group_count_ - review))));
  live->revision->setText(QStringLiteral("Projekt: ") + project_name + QLatin1Char('\n') + scope_text);
  // The confirmation page repeats scope and project, and is filled from the same values so that
  // the two places agree.
  confirmation->inline_scope->setText(scope_text);
  confirmation->inline_project->setText(
      QStringLiteral("%1 forrástétel · Projekt: %2").arg(QString::number(ttf_session_->total_count()), project_name));
}

// The accessible name carries the word "danger", since the colour of the line tells a screen
// reader nothing.
void ImportWizardDialog::mapping_failure(const QString& message) {
  mapping_error->setText(message);
  mapping_error->setAccessibleName(QStringLiteral("danger: ") + message);
  mapping_error->show();
  mapping_error->setFocus(Qt::OtherFocusReason);
}

// Goes to the review step without building a plan or checking the step before it. The search
// callback is optional; without it the focus stays on the page title that show_step chose.
void ImportWizardDialog::focus_mapping_search() {
  if (completed_ || result_visible_) return;
  show_step(teaching_assignments_ ? 2 : 1);
  if (second_page.focus_search) second_page.focus_search();
}

// Each kind's commit sets its own summary, so at most one is there; the text is empty until a
// commit has succeeded.
QString ImportWizardDialog::success_message() const {
  if (master_summary_) return master_import_success_message(*master_summary_);
  if (ttf_summary_) return teaching_assignment_import_success_message(*ttf_summary_);
  return {};
}

void ImportWizardDialog::open_data() {
  if (teaching_assignments_) {
    emit openCardsRequested();
  } else {
    const QString kind = source_kind_text(master_session_->contract().contract_id.source_kind);
    // The section key is what follows the last underscore: a kind text ending in "_teachers" gives
    // "teachers". It is read before accept, which closes the session that holds the contract.
    emit openDataRequested(kind.section(QLatin1Char('_'), -1));
  }
  accept();
}

// The signal goes out before accept closes the session and ends the dialog.
void ImportWizardDialog::request_another_ttf() {
  emit addTtfRequested();
  accept();
}

// Needs at least two active branches: one active and three inactive give false.
bool ImportWizardDialog::can_add_another_ttf() const {
  const auto& branches = projects_.project().education_branches;
  return std::count_if(branches.begin(), branches.end(), [](const auto& entry) { return entry.second.active; }) > 1;
}

// A closed or absent master-data session counts as no group import, so the entity kind is not
// asked of it.
bool ImportWizardDialog::groups_contract() const {
  return master_session_ && !master_session_->closed() && master_session_->entity_kind() == QLatin1String("group");
}

// Relies on exactly one of the two sessions being held: without a master-data session the other is
// used unchecked. A closed session has no decisions left to lose.
bool ImportWizardDialog::has_decisions() const {
  if (master_session_) return !master_session_->closed() && !master_session_->decisions().empty();
  return !ttf_session_->closed() && ttf_session_->has_decisions();
}

// Can be called more than once, as a session that is already closed is skipped.
void ImportWizardDialog::close_session() {
  if (master_session_ && !master_session_->closed()) master_session_->close();
  if (ttf_session_ && !ttf_session_->closed()) ttf_session_->close();
}

void ImportWizardDialog::reject() {
  // After a successful commit the import is in the project whichever way the wizard is
  // closed, so it ends accepted and the main window reports it.
  if (completed_) {
    accept();
    return;
  }
  // The question is asked only when there are decisions to lose and prompts are allowed. A "no"
  // returns before the session is closed, so the review goes on unchanged.
  if (interactive_prompts_ && has_decisions()) {
    if (!confirm_with_yes(this, QStringLiteral("Import megszakítása"),
                          QStringLiteral("Eldobja a csak memóriában lévő importdöntéseket?"))) return;
  }
  close_session();
  QDialog::reject();
}

// Closes the session first, so it has ended by the time QDialog::accept reports the result.
void ImportWizardDialog::accept() {
  close_session();
  QDialog::accept();
}

// Lets the result page's close button end a refused import as a rejection, with the question about
// decisions, and a finished one as accepted.
void ImportWizardDialog::close_result() {
  if (completed_) {
    accept();
  } else {
    reject();
  }
}

void ImportWizardDialog::closeEvent(QCloseEvent* event) {
  run_guarded("import wizard close event", [this] { reject(); });
  // reject may have been declined by the user. QDialog::reject hides the dialog, so one that is
  // still visible means the wizard stays and the close event must be refused.
  if (isVisible()) {
    event->ignore();
  } else {
    event->accept();
  }
}

// On the relations step the left and right arrows switch between the "required" and "suggestions"
// segments, but only while one of the segment buttons has the focus. Arrow keys pressed elsewhere,
// for example in a text field, keep their usual meaning.
void ImportWizardDialog::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  run_guarded("import wizard keys", [this, event, &handled] {
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (!teaching_assignments_ || current_step_ != 2 || result_visible_ || !arrow) return;
    QWidget* focused = focusWidget();
    auto* tabs = focused ? qobject_cast<SegmentedControl*>(focused->parentWidget()) : nullptr;
    // The control must lie inside the second page, so another segmented control in the wizard is
    // not taken for this one.
    if (!tabs || !second_page.widget->isAncestorOf(tabs)) return;
    QPushButton* target = tabs->button(event->key() == Qt::Key_Left ? QStringLiteral("required")
                                                                     : QStringLiteral("suggestions"));
    if (!target) return;
    // A click runs the same handlers as the mouse does; setFocus then moves the focus along, so
    // the next arrow key starts from the new segment.
    target->click();
    target->setFocus(Qt::TabFocusReason);
    handled = true;
  });
  // Keys not used above go on to QDialog, which handles Escape and Enter for the default button.
  if (handled) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Runs a request so that its failure ends up in mapping_error instead of leaving the wizard.
// Refused plans do not get this far, as build_plan and remove_missing_changed show their own
// messages; unexpected standard exceptions are logged as well as shown.
void ImportWizardDialog::guarded(const char* where, const std::function<void()>& body) {
  run_guarded(where, [this, where, &body] {
    try {
      body();
    } catch (const ImportCoreError&) {
      mapping_failure(format_import_user_error(std::current_exception()).message);
    } catch (const ZorvekError& error) {
      // The review sessions' own refusals are written for the user.
      mapping_failure(error.message());
    } catch (const std::exception& error) {
      qCWarning(library_log).noquote() << where << QString::fromUtf8(error.what());
      mapping_failure(format_import_user_error(std::current_exception()).message);
    }
  });
}

}  // namespace zorvek
