/*
 * Builds a banner, a form of value labels and a row of buttons, then fills them from an
 * ExportResult. The labels are kept in result_values under the keys of RESULT_ROWS, and both show
 * methods find them there by key. show_rows_of adapts visibility and wording to the kind, while
 * show_result writes the values of hidden rows too, so the two can be called in either order and
 * repeatedly.
 */
#include "ui/output/export_wizard_result_step.h"

#include "ui/output/export_wizard_parts.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/repolish.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace zorvek {

namespace {

// The rows: key and label. What the output took in milliseconds and the error's code are for
// the diagnostics log, not for the person reading the result.
const std::array<std::pair<const char*, const char*>, 8> RESULT_ROWS{{
    {"path", "Fájl"},
    {"sha256", "SHA-256"},
    {"bytes", "Méret"},
    {"pages", "Oldalak"},
    {"sheets", "Munkalapok"},
    {"rows", "Sorok"},
    {"warnings", "Figyelmeztetések"},
    {"preflight", "Ellenőrzés"},
}};

// Stands in the value labels until a result arrives, and again for texts that a result leaves
// empty.
const QString NO_VALUE = QStringLiteral("—");

}  // namespace

ExportWizardResultStep::ExportWizardResultStep(QWidget* content, QVBoxLayout* layout) {
  result_banner = new InfoBanner(QStringLiteral("A kimenet készítése még nem indult el."), content);
  layout->addWidget(result_banner);

  QVBoxLayout* values_column = nullptr;
  SectionCard* values_card = section_card(content, &values_column);
  form_ = new QFormLayout;
  // The keys here must match those the show methods look up: operator[] on the map would insert a
  // null label for an unknown key, and the call on it would crash. The texts go through fromUtf8
  // because the labels hold accented letters.
  for (const auto& [key, label] : RESULT_ROWS) {
    auto* value = wrapped_plain_label(QString(), NO_VALUE, values_card);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // This has to follow the interaction flags, since setting those for keyboard selection gives a
    // label click focus only. Strong focus lets Tab reach the value as well.
    value->setFocusPolicy(Qt::StrongFocus);
    value->setAccessibleName(QStringLiteral("Eredmény: %1").arg(QString::fromUtf8(label)));
    form_->addRow(form_caption(QString::fromUtf8(label), values_card), value);
    result_values.insert(QString::fromUtf8(key), value);
  }
  // The form was made without a parent; adding it to the card's column gives it its owner.
  values_column->addLayout(form_);
  layout->addWidget(values_card);

  auto* buttons = new QHBoxLayout;
  open_button = new SecondaryButton(QStringLiteral("Fájl megnyitása"), content);
  open_button->set_icon_kind(QStringLiteral("external"));
  // Both opening buttons start disabled, as there is no file before the first result; the button
  // for a new output stays usable throughout.
  open_button->setEnabled(false);
  folder_button = new SecondaryButton(QStringLiteral("Mappa megnyitása"), content);
  folder_button->set_icon_kind(QStringLiteral("folder"));
  folder_button->setEnabled(false);
  new_output_button = new SecondaryButton(QStringLiteral("Újabb kimenet"), content);
  new_output_button->set_icon_kind(QStringLiteral("export"));
  buttons->addWidget(open_button);
  buttons->addWidget(folder_button);
  buttons->addStretch(1);
  buttons->addWidget(new_output_button);
  layout->addLayout(buttons);
  layout->addStretch(1);
}

void ExportWizardResultStep::show_rows_of(ExportKind kind) {
  // Hiding by the value label takes the row's caption with it, so no lone caption stays behind. A
  // PDF shows pages and no sheets, a workbook the reverse.
  form_->setRowVisible(result_values[QStringLiteral("pages")], is_printed(kind));
  form_->setRowVisible(result_values[QStringLiteral("sheets")],
                       kind == ExportKind::HumanXlsx || kind == ExportKind::KretaTimetableXlsx);
  // A workbook counts its data rows; a printed timetable has no rows, the count is its lessons.
  QLabel* rows = result_values[QStringLiteral("rows")];
  const QString caption = is_printed(kind) ? QStringLiteral("Órák") : QStringLiteral("Sorok");
  // The caption label isn't stored, so the form is asked for it. The accessible name is set along
  // with it, so that a screen reader hears the same word that is shown.
  if (auto* label = qobject_cast<QLabel*>(form_->labelForField(rows))) label->setText(caption);
  rows->setAccessibleName(QStringLiteral("Eredmény: %1").arg(caption));
}

void ExportWizardResultStep::show_result(const ExportResult& result, bool names_file) {
  result_banner->setText(result.success ? QStringLiteral("A kimenet sikeresen elkészült.")
                                        : QStringLiteral("A kimenet nem készült el. Ellenőrizd a részleteket."));
  result_banner->setProperty("state", result.success ? QStringLiteral("success") : QStringLiteral("danger"));
  // Style rules that test a dynamic property aren't evaluated again when it changes, so the banner
  // is repolished after its state is set. Without this it would keep the look of the earlier
  // state.
  repolish(result_banner);
  // An absent path and an empty text both end up as the dash; the counts below are written as
  // numbers, zero included.
  const auto or_dash = [](const QString& text) { return text.isEmpty() ? NO_VALUE : text; };
  result_values[QStringLiteral("path")]->setText(or_dash(result.actual_output_path.value_or(QString())));
  result_values[QStringLiteral("sha256")]->setText(or_dash(result.sha256));
  result_values[QStringLiteral("bytes")]->setText(QStringLiteral("%1 bájt").arg(result.bytes_written));
  result_values[QStringLiteral("pages")]->setText(QString::number(result.pages));
  result_values[QStringLiteral("sheets")]->setText(QString::number(result.sheets));
  result_values[QStringLiteral("rows")]->setText(QString::number(result.rows));
  result_values[QStringLiteral("warnings")]->setText(result.warnings.isEmpty() ? QStringLiteral("Nincs")
                                                                               : result.warnings.join(u'\n'));
  result_values[QStringLiteral("preflight")]->setText(or_dash(result.preflight_summary));
  // Set on every call, so a later result that names no file disables the buttons an earlier one
  // enabled.
  open_button->setEnabled(names_file);
  folder_button->setEnabled(names_file);
}

}  // namespace zorvek
