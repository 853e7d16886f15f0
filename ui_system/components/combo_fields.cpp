/*
 * Paints and drives a single-choice combo box and, built on it, one in which several rows can be
 * checked. In the second, the check states in the model are the only record of the selection, and
 * the line edit merely displays a summary of them. User clicks and keys reach it through event
 * filters, flip one row's state, refresh the summary and then emit selectionChanged. Code that
 * changes rows or the current item has to refresh the summary afterwards, since QComboBox writes
 * its own text into the line edit.
 */
#include "ui_system/components/combo_fields.h"

#include "ui_system/components/elided_text.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/field_properties.h"
#include "ui_system/icons.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

namespace zorvek {

namespace {

constexpr int CARET_SIDE = 26;
constexpr int POPUP_WIDTH_CAP = 620;
constexpr int POPUP_ROW_ALLOWANCE = 48;

}  // namespace

ComboField::ComboField(QWidget* parent, bool compact) : QComboBox(parent), caret_(new QLabel(this)) {
  setObjectName(QStringLiteral("ZorvekComboField"));
  setProperty("invalid", false);
  setProperty("readOnly", false);
  caret_->setObjectName(QStringLiteral("ZorvekComboCaret"));
  caret_->setFixedSize(CARET_SIDE, CARET_SIDE);
  caret_->setAlignment(Qt::AlignCenter);
  caret_->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("caret-down"), IconRole::Inline, QString(), false, 13));
  // The label lies on top of the combo box, so without this a click on the caret would not reach
  // the field.
  caret_->setAttribute(Qt::WA_TransparentForMouseEvents);
  caret_->setAttribute(Qt::WA_StyledBackground);
  connect(this, &QComboBox::currentTextChanged, this, guarded("ComboField tooltip", [this] { sync_tooltip(); }));
  set_compact(compact);
  place_caret();
}

void ComboField::set_compact(bool compact) { set_field_compact(this, compact); }

void ComboField::set_invalid(bool invalid, const QString& message) {
  // The refresh goes through sync_tooltip, which leaves the tooltip alone while the `invalid`
  // property is set.
  if (!set_field_invalid(this, invalid, message)) {
    sync_tooltip();
  }
}

void ComboField::set_read_only(bool read_only) {
  read_only_ = read_only;
  set_field_read_only(this, read_only);
}

void ComboField::sync_tooltip() {
  if (!property("invalid").toBool()) {
    setToolTip(currentText());
  }
}

// With a side of 26, the offset of 32 leaves 6 px to the right of the caret; in a field 40 px high
// it sits at y = 7.
void ComboField::place_caret() { caret_->move(width() - 32, (height() - CARET_SIDE) / 2); }

void ComboField::showPopup() {
  // CheckableComboField::showPopup ends in this method, so the read-only check covers both kinds
  // of field.
  if (read_only_) {
    return;
  }
  QComboBox::showPopup();
}

bool ComboField::event(QEvent* event) {
  const bool handled = QComboBox::event(event);
  if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
    // Runs after the base class has handled the event, so the height is set again on top of
    // whatever the style applied.
    keep_field_height(this);
  }
  return handled;
}

void ComboField::set_elide_text(bool elide) {
  elide_text_ = elide;
  setProperty(ELIDED_TEXT_PROPERTY, elide);
  update();
}

// The label room that paintEvent shortens to, counted the same way.
int ComboField::width_for_whole_text(const QString& text) const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // An icon pushes the label right by its width plus 4 px, so a 16 px icon takes 20 px from the
  // text. paintEvent must make the same deduction.
  if (!option.currentIcon.isNull()) field.setLeft(field.left() + option.iconSize.width() + 4);
  // Everything but the edit field counts as fixed overhead. At width 200 with an edit field of
  // 160, a text of 180 px needs 200 - 160 + 180 + 2 = 222. The 2 matches the margin that
  // paintEvent subtracts before it shortens.
  return width() - field.width() + fontMetrics().horizontalAdvance(text) + 2;
}

void ComboField::paintEvent(QPaintEvent* event) {
  // An editable combo shows its text in a line edit, not in the painted label, so shortening the
  // label applies to non-editable fields only.
  if (!elide_text_ || isEditable()) {
    QComboBox::paintEvent(event);
    return;
  }
  // The toolkit's own painting, with the label shortened to the edit field's width.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  if (!option.currentIcon.isNull()) field.setLeft(field.left() + option.iconSize.width() + 4);
  // Only the option's copy of the text is shortened; currentText() and the tooltip keep the whole
  // one. The max keeps the width from going negative in a very narrow field.
  option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(0, field.width() - 2));
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ComboField::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  place_caret();
}

void ComboField::changeEvent(QEvent* event) {
  QComboBox::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    caret_->setEnabled(isEnabled());
  }
}

void ComboField::keyPressEvent(QKeyEvent* event) {
  if (read_only_) {
    event->ignore();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void ComboField::wheelEvent(QWheelEvent* event) {
  if (read_only_) {
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}

CheckableComboField::CheckableComboField(const QString& noun, QWidget* parent, const QString& placeholder)
    : ComboField(parent), noun_(noun), placeholder_(placeholder) {
  // Creates the line edit that the following calls configure, so it has to come first.
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  lineEdit()->setReadOnly(true);
  lineEdit()->setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  lineEdit()->setCursor(Qt::PointingHandCursor);
  // The styled delegate paints each row's check box; the menu-like default one does not.
  setItemDelegate(new QStyledItemDelegate(this));
  view()->setObjectName(QStringLiteral("ZorvekCheckableComboPopup"));
  view()->setAccessibleName(QStringLiteral("Választható %1ok").arg(noun));
  setAccessibleDescription(QStringLiteral(
      "Nyisd le a listát, majd kattintással vagy Szóközzel jelöld ki és töröld a kívánt elemeket."));
  // Qt runs the filter installed last first, so these see presses and keys before the popup's own
  // handling, which would choose a row and close.
  lineEdit()->installEventFilter(this);
  view()->installEventFilter(this);
  view()->viewport()->installEventFilter(this);
  // Arrow keys and wheel turns on the closed field would make one row the current item and
  // show its label as if it were the selection; the field keeps no current item.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Resetting to -1 emits this signal again; the test ends that second round. The reset also
    // empties the line edit, hence the new summary after it.
    if (index >= 0) {
      run_guarded("CheckableComboField current item", [this] {
        setCurrentIndex(-1);
        update_summary();
      });
    }
  });
  // A virtual call in a constructor runs this class's version, so a subclass that overrides the
  // summary must refresh it in its own constructor.
  update_summary();
}

void CheckableComboField::set_items(const QList<CheckableComboItem>& items, const QSet<QString>& selected_ids) {
  // Keeps clear() and the new rows from emitting index and text changes. The earlier blocking
  // state is restored below, so a caller's own block stays in force.
  const bool blocked = blockSignals(true);
  clear();
  // Relies on the standard item model that QComboBox creates by default; another model type would
  // make this null.
  auto* rows = qobject_cast<QStandardItemModel*>(model());
  for (const CheckableComboItem& item : items) {
    auto* row = new QStandardItem(item.label);
    row->setData(item.id, IdRole);
    row->setData(item.label, LabelRole);
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    if (item.enabled) {
      flags |= Qt::ItemIsEnabled;
    }
    row->setFlags(flags);
    row->setCheckState(selected_ids.contains(item.id) ? Qt::Checked : Qt::Unchecked);
    rows->appendRow(row);
  }
  // QComboBox may make the first row added to an empty list current, so the index is reset after
  // the rows are in.
  setCurrentIndex(-1);
  blockSignals(blocked);
  update_summary();
}

QStringList CheckableComboField::selected_ids() const {
  QStringList identifiers;
  for (int row = 0; row < count(); ++row) {
    if (row_is_checked(row)) {
      identifiers.append(itemData(row, IdRole).toString());
    }
  }
  return identifiers;
}

void CheckableComboField::set_selected_ids(const QSet<QString>& identifiers) {
  for (int row = 0; row < count(); ++row) {
    const bool checked = identifiers.contains(itemData(row, IdRole).toString());
    setItemData(row, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  }
  update_summary();
  // Emitted once, after all rows and the summary are up to date, so a listener reads the finished
  // selection.
  emit selectionChanged();
}

bool CheckableComboField::row_is_checked(int row) const {
  // Models hold the state either as the enumeration or as its whole number.
  const QVariant state = itemData(row, Qt::CheckStateRole);
  // A row without a check state or one that is partially checked counts as not checked.
  return state.isValid() && state.toInt() == Qt::Checked;
}

void CheckableComboField::toggle_row(int row) {
  if (row < 0 || row >= count()) {
    return;
  }
  const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
  // This test keeps the user off disabled rows; set_selected_ids writes the states directly and
  // does not pass through here.
  if (!(index.flags() & Qt::ItemIsEnabled)) {
    return;
  }
  setItemData(row, row_is_checked(row) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  update_summary();
  emit selectionChanged();
}

void CheckableComboField::update_summary() {
  QStringList labels;
  for (int row = 0; row < count(); ++row) {
    if (row_is_checked(row)) {
      labels.append(itemData(row, LabelRole).toString());
    }
  }
  QString summary;
  if (labels.isEmpty()) {
    summary = placeholder_;
  } else if (labels.size() == 1) {
    summary = labels.first();
  } else {
    // Three checked rows with the noun "elem" give "3 elem kiválasztva". Passing both values in
    // one arg call keeps a "%1" inside the noun from being replaced.
    summary = QStringLiteral("%1 %2 kiválasztva").arg(QString::number(labels.size()), noun_);
  }
  lineEdit()->setText(summary);
  // Must follow setText: the text change triggers sync_tooltip, which would put the short summary
  // over the list of labels.
  setToolTip(labels.isEmpty() ? summary : labels.join(QLatin1Char('\n')));
}

void CheckableComboField::showPopup() {
  const int widest_row = view()->sizeHintForColumn(modelColumn()) + POPUP_ROW_ALLOWANCE;
  // At least as wide as the field and its widest row, up to the cap: a 200 px field with a 300 px
  // row gives 348, while a 700 px row gives 620.
  view()->setMinimumWidth(std::min(POPUP_WIDTH_CAP, std::max(width(), widest_row)));
  ComboField::showPopup();
}

void CheckableComboField::open_from_click() {
  setFocus(Qt::MouseFocusReason);
  showPopup();
}

void CheckableComboField::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The press stops here without reaching QComboBox, whose own handling would also open the
    // popup.
    event->accept();
    run_guarded("CheckableComboField press", [this] { open_from_click(); });
    return;
  }
  ComboField::mousePressEvent(event);
}

bool CheckableComboField::eventFilter(QObject* watched, QEvent* event) {
  bool consumed = false;
  run_guarded("CheckableComboField events", [&] {
    // A press on the text goes to the line edit and not to mousePressEvent, so it is caught here
    // and opens the popup the same way.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      open_from_click();
      consumed = true;
    } else if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
      const QModelIndex index = view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (index.isValid()) {
        toggle_row(index.row());
      }
      consumed = true;  // the popup stays open
    } else if (watched == view() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (event->type() == QEvent::ShortcutOverride) {
          // The popup would take Return and Enter here to choose the row and close; taking
          // the override keeps them for the key press below.
          event->accept();
        } else if (const QModelIndex current = view()->currentIndex(); current.isValid()) {
          // Keys act on the view's highlighted row, which is separate from the combo's current
          // item, kept at -1.
          toggle_row(current.row());
        }
        consumed = true;
      }
    }
  });
  return consumed || ComboField::eventFilter(watched, event);
}

}  // namespace zorvek
