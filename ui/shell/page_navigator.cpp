// The page stack of the main window: lazy pages and the showing of each workspace.
#include "ui/shell/page_navigator.h"

#include "ui/data/data_center_page.h"
#include "ui/data/relationships_workspace.h"
#include "ui/data/school_workspace_page.h"
#include "ui/import/import_center_page.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/rules/checks_page.h"
#include "ui_system/window_feedback.h"

#include <QStackedWidget>

namespace zorvek {

namespace {

const QString EDITOR_STATUS = QStringLiteral(
    "Szerkesztő · Válassz órakártyát, majd célcellát · J: hely ajánlása · Enter: elhelyezés · N: következő kártya");

}  // namespace

PageNavigator::PageNavigator(WindowFeedback& feedback, PageNavigatorWindow window)
    : feedback_(feedback), window_(std::make_unique<PageNavigatorWindow>(std::move(window))) {}

PageNavigator::~PageNavigator() = default;

QWidget* PageNavigator::page(PageIndex index) const { return window_->pages->widget(index); }

void PageNavigator::insert_placeholder(PageIndex index, const QString& name) {
  auto* placeholder = new QWidget(window_->pages);
  placeholder->setObjectName(name);
  unbuilt_pages_.set(index);
  window_->pages->insertWidget(index, placeholder);
}

QWidget* PageNavigator::lazy_page(PageIndex index) {
  QStackedWidget* pages = window_->pages;
  QWidget* placeholder = pages->widget(index);
  if (!unbuilt_pages_.test(index)) return placeholder;
  QWidget* built = window_->build_page(index);
  const bool was_current = pages->currentWidget() == placeholder;
  pages->removeWidget(placeholder);
  pages->insertWidget(index, built);
  if (was_current) pages->setCurrentWidget(built);
  placeholder->deleteLater();
  unbuilt_pages_.reset(index);
  return built;
}

QString PageNavigator::help_topic() const {
  if (window_->wizard_workspace()) return QStringLiteral("Új projekt · Adatbetöltés");
  if (window_->pages->currentIndex() == AutomaticPlanningIndex) return QStringLiteral("Tervezés");
  return current_context_;
}

void PageNavigator::show_page(PageIndex index, const QString& context, const QString& navigation,
                              const QString& status) {
  window_->hide_toolbar();
  lazy_page(index);
  window_->pages->setCurrentIndex(index);
  current_context_ = context;
  window_->select_navigation(navigation);
  feedback_.show_status(status, 0);
}

void PageNavigator::set_primary_context(const QString& name) {
  if (name == QStringLiteral("Főmenü")) {
    show_start_center();
    return;
  }
  if (!window_->has_project()) {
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
    if (name == QStringLiteral("Órarend")) show_editor();
    current_context_ = name;
    feedback_.show_status(QStringLiteral("%1 · Projektmunkatér").arg(name), 0);
  }
}

bool PageNavigator::show_editor() {
  if (!window_->has_project()) {
    show_start_center();
    return false;
  }
  // Leaving the planning page for the editor ends what it planned for the earlier state.
  if (page_built(AutomaticPlanningIndex) && window_->pages->currentWidget() == page(AutomaticPlanningIndex)) {
    window_->forget_automatic_planning();
  }
  show_page(EditorIndex, QStringLiteral("Órarend"), QStringLiteral("Órarend"), EDITOR_STATUS);
  window_->editor_shown();
  return true;
}

// The overview command opens the editor's full view.
bool PageNavigator::show_overview() {
  if (!window_->open_full_view()) return false;
  feedback_.show_status(QStringLiteral("Teljes nézet · Minden osztály, tanár, tantárgy vagy terem egy táblában"), 0);
  return true;
}

bool PageNavigator::show_start_center() {
  window_->refresh_start_center();
  show_page(StartCenterIndex, QStringLiteral("Kezdőlap"), QStringLiteral("Főmenü"),
            QStringLiteral("Kezdőlap · Projektközpont"));
  return true;
}

bool PageNavigator::show_data_center() {
  window_->data_center()->refresh(window_->has_project());
  show_page(DataCenterIndex, QStringLiteral("Adatok"), QStringLiteral("Adatok"), window_->data_center_status());
  return true;
}

bool PageNavigator::show_site_travel_times() {
  if (!window_->has_project()) return false;
  show_data_center();
  DataCenterPage* data_center = window_->data_center();
  if (!data_center->show_section(QStringLiteral("school"))) return false;
  data_center->school_page->show_subsection(QStringLiteral("travel"));
  return true;
}

bool PageNavigator::show_lesson_card_manager() {
  if (!window_->has_project()) {
    show_start_center();
    return false;
  }
  window_->data_center()->show_section(QStringLiteral("lesson_cards"));
  show_page(DataCenterIndex, QStringLiteral("Adatok"), QStringLiteral("Adatok"), window_->data_center_status());
  return true;
}

bool PageNavigator::show_import_center() {
  window_->import_center()->refresh(window_->has_project());
  show_page(ImportCenterIndex, QStringLiteral("Importközpont"), QStringLiteral("Adatok"),
            QStringLiteral("Importközpont · KRÉTA törzsadatok és tantárgyfelosztás"));
  return true;
}

bool PageNavigator::show_relationships() {
  if (!window_->has_project()) {
    show_start_center();
    return false;
  }
  show_page(RelationshipsIndex, QStringLiteral("Kapcsolatok"), QStringLiteral("Kapcsolatok"),
            QStringLiteral("Kapcsolatok · Órarendi szabályok"));
  window_->relationships_workspace()->refresh();
  return true;
}

bool PageNavigator::show_checks() {
  if (!window_->has_project()) {
    show_start_center();
    return false;
  }
  window_->checks_page()->refresh();
  show_page(ChecksIndex, QStringLiteral("Ellenőrzések"), QStringLiteral("Ellenőrzések"),
            QStringLiteral("Ellenőrzések · Problémaközpont"));
  return true;
}

bool PageNavigator::show_checks_and_run() {
  if (!show_checks()) return false;
  window_->checks_page()->rerun();
  return true;
}

bool PageNavigator::show_output_center(const QString& mode) {
  if (!window_->has_project()) {
    show_start_center();
    feedback_.show_status(QStringLiteral("A művelethez előbb nyiss meg vagy hozz létre projektet"), 5000);
    return false;
  }
  const bool print = mode == QStringLiteral("print");
  const QString context = print ? QStringLiteral("Nyomtatás") : QStringLiteral("Export");
  current_context_ = context;
  QWidget* page = lazy_page(print ? PrintingCenterIndex : OutputCenterIndex);
  window_->hide_toolbar();
  window_->pages->setCurrentWidget(page);
  window_->select_navigation(context);
  window_->refresh_output_page(print);
  feedback_.show_status(print ? QStringLiteral("Nyomtatás · A4/A3 előnézetek, PDF-ek és nyomtatási csomagok")
                              : QStringLiteral("Export · Órarend exportálása XLSX-be"),
                        0);
  return true;
}

void PageNavigator::show_automatic_planning(const QString& mode) {
  QWidget* workspace = lazy_page(AutomaticPlanningIndex);
  if (auto* planning = qobject_cast<AutomaticPlanningWorkspace*>(workspace)) {
    planning->set_mode(mode);
    planning->refresh_context();
    planning->apply_width_mode(window_->pages->width(), true);
  }
  window_->pages->setCurrentWidget(workspace);
  window_->hide_toolbar();
  current_context_ = QStringLiteral("Órarend");
  window_->select_navigation(QStringLiteral("Órarend"));
}

}  // namespace zorvek
