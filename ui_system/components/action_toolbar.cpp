/*
 * Presents one context's commands twice, as buttons in a row and as entries of an overflow menu,
 * and shows each row in one of the two places. set_context rebuilds both from the static tables.
 * Resizes, reported window widths and context changes all lead to apply_density, which picks the
 * density, lets direct_commands_for_width decide what stays in the row, and then sets visibility,
 * widths and height. A button and its menu entry emit the same key through actionTriggered. The
 * button holds the enabled state and help text, and the entry copies them from it.
 */
#include "ui_system/components/action_toolbar.h"

#include "program_version.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/elapsed_ms.h"
#include "ui_system/icons.h"
#include "ui_system/metrics.h"
#include "ui_system/tokens.h"
#include "ui_system/typography.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>
#include <stdexcept>

namespace zorvek {

namespace {

constexpr int ICON_BOX = 24;
constexpr int GROUP_SPACING = 4;   // SPACING.x1
constexpr int ROW_MARGIN = 12;     // SPACING.x3, each side
constexpr int OVERFLOW_GAP = 8;    // SPACING.x2

// Used both for the layout margins and in required_width, so that the measured width and the
// laid-out width cannot drift apart.
int horizontal_margin(bool compact) { return compact ? 14 : 16; }

// A menu entry shows the same help as its button: as tooltip, status tip and "what's this".
void set_entry_help(QAction* entry, const QString& help) {
  entry->setToolTip(help);
  entry->setStatusTip(help);
  entry->setWhatsThis(help);
}

// Titles and descriptions hold accented letters and are decoded as UTF-8; the icon, command and
// shortcut keys are plain ASCII, for which Latin-1 is enough.
ZorvekCommandAction row(const char* title, const char* description, const char* icon, const char* command,
                        const char* shortcut = "") {
  return {QString::fromUtf8(title), QString::fromUtf8(description), QString::fromLatin1(icon),
          QString::fromLatin1(command), QString::fromLatin1(shortcut)};
}

}  // namespace

const QList<ZorvekCommandAction>& timetable_actions() {
  static const QList<ZorvekCommandAction> rows{
      row("Új órarend", "Új órarend vagy projekt létrehozása.", "new", "new", "Ctrl+N"),
      row("Megnyitás", "Meglévő .zorvek projekt megnyitása.", "open", "open", "Ctrl+O"),
      row("Mentés", "Az aktuális projekt módosításainak mentése.", "save", "save", "Ctrl+S"),
      row("Mentés másként", "Az aktuális projekt mentése új fájlnéven.", "saveas", "save_as"),
      row("Nyomtatás", "Nyomtatási előnézet és nyomtatási beállítások.", "print", "print"),
      row("Exportálás", "A támogatott exportálási lehetőségek megnyitása.", "export", "export"),
      row("Ellenőrzés", "Az órarend hibáinak és ütközéseinek ellenőrzése.", "check", "validate"),
      row("Beállítások", "Az órarend és a projekt beállításainak megnyitása.", "settings", "settings"),
  };
  return rows;
}

// A command key can stand in more than one row of a context: "Adatok" has two "not_implemented"
// rows and "Kapcsolatok" two "relationships" rows. Code that looks rows up by key has to reckon
// with that.
const QList<std::pair<QString, QList<ZorvekCommandAction>>>& context_actions() {
  static const QList<std::pair<QString, QList<ZorvekCommandAction>>> contexts{
      {QStringLiteral("Főmenü"), {row("Kezdő áttekintés", "Prototípus kezdőpont", "home", "home")}},
      {QStringLiteral("Adatok"),
       {row("Tanárok", "Törzsadatok", "people", "teachers"), row("Osztályok", "Törzsadatok", "data", "not_implemented"),
        row("Tantermek", "Törzsadatok", "home", "not_implemented")}},
      {QStringLiteral("Kapcsolatok"),
       {row("Kapcsolatok kezelése", "Projektadatok", "relations", "relationships"),
        row("Áttekintés", "Kapcsolati nézet", "view", "relationships")}},
      {QStringLiteral("Órarend"), timetable_actions()},
      {QStringLiteral("Nézet"),
       {row("Szerkesztő", "Órarendi munkatér", "calendar", "editor"),
        row("Áttekintő", "Heti összegzés", "view", "overview")}},
      {QStringLiteral("Kiadás"),
       {row("Nyomtatás", "Prototípus tájékoztató", "print", "print"),
        row("Exportálás", "Nincs háttérrendszer", "export", "export")}},
      {QStringLiteral("Súgó"),
       {{QStringLiteral("A ZORVEK Ridevuzről"),
         QStringLiteral("ZORVEK Ridevuz %1").arg(QString::fromLatin1(PROGRAM_VERSION)), QStringLiteral("help"),
         QStringLiteral("about")}}},
  };
  return contexts;
}

ZorvekCommandButton::ZorvekCommandButton(const ZorvekCommandAction& command, QWidget* parent)
    : QToolButton(parent),
      command_(command),
      content_(new QHBoxLayout(this)),
      icon_label_(new QLabel(this)),
      title_label_(new QLabel(this)) {
  setObjectName(QStringLiteral("ZorvekCommandButton"));
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The button keeps the title as its own text although the label shows it; paintEvent takes it
  // out again before drawing.
  setText(command_.title);
  setAccessibleName(command_.title);
  setProperty("compact", false);

  icon_label_->setObjectName(QStringLiteral("ZorvekCommandIcon"));
  icon_label_->setFixedSize(ICON_BOX, ICON_BOX);
  icon_label_->setAlignment(Qt::AlignCenter);
  title_label_->setObjectName(QStringLiteral("ZorvekCommandTitle"));
  title_label_->setTextFormat(Qt::PlainText);
  title_label_->setText(command_.title);
  title_label_->setWordWrap(false);
  title_label_->setFont(font_for(u"button"));
  for (QLabel* label : {icon_label_, title_label_}) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  content_->setContentsMargins(horizontal_margin(false), 4, horizontal_margin(false), 4);
  content_->setSpacing(SPACING.x2);
  content_->addWidget(icon_label_, 0, Qt::AlignCenter);
  content_->addWidget(title_label_, 1);
  refresh_icon();
  refresh_tooltip();
}

void ZorvekCommandButton::set_density(bool compact) {
  compact_ = compact;
  const int margin = horizontal_margin(compact);
  content_->setContentsMargins(margin, 4, margin, 4);
  // A style sheet looks at a dynamic property again only when the widget is repolished, so the
  // property is set first and repolish comes last.
  setProperty("compact", compact);
  refresh_icon();
  repolish(this);
}

// The density is an argument, not read from compact_, so that the toolbar can measure a density
// before switching to it. A 60 px title needs 28 + 24 + 8 + 60 = 120 px compact and 32 + 24 + 8 +
// 60 = 124 px otherwise.
int ZorvekCommandButton::required_width(bool compact) const {
  // The title's own size hint: it measures the text's drawn extent (which can be a pixel wider
  // than its advance) in the font that the style sheet gives the label when it is polished.
  return 2 * horizontal_margin(compact) + ICON_BOX + SPACING.x2 + title_label_->sizeHint().width();
}

// Refreshes the help at once, because changeEvent runs only when the enabled state really flips: a
// new reason for a button that is already disabled would otherwise not show.
void ZorvekCommandButton::set_disabled_reason(const QString& reason) {
  disabled_reason_ = reason;
  refresh_tooltip();
}

void ZorvekCommandButton::refresh_icon() {
  const bool enabled = isEnabled();
  const QString grey = enabled ? QString() : QString(COLORS.disabled);
  icon_label_->setPixmap(ZorvekIconRegistry::pixmap(command_.icon_name, IconRole::Action, grey, false,
                                                    compact_ ? 24 : 26, 0.0, grey));
}

// An enabled button shows the plain description even if a reason is still stored. A disabled one
// adds the reason, or a general sentence when the reason is empty: on a second line in the
// tooltip, after a space in the accessible description.
void ZorvekCommandButton::refresh_tooltip() {
  if (isEnabled()) {
    setToolTip(command_.description);
    setAccessibleDescription(command_.description);
    return;
  }
  const QString reason = disabled_reason_.isEmpty() ? QStringLiteral("Jelenleg nem érhető el.") : disabled_reason_;
  setToolTip(command_.description + QLatin1Char('\n') + reason);
  setAccessibleDescription(command_.description + QLatin1Char(' ') + reason);
}

void ZorvekCommandButton::paintEvent(QPaintEvent*) {
  // The labels inside show the content; the button itself draws only its frame and state.
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // initStyleOption copies the title from the button; left in, the style would draw it a second
  // time beneath the labels.
  option.text.clear();
  option.icon = QIcon();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void ZorvekCommandButton::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  // This event also arrives when a parent is enabled or disabled, so the icon and help follow the
  // effective state and not just direct setEnabled calls.
  if (event->type() == QEvent::EnabledChange) {
    run_guarded("ZorvekCommandButton enabled", [this] {
      refresh_icon();
      refresh_tooltip();
    });
  }
}

ZorvekActionGroup::ZorvekActionGroup(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ZorvekActionGroup"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* row_layout = new QHBoxLayout(this);
  row_layout->setSizeConstraint(QLayout::SetNoConstraint);
  row_layout->setContentsMargins(0, 0, 0, 0);
  row_layout->setSpacing(GROUP_SPACING);
}

ZorvekToolbarOverflow::ZorvekToolbarOverflow(QWidget* parent)
    : OverflowButton(QStringLiteral("További műveletek"), parent) {
  setObjectName(QStringLiteral("ZorvekToolbarOverflow"));
  setAccessibleDescription(QStringLiteral("A rendelkezésre álló helyen el nem férő műveletek megnyitása."));
}

ZorvekActionToolbar::ZorvekActionToolbar(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
  QElapsedTimer clock;
  clock.start();
  setObjectName(QStringLiteral("ZorvekActionToolbar"));
  setAttribute(Qt::WA_StyledBackground);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(12);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(6, 26, 51, 24));
  setGraphicsEffect(shadow);
  layout_->setSizeConstraint(QLayout::SetNoConstraint);
  layout_->setContentsMargins(ROW_MARGIN, SPACING.x1, ROW_MARGIN, SPACING.x1);
  layout_->setSpacing(SPACING.x2);
  // A starting height only: set_context below ends in apply_density, which replaces it with the
  // compact or the normal one.
  setFixedHeight(CONTROLS.toolbar_wide);
  set_context(QStringLiteral("Órarend"));
  last_render_time_ms_ = elapsed_ms(clock);
}

void ZorvekActionToolbar::set_context(const QString& name) {
  const auto& contexts = context_actions();
  const auto found = std::find_if(contexts.begin(), contexts.end(),
                                  [&name](const auto& context) { return context.first == name; });
  // The name is checked before the old row is taken down; thrown later, the exception would leave
  // an empty toolbar.
  if (found == contexts.end()) {
    throw std::out_of_range("Unknown toolbar context: " + name.toStdString());
  }

  // The layout item is ours to delete after takeAt. The widgets are hidden at once and deleted
  // later, because a click on one of these very buttons may have led here and its signal would
  // still be running.
  while (QLayoutItem* item = layout_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  context_ = name;
  rows_ = found->second;
  // The old group owns the buttons and the old overflow button owns the menu with its entries, so
  // these lists hold pointers that are about to dangle and must be emptied before the rebuild.
  buttons_.clear();
  overflow_actions_.clear();
  // Without this, a new row with the same mode and the same command set would take the early
  // return in apply_density, and its fresh buttons would get no widths or visibility.
  last_density_.reset();

  action_group_ = new ZorvekActionGroup(this);
  for (const ZorvekCommandAction& command : rows_) {
    auto* button = new ZorvekCommandButton(command, action_group_);
    connect(button, &QToolButton::clicked, this, [this, key = command.command] { emit actionTriggered(key); });
    action_group_->layout()->addWidget(button);
    static_cast<QHBoxLayout*>(action_group_->layout())->setStretchFactor(button, 1);
    buttons_.append(button);
  }
  layout_->addWidget(action_group_, 1);
  action_group_->show();

  overflow_button_ = new ZorvekToolbarOverflow(this);
  auto* menu = new QMenu(overflow_button_);
  menu->setAccessibleName(QStringLiteral("További műveletek"));
  menu->setToolTipsVisible(true);
  // Every row gets an entry, even one that fits the toolbar; apply_density hides the entries whose
  // buttons are in the row.
  for (const ZorvekCommandAction& command : rows_) {
    QAction* entry = menu->addAction(inline_icon(command.icon_name), command.title);
    entry->setData(command.command);
    set_entry_help(entry, command.description);
    if (!command.shortcut.isEmpty()) {
      entry->setProperty("shortcutText", command.shortcut);
    }
    connect(entry, &QAction::triggered, this, [this, key = command.command] { emit actionTriggered(key); });
    // Entries are appended in the order of the buttons, one for each row. set_command_enabled and
    // apply_density use one index for both lists, so neither may be filtered or sorted alone.
    overflow_actions_.append(entry);
  }
  overflow_button_->setMenu(menu);
  layout_->addWidget(overflow_button_);
  apply_density();
}

void ZorvekActionToolbar::set_window_width(int width) {
  window_width_ = width;
  apply_density();
}

// Walks through all rows, since a key can repeat, and finds only commands of the current context:
// one from another context counts as unknown. The states are kept on the buttons, so set_context,
// which creates new ones, starts with everything enabled.
void ZorvekActionToolbar::set_command_enabled(const QString& command, bool enabled, const QString& reason) {
  bool known = false;
  for (qsizetype index = 0; index < buttons_.size(); ++index) {
    ZorvekCommandButton* button = buttons_[index];
    if (button->command().command != command) {
      continue;
    }
    known = true;
    // The reason goes in before the state changes, so that the tooltip rebuilt by the change event
    // already carries it.
    button->set_disabled_reason(reason);
    button->setEnabled(enabled);
    QAction* entry = overflow_actions_[index];
    entry->setEnabled(enabled);
    // Read after setEnabled, whose change event has rebuilt the button's tooltip by now; taken
    // earlier, the entry would show the help of the previous state.
    set_entry_help(entry, button->toolTip());
  }
  if (!known) {
    throw std::out_of_range("Unknown toolbar command: " + command.toStdString());
  }
}

ZorvekCommandButton* ZorvekActionToolbar::button(const QString& command) const {
  for (ZorvekCommandButton* candidate : buttons_) {
    if (candidate->command().command == command) {
      return candidate;
    }
  }
  return nullptr;
}

QAction* ZorvekActionToolbar::overflow_action(const QString& command) const {
  for (QAction* entry : overflow_actions_) {
    if (entry->data().toString() == command) {
      return entry;
    }
  }
  return nullptr;
}

void ZorvekActionToolbar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Runs at each step of a resize, which stays cheap because apply_density stops early while the
  // mode and the set of direct commands are unchanged.
  run_guarded("ZorvekActionToolbar resize", [this] { apply_density(); });
}

// A reported window width can only lower the result: contents of 1200 px give 1000 in a 1000 px
// window and still 1200 in a 1400 px one. Without a report the contents decide alone.
int ZorvekActionToolbar::available_width() const {
  const int contents = contentsRect().width();
  if (window_width_.has_value() && contents > 0) {
    return std::min(contents, *window_width_);
  }
  return contents;
}

// Sums over the buttons and not over the keys, so a key with two rows counts twice. Buttons of
// 120, 100 and 90 px need 310 + 2 * 4 = 318 px; an empty set needs 0, where the gap formula alone
// would give -4.
int ZorvekActionToolbar::commands_width(const QSet<QString>& commands, bool compact) const {
  int total = 0;
  int count = 0;
  for (const ZorvekCommandButton* button : buttons_) {
    if (commands.contains(button->command().command)) {
      total += button->required_width(compact);
      ++count;
    }
  }
  return count == 0 ? 0 : total + GROUP_SPACING * (count - 1);
}

QSet<QString> ZorvekActionToolbar::direct_commands_for_width(int available, bool compact) const {
  QStringList commands;
  // The list keeps each key once and in row order; the set made from it has no order, and the
  // removal below needs one.
  for (const ZorvekCommandAction& command : rows_) {
    if (!commands.contains(command.command)) {
      commands.append(command.command);
    }
  }
  QSet<QString> direct(commands.begin(), commands.end());
  const int content_width = std::max(0, available - 2 * ROW_MARGIN);
  // The whole row is tried first without reserving room for the menu button. With 800 px
  // available, 800 - 24 = 776 px count here; if that is too little and the menu button is 36 px
  // wide, 776 - 36 - 8 = 732 px remain. A row of 750 px therefore stays whole.
  if (commands_width(direct, compact) <= content_width) {
    return direct;
  }
  // The size hint ignores minimum and maximum widths set on the button, while the layout obeys
  // them, hence the clamp.
  const int overflow_width = overflow_button_ != nullptr
                                 ? std::clamp(overflow_button_->sizeHint().width(), overflow_button_->minimumWidth(),
                                              overflow_button_->maximumWidth())
                                 : CONTROLS.icon_button;
  const int budget = std::max(0, content_width - overflow_width - OVERFLOW_GAP);

  QStringList removal_order;
  if (context_ == QStringLiteral("Órarend")) {
    removal_order = OVERFLOW_REMOVAL_ORDER;
  } else {
    // From the last command to the second; the first command never leaves the row, even when
    // a later row repeats it.
    for (qsizetype index = commands.size() - 1; index >= 1; --index) {
      removal_order.append(commands[index]);
    }
  }
  // The width is checked before each removal, so no more commands leave than needed. If the order
  // runs out first, the remaining set is returned although it is wider than the budget.
  for (const QString& command : removal_order) {
    if (commands_width(direct, compact) <= budget) {
      break;
    }
    if (!MANDATORY_DIRECT.contains(command)) {
      // Removing a key takes all its rows along: in "Adatok", dropping "not_implemented" moves
      // both Osztályok and Tantermek into the menu.
      direct.remove(command);
    }
  }
  return direct;
}

void ZorvekActionToolbar::apply_density() {
  QElapsedTimer clock;
  clock.start();
  const int available = available_width();
  // The mode follows the window's width once it is known, while the choice of commands follows the
  // available width. A wide window can thus keep the normal density and still need the menu.
  const ResponsiveMode mode = responsive_policy.mode_for(
      window_width_.has_value() && *window_width_ != 0 ? *window_width_ : available);
  const bool compact = mode == ResponsiveMode::Compact;
  const QSet<QString> direct = direct_commands_for_width(available, compact);
  // Both parts have to match: a width change within one mode can alter the set, and a change of
  // mode needs new margins and height even for the same set.
  if (last_density_.has_value() && last_density_->first == mode && last_density_->second == direct) {
    return;
  }
  // Remembered first: the height change below resizes the toolbar and comes back here.
  last_density_ = std::pair{mode, direct};

  bool any_in_menu = false;
  for (qsizetype index = 0; index < buttons_.size(); ++index) {
    ZorvekCommandButton* button = buttons_[index];
    const bool in_row = direct.contains(button->command().command);
    any_in_menu = any_in_menu || !in_row;
    button->setVisible(in_row);
    button->set_density(compact);
    const int required = button->required_width(compact);
    // A tool button's own size hint does not count labels laid out inside it, so the needed width
    // is set by hand. The maximum lets a button take up to 24 px of spare room: one that needs 120
    // px stops at 144.
    button->setMinimumWidth(required);
    button->setMaximumWidth(required + 24);
    QAction* entry = overflow_actions_[index];
    entry->setVisible(!in_row);
    entry->setEnabled(button->isEnabled());
    set_entry_help(entry, button->toolTip());
  }
  overflow_button_->setVisible(any_in_menu);
  setFixedHeight(compact ? CONTROLS.toolbar_compact : CONTROLS.toolbar_normal);
  setProperty("responsiveMode", QString(responsive_mode_value(mode)));
  repolish(this);
  // Times full passes only; an early return above leaves the previous value standing.
  last_responsive_time_ms_ = elapsed_ms(clock);
}

}  // namespace zorvek
