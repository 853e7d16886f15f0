/*
 * Shows message boxes with Hungarian buttons and a size that holds against QMessageBox's own
 * resizing. A show event polishes the layout and records the width limits; a queued second pass
 * relabels and widens the buttons and records them again. From then on each layout request
 * reapplies the recorded limits with a height computed for the current width. The two functions at
 * the end run such a box modally for a question or a notice.
 */
#include "ui_system/components/message_box.h"

#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box_layout.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace zorvek {

namespace {

// The box's own label for its folded details button, when it has one.
constexpr const char* DETAILS_SHOW_TEXT = "zorvekDetailsShowText";

void show_labels_as_plain_text(QMessageBox* box, bool rich_main_text) {
  // These are the object names Qt gives its own labels; a label that is absent is skipped. Only
  // the main text may be rich, the informative text stays plain.
  for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
    if (auto* label = box->findChild<QLabel*>(QString::fromLatin1(name))) {
      const bool rich = rich_main_text && QLatin1String(name) == QLatin1String("qt_msgbox_label");
      label->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
      label->setOpenExternalLinks(false);
    }
  }
}

// The box names its folded details button in the toolkit's words, which the program's toolkit
// translation has already put in Hungarian; read either back as the toolkit's own English label,
// so that the button is recognised (and given our label) whether or not a translation is loaded.
QString toolkit_label(const QString& shown) {
  // Shortcut marks are ignored, so "&Show Details..." and "Show Details..." compare equal.
  const auto plain = [](QString text) { return text.remove(QLatin1Char('&')).trimmed(); };
  for (const char* label : {"Show Details...", "Hide Details..."}) {
    if (plain(shown) == plain(QCoreApplication::translate("QMessageBox", label))) {
      return QString::fromLatin1(label);
    }
  }
  return shown;
}

}  // namespace

void relabel_generated_buttons(QMessageBox* box, const std::function<void()>& repeat) {
  for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
    const QString before = toolkit_label(button->text());
    const QString folded_label = box->property(DETAILS_SHOW_TEXT).toString();
    // The box's own label applies to the folded state only; once unfolded, the button goes through
    // the general translation.
    const bool folded_details = before.toCaseFolded().startsWith(QLatin1String("show details"));
    button->setText(folded_details && !folded_label.isEmpty() ? folded_label : hungarian_button_text(before));
    // The flag allows one connection per button. Since repeat leads back here, without it one
    // connection would become two after the first click and four after the second.
    if (before.toCaseFolded().contains(QLatin1String("details")) &&
        !button->property("zorvekDetailsRelocalize").toBool()) {
      QObject::connect(button, &QAbstractButton::clicked, box,
                       [box, repeat] { QTimer::singleShot(0, box, [repeat] { repeat(); }); });
      button->setProperty("zorvekDetailsRelocalize", true);
    }
  }
}

ZorvekMessageBox::ZorvekMessageBox(QWidget* parent, const QString& tone) : QMessageBox(parent) {
  setObjectName(QStringLiteral("ZorvekMessageBox"));
  setProperty("dialogTone", tone);
  setWindowModality(Qt::WindowModal);
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (parent != nullptr) {
    setWindowIcon(parent->windowIcon());
  }
}

void ZorvekMessageBox::set_rich_text(const QString& html) {
  setTextFormat(Qt::RichText);
  setText(html);
}

void ZorvekMessageBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);
  run_guarded("ZorvekMessageBox::showEvent", [this] {
    show_labels_as_plain_text(this, rich_text());
    setMinimumWidth(560);
    polish_message_box_layout(this);
    remember_fit();
    // The box is the timer's context object, so the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, this, [this] {
      run_guarded("ZorvekMessageBox settle", [this] {
        polish_generated_buttons();
        polish_message_box_layout(this);
        remember_fit();
      });
    });
  });
}

bool ZorvekMessageBox::event(QEvent* event) {
  // The base class goes first, because its handling of a layout request can set a size that is
  // then corrected below.
  const bool handled = QMessageBox::event(event);
  // Nothing happens before the first remember_fit, while the minimum is not positive. The flag
  // stops recursion, as setting sizes can bring on another layout request.
  if (event->type() == QEvent::LayoutRequest && fitted_min_width_ > 0 && !keeping_size_) {
    keeping_size_ = true;
    run_guarded("ZorvekMessageBox layout", [this] { keep_fitted_size(); });
    keeping_size_ = false;
  }
  return handled;
}

void ZorvekMessageBox::remember_fit() {
  fitted_min_width_ = minimumWidth();
  // The maximum is raised to the minimum if needed, since std::clamp requires ordered bounds.
  fitted_max_width_ = std::max(fitted_min_width_, maximumWidth());
  keep_fitted_size();
}

void ZorvekMessageBox::keep_fitted_size() {
  const int fitted_width = std::clamp(width(), fitted_min_width_, fitted_max_width_);
  setMinimumWidth(fitted_min_width_);
  setMaximumWidth(fitted_max_width_);
  int fitted_height = height();
  if (QLayout* box_layout = layout(); box_layout != nullptr && box_layout->hasHeightForWidth()) {
    // Wrapped text needs a height that fits the width: a narrower box has more lines. The larger
    // of the two values leaves room for the layout's minimum as well.
    fitted_height = std::max(box_layout->totalMinimumSize().height(), box_layout->totalHeightForWidth(fitted_width));
  }
  // Equal minimum and maximum lock the height; the width stays free within its limits.
  setMinimumHeight(fitted_height);
  setMaximumHeight(fitted_height);
  resize(fitted_width, fitted_height);
}

void ZorvekMessageBox::set_details_button_text(const QString& text) {
  // Stored first, so that the text is still used by a later pass if no button is visible yet.
  setProperty(DETAILS_SHOW_TEXT, text);
  polish_generated_buttons();
}

void ZorvekMessageBox::polish_generated_buttons() {
  const QList<QAbstractButton*> all = findChildren<QAbstractButton*>();
  QList<QAbstractButton*> visible;
  // isVisibleTo tells whether a button would show along with the box, so this also works before
  // the box is on screen.
  std::copy_if(all.begin(), all.end(), std::back_inserter(visible),
               [this](QAbstractButton* button) { return button->isVisibleTo(this); });
  if (visible.isEmpty()) {
    return;
  }
  show_labels_as_plain_text(this, rich_text());
  // The callback outlives this call inside a button's connection, hence the guarded pointer.
  QPointer<ZorvekMessageBox> self(this);
  relabel_generated_buttons(this, [self] {
    if (self) {
      run_guarded("ZorvekMessageBox details", [&self] { self->polish_generated_buttons(); });
    }
  });
  for (QAbstractButton* button : all) {
    const QString plain = QString(button->text()).remove(QLatin1Char('&'));
    // The minimum only grows, so the details button does not shrink when its label changes to a
    // shorter one.
    button->setMinimumWidth(std::max(button->minimumWidth(), button->fontMetrics().horizontalAdvance(plain) + 36));
  }

  // Three buttons of 100 px need 48 + 16 + 300 = 364. The list is not empty here, so the gap count
  // cannot be negative.
  int row_width = 48 + 8 * static_cast<int>(visible.size() - 1);
  for (QAbstractButton* button : visible) {
    row_width += std::max(button->minimumWidth(), button->sizeHint().width());
  }
  const QScreen* current_screen = screen();
  // The row of 364 is raised to 560; a row of 1480 on a screen 1280 px wide is held to 1248.
  const int target = current_screen != nullptr
                         ? std::min(current_screen->availableGeometry().width() - 32, std::max(560, row_width))
                         : row_width;
  setMinimumWidth(target);
  if (width() < target) {
    resize(target, height());
  }
  polish_message_box_layout(this);
  adjustSize();
  // adjustSize may choose another size, so the layout is polished again, and the limits are
  // recorded last, from the final state.
  polish_message_box_layout(this);
  remember_fit();
}

bool confirm_with_yes(QWidget* parent, const QString& title, const QString& text,
                      QMessageBox::StandardButton refusal) {
  ZorvekMessageBox box(parent, QStringLiteral("warning"));
  box.setIcon(QMessageBox::Question);
  box.setWindowTitle(title);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Yes | refusal);
  // Pressing Enter on the untouched box refuses.
  box.setDefaultButton(refusal);
  // Any result other than Yes counts as a refusal.
  return box.exec() == QMessageBox::Yes;
}

void notify_with_ok(QWidget* parent, const QString& title, const QString& text, bool warning) {
  ZorvekMessageBox box(parent, warning ? QStringLiteral("warning") : QStringLiteral("info"));
  box.setIcon(warning ? QMessageBox::Warning : QMessageBox::Information);
  box.setWindowTitle(title);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  // Blocks until the box is closed, so it can live on the stack.
  box.exec();
}

}  // namespace zorvek
