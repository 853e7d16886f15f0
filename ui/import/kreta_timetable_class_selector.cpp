/*
 * Shows classes as check rows in a grid, with a text search, a grade filter and a count of the
 * selection. The selection lives in the check boxes themselves, so a row that a filter hides stays
 * selected. A change of search or grade runs apply_filter(), which hides or shows the rows and
 * then lets reflow_rows() place the visible ones; a resize of the viewport runs reflow_rows()
 * alone. A user's toggle and set_selected_ids() both end in selection_changed(), which updating_
 * silences during bulk changes so that one change gives one signal.
 */
#include "ui/import/kreta_timetable_class_selector.h"

#include "domain/folded_text.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/deferred_widget_removal.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/theme/style_template.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace zorvek {

namespace {

// Also the number of grid columns whose stretch reflow_rows() resets, so no column beyond this may
// be used.
constexpr int MAX_COLUMNS = 6;
constexpr int GRID_SPACING = 4;
constexpr int MIN_COLUMN_WIDTH = 104;
constexpr int CONTROL_HEIGHT = 28;
constexpr int CHECKBOX_SIDE = 22;
// What a row needs beside its label: the check box, the spacing and the row's side margins.
constexpr int ROW_LABEL_ALLOWANCE = 38;
// The row's layout keeps 3 px above and below and the stylesheet border adds 1 px on each side, 8
// px in all. A change to the margins in KretaClassRow has to be followed here, or wrapped labels
// get the wrong height.
constexpr int ROW_VERTICAL_MARGINS = 8;
constexpr int MIN_ROW_HEIGHT = 28;

// The selectors match the object names set in the constructors, and the ${...} fields are filled
// before the sheet is applied. An unchecked row has a transparent border of the same width as the
// checked one, so its content does not shift when it is toggled.
constexpr char SELECTOR_STYLE[] = R"(
QFrame#KretaTimetableClassSelector { background: ${panel}; border: 1px solid ${border_default}; border-radius: 8px; }
QFrame#KretaClassRow { background: ${panel}; border: 1px solid transparent; border-radius: 5px; }
QFrame#KretaClassRow:hover { background: ${hover}; }
QFrame#KretaClassRow[checked="true"] { background: ${selected}; border-color: ${teal_500}; }
QFrame#KretaClassRow QLabel { color: ${text_primary}; background: transparent; border: none; }
QFrame#KretaClassRow QCheckBox { background: transparent; border: none; padding: 2px; spacing: 0px; }
QFrame#KretaClassRow QCheckBox:focus { border: 1px solid ${border_focus}; border-radius: 3px; }
QFrame#KretaClassRow QCheckBox::indicator { width: 16px; height: 16px; background: ${page}; border: 1px solid ${border_strong}; border-radius: 3px; }
QFrame#KretaClassRow QCheckBox::indicator:checked { image: ${url_checkbox_check}; background: ${teal_600}; border-color: ${teal_600}; }
QFrame#KretaClassRow QCheckBox::indicator:disabled { background: ${disabled_surface}; border-color: ${border_default}; }
QLabel#KretaClassGroupTitle { color: ${text_primary}; font-weight: 600; font-size: 15px; }
QLabel#KretaClassCount { color: ${teal_700}; }
QFrame#KretaTimetableClassSelector QLineEdit, QFrame#KretaTimetableClassSelector QComboBox,
QFrame#KretaTimetableClassSelector QPushButton { min-height: 26px; max-height: 26px; padding-top: 0px; padding-bottom: 0px; }
QFrame#KretaTimetableClassSelector QLineEdit QToolButton { min-height: 20px; max-height: 20px; padding: 0px; }
QScrollArea#KretaClassScroll { background: ${panel}; border: none; }
QWidget#KretaClassRows { background: ${panel}; }
)";

// The kit puts its fields back to the kit's heights on every polish; the selector's controls
// are smaller, so they take their own height again after the kit has.
template <typename Field>
class SelectorField : public Field {
 public:
  using Field::Field;

 protected:
  bool event(QEvent* event) override {
    const bool handled = Field::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
      // The explicit `this->` is needed because the base class is a template parameter.
      this->setFixedHeight(CONTROL_HEIGHT);
    }
    return handled;
  }
};

SecondaryButton* selector_button(const QString& text, QWidget* parent) {
  auto* button = new SecondaryButton(text, parent, QStringLiteral("compact"));
  button->setFixedHeight(CONTROL_HEIGHT);
  return button;
}

const QString GRADE_FILTER_TOOLTIP =
    QStringLiteral("Szűkítsd a listát évfolyamra, majd add hozzá az évfolyam összes osztályát.");

}  // namespace

// Both child pointers are const and set in the initializer list, so a row keeps the same check box
// and label for its whole life.
KretaClassRow::KretaClassRow(const QString& text, const QString& supporting_text, QWidget* parent)
    : QFrame(parent), checkbox(new QCheckBox(this)), label(new QLabel(text, this)) {
  setObjectName(QStringLiteral("KretaClassRow"));
  setProperty("checked", false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setCursor(Qt::PointingHandCursor);
  setToolTip(supporting_text.isEmpty() ? text : supporting_text);

  checkbox->setFixedSize(CHECKBOX_SIDE, CHECKBOX_SIDE);
  // The check box has no text of its own, so assistive tools learn the class name from here.
  checkbox->setAccessibleName(text);
  checkbox->setAccessibleDescription(supporting_text);
  checkbox->setCursor(Qt::PointingHandCursor);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setMinimumWidth(0);
  // An ignored width hint lets the label shrink to its column and wrap; otherwise a long class
  // name could force the column wider.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Clicks on the text belong to the row, which hands them to the check box.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* layout = horizontal_box(this, {5, 3, 5, 3}, 4);
  layout->addWidget(checkbox);
  layout->addWidget(label, 1);

  // Programmatic setChecked() emits toggled too, so the property follows every change of the box.
  // Qt does not re-evaluate property selectors by itself when a dynamic property changes, hence
  // the repolish.
  connect(checkbox, &QCheckBox::toggled, this, [this](bool checked) {
    run_guarded("KretaClassRow::toggled", [&] {
      setProperty("checked", checked);
      repolish(this);
    });
  });
}

void KretaClassRow::mousePressEvent(QMouseEvent* event) {
  // Taking the press makes the row the receiver of the release that follows.
  if (event->button() == Qt::LeftButton) {
    event->accept();
    return;
  }
  QFrame::mousePressEvent(event);
}

void KretaClassRow::mouseReleaseEvent(QMouseEvent* event) {
  // The press made this row the mouse grabber, so a release can arrive from outside it; such a
  // release toggles nothing, as with an ordinary button.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    run_guarded("KretaClassRow::mouseReleaseEvent", [this] {
      // With the focus on the box, the space key goes on from the row that was just clicked.
      checkbox->setFocus(Qt::MouseFocusReason);
      checkbox->click();
    });
    event->accept();
    return;
  }
  QFrame::mouseReleaseEvent(event);
}

KretaTimetableClassSelector::KretaTimetableClassSelector(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("KretaTimetableClassSelector"));
  setAccessibleName(QStringLiteral("A csoporthoz kapcsolódó osztályok"));
  setStyleSheet(fill_style_template(QString::fromUtf8(SELECTOR_STYLE), style_values()));

  auto* layout = vertical_box(this, {10, 10, 10, 8}, 4);

  group_title = named(new QLabel(this), QStringLiteral("KretaClassGroupTitle"));
  group_title->setTextFormat(Qt::PlainText);
  group_title->setWordWrap(true);
  // The empty name puts the prompt to choose a group into the title until the caller gives one.
  set_group_name(QString());
  layout->addWidget(group_title);

  search = new SelectorField<SearchField>(QStringLiteral("Osztály keresése…"), this, true);
  search->setAccessibleName(QStringLiteral("Osztály keresése"));
  search->setFixedHeight(CONTROL_HEIGHT);
  layout->addWidget(search);

  auto* grade_row = new QHBoxLayout();
  grade_row->setSpacing(8);
  grade_filter = new SelectorField<ComboField>(this, true);
  grade_filter->setFixedHeight(CONTROL_HEIGHT);
  grade_filter->setAccessibleName(QStringLiteral("Szűrés évfolyam szerint"));
  // The invalid QVariant marks the entry for all grades; chosen_grade() turns it into an empty
  // optional.
  grade_filter->addItem(QStringLiteral("Minden évfolyam"), QVariant());
  grade_filter->setToolTip(GRADE_FILTER_TOOLTIP);
  add_grade = selector_button(QStringLiteral("Évfolyam hozzáadása"), this);
  add_grade->setToolTip(
      QStringLiteral("Az évfolyam összes aktív osztályát hozzáadja a meglévő kijelöléshez, a kereséstől függetlenül."));
  add_grade->setEnabled(false);
  grade_row->addWidget(grade_filter, 1);
  grade_row->addWidget(add_grade);
  layout->addLayout(grade_row);

  scroll = named(new QScrollArea(this), QStringLiteral("KretaClassScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = named(new QWidget(scroll), QStringLiteral("KretaClassRows"));
  rows_layout = new QGridLayout(content);
  rows_layout->setContentsMargins(0, 0, 0, 0);
  rows_layout->setSpacing(GRID_SPACING);
  rows_layout->setAlignment(Qt::AlignTop);
  scroll->setWidget(content);
  // The columns follow the width that the rows really get.
  viewport_ = scroll->viewport();
  viewport_->installEventFilter(this);
  layout->addWidget(scroll, 1);

  // The label is a child of the rows' widget because reflow_rows() puts it into the same grid when
  // no row is shown.
  empty_label = wrapped_plain_label(QStringLiteral("ZorvekHelperText"),
                                    QStringLiteral("Nincs a keresésnek megfelelő osztály."), content);
  empty_label->hide();

  auto* footer = new QHBoxLayout();
  selected_count = named(new QLabel(this), QStringLiteral("KretaClassCount"));
  selected_count->setTextFormat(Qt::PlainText);
  // This button and clear_selection are members inherited from ClassSelection, not declared in
  // this class.
  apply_suggested = selector_button(QStringLiteral("Javaslat átvétele"), this);
  apply_suggested->hide();
  apply_suggested->setEnabled(false);
  clear_selection = selector_button(QStringLiteral("Törlés"), this);
  clear_selection->setAccessibleName(QStringLiteral("Osztálykijelölés törlése"));
  clear_selection->setToolTip(QStringLiteral("Osztálykijelölés törlése"));
  footer->addWidget(selected_count);
  footer->addStretch(1);
  footer->addWidget(apply_suggested);
  footer->addWidget(clear_selection);
  layout->addLayout(footer);

  connect(search, &QLineEdit::textChanged, this,
          guarded("KretaTimetableClassSelector search", [this] { apply_filter(); }));
  connect(grade_filter, &QComboBox::currentIndexChanged, this,
          guarded("KretaTimetableClassSelector grade", [this] { apply_filter(); }));
  connect(add_grade, &QPushButton::clicked, this,
          guarded("KretaTimetableClassSelector add grade", [this] { select_grade(chosen_grade()); }));
  connect(apply_suggested, &QPushButton::clicked, this,
          guarded("KretaTimetableClassSelector suggestion", [this] { apply_suggested_classes(); }));
  connect(clear_selection, &QPushButton::clicked, this,
          guarded("KretaTimetableClassSelector clear", [this] { clear(); }));

  // With no rows yet, these two calls set the zero-count text, disable the clear button and show
  // the empty message.
  refresh_count();
  apply_filter();
}

int KretaTimetableClassSelector::columns_for_width(int width) {
  // N columns need only N - 1 gaps, so one spacing is added to the width before dividing by 108. A
  // width of 536 gives 540 / 108 = 5 columns, while 535 gives 4. The lower bound keeps a viewport
  // of zero width at one column, which also protects the divisions by the column count in
  // reflow_rows().
  return std::max(1, std::min(MAX_COLUMNS, (width + GRID_SPACING) / (MIN_COLUMN_WIDTH + GRID_SPACING)));
}

void KretaTimetableClassSelector::set_group_name(const QString& name) {
  group_title->setText(name.isEmpty() ? QStringLiteral("Válassz egy csoportot") : name);
  group_title->setToolTip(QStringLiteral("A csoporthoz kapcsolódó osztályok"));
}

void KretaTimetableClassSelector::set_items(const std::vector<KretaClassItem>& items, const QStringList& selected_ids) {
  updating_ = true;
  for (RowEntry& old : rows_) {
    // The old row leaves the grid at once, although the widget itself is removed later.
    rows_layout->removeWidget(old.row);
    // The caller may be inside a signal of one of these rows; the row goes once it returns.
    remove_widget_later(old.row);
  }
  rows_.clear();

  const QSet<QString> selected(selected_ids.begin(), selected_ids.end());
  for (const KretaClassItem& item : items) {
    auto* class_row = new KretaClassRow(item.label, item.supporting_text, scroll->widget());
    class_row->setEnabled(item.active);
    // The box is set before the connection below exists, so the initial check reports no selection
    // change. The row's own handler was connected in its constructor, so its checked look is
    // already right. Ids of inactive items are dropped here.
    class_row->checkbox->setChecked(item.active && selected.contains(item.id));
    connect(class_row->checkbox, &QCheckBox::toggled, this,
            guarded("KretaTimetableClassSelector row", [this] { selection_changed(); }));
    rows_.push_back({.id = item.id,
                     .row = class_row,
                     .search_text = folded_text(item.label + u' ' + item.supporting_text),
                     .grade = item.grade});
  }
  rebuild_grade_filter();
  updating_ = false;

  // This has to follow the refill of rows_, because selectable() looks ids up there and the
  // suggestion keeps only those that still name enabled rows.
  set_suggested_ids(QStringList(suggested_ids()));
  // The search text survives a change of items, so the new rows are filtered by it straight away.
  apply_filter();
  refresh_count();
}

void KretaTimetableClassSelector::rebuild_grade_filter() {
  // The set drops repeated grades and puts the filter's entries in ascending order.
  std::set<int> grades;
  for (const RowEntry& row_entry : rows_) {
    if (row_entry.grade) grades.insert(*row_entry.grade);
  }
  {
    // Clearing and refilling the combo would emit currentIndexChanged and run apply_filter() on a
    // half-built list; set_items() runs it once afterwards.
    const QSignalBlocker blocker(grade_filter);
    // This must be read before clear(), which discards the current choice.
    const std::optional<int> remembered = chosen_grade();
    grade_filter->clear();
    grade_filter->addItem(QStringLiteral("Minden évfolyam"), QVariant());
    for (int grade : grades) grade_filter->addItem(QStringLiteral("%1. évfolyam").arg(grade), grade);
    const int kept = remembered ? grade_filter->findData(*remembered) : -1;
    // findData() returns -1 for a grade that no longer occurs, and the maximum turns that into
    // index 0, all grades. With grade 9 chosen, new grades 9 and 10 give index 1, while 10 and 11
    // give index 0.
    grade_filter->setCurrentIndex(std::max(0, kept));
    grade_filter->setToolTip(GRADE_FILTER_TOOLTIP);
  }
  // Without any graded item, both grade controls disappear, and the choice has already fallen back
  // to all grades.
  grade_filter->setVisible(!grades.empty());
  add_grade->setVisible(!grades.empty());
}

std::optional<int> KretaTimetableClassSelector::chosen_grade() const {
  const QVariant chosen = grade_filter->currentData();
  // Validity decides, not the number, so a grade of 0 would still count as a choice.
  if (!chosen.isValid()) return std::nullopt;
  return chosen.toInt();
}

// The pointer refers into rows_ and is valid only until set_items() rebuilds it. If two items
// share an id, the first one is found.
const KretaTimetableClassSelector::RowEntry* KretaTimetableClassSelector::entry(const QString& id) const {
  const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const RowEntry& row_entry) { return row_entry.id == id; });
  return found == rows_.end() ? nullptr : &*found;
}

KretaClassRow* KretaTimetableClassSelector::row(const QString& id) const {
  const RowEntry* found = entry(id);
  return found == nullptr ? nullptr : found->row;
}

// Ids come in item order, whatever order the user ticked them in.
QStringList KretaTimetableClassSelector::selected_ids() const {
  QStringList ids;
  for (const RowEntry& row_entry : rows_) {
    if (row_entry.row->checkbox->isChecked()) ids.append(row_entry.id);
  }
  return ids;
}

void KretaTimetableClassSelector::set_selected_ids(const QStringList& identifiers) {
  const QSet<QString> wanted(identifiers.begin(), identifiers.end());
  // Each setChecked() that changes a box calls selection_changed(); the flag holds those calls
  // back, and the one after the loop reports them together, even when nothing changed.
  updating_ = true;
  for (const RowEntry& row_entry : rows_) {
    // Ids that are unknown or belong to a disabled row are ignored without notice, and rows not
    // named are unchecked.
    row_entry.row->checkbox->setChecked(row_entry.row->isEnabled() && wanted.contains(row_entry.id));
  }
  updating_ = false;
  selection_changed();
}

bool KretaTimetableClassSelector::selectable(const QString& id) const {
  const RowEntry* found = entry(id);
  return found != nullptr && found->row->isEnabled();
}

void KretaTimetableClassSelector::select_grade(std::optional<int> grade) {
  // Without this return an empty grade would equal the empty grade of ungraded rows and select all
  // of those.
  if (!grade) return;
  QStringList ids = selected_ids();
  for (const RowEntry& row_entry : rows_) {
    // The earlier selection stays and the grade is added to it. With A selected and A, B and a
    // disabled C in the grade, the result is A and B.
    if (row_entry.grade == grade && row_entry.row->isEnabled() && !ids.contains(row_entry.id)) ids.append(row_entry.id);
  }
  set_selected_ids(ids);
}

void KretaTimetableClassSelector::selection_changed() {
  // This one check covers both bulk updates, which refresh the count themselves when they finish.
  if (updating_) return;
  refresh_count();
  emit selectionChanged();
}

void KretaTimetableClassSelector::refresh_count() {
  // Rows hidden by the search or the grade are counted as well, so the number can exceed the
  // checked rows in view.
  const qsizetype count = selected_ids().size();
  selected_count->setText(count > 0 ? QStringLiteral("%1 osztály kiválasztva").arg(count)
                                    : QStringLiteral("Még nincs osztály kiválasztva"));
  clear_selection->setEnabled(count > 0);
}

void KretaTimetableClassSelector::apply_filter() {
  const QString query = folded_text(search->text().trimmed());
  const std::optional<int> grade = chosen_grade();
  add_grade->setEnabled(grade.has_value());
  // The kit's combo field shows its current text as tooltip; this one explains itself.
  grade_filter->setToolTip(GRADE_FILTER_TOOLTIP);
  for (const RowEntry& row_entry : rows_) {
    // An empty query is contained in every text and so filters nothing. A row without a grade
    // never equals a chosen grade and is hidden as soon as one is picked.
    const bool shown = row_entry.search_text.contains(query) && (!grade || row_entry.grade == grade);
    row_entry.row->setHidden(!shown);
  }
  reflow_rows();
}

// Rebuilds the grid from scratch. Deleting a layout item frees only the layout's wrapper; the row
// widgets live on as children of the content widget, and the hidden ones simply stay out of the
// grid.
void KretaTimetableClassSelector::reflow_rows() {
  while (QLayoutItem* item = rows_layout->takeAt(0)) delete item;
  const int width = scroll->viewport()->width();
  columns_ = columns_for_width(width);
  // Columns beyond the current count get a stretch of 0, since a grid that shrank from five
  // columns to three would otherwise keep giving width to the two empty ones.
  for (int column = 0; column < MAX_COLUMNS; ++column) rows_layout->setColumnStretch(column, column < columns_ ? 1 : 0);

  std::vector<KretaClassRow*> shown;
  for (const RowEntry& row_entry : rows_) {
    // isHidden() tells only whether the filter hid the row; isVisible() would be false for every
    // row as long as the selector itself is not on screen.
    if (!row_entry.row->isHidden()) shown.push_back(row_entry.row);
  }
  empty_label->setVisible(shown.empty());
  if (shown.empty()) {
    rows_layout->addWidget(empty_label, 0, 0, 1, columns_);
    return;
  }
  // The gaps come off first and the rest is shared out: 536 px in 5 columns gives (536 - 16) / 5 =
  // 104 px a cell and 104 - 38 = 66 px for the label. The lower bounds keep both widths positive
  // in a very narrow viewport.
  const int cell_width = std::max(1, (width - (columns_ - 1) * GRID_SPACING) / columns_);
  const int label_width = std::max(1, cell_width - ROW_LABEL_ALLOWANCE);
  for (std::size_t index = 0; index < shown.size(); ++index) {
    KretaClassRow* class_row = shown[index];
    // The height comes from the label as wrapped at this width, so it has to be worked out again
    // at each reflow. A label 34 px high needs 42 px; one of 16 px is outdone by the check box and
    // needs 22 + 8 = 30 px.
    const int needed = std::max(class_row->label->heightForWidth(label_width), CHECKBOX_SIDE) + ROW_VERTICAL_MARGINS;
    class_row->setMinimumHeight(std::max(MIN_ROW_HEIGHT, needed));
    const int position = static_cast<int>(index);
    rows_layout->addWidget(class_row, position / columns_, position % columns_);
  }
}

bool KretaTimetableClassSelector::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == viewport_) {
    // The viewport already has its new size when the resize event is delivered, so reflow_rows()
    // reads the right width. The event is not consumed and goes on to the viewport as usual.
    run_guarded("KretaTimetableClassSelector::eventFilter", [this] { reflow_rows(); });
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace zorvek
