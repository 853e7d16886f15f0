/*
 * Keeps the selected, hovered, last hovered and target texts side by side and shows the one that
 * ranks highest. The setters store their value and call refresh, which asks resolved_context for
 * the winner and brings the label, the details button, the style property and the accessible
 * description in line with it. Because a lower text stays stored while a higher one is shown, it
 * comes back by itself when the higher one is cleared. The details button emits a signal and
 * leaves the answer to its receiver.
 */
#include "ui/timetable/timetable_interaction_bar.h"

#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvek {

namespace {

constexpr int SHELF_WIDTH = 238;
constexpr int COMPACT_SHELF_WIDTH = 208;

// Turns an empty text into no value, so that resolved_context can rank the texts by a plain test
// for presence.
std::optional<QString> non_empty(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

QString target_title(const QString& status) {
  if (status == QStringLiteral("allowed")) return QStringLiteral("Szabad célhely");
  if (status == QStringLiteral("swap")) return QStringLiteral("Csere vagy visszahelyezés");
  if (status == QStringLiteral("warning")) return QStringLiteral("Figyelmeztető célhely");
  if (status == QStringLiteral("neutral")) return QStringLiteral("Hét kiválasztása szükséges");
  if (status == QStringLiteral("linked")) return QStringLiteral("Kapcsolt célhely");
  if (status == QStringLiteral("blocked")) return QStringLiteral("Tiltott célhely");
  return QStringLiteral("Célhely");
}

// Statuses outside these three, unknown ones included, show no details button; an unknown one
// still gets the general title from target_title.
bool needs_details(const QString& status) {
  return status == QStringLiteral("blocked") || status == QStringLiteral("neutral") ||
         status == QStringLiteral("warning");
}

}  // namespace

TimetableInteractionBar::TimetableInteractionBar(QWidget* parent)
    : QFrame(parent), layout_(new QVBoxLayout(this)), details_(new QToolButton(this)), value_(new QLabel(this)) {
  setObjectName(QStringLiteral("TimetableInteractionBar"));
  setAccessibleName(QStringLiteral("Gyorsinformáció az órakártyáról és célhelyről"));
  setFixedHeight(62);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout_->setContentsMargins(12, 7, 12, 7);
  layout_->setSpacing(4);

  auto* top_row = new QHBoxLayout;
  top_row->setContentsMargins(0, 0, 0, 0);
  top_row->setSpacing(6);
  details_->setObjectName(QStringLiteral("QuickInfoDetailsButton"));
  details_->setFocusPolicy(Qt::TabFocus);
  details_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  details_->setFixedSize(28, 28);
  details_->setIcon(zorvek_icon(QStringLiteral("help"), IconRole::Inline));
  details_->setAccessibleName(QStringLiteral("A célhely tiltásának részletei"));
  details_->setToolTip(QStringLiteral("A célhelyet érintő szabályok és órakártyák megmutatása"));
  top_row->addWidget(details_);
  layout_->addLayout(top_row);

  value_->setObjectName(QStringLiteral("QuickInfoValue"));
  value_->setWordWrap(true);
  // Card texts carry names from files and imports; plain text shows markup as typed.
  value_->setTextFormat(Qt::PlainText);
  value_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  value_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  layout_->addWidget(value_, 1);

  connect(details_, &QToolButton::clicked, this,
          guarded("TimetableInteractionBar details", [this] { emit detailsRequested(); }));
  // Brings the new bar into its idle state: help text shown, details button hidden.
  refresh();
}

void TimetableInteractionBar::set_shelf_mode() {
  setObjectName(QStringLiteral("TimetableShelfContext"));
  // The constructor's fixed height set both the minimum and the maximum to 62, so both must be
  // lifted before the expanding policy can stretch the bar.
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  setFixedWidth(SHELF_WIDTH);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  layout_->setContentsMargins(14, 12, 12, 12);
  layout_->setSpacing(7);
  set_selected(std::nullopt);
  // This leaves the last hovered card remembered, so a bar that has already seen a hover shows
  // that card here and not the help text.
  set_hovered(std::nullopt);
  set_target(std::nullopt, std::nullopt);
}

void TimetableInteractionBar::set_compact_mode(bool compact) {
  setFixedWidth(compact ? COMPACT_SHELF_WIDTH : SHELF_WIDTH);
  // The margins replace those of set_shelf_mode in both forms; between compact and normal just the
  // left one changes, 12 against 14.
  layout_->setContentsMargins(compact ? 12 : 14, 9, 10, 9);
  refresh();
}

void TimetableInteractionBar::set_selected(const std::optional<QString>& text) {
  selected_ = non_empty(text);
  refresh();
}

void TimetableInteractionBar::set_hovered(const std::optional<QString>& text) {
  hovered_ = non_empty(text);
  // Leaving a card passes no text, which clears hovered_ but keeps the last card as the fallback
  // below the selection.
  if (hovered_) last_hovered_ = hovered_;
  refresh();
}

// The status decides whether there is a target at all: a text without a status is stored but never
// shown, while a status without a text shows that the check is still running.
void TimetableInteractionBar::set_target(const std::optional<QString>& status, const std::optional<QString>& text) {
  target_status_ = non_empty(status);
  target_text_ = non_empty(text);
  refresh();
}

// With clear_recent the last hovered card is forgotten, so a bar with no target, hover or
// selection returns to the help text.
void TimetableInteractionBar::clear_pin(bool clear_recent) {
  if (clear_recent) last_hovered_.reset();
  refresh();
}

// The order of the tests is the priority. With a selected card "A" and a hovered card "B" the
// result is "hover" with "B"; once the hover ends it is "selected" with "A", although "B" was
// hovered last.
TimetableInteractionBar::Context TimetableInteractionBar::resolved_context() const {
  if (target_status_) {
    return {.kind = QStringLiteral("target"),
            .title = target_title(*target_status_),
            .value = target_text_.value_or(QStringLiteral("A célhely ellenőrzése folyamatban van."))};
  }
  if (hovered_) return {QStringLiteral("hover"), QStringLiteral("Az egér alatt"), *hovered_};
  if (selected_) return {QStringLiteral("selected"), QStringLiteral("Kijelölt óra"), *selected_};
  if (last_hovered_) return {QStringLiteral("recent"), QStringLiteral("Legutóbbi kártya"), *last_hovered_};
  return {QStringLiteral("idle"), QStringLiteral("Kártyainformáció"),
          QStringLiteral("Mutass egy órára vagy jelölj ki egyet: itt látod a tantárgyat, az osztályt, a tanárt és a "
                         "termet.")};
}

void TimetableInteractionBar::refresh() {
  const Context context = resolved_context();
  value_->setText(context.value);
  // The kind is "target" just when target_status_ holds a value, so the test on the left must stay
  // first: it guards the dereference on the right.
  details_->setVisible(context.kind == QStringLiteral("target") && needs_details(*target_status_));
  // Style rules that select on a property are not evaluated again when it changes, so it has to be
  // set before the repolish calls below.
  setProperty("contextKind", context.kind);
  // The label's idle look hangs on the frame's property, so the label is polished again too.
  repolish(this);
  repolish(value_);
  // The title appears nowhere on the bar itself; it is given here for assistive technology, ahead
  // of the value.
  setAccessibleDescription(QStringLiteral("%1. %2").arg(context.title, context.value));
}

}  // namespace zorvek
