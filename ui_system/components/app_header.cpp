/*
 * Builds the window's header from left to right: navigation, a stretch, a separator, the save
 * state with its menu, the profile button and the help button. It carries out no command itself;
 * clicks and menu choices leave as signals for the host. In return the host hands in project,
 * status, profiles and width through update_project, update_status, configure_profiles and
 * apply_width_mode. Names are stored whole and cut again for display whenever the name or the
 * width changes. Looks that depend on state are set as dynamic properties, each followed by a
 * repolish.
 */
#include "ui_system/components/app_header.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/menu_text.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/repolish.h"
#include "ui_system/elapsed_ms.h"
#include "ui_system/metrics.h"
#include "ui_system/tokens.h"

#include <QAction>
#include <QActionGroup>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace zorvek {

namespace {

// The comparison is strict: a window of 1179 px shows icons alone, one of 1180 px shows icons with
// text.
constexpr int COMPACT_NAVIGATION_BELOW = 1180;
// From this window width on the profile button shows longer profile names whole.
constexpr int WIDE_PROFILE_FROM = 1600;

// Compares the exact wording. Any other status counts as saved and gets the success look, so a new
// text for unsaved work has to be added here.
bool is_unsaved_status(const QString& status) {
  return status == QStringLiteral("Mentetlen módosítások") || status == QStringLiteral("Nincs mentve");
}

// A navigation button that keeps its own width bounds through every polish: the stylesheet's
// minimum and maximum widths count the padding as well and would otherwise replace them.
class PrimaryNavButton : public QToolButton {
 public:
  using QToolButton::QToolButton;

  void set_width_bounds(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    apply_bounds();
  }

 protected:
  bool event(QEvent* event) override {
    const bool handled = QToolButton::event(event);
    // Both events arrive after the style has polished the button, so the bounds set here replace
    // the widths that the style sheet has just applied.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
      apply_bounds();
    }
    return handled;
  }

 private:
  void apply_bounds() {
    // Zero means that no bounds were given yet; applying a maximum of 0 would leave the button
    // without any width.
    if (minimum_ > 0) {
      setMinimumWidth(minimum_);
      setMaximumWidth(maximum_);
    }
  }

  int minimum_ = 0;
  int maximum_ = 0;
};

}  // namespace

// The first text is the key used by signals and lookups, the second the label on screen. They
// differ in the first row, where "Főmenü" is shown as "Kezdőlap", so a label must not be passed
// where a name is expected.
const QList<NavItem>& nav_items() {
  static const QList<NavItem> items{
      {QStringLiteral("Főmenü"), QStringLiteral("Kezdőlap"), QStringLiteral("home")},
      {QStringLiteral("Órarend"), QStringLiteral("Órarend"), QStringLiteral("timetable")},
      {QStringLiteral("Adatok"), QStringLiteral("Adatok"), QStringLiteral("data")},
      {QStringLiteral("Kapcsolatok"), QStringLiteral("Kapcsolatok"), QStringLiteral("relationships")},
      {QStringLiteral("Ellenőrzések"), QStringLiteral("Ellenőrzések"), QStringLiteral("checks")},
      {QStringLiteral("Export"), QStringLiteral("Export"), QStringLiteral("publish")},
      {QStringLiteral("Nyomtatás"), QStringLiteral("Nyomtatás"), QStringLiteral("print")},
  };
  return items;
}

// A name without an entry comes back unchanged, so the caller always has some text to show.
QString nav_label(const QString& name) {
  for (const NavItem& item : nav_items()) {
    if (item.name == name) {
      return item.label;
    }
  }
  return name;
}

// C++ initialises members in the order of their declaration in the class, not in the order of this
// list. status_widget and about_button have to be declared before the menus and labels that take
// them as parent.
AppHeader::AppHeader(QWidget* parent)
    : QWidget(parent),
      layout(new QHBoxLayout(this)),
      group(new QButtonGroup(this)),
      status_widget(new QToolButton(this)),
      save_status_menu(new QMenu(status_widget)),
      profile_button(new QToolButton(this)),
      about_button(new QToolButton(this)),
      help_menu(new QMenu(about_button)),
      school_year_label(plain_label(QStringLiteral("HeaderSchoolYear"), this)),
      project_name_label(plain_label(QStringLiteral("HeaderProjectName"), this)),
      context_separator(new QFrame(this)),
      save_state_icon(plain_label(QStringLiteral("HeaderSaveStateIcon"), status_widget)),
      save_state_text(plain_label(QStringLiteral("HeaderSaveStateText"), status_widget)) {
  QElapsedTimer clock;
  clock.start();
  setObjectName(QStringLiteral("ZorvekAppHeader"));
  setAttribute(Qt::WA_StyledBackground);
  setFixedHeight(CONTROLS.primary_header);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout->setContentsMargins(SPACING.x3, 0, SPACING.x4, 0);
  layout->setSpacing(SPACING.x1);

  // Each build call appends to the layout, so the order of these calls is the order on screen; the
  // stretch pushes everything after it to the right edge.
  build_navigation();
  layout->addStretch(1);
  context_separator->setObjectName(QStringLiteral("ZorvekContextSeparator"));
  context_separator->setFrameShape(QFrame::VLine);
  context_separator->setFrameShadow(QFrame::Plain);
  context_separator->setFixedSize(9, 28);
  layout->addWidget(context_separator);
  build_save_state();
  build_profile_button();
  build_help_button();

  // Kept for the header's accessible name and the host; never laid out or shown.
  school_year_label->setText(QStringLiteral("2026/2027"));
  school_year_label->setAccessibleName(QStringLiteral("Tanév: 2026/2027"));
  school_year_label->hide();
  project_name_label->setMinimumWidth(72);
  project_name_label->setMaximumWidth(200);
  project_name_label->setTextInteractionFlags(Qt::NoTextInteraction);
  project_name_label->hide();
  elide_project_name();

  update_status(QStringLiteral("Nincs mentve"));
  last_render_time_ms_ = elapsed_ms(clock);
}

void AppHeader::build_navigation() {
  group->setExclusive(true);
  for (const NavItem& item : nav_items()) {
    auto* button = named(new PrimaryNavButton(this), QStringLiteral("ZorvekPrimaryNavButton"));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    button->setText(item.label);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setProperty("nav_name", item.name);
    button->setProperty("compact", false);
    button->setProperty("active", false);
    // Taken before the append, this is the button's position in both lists. The toggled handler
    // keeps it for good, so entries must not be removed or reordered later. Both lists need their
    // entry before update_navigation_button reads them.
    const qsizetype index = buttons_.size();
    buttons_.append({item.name, button});
    navigation_icons_.append(ZorvekNavigationIcon{item.icon_key, item.label});
    update_navigation_button(index, false);
    // In an exclusive group toggled fires for the button that gains the check and for the one that
    // loses it, which is how the old button gets its normal look back.
    connect(button, &QToolButton::toggled, this, [this, index](bool checked) {
      run_guarded("AppHeader navigation state", [&] { update_navigation_button(index, checked); });
    });
    // clicked comes from the user and not from setChecked, so selecting a page in code reports
    // nothing. It also comes when the current button is pressed again, where toggled stays silent.
    connect(button, &QToolButton::clicked, this, [this, name = item.name] { emit navigationChanged(name); });
    group->addButton(button);
    layout->addWidget(button);
  }
  // Comes after the loop, when the handlers are connected, so that the first button gets its
  // active look through toggled. No navigationChanged is emitted for it.
  buttons_.first().second->setChecked(true);
}

void AppHeader::build_save_state() {
  status_widget->setObjectName(QStringLiteral("HeaderSaveState"));
  status_widget->setPopupMode(QToolButton::InstantPopup);
  status_widget->setFixedHeight(32);
  status_widget->setFocusPolicy(Qt::TabFocus);
  status_widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  // These margins and this spacing, 4 + 4 + 4 px, are the 12 px that update_status adds to the
  // button's width; change them together.
  auto* row = horizontal_box(status_widget, {4, 0, 4, 0}, 4);
  save_state_icon->setFixedSize(8, 8);
  save_state_icon->setAccessibleName(QStringLiteral("Mentési állapot jelzőpont"));
  for (QLabel* label : {save_state_icon, save_state_text}) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  row->addWidget(save_state_icon, 0, Qt::AlignVCenter);
  row->addWidget(save_state_text, 0, Qt::AlignVCenter);

  save_status_menu->setAccessibleName(QStringLiteral("Mentési műveletek"));
  save_status_menu->setToolTipsVisible(true);
  save_as_action = save_status_menu->addAction(inline_icon(QStringLiteral("saveas")), QStringLiteral("Mentés másként"));
  save_as_action->setToolTip(QStringLiteral("A projekt mentése új fájlnéven"));
  // The same key as the toolbar's "Mentés másként" row, so the host can treat both alike.
  connect(save_as_action, &QAction::triggered, this, [this] { emit projectCommandRequested(QStringLiteral("save_as")); });
  restore_backup_action =
      save_status_menu->addAction(inline_icon(QStringLiteral("undo")), QStringLiteral("Korábbi állapot visszaállítása"));
  restore_backup_action->setToolTip(QStringLiteral("Egy automatikus mentés előtti, ellenőrzött állapot visszaállítása"));
  connect(restore_backup_action, &QAction::triggered, this,
          [this] { emit projectCommandRequested(QStringLiteral("restore_backup")); });
  status_widget->setMenu(save_status_menu);
  layout->addWidget(status_widget);
}

void AppHeader::build_profile_button() {
  profile_button->setObjectName(QStringLiteral("ZorvekHeaderProfileButton"));
  profile_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  profile_button->setPopupMode(QToolButton::InstantPopup);
  profile_button->setIcon(zorvek_icon(QStringLiteral("calendar"), IconRole::Inline, QString(COLORS.header_accent)));
  profile_button->setIconSize(QSize(15, 15));
  profile_button->setFixedHeight(32);
  profile_button->setMinimumWidth(118);
  profile_button->setMaximumWidth(180);
  profile_button->setFocusPolicy(Qt::TabFocus);
  profile_button->setAccessibleName(QStringLiteral("Órarendi profil"));
  profile_button->setToolTip(QStringLiteral("Órarendi profil váltása"));
  // Stays hidden, and takes no room in the layout, until configure_profiles finds more than one
  // active profile.
  profile_button->hide();
  layout->addWidget(profile_button);
}

void AppHeader::build_help_button() {
  about_button->setObjectName(QStringLiteral("ZorvekHeaderAboutButton"));
  about_button->setIcon(zorvek_icon(QStringLiteral("help"), IconRole::Inline, QString(COLORS.header_accent)));
  about_button->setIconSize(QSize(18, 18));
  about_button->setFixedSize(32, 32);
  about_button->setFocusPolicy(Qt::TabFocus);
  about_button->setPopupMode(QToolButton::InstantPopup);
  about_button->setToolTip(QStringLiteral("Súgó"));
  about_button->setAccessibleName(QStringLiteral("Súgó"));

  help_menu->setObjectName(QStringLiteral("ZorvekHeaderHelpMenu"));
  help_menu->setAccessibleName(QStringLiteral("Súgó menü"));
  help_menu->setToolTipsVisible(true);
  auto add_entry = [this](const QString& icon_key, const QString& text, const QString& name) {
    QAction* action = help_menu->addAction(inline_icon(icon_key), text);
    action->setObjectName(name);
    return action;
  };
  contextual_help_action = add_entry(QStringLiteral("help"), QStringLiteral("Segítség ezen az oldalon"),
                                     QStringLiteral("ZorvekContextualHelpAction"));
  contextual_help_action->setToolTip(QStringLiteral("Kereshető, beépített súgó · F1"));
  help_menu->addSeparator();
  demo_projects_action =
      add_entry(QStringLiteral("calendar"), QStringLiteral("Demóprojektek"), QStringLiteral("ZorvekDemoProjectsAction"));
  update_check_action = add_entry(QStringLiteral("check"), QStringLiteral("Frissítések keresése"),
                                  QStringLiteral("ZorvekCheckForUpdatesAction"));
  help_menu->addSeparator();
  about_action = add_entry(QStringLiteral("info"), QStringLiteral("Névjegy"), QStringLiteral("ZorvekAboutAction"));
  connect(contextual_help_action, &QAction::triggered, this, &AppHeader::contextualHelpRequested);
  connect(demo_projects_action, &QAction::triggered, this, &AppHeader::demoProjectsRequested);
  connect(update_check_action, &QAction::triggered, this, &AppHeader::updateCheckRequested);
  connect(about_action, &QAction::triggered, this, &AppHeader::aboutRequested);
  about_button->setMenu(help_menu);
  layout->addWidget(about_button);
}

// Returns null for an unknown name, which select_navigation relies on to ignore such a name.
QToolButton* AppHeader::button(const QString& name) const {
  for (const auto& [button_name, nav_button] : buttons_) {
    if (button_name == name) {
      return nav_button;
    }
  }
  return nullptr;
}

void AppHeader::update_navigation_button(qsizetype index, bool checked) {
  QElapsedTimer clock;
  clock.start();
  QToolButton* nav_button = buttons_.at(index).second;
  navigation_icons_.at(index).apply(nav_button, checked);
  nav_button->setProperty("active", checked);
  repolish(nav_button);
  // Comes after repolish, because polishing may bring back the style sheet's own widths.
  fit_navigation_width(index);
  last_tab_update_time_ms_ = elapsed_ms(clock);
}

// Changes the checked button and its look without emitting navigationChanged, so the host can call
// it while handling that signal without starting a loop.
void AppHeader::select_navigation(const QString& name) {
  if (QToolButton* target = button(name)) {
    target->setChecked(true);
  }
}

void AppHeader::insert_before_help(QWidget* widget) {
  widget->setParent(this);
  // The help button's position is looked up at each call, so widgets inserted one after another
  // stand in the order of the calls, the last one directly before help.
  layout->insertWidget(layout->indexOf(about_button), widget);
}

// Takes the window's width, with a negative one counted as 0, and brings the whole header in line
// with it. It can be called again with the same width, as it sets everything anew from stored
// names and keeps no earlier width.
void AppHeader::apply_width_mode(int width) {
  QElapsedTimer clock;
  clock.start();
  navigation_compact_ = std::max(0, width) < COMPACT_NAVIGATION_BELOW;
  for (qsizetype index = 0; index < buttons_.size(); ++index) {
    QToolButton* nav_button = buttons_[index].second;
    const QString label = nav_label(buttons_[index].first);
    nav_button->setProperty("compact", navigation_compact_);
    nav_button->setToolButtonStyle(navigation_compact_ ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    // With icons alone the label is no longer visible, so the tooltip and the accessible name have
    // to carry it.
    nav_button->setToolTip(label);
    nav_button->setAccessibleName(label);
    repolish(nav_button);
    fit_navigation_width(index);
  }
  school_year_label->hide();
  project_name_label->hide();
  context_separator->show();
  elide_project_name();
  // A wide window has room for a schedule profile's whole name ("Gimnáziumi csengetési rend").
  profile_button->setMaximumWidth(std::max(0, width) >= WIDE_PROFILE_FROM ? 300 : 180);
  // Has to follow the new maximum, from which it works out the room: 300 - 48 = 252 px for the
  // name in a window of 1600 px or more, 180 - 48 = 132 px below that.
  elide_profile_name();
  last_responsive_time_ms_ = elapsed_ms(clock);
}

// The cast holds because build_navigation puts nothing but PrimaryNavButton objects into buttons_.
// Compact buttons are 44 to 48 px wide, the others 64 to 122, and "Ellenőrzések", the label with
// the most letters, may reach 140.
void AppHeader::fit_navigation_width(qsizetype index) {
  auto* nav_button = static_cast<PrimaryNavButton*>(buttons_[index].second);
  const bool wider = buttons_[index].first == QStringLiteral("Ellenőrzések");
  nav_button->set_width_bounds(navigation_compact_ ? 44 : 64, navigation_compact_ ? 48 : (wider ? 140 : 122));
}

void AppHeader::update_status(const QString& status) {
  const QString state = is_unsaved_status(status) ? QStringLiteral("warning") : QStringLiteral("success");
  save_state_icon->setProperty("state", state);
  save_state_text->setProperty("state", state);
  save_state_text->setText(status);
  const int text_width = save_state_text->fontMetrics().horizontalAdvance(status) + 2;
  save_state_text->setMinimumWidth(text_width);
  // The button's own size hint comes from its text and icon and not from labels laid out inside
  // it, so the width is added up by hand. A text of 100 px gives 102 + 8 + 12 = 122 px.
  status_widget->setMinimumWidth(text_width + save_state_icon->width() + 12);
  save_state_text->setAccessibleName(QStringLiteral("Mentési állapot: %1").arg(status));
  status_widget->setAccessibleName(QStringLiteral("Mentési állapot: %1. Mentési műveletek").arg(status));
  status_widget->setAccessibleDescription(QStringLiteral("Kattintásra megnyitja a mentési műveletek menüjét."));
  status_widget->setToolTip(QStringLiteral("Mentési állapot: %1 · Kattintás: mentési műveletek").arg(status));
  repolish(save_state_text);
  repolish(save_state_icon);
}

void AppHeader::elide_profile_name() {
  // The icon, the menu arrow and the padding take this much of the button.
  constexpr int BUTTON_FRAME = 48;
  const int room = std::max(0, profile_button->maximumWidth() - BUTTON_FRAME);
  // The name is cut first and made menu-safe afterwards; the other way round, the cut could fall
  // inside something that menu_safe_text has changed.
  profile_button->setText(
      menu_safe_text(profile_button->fontMetrics().elidedText(full_profile_name_, Qt::ElideRight, room)));
}

// The label holds the cut text, so the whole name is kept in full_project_name_ and offered
// through the tooltip and the accessible name. With a maximum of 200 px the text gets 196.
void AppHeader::elide_project_name() {
  const int room = std::max(0, project_name_label->maximumWidth() - 4);
  project_name_label->setText(project_name_label->fontMetrics().elidedText(full_project_name_, Qt::ElideRight, room));
  project_name_label->setToolTip(full_project_name_);
  project_name_label->setAccessibleName(QStringLiteral("Projekt neve: %1").arg(full_project_name_));
}

void AppHeader::update_project(const QString& school_year, const QString& project_name, const QString& status,
                               bool unsaved) {
  has_project_ = true;
  school_year_label->setText(school_year);
  school_year_label->setAccessibleName(QStringLiteral("Tanév: %1").arg(school_year));
  full_project_name_ = project_name;
  elide_project_name();

  // update_status writes a general accessible description, so it has to run before the one with
  // the project's kind is set below.
  update_status(status);
  status_widget->show();
  save_as_action->setEnabled(true);
  // Here unsaved means a new project that has no file yet, as the text below says, and not pending
  // changes, which the status text reports. Restoring an earlier state is offered only for a
  // project opened from a file.
  restore_backup_action->setEnabled(!unsaved);
  const QString project_kind = unsaved ? QStringLiteral("új, még fájlba nem mentett") : QStringLiteral("megnyitott");
  status_widget->setAccessibleDescription(
      QStringLiteral("%1 projekt. Kattintásra megnyitja a Mentés másként és a Korábbi állapot visszaállítása "
                     "műveletek menüjét.")
          .arg(project_kind));
  setAccessibleName(QStringList{school_year, project_name, status}.join(QStringLiteral(", ")));
}

// Hides the status button as a whole and also disables its two actions. update_project undoes both
// when a project is opened.
void AppHeader::show_no_project() {
  has_project_ = false;
  school_year_label->clear();
  school_year_label->setAccessibleName(QStringLiteral("Nincs aktív tanév"));
  full_project_name_ = QStringLiteral("Nincs megnyitott projekt");
  elide_project_name();
  save_state_text->clear();
  status_widget->hide();
  save_as_action->setEnabled(false);
  restore_backup_action->setEnabled(false);
  setAccessibleName(QStringLiteral("Nincs megnyitott projekt"));
  // update_project does not bring this button back; after opening a project that takes a call of
  // configure_profiles.
  profile_button->hide();
}

void AppHeader::configure_profiles(const std::vector<ProfileChoice>& profiles, const QString& selected_profile_id) {
  // These point into the caller's vector and are valid during this call only, which is why the
  // menu handlers below copy the id.
  std::vector<const ProfileChoice*> active;
  for (const ProfileChoice& profile : profiles) {
    if (profile.active) {
      active.push_back(&profile);
    }
  }
  // With one active profile or none there is nothing to choose. The earlier menu stays on the
  // hidden button until a later call replaces it.
  if (active.size() <= 1) {
    profile_button->hide();
    return;
  }

  auto* menu = new QMenu(profile_button);
  auto* choices = new QActionGroup(menu);
  choices->setExclusive(true);
  // Stands when the selected id is not among the active profiles: the button then shows the first
  // active name, while no entry in the menu is checked.
  QString selected_name = active.front()->name;
  for (const ProfileChoice* profile : active) {
    QAction* entry = menu->addAction(menu_safe_text(profile->name));
    entry->setCheckable(true);
    entry->setChecked(profile->id == selected_profile_id);
    choices->addAction(entry);
    if (profile->id == selected_profile_id) {
      selected_name = profile->name;
    }
    // triggered follows the user's choice and not setChecked, so building the menu emits no
    // profileChanged.
    connect(entry, &QAction::triggered, this, [this, id = profile->id] { emit profileChanged(id); });
  }
  // setMenu does not take ownership, so the old menu must be fetched before it is replaced, or it
  // would pile up as a child of the button. It is deleted later because this call may come from
  // one of its own entries, through profileChanged. Its action group is its child and goes with
  // it.
  QMenu* previous = profile_button->menu();
  profile_button->setMenu(menu);
  if (previous != nullptr) {
    previous->deleteLater();
  }
  full_profile_name_ = selected_name;
  elide_profile_name();
  // The button may show the name cut short, so the tooltip and the description carry it whole.
  profile_button->setToolTip(QStringLiteral("Órarendi profil: %1").arg(selected_name));
  profile_button->setAccessibleDescription(QStringLiteral("Aktív órarendi profil: %1").arg(selected_name));
  profile_button->show();
}

}  // namespace zorvek
