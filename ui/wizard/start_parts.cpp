/*
 * Builds two widgets for choosing how a new project starts: a card that offers one way of loading
 * data and a yes/no question with a toggle. The card reports a click through its signal and leaves
 * its own look alone; the owner answers by calling set_selected. The question keeps its answer in
 * the checked state of its toggle, and text, icon and tool tip are derived from that state on a
 * change. A question can also be locked by its owner, which forces the answer to no and swaps the
 * tool tip for a reason.
 */
#include "ui/wizard/start_parts.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icon_widgets.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// The rules match on object names, so renaming a widget below drops its styling. The
// dependencyDisabled rule reads a dynamic property, which Qt does not re-evaluate by itself; a
// change to it has to be followed by a repolish.
const QString QUESTION_STYLE = QStringLiteral(
    "QFrame#NewProjectQuestion { background: white; border: 1px solid #D5E0E9; border-radius: 10px; }"
    "QFrame#NewProjectQuestion[dependencyDisabled=\"true\"] { background: #F2F4F7; border-color: #E2E7EC; }"
    "QLabel#NewProjectQuestionIcon { background: #E8F5F3; border: 1px solid #D3E9E5; border-radius: 8px; }"
    "QLabel#NewProjectQuestionTitle { color: #10233F; font-size: 13px; font-weight: 750; }"
    "QLabel#NewProjectQuestionTitle:disabled { color: #9BA8B5; }"
    "QLabel#NewProjectQuestionDescription { color: #526C83; font-size: 11px; }"
    "QLabel#NewProjectQuestionDescription:disabled { color: #9BA8B5; }"
    "QToolButton#NewProjectQuestionToggle { min-width: 62px; min-height: 32px; padding: 0 8px; color: #526C83;"
    " background: #F7FAFC; border: 1px solid #C9D7E3; border-radius: 16px; font-size: 12px; font-weight: 750; }"
    "QToolButton#NewProjectQuestionToggle:hover { color: #08796F; background: #F0F9F7; border-color: #77C7BE; }"
    "QToolButton#NewProjectQuestionToggle:checked { color: white; background: #0B9186; border-color: #0B9186; }"
    "QToolButton#NewProjectQuestionToggle:focus { border: 2px solid #2F7DE1; }"
    "QToolButton#NewProjectQuestionToggle:disabled { color: #9BA8B5; background: #E9EDF1; border-color: #D8DFE5; }");

}  // namespace

// Leaves the button without an icon and the card in its unselected look; set_selected supplies the
// icon and the selected colours.
StartPathCard::StartPathCard(const QString& card_mode, const QString& title, const QString& description,
                             const QString& detail, const QString& icon_kind, const QString& button_text,
                             bool recommended, QWidget* parent)
    : QFrame(parent),
      mode(card_mode),
      button(new QPushButton(button_text, this)),
      button_text_(button_text),
      recommended_(recommended) {
  setObjectName(QStringLiteral("NewProjectPathCard"));
  setProperty("pathMode", card_mode);
  setProperty("recommended", recommended);
  setProperty("selected", false);
  // The cards share the width of their row, while the height stays at the size hint, with 224 as
  // the lower bound.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumHeight(224);
  auto* layout = vertical_box(this, {18, 16, 18, 16}, 8);
  auto* heading = new QHBoxLayout();
  auto* surface = named(new QLabel(this), QStringLiteral("NewProjectPathIconSurface"));
  show_centred_icon(surface,
                    zorvek_icon(icon_kind, IconRole::Illustration, recommended ? COLORS.blue_600 : COLORS.teal_700),
                    50, 30);
  heading->addWidget(surface);
  heading->addStretch();
  if (recommended) {
    QLabel* badge = plain_text_label(QStringLiteral("NewProjectRecommendedBadge"), QStringLiteral("AJÁNLOTT"), this);
    heading->addWidget(badge, 0, Qt::AlignTop);
  }
  layout->addLayout(heading);
  const auto wrapped = [this](const QString& name, const QString& text) {
    QLabel* label = wrapped_plain_label(name, text, this);
    return label;
  };
  layout->addWidget(wrapped(QStringLiteral("NewProjectPathTitle"), title));
  layout->addWidget(wrapped(QStringLiteral("NewProjectPathDescription"), description));
  // The stretch takes up spare height, so the detail text and the button stay at the bottom edge
  // however short the description is.
  layout->addStretch();
  layout->addWidget(wrapped(QStringLiteral("NewProjectPathDetail"), detail));
  button->setObjectName(QStringLiteral("NewProjectPathButton"));
  button->setProperty("recommended", recommended);
  button->setFocusPolicy(Qt::TabFocus);
  // The accessible name keeps the original text even while set_selected shows "Kiválasztva" on the
  // button.
  button->setAccessibleName(button_text);
  button->setAccessibleDescription(description);
  layout->addWidget(button);
  connect(button, &QPushButton::clicked, this, [this] { emit activated(mode); });
}

// Can be called repeatedly with either value, because the property, style sheet, text and icon are
// set anew from the argument and the stored button text.
void StartPathCard::set_selected(bool selected) {
  setProperty("selected", selected);
  if (selected) {
    setStyleSheet(QStringLiteral(
        "QFrame#NewProjectPathCard { background: #ECF8F6; border: 2px solid #0B978B; border-radius: 12px; }"
        "QPushButton#NewProjectPathButton { background: #0B9186; color: white; border-color: #0B9186; }"));
  } else {
    // An empty sheet removes the card's own rules, so the inherited style applies again.
    setStyleSheet(QString());
  }
  button->setText(selected ? QStringLiteral("Kiválasztva") : button_text_);
  // The icon is light on a selected or recommended button and navy otherwise: an unselected
  // recommended card gets a light arrow, an unselected ordinary one a navy arrow.
  button->setIcon(zorvek_icon(selected ? QStringLiteral("check") : QStringLiteral("right"), IconRole::Inline,
                              selected || recommended_ ? COLORS.text_inverse : COLORS.navy_800));
  repolish(this);
}

SetupQuestion::SetupQuestion(const QString& title, const QString& description, const QString& icon_kind, bool answer,
                             QWidget* parent)
    : QFrame(parent),
      icon(plain_label(QStringLiteral("NewProjectQuestionIcon"), this)),
      heading(plain_label(QStringLiteral("NewProjectQuestionTitle"), this)),
      detail(plain_label(QStringLiteral("NewProjectQuestionDescription"), this)),
      check(new QToolButton(this)),
      icon_kind_(icon_kind) {
  setObjectName(QStringLiteral("NewProjectQuestion"));
  setMinimumHeight(60);
  setProperty("dependencyDisabled", false);
  setStyleSheet(QUESTION_STYLE);
  auto* row = horizontal_box(this, {12, 8, 12, 8}, 8);
  show_centred_icon(icon, zorvek_icon(icon_kind, IconRole::Inline, COLORS.teal_700), 34, 22);
  row->addWidget(icon);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  heading->setText(title);
  heading->setWordWrap(true);
  detail->setText(description);
  detail->setWordWrap(true);
  texts->addWidget(heading);
  texts->addWidget(detail);
  row->addLayout(texts, 1);
  check->setObjectName(QStringLiteral("NewProjectQuestionToggle"));
  check->setCheckable(true);
  check->setAutoRaise(false);
  check->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  check->setIconSize(QSize(15, 15));
  check->setFocusPolicy(Qt::TabFocus);
  check->setAccessibleName(title);
  // The start answer is set before toggled is connected. The direct sync_toggle_state call at the
  // end therefore does the first labelling, which a "no" needs in any case, since setting an
  // unchecked button to false emits nothing.
  check->setChecked(answer);
  row->addWidget(check);
  connect(check, &QToolButton::toggled, this, [this] { sync_toggle_state(); });
  sync_toggle_state();
}

void SetupQuestion::sync_toggle_state() {
  const bool on = check->isChecked();
  const QString state = on ? QStringLiteral("Igen") : QStringLiteral("Nem");
  check->setText(state);
  check->setIcon(on ? zorvek_icon(QStringLiteral("check"), IconRole::Inline, COLORS.text_inverse)
                    : zorvek_icon(QStringLiteral("close"), IconRole::Inline, COLORS.text_muted));
  // While the question is locked, the tool tip and description hold the reason for it, so they
  // must not be overwritten with the answer.
  if (property("dependencyDisabled") != true) {
    check->setToolTip(QStringLiteral("%1: %2").arg(heading->text(), state.toLower()));
    check->setAccessibleDescription(QStringLiteral("%1 Jelenlegi válasz: %2.").arg(detail->text(), state));
  }
}

// Locking discards a "yes" for good: after unlocking, the answer is still "Nem" until the user
// changes it. Clearing the toggle emits toggled if it was on, so listeners on check learn of the
// change too.
void SetupQuestion::set_dependency_enabled(bool enabled, const QString& reason) {
  if (!enabled) check->setChecked(false);
  setEnabled(enabled);
  // Must come before sync_toggle_state below, which skips the tool tip and the description as long
  // as this property is true.
  setProperty("dependencyDisabled", !enabled);
  icon->setPixmap(zorvek_icon(icon_kind_, IconRole::Inline, enabled ? COLORS.teal_700 : COLORS.disabled).pixmap(22, 22));
  if (enabled) {
    setToolTip(QString());
    sync_toggle_state();
  } else {
    const QString message = reason.isEmpty() ? QStringLiteral("Ez a beállítás jelenleg nem választható.") : reason;
    setToolTip(message);
    check->setToolTip(message);
    check->setAccessibleDescription(message);
  }
  repolish(this);
  update();
}

}  // namespace zorvek
