// The page stack of the main window: lazy pages and the showing of each workspace.
#include "ui/shell/page_navigator.h"

#include "ui/data/data_center_page.h"
#include "ui/data/relationships_workspace.h"
#include "ui/data/school_workspace_page.h"
#include "ui/import/import_center_page.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/rules/checks_page.h"
#include "application/project/project_service.h"
#include "exporting/snapshots.h"
#include "ui/shell/shell_frame.h"
#include "ui_system/window_feedback.h"

#include <QStackedWidget>

#include <stdexcept>

namespace zorvek {

namespace {

const QString EDITOR_STATUS = QStringLiteral(
    "Szerkesztő · Válassz órakártyát, majd célcellát · J: hely ajánlása · Enter: elhelyezés · N: következő kártya");

}  // namespace

PageNavigator::PageNavigator(WindowFeedback& feedback, const ProjectService& project_service, QStackedWidget& pages,
                             const ShellFrame& frame)
    : feedback_(feedback), project_service_(project_service), pages_(pages), frame_(frame) {}

PageNavigator::~PageNavigator() = default;

// Gives the pages set by serve_pages_from and throws while none are set, so a call made too early
// during start-up fails here with a clear reason instead of through a null pointer.
NavigatorPages& PageNavigator::source() const {
  if (!source_) throw std::logic_error("the navigator's pages are read before the workspace pages serve them");
  return *source_;
}

QWidget* PageNavigator::page(PageIndex index) const { return pages_.widget(index); }

// QStackedWidget appends a widget whose index lies beyond its current count, so the stack has to
// be filled in ascending index order for each page to land on its fixed index.
void PageNavigator::insert_placeholder(PageIndex index, const QString& name) {
  auto* placeholder = new QWidget(&pages_);
  placeholder->setObjectName(name);
  unbuilt_pages_.set(index);
  pages_.insertWidget(index, placeholder);
}

// A page whose bit is clear is returned as it stands; otherwise it is built and swapped in. The
// bit is cleared only at the end, so build_page must not ask for the same index again, and if it
// throws, the placeholder stays and the next call tries once more.
QWidget* PageNavigator::lazy_page(PageIndex index) {
  QStackedWidget* pages = &pages_;
  QWidget* placeholder = pages->widget(index);
  if (!unbuilt_pages_.test(index)) return placeholder;
  QWidget* built = source().build_page(index);
  // Read before the removal, because taking the current widget out makes the stack choose another
  // one, and the user would be left on a different page.
  const bool was_current = pages->currentWidget() == placeholder;
  pages->removeWidget(placeholder);
  // Removing and inserting at the same index leaves the indices of the later pages unchanged.
  pages->insertWidget(index, built);
  if (was_current) pages->setCurrentWidget(built);
  // removeWidget only takes the widget out of the stack and does not delete it. The deferred
  // deletion lets events already under way for the placeholder finish first.
  placeholder->deleteLater();
  unbuilt_pages_.reset(index);
  return built;
}

QString PageNavigator::help_topic() const {
  // The wizard pointer is a QPointer, which turns null when that page is destroyed, so the help
  // falls back to the other topics without being told.
  if (wizard_workspace_) return QStringLiteral("Új projekt · Adatbetöltés");
  if (pages_.currentIndex() == AutomaticPlanningIndex) return QStringLiteral("Tervezés");
  return current_context_;
}

// The common road of most workspaces. The context feeds the help and the navigation name selects
// the header item; they can differ, as the import center has its own context but stands under
// "Adatok".
void PageNavigator::show_page(PageIndex index, const QString& context, const QString& navigation,
                              const QString& status) {
  frame_.hide_toolbar();
  // Built before the index is made current, so that the user does not see the empty placeholder.
  lazy_page(index);
  pages_.setCurrentIndex(index);
  current_context_ = context;
  frame_.select_navigation(navigation);
  feedback_.show_status(status, 0);
}

void PageNavigator::set_primary_context(const QString& name) {
  // Handled ahead of the project test, since the start center is shown with or without a project.
  if (name == QStringLiteral("Főmenü")) {
    show_start_center();
    return;
  }
  if (!project_service_.project_open()) {
    // The requested name stays both context and selected header item, so the page that asks for a
    // project still shows where the user wanted to go.
    show_page(ProjectRequiredIndex, name, name,
              QStringLiteral("%1 · Nincs megnyitott projekt · Hozz létre újat, vagy nyiss meg egy meglévőt").arg(name));
    return;
  }
  if (name == QStringLiteral("Adatok")) {
    show_data_center();
  } else if (name == QStringLiteral("Kapcsolatok")) {
    show_relationships();
  } else if (name == QStringLiteral("Ellenőrzések")) {
    show_checks();
  } else if (name == QStringLiteral("Export")) {
    show_output_center(QStringLiteral("export"));
  } else if (name == QStringLiteral("Nyomtatás")) {
    show_output_center(QStringLiteral("print"));
  } else {
    // A name without a branch of its own changes only the context and the status line; the shown
    // page stays.
    if (name == QStringLiteral("Órarend")) show_editor();
    current_context_ = name;
    feedback_.show_status(QStringLiteral("%1 · Projektmunkatér").arg(name), 0);
  }
}

bool PageNavigator::show_editor() {
  if (!project_service_.project_open()) {
    show_start_center();
    return false;
  }
  // Leaving the planning page for the editor ends what it planned for the earlier state.
  if (page_built(AutomaticPlanningIndex) && pages_.currentWidget() == page(AutomaticPlanningIndex)) {
    // Decided before show_page, which makes the editor current and would hide that the planning
    // page was being left.
    source().forget_planning();
  }
  show_page(EditorIndex, QStringLiteral("Órarend"), QStringLiteral("Órarend"), EDITOR_STATUS);
  source().editor_shown();
  return true;
}

// The overview command opens the editor's full view.
bool PageNavigator::show_overview() {
  if (!source().open_full_view()) return false;
  feedback_.show_status(QStringLiteral("Teljes nézet · Minden osztály, tanár, tantárgy vagy terem egy táblában"), 0);
  return true;
}

bool PageNavigator::show_start_center() {
  // Refreshed before it is shown, so the page appears with its present content.
  refresh_start_center();
  show_page(StartCenterIndex, QStringLiteral("Kezdőlap"), QStringLiteral("Főmenü"),
            QStringLiteral("Kezdőlap · Projektközpont"));
  return true;
}

bool PageNavigator::show_data_center() {
  // Works without a project too: the page is told whether one is open. The refresh comes first
  // because the status text is read right after it.
  source().data_center()->refresh(project_service_.project_open());
  show_page(DataCenterIndex, QStringLiteral("Adatok"), QStringLiteral("Adatok"), source().data_center_status());
  return true;
}

bool PageNavigator::show_site_travel_times() {
  if (!project_service_.project_open()) return false;
  show_data_center();
  DataCenterPage* data_center = source().data_center();
  // The data center is already showing by now, so false here means only that the section did not
  // open.
  if (!data_center->show_section(QStringLiteral("school"))) return false;
  data_center->school_page->show_subsection(QStringLiteral("travel"));
  return true;
}

bool PageNavigator::show_groups_for_class(const QString& class_id) {
  if (!project_service_.project_open()) return false;
  show_data_center();
  return source().data_center()->show_groups_for_class(class_id);
}

bool PageNavigator::show_lesson_card_manager() {
  if (!project_service_.project_open()) {
    show_start_center();
    return false;
  }
  // Selected before show_page, because data_center_status answers for the section that is current
  // when it is called.
  source().data_center()->show_section(QStringLiteral("lesson_cards"));
  show_page(DataCenterIndex, QStringLiteral("Adatok"), QStringLiteral("Adatok"), source().data_center_status());
  return true;
}

bool PageNavigator::show_import_center() {
  source().import_center()->refresh(project_service_.project_open());
  show_page(ImportCenterIndex, QStringLiteral("Importközpont"), QStringLiteral("Adatok"),
            QStringLiteral("Importközpont · KRÉTA törzsadatok és tantárgyfelosztás"));
  return true;
}

bool PageNavigator::show_relationships() {
  if (!project_service_.project_open()) {
    show_start_center();
    return false;
  }
  show_page(RelationshipsIndex, QStringLiteral("Kapcsolatok"), QStringLiteral("Kapcsolatok"),
            QStringLiteral("Kapcsolatok · Órarendi szabályok"));
  source().relationships_workspace()->refresh();
  return true;
}

bool PageNavigator::show_checks() {
  if (!project_service_.project_open()) {
    show_start_center();
    return false;
  }
  source().checks_page()->refresh();
  show_page(ChecksIndex, QStringLiteral("Ellenőrzések"), QStringLiteral("Ellenőrzések"),
            QStringLiteral("Ellenőrzések · Problémaközpont"));
  return true;
}

bool PageNavigator::show_checks_and_run() {
  // Without a project show_checks has already led to the start center, and nothing is run.
  if (!show_checks()) return false;
  source().checks_page()->rerun();
  return true;
}

bool PageNavigator::show_output_center(const QString& mode) {
  if (!project_service_.project_open()) {
    show_start_center();
    // Set after show_start_center, whose own status line would otherwise replace it.
    feedback_.show_status(QStringLiteral("A művelethez előbb nyiss meg vagy hozz létre projektet"), 5000);
    return false;
  }
  const bool print = mode == QStringLiteral("print");
  const QString context = print ? QStringLiteral("Nyomtatás") : QStringLiteral("Export");
  current_context_ = context;
  // The mode decides index, context and status together: "print" gives PrintingCenterIndex with
  // "Nyomtatás", while "export" gives OutputCenterIndex with "Export".
  QWidget* page = lazy_page(print ? PrintingCenterIndex : OutputCenterIndex);
  frame_.hide_toolbar();
  pages_.setCurrentWidget(page);
  frame_.select_navigation(context);
  // Comes after lazy_page, so the page that it refreshes has been built.
  source().refresh_output_page(print);
  feedback_.show_status(print ? QStringLiteral("Nyomtatás · A4/A3 előnézetek, PDF-ek és nyomtatási csomagok")
                              : QStringLiteral("Export · Órarend exportálása XLSX-be"),
                        0);
  return true;
}

// Does not test for an open project, so that is left to the caller. It sets no status line either,
// and the context becomes "Órarend", although help_topic answers "Tervezés" while this page shows.
void PageNavigator::show_automatic_planning(const QString& mode) {
  QWidget* workspace = lazy_page(AutomaticPlanningIndex);
  // A built page of another type is still shown, only without the mode and width set up here.
  if (auto* planning = qobject_cast<AutomaticPlanningWorkspace*>(workspace)) {
    planning->set_mode(mode);
    planning->refresh_context();
    // Takes the width of the stack, since the page itself may not have been laid out yet when it
    // has just been built.
    planning->apply_width_mode(pages_.width(), true);
  }
  pages_.setCurrentWidget(workspace);
  frame_.hide_toolbar();
  current_context_ = QStringLiteral("Órarend");
  frame_.select_navigation(QStringLiteral("Órarend"));
}

DataCenterPage* PageNavigator::data_center() { return source().data_center(); }

DataCenterPage* PageNavigator::built_data_center() const { return source().built_data_center(); }

ExportSnapshot PageNavigator::export_snapshot() const { return source().export_snapshot(); }

OutputCenterPage* PageNavigator::built_output_center() const { return source().built_output_center(); }

OutputCenterPage* PageNavigator::output_center() { return source().output_center(); }

void PageNavigator::focus_printing_center() { source().focus_printing_center(); }

void PageNavigator::refresh_start_center() { source().refresh_start_center(); }

bool PageNavigator::start_center_shown() const { return pages_.currentIndex() == StartCenterIndex; }

std::function<void()> PageNavigator::remember_shown_page() {
  // Index and context are copied now, so later navigation does not change what is restored: from
  // the data center, that is index 3 and "Adatok". The function holds this navigator and must not
  // be called after it is gone. It restores neither the header item nor the status line.
  return [this, previous_page = pages_.currentIndex(), previous_context = current_context_] {
    // An empty stack reports -1, which names no page to return to.
    if (previous_page >= 0) pages_.setCurrentIndex(previous_page);
    current_context_ = previous_context;
  };
}

bool PageNavigator::return_to_running_wizard() {
  if (!wizard_workspace_) return false;
  // The wizard page has to be in the stack already, as setCurrentWidget only selects among its
  // widgets.
  pages_.setCurrentWidget(wizard_workspace_);
  return true;
}

void PageNavigator::show_class_data() {
  show_data_center();
  data_center()->show_section(QStringLiteral("classes"));
}

bool PageNavigator::planning_runs() const { return source().planning_runs(); }

void PageNavigator::forget_planning() { source().forget_planning(); }

}  // namespace zorvek
