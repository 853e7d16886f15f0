/*
 * Provides the list of recent projects and the row widget for one project. The list turns keys
 * into signals, and the row turns clicks and menu choices into signals that carry its path, so
 * opening, removing and relinking are up to the receiver. A row takes its RecentPresentation once
 * and builds its texts in the constructor, so changed data needs a new row. Selection works in two
 * steps: a press on the row asks for it, and set_selected shows the result.
 */
#include "ui/start_center/recent_project_list.h"

#include "ui/start_center/start_center_texts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icon_widgets.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvek::start_center {

RecentProjectList::RecentProjectList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("RecentProjectList"));
  setAccessibleName(QStringLiteral("Legutóbbi projektek"));
  setAccessibleDescription(
      QStringLiteral("Fel és le nyíllal választhatsz; Enterrel megnyithatod, Delete-tel eltávolíthatod a listából."));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSpacing(0);
}

// Enter, Return and Delete are taken here and don't reach QListWidget; other keys, such as the
// arrows that move the selection, go on to it. The signals carry no path, so the receiver has to
// look up the current row itself.
void RecentProjectList::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
      event->accept();
      run_guarded("RecentProjectList open", [this] { emit openRequested(); });
      return;
    case Qt::Key_Delete:
      event->accept();
      run_guarded("RecentProjectList remove", [this] { emit removeRequested(); });
      return;
    default:
      QListWidget::keyPressEvent(event);
  }
}

// The parameter is moved into presentation_ first, and title(), path() and the other getters read
// that member, so the code below must not use the parameter again.
RecentProjectRow::RecentProjectRow(RecentPresentation presentation, QWidget* parent)
    : QWidget(parent), presentation_(std::move(presentation)) {
  setObjectName(QStringLiteral("RecentProjectRow"));
  // A plain QWidget subclass doesn't paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  setProperty("selectedRow", false);
  auto* layout = horizontal_box(this, {12, 8, 10, 8}, 10);

  auto* icon = named(new QLabel(this), QStringLiteral("RecentProjectIcon"));
  show_centred_icon(icon, zorvek_icon(QStringLiteral("calendar"), IconRole::Action, COLORS.text_inverse), 46, 27);
  layout->addWidget(icon);

  auto* texts = new QVBoxLayout();
  texts->setSpacing(3);
  auto* title_label = plain_text_label(QStringLiteral("RecentProjectTitle"), title(), this);
  title_label->setToolTip(title());
  texts->addWidget(title_label);
  auto* meta = plain_text_label(QStringLiteral("RecentProjectMeta"),
                                QStringLiteral("%1  ·  %2").arg(institution(), school_year()), this);
  meta->setToolTip(QStringLiteral("%1, %2").arg(institution(), school_year()));
  texts->addWidget(meta);
  layout->addLayout(texts, 4);

  time_block_ = named(new QWidget(this), QStringLiteral("RecentProjectTimeBlock"));
  time_block_->setMinimumWidth(142);
  auto* time_layout = vertical_box(time_block_, {0, 0, 0, 0}, 2);
  auto* caption =
      plain_text_label(QStringLiteral("RecentProjectTimeCaption"), QStringLiteral("Legutóbbi használat"), time_block_);
  time_layout->addWidget(caption);
  auto* time = plain_text_label(QStringLiteral("RecentProjectTime"), last_used_text(), time_block_);
  time_layout->addWidget(time);
  layout->addWidget(time_block_);

  status_ = plain_text_label(QStringLiteral("RecentStatus"), presentation_.status, this);
  status_->setAlignment(Qt::AlignCenter);
  status_->setMinimumWidth(116);
  status_->setProperty("statusKind", status_kind(presentation_.status));
  // The label has room for a short status, so the tooltip gives the explanation when there is one,
  // such as why a file couldn't be read.
  status_->setToolTip(presentation_.error_text.isEmpty() ? presentation_.status : presentation_.error_text);
  layout->addWidget(status_);

  auto* open = add_tool_button(QStringLiteral("external"), COLORS.blue_600, QStringLiteral("Projekt megnyitása"),
                               QStringLiteral("%1 megnyitása").arg(title()));
  connect(open, &QToolButton::clicked, this, [this] { emit openRequested(path()); });
  layout->addWidget(open);
  auto* folder = add_tool_button(QStringLiteral("folder"), COLORS.navy_800,
                                 QStringLiteral("Projekt mappájának megnyitása"),
                                 QStringLiteral("%1 mappájának megnyitása").arg(title()));
  connect(folder, &QToolButton::clicked, this, [this] { emit folderRequested(path()); });
  layout->addWidget(folder);
  auto* more = add_tool_button(QStringLiteral("more"), COLORS.navy_800, QStringLiteral("További projektműveletek"),
                               QStringLiteral("%1 további műveletei").arg(title()));
  // setMenu doesn't take ownership, so the menu is made a child of the button and deleted with it.
  menu_ = new QMenu(more);
  connect(menu_->addAction(QStringLiteral("Eltávolítás a legutóbbiak közül")), &QAction::triggered, this,
          [this] { emit removeRequested(path()); });
  connect(menu_->addAction(QStringLiteral("Projekt elérési útjának másolása")), &QAction::triggered, this,
          [this] { emit copyRequested(path()); });
  connect(menu_->addAction(QStringLiteral("Lista frissítése")), &QAction::triggered, this,
          [this] { emit refreshRequested(path()); });
  if (presentation_.status == QString::fromUtf8(STATUS_MISSING)) {
    connect(menu_->addAction(QStringLiteral("Projekt helyének megadása…")), &QAction::triggered, this,
            [this] { emit relinkRequested(path()); });
  }
  more->setMenu(menu_);
  more->setPopupMode(QToolButton::InstantPopup);
  layout->addWidget(more);

  setAccessibleName(QStringList{title(), institution(), school_year(), presentation_.status}.join(QStringLiteral(", ")));
  setToolTip(path());
}

QToolButton* RecentProjectRow::add_tool_button(const QString& icon, const QString& colour, const QString& tooltip,
                                               const QString& accessible_name) {
  auto* button = named(new QToolButton(this), QStringLiteral("RecentRowButton"));
  button->setFixedSize(38, 38);
  // Focus comes by Tab but not by click, so after a click on the button the keys still go to the
  // list if it had the focus.
  button->setFocusPolicy(Qt::TabFocus);
  button->setIcon(zorvek_icon(icon, IconRole::Action, colour));
  button->setIconSize(QSize(19, 19));
  button->setToolTip(tooltip);
  button->setAccessibleName(accessible_name);
  return button;
}

// Takes the name from the file's summary, then from the entry, then from the file name without its
// last suffix, so "terv.2024.abc" gives "terv.2024". A summary wins even when its name is empty.
QString RecentProjectRow::title() const {
  if (presentation_.summary) return presentation_.summary->display_name;
  if (!presentation_.entry.display_name.isEmpty()) return presentation_.entry.display_name;
  return QFileInfo(presentation_.entry.path).completeBaseName();
}

// Same order as title(), but a path can't supply this, so the last resort is a fixed text;
// school_year() ends in a dash.
QString RecentProjectRow::institution() const {
  if (presentation_.summary) return presentation_.summary->institution_name;
  if (!presentation_.entry.institution_name.isEmpty()) return presentation_.entry.institution_name;
  return QStringLiteral("Ismeretlen intézmény");
}

QString RecentProjectRow::school_year() const {
  if (presentation_.summary) return presentation_.summary->school_year;
  if (!presentation_.entry.school_year.isEmpty()) return presentation_.entry.school_year;
  return QStringLiteral("—");
}

// The stored time takes precedence, and if it can't be converted the text is "Időpont nem
// elérhető" rather than the file's time. The modification time stands in just for an entry with no
// stored time whose file still exists.
QString RecentProjectRow::last_used_text() const {
  const QString unavailable = QStringLiteral("Időpont nem elérhető");
  if (!presentation_.entry.last_opened.isEmpty()) {
    return local_minute_text(presentation_.entry.last_opened).value_or(unavailable);
  }
  const QFileInfo file(presentation_.entry.path);
  if (!file.exists()) return unavailable;
  return local_minute_text(file.lastModified().toSecsSinceEpoch());
}

void RecentProjectRow::set_compact(bool compact) {
  time_block_->setVisible(!compact);
  status_->setMinimumWidth(compact ? 102 : 116);
}

void RecentProjectRow::set_selected(bool selected) {
  setProperty("selectedRow", selected);
  // Style rules that depend on a property aren't re-evaluated by Qt when it changes, so the row is
  // repolished and then repainted.
  repolish(this);
  update();
}

// A left press on a tool button is taken by the button and doesn't arrive here, so using a button
// doesn't ask for selection.
void RecentProjectRow::mousePressEvent(QMouseEvent* event) {
  run_guarded("RecentProjectRow::mousePressEvent", [this] { emit selectedRequested(path()); });
  // Passed on, so that the list selects the item as well.
  QWidget::mousePressEvent(event);
}

}  // namespace zorvek::start_center
