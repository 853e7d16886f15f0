/*
 * Lays out the search field beside a filter button whose menu picks one card category, and passes
 * both choices to the card model. The model holds the truth: menu clicks and typing write to it,
 * and refresh() reads category and counts back into check marks, tips and the accessible
 * description.
 */
#include "ui/timetable/lesson_card_search_bar.h"

#include "editing_session/lesson_card_model.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/text_fields.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>

namespace zorvek {

namespace {

// The key is what the model knows, the label is shown in the menu, and the wording begins the
// tooltip sentence.
struct Category {
  const char* key;
  const char* label;
  const char* wording;
};
constexpr Category CATEGORIES[] = {{"all", "Mind", "Minden"},
                                   {"direct", "Osztály", "Osztályhoz tartozó"},
                                   {"group", "Csoport", "Csoporthoz tartozó"},
                                   {"pending", "A/B", "A vagy B hetet igénylő"}};

// An unknown key is shown as it is, so the tooltip still names the active filter.
QString category_label(const QString& key) {
  for (const Category& category : CATEGORIES) {
    if (key == QLatin1String(category.key)) return QString::fromUtf8(category.label);
  }
  return key;
}

}  // namespace

// The caller creates the search field, but adding it to the layout makes row_ its parent, so
// hiding the row hides the field too.
LessonCardSearchBar::LessonCardSearchBar(QWidget& panel, SearchField& search, LessonCardModel& model)
    : model_(model) {
  row_ = named(new QWidget(&panel), QStringLiteral("LessonCardSearchBar"));
  QHBoxLayout* row = horizontal_box(row_, {0, 0, 0, 0}, 6);
  search.setAccessibleName(QStringLiteral("Órakártyák keresése"));
  filter_button_ = new IconButton(QStringLiteral("filter"), QStringLiteral("Órakártyák típusának szűrése"), row_);
  auto* category_menu = new QMenu(filter_button_);
  category_menu->setAccessibleName(QStringLiteral("Órakártyák típusának szűrése"));
  auto* group = new QActionGroup(category_menu);
  group->setExclusive(true);
  for (const Category& category : CATEGORIES) {
    QAction* action = category_menu->addAction(QString::fromUtf8(category.label));
    action->setCheckable(true);
    action->setChecked(QLatin1String(category.key) == QLatin1String("all"));
    group->addAction(action);
    const QString key = QString::fromLatin1(category.key);
    category_actions_.insert(key, action);
    // triggered comes from a person's choice and not from setChecked(), so refresh() can set the
    // check marks without writing the category back to the model.
    connect(action, &QAction::triggered, this,
            [this, key] { run_guarded("LessonCardPanel category", [&] { model_.set_category(key); }); });
  }
  category_menu->addSeparator();
  // Kept out of the exclusive group, so it can be checked along with any category. Its text and
  // behaviour are left to whoever takes excluded_action().
  excluded_action_ = category_menu->addAction(QString());
  excluded_action_->setCheckable(true);
  filter_button_->setMenu(category_menu);
  filter_button_->setPopupMode(QToolButton::InstantPopup);
  row->addWidget(&search, 1);
  row->addWidget(filter_button_);
  connect(&search, &QLineEdit::textChanged, this, [this](const QString& text) {
    run_guarded("LessonCardPanel search", [&] { model_.set_query(text); });
  });
}

// Checking the action does not emit triggered, so the model has to be told separately. The lookup
// relies on "all" staying in CATEGORIES, as a missing key would give a null action.
void LessonCardSearchBar::reset_category() {
  category_actions_.value(QStringLiteral("all"))->setChecked(true);
  model_.set_category(QStringLiteral("all"));
}

void LessonCardSearchBar::refresh(const QString& exclusion_hint) {
  const QMap<QString, int> counts = model_.category_counts();
  for (const Category& category : CATEGORIES) {
    const QString key = QString::fromLatin1(category.key);
    QAction* action = category_actions_.value(key);
    // With 12 cards under "direct" this reads "Osztályhoz tartozó órakártyák (12 db)"; a category
    // missing from the counts shows 0.
    const QString tip = QStringLiteral("%1 órakártyák (%2 db)")
                            .arg(QString::fromUtf8(category.wording), QString::number(counts.value(key)));
    action->setText(QString::fromUtf8(category.label));
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setChecked(model_.category() == key);
  }
  const QString active_label = category_label(model_.category());
  // Passing both texts in one arg() call fills them in a single pass, so a percent sign and digit
  // inside the first is not taken for a placeholder.
  filter_button_->setToolTip(QStringLiteral("Kártyatípus: %1 · %2").arg(active_label, exclusion_hint));
  filter_button_->setAccessibleDescription(
      QStringLiteral("Aktív kártyatípus-szűrő: %1. %2.").arg(active_label, exclusion_hint));
}

}  // namespace zorvek
