#pragma once

#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "ui/data/master_data_session.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QStackedWidget;

namespace zorvek {

class ClassesPage;
class DataCenterNoProjectPage;
class DataSecondaryNavigation;
class GroupsPage;
class LessonCardManagerPage;
class MasterDataFilterBar;
class MasterDataService;
class ProjectService;
class RoomsPage;
class SchoolWorkspacePage;
class SecondaryButton;
class SubjectsPage;
class TeachersPage;

// The "Adatok" page of the main window: the section bar above one stack that holds the
// master-data lists, the embedded lesson-card manager and the school section, and the
// no-project page while no project is open. It keeps no project data of its own: every switch
// refreshes the section shown from the open project, and a hidden section does no work. The
// lists write through the services and the session; imports and project commands leave as
// requests for the main window.
class DataCenterPage : public QWidget {
  Q_OBJECT

 public:
  // The section keys in the order of the navigation and of the stack.
  static const QStringList& section_order();

  DataCenterPage(ProjectService& project_service, MasterDataService& master_data_service,
                 MasterDataSession session = nullptr, bool interactive_prompts = true, QWidget* parent = nullptr);

  // Embeds the lesson-card manager as the "lesson_cards" section, in front of the school
  // section; its create button moves into the section bar beside "TTF feltöltése". A second
  // call with another page puts that one in the first one's place.
  void set_lesson_cards_page(LessonCardManagerPage* page);
  // Without a project the no-project page shows and the section bar hides; with one the
  // section last used opens again.
  void refresh(bool has_active_project);
  // Switches to the section and refreshes it from the project; false, with nothing changed,
  // for a key without a page. Emits sectionChanged also when the section already shows.
  bool show_section(const QString& key);
  // The classes section with that class selected.
  bool show_class(const QString& class_id);
  // The groups section filtered to the groups made of that class's students.
  bool show_groups_for_class(const QString& class_id);
  // The host passes the main window's width, not its own.
  void apply_width_mode(int window_width);
  // The key of the section shown, empty while the no-project page shows.
  QString current_section() const;
  // Runs the create operation of the section shown and gives its result; none where the
  // section has no such operation (the lesson cards) or no section shows.
  std::optional<bool> create_in_current_section();
  // The page of a section, or none; the keys of the sections that have a page, in the order
  // they were added (the lesson cards come last).
  QWidget* page(const QString& key) const;
  QStringList section_keys() const;

  ProjectService& project_service;
  MasterDataService& master_data_service;
  // Survives project changes, so the data center reopens where the user left it.
  QString last_section = QStringLiteral("teachers");
  DataSecondaryNavigation* const navigation;
  QStackedWidget* const stack;
  TeachersPage* const teachers_page;
  ClassesPage* const classes_page;
  GroupsPage* const groups_page;
  SubjectsPage* const subjects_page;
  RoomsPage* const rooms_page;
  SchoolWorkspacePage* const school_page;
  LessonCardManagerPage* lesson_cards = nullptr;
  DataCenterNoProjectPage* const no_project_page;
  // The import button of each master-data list, by section key.
  QHash<QString, SecondaryButton*> import_buttons;
  SecondaryButton* ttf_import_button = nullptr;

 signals:
  void newProjectRequested();
  void openProjectRequested();
  void sectionChanged(const QString& key);
  void masterImportRequested(const MasterDataSourceContract& contract);
  void ttfImportRequested();
  void importCenterRequested();

 private:
  struct Section {
    QString key;
    QWidget* page = nullptr;
    std::function<void()> refresh;
    std::function<void(int)> apply_width_mode;
    std::function<bool()> create;
  };

  template <typename Page>
  void add_master_section(const QString& key, Page* page, bool (Page::*creator)());
  // "Import" just left of the list's new-entity button, carrying the list's sheet contract.
  void install_import_button(const QString& key, MasterDataFilterBar* filters, QWidget* new_button);
  // Puts each page into the stack in section order, the no-project page last.
  void place_pages();
  void size_by_current_page();
  const Section* section(const QString& key) const;
  QString selected_navigation_key() const;

  std::vector<Section> sections_;
};

}  // namespace zorvek
