/*
 * Lets the user choose between an automatic and a custom colour and paints the choice on a sample
 * lesson card. The last automatic colour and the last valid custom one are kept side by side, so
 * switching modes loses neither. The handlers of the hex field, the picker and the reroll button
 * update one of the two, and refresh() then repaints the swatch and the card from them. The owner
 * reads the result through color_mode and color_value. The details row at the end is styled
 * independently of the editor.
 */
#include "ui/data/entity_color_editor.h"

#include "domain/colors.h"
#include "domain/colour_policy.h"
#include "domain/errors.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/tokens.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorvek {

LessonColorPreview::LessonColorPreview(QWidget* parent)
    : QFrame(parent),
      strip(new QFrame(this)),
      title(new QLabel(QStringLiteral("Mintaóra"), this)),
      subtitle(new QLabel(QStringLiteral("5.A · Nagy Erzsébet"), this)) {
  setObjectName(QStringLiteral("LessonColorPreview"));
  setMinimumHeight(58);
  setAccessibleName(QStringLiteral("Órakártya színének élő előnézete"));
  auto* row = horizontal_box(this, {0, 0, 0, 0}, 0);
  strip->setFixedWidth(5);
  row->addWidget(strip);
  // Built without a parent widget because the frame already has the row as its layout; addLayout
  // below takes ownership.
  auto* texts = vertical_box(nullptr, {10, 7, 10, 7}, 2);
  title->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(QString(COLORS.text_primary)));
  subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(QString(COLORS.text_secondary)));
  texts->addWidget(title);
  texts->addWidget(subtitle);
  row->addLayout(texts, 1);
}

// The selector names the object, so it depends on the name set in the constructor. A bare QFrame
// selector would also match the strip and both labels, since QLabel derives from QFrame, and would
// draw a border around each.
void LessonColorPreview::set_color(const QString& base) {
  const CardColorRoles roles = derive_card_color_roles(base);
  setStyleSheet(QStringLiteral("QFrame#LessonColorPreview { background: %1; border: 1px solid %2; border-radius: 6px; }")
                    .arg(roles.background, roles.border));
  // The frame's 6px radius less its 1px border leaves an inner radius of 5px, which the strip's
  // left corners follow.
  strip->setStyleSheet(QStringLiteral("background: %1; border: none; border-top-left-radius: 5px; "
                                      "border-bottom-left-radius: 5px;")
                           .arg(roles.accent));
}

// Both initial values are normalised before any state is set, so a bad one throws out of the
// constructor. The colour seeds both modes, and automatic_color is not called here: a stored
// automatic colour stays until a reroll or refresh_automatic_context replaces it.
EntityColorEditor::EntityColorEditor(AutomaticColor automatic_color, const QString& initial_mode,
                                     const QString& initial_color, QWidget* parent)
    : QFrame(parent),
      title(new QLabel(QStringLiteral("Szín"), this)),
      swatch(new QLabel(this)),
      automatic_button(new QRadioButton(QStringLiteral("Automatikus szín"), this)),
      custom_button(new QRadioButton(QStringLiteral("Egyéni szín"), this)),
      picker_button(new QPushButton(QStringLiteral("Szín módosítása"), this)),
      reroll_button(new QPushButton(QStringLiteral("Másik automatikus szín"), this)),
      preview(new LessonColorPreview(this)),
      automatic_color_(std::move(automatic_color)),
      hex_(new QLineEdit(this)) {
  const QString color = normalize_hex_color(initial_color);
  const QString mode = normalize_color_mode(initial_mode);
  automatic_ = color;
  custom_ = color;
  setObjectName(QStringLiteral("EntityColorEditor"));
  auto* layout = vertical_box(this, {12, 10, 12, 10}, 8);
  title->setObjectName(QStringLiteral("EntityColorTitle"));
  title->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(QString(COLORS.text_primary)));
  layout->addWidget(title);
  auto* modes = new QHBoxLayout();
  modes->setSpacing(12);
  swatch->setObjectName(QStringLiteral("EntityColorSwatch"));
  swatch->setFixedSize(32, 32);
  swatch->setAccessibleName(QStringLiteral("Aktuális színminta"));
  automatic_button->setAccessibleDescription(QStringLiteral("A rendszer egy még nem használt, stabil színt választ."));
  custom_button->setAccessibleDescription(
      QStringLiteral("Saját alapszín választható natív színválasztóval vagy hex értékkel."));
  auto* group = new QButtonGroup(this);
  group->addButton(automatic_button);
  group->addButton(custom_button);
  modes->addWidget(swatch);
  modes->addWidget(automatic_button);
  modes->addWidget(custom_button);
  modes->addStretch(1);
  layout->addLayout(modes);
  auto* controls = new QHBoxLayout();
  controls->setSpacing(8);
  picker_button->setObjectName(QStringLiteral("EntityColorPickerButton"));
  picker_button->setMinimumHeight(32);
  hex_->setObjectName(QStringLiteral("EntityColorHex"));
  // Room for "#" and six digits.
  hex_->setMaxLength(7);
  hex_->setFixedWidth(96);
  hex_->setPlaceholderText(QStringLiteral("#RRGGBB"));
  hex_->setAccessibleName(QStringLiteral("Egyéni szín hex értéke"));
  // Filled before textChanged is connected, so this does not run hex_edited.
  hex_->setText(custom_);
  reroll_button->setObjectName(QStringLiteral("EntityColorRerollButton"));
  reroll_button->setMinimumHeight(32);
  controls->addWidget(picker_button);
  controls->addWidget(hex_);
  controls->addWidget(reroll_button);
  controls->addStretch(1);
  layout->addLayout(controls);
  layout->addWidget(preview);
  (mode == u"custom" ? custom_button : automatic_button)->setChecked(true);

  // The radio buttons exclude each other, so this one toggles on a mode change in either direction
  // and a single connection covers both.
  connect(automatic_button, &QRadioButton::toggled, this, guarded("EntityColorEditor::mode", [this] { refresh(); }));
  connect(picker_button, &QPushButton::clicked, this, guarded("EntityColorEditor::pick", [this] { pick_color(); }));
  connect(reroll_button, &QPushButton::clicked, this,
          guarded("EntityColorEditor::reroll", [this] { next_automatic_color(); }));
  connect(hex_, &QLineEdit::textChanged, this,
          [this](const QString& text) { run_guarded("EntityColorEditor::hex", [&] { hex_edited(text); }); });
  // The initial mode was checked before the connections existed, so the first painting and
  // enabling must be asked for here.
  refresh();
}

QString EntityColorEditor::color_mode() const {
  return custom_button->isChecked() ? QStringLiteral("custom") : QStringLiteral("auto");
}

// Custom mode reads the field and not custom_, so a half-typed "#12AB" raises instead of quietly
// yielding the last valid colour that the preview still shows.
QString EntityColorEditor::color_value() const {
  if (custom_button->isChecked()) return normalize_hex_color(hex_->text());
  return automatic_;
}

// Runs color_value only for its exception. Errors of types other than ZorvekError pass through to
// the caller.
std::optional<QString> EntityColorEditor::color_problem() const {
  try {
    (void)color_value();
  } catch (const ZorvekError& failure) {
    return failure.message();
  }
  return std::nullopt;
}

void EntityColorEditor::refresh_automatic_context() {
  // reroll_ is never reset, so after one reroll the requested suggestion is kept for the life of
  // the editor.
  if (!automatic_button->isChecked() || reroll_ > 0) return;
  automatic_ = normalize_hex_color(automatic_color_(0));
  refresh();
}

// Changes neither the stored colours nor the mode, so handlers can call it without setting off one
// another.
void EntityColorEditor::refresh() {
  const bool custom = custom_button->isChecked();
  picker_button->setEnabled(custom);
  hex_->setEnabled(custom);
  reroll_button->setEnabled(!custom);
  // With unfinished hex text the last valid custom colour is shown. For example, after "#112233"
  // is cut to "#1122", switching to automatic and back paints #112233 again.
  const QString shown = custom ? parse_hex_color(hex_->text()).value_or(custom_) : automatic_;
  swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 6px;")
                            .arg(shown, QString(COLORS.border_strong)));
  swatch->setToolTip(shown + QStringLiteral(" · ") + (custom ? QStringLiteral("Egyéni") : QStringLiteral("Automatikus")));
  preview->set_color(shown);
}

void EntityColorEditor::pick_color() {
  const QColor start(custom_button->isChecked() ? custom_ : automatic_);
  std::optional<QColor> chosen;
  if (picker_) {
    chosen = picker_(start);
  } else {
    const QColor picked = QColorDialog::getColor(start, this, QStringLiteral("Egyéni szín kiválasztása"));
    if (picked.isValid()) chosen = picked;
  }
  // A cancelled dialog leaves mode, colour and field as they were; an invalid colour from a
  // supplied picker counts as cancelled.
  if (!chosen || !chosen->isValid()) return;
  custom_ = normalize_hex_color(chosen->name(QColor::HexRgb));
  {
    // Blocking the signal keeps setText from running hex_edited, so the red border of an earlier
    // invalid text has to be cleared here by hand.
    const QSignalBlocker blocker(hex_);
    hex_->setText(custom_);
    hex_->setStyleSheet(QString());
  }
  custom_button->setChecked(true);
  // Needed even after setChecked, which emits nothing when custom mode was already on.
  refresh();
}

void EntityColorEditor::next_automatic_color() {
  // Count 0 stands for the first suggestion, so the first press asks for 1, the second for 2.
  ++reroll_;
  automatic_ = normalize_hex_color(automatic_color_(reroll_));
  automatic_button->setChecked(true);
  refresh();
}

// Runs on each keystroke. Incomplete text such as "#12A" only turns the border red; custom_ keeps
// the last valid colour.
void EntityColorEditor::hex_edited(const QString& text) {
  if (const std::optional<QString> color = parse_hex_color(text)) {
    custom_ = *color;
    hex_->setStyleSheet(QString());
    // In automatic mode the field is disabled, but code can still set it through hex_value(); the
    // colour is then remembered without repainting.
    if (custom_button->isChecked()) refresh();
    return;
  }
  hex_->setStyleSheet(QStringLiteral("border: 1px solid %1;").arg(QString(COLORS.danger)));
}

// The row is found by its visible label, first match first, so renaming that label elsewhere would
// silently turn the styling off. A mode other than exactly "custom" is shown as automatic.
void style_details_color_row(ZorvekDetailsPanel* panel, const QString& base, const QString& mode, bool mode_only) {
  ZorvekDetailsRow* row = nullptr;
  for (ZorvekDetailsRow* candidate : panel->rows->findChildren<ZorvekDetailsRow*>()) {
    if (candidate->label->text() == u"Szín") {
      row = candidate;
      break;
    }
  }
  if (row == nullptr) return;
  // Normalised only once the row is found, so a panel without one returns before a bad colour can
  // raise.
  const QString color = normalize_hex_color(base);
  const bool custom = mode == u"custom";
  const QString label = mode_only ? (custom ? QStringLiteral("Kézi") : QStringLiteral("Automatikus"))
                                  : (custom ? QStringLiteral("Egyéni") : QStringLiteral("Automatikus"));
  // For "#336699" in custom mode the cell reads "#336699 · Egyéni" after two leading spaces, which
  // the tooltip trims off.
  const QString text = mode_only ? QStringLiteral("  ") + label : QStringLiteral("  %1 · %2").arg(color, label);
  row->value->setText(text);
  row->value->setStyleSheet(QStringLiteral("background: %1; color: #10213C; border: 1px solid #C9D4DF; "
                                           "border-radius: 5px; padding: 4px 6px; font-weight: 600;")
                                .arg(color));
  row->value->setAccessibleName(mode_only ? QStringLiteral("Szín: ") + label.toLower()
                                          : QStringLiteral("Színminta: %1; %2 szín").arg(color, label.toLower()));
  row->value->setToolTip(mode_only ? label : text.trimmed());
}

}  // namespace zorvek
