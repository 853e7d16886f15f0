/*
 * Lets the user pick several classes through toggle buttons, grade shortcuts and removable chips,
 * all backed by one hidden list whose check states are the selection. A class button changes its
 * list entry, and itemChanged then leads to entry_changed; chips and grade buttons go through
 * set_selected_ids, which ends in the same method. That method updates buttons and chips before it
 * emits selectionChanged. Signal blockers keep these updates from feeding back into the list.
 * set_items replaces the entries and rebuilds the buttons; searching hides entries and buttons
 * without touching the selection.
 */
#include "ui/import/group_source_class_selector.h"

#include "sorting/hungarian_natural_key.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/deferred_widget_removal.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/text_fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace zorvek {

namespace {

constexpr int CLASS_COLUMNS = 8;
constexpr int GRADE_COLUMNS = 8;
constexpr int CHIP_COLUMNS = 4;
const QString CONTEXT_SEPARATOR = QStringLiteral(" · ");
const QString INACTIVE_TIP = QStringLiteral("Az inaktív osztály új kapcsolatként nem választható.");

// Reduces a text to case-folded letters and digits, so that 9.A and 9/a both become 9a and compare
// equal.
QString letters_and_digits(const QString& text) {
  QString kept;
  for (const QChar character : text.toCaseFolded()) {
    if (character.isLetterOrNumber()) kept.append(character);
  }
  return kept;
}

// The class code, unless it merely repeats the name.
QString visible_context(const GroupSourceClassChoice& item) {
  // The first part is the code when the class has one; otherwise it is the branch or site name.
  // For the label 9.A and the text 9a · Gimnázium both sides reduce to 9a, so nothing is added to
  // the label.
  const QString context = item.supporting_text.section(CONTEXT_SEPARATOR, 0, 0);
  return letters_and_digits(context) == letters_and_digits(item.label) ? QString() : context;
}

void delete_later(QList<QToolButton*>& buttons) {
  // Removal is deferred because a chip's own click leads here through remove_class and
  // refresh_chips, while that chip is still delivering its signal. Clearing the list at once keeps
  // later code from reaching the outgoing buttons.
  for (QToolButton* button : buttons) remove_widget_later(button);
  buttons.clear();
}

QToolButton* tool_button(const QString& object_name, const QString& text, QWidget* parent) {
  auto* button = named(new QToolButton(parent), object_name);
  button->setText(text);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

QGridLayout* grid(int horizontal, int vertical, int columns) {
  auto* layout = new QGridLayout();
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setHorizontalSpacing(horizontal);
  layout->setVerticalSpacing(vertical);
  // Equal stretch keeps the columns equally wide even when a row is partly filled. With 0 columns,
  // as for the chips, no stretch is set.
  for (int column = 0; column < columns; ++column) layout->setColumnStretch(column, 1);
  return layout;
}

}  // namespace

std::optional<int> class_grade_number(const NamedEntity& school_class) {
  static const QRegularExpression LONE_NUMBER(QStringLiteral("(?<!\\d)(\\d{1,2})(?!\\d)"));
  // The first non-blank text of grade label, code and name is the one examined. If it holds no
  // suitable number the result is empty, even when a later text has one.
  const QString& source = !school_class.grade_label.trimmed().isEmpty() ? school_class.grade_label
                          : !school_class.code.trimmed().isEmpty()      ? school_class.code
                                                                        : school_class.name;
  // The pattern takes the first run of one or two digits that is not part of a longer number. 10.B
  // gives 10, and 2024/9 gives 9 because the four-digit run is passed over.
  const QRegularExpressionMatch match = LONE_NUMBER.match(source);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toInt();
}

std::vector<GroupSourceClassChoice> group_source_class_choices(const ProjectAggregate& project) {
  std::vector<GroupSourceClassChoice> choices;
  for (const auto& [id, school_class] : project.classes) {
    QStringList context;
    // The code goes first because visible_context reads the first part of the joined text.
    if (!school_class.code.trimmed().isEmpty()) context.append(school_class.code.trimmed());
    if (const auto branch_id = project.class_branch_id(school_class.id)) {
      if (const auto* branch = project.education_branches.find(*branch_id)) context.append(branch->name);
    }
    if (const auto* site = project.sites.find(school_class.site_id)) context.append(site->name);
    // An unnamed branch or site would otherwise leave a stray separator in the joined text.
    context.removeAll(QString());
    // Inactive classes are kept in the choices and marked, so the selector can show them disabled.
    choices.push_back({.class_id = school_class.id,
                       .label = school_class.name,
                       .supporting_text = context.join(CONTEXT_SEPARATOR),
                       .grade = class_grade_number(school_class),
                       .active = school_class.active});
  }
  std::ranges::stable_sort(choices, {}, [](const GroupSourceClassChoice& choice) { return hungarian_natural_key(choice.label); });
  return choices;
}

GroupSourceClassSelector::GroupSourceClassSelector(QWidget* parent) : SectionCard(parent) {
  setObjectName(QStringLiteral("GroupSourceClassSelector"));
  setMinimumHeight(220);
  setAccessibleName(QStringLiteral("Forrásosztályok többes kiválasztása"));
  setAccessibleDescription(QStringLiteral(
      "Keress név, kód vagy évfolyam szerint. A Szóköz kijelöl, az Enter alkalmazza a javaslatot, az Escape "
      "visszalép a táblához."));
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = vertical_box(this, {8, 5, 8, 5}, 5);

  auto* title_row = horizontal_box(nullptr, {0, 0, 0, 0}, 6);
  auto* title = named_label(QStringLiteral("Osztályok kiválasztása"), QStringLiteral("GroupSourceClassTitle"), this);
  title_row->addWidget(title);
  title_row->addStretch(1);
  apply_suggested = new SecondaryButton(QStringLiteral("Javaslat alkalmazása"), this);
  apply_suggested->setAccessibleDescription(
      QStringLiteral("A jelenlegi csoportsorhoz javasolt teljes osztályhalmazt jelöli ki."));
  apply_suggested->setFixedHeight(30);
  // The enabled state also decides whether Enter applies the suggestion in keyPressEvent, so it
  // matters beyond the look of the button.
  apply_suggested->setEnabled(false);
  apply_suggested->hide();
  clear_selection = new SecondaryButton(QStringLiteral("Kiválasztás törlése"), this);
  clear_selection->setAccessibleDescription(QStringLiteral("Törli a jelenlegi, még nem mentett osztálykijelölést."));
  clear_selection->setFixedHeight(30);
  clear_selection->hide();
  title_row->addWidget(apply_suggested);
  title_row->addWidget(clear_selection);
  layout->addLayout(title_row);

  search = new SearchField(QStringLiteral("Osztály neve vagy kódja…"), this);
  search->setAccessibleName(QStringLiteral("Forrásosztályok keresése"));
  layout->addWidget(search);

  selected_title_ = named_label(QStringLiteral("Kiválasztva"), QStringLiteral("GroupSourceClassSelectedTitle"), this);
  selected_title_->hide();
  layout->addWidget(selected_title_);
  chip_grid_ = grid(5, 4, 0);
  layout->addLayout(chip_grid_);
  empty_note_ =
      named_label(QStringLiteral("Kiválasztva: még nincs osztály."), QStringLiteral("ZorvekHelperText"), this);
  empty_note_->hide();
  layout->addWidget(empty_note_);

  class_grid_ = grid(5, 5, CLASS_COLUMNS);
  layout->addLayout(class_grid_);
  auto* grade_title = named_label(QStringLiteral("Gyors kijelölés – teljes évfolyam"),
                                  QStringLiteral("GroupSourceClassSelectedTitle"), this);
  layout->addWidget(grade_title);
  grade_grid_ = grid(6, 7, GRADE_COLUMNS);
  layout->addLayout(grade_grid_);

  // The entries carry the state; the buttons only show it.
  entries_ = named(new QListWidget(this), QStringLiteral("GroupSourceClassSelectorList"));
  entries_->setSelectionMode(QAbstractItemView::SingleSelection);
  entries_->hide();

  connect(entries_, &QListWidget::itemChanged, this,
          guarded("GroupSourceClassSelector::itemChanged", [this] { entry_changed(); }));
  // The lambda takes the text from the signal, so the filter follows each edit of the field.
  connect(search, &QLineEdit::textChanged, this,
          [this](const QString& text) { run_guarded("GroupSourceClassSelector::search", [&] { apply_search(text); }); });
  connect(apply_suggested, &QPushButton::clicked, this,
          guarded("GroupSourceClassSelector::applySuggested", [this] { apply_suggested_classes(); }));
  connect(clear_selection, &QPushButton::clicked, this,
          guarded("GroupSourceClassSelector::clear", [this] { clear(); }));
  // Sets the initial empty state. It reads the list and changes the labels and the clear button,
  // so it has to come after all of them are created.
  refresh_chips();
}

void GroupSourceClassSelector::set_items(const std::vector<GroupSourceClassChoice>& items,
                                         const QStringList& selected_ids) {
  const QSet<QString> selected(selected_ids.begin(), selected_ids.end());
  // Serves as an ordered set: grades 10, 9, 9 end up as 9, 10, which is the order of the grade
  // buttons.
  std::map<int, bool> grades;
  {
    // Keeps itemChanged from reaching entry_changed while the list is only partly filled and the
    // buttons still belong to the old entries.
    const QSignalBlocker blocker(entries_);
    entries_->clear();
    for (const GroupSourceClassChoice& item : items) {
      const QString context = visible_context(item);
      auto* entry = new QListWidgetItem(context.isEmpty() ? item.label : item.label + CONTEXT_SEPARATOR + context);
      entry->setToolTip(item.active ? item.supporting_text : INACTIVE_TIP);
      entry->setData(Qt::AccessibleTextRole,
                     item.supporting_text.isEmpty() ? item.label : item.label + QStringLiteral("; ") + item.supporting_text);
      entry->setData(IdRole, item.class_id);
      // The grade number is searchable as well, so typing 9 finds a class of grade 9 whose name
      // and context do not contain the digit. Both this text and the query are case-folded.
      QStringList search_parts{item.label, item.supporting_text, item.grade ? QString::number(*item.grade) : QString()};
      entry->setData(SearchRole, search_parts.join(QLatin1Char(' ')).toCaseFolded());
      entry->setData(GradeRole, item.grade ? QVariant(*item.grade) : QVariant());
      entry->setData(LabelRole, item.label);
      Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
      // The enabled flag is the record of whether a class is active; set_selected_ids,
      // select_grade and selectable all test it.
      if (item.active) flags |= Qt::ItemIsEnabled;
      entry->setFlags(flags);
      // An inactive class starts unchecked even when its id is among the selected ones, so it
      // drops out of the selection.
      entry->setCheckState(item.active && selected.contains(item.class_id) ? Qt::Checked : Qt::Unchecked);
      entries_->addItem(entry);
      // Inactive classes do not count, so a grade button exists only where it has something to
      // select.
      if (item.active && item.grade) grades[*item.grade] = true;
    }
  }
  grades_.clear();
  for (const auto& [grade, present] : grades) grades_.append(grade);
  // Sets the current suggestion again now that the new entries are in place.
  set_suggested_ids(QStringList(suggested_ids()));
  rebuild_class_buttons();
  rebuild_grade_buttons();
  // The current search text has to be applied after the rebuild, because the new buttons know
  // nothing of the filter.
  apply_search(search->text());
  refresh_chips();
}

// Returns the ids in list order, not in the order of clicking. Checked entries hidden by the
// search are included.
QStringList GroupSourceClassSelector::selected_ids() const {
  QStringList ids;
  for (int row = 0; row < entries_->count(); ++row) {
    const QListWidgetItem* entry = entries_->item(row);
    if (entry->checkState() == Qt::Checked) ids.append(entry->data(IdRole).toString());
  }
  return ids;
}

void GroupSourceClassSelector::set_selected_ids(const QStringList& ids) {
  const QSet<QString> wanted(ids.begin(), ids.end());
  {
    // Without the blocker, changing the selection from A, B to C would run entry_changed three
    // times, twice with a half-made selection. The single call at the end replaces those, and it
    // emits selectionChanged even if nothing changed.
    const QSignalBlocker blocker(entries_);
    for (int row = 0; row < entries_->count(); ++row) {
      QListWidgetItem* entry = entries_->item(row);
      // Unknown ids match no entry and inactive classes stay unchecked, so both are dropped
      // silently.
      const bool check = (entry->flags() & Qt::ItemIsEnabled) && wanted.contains(entry->data(IdRole).toString());
      entry->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    }
  }
  entry_changed();
}

bool GroupSourceClassSelector::selectable(const QString& class_id) const {
  const QListWidgetItem* entry = entry_for(class_id);
  return entry != nullptr && (entry->flags() & Qt::ItemIsEnabled);
}

void GroupSourceClassSelector::select_grade(int grade) {
  // Starts from the present selection, so a grade is added to it and a second click does not
  // remove it. Ids that occur twice are merged by the set in set_selected_ids.
  QStringList ids = selected_ids();
  for (int row = 0; row < entries_->count(); ++row) {
    const QListWidgetItem* entry = entries_->item(row);
    const QVariant entry_grade = entry->data(GradeRole);
    if ((entry->flags() & Qt::ItemIsEnabled) && entry_grade.isValid() && entry_grade.toInt() == grade) {
      ids.append(entry->data(IdRole).toString());
    }
  }
  set_selected_ids(ids);
}

QList<QToolButton*> GroupSourceClassSelector::chips() const { return chips_; }

void GroupSourceClassSelector::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  run_guarded("GroupSourceClassSelector::keyPressEvent", [&] {
    // Enter is taken only while a suggestion can be applied; otherwise it goes to the base class.
    // Qt also passes on keys that a focused child leaves unhandled.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && apply_suggested->isEnabled()) {
      apply_suggested_classes();
      handled = true;
    } else if (event->key() == Qt::Key_Escape) {
      emit escapeRequested();
      handled = true;
    }
  });
  if (handled) {
    event->accept();
  } else {
    SectionCard::keyPressEvent(event);
  }
}

// Returns the first entry with the id, or null. The pointer becomes invalid when set_items clears
// the list.
QListWidgetItem* GroupSourceClassSelector::entry_for(const QString& class_id) const {
  for (int row = 0; row < entries_->count(); ++row) {
    if (entries_->item(row)->data(IdRole).toString() == class_id) return entries_->item(row);
  }
  return nullptr;
}

void GroupSourceClassSelector::rebuild_class_buttons() {
  // delete_later empties just this copy of the buttons, so the map needs its own clear.
  QList<QToolButton*> old = class_buttons_.values();
  delete_later(old);
  class_buttons_.clear();
  for (int row = 0; row < entries_->count(); ++row) {
    QListWidgetItem* entry = entries_->item(row);
    const QString id = entry->data(IdRole).toString();
    auto* button = tool_button(QStringLiteral("GroupClassChoiceButton"), entry->data(LabelRole).toString(), this);
    button->setCheckable(true);
    button->setToolTip(entry->toolTip());
    button->setEnabled(entry->flags() & Qt::ItemIsEnabled);
    // The state is set before the signal is connected, so building a button does not write back to
    // the list.
    button->setChecked(entry->checkState() == Qt::Checked);
    // Entry 10 goes to row 1, column 2 with eight columns.
    class_grid_->addWidget(button, row / CLASS_COLUMNS, row % CLASS_COLUMNS);
    class_buttons_.insert(id, button);
    // Captures the id and looks the entry up on each toggle, because a captured entry pointer
    // would not survive a refill of the list.
    connect(button, &QToolButton::toggled, this, [this, id](bool checked) {
      run_guarded("GroupSourceClassSelector::classToggled", [&] {
        if (QListWidgetItem* target = entry_for(id)) target->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
      });
    });
  }
  sync_class_buttons();
}

void GroupSourceClassSelector::rebuild_grade_buttons() {
  delete_later(grade_buttons_);
  for (int index = 0; index < grades_.size(); ++index) {
    const int grade = grades_.at(index);
    auto* button = tool_button(QStringLiteral("GroupGradeQuickButton"), QStringLiteral("%1. évf.").arg(grade), this);
    button->setFixedHeight(30);
    button->setAccessibleName(QStringLiteral("Az %1. évfolyam összes aktív osztályának kijelölése").arg(grade));
    grade_grid_->addWidget(button, index / GRADE_COLUMNS, index % GRADE_COLUMNS);
    grade_buttons_.append(button);
    connect(button, &QToolButton::clicked, this,
            [this, grade] { run_guarded("GroupSourceClassSelector::grade", [&] { select_grade(grade); }); });
  }
}

void GroupSourceClassSelector::entry_changed() {
  // Buttons and chips are brought up to date first, so a listener of selectionChanged finds the
  // whole widget consistent.
  sync_class_buttons();
  refresh_chips();
  emit selectionChanged();
}

void GroupSourceClassSelector::sync_class_buttons() {
  for (int row = 0; row < entries_->count(); ++row) {
    const QListWidgetItem* entry = entries_->item(row);
    QToolButton* button = class_buttons_.value(entry->data(IdRole).toString());
    if (button == nullptr) continue;
    const bool checked = entry->checkState() == Qt::Checked;
    {
      // An unblocked setChecked would emit toggled and write to the list again in the middle of
      // the synchronisation.
      const QSignalBlocker blocker(button);
      button->setChecked(checked);
    }
    // The accessible name carries the state in words, so it has to be renewed with every change.
    button->setAccessibleName(QStringLiteral("%1 osztály %2")
                                  .arg(entry->data(LabelRole).toString(),
                                       checked ? QStringLiteral("kijelölve") : QStringLiteral("nincs kijelölve")));
  }
}

void GroupSourceClassSelector::refresh_chips() {
  delete_later(chips_);
  const QStringList chosen = selected_ids();
  empty_note_->setVisible(chosen.isEmpty());
  selected_title_->setVisible(!chosen.isEmpty());
  clear_selection->setVisible(!chosen.isEmpty());
  for (const QString& id : chosen) {
    // The lookup cannot return null here, since the id was just read from these entries.
    const QString label = entry_for(id)->data(LabelRole).toString();
    auto* chip = tool_button(QStringLiteral("GroupSourceClassChip"), label + QStringLiteral("  ×"), this);
    chip->setAccessibleName(QStringLiteral("%1 eltávolítása a kiválasztott osztályok közül").arg(label));
    // The size before appending is the new chip's index: the fifth chip has position 4 and opens
    // row 1 at column 0.
    const auto position = chips_.size();
    chip_grid_->addWidget(chip, static_cast<int>(position / CHIP_COLUMNS), static_cast<int>(position % CHIP_COLUMNS));
    chips_.append(chip);
    connect(chip, &QToolButton::clicked, this,
            [this, id] { run_guarded("GroupSourceClassSelector::chip", [&] { remove_class(id); }); });
  }
}

void GroupSourceClassSelector::remove_class(const QString& class_id) {
  QStringList rest = selected_ids();
  rest.removeAll(class_id);
  // Going through set_selected_ids also unchecks the class button, rebuilds the chips and emits
  // the signal.
  set_selected_ids(rest);
}

void GroupSourceClassSelector::apply_search(const QString& text) {
  const QString query = text.trimmed().toCaseFolded();
  for (int row = 0; row < entries_->count(); ++row) {
    QListWidgetItem* entry = entries_->item(row);
    // An empty query hides nothing. Matching looks for the query anywhere in the text, so 1 also
    // finds 10 and 11.
    const bool hidden = !query.isEmpty() && !entry->data(SearchRole).toString().contains(query);
    entry->setHidden(hidden);
    // Buttons are hidden in place, so the remaining ones keep their grid cells.
    if (QToolButton* button = class_buttons_.value(entry->data(IdRole).toString())) button->setVisible(!hidden);
  }
}

}  // namespace zorvek
