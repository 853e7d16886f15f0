/*
 * Edits the split of a weekly total into occurrences, either as one of several preset radio
 * buttons or as a custom list with a row per occurrence. The total decides which presets exist, so
 * it has to be set before a stored split is loaded. In preset mode the split is read from the
 * checked button's properties, in custom mode from `custom_durations_`; the row widgets are only a
 * view of that list and are built anew when its length or order changes. User edits end in a
 * refreshed summary and the `changed` signal.
 */
#include "ui/lesson_cards/lesson_distribution_editor.h"

#include "domain/lesson_structures.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace zorvek {
namespace {

// Dynamic properties that `rebuild_presets` writes on each preset button. They are the only place
// where the editor keeps a preset's split and code, so reader and writer must share these names.
const char* DURATIONS_PROPERTY = "durations";
const char* PRESET_CODE_PROPERTY = "presetCode";

const QString EVEN_HELP = QStringLiteral(
    "Add meg, hogy a heti óraszám hány különálló, dupla vagy tripla órából álljon. A dupla és tripla órák "
    "egyetlen, egyben elhelyezhető órakártyaként jönnek létre.");
const QString ODD_HELP = QStringLiteral(
    "A 0,5-ös heti súly a meglévő A/B/függő hétmód szerint egy teljes fizikai idősáv marad; ehhez nem készül "
    "automatikus órastruktúra.");
const QString ODD_SUMMARY = QStringLiteral("Struktúrán kívüli, 0,5-ös heti súlyú elosztás");

int sum_of(const QList<int>& values) { return std::accumulate(values.begin(), values.end(), 0); }

QString joined(const QList<int>& values, const QString& separator) {
  QStringList parts;
  for (int value : values) parts << QString::number(value);
  return parts.join(separator);
}

// For {2, 1, 1} this gives "2 különálló óra + 1 dupla óra  ·  2 + 1 + 1": counts by length first,
// then the split in its own order. A length above three would show only in the second part.
QString preset_text(const QList<int>& durations) {
  QStringList counts;
  const auto add = [&](int length, const char* word) {
    const auto n = std::count(durations.begin(), durations.end(), length);
    if (n > 0) counts << QStringLiteral("%1 %2").arg(QString::number(n), QString::fromUtf8(word));
  };
  add(1, "különálló óra");
  add(2, "dupla óra");
  add(3, "tripla óra");
  return counts.join(QStringLiteral(" + ")) + QStringLiteral("  ·  ") + joined(durations, QStringLiteral(" + "));
}

QList<int> button_durations(const QAbstractButton* button) {
  QList<int> durations;
  for (const QVariant& value : button->property(DURATIONS_PROPERTY).toList()) durations << value.toInt();
  return durations;
}

// Without autoDefault turned off, a push button inside a dialog can become the one that Enter
// presses, and Enter would then edit rows instead of confirming the dialog.
QPushButton* row_button(const QString& text, const QString& accessible_name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setAccessibleName(accessible_name);
  button->setFocusPolicy(Qt::TabFocus);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// `custom_layout_` is built on `custom_rows_box`, so that member must stay declared before it in
// the class. The last step builds the presets for the initial total of 2 half units, one lesson.
LessonDistributionEditor::LessonDistributionEditor(QWidget* parent)
    : QWidget(parent),
      heading(new QLabel(QStringLiteral("A heti órák elosztása"), this)),
      help(new QLabel(this)),
      custom_button(new QRadioButton(QStringLiteral("Egyéni elosztás"), this)),
      custom_rows_box(new QWidget(this)),
      summary(new QLabel(this)),
      group_(new QButtonGroup(this)),
      preset_box_(new QVBoxLayout()),
      custom_layout_(new QVBoxLayout(custom_rows_box)) {
  setObjectName(QStringLiteral("LessonDistributionEditor"));
  setAccessibleName(QStringLiteral("A heti órák elosztása"));
  auto* layout = vertical_box(this, {0, 0, 0, 0}, 8);
  heading->setObjectName(QStringLiteral("SectionHeading"));
  help->setWordWrap(true);
  preset_box_->setContentsMargins(0, 0, 0, 0);
  preset_box_->setSpacing(5);
  custom_button->setFocusPolicy(Qt::TabFocus);
  custom_button->setAccessibleDescription(QStringLiteral("Saját alkalomhosszok hozzáadása, törlése és átrendezése"));
  custom_layout_->setContentsMargins(18, 0, 0, 0);
  custom_layout_->setSpacing(5);
  summary->setObjectName(QStringLiteral("TeachingTaskSummary"));
  summary->setWordWrap(true);
  summary->setAccessibleName(QStringLiteral("Alkalomelosztás összegzése"));
  layout->addWidget(heading);
  layout->addWidget(help);
  layout->addLayout(preset_box_);
  layout->addWidget(custom_button);
  layout->addWidget(custom_rows_box);
  layout->addWidget(summary);
  // The custom button shares one exclusive group with the presets, so checking any of them
  // unchecks the rest. The mode is therefore never stored separately; it is simply which button is
  // checked.
  group_->setExclusive(true);
  group_->addButton(custom_button);
  connect(custom_button, &QRadioButton::toggled, this,
          [this](bool checked) { run_guarded("LessonDistributionEditor custom", [&] { custom_toggled(checked); }); });
  rebuild_presets();
}

void LessonDistributionEditor::set_total_half_units(int half_units) {
  total_half_units_ = std::max(1, half_units);
  rebuild_presets();
}

// The custom list is returned as it stands, even when its sum misses the total; `is_valid` makes
// that check.
QList<int> LessonDistributionEditor::durations() const {
  if (total_half_units_ % 2 != 0) return {};
  if (custom_button->isChecked()) return custom_durations_;
  for (QRadioButton* button : preset_buttons_) {
    if (button->isChecked()) return button_durations(button);
  }
  return {};
}

QString LessonDistributionEditor::mode() const {
  return custom_button->isChecked() ? QStringLiteral("custom") : QStringLiteral("preset");
}

std::optional<QString> LessonDistributionEditor::preset_code() const {
  if (custom_button->isChecked()) return std::nullopt;
  for (QRadioButton* button : preset_buttons_) {
    if (button->isChecked()) return button->property(PRESET_CODE_PROPERTY).toString();
  }
  return std::nullopt;
}

// Durations count whole lessons and the total counts halves, hence the doubling: {2, 2, 1} fits a
// total of 10. An odd total yields an empty split and so is never valid.
bool LessonDistributionEditor::is_valid() const {
  const QList<int> chosen = durations();
  return !chosen.isEmpty() && 2 * sum_of(chosen) == total_half_units_;
}

// The add button sits in the same layout below the rows and is left out. Rows waiting for deletion
// are already out of the layout, so they do not appear either.
QList<QWidget*> LessonDistributionEditor::custom_rows() const {
  QList<QWidget*> rows;
  for (int index = 0; index < custom_layout_->count(); ++index) {
    QWidget* widget = custom_layout_->itemAt(index)->widget();
    if (widget != nullptr && widget != add_button_) rows << widget;
  }
  return rows;
}

void LessonDistributionEditor::rebuild_presets() {
  // Read with the new total, so an odd one remembers nothing.
  const QList<int> previous = preset_buttons_.isEmpty() ? QList<int>{} : durations();
  // Plain `delete` is used here, unlike for the custom rows, so this must not run from inside a
  // preset button's own signal.
  for (QRadioButton* button : preset_buttons_) {
    group_->removeButton(button);
    preset_box_->removeWidget(button);
    delete button;
  }
  preset_buttons_.clear();
  // The custom button is disabled but keeps its checked state, so `mode` can still say "custom"
  // while `durations` is empty. `custom_durations_` is left untouched as well.
  if (total_half_units_ % 2 != 0) {
    help->setText(ODD_HELP);
    custom_button->setEnabled(false);
    custom_rows_box->hide();
    summary->setText(ODD_SUMMARY);
    return;
  }
  help->setText(EVEN_HELP);
  custom_button->setEnabled(true);
  const int lessons = total_half_units_ / 2;
  const QList<LessonStructurePreset> presets = structure_presets(lessons);
  for (const LessonStructurePreset& preset : presets) {
    auto* button = new QRadioButton(preset_text(preset.durations), this);
    button->setFocusPolicy(Qt::TabFocus);
    QVariantList values;
    for (int value : preset.durations) values << value;
    button->setProperty(DURATIONS_PROPERTY, values);
    button->setProperty(PRESET_CODE_PROPERTY, preset.code);
    button->setAccessibleName(QStringLiteral("Alkalomelosztás: ") + joined(preset.durations, QStringLiteral(" plusz ")));
    connect(button, &QRadioButton::toggled, this,
            [this](bool checked) { run_guarded("LessonDistributionEditor preset", [&] { preset_toggled(checked); }); });
    group_->addButton(button);
    preset_box_->addWidget(button);
    preset_buttons_ << button;
  }
  // Checking a preset makes the group uncheck the custom button, which ends custom mode. The
  // toggles emit `changed` from within this rebuild, possibly more than once and before
  // `custom_durations_` is renewed; `durations` is already right then, as it reads the checked
  // button.
  if (!preset_buttons_.isEmpty()) preset_buttons_.first()->setChecked(true);
  // The earlier choice returns only if it still fills the week and a preset has the same lengths
  // in the same order; {1, 2} does not match {2, 1}.
  if (!previous.isEmpty() && sum_of(previous) == lessons) {
    for (QRadioButton* button : preset_buttons_) {
      if (button_durations(button) == previous) {
        button->setChecked(true);
        break;
      }
    }
  }
  // The custom list starts from the earlier split even if it no longer fits. Going from 3 to 4
  // lessons with {2, 1} selects the first preset, but switching to custom then shows {2, 1} with
  // one lesson missing.
  custom_durations_ = !previous.isEmpty() ? previous
                      : presets.isEmpty() ? QList<int>{1}
                                          : presets.first().durations;
  rebuild_custom_rows();
  update_summary();
}

// The presets searched are those of the current total, so `set_total_half_units` must come first;
// it would also replace the mode chosen here.
void LessonDistributionEditor::set_durations(const QList<int>& stored, const QString& stored_mode,
                                             const std::optional<QString>& stored_code) {
  custom_durations_ = stored;
  QRadioButton* match = nullptr;
  for (QRadioButton* button : preset_buttons_) {
    // The order of the lengths counts. When a code is given it must match too, so a stored split
    // with a different code opens in custom mode although its lengths equal a preset's.
    if (button_durations(button) != stored) continue;
    if (stored_code && button->property(PRESET_CODE_PROPERTY).toString() != *stored_code) continue;
    match = button;
    break;
  }
  if (stored_mode == QStringLiteral("custom") || match == nullptr) {
    custom_button->setChecked(true);
  } else {
    match->setChecked(true);
  }
  // `setChecked` emits nothing if the button was already checked, so the rows and the summary are
  // refreshed here and not left to the toggle handlers.
  rebuild_custom_rows();
  update_summary();
}

// With presets {1, 1, 1} and {2, 1} the second gets checked. If no preset has a block, the current
// choice stays.
void LessonDistributionEditor::select_first_block() {
  for (QRadioButton* button : preset_buttons_) {
    const QList<int> split = button_durations(button);
    if (std::any_of(split.begin(), split.end(), [](int value) { return value > 1; })) {
      button->setChecked(true);
      return;
    }
  }
}

void LessonDistributionEditor::custom_toggled(bool checked) {
  custom_rows_box->setVisible(checked);
  if (checked) rebuild_custom_rows();
  update_summary();
  emit changed();
}

// A switch between two presets toggles both buttons. Ignoring the unchecked one leaves a single
// `changed` for the switch.
void LessonDistributionEditor::preset_toggled(bool checked) {
  if (!checked) return;
  custom_rows_box->hide();
  update_summary();
  emit changed();
}

// The rows are replaced as a whole because each row's handlers hold its index, which goes stale
// once an occurrence is added, removed or moved. The add button is replaced too, so a pointer from
// `add_button()` does not outlast a rebuild.
void LessonDistributionEditor::rebuild_custom_rows() {
  while (QLayoutItem* item = custom_layout_->takeAt(0)) {
    // A row's own button may be running this rebuild: the widget goes once it has returned.
    if (QWidget* widget = item->widget()) {
      // Deletion waits for the event loop, so the old row is hidden now to keep it from showing
      // beside its replacement.
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  for (int index = 0; index < custom_durations_.size(); ++index) custom_layout_->addWidget(custom_row(index));
  add_button_ = row_button(QStringLiteral("Alkalom hozzáadása"), QStringLiteral("Új alkalom hozzáadása"), custom_rows_box);
  connect(add_button_, &QPushButton::clicked, this,
          guarded("LessonDistributionEditor add", [this] { add_occurrence(); }));
  custom_layout_->addWidget(add_button_, 0, Qt::AlignLeft);
  // The enabled check keeps the rows hidden for an odd total, where the custom button may still be
  // checked.
  custom_rows_box->setVisible(custom_button->isChecked() && custom_button->isEnabled());
}

// Builds the row for one entry of `custom_durations_`. The handlers take the zero-based index,
// while the texts show it counted from one.
QWidget* LessonDistributionEditor::custom_row(int index) {
  const int number = index + 1;
  auto* row = new QWidget(custom_rows_box);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("%1. alkalom").arg(number), row));
  auto* length = new ComboField(row);
  length->setAccessibleName(QStringLiteral("%1. alkalom hossza").arg(number));
  const int stored = custom_durations_.at(index);
  for (int value = 1; value <= 3; ++value) length->addItem(QStringLiteral("%1 periódus").arg(value), value);
  // A structure made from existing cards may hold a longer occurrence: it stays shown as it is.
  if (stored > 3) length->addItem(QStringLiteral("%1 periódus").arg(stored), stored);
  // `findData` gives -1 for a length without an entry, and the first entry is shown then. The
  // signal is connected only afterwards, so filling the field does not count as a user edit.
  length->setCurrentIndex(std::max(0, length->findData(stored)));
  connect(length, &QComboBox::currentIndexChanged, this, [this, length, index] {
    run_guarded("LessonDistributionEditor length", [&] { set_duration(index, length->currentData().toInt()); });
  });
  layout->addWidget(length, 1);
  QPushButton* up = row_button(QStringLiteral("↑"), QStringLiteral("%1. alkalom előrébb").arg(number), row);
  QPushButton* down = row_button(QStringLiteral("↓"), QStringLiteral("%1. alkalom hátrébb").arg(number), row);
  QPushButton* remove = row_button(QStringLiteral("Törlés"), QStringLiteral("%1. alkalom törlése").arg(number), row);
  up->setEnabled(index > 0);
  down->setEnabled(index + 1 < custom_durations_.size());
  connect(up, &QPushButton::clicked, this,
          [this, index] { run_guarded("LessonDistributionEditor up", [&] { move_occurrence(index, -1); }); });
  connect(down, &QPushButton::clicked, this,
          [this, index] { run_guarded("LessonDistributionEditor down", [&] { move_occurrence(index, 1); }); });
  connect(remove, &QPushButton::clicked, this,
          [this, index] { run_guarded("LessonDistributionEditor remove", [&] { remove_occurrence(index); }); });
  layout->addWidget(up);
  layout->addWidget(down);
  layout->addWidget(remove);
  return row;
}

// No rebuild is needed: the field that sent the change already shows the new length, and the
// indexes of the rows stay the same.
void LessonDistributionEditor::set_duration(int index, int value) {
  if (index < 0 || index >= custom_durations_.size()) return;
  custom_durations_[index] = value;
  custom_edited();
}

void LessonDistributionEditor::add_occurrence() {
  custom_durations_ << 1;
  rebuild_custom_rows();
  custom_edited();
}

// The last occurrence can be removed too. The split is then empty and invalid, and the summary
// asks for at least one occurrence.
void LessonDistributionEditor::remove_occurrence(int index) {
  if (index < 0 || index >= custom_durations_.size()) return;
  custom_durations_.removeAt(index);
  rebuild_custom_rows();
  custom_edited();
}

// Swaps with a neighbour: in {1, 2, 3}, index 2 with offset -1 gives {1, 3, 2}. A target beyond
// either end changes nothing and emits nothing.
void LessonDistributionEditor::move_occurrence(int index, int offset) {
  const int target = index + offset;
  if (index < 0 || target < 0 || target >= custom_durations_.size()) return;
  custom_durations_.swapItemsAt(index, target);
  rebuild_custom_rows();
  custom_edited();
}

void LessonDistributionEditor::custom_edited() {
  update_summary();
  emit changed();
}

void LessonDistributionEditor::update_summary() {
  if (total_half_units_ % 2 != 0) {
    summary->setText(ODD_SUMMARY);
    return;
  }
  const QList<int> chosen = durations();
  if (chosen.isEmpty()) {
    summary->setText(QStringLiteral("Adj hozzá legalább egy alkalmat."));
    return;
  }
  QString text = distribution_summary(chosen);
  // The total is even here, so the halving is exact. With a total of 10, {2, 2} is reported as one
  // lesson short and {2, 2, 2} as one too many.
  const int expected = total_half_units_ / 2;
  const int actual = sum_of(chosen);
  if (actual < expected) text += QStringLiteral(" · Még %1 tanóra hiányzik.").arg(expected - actual);
  if (actual > expected) text += QStringLiteral(" · %1 tanórával több a megengedettnél.").arg(actual - expected);
  summary->setText(text);
}

}  // namespace zorvek
