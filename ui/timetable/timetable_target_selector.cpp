/*
 * Shows the chosen entity on a button and lets the user change it through a popover that the
 * button owns. The kind, options and selected id are kept here and passed on to the popover
 * whenever the program changes them, while a pick travels back through targetSelected. Only such a
 * pick emits selectionChanged; set_options and set_selected stay silent, so a caller can bring the
 * button up to date without hearing its own change.
 */
#include "ui/timetable/timetable_target_selector.h"

#include "domain/text_rules.h"
#include "ui/timetable/timetable_entity_presentation.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace zorvek {

TimetableTargetSelector::TimetableTargetSelector(QWidget* parent)
    : QToolButton(parent), caret_(new QLabel(this)), popover_(nullptr) {
  setObjectName(QStringLiteral("TimetableTargetSelector"));
  setAttribute(Qt::WA_StyledBackground, true);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setIconSize(QSize(18, 18));
  setFixedHeight(36);
  setMinimumWidth(178);
  setMaximumWidth(230);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("A nézet kiválasztott eleme"));
  caret_->setObjectName(QStringLiteral("TimetableTargetCaret"));
  // The caret is a child lying over the button; without this, a click on it would not reach the
  // button.
  caret_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  caret_->setFixedSize(24, 24);
  caret_->setAlignment(Qt::AlignCenter);
  caret_->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("caret-down"), IconRole::Inline, QString(), false, 13));
  // The button is both parent and trigger of the popover, so it sets the place and the least
  // width, and destroys the popover with itself.
  popover_ = new TimetableTargetPopover(this);
  connect(this, &QToolButton::clicked, this, guarded("TimetableTargetSelector click", [this] { open_popover(); }));
  connect(popover_, &TimetableTargetPopover::targetSelected, this, [this](const QString& id) {
    run_guarded("TimetableTargetSelector pick", [&] {
      // The popover has already stored the same id in pick_current, so its options need not be
      // handed over again.
      selected_id_ = id;
      renew_text();
      emit selectionChanged(id);
    });
  });
  // Gives the empty button its "Nincs aktív osztály" text and disables it. It must follow the
  // creation of the popover, which set_options passes the options to.
  set_options(entity_kind_, {}, {});
}

void TimetableTargetSelector::set_options(const QString& entity_kind, const TimetableTargetPopover::Options& options,
                                          const QString& selected_id) {
  entity_kind_ = entity_kind;
  options_ = options;
  const bool known = std::any_of(options_.begin(), options_.end(),
                                 [&selected_id](const auto& option) { return option.second == selected_id; });
  // An id that is not among the options falls back to the first one: with ids "a1" and "a2",
  // asking for "a9" selects "a1". No signal tells of this, so a caller that needs the result reads
  // selected_id.
  selected_id_ = known ? selected_id : (options_.isEmpty() ? QString() : options_.front().second);
  setIcon(zorvek_icon(entity_presentation(entity_kind_).icon, IconRole::Inline, QString(COLORS.teal_600)));
  renew_text();
  give_popover_options();
  setEnabled(!options_.isEmpty());
}

void TimetableTargetSelector::set_selected(const QString& selected_id) {
  const bool known = std::any_of(options_.begin(), options_.end(),
                                 [&selected_id](const auto& option) { return option.second == selected_id; });
  if (!known) return;
  selected_id_ = selected_id;
  renew_text();
  give_popover_options();
}

void TimetableTargetSelector::give_popover_options() {
  popover_->set_options(options_, selected_id_, entity_presentation(entity_kind_).label);
}

// Looks up the label of the selected id; without an id, a match or a label, the text says that
// there is no active entity of the kind, as in "Nincs aktív tanár".
void TimetableTargetSelector::renew_text() {
  QString text;
  for (const auto& [label, id] : options_) {
    if (id == selected_id_) {
      text = label;
      break;
    }
  }
  if (text.isEmpty() || selected_id_.isEmpty()) {
    text = QStringLiteral("Nincs aktív %1").arg(case_folded(entity_presentation(entity_kind_).label));
  }
  setText(text);
  setToolTip(text);
  setAccessibleDescription(QStringLiteral("Kiválasztott elem: %1").arg(text));
}

void TimetableTargetSelector::open_popover(const QString& initial_query) {
  // Clicks and keys do not reach a disabled button, but this method is public and can be called
  // without options.
  if (!isEnabled()) return;
  popover_->open(initial_query);
}

void TimetableTargetSelector::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Space has to be caught before the type-ahead below, as it is printable too and would open the
  // popover with a blank as its query. It also opens on the press here, where a button by itself
  // clicks on release.
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    run_guarded("TimetableTargetSelector key", [&] { open_popover(); });
    event->accept();
    return;
  }
  const QString text = event->text();
  const bool modified = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // A key without text, such as an arrow, must be ruled out by hand, since all_of holds for an
  // empty text. Shift does not count as a modifier, so a capital letter works as a query.
  if (!modified && !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); })) {
    run_guarded("TimetableTargetSelector type-ahead", [&] { open_popover(text); });
    event->accept();
    return;
  }
  QToolButton::keyPressEvent(event);
}

void TimetableTargetSelector::resizeEvent(QResizeEvent* event) {
  QToolButton::resizeEvent(event);
  // The caret is in no layout, so it is moved at each resize. Being 24 wide, it ends 5 pixels from
  // the right edge; at the fixed height of 36 it stands 6 pixels from the top.
  caret_->move(width() - 29, (height() - caret_->height()) / 2);
}

}  // namespace zorvek
