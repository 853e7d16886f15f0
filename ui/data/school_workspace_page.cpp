/*
 * Puts five pages behind a row of tabs and keeps the tab, the visible page and its data in step.
 * One list of keys fixes the order; the labels and the pages are matched to it by index during
 * construction, and a map then leads from key to page. A click on a tab goes through
 * show_subsection(), which refreshes the page before showing it. Refresh and create requests go to
 * the page on top of the stack, while a width change goes to all five.
 */
#include "ui/data/school_workspace_page.h"

#include "ui/data/school_basics_page.h"
#include "ui/data/site_travel_times_page.h"
#include "ui/data/structure_page.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace zorvek {

// The order here is binding: tab_labels() and the array of pages in the constructor are read with
// the same indexes. A new key needs an entry at the same position in both.
const QStringList SchoolWorkspacePage::KEYS = {QStringLiteral("basics"), QStringLiteral("branches"), QStringLiteral("sites"),
                                               QStringLiteral("travel"), QStringLiteral("profiles")};

namespace {

struct TabLabels {
  QString full;
  QString short_label;
};

// The array is built on the first call and shared afterwards, so the returned reference stays
// valid.
const std::array<TabLabels, 5>& tab_labels() {
  static const std::array<TabLabels, 5> labels{{{QStringLiteral("Alapadatok"), QStringLiteral("Alapadatok")},
                                                {QStringLiteral("Intézményegységek"), QStringLiteral("Egységek")},
                                                {QStringLiteral("Feladatellátási helyek"), QStringLiteral("Helyszínek")},
                                                {QStringLiteral("Utazási idők"), QStringLiteral("Utazási idők")},
                                                {QStringLiteral("Órarendi profilok"), QStringLiteral("Profilok")}}};
  return labels;
}

// The first template takes nine colours, and the focus rule is a second template that counts from
// %1 again, so each is filled before they are joined. The focus rule stands last so that its
// border wins on a tab that is both checked and focused.
QString tabs_style() {
  const auto c = [](QLatin1String token) { return QString(token); };
  return QStringLiteral(
             "QFrame#SchoolSectionTabsShell { background: %1; border: 1px solid %2; border-radius: 12px; }"
             "QWidget#SchoolSectionTabs { background: transparent; border: none; }"
             "QPushButton#SchoolSectionTabButton { background: transparent; color: %3; border: none; border-radius: 9px;"
             " padding: 0 16px; font-size: 13px; font-weight: 500; }"
             "QPushButton#SchoolSectionTabButton:hover { background: %4; color: %5; }"
             "QPushButton#SchoolSectionTabButton:checked { background: %6; color: %7; border: 1px solid %8;"
             " border-bottom: 2px solid %9; font-weight: 600; }")
      .arg(c(COLORS.muted), c(COLORS.border_soft), c(COLORS.text_secondary), c(COLORS.hover), c(COLORS.text_primary),
           c(COLORS.panel), c(COLORS.teal_700), c(COLORS.border_default), c(COLORS.teal_600)) +
         QStringLiteral("QPushButton#SchoolSectionTabButton:focus { border: 1px solid %1; }").arg(c(COLORS.border_focus));
}

}  // namespace

SchoolWorkspacePage::SchoolWorkspacePage(MasterDataService* service, MasterDataSession session, bool prompts,
                                         QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("SchoolWorkspacePage"));
  setStyleSheet(tabs_style());
  basics_page = new SchoolBasicsPage(service, prompts);
  branches_page = new StructurePage(service, QStringLiteral("branches"), session, prompts);
  // This list page gets no session, unlike the other two.
  sites_page = new StructurePage(service, QStringLiteral("sites"), nullptr, prompts);
  travel_page = new SiteTravelTimesPage(service, session, prompts);
  profiles_page = new StructurePage(service, QStringLiteral("profiles"), session, prompts);
  // Must follow the order of KEYS. The pages have no parent yet; the stack takes them over when
  // they are added below.
  const std::array<QWidget*, 5> ordered{basics_page, branches_page, sites_page, travel_page, profiles_page};

  auto* root = vertical_box(this, {0, 0, 0, 0}, 0);
  auto* tab_row = horizontal_box(nullptr, {22, 10, 22, 0}, 0);
  tabs_shell = named(new QFrame(), QStringLiteral("SchoolSectionTabsShell"));
  auto* shell_layout = horizontal_box(tabs_shell, {4, 4, 4, 4}, 2);
  QList<std::pair<QString, QString>> items;
  for (qsizetype index = 0; index < KEYS.size(); ++index) items.push_back({KEYS[index], tab_labels()[static_cast<std::size_t>(index)].full});
  tabs = named(new SegmentedControl(items), QStringLiteral("SchoolSectionTabs"));
  tabs->setFixedHeight(42);
  shell_layout->addWidget(tabs);
  tab_row->addWidget(tabs_shell, 1);
  tab_row->addStretch(1);
  root->addLayout(tab_row);
  stack = new QStackedWidget();
  root->addWidget(stack, 1);

  for (qsizetype index = 0; index < KEYS.size(); ++index) {
    const QString& key = KEYS[index];
    QWidget* page = ordered[static_cast<std::size_t>(index)];
    pages.insert(key, page);
    stack->addWidget(page);
    QPushButton* button = tabs->button(key);
    button->setObjectName(QStringLiteral("SchoolSectionTabButton"));
    button->setMinimumWidth(112);
    button->setFixedHeight(34);
    // The handler captures its own copy of the key, so each button keeps the key of its own page.
    connect(button, &QPushButton::clicked, this,
            [this, key] { run_guarded("SchoolWorkspacePage::tab", [&] { show_subsection(key); }); });
  }
  // Comes last because it needs the filled map, the buttons and the stack.
  show_subsection(QStringLiteral("basics"));
}

bool SchoolWorkspacePage::show_subsection(const QString& key) {
  // An unknown key gives a null pointer, and the return comes before any tab or page is touched.
  QWidget* page = pages.value(key);
  if (page == nullptr) return false;
  // Checking the button in code does not emit clicked, so this does not call the method a second
  // time.
  tabs->button(key)->setChecked(true);
  if (page == basics_page) {
    basics_page->refresh();
  } else if (page == travel_page) {
    travel_page->refresh();
  } else {
    // The cast holds because, apart from the basics and travel pages handled above, the map
    // contains only StructurePage objects. A page of another type needs its own branch here and in
    // refresh().
    static_cast<StructurePage*>(page)->refresh();
  }
  stack->setCurrentWidget(page);
  return true;
}

// Searches the map backwards, from page to key, and falls back to "basics" if the current widget
// is not in it.
QString SchoolWorkspacePage::current_key() const { return pages.key(stack->currentWidget(), QStringLiteral("basics")); }

void SchoolWorkspacePage::refresh() {
  QWidget* page = stack->currentWidget();
  if (page == nullptr || page == basics_page) {
    basics_page->refresh();
  } else if (page == travel_page) {
    travel_page->refresh();
  } else {
    static_cast<StructurePage*>(page)->refresh();
  }
}

bool SchoolWorkspacePage::create_current_entity() {
  QWidget* page = stack->currentWidget();
  if (page == branches_page || page == sites_page || page == profiles_page) {
    return static_cast<StructurePage*>(page)->create_entity();
  }
  return false;
}

void SchoolWorkspacePage::apply_width_mode(int width) {
  const bool compact = responsive_policy.is_compact(width);
  for (qsizetype index = 0; index < KEYS.size(); ++index) {
    const TabLabels& labels = tab_labels()[static_cast<std::size_t>(index)];
    QPushButton* button = tabs->button(KEYS[index]);
    button->setText(compact ? labels.short_label : labels.full);
    // The accessible name keeps the full label even when the button shows the short one.
    button->setAccessibleName(labels.full);
    // Never narrower than its label: the row of tabs gives up its free space first.
    button->setMaximumWidth(QWIDGETSIZE_MAX);
    // The size hint depends on the text, so it is read after the new label is set. In compact mode
    // a hint of 100 gives a minimum of 100 and a maximum of 150; in full mode a hint of 240 raises
    // both to 240.
    button->setMinimumWidth(std::max(compact ? 92 : 132, button->sizeHint().width()));
    button->setMaximumWidth(std::max(compact ? 150 : 220, button->minimumWidth()));
  }
  tabs_shell->setMaximumWidth(compact ? 760 : 980);
  // Hidden pages are adjusted too, so a later tab switch shows a page already laid out for this
  // width.
  basics_page->apply_width_mode(width);
  branches_page->apply_width_mode(width);
  sites_page->apply_width_mode(width);
  travel_page->apply_width_mode(width);
  profiles_page->apply_width_mode(width);
}

}  // namespace zorvek
