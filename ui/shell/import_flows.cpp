// The import flows: their common ground (the import center page with its requests, the way
// back to where a teaching-assignment import started, the rejected-import notice, the undo
// history after a commit, the saved-mappings dialog with its jumps) and, below it, the main
// road of a workbook import that every import of a file or a pasted table takes.
#include "ui/shell/import_flows.h"

#include "application/checks/check_service.h"
#include "application/project/project_service.h"
#include "editing_session/session_commands.h"
#include "importing/adapters/clipboard/clipboard_table.h"
#include "importing/adapters/clipboard/clipboard_workbook.h"
#include "importing/import_errors.h"
#include "importing/import_user_error.h"
#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_inspection.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"
#include "local_logging/library_log.h"
#include "ui/data/data_center_page.h"
#include "ui/import/expected_column_titles.h"
#include "ui/import/import_center_page.h"
#include "ui/import/manual_import_completion_page.h"
#include "ui/import/manual_import_journey.h"
#include "ui/shell/background_work.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/import_contract_choice.h"
#include "ui/shell/import_failures.h"
#include "ui/shell/kreta_timetable_project_import.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui/wizard/new_project_start_workspace.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/window_feedback.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace zorvek {

namespace {

// Turns the target type of a saved mapping into the section name that the data center takes, so
// "class" gives "classes". The map is built on the first call and returned by reference, so the
// find() and end() in open_mapping_target come from one and the same map.
const std::map<QString, QString>& mapping_target_sections() {
  static const std::map<QString, QString> sections{{QStringLiteral("teacher"), QStringLiteral("teachers")},
                                                   {QStringLiteral("class"), QStringLiteral("classes")},
                                                   {QStringLiteral("group"), QStringLiteral("groups")},
                                                   {QStringLiteral("subject"), QStringLiteral("subjects")},
                                                   {QStringLiteral("room"), QStringLiteral("rooms")}};
  return sections;
}

}  // namespace

// The three callbacks for guided_entry_ capture this and lead back into the ordinary file and
// clipboard roads, so a guided step passes the same checks as a direct import. Note that today is
// moved away here, while parts is copied and can still be read for guided_entry_.
ImportFlows::ImportFlows(WindowFeedback& feedback, BackgroundWork& background_work, const WindowDialogs& dialogs,
                         ProjectService& project_service, SessionCommands& commands, std::function<QDate()> today,
                         ImportFlowsParts parts)
    : feedback_(feedback),
      background_work_(background_work),
      dialogs_(dialogs),
      project_service_(project_service),
      commands_(commands),
      today_(std::move(today)),
      parts_(parts),
      guided_entry_(
          GuidedEntryImports{
              // A guided step reads one master-data kind, never the teaching assignments.
              .import_file = [this](const SourceContractId& contract) {
                // No path is given, so the user picks the file. The false refuses teaching
                // assignments, and the true marks the wizard run as part of the guided flow.
                return open_import_file(contract, std::nullopt, false, true);
              },
              .import_clipboard = [this](const SourceContractId& contract) {
                return open_import_clipboard(contract, std::nullopt, true);
              },
              .import_center = [this] { return import_center(); }},
          parts.navigation, feedback, project_service) {}

ImportFlows::~ImportFlows() = default;

bool ImportFlows::import_kreta_timetable(const std::optional<QString>& path) {
  return import_kreta_timetable_project({.feedback = feedback_,
                                         .background_work = background_work_,
                                         .dialogs = dialogs_,
                                         .today = today_,
                                         .parts = parts_},
                                        path);
}

// The pointer is set in build_import_center alone, so the page has to be hosted first and the
// member read afterwards. Reading import_center_ directly can give null, which is why
// manual_journey_shown and the end of open_import_file test it.
ImportCenterPage* ImportFlows::import_center() {
  parts_.navigation.host_import_center();
  return import_center_;
}

QWidget* ImportFlows::build_import_center() {
  // The page stack is the parent and owns the page; import_center_ is a plain pointer used to
  // reach it later.
  import_center_ = new ImportCenterPage(parts_.pages);
  // Every request is one guarded call: a failure ends that request and is shown, never more.
  const auto request = [this](auto body) {
    // The body is copied into the returned lambda, because the connection outlives this method and
    // a reference to the local would dangle. The parameter pack lets one wrapper serve signals of
    // different shapes: none for clipboardRequested, a contract and an id for guidedEditRequested.
    return [this, body](auto&&... arguments) {
      feedback_.guarded(QStringLiteral("Az import nem sikerült"), [&] { body(arguments...); });
    };
  };
  ImportCenterPage* page = import_center_;
  connect(page, &ImportCenterPage::fileRequested, this,
          request([this](const SourceContractId& contract) { open_import_center_file(contract); }));
  // Without a contract, open_import_clipboard first asks which kind of data was copied; the guided
  // variant below passes the contract of its step and skips that question.
  connect(page, &ImportCenterPage::clipboardRequested, this, request([this] { open_import_clipboard(); }));
  connect(page, &ImportCenterPage::masterFileRequested, this, request([this] { open_master_import_file(); }));
  connect(page, &ImportCenterPage::guidedFileRequested, this,
          request([this](const SourceContractId& contract) { guided_entry_.open_file(contract); }));
  connect(page, &ImportCenterPage::guidedClipboardRequested, this,
          request([this](const SourceContractId& contract) { guided_entry_.open_clipboard(contract); }));
  connect(page, &ImportCenterPage::guidedCreateRequested, this,
          request([this](const SourceContractId& contract) { guided_entry_.create_entry(contract); }));
  connect(
      page, &ImportCenterPage::guidedEditRequested, this,
      request([this](const SourceContractId& contract, const QString& id) { guided_entry_.edit_entry(contract, id); }));
  connect(page, &ImportCenterPage::guidedDeleteRequested, this,
          request([this](const SourceContractId& contract, const QString& id) {
            guided_entry_.delete_entry(contract, id);
          }));
  connect(page, &ImportCenterPage::guidedEntriesRequested, this,
          request([this](const SourceContractId& contract) { guided_entry_.refresh_entries(contract); }));
  connect(page->manual_journey, &ManualImportJourney::stepChanged, this,
          request([this](int step, const QString& title) { guided_entry_.show_step_status(step, title); }));
  connect(page->manual_journey->completion, &ManualImportCompletionPage::checkRequested, this,
          request([this] { run_guided_entry_check(); }));
  connect(page, &ImportCenterPage::manualFinished, this, request([this] { guided_entry_.show_teaching_task_manager(); }));
  connect(page, &ImportCenterPage::mappingsRequested, this, request([this] { show_saved_mappings(); }));
  connect(page->content_stack, &QStackedWidget::currentChanged, this,
          request([this](int) { parts_.frame.sync_status_bar(); }));
  return page;
}

void ImportFlows::run_guided_entry_check() {
  // A check needs an open project, so without one the request ends quietly and the completion page
  // keeps what it showed. The state is read after run(), because it is the result of that run that
  // the page has to show.
  if (!project_service_.project_open()) return;
  CheckService& check = commands_.check_service();
  check.run();
  import_center_->manual_journey->completion->show_check(check.check_state());
}

// True when the import center has been built, is the current page of the window, and shows the
// manual journey in its own inner stack. The null test stands first because the later terms
// dereference the pointer.
bool ImportFlows::manual_journey_shown() const {
  return import_center_ && parts_.pages->currentWidget() == import_center_ &&
         import_center_->content_stack->currentWidget() == import_center_->manual_journey;
}

// Leads back to the page stored in ttf_import_return_page_, which open_teaching_assignments_import
// sets for the length of its call. A start workspace is shown again as it was; for another origin,
// or none, the import center opens on its start path.
void ImportFlows::restore_ttf_import_origin() {
  auto* start = qobject_cast<NewProjectStartWorkspace*>(ttf_import_return_page_.data());
  // The cast gives null for an empty pointer as well as for a page of another type. The indexOf
  // test keeps out a workspace that still exists but has been taken out of the page stack, where
  // it gives -1.
  if (start && parts_.pages->indexOf(start) >= 0) {
    start->show();
    parts_.frame.show_other_page(start, QStringLiteral("Új projekt · Adatbetöltés"), QStringLiteral("Kezdőlap"));
    feedback_.show_status(QStringLiteral("Projektalap létrehozva · Válassz adatbetöltési módot."), 0);
    return;
  }
  parts_.navigation.show_import_center();
  import_center()->show_start_path(QStringLiteral("start"));
}

// Explains one refusal in the log, in the recorded notice and then either in a dialog or, without
// prompts, in the status bar. Two codes get special treatment: a missing export variant also leads
// back to where the import started, and an unknown header gains the list of expected column
// titles.
void ImportFlows::show_import_error(std::exception_ptr error, const std::optional<ImportInspectionFacts>& inspection,
                                    const QString& expected_source_hu,
                                    const std::optional<SourceContractId>& expected_contract) {
  ImportUserError texts = format_import_user_error(error, inspection, expected_source_hu);
  const QString code = import_failure_code(error).code;
  const bool variant_required = code == QString::fromLatin1(TTF_EXPORT_VARIANT_REQUIRED);
  // A header row that no master-data kind reads is mended in the file: the person needs the
  // titles it must hold, not the refusal's code, which stays in the log and the kept detail.
  const std::optional<MasterDataSourceContract> master =
      expected_contract ? master_data_contract(*expected_contract) : std::nullopt;
  // With a master-data contract the message lists the titles of that kind; with no contract at all
  // it lists those of every master-data kind. With the teaching-assignment contract master is
  // empty although a contract was given, so the test fails and the ordinary message stays.
  const bool unknown_header = is_unknown_header_refusal(code) && (master || !expected_contract);
  if (unknown_header) {
    texts.message += QStringLiteral("\n\n") +
                     (master ? expected_column_titles_text(*master) : expected_column_titles_text(ALL_MASTER_DATA_CONTRACTS));
  }
  qCWarning(library_log).noquote() << "Import rejected safely:" << code;
  feedback_.record_notice(texts.message);
  // The detail is kept here in full even when the dialog below receives an empty string in its
  // place, as it does for an unknown header or a missing export variant.
  last_import_developer_detail_ = texts.developer_detail;
  if (feedback_.interactive_prompts()) {
    dialogs_.import_error(feedback_.dialog_parent(),
                          {.title = texts.title,
                           .message = texts.message,
                           .developer_detail = variant_required || unknown_header ? QString() : texts.developer_detail,
                           .export_variant_required = variant_required});
    if (variant_required) restore_ttf_import_origin();
    return;
  }
  // The way back comes first, so that the switch of page does not cover the message.
  if (variant_required) restore_ttf_import_origin();
  // Works on a copy, since QString::replace changes the string it is called on. Line breaks become
  // spaces, so the paragraph break before the column titles turns into two spaces and the message
  // fits on one line.
  feedback_.show_status(QString(texts.message).replace(u'\n', u' '), 7000);
}

// Compares the project revision with the one read before the wizard ran. With 7 before and 7
// after, the undo history stays and the result is false; with 8 after, the history is cleared,
// because its steps were recorded against the project as it was before the commit.
bool ImportFlows::clear_undo_after_external_project_change(int revision_before) {
  // A commit that changed something published a new project; one that found nothing to do
  // published nothing, and the user's edits stay undoable.
  if (project_service_.domain_revision() == revision_before) return false;
  commands_.undo_stack().clear();
  return true;
}

// The data center is brought to the front before it is asked for, so the section is chosen on the
// page that the user now sees.
void ImportFlows::open_imported_data_section(const QString& section) {
  parts_.navigation.show_data_center();
  parts_.navigation.data_center()->show_section(section);
}

// Gives false without an open project, otherwise the answer of the dialog. The jump callback
// captures this and is handed to the dialog, which reports the chosen target by type and id.
bool ImportFlows::show_saved_mappings() {
  if (!project_service_.project_open()) return false;
  const bool accepted =
      dialogs_.imports.saved_mappings(feedback_.dialog_parent(), project_service_, feedback_.interactive_prompts(),
                                      [this](const QString& target_type, const QString& target_id) {
                                        // The jump has a guard of its own, so a failure to open
                                        // the section is reported under its own title and does not
                                        // travel up through the dialog that called back.
                                        feedback_.guarded(QStringLiteral("Az adat nem nyitható meg"),
                                                          [&] { open_mapping_target(target_type, target_id); });
                                      });
  // The header is brought up to date whether the dialog was accepted or not, as the callback may
  // have changed the page either way.
  parts_.frame.update_header();
  return accepted;
}

void ImportFlows::open_mapping_target(const QString& target_type, const QString& /*target_id*/) {
  // The section opens without a selection: a mapping names what an import once matched, which
  // may since have been renamed or removed.
  const auto section = mapping_target_sections().find(target_type);
  // A type outside the map has no section to open, so the click does nothing and the current page
  // stays.
  if (section == mapping_target_sections().end()) return;
  open_imported_data_section(section->second);
}

// The main road of a workbook import: the file, its inspection and the review session on the
// import worker, the source type or table part settled with the user, then the import wizard
// over a private copy of the project. Only the wizard's commit writes the project. A pasted
// table of master data becomes a short-lived one-sheet workbook and takes the same road, so
// that it passes the same checks as a KRÉTA file.
namespace {

const QString IMPORT_CANCELLED = QStringLiteral("Az import megszakítva; a projekt változatlan maradt.");
const QString TTF_SEPARATE_ROAD = QStringLiteral("A TTF külön importút");

// The contracts that an ambiguous detection may be settled with, in the fixed order.
std::vector<SourceContractId> eligible_contracts(const DetectionResult& detection, bool allow_teaching_assignments) {
  // The set removes repeats, so a kind recognized on two sheets is offered once. The order of the
  // result comes from the contract table and not from the detection, with teaching assignments
  // last when they are allowed. Candidates found in neither place drop out, so the result can be
  // shorter than the candidate list, or empty.
  std::set<SourceContractId> candidates;
  for (const RecognitionCandidate& candidate : detection.candidates) candidates.insert(candidate.source_contract);
  std::vector<SourceContractId> ordered;
  for (const MasterDataSourceContract& contract : ALL_MASTER_DATA_CONTRACTS) {
    if (candidates.contains(contract.contract_id)) ordered.push_back(contract.contract_id);
  }
  if (allow_teaching_assignments && candidates.contains(KRETA_TEACHING_ASSIGNMENTS_V1.contract_id)) {
    ordered.push_back(KRETA_TEACHING_ASSIGNMENTS_V1.contract_id);
  }
  return ordered;
}

// The question of a workbook that fits several kinds: it names the sheets found, so that the
// planner sees which of them would be imported.
QString ambiguous_workbook_question(const WorkbookDescriptor& descriptor, bool offer_every_sheet) {
  QStringList sheets;
  for (const SheetDescriptor& sheet : descriptor.sheets) {
    // Sheets without a header candidate are left out of the question, so a cover sheet with no
    // table on it would not be named as something to import.
    if (!sheet.header_candidates.empty()) sheets << QStringLiteral("„%1”").arg(sheet.name);
  }
  if (sheets.size() == 1) {
    return QStringLiteral("A munkafüzet %1 munkalapja többféle adatként is beolvasható. Válaszd ki, mit tartalmaz:")
        .arg(sheets.front());
  }
  const QString found = QStringLiteral("A munkafüzetben ezeket a munkalapokat találtuk: %1.").arg(sheets.join(QStringLiteral(", ")));
  return offer_every_sheet ? QStringLiteral("%1 Importáld mindet egymás után, vagy válassz egyet:").arg(found)
                           : QStringLiteral("%1 Válaszd ki, mit importálsz:").arg(found);
}

bool only_teaching_assignments(const DetectionResult& detection) {
  // The test for emptiness is needed because all_of is true for an empty range. Without it a
  // workbook in which nothing was recognized would be announced as a teaching-assignment file and
  // would not reach the explanation for an unknown source.
  return !detection.candidates.empty() &&
         std::ranges::all_of(detection.candidates, [](const RecognitionCandidate& candidate) {
           return is_teaching_assignments_contract(candidate.source_contract);
         });
}

QString system_clipboard_text() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

// The kind of a failure for the log: never its text, which could echo pasted content.
const char* failure_kind(std::exception_ptr error) {
  // The pointer must hold an exception, as rethrowing an empty one is undefined; the caller passes
  // current_exception() from inside a catch block. The first clause that fits wins, and since
  // std::ios_base::failure derives from std::system_error, a stream failure is logged as
  // file_system too.
  try {
    std::rethrow_exception(error);
  } catch (const std::system_error&) {
    return "file_system";
  } catch (const ClipboardRefusedError&) {
    return "invalid_value";
  } catch (const ZorvekError&) {
    return "refused_value";
  } catch (...) {
    return "other";
  }
}

}  // namespace

// Runs one import from file to committed wizard and tells whether something was imported; a
// cancelled choice, a refusal and a closed wizard all give false. Without a selected contract the
// detection decides the kind. The method calls itself once per sheet when the user takes a whole
// workbook, and a finished run can start a follow-up import from its end.
bool ImportFlows::open_import_file(std::optional<SourceContractId> selected_contract, std::optional<QString> path,
                                   bool allow_teaching_assignments, bool guided_flow, const QString& source_title) {
  if (!project_service_.project_open()) {
    parts_.navigation.show_import_center();
    feedback_.show_status(QStringLiteral("Az importáláshoz előbb nyiss meg vagy hozz létre projektet"), 5000);
    return false;
  }
  // Absence, not emptiness, decides whether the user is asked: a given path is taken as it stands,
  // and the empty string stands in until the dialog has answered.
  QString file = path.value_or(QString());
  if (!path) {
    // The file is always asked for here, prompts or not: no path means the user picks one.
    file = dialogs_.open_file(feedback_.dialog_parent(), QStringLiteral("KRÉTA importfájl kiválasztása"),
                              parts_.workflow.dialog_initial_folder(), QStringLiteral("KRÉTA Excel-munkafüzet (*.xlsx)"));
    if (file.isEmpty()) return false;
  }
  // This test needs the contract alone, so a wrong kind is turned away before the file is read.
  // The second test, after the inspection, catches a file whose content turns out to be teaching
  // assignments.
  if (!allow_teaching_assignments && selected_contract && is_teaching_assignments_contract(*selected_contract)) {
    feedback_.info_notice(
        TTF_SEPARATE_ROAD,
        QStringLiteral("A tantárgyfelosztást a „KRÉTA tantárgyfelosztás importálása” lehetőséggel nyisd meg. "
                       "A Gyors kézi út csak külön törzsadatfájlokat fogad."));
    return false;
  }
  const QString expected_source = selected_contract ? contract_display_name(*selected_contract) : QString();
  // An expected failure of a step is explained; anything else is a program fault for the
  // request's own guard.
  const auto refuse = [&](std::exception_ptr error, const std::optional<ImportInspectionFacts>& facts) {
    // Rethrowing lets the catch clauses sort the error by type. A cancellation is no error and
    // gets a short status message. The bare throw passes an unexpected exception on unchanged, so
    // it leaves open_import_file altogether and no false is returned for it.
    try {
      std::rethrow_exception(error);
    } catch (const ImportCancelledError&) {
      feedback_.show_status(IMPORT_CANCELLED, 5000);
      return false;
    } catch (...) {
      if (!is_expected_import_failure(error)) throw;
    }
    // The contract handed on is the one the caller selected, not one found by detection. For a
    // file opened without a choice it is empty, so an unknown header is answered with the titles
    // of every master-data kind.
    show_import_error(error, facts, expected_source, selected_contract);
    return false;
  };

  TeachingAssignmentsInspection inspection;
  try {
    // The step hands its result back as std::any, and the cast has to name exactly the type put in
    // by the lambda; a mismatch would throw std::bad_any_cast, which counts as a program fault.
    // The path is captured by value because the lambda runs on the worker.
    inspection = std::any_cast<TeachingAssignmentsInspection>(background_work_.run_import_step(
        QStringLiteral("A munkafüzet biztonsági ellenőrzése…"), [file](const CancellationTest& cancelled) {
          return std::any(inspect_wave_c_file(file, DEFAULT_IMPORT_LIMITS, cancelled));
        }));
  } catch (...) {
    // The inspection itself failed, so there are no facts about the workbook to show with the
    // error. Later refusals pass them.
    return refuse(std::current_exception(), std::nullopt);
  }
  const ImportInspectionFacts facts = import_inspection_facts(inspection.descriptor, inspection.detection);
  if (!allow_teaching_assignments && only_teaching_assignments(inspection.detection)) {
    feedback_.info_notice(
        TTF_SEPARATE_ROAD,
        QStringLiteral("Ez tantárgyfelosztás-fájl. Nyisd meg a „KRÉTA tantárgyfelosztás importálása” kártyáról; "
                       "ott a törzsadatok és az órakártyák együtt készülnek elő."));
    return false;
  }

  std::optional<SourceContractId> contract = selected_contract;
  // A contract chosen by the caller wins over the detection, whose status is then not consulted.
  // This is also what lets the sheet loop below call the method again without the question coming
  // up each time.
  if (!contract) {
    switch (inspection.detection.status) {
      case DetectionStatus::Unknown:
        // The error is built without being thrown, so that an unknown source is explained by the
        // same method as a failure of a step.
        show_import_error(std::make_exception_ptr(ImportCoreError(QStringLiteral("source_unknown"),
                                                                  QStringLiteral("import.source.not_eligible"))),
                          facts, QString());
        return false;
      case DetectionStatus::Ambiguous: {
        const std::vector<SourceContractId> eligible =
            eligible_contracts(inspection.detection, allow_teaching_assignments);
        // Nobody can answer without prompts, and guessing could import the wrong kind, so the run
        // ends here with a status message.
        if (!feedback_.interactive_prompts()) {
          feedback_.show_status(QStringLiteral("A forrástípus nem dönthető el egyértelműen"), 5000);
          return false;
        }
        // A workbook of several master-data sheets (classes and groups, say) is imported in one
        // go: the first choice takes every sheet in turn, in the order the later ones build on.
        const bool offer_every_sheet =
            eligible.size() > 1 && std::ranges::none_of(eligible, [](const SourceContractId& id) {
              return is_teaching_assignments_contract(id);
            });
        QStringList labels;
        // The extra choice goes to the front and moves the others down by one. With two eligible
        // kinds the list has three labels: 0 takes both in turn, 1 the first kind, 2 the second.
        // It is offered for two or more kinds when teaching assignments are not among them.
        if (offer_every_sheet) {
          QStringList names;
          for (const SourceContractId& id : eligible) names << contract_display_name(id);
          labels << QStringLiteral("Mindegyik, egymás után: %1").arg(names.join(QStringLiteral(", ")));
        }
        for (const SourceContractId& id : eligible) labels << contract_choice_label(id);
        const std::optional<int> chosen =
            dialogs_.choose_item(feedback_.dialog_parent(), QStringLiteral("Forrástípus kiválasztása"),
                                 ambiguous_workbook_question(inspection.descriptor, offer_every_sheet), labels);
        if (!chosen || *chosen < 0 || *chosen >= labels.size()) return false;
        if (offer_every_sheet && *chosen == 0) {
          // A sheet whose import is cancelled or refused ends the run: the next ones may need it.
          bool imported = false;
          // Every turn is a full import with its contract fixed: the file is inspected again and a
          // new copy of the project is taken, so the second sheet is reviewed against what the
          // first one committed. If the second of three is cancelled, the third is not opened and
          // the result is still true, because the first was imported.
          for (std::size_t index = 0; index < eligible.size(); ++index) {
            // The text is left in a member for the nested call, which hands it to its wizard. With
            // three kinds, index 0 announces the second one as (2/3), index 1 the third as (3/3),
            // and the last sheet gets an empty text.
            next_sheet_step_ =
                index + 1 < eligible.size()
                    ? QStringLiteral("Következik ugyanebből a munkafüzetből: %1 (%2/%3). Az eredmény bezárása után "
                                     "nyílik meg.")
                          .arg(contract_display_name(eligible[index + 1]))
                          .arg(index + 2)
                          .arg(eligible.size())
                    : QString();
            const bool sheet_imported =
                open_import_file(eligible[index], file, allow_teaching_assignments, guided_flow, source_title);
            // The nested call empties the text when it builds its wizard, but it can return
            // earlier, after a refusal for example. Clearing it here keeps a leftover announcement
            // out of a later, unrelated import.
            next_sheet_step_.clear();
            if (!sheet_imported) return imported;
            imported = true;
          }
          return imported;
        }
        // Undoes the shift made by the extra label: with it choice 2 means eligible[1], without it
        // choice 1 does. Choice 0 with the extra label has already returned above.
        contract = eligible[static_cast<std::size_t>(*chosen - (offer_every_sheet ? 1 : 0))];
        break;
      }
      case DetectionStatus::Matched:
        if (!inspection.detection.matched) return false;
        contract = inspection.detection.matched->source_contract;
        break;
    }
  }

  // The review sees only this copy, taken now on the GUI thread, never the live project.
  ProjectAggregate project_copy = project_service_.project();
  const bool teaching_assignments = is_teaching_assignments_contract(*contract);
  // Takes either kind of review session. The two branches below store different types, and each
  // any_cast names the shared_ptr type that its own lambda returned.
  ImportReviewSessionPtr session;
  try {
    if (teaching_assignments) {
      // The matched part is the starting value and is passed on as it is, possibly empty; the user
      // is asked only when the discovery found several parts that would fit.
      std::optional<TeachingAssignmentsStructureCandidate> table_part = inspection.structure_discovery.matched;
      if (inspection.structure_discovery.status == StructureDiscoveryStatus::Ambiguous) {
        // The summaries stand in for the candidates in the dialog, so the chosen position is
        // checked against the summaries and then used as an index into the candidates. Both lists
        // must keep the same order and length.
        const QStringList summaries = candidate_summaries(inspection.structure_discovery.candidates);
        if (!feedback_.interactive_prompts()) {
          show_import_error(std::make_exception_ptr(AssignmentStructureInvalidError(true, summaries)), facts,
                            KRETA_TEACHING_ASSIGNMENTS_V1.display_name_hu);
          return false;
        }
        const std::optional<int> chosen = dialogs_.choose_item(
            feedback_.dialog_parent(), QStringLiteral("Tantárgyfelosztás táblázatrészének kiválasztása"),
            QStringLiteral("Több alkalmas táblázatrészt találtunk. Válaszd ki az importálandó részt:"), summaries);
        if (!chosen || *chosen < 0 || *chosen >= summaries.size()) return false;
        table_part = inspection.structure_discovery.candidates[static_cast<std::size_t>(*chosen)];
      }
      // Building the session is the checking step, so it runs on the worker with its own copies of
      // the inspection and the table part, while the project copy is moved in. It receives the
      // cancellation test, and a cancelled build ends in refuse() with the status message.
      session = std::any_cast<std::shared_ptr<TeachingAssignmentReviewSession>>(background_work_.run_import_step(
          QStringLiteral("A tantárgyfelosztás ellenőrzése és feloldása…"),
          [inspection, copy = std::move(project_copy), table_part](const CancellationTest& cancelled) {
            return std::any(std::make_shared<TeachingAssignmentReviewSession>(inspection, copy, DEFAULT_IMPORT_LIMITS,
                                                                              table_part, cancelled));
          }));
    } else {
      MasterDataInspection master{
          .evidence = inspection.evidence, .descriptor = inspection.descriptor, .detection = inspection.detection};
      session = std::any_cast<std::shared_ptr<ImportReviewSession>>(background_work_.run_import_step(
          QStringLiteral("A forrássorok ellenőrzése és normalizálása…"),
          [master, copy = std::move(project_copy), id = *contract](const CancellationTest& cancelled) {
            return std::any(std::make_shared<ImportReviewSession>(master, copy, id, DEFAULT_IMPORT_LIMITS, cancelled));
          }));
    }
  } catch (...) {
    return refuse(std::current_exception(), facts);
  }

  // The wizard merely sets these flags; the follow-up import starts after this run has been taken
  // down. Starting it from the callback would put a second run inside the first, while
  // embedded_run_ has room for one.
  bool another_ttf_requested = false;
  bool new_import_requested = false;
  const ImportWizardRequests requests{
      .open_data =
          [this](const QString& section) {
            // Unlike the two flags, this acts at once while the wizard is still running. For an
            // embedded wizard the change of page reaches the currentChanged handler below, which
            // tries to end the run.
            run_guarded("ImportFlows::import_open_data", [&] { open_imported_data_section(section); });
          },
      .open_cards = [this] { run_guarded("ImportFlows::import_open_cards", [this] { parts_.navigation.show_editor(); }); },
      .add_teaching_assignments = [&another_ttf_requested] { another_ttf_requested = true; },
      .new_import = [&new_import_requested] { new_import_requested = true; },
  };
  std::unique_ptr<ImportWizardRun> wizard;
  try {
    // Exchanging the next-step text with an empty string hands it to this wizard alone. Only
    // teaching assignments run embedded in the page stack; for the other kinds the stack and the
    // bars are left untouched. A failure to build the wizard is explained like one of the earlier
    // steps.
    wizard = dialogs_.imports.import_wizard(feedback_.dialog_parent(),
                                            {.projects = &project_service_,
                                             .path = file,
                                             .selected_contract = selected_contract,
                                             .session = session,
                                             .interactive_prompts = feedback_.interactive_prompts(),
                                             .guided_flow = guided_flow,
                                             .embedded = teaching_assignments,
                                             .source_title = source_title,
                                             .next_step = std::exchange(next_sheet_step_, QString())},
                                            requests);
  } catch (...) {
    return refuse(std::current_exception(), facts);
  }
  // Has to be read before exec(), because the commit happens inside it and the comparison
  // afterwards needs the older number.
  const int revision_before = project_service_.domain_revision();
  // The wizard's event loop can run for a long time, and the page may be destroyed meanwhile. The
  // QPointer then becomes null and the restore below leaves it out.
  const QPointer<QWidget> previous_page = parts_.pages->currentWidget();
  int result = QDialog::Rejected;
  {
    // The inner block ends before wizard.reset() further down, so the page has left the stack and
    // the connection is gone by the time the wizard is destroyed.
    QWidget* page = wizard->widget();
    QMetaObject::Connection leaving;
    if (teaching_assignments) {
      parts_.pages->addWidget(page);
      parts_.pages->setCurrentWidget(page);
      parts_.frame.hide_bars_for_embedded_wizard();
      background_work_.set_embedded_wizard(page);
      // A plain pointer to the run owned by the local wizard. It is set back to null by
      // end_embedded_wizard or by the restore guard, in both cases before the owner lets go.
      embedded_run_ = wizard.get();
      // Another page shown by a tab ends the wizard as its close button would; one the person
      // keeps comes back. A wizard left running behind another page would keep the window's
      // status bar hidden and hold every close request back.
      leaving = connect(parts_.pages, &QStackedWidget::currentChanged, page, [this, page] {
        feedback_.guarded(QStringLiteral("Az import nem zárható le"), [this, page] {
          // If the wizard is current again there is nothing to do; otherwise it is asked to end.
          // When it refuses, the next line brings its page back, which fires this signal a second
          // time, and that call returns at the first test, so the two do not chase each other.
          if (parts_.pages->currentWidget() == page || end_embedded_wizard()) return;
          parts_.pages->setCurrentWidget(page);
        });
      });
    }
    // The window comes back in order on every exit, also when the wizard fails.
    const auto restore = qScopeGuard([&] {
      // Master-data wizards did not enter the page stack, so there is nothing to put back for
      // them.
      if (!teaching_assignments) return;
      // The connection goes first, because changing the current page and removing the wizard's
      // page below fire currentChanged, and the handler would then treat this clean-up as the user
      // leaving the wizard.
      disconnect(leaving);
      embedded_run_ = nullptr;
      background_work_.set_embedded_wizard(nullptr);
      // A page that the wizard opened itself (the editor, a data section) stays current.
      if (parts_.pages->currentWidget() == page && previous_page && parts_.pages->indexOf(previous_page) >= 0) {
        parts_.pages->setCurrentWidget(previous_page);
      }
      // removeWidget takes the page out of the stack without deleting it, so it is hidden
      // explicitly before the bars return.
      parts_.pages->removeWidget(page);
      page->hide();
      parts_.frame.restore_bars_after_embedded_wizard();
    });
    result = wizard->exec();
  }
  clear_undo_after_external_project_change(revision_before);
  // Acceptance alone is not enough: a wizard closed with Accepted but without a commit counts as
  // not imported, so no success message and no follow-up import come from it.
  const bool succeeded = result == QDialog::Accepted && wizard->committed();
  // Copied out now, since the wizard is destroyed on the next line and the message is shown after
  // that.
  const QString success_message = wizard->success_message();
  wizard.reset();
  // The import center is refreshed after every run that got this far, successful or not, provided
  // it has been built. The data center below is refreshed after a success and only when it is the
  // page in front.
  if (import_center_) import_center_->refresh(project_service_.project_open());
  DataCenterPage* data_center = parts_.navigation.built_data_center();
  if (succeeded && parts_.pages->currentWidget() == data_center) data_center->refresh(project_service_.project_open());
  if (succeeded && !success_message.isEmpty()) feedback_.show_status(success_message, 8000);
  // The outcome of the follow-up import is dropped on purpose of the return value: this import was
  // committed, so the answer is true even if the next one is cancelled. Should both flags be set,
  // teaching assignments win, as they are tested first.
  if (another_ttf_requested && succeeded) {
    open_teaching_assignments_import();
    return true;
  }
  if (new_import_requested && succeeded) {
    open_master_import_file();
    return true;
  }
  return succeeded;
}

// Tells whether the way is clear: true when no embedded wizard runs or when it has just ended,
// false when it stays open. A second call after a successful one finds no run and gives true at
// once.
bool ImportFlows::end_embedded_wizard() {
  if (!embedded_run_) return true;
  if (!embedded_run_->end()) return false;
  // The run's exec() returns only when the event loop next turns; until then nothing may
  // take the wizard for work under way.
  embedded_run_ = nullptr;
  background_work_.set_embedded_wizard(nullptr);
  return true;
}

// Leaves the kind to the detection but passes false for teaching assignments, so a file that holds
// nothing else is pointed to its own road.
bool ImportFlows::open_master_import_file(std::optional<QString> path) {
  return open_import_file(std::nullopt, std::move(path), false);
}

void ImportFlows::open_import_center_file(const SourceContractId& contract) {
  if (is_teaching_assignments_contract(contract)) {
    open_teaching_assignments_import();
  } else {
    open_import_file(contract);
  }
}

bool ImportFlows::open_teaching_assignments_import(std::optional<QString> path, bool guided_flow,
                                                   QWidget* return_page) {
  // Without a return page the import center is the origin, and that may still be null if it was
  // not built; restore_ttf_import_origin then opens it.
  QWidget* origin = return_page ? return_page : static_cast<QWidget*>(import_center_);
  // The earlier origin is saved because these calls can nest: a finished import may ask for
  // another one from inside open_import_file. The guard puts the outer origin back when the inner
  // call returns, on every exit.
  const QPointer<QWidget> saved_origin = ttf_import_return_page_;
  ttf_import_return_page_ = origin;
  const auto restore_origin = qScopeGuard([this, saved_origin] { ttf_import_return_page_ = saved_origin; });
  // The guide appears only when the user still has to pick a file and prompts are on. If it is
  // declined, the way back is taken before the return, while the member still holds the origin of
  // this call.
  if (!path && feedback_.interactive_prompts() &&
      !dialogs_.imports.teaching_assignments_guide(feedback_.dialog_parent())) {
    restore_ttf_import_origin();
    return false;
  }
  return open_import_file(KRETA_TEACHING_ASSIGNMENTS_V1.contract_id, std::move(path), true, guided_flow);
}

// Settles the kind of data, gets the text, writes it into a workbook and hands that to
// open_import_file with the contract fixed, so no file dialog and no question about the source
// type follow. The result is that of the workbook import.
bool ImportFlows::open_import_clipboard(std::optional<SourceContractId> selected_contract, std::optional<QString> text,
                                        bool guided_flow) {
  if (!project_service_.project_open()) {
    parts_.navigation.show_import_center();
    feedback_.show_status(QStringLiteral("A beillesztéshez előbb nyiss meg vagy hozz létre projektet"), 5000);
    return false;
  }
  std::optional<SourceContractId> contract = selected_contract;
  if (!contract) {
    if (!feedback_.interactive_prompts()) return false;
    QStringList labels;
    for (const MasterDataSourceContract& master : ALL_MASTER_DATA_CONTRACTS) labels << master.display_name_hu;
    const std::optional<int> chosen =
        dialogs_.choose_item(feedback_.dialog_parent(), QStringLiteral("Gyors beillesztés"),
                             QStringLiteral("Milyen adatokat másoltál a vágólapra?"), labels);
    if (!chosen || *chosen < 0 || *chosen >= labels.size()) return false;
    // The labels were made from the same table in the same order, so the position that was just
    // checked can index the table directly.
    contract = ALL_MASTER_DATA_CONTRACTS[static_cast<std::size_t>(*chosen)].contract_id;
  }
  // Gives nothing for a contract that is no master-data kind, which is how teaching assignments
  // are turned away here; the rest of the method relies on master being set.
  const std::optional<MasterDataSourceContract> master = master_data_contract(*contract);
  if (!master) {
    feedback_.info_notice(QStringLiteral("A TTF külön importút"),
                          QStringLiteral("A vágólapos gyors bevitel törzsadatokhoz használható. A tantárgyfelosztást a "
                                         "TTF-kártyáról nyisd meg."));
    return false;
  }
  QString pasted;
  // A text given by the caller wins and skips the preview. The preview receives a function and not
  // a text, so the clipboard is read when the preview asks for it. An empty answer means the user
  // gave up, and the import ends without a message.
  if (!text && feedback_.interactive_prompts()) {
    const std::optional<QString> previewed = dialogs_.imports.clipboard_preview(feedback_.dialog_parent(), *contract,
                                                                                [] { return system_clipboard_text(); });
    if (!previewed) return false;
    pasted = *previewed;
  } else {
    pasted = text ? *text : system_clipboard_text();
  }
  // Trimming serves this test alone. The text goes on as it was pasted, because leading tabs can
  // stand for empty first cells and cutting them would shift the columns.
  if (pasted.trimmed().isEmpty()) {
    feedback_.info_notice(
        QStringLiteral("Üres vágólap"),
        QStringLiteral("Másolj ki előbb egy névlistát vagy fejléces táblázatot Excelből, majd próbáld újra."));
    return false;
  }
  // The workbook and its folder live until the import below has returned, on every exit.
  std::unique_ptr<ClipboardImportWorkbook> workbook;
  try {
    workbook = std::make_unique<ClipboardImportWorkbook>(pasted, *master);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // An unexpected exception leaves through the bare throw and reaches the guard of the request.
    // Expected ones are answered here and not by show_import_error, since its texts speak about a
    // workbook and the user has only pasted something.
    if (!is_expected_import_failure(error)) throw;
    qCWarning(library_log) << "Clipboard import rejected:" << failure_kind(error);
    feedback_.show_status(QStringLiteral("A vágólap tartalma nem alakítható biztonságos importtá"), 6000);
    // The status message above appears in either case; the dialog with advice is added when
    // prompts are on.
    if (feedback_.interactive_prompts()) {
      feedback_.notify(QMessageBox::Warning, QStringLiteral("A beillesztés nem sikerült"),
                       QStringLiteral("Másolj ki egy névlistát vagy fejléces táblázatot. A túl nagy, üres vagy "
                                      "szabálytalan kijelölés nem importálható."));
    }
    return false;
  }
  // The pasted table goes through the workbook import, but it is no KRÉTA export.
  return open_import_file(*contract, workbook->path(), false, guided_flow,
                          QStringLiteral("Beillesztett adatok importálása · %1").arg(master->display_name_hu));
}

}  // namespace zorvek
