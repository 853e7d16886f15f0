#include "ui/start_center/start_center_page.h"

#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "ui/start_center/action_card.h"
#include "ui/start_center/getting_started_card.h"
#include "ui/start_center/quick_overview_card.h"
#include "ui/start_center/recent_project_list.h"
#include "ui/start_center/recovery_card.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <filesystem>

namespace zorvek::start_center {

namespace {

constexpr int ROW_HEIGHT = 72;
constexpr int COMPACT_ROW_HEIGHT = 62;
constexpr int STACKED_BELOW = 1100;

int row_limit(int layout_width) { return layout_width < 1500 ? 3 : 4; }

int action_columns(int width) {
  if (width >= 1800) return 3;
  if (width < 1000) return 1;
  return 2;
}

QString tr_text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

StartCenterPage::StartCenterPage(RecentProjectsService& recent_service, ProjectSummaryService& summary_service,
                                 ProjectFolderService& folder_service, ProjectService& project_service,
                                 QWidget* parent)
    : QScrollArea(parent),
      recent_service_(recent_service),
      summary_service_(summary_service),
      folder_service_(folder_service),
      project_service_(project_service) {
  setObjectName(QStringLiteral("StartCenter"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAccessibleName(QStringLiteral("ZORVEK Ridevuz – Kezdőlap és projektközpont"));

  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("StartCenterContent"));
  auto* content_layout = new QVBoxLayout(content);
  content_layout->setContentsMargins(14, 14, 14, 0);
  content_layout->setSpacing(10);
  body_ = new QBoxLayout(QBoxLayout::LeftToRight);
  body_->setSpacing(14);
  left_surface_ = build_left_surface(content);
  body_->addWidget(left_surface_, 2);
  right_column_ = build_right_column(content);
  body_->addWidget(right_column_, 1);
  content_layout->addLayout(body_, 1);
  content_layout->addWidget(build_footer(content));
  setWidget(content);
}

QFrame* StartCenterPage::build_left_surface(QWidget* parent) {
  auto* surface = new QFrame(parent);
  surface->setObjectName(QStringLiteral("StartMainSurface"));
  auto* layout = new QVBoxLayout(surface);
  layout->setContentsMargins(28, 28, 28, 20);
  layout->setSpacing(14);
  layout->setAlignment(Qt::AlignTop);

  action_grid_ = new QGridLayout();
  action_grid_->setSpacing(20);
  auto* new_card = new ActionCard(QStringLiteral("Új órarend"),
                                  QStringLiteral("Új órarendprojekt létrehozása\nlépésről lépésre."),
                                  QStringLiteral("Új órarend létrehozása"), QStringLiteral("plus"), COLORS.teal_600,
                                  QStringLiteral("NewProjectCard"), surface);
  auto* open_card = new ActionCard(
      QStringLiteral("Korábbi projekt megnyitása"),
      QStringLiteral("Korábban mentett ZORVEK-projekt kiválasztása a számítógépről."),
      QStringLiteral("Projekt kiválasztása"), QStringLiteral("folder"), COLORS.blue_500,
      QStringLiteral("OpenProjectCard"), surface);
  auto* kreta_card = new ActionCard(
      QStringLiteral("Órarend importálása KRÉTÁ-ból"),
      QStringLiteral("Kész órarend betöltése Excel-fájlból, szerkesztéshez és nyomtatáshoz."),
      QStringLiteral("KRÉTA-órarend importálása"), QStringLiteral("import"), COLORS.teal_600,
      QStringLiteral("KretaImportCard"), surface);
  kreta_card->button()->setProperty("accent", QStringLiteral("teal"));
  action_cards_ = {new_card, open_card, kreta_card};
  connect(new_card, &ActionCard::triggered, this, &StartCenterPage::newRequested);
  connect(open_card, &ActionCard::triggered, this, &StartCenterPage::openRequested);
  connect(kreta_card, &ActionCard::triggered, this, &StartCenterPage::kretaImportRequested);
  place_action_cards(2);
  layout->addLayout(action_grid_);

  auto* heading = new QHBoxLayout();
  auto* title = plain_text_label(QStringLiteral("StartSectionTitle"), QStringLiteral("Legutóbbi projektek"), surface);
  heading->addWidget(title);
  heading->addStretch();
  auto* other = new SecondaryButton(QStringLiteral("Másik projekt megnyitása"), surface);
  other->set_icon_kind(QStringLiteral("folder"));
  other->setAccessibleDescription(QStringLiteral("Másik .zorvek projekt kiválasztása a gépről."));
  connect(other, &QPushButton::clicked, this, &StartCenterPage::openRequested);
  heading->addWidget(other);
  layout->addLayout(heading);

  list_ = new RecentProjectList(surface);
  list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(list_, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* current, QListWidgetItem* previous) {
            run_guarded("StartCenterPage selection", [&] { on_current_changed(current, previous); });
          });
  connect(list_, &RecentProjectList::openRequested, this,
          [this] { request_for_selection(&StartCenterPage::recentOpenRequested); });
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this] { request_for_selection(&StartCenterPage::recentOpenRequested); });
  connect(list_, &RecentProjectList::removeRequested, this,
          [this] { request_for_selection(&StartCenterPage::recentRemoveRequested); });
  layout->addWidget(list_);

  empty_state_ = new QFrame(surface);
  empty_state_->setObjectName(QStringLiteral("RecentEmptyState"));
  auto* empty_layout = new QVBoxLayout(empty_state_);
  empty_layout->addStretch(1);
  auto* empty_title =
      plain_text_label(QStringLiteral("RecentEmptyTitle"), QStringLiteral("Még nincs legutóbbi projekt"), empty_state_);
  empty_title->setAlignment(Qt::AlignCenter);
  empty_layout->addWidget(empty_title);
  auto* empty_text = wrapped_plain_label(
      QString(),
      QStringLiteral(
          "Hozz létre új órarendet, nyiss meg egy .zorvek fájlt, vagy importálj kész órarendet a KRÉTÁ-ból."),
      empty_state_);
  empty_text->setAlignment(Qt::AlignCenter);
  empty_text->setMinimumWidth(500);
  // Without an alignment of its own the label gets the frame's width and the height of all its
  // wrapped lines; a layout alignment would pin it to its one-line size hint and clip it.
  empty_layout->addWidget(empty_text);
  empty_layout->addStretch(1);
  layout->addWidget(empty_state_);

  more_toggle_ = new GhostButton(QStringLiteral("További projektek megjelenítése"), surface);
  more_toggle_->setObjectName(QStringLiteral("LinkButton"));
  connect(more_toggle_, &QPushButton::clicked, this, [this] {
    run_guarded("StartCenterPage more", [this] {
      show_all_ = !show_all_;
      refresh(active_project_);
    });
  });
  layout->addWidget(more_toggle_, 0, Qt::AlignHCenter);

  getting_started_ = new GettingStartedCard(surface);
  connect(getting_started_, &GettingStartedCard::demoRequested, this, &StartCenterPage::demoRequested);
  connect(getting_started_, &GettingStartedCard::helpRequested, this, &StartCenterPage::helpRequested);
  layout->addWidget(getting_started_);
  layout->addStretch();
  return surface;
}

QWidget* StartCenterPage::build_right_column(QWidget* parent) {
  auto* column = new QWidget(parent);
  column->setObjectName(QStringLiteral("StartRightColumn"));
  column->setMinimumWidth(330);
  column->setMaximumWidth(500);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(14);
  quick_overview_ = new QuickOverviewCard(column);
  connect(quick_overview_, &QuickOverviewCard::detailsRequested, this,
          [this] { emit detailsRequested(selected_path_); });
  layout->addWidget(quick_overview_);
  recovery_card_ = new RecoveryCard(column);
  recovery_card_->hide();
  connect(recovery_card_, &RecoveryCard::restoreRequested, this, &StartCenterPage::restoreRequested);
  connect(recovery_card_, &RecoveryCard::discardRequested, this, &StartCenterPage::discardRecoveryRequested);
  layout->addWidget(recovery_card_);
  layout->addStretch();
  return column;
}

QFrame* StartCenterPage::build_footer(QWidget* parent) {
  auto* footer = new QFrame(parent);
  footer->setObjectName(QStringLiteral("StartFooter"));
  auto* layout = new QHBoxLayout(footer);
  layout->setContentsMargins(14, 7, 14, 7);
  auto* info = plain_text_label(QStringLiteral("StartFooterInfo"), QStringLiteral("ZORVEK Ridevuz"), footer);
  layout->addWidget(info);
  layout->addStretch();
  auto* caption = plain_text_label(QString(), QStringLiteral("Alapértelmezett projektmappa:"), footer);
  layout->addWidget(caption);
  folder_label_ = plain_label(QStringLiteral("ProjectFolderPath"), footer);
  folder_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  folder_label_->setMinimumWidth(210);
  folder_label_->setMaximumWidth(360);
  layout->addWidget(folder_label_);
  auto* change = new IconButton(QStringLiteral("settings"), QStringLiteral("Projektek mappájának módosítása"), footer);
  connect(change, &QToolButton::clicked, this, &StartCenterPage::folderChangeRequested);
  layout->addWidget(change);
  auto* open = new SecondaryButton(QStringLiteral("Mappa megnyitása"), footer);
  connect(open, &QPushButton::clicked, this, [this] {
    run_guarded("StartCenterPage folder", [this] { emit folderOpenRequested(folder_service_.path()); });
  });
  layout->addWidget(open);
  return footer;
}

void StartCenterPage::place_action_cards(int columns) {
  for (ActionCard* card : action_cards_) action_grid_->removeWidget(card);
  if (columns == 2) {
    action_grid_->addWidget(action_cards_[0], 0, 0);
    action_grid_->addWidget(action_cards_[1], 0, 1);
    action_grid_->addWidget(action_cards_[2], 1, 0, 1, 2);
  } else {
    for (int index = 0; index < action_cards_.size(); ++index) {
      action_grid_->addWidget(action_cards_[index], index / columns, index % columns);
    }
  }
  for (int column = 0; column < 3; ++column) action_grid_->setColumnStretch(column, column < columns ? 1 : 0);
}

RecentPresentation StartCenterPage::presentation_for(const RecentProjectEntry& entry) const {
  const std::optional<QString>& active_file = project_service_.file_path();
  if (active_project_ && active_file &&
      RecentProjectsService::path_key(*active_file) == RecentProjectsService::path_key(entry.path)) {
    return {.entry = entry,
            .summary = ProjectSummaryService::from_active(project_service_.project()),
            .status = tr_text(project_service_.dirty() ? STATUS_DIRTY : STATUS_OPEN)};
  }
  if (!QFileInfo(entry.path).isFile()) {
    return {.entry = entry,
            .summary = std::nullopt,
            .status = tr_text(STATUS_MISSING),
            .error_text = QStringLiteral("A projektfájl hiányzik. Megadhat új elérési helyet.")};
  }
  try {
    ProjectSummary summary = summary_service_.from_file(entry.path);
    if (summary.migration_required) {
      return {.entry = entry,
              .summary = std::move(summary),
              .status = tr_text(STATUS_UPGRADE),
              .error_text = QStringLiteral("Régebbi ZORVEK-projekt. Megnyitáskor először biztonsági másolat készül, "
                                           "majd a projekt frissül.")};
    }
    return {.entry = entry, .summary = std::move(summary), .status = tr_text(STATUS_RECENT)};
  } catch (const UnsupportedSchemaError& error) {
    return {.entry = entry, .summary = std::nullopt, .status = tr_text(STATUS_UNSUPPORTED), .error_text = error.message()};
  } catch (const ZorvekError& error) {
    return {.entry = entry, .summary = std::nullopt, .status = tr_text(STATUS_UNREADABLE), .error_text = error.message()};
  } catch (const std::filesystem::filesystem_error&) {
    // The system's own text is English and names the path; the row says it in Hungarian.
    return {.entry = entry,
            .summary = std::nullopt,
            .status = tr_text(STATUS_UNREADABLE),
            .error_text = QStringLiteral("A projektfájl nem érhető el.")};
  }
}

void StartCenterPage::refresh(bool active_project) {
  active_project_ = active_project;
  const QString folder = folder_service_.path();
  folder_label_->setText(folder);
  folder_label_->setToolTip(folder);

  const QString remembered = selected_path_;
  presentations_.clear();
  {
    const QSignalBlocker quiet(list_);
    for (const QPointer<RecentProjectRow>& row : std::as_const(rows_)) {
      // Deleted later: a refresh may be asked for from inside one of the row's own menus.
      if (row) row->deleteLater();
    }
    rows_.clear();
    list_->clear();
  }

  const std::vector<RecentProjectEntry> entries = recent_service_.entries();
  const int limit = row_limit(layout_width_);
  const auto listed = show_all_ ? static_cast<int>(entries.size()) : std::min(limit, static_cast<int>(entries.size()));
  for (int index = 0; index < listed; ++index) add_row(presentation_for(entries[static_cast<std::size_t>(index)]));

  const auto count = static_cast<int>(entries.size());
  list_->setVisible(count > 0);
  empty_state_->setVisible(count == 0);
  more_toggle_->setVisible(count > limit);
  getting_started_->setVisible(count < limit);
  more_toggle_->setText(show_all_ ? QStringLiteral("Kevesebb projekt megjelenítése")
                                  : QStringLiteral("További projektek megjelenítése"));
  apply_recent_heights();

  if (!remembered.isEmpty() && rows_.contains(remembered)) {
    select_path(remembered);
  } else if (list_->count() > 0) {
    list_->setCurrentRow(0);
  } else {
    selected_path_.clear();
    update_quick_overview();
  }
  refresh_recovery_card();
}

void StartCenterPage::add_row(const RecentPresentation& presentation) {
  const QString path = presentation.entry.path;
  auto* item = new QListWidgetItem(list_);
  item->setData(Qt::UserRole, path);
  item->setSizeHint(QSize(100, compact_ ? COMPACT_ROW_HEIGHT : ROW_HEIGHT));
  auto* row = new RecentProjectRow(presentation);
  row->set_compact(compact_);
  connect(row, &RecentProjectRow::selectedRequested, this, &StartCenterPage::select_path);
  connect(row, &RecentProjectRow::openRequested, this, &StartCenterPage::recentOpenRequested);
  connect(row, &RecentProjectRow::folderRequested, this, [this](const QString& entry_path) {
    emit folderOpenRequested(QFileInfo(entry_path).absolutePath());
  });
  connect(row, &RecentProjectRow::removeRequested, this, &StartCenterPage::recentRemoveRequested);
  connect(row, &RecentProjectRow::copyRequested, this, &StartCenterPage::copyPathRequested);
  connect(row, &RecentProjectRow::refreshRequested, this,
          [this] { run_guarded("StartCenterPage row refresh", [this] { refresh(active_project_); }); });
  connect(row, &RecentProjectRow::relinkRequested, this, &StartCenterPage::recentRelinkRequested);
  list_->setItemWidget(item, row);
  presentations_.insert_or_assign(path, presentation);
  rows_.insert(path, row);
}

void StartCenterPage::apply_recent_heights() {
  const int row_height = compact_ ? COMPACT_ROW_HEIGHT : ROW_HEIGHT;
  for (int index = 0; index < list_->count(); ++index) list_->item(index)->setSizeHint(QSize(100, row_height));
  const int height = std::max(row_height + 2, list_->count() * row_height + 2);
  list_->setMinimumHeight(height);
  list_->setMaximumHeight(height);
  const int empty_height = compact_ ? 170 : 210;
  empty_state_->setMinimumHeight(empty_height);
  empty_state_->setMaximumHeight(empty_height);
}

void StartCenterPage::apply_width_mode(int width) {
  layout_width_ = width;
  compact_ = !responsive_policy.is_wide(width);
  place_action_cards(action_columns(width));
  for (ActionCard* card : action_cards_) card->set_compact(width < 2000);
  quick_overview_->set_compact(compact_);
  recovery_card_->set_compact(compact_);
  if (width < STACKED_BELOW) {
    body_->setDirection(QBoxLayout::TopToBottom);
    right_column_->setMinimumWidth(0);
    right_column_->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    body_->setDirection(QBoxLayout::LeftToRight);
    right_column_->setMinimumWidth(compact_ ? 315 : 330);
    right_column_->setMaximumWidth(compact_ ? 390 : 500);
  }
  if (compact_) {
    left_surface_->layout()->setContentsMargins(16, 16, 16, 12);
  } else {
    left_surface_->layout()->setContentsMargins(28, 28, 28, 20);
  }
  for (const QPointer<RecentProjectRow>& row : std::as_const(rows_)) {
    if (row) row->set_compact(compact_);
  }
  apply_recent_heights();
}

void StartCenterPage::select_path(const QString& path) {
  for (int index = 0; index < list_->count(); ++index) {
    QListWidgetItem* item = list_->item(index);
    if (item->data(Qt::UserRole).toString() == path) {
      list_->setCurrentItem(item);
      list_->scrollToItem(item);
      return;
    }
  }
}

void StartCenterPage::focus_recent_list() {
  list_->setFocus(Qt::ShortcutFocusReason);
  if (list_->count() > 0 && list_->currentItem() == nullptr) list_->setCurrentRow(0);
}

QList<RecentProjectRow*> StartCenterPage::rows() const {
  QList<RecentProjectRow*> result;
  for (int index = 0; index < list_->count(); ++index) {
    result.append(qobject_cast<RecentProjectRow*>(list_->itemWidget(list_->item(index))));
  }
  return result;
}

void StartCenterPage::on_current_changed(QListWidgetItem* current, QListWidgetItem* previous) {
  if (previous != nullptr) {
    const QPointer<RecentProjectRow> row = rows_.value(previous->data(Qt::UserRole).toString());
    if (row) row->set_selected(false);
  }
  if (current != nullptr) {
    selected_path_ = current->data(Qt::UserRole).toString();
    const QPointer<RecentProjectRow> row = rows_.value(selected_path_);
    if (row) row->set_selected(true);
  } else {
    selected_path_.clear();
  }
  update_quick_overview();
}

void StartCenterPage::update_quick_overview() {
  const auto found = presentations_.find(selected_path_);
  if (!selected_path_.isEmpty() && found != presentations_.end()) {
    const RecentPresentation& presentation = found->second;
    if (presentation.summary) {
      quick_overview_->show_summary(*presentation.summary);
    } else {
      quick_overview_->show_empty(presentation.error_text.isEmpty() ? presentation.status : presentation.error_text);
    }
  } else if (active_project_) {
    quick_overview_->show_summary(ProjectSummaryService::from_active(project_service_.project()));
  } else {
    quick_overview_->show_empty();
  }
}

void StartCenterPage::refresh_recovery_card() {
  const auto& store = project_service_.recovery_store();
  if (!store || !store->exists()) {
    recovery_card_->hide();
    return;
  }
  try {
    const ProjectSummary summary = summary_service_.from_file(store->path(), true);
    recovery_card_->update_recovery(summary, QFileInfo(store->path()).lastModified().toSecsSinceEpoch());
    recovery_card_->show();
  } catch (const ZorvekError&) {
    recovery_card_->hide();
  } catch (const std::filesystem::filesystem_error&) {
    recovery_card_->hide();
  }
}

void StartCenterPage::request_for_selection(void (StartCenterPage::*signal)(const QString&)) {
  if (!selected_path_.isEmpty()) emit(this->*signal)(selected_path_);
}

}  // namespace zorvek::start_center
