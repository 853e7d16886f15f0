/*
 * Shows what an import is about to change and whether it may start. The constructor's flag picks
 * one of two layouts: a short narrative for master data, or a table of lesson cards with its own
 * action bar for teaching assignments. show_master_plan and show_card_plan each turn a finished
 * plan into four metrics and a banner; the second also feeds the table and needs the page built
 * with the flag set. The table's column widths are worked out again when a plan arrives, when its
 * viewport is resized and when its font or style changes. The page only displays plans and never
 * applies one.
 */
#include "ui/import/import_wizard_confirmation_page.h"

#include "editing_session/import_wizard_texts.h"
#include "editing_session/teaching_assignment_card_plan_model.h"
#include "importing/services/lesson_card_import_plan.h"

#include "ui/import/elided_label.h"
#include "ui/import/import_wizard_metric_card.h"
#include "ui/import/import_wizard_page_parts.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icons.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalBlocker>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

namespace zorvek {

namespace {

qint64 count_operations(const ImportPlan& plan, ImportOperationKind kind) {
  return std::ranges::count_if(plan.operations, [kind](const PlannedOperation& op) { return op.kind == kind; });
}

qint64 count_mutations(const LessonCardImportPlan& plan, LessonCardMutationKind kind) {
  return std::ranges::count_if(plan.card_mutations, [kind](const LessonCardMutation& m) { return m.kind == kind; });
}

const QString READY_TEXT = QStringLiteral("Minden szükséges döntés elkészült. Az importálás biztonságosan elindítható.");

struct MetricLook {
  const char* icon_kind;
  const char* tone;
  const char* colour;
};
// Column numbers of plan_model. They are hidden in the table and also left out of the detail line,
// so a column listed here appears in neither.
constexpr std::array<int, 2> NEVER_SHOWN_PLAN_COLUMNS{6, 9};
// The plan table's columns of names, which break onto two lines where the table is narrow, and
// the one that takes the width the others leave.
constexpr std::array<int, 4> WRAPPING_PLAN_COLUMNS{0, 1, 2, TeachingAssignmentCardPlanModel::STATE_COLUMN};
constexpr int SUBJECT_PLAN_COLUMN = 1;
constexpr int ONE_LINE_PLAN_ROW = 38;
// Serves both as the row height while text wraps and as the limit a wrapped cell is measured
// against. The two have to stay equal, or a cell judged to fit would be cut off.
constexpr int TWO_LINE_PLAN_ROW = 50;

// What a plan cell needs, as the table's delegate measures it: at `width` broken onto lines
// when `width` is above zero, else on one line; in its own style and in the selected row's,
// whose left border takes room, for the planner may select any row.
QSize plan_cell_need(const ZorvekDataTable& table, const QModelIndex& index, int width) {
  QStyleOptionViewItem option;
  // initFrom overwrites the rectangle and leaves out what is specific to item views, such as the
  // font and icon size, so those are set by hand after it.
  option.initFrom(&table);
  option.widget = &table;
  option.font = table.font();
  option.decorationSize = table.iconSize();
  option.rect = QRect(0, 0, width, TWO_LINE_PLAN_ROW);
  if (width > 0) option.features |= QStyleOptionViewItem::WrapText;
  QStyleOptionViewItem selected = option;
  selected.state |= QStyle::State_Selected | QStyle::State_HasFocus;
  const QAbstractItemDelegate& delegate = *table.itemDelegateForIndex(index);
  // Takes the larger width and the larger height of the two measurements, so selecting a row later
  // does not make its text need more room than it was given.
  return delegate.sizeHint(option, index).expandedTo(delegate.sizeHint(selected, index));
}

// The width that shows every row of the column and its title on one line.
int one_line_plan_width(const ZorvekDataTable& table, int column) {
  // Starts from the header's needs, so a table without rows still gets columns wide enough for
  // their titles.
  int width = std::max(table.horizontalHeader()->sectionSizeHint(column), table.horizontalHeader()->minimumSectionSize());
  for (int row = 0; row < table.model()->rowCount(); ++row) {
    width = std::max(width, plan_cell_need(table, table.model()->index(row, column), 0).width());
  }
  return width;
}

bool plan_column_fits_two_lines(const ZorvekDataTable& table, int column, int width) {
  for (int row = 0; row < table.model()->rowCount(); ++row) {
    const QSize need = plan_cell_need(table, table.model()->index(row, column), width);
    // The width is checked as well as the height, because a single long word cannot be broken and
    // may need more than the given width even on one line. Without rows the answer is true.
    if (need.width() > width || need.height() > TWO_LINE_PLAN_ROW) return false;
  }
  return true;
}

// The least width at which every row of the column shows whole on at most two lines, found
// between its title's width and its one-line width.
int two_line_plan_width(const ZorvekDataTable& table, int column, int one_line) {
  int low = std::max(table.horizontalHeader()->sectionSizeHint(column), table.horizontalHeader()->minimumSectionSize());
  int high = one_line;
  // Halves the range on the premise that a column which fits at one width also fits at a larger
  // one. With low 80, high 83 and a true answer of 82: 81 fails and low becomes 82, then 82 fits
  // and high becomes 82, which ends the loop. low cannot start above high, since the one-line
  // width was built from the same two minimums.
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (plan_column_fits_two_lines(table, column, middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return high;
}

// Matched to the metrics by position. Both plan kinds pass their four values in an order that
// suits these looks, with additions first and skipped or removed items last, so reordering one
// list means reordering the others.
constexpr std::array<MetricLook, ImportWizardConfirmationPage::METRIC_COUNT> METRIC_LOOKS{{
    {"people", "success", "#078B80"},
    {"calendar", "success", "#078B80"},
    {"undo", "info", "#1E63BD"},
    {"close", "warning", "#D97900"},
}};

}  // namespace

// Widgets are added to the layout in the order they appear on the page, so moving a block here
// moves it on screen. Parts that belong to the teaching-assignment layout are created only with
// the flag set, which is why later methods test plan_table and inline_summary before using them.
ImportWizardConfirmationPage::ImportWizardConfirmationPage(bool teaching_assignments_kind, QWidget* parent)
    : QWidget(parent), teaching_assignments(teaching_assignments_kind) {
  const ImportWizardPageHeading heading = add_import_wizard_heading(
      *this, teaching_assignments ? QStringLiteral("3. Import összegzése") : QStringLiteral("2. Import összegzése"),
      QStringLiteral("Ellenőrizd röviden, mi kerül a projektbe. Az import csak a végső megerősítés után módosítja az "
                     "adatokat."));
  layout = heading.layout;
  title = heading.title;
  subtitle = heading.subtitle;
  if (teaching_assignments) {
    setObjectName(QStringLiteral("TeachingAssignmentConfirmationPage"));
    title->setProperty("ttfHero", true);
    // The same margins and spacing that apply_height_mode sets when not compact; change both
    // together or the page will jump on the first call.
    layout->setContentsMargins(28, 20, 28, 10);
    layout->setSpacing(10);
  }
  banner = new SuccessBanner(READY_TEXT, this);
  banner->setWordWrap(true);
  banner->setAccessibleName(QStringLiteral("Az importterv készen áll"));
  if (teaching_assignments) banner->setMaximumHeight(42);
  retry_button = new SecondaryButton(QStringLiteral("Újrapróbálás"), this);
  retry_button->setAccessibleDescription(QStringLiteral("Ugyanennek az importtervnek az újbóli, ellenőrzött alkalmazása."));
  retry_button->hide();
  auto* banner_row = new QHBoxLayout;
  banner_row->setSpacing(10);
  banner_row->addWidget(banner, 1);
  banner_row->addWidget(retry_button, 0, Qt::AlignVCenter);
  layout->addLayout(banner_row);
  build_metrics();
  // Created before the branch because build_teaching_assignment_parts hides this label and places
  // it in the layout itself.
  narrative = named(new QLabel(this), QStringLiteral("ImportConfirmationNarrative"));
  narrative->setWordWrap(true);
  narrative->setAccessibleName(QStringLiteral("Importterv összesítése"));
  if (teaching_assignments) {
    build_teaching_assignment_parts();
  } else {
    layout->addWidget(narrative);
    // This layout has no table to take the spare height, so the stretch holds the content at the
    // top.
    layout->addStretch(1);
  }
}

void ImportWizardConfirmationPage::build_metrics() {
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  for (std::size_t i = 0; i < METRIC_LOOKS.size(); ++i) {
    const MetricLook& look = METRIC_LOOKS[i];
    auto* card = new ImportWizardMetricCard(QString::fromLatin1(look.icon_kind), QString::fromLatin1(look.tone),
                                            QString::fromLatin1(look.colour), this);
    if (teaching_assignments) card->apply_height_mode(false);
    metric_cards[i] = card;
    row->addWidget(card, 1);
  }
  layout->addLayout(row);
}

void ImportWizardConfirmationPage::build_teaching_assignment_parts() {
  inline_summary = named(new SectionCard(this), QStringLiteral("TeachingAssignmentInlineSummary"));
  inline_summary->setMaximumHeight(72);
  inline_summary_grid = new QGridLayout(inline_summary);
  inline_summary_grid->setContentsMargins(14, 9, 14, 9);
  inline_summary_grid->setHorizontalSpacing(12);
  inline_summary_grid->setVerticalSpacing(3);
  auto* summary_title =
      named_label(QStringLiteral("Import összegzés"), QStringLiteral("ZorvekSectionTitle"), inline_summary);
  inline_scope = new QLabel(inline_summary);
  inline_scope->setWordWrap(true);
  inline_project = new QLabel(inline_summary);
  inline_project->setWordWrap(true);
  inline_summary_grid->addWidget(summary_title, 0, 0);
  inline_summary_grid->addWidget(inline_scope, 0, 1);
  inline_summary_grid->addWidget(inline_project, 1, 0, 1, 2);
  layout->addWidget(inline_summary);

  remove_missing =
      new QCheckBox(QStringLiteral("A forrásból eltűnt, érintetlen és elhelyezetlen órakártyák eltávolítása"), this);
  remove_missing->setObjectName(QStringLiteral("TeachingAssignmentRemoveMissingAssignments"));
  remove_missing->setAccessibleDescription(
      QStringLiteral("Alapból minden, az új fájlból hiányzó korábbi kártya megmarad. A kézzel kiegészített és az "
                     "elhelyezett kártyákat ez a választás sem törli."));
  // Stays hidden until show_card_plan finds cards that the choice would concern.
  remove_missing->hide();
  layout->addWidget(remove_missing);
  narrative->hide();
  layout->addWidget(narrative);

  // The model receives a function that makes icons, so it does not need to know the icon registry
  // itself. colour.name() passes the colour on as #RRGGBB, without its alpha.
  plan_model = new TeachingAssignmentCardPlanModel(
      [](const QString& kind, const QColor& colour) {
        return QVariant(ZorvekIconRegistry::icon(kind, IconRole::Inline, colour.name()));
      },
      this);
  plan_table = new ZorvekDataTable(this);
  plan_table->setModel(plan_model);
  plan_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  plan_table->setAccessibleName(QStringLiteral("Órakártya-importterv hozzárendelésenként"));
  plan_table->setMinimumWidth(0);
  plan_table->setMinimumHeight(190);
  plan_table->verticalHeader()->setDefaultSectionSize(ONE_LINE_PLAN_ROW);
  // Interactive mode lets the widths set by fit_plan_columns take effect; under a stretching or
  // content-sized mode the header would choose them itself.
  plan_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Has to follow setModel, since the header has no columns to hide before it knows the model.
  for (int column : NEVER_SHOWN_PLAN_COLUMNS) plan_table->setColumnHidden(column, true);
  // Two filters are needed because the events arrive at different objects: the resize that matters
  // is the viewport's, while font and style changes are watched on the table itself.
  plan_table->viewport()->installEventFilter(this);
  plan_table->installEventFilter(this);
  layout->addWidget(plan_table, 1);

  plan_detail = new ElidedLabel(QStringLiteral("Jelölj ki egy sort a teljes importváltozás megtekintéséhez."), this);
  plan_detail->setObjectName(QStringLiteral("TeachingAssignmentPlanDetail"));
  plan_detail->setFixedHeight(26);
  plan_detail->setAccessibleName(QStringLiteral("Kijelölt importváltozás teljes részlete"));
  layout->addWidget(plan_detail);
  // Connected after setModel because that call gives the view a new selection model. Setting
  // another model later would leave this connection on the old one.
  connect(plan_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { refresh_plan_detail(current); });

  const ImportWizardActionBar bar = make_import_wizard_action_bar(this);
  cancel_button = new SecondaryButton(QStringLiteral("Mégse"), bar.frame);
  back_button = new SecondaryButton(QStringLiteral("Vissza"), bar.frame);
  import_button = new PrimaryButton(QStringLiteral("Importálás"), bar.frame);
  import_button->set_icon_kind(QStringLiteral("check"));
  import_button->setMinimumWidth(130);
  import_button->setAccessibleDescription(QStringLiteral("A jóváhagyott, változatlan importterv egyszeri alkalmazása."));
  bar.layout->addWidget(cancel_button);
  bar.layout->addStretch(1);
  bar.layout->addWidget(back_button);
  bar.layout->addWidget(import_button);
  layout->addWidget(bar.frame);
}

// Widths are fitted once the new rows are in the model, as they are measured from its texts.
// Selecting the first row also makes it current, and that change fills the detail line through
// refresh_plan_detail. A plan without rows selects nothing.
void ImportWizardConfirmationPage::show_plan(const ProjectAggregate& planning_project, const LessonCardImportPlan& plan) {
  plan_model->set_plan(planning_project, plan);
  fit_plan_columns();
  if (plan_model->rowCount() > 0) plan_table->selectRow(0);
}

bool ImportWizardConfirmationPage::eventFilter(QObject* watched, QEvent* event) {
  // The widths follow the table's width and the font that the style sheet gives it once the
  // page is in the wizard.
  const bool resized = plan_table != nullptr && watched == plan_table->viewport() && event->type() == QEvent::Resize;
  const bool restyled = plan_table != nullptr && watched == plan_table &&
                        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange);
  if (resized || restyled) {
    run_guarded("ImportWizardConfirmationPage plan table resize", [this] { fit_plan_columns(); });
  }
  // The event is only observed: the base class returns false, so the table still handles its own
  // resize or style change.
  return QWidget::eventFilter(watched, event);
}

void ImportWizardConfirmationPage::fit_plan_columns() {
  // Returns for the master-data layout, which has no table, and when called again from a resize
  // that the fitting itself set off.
  if (plan_table == nullptr || fitting_columns_) return;
  const int room = plan_table->viewport()->width();
  // Before the first layout the viewport may have no width; the resize that gives it one brings
  // the call back here.
  if (room <= 0) return;
  // Measured in the font the style sheet gives the table, not the one it had before.
  plan_table->ensurePolished();
  // Setting the widths may show or hide the scroll bars, which resizes the viewport again.
  const QScopedValueRollback guard(fitting_columns_, true);
  // Holds visible columns only, so the contains checks further down also mean that the column is
  // not hidden.
  std::map<int, int> widths;
  int total = 0;
  for (int column = 0; column < plan_model->columnCount(); ++column) {
    if (plan_table->isColumnHidden(column)) continue;
    widths[column] = one_line_plan_width(*plan_table, column);
    total += widths[column];
  }
  bool wrapped = false;
  if (total > room) {
    // The column with the most to give gives first, down to two lines of its longest row.
    std::vector<std::pair<int, int>> savings;
    for (int column : WRAPPING_PLAN_COLUMNS) {
      if (!widths.contains(column)) continue;
      savings.emplace_back(widths[column] - two_line_plan_width(*plan_table, column, widths[column]), column);
    }
    // Sorts by saving, largest first; on equal savings the higher column number comes first, as
    // pairs compare by their second value next.
    std::ranges::sort(savings, std::greater{});
    for (const auto& [saving, column] : savings) {
      // Each column gives no more than is still missing. With a room of 700 and a total of 800,
      // savings of 70 and 50 give 70 and then 30, and the remaining columns keep their one-line
      // width. If all savings together are too small, the total stays above the room and the
      // columns run wider than the viewport.
      const int given = std::min(saving, total - room);
      if (given <= 0) continue;
      widths[column] -= given;
      total -= given;
      wrapped = true;
    }
  }
  // Only reached with space left when nothing had to shrink, because the shrinking above stops
  // exactly at the room. With a room of 900 and a total of 800 the subject column grows by 100, so
  // the columns fill the viewport.
  if (total < room && widths.contains(SUBJECT_PLAN_COLUMN)) widths[SUBJECT_PLAN_COLUMN] += room - total;
  // Wrapping and row height switch together: once one column has given up width, all rows get the
  // two-line height, and they return to one line when the table is wide enough again.
  plan_table->setWordWrap(wrapped);
  plan_table->verticalHeader()->setDefaultSectionSize(wrapped ? TWO_LINE_PLAN_ROW : ONE_LINE_PLAN_ROW);
  for (const auto& [column, width] : widths) plan_table->setColumnWidth(column, width);
}

void ImportWizardConfirmationPage::refresh_plan_detail(const QModelIndex& current) {
  // With no current row the label keeps the text it had.
  if (!current.isValid()) return;
  QStringList parts;
  for (int column = 0; column < plan_model->columnCount(); ++column) {
    // Builds "title: value" pairs from the model and not from the painted cells, so text that is
    // cut off in the table is still complete here. Empty values are skipped to keep the line
    // short.
    if (std::ranges::find(NEVER_SHOWN_PLAN_COLUMNS, column) != NEVER_SHOWN_PLAN_COLUMNS.end()) continue;
    const QString value = plan_model->index(current.row(), column).data(Qt::DisplayRole).toString();
    if (value.isEmpty()) continue;
    parts << plan_model->headerData(column, Qt::Horizontal).toString() + QStringLiteral(": ") + value;
  }
  const QString text = parts.join(QStringLiteral(" · "));
  // The label shortens its text with the font it has when the text arrives, so it takes the
  // stylesheet's font first.
  plan_detail->ensurePolished();
  plan_detail->setText(text);
  // The label may shorten what it paints, so the full text is also given to assistive technology.
  plan_detail->setAccessibleDescription(text);
}

void ImportWizardConfirmationPage::set_metrics(const std::vector<std::pair<QString, qint64>>& items) {
  // Checked before any card is touched, so a wrong count throws without leaving half of the
  // metrics updated.
  if (items.size() != metric_cards.size()) {
    throw std::logic_error("the import summary shows exactly four metrics");
  }
  for (std::size_t i = 0; i < items.size(); ++i) metric_cards[i]->set_metric(items[i].first, items[i].second);
}

void ImportWizardConfirmationPage::set_banner(const QString& state, const QString& text) {
  banner->setProperty("state", state);
  banner->setText(text);
  // Qt does not reapply property-based style sheet rules when a dynamic property changes, so
  // without this the banner would keep the colours of its previous state.
  repolish(banner);
}

// Affects both layouts, but the summary, table and detail line exist only in the
// teaching-assignment one, hence the null checks.
void ImportWizardConfirmationPage::apply_height_mode(bool compact) {
  compact_ = compact;
  layout->setContentsMargins(compact ? QMargins(28, 12, 28, 6) : QMargins(28, 20, 28, 10));
  layout->setSpacing(compact ? 6 : 10);
  for (ImportWizardMetricCard* card : metric_cards) card->apply_height_mode(compact);
  if (inline_summary) {
    inline_summary->setMaximumHeight(compact ? 58 : 72);
    inline_summary_grid->setContentsMargins(compact ? QMargins(14, 6, 14, 6) : QMargins(14, 9, 14, 9));
  }
  if (plan_table) plan_table->setMinimumHeight(compact ? 150 : 190);
  if (plan_detail) plan_detail->setFixedHeight(26);
}

void ImportWizardConfirmationPage::show_master_plan(const ImportPlan& plan, const std::vector<ImportCommitProblem>& problems,
                                                    qint64 warnings) {
  const bool blocked = !problems.empty();
  set_metrics({{QStringLiteral("Létrehozás"), count_operations(plan, ImportOperationKind::Create)},
               {QStringLiteral("Frissítés"), count_operations(plan, ImportOperationKind::Update)},
               {QStringLiteral("Kapcsolás"), count_operations(plan, ImportOperationKind::Link)},
               {QStringLiteral("Kihagyás"), count_operations(plan, ImportOperationKind::Skip)}});
  qint64 unchanged = 0;
  qint64 related = 0;
  static const QStringList RELATION_KEYS{QStringLiteral("education_branch_id"), QStringLiteral("site_id"),
                                         QStringLiteral("schedule_profile_id"), QStringLiteral("source_class_ids")};
  for (const PlannedOperation& operation : plan.operations) {
    // Counts links and updates that carry no values, as neither changes a field. Three links, one
    // empty update and one update with values give 4.
    if (operation.kind == ImportOperationKind::Link ||
        (operation.kind == ImportOperationKind::Update && operation.values.empty())) {
      ++unchanged;
    }
    // Counted independently of the test above, so a link that carries a site_id adds to both
    // numbers. An operation with several of these keys still adds only one.
    if (std::ranges::any_of(operation.values, [](const auto& item) { return RELATION_KEYS.contains(item.first); })) {
      ++related;
    }
  }
  // Three outcomes: a count when there are warnings, nothing when the plan is blocked without
  // warnings, and the all-clear sentence otherwise. The all-clear must not appear beside a
  // blocking banner, which is why blocked is tested here too.
  const QString warning_part = warnings > 0 ? QStringLiteral(" %1 sor nem blokkoló figyelmeztetést tartalmaz.").arg(warnings)
                               : blocked      ? QString()
                                              : QStringLiteral(" Nincs valódi hiba vagy függőben maradt döntés.");
  narrative->setText(QStringLiteral("%1 már megfelelő adat változatlan marad. %2 kapcsolódó intézményi "
                                    "beállítást automatikusan elvégzünk.%3 A projekt csak az Importálás "
                                    "gomb megnyomásakor változik.")
                         .arg(QString::number(unchanged), QString::number(related), warning_part));
  if (blocked) {
    set_banner(QStringLiteral("danger"), master_import_blocking_text(problems));
  } else {
    set_banner(QStringLiteral("success"), READY_TEXT);
  }
}

void ImportWizardConfirmationPage::show_card_plan(const ProjectAggregate& planning_project,
                                                  const LessonCardImportPlan& plan, bool commit_in_progress,
                                                  const QString& joined_spellings, const QStringList& row_warnings) {
  show_plan(planning_project, plan);
  const bool blocked = !plan.can_commit();
  qint64 pending = 0;
  for (const LessonCardPlanDiff& diff : plan.diffs) {
    // Adds up cards and not diffs: two such diffs with 3 and 1 affected cards make 4 pending.
    if (diff.kind == QLatin1String("source_removed_pending")) pending += diff.affected_card_ids.size();
  }
  // A blocked plan takes precedence over warnings, so the banner then names only the blockage and
  // the pending cards go unmentioned.
  if (blocked) {
    set_banner(QStringLiteral("danger"),
               QStringLiteral("Az importterv blokkolt elemet tartalmaz. Lépj vissza, és javítsd a jelzett kapcsolatot."));
  } else if (pending > 0 || !row_warnings.isEmpty() || !joined_spellings.isEmpty()) {
    QStringList warnings;
    if (!joined_spellings.isEmpty()) warnings.append(joined_spellings);
    if (!row_warnings.isEmpty()) warnings.append(row_warnings.front());
    // Only the first row warning is quoted in full and the rest are counted: with three warnings
    // the banner shows the first and says that 2 more rows are affected.
    if (row_warnings.size() > 1) {
      warnings.append(QStringLiteral("További %1 sor összege sem egyezik a celláival.").arg(row_warnings.size() - 1));
    }
    if (pending > 0) {
      warnings.append(QStringLiteral("%1 korábbi órakártya már nem szerepel a forrásban. Alapból mind megmarad; "
                                     "az eltávolítás külön engedélyezhető.")
                          .arg(pending));
    }
    set_banner(QStringLiteral("warning"), warnings.join(u' '));
  } else {
    set_banner(QStringLiteral("success"), READY_TEXT);
  }
  // Set on each call, so the button follows the latest plan; it stays off while a commit is
  // running even if the plan could be committed.
  import_button->setEnabled(!blocked && !commit_in_progress);
  const qint64 deletes = count_mutations(plan, LessonCardMutationKind::Delete);
  set_metrics({{QStringLiteral("Új törzsadat"), static_cast<qint64>(plan.master_operations.size())},
               {QStringLiteral("Új órakártya"), count_mutations(plan, LessonCardMutationKind::Create)},
               {QStringLiteral("Frissítés"), count_mutations(plan, LessonCardMutationKind::Update)},
               {QStringLiteral("Eltávolítás"), deletes}});
  const QSignalBlocker blocker(remove_missing);
  // The second condition keeps a ticked box on screen when the plan already lists the cards as
  // deletions: with 0 pending and 5 deletes it stays visible. Otherwise it would vanish and the
  // user could not untick it.
  remove_missing->setVisible(pending > 0 || (remove_missing->isChecked() && deletes > 0));
}

}  // namespace zorvek
