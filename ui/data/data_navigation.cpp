/*
 * Builds the section bar of the data center, together with the small header, search and filter
 * widgets its list pages use. The table in items() drives the bar: its constructor makes one
 * checkable button for each entry and turns a click into sectionRequested with that entry's key.
 * The owner answers with select(), which sets the checked state of the buttons and shows or hides
 * the action widgets that belong to the lesson cards. Each button redraws its icon and texts from
 * its own toggled signal, so changing the checked state is enough to restyle it.
 */
#include "ui/data/data_navigation.h"

#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zorvek {

DataSectionHeader::DataSectionHeader(const QString& title_text, const QString& subtitle_text, QWidget* parent)
    : PageHeader(title_text, subtitle_text, parent) {
  setObjectName(QStringLiteral("DataSectionHeader"));
  // The title and subtitle used here are the labels inherited from PageHeader; the parameters
  // carry the _text suffix so that they do not hide them.
  title->setObjectName(QStringLiteral("DataPageTitle"));
  subtitle->setObjectName(QStringLiteral("DataPageSubtitle"));
  subtitle->setWordWrap(true);
}

DataNavButton::DataNavButton(const QString& key_, const QString& title, const QString& subtitle,
                             const QString& icon_kind, QWidget* parent)
    : QToolButton(parent),
      key(key_),
      title_text(title),
      subtitle_text(subtitle),
      navigation_icon{.semantic_key = icon_kind, .label = title, .role = IconRole::SecondaryNavigation} {
  setObjectName(QStringLiteral("DataNavButton"));
  setCheckable(true);
  setAutoRaise(true);
  setFocusPolicy(Qt::StrongFocus);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setText(title);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  set_compact(false);
  // A new button is already unchecked, so no toggled signal would come to set the first icon and
  // texts; this call does it.
  apply_state(false);
  connect(this, &QToolButton::toggled, this,
          [this](bool checked) { run_guarded("DataNavButton::toggled", [&] { apply_state(checked); }); });
}

void DataNavButton::apply_state(bool checked) {
  navigation_icon.apply(this, checked);
  // The binding writes its own texts; the button keeps the ones that name its section.
  setToolTip(QStringLiteral("%1 – %2").arg(title_text, subtitle_text));
  // The two-argument arg() fills both places in one pass, so a percent sign in a title cannot be
  // taken for the second place.
  setAccessibleName(QStringLiteral("%1. %2").arg(title_text, subtitle_text));
  setAccessibleDescription(checked ? QStringLiteral("Aktív Adatok navigációs cél")
                                   : QStringLiteral("Adatok navigációs cél"));
}

// The width may vary within the range while the height is fixed: 82 to 126 by 46 when compact,
// otherwise 96 to 148 by 48. The property is set before repolish(), because style sheet rules that
// select on a property are not evaluated again just because it changed.
void DataNavButton::set_compact(bool compact) {
  setMinimumWidth(compact ? 82 : 96);
  setMaximumWidth(compact ? 126 : 148);
  setFixedHeight(compact ? 46 : 48);
  setProperty("compact", compact);
  repolish(this);
}

const std::array<DataNavItem, 7>& DataSecondaryNavigation::items() {
  // The order here is the order of the buttons in the row. The key identifies the section and the
  // last field names the icon; they differ for the lesson cards, which use the "timetable" icon.
  static const std::array<DataNavItem, 7> table{{
      {QStringLiteral("teachers"), QStringLiteral("Tanárok"), QStringLiteral("Pedagógusok kezelése"),
       QStringLiteral("teachers")},
      {QStringLiteral("classes"), QStringLiteral("Osztályok"), QStringLiteral("Osztályok és évfolyamok"),
       QStringLiteral("classes")},
      {QStringLiteral("groups"), QStringLiteral("Csoportok"), QStringLiteral("Csoportok és bontások"),
       QStringLiteral("groups")},
      {QStringLiteral("subjects"), QStringLiteral("Tantárgyak"), QStringLiteral("Tantárgyak kezelése"),
       QStringLiteral("subjects")},
      {QStringLiteral("rooms"), QStringLiteral("Termek"), QStringLiteral("Termek és helyiségek"),
       QStringLiteral("rooms")},
      {QStringLiteral("lesson_cards"), QStringLiteral("Órakártyák"), QStringLiteral("Tanítási feladatok és órák"),
       QStringLiteral("timetable")},
      {QStringLiteral("school"), QStringLiteral("Iskola"), QStringLiteral("Intézményi beállítások"),
       QStringLiteral("school")},
  }};
  return table;
}

DataSecondaryNavigation::DataSecondaryNavigation(QWidget* parent) : QFrame(parent), row_(new QHBoxLayout(this)) {
  setObjectName(QStringLiteral("DataTopNavigation"));
  setAccessibleName(QStringLiteral("Adatok munkaterület szekciói"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(60);
  row_->setContentsMargins(10, 6, 14, 6);
  row_->setSpacing(4);
  for (const DataNavItem& item : items()) {
    auto* button = new DataNavButton(item.key, item.label, item.subtitle, item.icon, this);
    buttons.insert(item.key, button);
    row_->addWidget(button);
    // Qt flips a checkable button before it emits clicked, so a click on the section already shown
    // unchecks its button. The owner therefore has to call select() after each request, also when
    // the section stays the same.
    connect(button, &QToolButton::clicked, this, [this, key = item.key] { emit sectionRequested(key); });
  }
  row_->addStretch(1);
  auto* import_center = new SecondaryButton(QStringLiteral("Importközpont"), this);
  import_center->setObjectName(QStringLiteral("DataImportCenterButton"));
  import_center->set_icon_kind(QStringLiteral("import"));
  import_center->setAccessibleDescription(
      QStringLiteral("KRÉTA törzsadatok, tantárgyfelosztás vagy beillesztett táblázat betöltése az Importközpontban"));
  import_center->setToolTip(QStringLiteral("Importközpont · KRÉTA törzsadatok és tantárgyfelosztás"));
  row_->addWidget(import_center);
  import_center_button = import_center;
  connect(import_center, &QPushButton::clicked, this, &DataSecondaryNavigation::importCenterRequested);
  // Runs after the loop, since sync_action_visibility() looks up the "lesson_cards" button and
  // dereferences it without a check.
  select(QStringLiteral("teachers"));
  apply_width_mode(1600);
}

void DataSecondaryNavigation::select(const QString& key) {
  // A key that matches no button leaves them all unchecked. Only buttons whose state really
  // changes emit toggled and redraw themselves.
  for (DataNavButton* button : std::as_const(buttons)) button->setChecked(button->key == key);
  sync_action_visibility();
}

void DataSecondaryNavigation::sync_action_visibility() {
  const bool shown = buttons.value(QStringLiteral("lesson_cards"))->isChecked();
  for (QWidget* widget : std::as_const(action_widgets)) widget->setVisible(shown);
}

void DataSecondaryNavigation::set_action_widgets(const QList<QWidget*>& widgets) {
  if (widgets == action_widgets) return;
  // Taking a widget out of the row does not change its parent, so the old ones stay children of
  // the bar and must be hidden explicitly.
  for (QWidget* widget : std::as_const(action_widgets)) {
    row_->removeWidget(widget);
    widget->hide();
  }
  action_widgets = widgets;
  action_widget = widgets.isEmpty() ? nullptr : widgets.back();
  // The widgets land after the stretch and the import center button, at the far right in list
  // order. The bar becomes their parent; the final sync decides whether they show, because
  // setParent() hides a widget.
  for (QWidget* widget : widgets) {
    widget->setParent(this);
    widget->setMinimumWidth(132);
    row_->addWidget(widget);
  }
  sync_action_visibility();
}

void DataSecondaryNavigation::apply_width_mode(int width) {
  // The threshold itself counts as wide: 1199 gives the compact bar, 1200 the normal one.
  compact_ = width < COMPACT_BELOW;
  for (DataNavButton* button : std::as_const(buttons)) button->set_compact(compact_);
  setProperty("compact", compact_);
  repolish(this);
}

MasterDataSearchBar::MasterDataSearchBar(const QString& placeholder, QWidget* parent) : SearchField(placeholder, parent) {
  setObjectName(QStringLiteral("MasterDataSearch"));
  setAccessibleName(QStringLiteral("Keresés a tanárok között"));
}

MasterDataFilterBar::MasterDataFilterBar(QWidget* parent) : FilterBar(parent), body_layout(new QHBoxLayout(this)) {
  setObjectName(QStringLiteral("MasterDataFilterBar"));
  body_layout->setContentsMargins(0, 0, 0, 0);
  body_layout->setSpacing(10);
}

}  // namespace zorvek
