#include "tests/ui_system/support/readable_layout.h"

#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/dialog_fit_geometry.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/elided_text.h"
#include "ui_system/components/message_box_layout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QStyleOptionToolButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>
#include <QtMath>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek::testing {

namespace {

// Room for any text: a bounding rectangle this large never wraps or clips.
constexpr int UNBOUNDED = 1 << 20;

struct Fit {
  QString text;
  QSize needed;
  QSize given;
};

// The text as drawn: "&" marks a mnemonic, "&&" is one ampersand.
QString drawn_text(const QString& text) {
  QString drawn;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    drawn.append(text[i]);
  }
  return drawn;
}

bool is_rich(const QLabel& label) {
  return label.textFormat() == Qt::RichText ||
         (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

std::optional<Fit> label_fit(const QLabel& label) {
  if (label.text().isEmpty()) return std::nullopt;
  QRect room = label.contentsRect();
  const int margin = label.margin();
  room.adjust(margin, margin, -margin, -margin);
  // A label with a frame indents its text by half an "x" unless it says otherwise.
  int indent = label.indent();
  if (indent < 0) indent = label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance(u'x') / 2 : 0;
  if (indent > 0) {
    const Qt::Alignment align = label.alignment();
    if (align & (Qt::AlignLeft | Qt::AlignRight)) room.setWidth(room.width() - indent);
    if (align & (Qt::AlignTop | Qt::AlignBottom)) room.setHeight(room.height() - indent);
  }
  QSize needed;
  if (is_rich(label)) {
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(label.font());
    document.setHtml(label.text());
    if (label.wordWrap()) document.setTextWidth(room.width());
    needed = QSize(qCeil(label.wordWrap() ? document.idealWidth() : document.size().width()),
                   qCeil(document.size().height()));
  } else {
    const int flags = (label.wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs;
    const QRect bounds(0, 0, label.wordWrap() ? room.width() : UNBOUNDED, UNBOUNDED);
    needed = label.fontMetrics().boundingRect(bounds, flags, label.text()).size();
  }
  return Fit{.text = label.text(), .needed = needed, .given = room.size()};
}

// The push button's text, icon and menu arrow against the contents rectangle that its style
// (the stylesheet's padding and border included) leaves inside it.
Fit push_button_fit(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  if (button.isFlat()) option.features |= QStyleOptionButton::Flat;
  if (button.menu() != nullptr) option.features |= QStyleOptionButton::HasMenu;
  if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
  const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  const QFontMetrics metrics = button.fontMetrics();
  // The text's extent as the button measures and draws it, its mnemonic marks left out.
  int width = metrics.size(Qt::TextShowMnemonic, button.text()).width();
  int height = metrics.height();
  if (!button.icon().isNull()) {
    width += option.iconSize.width() + 4;
    height = std::max(height, option.iconSize.height());
  }
  if (button.menu() != nullptr) {
    width += button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
  }
  return Fit{.text = button.text(), .needed = QSize(width, height), .given = room.size()};
}

// The tool button's label as its style draws it (the text alone when there is no icon, else
// beside or under the icon), against its size less the border and padding around the label.
// That frame is what the style adds to a large content: the style sheet engine also adds 3 px
// to each dimension of a tool button that its drawing never uses, and a large content keeps a
// style sheet minimum size out of the sum.
Fit tool_button_fit(const QToolButton& button) {
  QStyleOptionToolButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  option.toolButtonStyle = button.toolButtonStyle();
  option.subControls = QStyle::SC_ToolButton;
  const QFontMetrics metrics = button.fontMetrics();
  const QSize text(metrics.size(Qt::TextShowMnemonic, button.text()).width(), metrics.height());
  QSize content = text;
  if (!button.icon().isNull() && option.toolButtonStyle == Qt::ToolButtonTextBesideIcon) {
    content = QSize(option.iconSize.width() + 4 + text.width(), std::max(option.iconSize.height(), text.height()));
  } else if (!button.icon().isNull() && option.toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
    content = QSize(std::max(option.iconSize.width(), text.width()), option.iconSize.height() + 3 + text.height());
  }
  const QSize large(UNBOUNDED / 4, UNBOUNDED / 4);
  const int sheet_slack = button.style()->inherits("QStyleSheetStyle") ? 3 : 0;
  const QSize frame =
      button.style()->sizeFromContents(QStyle::CT_ToolButton, &option, large, &button) - large -
      QSize(sheet_slack, sheet_slack);
  QSize room = button.size() - frame.expandedTo(QSize(0, 0));
  if (button.popupMode() == QToolButton::MenuButtonPopup) {
    room.rwidth() -= button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
  }
  return Fit{.text = button.text(), .needed = content, .given = room};
}

std::optional<Fit> button_fit(const QAbstractButton& button) {
  if (button.text().isEmpty()) return std::nullopt;
  if (const auto* push = qobject_cast<const QPushButton*>(&button)) return push_button_fit(*push);
  if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) return std::nullopt;
    return tool_button_fit(*tool);
  }
  // Check boxes and radio buttons: the size their style computes from the indicator and the
  // text is the least that shows them whole.
  return Fit{.text = button.text(), .needed = button.sizeHint(), .given = button.size()};
}

std::optional<Fit> combo_fit(const QComboBox& combo) {
  if (combo.isEditable() || combo.currentText().isEmpty()) return std::nullopt;
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = false;
  option.frame = combo.hasFrame();
  option.currentText = combo.currentText();
  option.currentIcon = combo.itemIcon(combo.currentIndex());
  option.iconSize = combo.iconSize();
  option.subControls = QStyle::SC_All;
  const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
  const QFontMetrics metrics = combo.fontMetrics();
  // The plain style draws the label one pixel in from either side of the field; the style sheet
  // engine draws it in the whole field.
  const int inset = combo.style()->inherits("QStyleSheetStyle") ? 0 : 2;
  int width = metrics.horizontalAdvance(combo.currentText()) + inset;
  if (!option.currentIcon.isNull()) width += option.iconSize.width() + 4;
  return Fit{.text = combo.currentText(), .needed = QSize(width, metrics.height()), .given = field.size()};
}

std::optional<Fit> fit_of(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label_fit(*label);
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button_fit(*button);
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo_fit(*combo);
  return std::nullopt;
}

// A header section's text with the font, padding and border that the style draws it with, and
// the sort arrow's room in the sorted section, against the section's width. A section that its
// header elides on purpose, with the whole text in the section's tooltip, is readable.
QStringList unreadable_sections(const QHeaderView& header) {
  QStringList found;
  if (header.orientation() != Qt::Horizontal || header.model() == nullptr) return found;
  // A header that draws its sections itself and shortens their labels on purpose does not show
  // the model's texts.
  if (header.property(ELIDED_TEXT_PROPERTY).toBool()) return found;
  for (int logical = 0; logical < header.count(); ++logical) {
    if (header.isSectionHidden(logical)) continue;
    const QString text = header.model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty()) continue;
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.section = logical;
    option.text = text;
    option.orientation = Qt::Horizontal;
    option.fontMetrics = header.fontMetrics();
    QSize needed = header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header);
    if (header.isSortIndicatorShown() && header.sortIndicatorSection() == logical) {
      needed.rwidth() += needed.height() + header.style()->pixelMetric(QStyle::PM_HeaderMargin, &option, &header);
    }
    const int given = header.sectionSize(logical);
    if (needed.width() <= given) continue;
    const QString tooltip = header.model()->headerData(logical, Qt::Horizontal, Qt::ToolTipRole).toString();
    if (header.textElideMode() != Qt::ElideNone && tooltip.contains(text)) continue;
    found << QStringLiteral("QHeaderView oszlop %1 „%2”: kell %3 px, van %4 px")
                 .arg(logical)
                 .arg(text)
                 .arg(needed.width())
                 .arg(given);
  }
  return found;
}

// A text that was shortened inside a word ("Os…ly", "Tantár…gy"): an ellipsis between two
// letters is never written on purpose, unlike the one that ends "Technikai részletek…".
bool shortened_mid_word(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("\\p{L}…\\p{L}"), QRegularExpression::UseUnicodePropertiesOption);
  return pattern.match(text).hasMatch();
}

// The text a widget shows, for the check of a shortened word.
QString shown_text_of(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return is_rich(*label) ? QString() : label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return drawn_text(button->text());
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->currentText();
  return {};
}

QString size_text(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

QString widget_name(const QWidget& widget) {
  const QString type = QString::fromLatin1(widget.metaObject()->className());
  return widget.objectName().isEmpty() ? type : QStringLiteral("%1#%2").arg(type, widget.objectName());
}

QList<const QWidget*> shown_widgets(const QWidget& root) {
  QList<const QWidget*> shown;
  if (root.isVisible()) shown.append(&root);
  for (const QWidget* child : root.findChildren<QWidget*>()) {
    // A widget of its own window (a menu, a pop-up) is not part of this page.
    if (child->isWindow()) continue;
    if (child->isVisibleTo(&root) && child->window() == root.window()) shown.append(child);
  }
  return shown;
}

}  // namespace

QStringList clipped_texts(const QWidget& root) {
  QStringList found;
  // A window's title shows in its frame's title bar.
  if (root.isWindow() && title_bar_width(root) > root.width()) {
    found << QStringLiteral("ablakcím „%1”: kell %2 px, van %3 px")
                 .arg(root.windowTitle())
                 .arg(title_bar_width(root))
                 .arg(root.width());
  }
  for (const QWidget* widget : shown_widgets(root)) {
    if (const auto* header = qobject_cast<const QHeaderView*>(widget)) found << unreadable_sections(*header);
    // A text shortened by the code that set it fits its widget and is still cut; it counts as
    // whole only where the widget says it shortens on purpose and its tooltip holds the text.
    if (const QString shown = shown_text_of(*widget); shortened_mid_word(shown)) {
      const bool on_purpose = widget->property(ELIDED_TEXT_PROPERTY).toBool() && !widget->toolTip().isEmpty() &&
                              !shortened_mid_word(widget->toolTip());
      if (!on_purpose) {
        found << QStringLiteral("%1 „%2”: szó közepén rövidített szöveg").arg(widget_name(*widget), shown);
        continue;
      }
    }
    const std::optional<Fit> fit = fit_of(*widget);
    if (!fit) continue;
    const bool fits = fit->needed.width() <= fit->given.width() && fit->needed.height() <= fit->given.height();
    if (fits) continue;
    if (widget->property(ELIDED_TEXT_PROPERTY).toBool()) {
      if (widget->toolTip().contains(drawn_text(fit->text))) continue;
      found << QStringLiteral("%1 „%2”: rövidített szöveg teljes tooltip nélkül").arg(widget_name(*widget), fit->text);
      continue;
    }
    found << QStringLiteral("%1 „%2”: kell %3 px, van %4 px")
                 .arg(widget_name(*widget), fit->text, size_text(fit->needed), size_text(fit->given));
  }
  return found;
}

namespace {

// The innermost scroll area viewport that holds the widget, if any: what lies in it may reach
// past what is shown, as the user scrolls to it.
const QWidget* scroll_viewport_of(const QWidget& widget, const QWidget& root) {
  for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &root;
       parent = parent->parentWidget()) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    if (area != nullptr && area->viewport() == parent) return parent;
  }
  return nullptr;
}

// The part of the widget that its ancestors up to `root` leave visible, in root coordinates,
// and the first ancestor that cuts it (none when it is whole).
std::pair<QRect, const QWidget*> visible_rect(const QWidget& widget, const QWidget& root) {
  const QRect whole(widget.mapTo(&root, QPoint(0, 0)), widget.size());
  QRect visible = whole;
  const QWidget* cutter = nullptr;
  for (const QWidget* parent = widget.parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    visible &= QRect(parent == &root ? QPoint(0, 0) : parent->mapTo(&root, QPoint(0, 0)), parent->size());
    if (cutter == nullptr && visible != whole) cutter = parent;
    if (parent == &root) break;
  }
  return {visible, cutter};
}

}  // namespace

QStringList overlapping_buttons(const QWidget& root) {
  struct Shown {
    const QAbstractButton* button;
    QRect rect;
    QRect visible;
    const QWidget* cutter;
    const QWidget* viewport;
  };
  QList<Shown> buttons;
  for (const QWidget* widget : shown_widgets(root)) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    // A button of no size cannot take a click; if it has a text, the text check names it.
    if (button == nullptr || button == &root || button->size().isEmpty()) continue;
    // A table's corner button is the view's own decoration, and a page may lay a control of its
    // own over it.
    if (button->inherits("QTableCornerButton")) continue;
    const auto [visible, cutter] = visible_rect(*button, root);
    buttons.append({.button = button,
                    .rect = QRect(button->mapTo(&root, QPoint(0, 0)), button->size()),
                    .visible = visible,
                    .cutter = cutter,
                    .viewport = scroll_viewport_of(*button, root)});
  }
  const auto name_of = [](const QAbstractButton* button) {
    return button->text().isEmpty() ? widget_name(*button) : button->text();
  };
  QStringList faults;
  for (qsizetype i = 0; i < buttons.size(); ++i) {
    // Cut by its parent or the page, a button is partly unreachable; in a scroll area it is
    // reached by scrolling.
    if (buttons[i].viewport == nullptr && buttons[i].cutter != nullptr) {
      const QWidget& cutter = *buttons[i].cutter;
      const QPoint at = buttons[i].button->mapTo(&cutter, QPoint(0, 0));
      faults << QStringLiteral("„%1” %2 kilóg (%3 %4, a gomb itt: %5,%6)")
                    .arg(name_of(buttons[i].button), size_text(buttons[i].button->size()), widget_name(cutter),
                         size_text(cutter.size()))
                    .arg(at.x())
                    .arg(at.y());
    }
    for (qsizetype j = i + 1; j < buttons.size(); ++j) {
      // Buttons that scroll together overlap wherever they are scrolled to; others only where
      // both are shown.
      const bool together = buttons[i].viewport == buttons[j].viewport;
      const bool overlap = together ? buttons[i].rect.intersects(buttons[j].rect)
                                    : buttons[i].visible.intersects(buttons[j].visible);
      if (overlap) faults << QStringLiteral("„%1” ∩ „%2”").arg(name_of(buttons[i].button), name_of(buttons[j].button));
    }
  }
  return faults;
}

namespace {

// How far a scroll area can move its content to bring what lies past the edges of its viewport
// into view: nothing along an axis whose scroll bar is switched off, for the user has no way
// to scroll there.
QMargins scroll_reach(const QAbstractScrollArea& area) {
  const auto* view = qobject_cast<const QAbstractItemView*>(&area);
  // A view that scrolls by items counts its range in items: any of it reaches the last one.
  const auto reach = [](const QScrollBar* bar, Qt::ScrollBarPolicy policy, bool per_item) -> std::pair<int, int> {
    if (bar == nullptr || policy == Qt::ScrollBarAlwaysOff) return {0, 0};
    const auto pixels = [per_item](int range) { return per_item && range > 0 ? UNBOUNDED : range; };
    return {pixels(bar->value() - bar->minimum()), pixels(bar->maximum() - bar->value())};
  };
  const auto [left, right] = reach(area.horizontalScrollBar(), area.horizontalScrollBarPolicy(),
                                   view != nullptr && view->horizontalScrollMode() == QAbstractItemView::ScrollPerItem);
  const auto [top, bottom] = reach(area.verticalScrollBar(), area.verticalScrollBarPolicy(),
                                   view != nullptr && view->verticalScrollMode() == QAbstractItemView::ScrollPerItem);
  return {left, top, right, bottom};
}

const QAbstractScrollArea* area_of_viewport(const QWidget& widget) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
  return area != nullptr && area->viewport() == &widget ? area : nullptr;
}

// The part of the rectangle `whole` (root coordinates, inside `widget`) that the user can see
// or scroll to: each ancestor up to `root` cuts it to its own rectangle, up to the innermost
// scroll area's viewport, which cuts it to its rectangle widened by how far the area can scroll.
QRect reachable_part(const QWidget& widget, QRect whole, const QWidget& root, const QWidget** cutter = nullptr) {
  QRect reachable = whole;
  for (const QWidget* parent = &widget; parent != nullptr; parent = parent->parentWidget()) {
    if (parent != &widget) {
      QRect bounds(parent == &root ? QPoint(0, 0) : parent->mapTo(&root, QPoint(0, 0)), parent->size());
      if (const QAbstractScrollArea* area = area_of_viewport(*parent)) bounds = bounds.marginsAdded(scroll_reach(*area));
      const QRect before = reachable;
      reachable &= bounds;
      if (cutter != nullptr && *cutter == nullptr && reachable != before) *cutter = parent;
      // Above a viewport only the scroll area's own place counts, which the area is checked
      // for itself.
      if (area_of_viewport(*parent) != nullptr) break;
    }
    if (parent == &root) break;
  }
  return reachable;
}

// The kinds of widget a user reads or works: what of them lies out of reach is lost.
bool is_content(const QWidget& widget) {
  // The field inside a combo box or spin box is that control's own part, placed by its style.
  const QWidget* parent = widget.parentWidget();
  if (widget.inherits("QLineEdit") && parent != nullptr &&
      (qobject_cast<const QComboBox*>(parent) != nullptr || parent->inherits("QAbstractSpinBox"))) {
    return false;
  }
  return qobject_cast<const QAbstractButton*>(&widget) != nullptr || qobject_cast<const QLabel*>(&widget) != nullptr ||
         qobject_cast<const QComboBox*>(&widget) != nullptr || widget.inherits("QLineEdit") ||
         widget.inherits("QAbstractSpinBox") || qobject_cast<const QTabBar*>(&widget) != nullptr ||
         qobject_cast<const QAbstractScrollArea*>(&widget) != nullptr;
}

QString content_name(const QWidget& widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && !button->text().isEmpty()) {
    return QStringLiteral("„%1”").arg(drawn_text(button->text()));
  }
  if (const auto* label = qobject_cast<const QLabel*>(&widget); label && !label->text().isEmpty()) {
    return QStringLiteral("„%1”").arg(label->text().left(60));
  }
  if (!widget.accessibleName().isEmpty()) return QStringLiteral("%1 „%2”").arg(widget_name(widget), widget.accessibleName());
  return widget_name(widget);
}

// Columns of a horizontal header that lie past its view's edges where the view cannot scroll.
QStringList unreachable_sections(const QHeaderView& header) {
  QStringList found;
  if (header.orientation() != Qt::Horizontal || header.model() == nullptr) return found;
  const auto* view = qobject_cast<const QAbstractScrollArea*>(header.parentWidget());
  const QMargins reach = view != nullptr ? scroll_reach(*view) : QMargins();
  for (int logical = 0; logical < header.count(); ++logical) {
    if (header.isSectionHidden(logical) || header.sectionSize(logical) == 0) continue;
    const int left = header.sectionViewportPosition(logical);
    const int right = left + header.sectionSize(logical);
    // Whether the header itself is within reach is checked with the other views.
    if (left >= -reach.left() && right <= header.width() + reach.right()) continue;
    found << QStringLiteral("QHeaderView oszlop %1 „%2”: a %3–%4 px sáv kilóg a %5 px széles táblázatból")
                 .arg(logical)
                 .arg(header.model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString())
                 .arg(left)
                 .arg(right)
                 .arg(header.width());
  }
  return found;
}

// Tabs that their bar cuts: a tab past the bar's edge, or a label shorter than its text.
QStringList cut_tabs(const QTabBar& bar) {
  QStringList found;
  const QRect shown = bar.rect();
  for (int index = 0; index < bar.count(); ++index) {
    if (!bar.isTabVisible(index)) continue;
    const QString text = drawn_text(bar.tabText(index));
    const QRect tab = bar.tabRect(index);
    if (!shown.contains(tab)) {
      found << QStringLiteral("fül „%1”: kilóg a %2 px széles fülsorból").arg(text).arg(bar.width());
      continue;
    }
    if (text.isEmpty()) continue;
    if (shortened_mid_word(text)) {
      found << QStringLiteral("fül „%1”: szó közepén rövidített felirat").arg(text);
      continue;
    }
    QStyleOptionTab option;
    option.initFrom(&bar);
    option.rect = tab;
    option.text = bar.tabText(index);
    option.icon = bar.tabIcon(index);
    option.iconSize = bar.iconSize();
    option.shape = bar.shape();
    option.documentMode = bar.documentMode();
    const QRect room = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
    const int needed = bar.fontMetrics().horizontalAdvance(text);
    if (needed > room.width()) {
      found << QStringLiteral("fül „%1”: kell %2 px, van %3 px").arg(text).arg(needed).arg(room.width());
    }
  }
  return found;
}

}  // namespace

QStringList unreachable_content(const QWidget& root) {
  QStringList found;
  for (const QWidget* widget : shown_widgets(root)) {
    if (widget == &root || widget->size().isEmpty()) continue;
    if (const auto* header = qobject_cast<const QHeaderView*>(widget)) found << unreachable_sections(*header);
    if (const auto* bar = qobject_cast<const QTabBar*>(widget)) found << cut_tabs(*bar);
    if (!is_content(*widget)) continue;
    // A table's corner button is the view's own decoration, and a page may lay a control of
    // its own over it.
    if (widget->inherits("QTableCornerButton")) continue;
    const QRect whole(widget->mapTo(&root, QPoint(0, 0)), widget->size());
    const QWidget* cutter = nullptr;
    const QRect reachable = reachable_part(*widget, whole, root, &cutter);
    // A pixel lost to the rounding of a layout takes nothing from what the widget shows.
    if (!reachable.isEmpty() && whole.width() - reachable.width() <= 1 && whole.height() - reachable.height() <= 1) {
      continue;
    }
    found << QStringLiteral("%1 %2: csak %3 látható vagy görgethető elő (%4 %5 vágja)")
                 .arg(content_name(*widget), size_text(whole.size()),
                      reachable.isEmpty() ? QStringLiteral("0x0") : size_text(reachable.size()),
                      cutter != nullptr ? widget_name(*cutter) : QString(),
                      cutter != nullptr ? size_text(cutter->size()) : QString());
  }
  return found;
}

namespace {

// What the shown rows of a column need: the widest cell as the view's delegate measures it
// (with the indentation of a tree's first column), in the row's own style and in the style of
// a selected, current row, which a planner gets on any row by clicking it and which may draw a
// marker beside the text.
struct ColumnNeed {
  int widest = 0;
  QString widest_text;
  // A wrapping view's cell whose lines need more height than its row has.
  QString too_high_text;
  int too_high_need = 0;
  int too_high_given = 0;
};

// A list of three or more linked names ("Berki Csaba, Berki Szilvia, Dudás Sándor, …") with the
// whole list in its tooltip is a summary that no column could hold on one line: it may be
// shortened, but its first name must show whole. The text that must show, if the cell is one.
std::optional<QString> shortenable_list_head(const QModelIndex& index, const QString& text) {
  const QStringList items = text.split(QStringLiteral(", "));
  if (items.size() < 3 || !index.data(Qt::ToolTipRole).toString().contains(text)) return std::nullopt;
  return items.front() + QStringLiteral(", …");
}

bool wraps_text(const QAbstractItemView& view) {
  if (const auto* table = qobject_cast<const QTableView*>(&view)) return table->wordWrap();
  if (const auto* tree = qobject_cast<const QTreeView*>(&view)) return tree->wordWrap();
  return false;
}

ColumnNeed column_need(const QAbstractItemView& view, const QHeaderView& header, int column) {
  ColumnNeed need;
  const bool wrapping = wraps_text(view);
  const bool sentences = view.property(ELIDED_COLUMNS_PROPERTY).value<QList<int>>().contains(column);
  const QAbstractItemModel& model = *view.model();
  const QRect shown = view.viewport()->rect();
  for (int row = 0; row < model.rowCount(view.rootIndex()); ++row) {
    const QModelIndex index = model.index(row, column, view.rootIndex());
    const QRect cell = view.visualRect(index);
    if (cell.isEmpty() || !cell.intersects(shown)) continue;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) continue;
    // A column of sentences that its table marks may shorten them, with each whole in its tooltip.
    if (sentences && index.data(Qt::ToolTipRole).toString().contains(text)) continue;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    option.decorationSize = view.iconSize();
    option.textElideMode = view.textElideMode();
    option.rect = cell;
    if (wrapping) option.features |= QStyleOptionViewItem::WrapText;
    const int indent = std::max(cell.left() - header.sectionViewportPosition(column), 0);
    QStyleOptionViewItem selected = option;
    selected.state |= QStyle::State_Selected | QStyle::State_HasFocus;
    const QAbstractItemDelegate& delegate = *view.itemDelegateForIndex(index);
    const QSize plain_need = delegate.sizeHint(option, index);
    const QSize selected_need = delegate.sizeHint(selected, index);
    int needed = std::max(plain_need.width(), selected_need.width()) + indent;
    const int high = std::max(plain_need.height(), selected_need.height());
    const std::optional<QString> head = shortenable_list_head(index, text);
    if (head) {
      // The list on one line in the selected row's style, its first name and the ellipsis kept.
      QStyleOptionViewItem one_line = selected;
      one_line.features &= ~QStyleOptionViewItem::WrapText;
      const QFontMetrics metrics(option.font);
      needed = delegate.sizeHint(one_line, index).width() - metrics.horizontalAdvance(text) +
               metrics.horizontalAdvance(*head) + indent;
    }
    // Only a text that breaks onto more lines than one is cut by a row too low for them; the
    // margins that a delegate adds around one line are the row's own business.
    QStyleOptionViewItem one_line_option = selected;
    one_line_option.features &= ~QStyleOptionViewItem::WrapText;
    const QSize one_line_need = delegate.sizeHint(one_line_option, index);
    const bool breaks = wrapping && high > one_line_need.height();
    if (wrapping && !head) {
      // A wrapping cell needs the width of its longest word with the cell's own frame.
      const QFontMetrics metrics(option.font);
      int longest_word = 0;
      for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        longest_word = std::max(longest_word, metrics.horizontalAdvance(word));
      }
      needed = one_line_need.width() - metrics.horizontalAdvance(text) + longest_word + indent;
    }
    if (breaks && !head && high > cell.height() && need.too_high_text.isEmpty()) {
      need.too_high_text = text;
      need.too_high_need = high;
      need.too_high_given = cell.height();
    }
    if (needed > need.widest) {
      need.widest = needed;
      need.widest_text = text;
    }
  }
  return need;
}

}  // namespace

QStringList narrow_columns(const QWidget& root) {
  QStringList found;
  for (const QWidget* widget : shown_widgets(root)) {
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    if (view == nullptr || view->model() == nullptr || view->size().isEmpty()) continue;
    // A view that draws and shortens its cells itself says so and is left out.
    if (view->property(ELIDED_TEXT_PROPERTY).toBool()) continue;
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(view)) header = table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view)) header = tree->header();
    if (header == nullptr) continue;
    const QVariant action_column = view->property(ACTION_COLUMN_PROPERTY);
    for (int logical = 0; logical < header->count(); ++logical) {
      if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0) continue;
      // The row buttons cover the action column's cells: it shows no text to weigh.
      if (action_column.isValid() && action_column.toInt() == logical) continue;
      const ColumnNeed need = column_need(*view, *header, logical);
      const int given = header->sectionSize(logical);
      // A shortened cell hides what its row is about, even with the whole text in its tooltip:
      // a planner reads the names, subjects and states down the column, not one by one.
      const QString title = view->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
      if (!need.too_high_text.isEmpty()) {
        found << QStringLiteral("%1 oszlop %2 „%3”: „%4” sorai %5 px magasak, a sor %6 px")
                     .arg(widget_name(*view))
                     .arg(logical)
                     .arg(title, need.too_high_text.left(60))
                     .arg(need.too_high_need)
                     .arg(need.too_high_given);
      }
      if (need.widest <= given) continue;
      found << QStringLiteral("%1 oszlop %2 „%3”: „%4” %5 px, az oszlop %6 px")
                   .arg(widget_name(*view))
                   .arg(logical)
                   .arg(title, need.widest_text.left(60))
                   .arg(need.widest)
                   .arg(given);
    }
  }
  return found;
}

QStringList off_screen_frame(const QWidget& root) {
  if (qobject_cast<const QDialog*>(&root) == nullptr || !root.isVisible() || root.screen() == nullptr) return {};
  const QRect available = root.screen()->availableGeometry();
  if (available.width() < SCREEN_SIZES.front().width() || available.height() < SCREEN_SIZES.front().height()) {
    return {};
  }
  QRect frame = root.frameGeometry();
  frame.setSize(frame_size_with_title_bar(frame.size(), root.size()));
  if (available.contains(frame)) return {};
  QStringList sides;
  if (frame.left() < available.left()) sides << QStringLiteral("balra %1 px").arg(available.left() - frame.left());
  if (frame.right() > available.right()) sides << QStringLiteral("jobbra %1 px").arg(frame.right() - available.right());
  if (frame.top() < available.top()) sides << QStringLiteral("felül %1 px").arg(available.top() - frame.top());
  if (frame.bottom() > available.bottom()) {
    sides << QStringLiteral("alul %1 px").arg(frame.bottom() - available.bottom());
  }
  const auto place = [](const QRect& rect) {
    return QStringLiteral("%1,%2 %3").arg(rect.x()).arg(rect.y()).arg(size_text(rect.size()));
  };
  return {QStringLiteral("ablakkeret „%1” %2, a képernyő %3: %4 kilóg")
              .arg(root.windowTitle(), place(frame), place(available), sides.join(QStringLiteral(", ")))};
}

void expect_readable_layout(const QWidget& root, const QString& where) {
  const QStringList off_screen = off_screen_frame(root);
  EXPECT_TRUE(off_screen.isEmpty()) << where.toStdString() << ", a képernyőről lelógó ablak:\n"
                                    << off_screen.join(u'\n').toStdString();
  const QStringList clipped = clipped_texts(root);
  EXPECT_TRUE(clipped.isEmpty()) << where.toStdString() << ", levágott szövegek:\n"
                                 << clipped.join(u'\n').toStdString();
  const QStringList overlapping = overlapping_buttons(root);
  EXPECT_TRUE(overlapping.isEmpty()) << where.toStdString() << ", egymásra lógó gombok:\n"
                                     << overlapping.join(u'\n').toStdString();
  const QStringList unreachable = unreachable_content(root);
  EXPECT_TRUE(unreachable.isEmpty()) << where.toStdString() << ", kilógó, el nem érhető részek:\n"
                                     << unreachable.join(u'\n').toStdString();
  const QStringList narrow = narrow_columns(root);
  EXPECT_TRUE(narrow.isEmpty()) << where.toStdString() << ", a tartalmuknál keskenyebb oszlopok:\n"
                                << narrow.join(u'\n').toStdString();
}

void check_page_at_screen_sizes(QWidget& page, const QString& name, const std::function<void(QSize)>& lay_out) {
  for (const QSize screen : SCREEN_SIZES) {
    lay_out(screen);
    // Lay out what the size change asked for and let shown rows appear, as the event loop
    // would before painting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const QString picture = QStringLiteral("%1_%2").arg(name).arg(screen.width());
    save_screenshot(page, picture);
    // A page wider than the screen is squeezed by the window that holds it: its labels then get
    // less room than they have here, and the window cuts them.
    EXPECT_LE(page.width(), screen.width()) << picture.toStdString() << ": a lap szélesebb a képernyőnél";
    expect_readable_layout(page, picture);
  }
}

}  // namespace zorvek::testing
