/*
 * Builds the form of print settings for one paper size and reads it back as the week, page and
 * layout parts of a request. The combo fields carry the contract's own values as item data, so the
 * Hungarian texts can change without touching what is read. Nothing is announced when a setting
 * changes: the three readers take the widgets' state at the moment they are called.
 */
#include "ui/output/print_settings_panel.h"

#include "ui_system/components/combo_fields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace zorvek {

namespace {

// The first entry added to an empty combo box becomes the current one, so the order here also sets
// the default, landscape.
ComboField* orientation_box(QWidget* parent) {
  return choice_box(
      {{QStringLiteral("Fekvő"), QStringLiteral("landscape")}, {QStringLiteral("Álló"), QStringLiteral("portrait")}},
      QStringLiteral("Papír tájolása"), parent);
}

ComboField* grid_box(QWidget* parent) {
  return choice_box({{QStringLiteral("Órák felül, napok bal oldalt"), QStringLiteral("days_rows")},
                     {QStringLiteral("Napok felül, órák bal oldalt"), QStringLiteral("days_columns")}},
                    QStringLiteral("Órarendtáblázat elrendezése"), parent);
}

// The enum is stored as an int in the item data, and week_selection() casts it back; the two have
// to stay in step.
ComboField* week_box(QWidget* parent) {
  return choice_box({{QStringLiteral("Mindkét hét"), static_cast<int>(WeekSelection::Both)},
                     {QStringLiteral("A hét"), static_cast<int>(WeekSelection::A)},
                     {QStringLiteral("B hét"), static_cast<int>(WeekSelection::B)}},
                    QStringLiteral("Nyomtatandó hét"), parent);
}

QCheckBox* setting_box(const QString& text, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setChecked(checked);
  // Reached with the Tab key, but a mouse click ticks the box without moving the focus to it.
  box->setFocusPolicy(Qt::TabFocus);
  return box;
}

QSpinBox* overlap_box(QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setRange(3, 12);
  box->setValue(6);
  box->setSuffix(QStringLiteral(" mm"));
  box->setAccessibleName(QStringLiteral("Poszterlapok átfedése"));
  return box;
}

}  // namespace

ComboField* choice_box(const QList<std::pair<QString, QVariant>>& entries, const QString& accessible_name,
                       QWidget* parent) {
  auto* box = new ComboField(parent);
  for (const auto& [text, value] : entries) box->addItem(text, value);
  box->setAccessibleName(accessible_name);
  return box;
}

// The two optional widgets are null when their extra is off, so code that uses poster_overlap or
// legend must know which extras the panel was made with. The fields are built in the header's
// order, not in the order written here.
PrintSettingsPanel::PrintSettingsPanel(const QString& paper_size, PrintSettingsExtras extras, QWidget* parent)
    : QWidget(parent),
      orientation(orientation_box(this)),
      grid(grid_box(this)),
      week(week_box(this)),
      poster_overlap(extras.poster_overlap ? overlap_box(this) : nullptr),
      grayscale(setting_box(QStringLiteral("Fekete-fehér"), false, this)),
      institution(setting_box(QStringLiteral("Intézmény neve"), true, this)),
      project(setting_box(QStringLiteral("Projekt neve"), true, this)),
      school_year(setting_box(QStringLiteral("Tanév"), true, this)),
      logo(setting_box(QStringLiteral("ZORVEK-logó"), true, this)),
      repeat_headers(setting_box(QStringLiteral("Fejléc minden oldalon"), true, this)),
      legend(extras.legend ? setting_box(QStringLiteral("A/B hét jelmagyarázata"), false, this) : nullptr),
      page_numbers(setting_box(QStringLiteral("Oldalszám"), extras.page_numbers, this)),
      paper_size_(paper_size),
      form_(new QFormLayout(this)) {
  form_->setContentsMargins(14, 14, 14, 14);
  form_->addRow(QStringLiteral("Nyomtatási beállítások ·"), new QLabel(paper_size, this));
  form_->addRow(QStringLiteral("Tájolás"), orientation);
  form_->addRow(QStringLiteral("Táblázat elrendezése"), grid);
  form_->addRow(QStringLiteral("Hét"), week);
  if (poster_overlap != nullptr) form_->addRow(QStringLiteral("Poszter átfedése"), poster_overlap);
  // The order of this list is the order of the rows. A legend that was not asked for is null and
  // gets none.
  for (QCheckBox* box : {grayscale, institution, project, school_year, logo, repeat_headers, legend, page_numbers}) {
    if (box != nullptr) form_->addRow(box);
  }
}

WeekSelection PrintSettingsPanel::week_selection() const {
  return static_cast<WeekSelection>(week->currentData().toInt());
}

// The margin comes from the caller, as the form has no field for it; the paper size is the one
// fixed at construction.
PageSettings PrintSettingsPanel::page_settings(double margin_mm) const {
  return {.paper_size = paper_size_,
          .orientation = orientation->currentData().toString(),
          .margin_mm = margin_mm,
          .repeat_headers = repeat_headers->isChecked(),
          .page_numbers = page_numbers->isChecked()};
}

LayoutSettings PrintSettingsPanel::layout_settings() const {
  return {.fit_mode = QStringLiteral("fit_page"),
          .include_legend = legend != nullptr && legend->isChecked(),
          .include_metadata = true,
          .include_institution_name = institution->isChecked(),
          .include_project_name = project->isChecked(),
          .include_school_year = school_year->isChecked(),
          .include_logo = logo->isChecked(),
          .grayscale = grayscale->isChecked(),
          .grid_orientation = grid->currentData().toString()};
}

}  // namespace zorvek
