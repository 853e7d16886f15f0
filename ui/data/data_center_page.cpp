/*
 * Hosts the data sections in one stack under a navigation bar and switches between them. Each
 * section is an entry in `sections_` that pairs a key with a page and callbacks to refresh, resize
 * and create, so the switching code needs no page types. show_section() is the way in to a
 * section: it remembers the key, marks the navigation, reloads the page and only then shows it.
 * The lesson-card section is added later through set_lesson_cards_page(), and place_pages() then
 * rebuilds the stack in navigation order.
 */
#include "ui/data/data_center_page.h"

#include "ui/data/classes_page.h"
#include "ui/data/data_center_no_project_page.h"
#include "ui/data/data_navigation.h"
#include "ui/data/groups_page.h"
#include "ui/data/rooms_page.h"
#include "ui/data/school_workspace_page.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teachers_page.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/page_headers.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace zorvek {

namespace {

const QString LESSON_CARDS = QStringLiteral("lesson_cards");

// The lists that carry an import button, in the order of the sheet contracts.
const QStringList& master_data_keys() {
  static const QStringList keys{QStringLiteral("teachers"), QStringLiteral("classes"), QStringLiteral("groups"),
                                QStringLiteral("subjects"), QStringLiteral("rooms")};
  return keys;
}

}  // namespace

// Built once from the navigation items, so the bar stays the single source of the order in which
// pages enter the stack.
const QStringList& DataCenterPage::section_order() {
  static const QStringList order = [] {
    QStringList keys;
    for (const DataNavItem& item : DataSecondaryNavigation::items()) keys << item.key;
    return keys;
  }();
  return order;
}

// The section pages are created as children of `stack`, so `stack` has to be declared before them
// in the class.
DataCenterPage::DataCenterPage(ProjectService& project_service_, MasterDataService& master_data_service_,
                               MasterDataSession session, bool interactive_prompts, QWidget* parent)
    : QWidget(parent),
      project_service(project_service_),
      master_data_service(master_data_service_),
      navigation(new DataSecondaryNavigation(this)),
      stack(new QStackedWidget(this)),
      teachers_page(new TeachersPage(&master_data_service, session, interactive_prompts, stack)),
      classes_page(new ClassesPage(&master_data_service, session, interactive_prompts, stack)),
      groups_page(new GroupsPage(&master_data_service, session, interactive_prompts, stack)),
      subjects_page(new SubjectsPage(&master_data_service, session, interactive_prompts, stack)),
      rooms_page(new RoomsPage(&master_data_service, session, interactive_prompts, stack)),
      school_page(new SchoolWorkspacePage(&master_data_service, session, interactive_prompts, stack)),
      no_project_page(new DataCenterNoProjectPage(stack)) {
  setObjectName(QStringLiteral("DataCenterPage"));
  // Import buttons find their contract by position, so the two lists must have equal length. This
  // compares only the counts; the order has to be kept by hand.
  if (ALL_MASTER_DATA_CONTRACTS.size() != static_cast<std::size_t>(master_data_keys().size())) {
    throw std::logic_error("the data center pairs one sheet contract with each master-data list");
  }
  auto* layout = vertical_box(this, {0, 0, 0, 0}, 0);
  layout->addWidget(navigation);
  stack->setObjectName(QStringLiteral("DataCenterContentStack"));
  layout->addWidget(stack, 1);

  add_master_section(QStringLiteral("teachers"), teachers_page, &TeachersPage::create_teacher);
  add_master_section(QStringLiteral("classes"), classes_page, &ClassesPage::create_class);
  add_master_section(QStringLiteral("groups"), groups_page, &GroupsPage::create_group);
  add_master_section(QStringLiteral("subjects"), subjects_page, &SubjectsPage::create_subject);
  add_master_section(QStringLiteral("rooms"), rooms_page, &RoomsPage::create_room);
  // Registered by hand because this page goes without an import button, which add_master_section()
  // would install.
  sections_.push_back({.key = QStringLiteral("school"),
                       .page = school_page,
                       .refresh = [this] { school_page->refresh(); },
                       .apply_width_mode = [this](int width) { school_page->apply_width_mode(width); },
                       .create = [this] { return school_page->create_current_entity(); }});
  // Needs the sections registered above. The currentChanged connection follows it, so the page
  // switches made while the stack is being filled don't reach that handler.
  place_pages();

  connect(navigation, &DataSecondaryNavigation::importCenterRequested, this, &DataCenterPage::importCenterRequested);
  connect(stack, &QStackedWidget::currentChanged, this,
          guarded("DataCenterPage::page sizes", [this] { size_by_current_page(); }));
  size_by_current_page();

  connect(navigation, &DataSecondaryNavigation::sectionRequested, this, [this](const QString& key) {
    run_guarded("DataCenterPage::section", [&] { show_section(key); });
  });
  connect(classes_page, &ClassesPage::manageGroupsRequested, this, [this](const QString& class_id) {
    run_guarded("DataCenterPage::groups_for_class", [&] { show_groups_for_class(class_id); });
  });
  connect(groups_page, &GroupsPage::openClassRequested, this, [this](const QString& class_id) {
    run_guarded("DataCenterPage::class", [&] { show_class(class_id); });
  });
  connect(no_project_page, &DataCenterNoProjectPage::newRequested, this, &DataCenterPage::newProjectRequested);
  connect(no_project_page, &DataCenterNoProjectPage::openRequested, this, &DataCenterPage::openProjectRequested);
  // Starts on the no-project page; the owner calls refresh(true) once a project is open.
  refresh(false);
}

// Registers a list page and gives it an import button. The creator comes as a member pointer
// because each page names its method differently, such as create_teacher or create_room.
template <typename Page>
void DataCenterPage::add_master_section(const QString& key, Page* page, bool (Page::*creator)()) {
  sections_.push_back({.key = key,
                       .page = page,
                       .refresh = [page] { page->refresh(); },
                       .apply_width_mode = [page](int width) { page->apply_width_mode(width); },
                       .create = [page, creator] { return (page->*creator)(); }});
  install_import_button(key, page->filters, page->new_button);
}

void DataCenterPage::install_import_button(const QString& key, MasterDataFilterBar* filters, QWidget* new_button) {
  // The key's position picks the contract: "groups" is at index 2 and takes the third one. Keys
  // outside master_data_keys() must not be passed, as they have no position.
  const MasterDataSourceContract& contract =
      ALL_MASTER_DATA_CONTRACTS.at(static_cast<std::size_t>(master_data_keys().indexOf(key)));
  auto* button = new SecondaryButton(QStringLiteral("Import"), filters);
  button->set_icon_kind(QStringLiteral("import"));
  const QString name = contract.display_name_hu.isEmpty() ? key : contract.display_name_hu;
  button->setAccessibleName(QStringLiteral("%1: %2").arg(button->text(), name));
  // The contract is captured by value, so a click does not depend on the local reference.
  connect(button, &QPushButton::clicked, this, [this, contract] { emit masterImportRequested(contract); });
  QHBoxLayout* row = filters->body_layout;
  // Puts the import button just before the page's "new" button, or at the end of the row when that
  // button is not in this layout.
  const int position = row->indexOf(new_button);
  if (position >= 0) {
    row->insertWidget(position, button);
  } else {
    row->addWidget(button);
  }
  import_buttons.insert(key, button);
}

// Empties the stack and fills it again in navigation order, so that a section registered late
// still lands in its proper place. Navigation buttons of keys without a section are hidden. The
// navigation must have a button for each key in section_order().
void DataCenterPage::place_pages() {
  // Removing pages makes the stack change its current one, so the shown page is remembered and
  // restored at the end. removeWidget() does not delete a page.
  QWidget* const current = stack->currentWidget();
  for (const Section& entry : sections_) stack->removeWidget(entry.page);
  stack->removeWidget(no_project_page);
  for (const QString& key : section_order()) {
    const Section* entry = section(key);
    navigation->buttons.value(key)->setVisible(entry != nullptr);
    if (entry) stack->addWidget(entry->page);
  }
  stack->addWidget(no_project_page);
  if (current != nullptr && stack->indexOf(current) >= 0) stack->setCurrentWidget(current);
  size_by_current_page();
}

void DataCenterPage::size_by_current_page() {
  // Only the shown section decides how narrow the data center can be: a hidden page laid out
  // for another width would otherwise keep the whole window wider than the screen.
  for (int index = 0; index < stack->count(); ++index) {
    // Ignored takes a hidden page's size hint out of the reckoning. With index 2 shown, page 2
    // gets Preferred and the rest get Ignored. Without the currentChanged connection a newly shown
    // page would keep Ignored.
    const QSizePolicy::Policy policy = index == stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    stack->widget(index)->setSizePolicy(policy, policy);
  }
}

// Adds the lesson-card page or replaces the earlier one. The old entry goes first, so the key
// stays unique in `sections_`; the old page leaves the stack but is not deleted here. Passing the
// same page again changes nothing.
void DataCenterPage::set_lesson_cards_page(LessonCardManagerPage* page) {
  if (page == lesson_cards) return;
  const auto embedded = std::find_if(sections_.begin(), sections_.end(),
                                     [](const Section& entry) { return entry.key == LESSON_CARDS; });
  if (embedded != sections_.end()) {
    stack->removeWidget(embedded->page);
    sections_.erase(embedded);
  }
  lesson_cards = page;
  // `create` is left empty, so create_in_current_section() reports that this section has no such
  // command.
  sections_.push_back({.key = LESSON_CARDS,
                       .page = page,
                       .refresh = [page] { page->refresh(); },
                       .apply_width_mode = [page](int width) { page->apply_width_mode(width); },
                       .create = {}});
  page->setParent(stack);
  // Inside the data center the section needs neither its own heading nor the way back.
  if (page->back_button) page->back_button->hide();
  if (page->heading) page->heading->hide();
  // Until its section shows, session changes only mark the manager stale.
  page->set_live(false);
  place_pages();
  if (page->create_button == nullptr) {
    navigation->set_action_widgets({});
    return;
  }
  // Made once and kept when the page is replaced, so its click is connected a single time.
  if (ttf_import_button == nullptr) {
    ttf_import_button = new SecondaryButton(QStringLiteral("TTF feltöltése"), navigation);
    ttf_import_button->set_icon_kind(QStringLiteral("import"));
    ttf_import_button->setAccessibleName(QStringLiteral("KRÉTA tantárgyfelosztás feltöltése vagy cseréje"));
    connect(ttf_import_button, &QPushButton::clicked, this, &DataCenterPage::ttfImportRequested);
  }
  navigation->set_action_widgets({ttf_import_button, page->create_button});
}

// Closing a project leaves `last_section` as it was, so opening the next one returns to the
// section shown last.
void DataCenterPage::refresh(bool has_active_project) {
  navigation->setVisible(has_active_project);
  if (!has_active_project) {
    stack->setCurrentWidget(no_project_page);
    return;
  }
  show_section(last_section);
}

// An unknown key returns false before anything has changed. sectionChanged is sent last, when the
// page is already reloaded and on screen, so listeners can ask for current_section().
bool DataCenterPage::show_section(const QString& key) {
  const Section* entry = section(key);
  if (entry == nullptr) return false;
  last_section = key;
  navigation->show();
  navigation->select(key);
  // Every switch reloads the section, so it never shows stale data and needs no change
  // notices while hidden.
  entry->refresh();
  stack->setCurrentWidget(entry->page);
  emit sectionChanged(key);
  return true;
}

// The class is selected after the switch, because show_section() reloads the list and the
// selection has to be made in the new rows. False means either no such section or a failed
// selection.
bool DataCenterPage::show_class(const QString& class_id) {
  if (!show_section(QStringLiteral("classes"))) return false;
  return classes_page->select_class(class_id);
}

bool DataCenterPage::show_groups_for_class(const QString& class_id) {
  if (!show_section(QStringLiteral("groups"))) return false;
  groups_page->set_source_class_filter(class_id);
  return true;
}

// Hidden sections are adapted too, so they already have the right layout when they are shown
// later.
void DataCenterPage::apply_width_mode(int window_width) {
  navigation->apply_width_mode(window_width);
  for (const Section& entry : sections_) entry.apply_width_mode(window_width);
  // The lesson-card manager shows its create button again whenever it adapts; in the bar it
  // belongs to the lesson-card section alone.
  navigation->select(selected_navigation_key());
}

// Goes by the page on screen, not by the navigation. While the no-project page shows, the key is
// empty.
QString DataCenterPage::current_section() const {
  for (const Section& entry : sections_) {
    if (entry.page == stack->currentWidget()) return entry.key;
  }
  return {};
}

// Three outcomes: no value when the shown page has no create command, otherwise the true or false
// that the command returned.
std::optional<bool> DataCenterPage::create_in_current_section() {
  const Section* entry = section(current_section());
  if (entry == nullptr || !entry->create) return std::nullopt;
  return entry->create();
}

QWidget* DataCenterPage::page(const QString& key) const {
  const Section* entry = section(key);
  return entry ? entry->page : nullptr;
}

QStringList DataCenterPage::section_keys() const {
  QStringList keys;
  for (const Section& entry : sections_) keys << entry.key;
  return keys;
}

// The pointer leads into `sections_`, so use it at once rather than keep it across a call that
// adds or removes a section.
const DataCenterPage::Section* DataCenterPage::section(const QString& key) const {
  const auto found =
      std::find_if(sections_.begin(), sections_.end(), [&](const Section& entry) { return entry.key == key; });
  return found == sections_.end() ? nullptr : &*found;
}

// Reads the checked button rather than the stack, so the mark in the bar can be set again even
// while the no-project page is shown. The key is empty when no button is checked.
QString DataCenterPage::selected_navigation_key() const {
  for (auto button = navigation->buttons.cbegin(); button != navigation->buttons.cend(); ++button) {
    if (button.value()->isChecked()) return button.key();
  }
  return {};
}

}  // namespace zorvek
