#pragma once

#include "domain/export_contracts.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <utility>

class QCheckBox;
class QFormLayout;
class QSpinBox;

namespace zorvek {

class ComboField;

// A combo field of (text, value) entries under an accessible name.
ComboField* choice_box(const QList<std::pair<QString, QVariant>>& entries, const QString& accessible_name,
                       QWidget* parent);

// What a print settings panel offers beyond the settings both paper sizes share.
struct PrintSettingsExtras {
  bool legend = false;          // the A/B week legend, off at first
  bool poster_overlap = false;  // the overlap of the wall poster's sheets, under the week
  bool page_numbers = false;    // whether page numbers start checked
};

// The settings panel of one paper size on the printing page: orientation, grid layout, week
// and the printed extras, in a form the page can show or hide rows of. It reads the page and
// layout settings both tabs share; the tab adds what only it chooses.
class PrintSettingsPanel : public QWidget {
  Q_OBJECT

 public:
  PrintSettingsPanel(const QString& paper_size, PrintSettingsExtras extras, QWidget* parent = nullptr);

  QFormLayout* form() const { return form_; }
  WeekSelection week_selection() const;
  PageSettings page_settings(double margin_mm) const;
  // The layout with the grid as chosen; the aggregate mode and its fields stay at their defaults.
  LayoutSettings layout_settings() const;

  ComboField* const orientation;
  ComboField* const grid;
  ComboField* const week;
  QSpinBox* const poster_overlap;  // null without the poster row
  QCheckBox* const grayscale;
  QCheckBox* const institution;
  QCheckBox* const project;
  QCheckBox* const school_year;
  QCheckBox* const logo;
  QCheckBox* const repeat_headers;
  QCheckBox* const legend;  // null without the legend row
  QCheckBox* const page_numbers;

 private:
  const QString paper_size_;
  QFormLayout* form_;
};

}  // namespace zorvek
