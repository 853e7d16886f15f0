/*
 * Builds the window that shows a finished readiness report and lets the user read, follow or
 * override its findings. The constructor creates one table per category, and each finding's cells
 * store its position in the report, so a selected row leads back to the finding through
 * current_finding. Selection and tab changes both end in show_current_finding, which fills the
 * explanation and decides whether the open button works. The tables are kept in tab order, and
 * that shared index ties a tab to its table. Leaving goes through accept for continuing and reject
 * for closing, opening a target or asking for repairs.
 */
#include "ui/planning/planning_test_dialog.h"

#include "application/planning/readiness/cards_without_room.h"
#include "ui/planning/screen_share_size.h"

#include "ui/timetable/plain_tooltip.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/theme/style_template.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zorvek {
namespace {

// Every cell of a finding row carries the finding's position in the report; a placeholder
// row carries none, which is how the dialog tells findings from placeholders.
constexpr int FINDING_ROLE = Qt::UserRole + 711;

// The badge's colours follow its `level` property, so every dialog sets the same text: the
// toolkit keeps the parsed sheet of a dialog that was never painted under its address, and a
// later dialog at that address would otherwise be drawn with the earlier one's colours.
const char* const DIALOG_STYLE = R"(
QLabel#PlanningTestStatusBadge { border-radius: 10px; padding: 5px 10px; font-weight: 700; }
QLabel#PlanningTestStatusBadge[level="red"] { background: ${danger_surface}; color: ${danger}; }
QLabel#PlanningTestStatusBadge[level="yellow"] { background: ${warning_surface}; color: ${warning}; }
QLabel#PlanningTestStatusBadge[level="green"] { background: ${success_surface}; color: ${success}; }
QFrame#PlanningTestDetailPanel { border: 1px solid ${border_soft}; border-radius: 8px; background: ${panel}; }
)";

// The explanation box grows with its text up to this height, and scrolls beyond it.
constexpr int DETAIL_MAX_HEIGHT = 220;

// Stands in the explanation box whenever current_finding returns null, which includes a selected
// placeholder row.
const QString NO_FINDING_TEXT = QStringLiteral("Ebben a kategóriában a gyors teszt nem talált bizonyított akadályt.");

// Keeps the badge's and the row's look of one level together. The property must equal a `level`
// value in DIALOG_STYLE, otherwise the badge gets only its base rule and no level colours; it
// points to a string literal, so nobody has to free it.
struct LevelLook {
  const char* property;  // the badge's `level`
  QString status;        // the "Állapot" cell
  Qt::GlobalColor text;  // the row's text colour
};

// The badge asks with the report's overall level and each row with its own finding's level. The
// switch has no default, so a compiler that checks enum switches can point out a newly added
// level.
LevelLook level_look(PlanningTestLevel level) {
  switch (level) {
    case PlanningTestLevel::Red:
      return {"red", QStringLiteral("Akadály"), Qt::darkRed};
    case PlanningTestLevel::Yellow:
      return {"yellow", QStringLiteral("Szűk feltétel"), Qt::darkYellow};
    case PlanningTestLevel::Warning:
      // Nothing stands in planning's way: the badge stays green, the row says what it is.
      return {"green", QStringLiteral("Figyelmeztetés"), Qt::darkBlue};
    case PlanningTestLevel::Green:
      break;
  }
  // Green reaches this line by leaving the switch, which also gives a value outside the listed
  // levels a defined result.
  return {"green", QStringLiteral("Rendben"), Qt::darkGreen};
}

// Builds the note from the kinds of findings present, not from their number: five yellow findings
// give the yellow sentence once. The optional opening about the detailed test ends in a space, so
// either ending can follow it directly.
QString helper_text(const PlanningTestReport& report) {
  QString text;
  if (report.exact_resource_test_performed) {
    text = QStringLiteral("A részletes teszt a gyors ellenőrzések mellett egy korlátozott, egzakt erőforráspróbát is "
                          "lefuttatott. ");
  }
  // The note explains the rows the tables show: a report with findings is read by their
  // statuses, never by the green that none of its rows has.
  if (report.findings.empty()) {
    return text + QStringLiteral("A zöld eredmény azt jelenti, hogy a teszt nem talált bizonyított akadályt; nem "
                                 "garantálja a teljes órarend elkészíthetőségét.");
  }
  // The sentences are collected first and joined with single spaces. A report with one yellow
  // finding gives the yellow sentence and the closing one about no guarantee; with a red finding
  // added, the red and yellow sentences stand without the closing one.
  QStringList sentences;
  if (report.red_count() > 0) {
    sentences << QStringLiteral("Az „Akadály” sor bizonyított akadályt jelez: az érintett órák a jelenlegi "
                                "beállításokkal nem helyezhetők el mind.");
  }
  if (report.yellow_count() > 0) {
    sentences << QStringLiteral("A „Szűk feltétel” sor nem bizonyított akadály, de ott kevés a tervezési mozgástér: "
                                "a tervezés tovább tarthat, és egyes órák elhelyezetlenek maradhatnak.");
  }
  // Cards without a room are planned without one: the note says what their warning means.
  const bool roomless = std::any_of(report.findings.begin(), report.findings.end(), [](const PlanningTestFinding& finding) {
    // The finding is recognised by its title text, so the check that creates it has to take the
    // title from the same function, or this sentence drops out of the note.
    return finding.title_hu == cards_without_room_title();
  });
  if (roomless) sentences << cards_without_room_meaning_text();
  // With a proven obstacle the note already says that the affected lessons cannot all be placed,
  // so a reminder that success is not guaranteed would add nothing.
  if (report.red_count() == 0) {
    sentences << QStringLiteral("A teszt nem garantálja a teljes órarend elkészíthetőségét.");
  }
  return text + sentences.join(u' ');
}

// The new item belongs to nobody until setItem hands it to a table, so each caller has to place
// it.
QTableWidgetItem* table_cell(const QString& text, Qt::GlobalColor colour) {
  auto* item = new QTableWidgetItem(text);
  item->setForeground(QColor(colour));
  return item;
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order written here. The
// widgets come before report_, so the summary and the note read the parameter before it is moved
// away; the body must use report_ from then on. The override box likewise looks at the override
// note, which has to stay declared before it.
PlanningTestDialog::PlanningTestDialog(PlanningTestReport report, QWidget* parent, PlanningTestDialogOptions options)
    : QDialog(parent),
      title(plain_label(QStringLiteral("DialogTitle"), this)),
      status_badge(plain_label(QStringLiteral("PlanningTestStatusBadge"), this)),
      summary(wrapped_plain_label(QStringLiteral("PlanningTestSummary"), report.summary_hu(), this)),
      tabs(new QTabWidget(this)),
      detail_title(plain_label(QStringLiteral("PlanningTestDetailTitle"), this)),
      detail(new QTextBrowser(this)),
      note(wrapped_plain_label(QStringLiteral("HelperText"), helper_text(report), this)),
      override_note(options.allow_continue && options.require_override_confirmation
                        ? wrapped_plain_label(QStringLiteral("PlanningTestOverrideNote"),
                                              QStringLiteral("A tervező minden kötelező szabályt figyelembe vesz. Az "
                                                             "akadállyal érintett órák elhelyezetlenek maradhatnak, de "
                                                             "a többi órához megpróbál szabályos tervet készíteni."),
                                              this)
                        : nullptr),
      override_checkbox(override_note != nullptr
                            ? new QCheckBox(QStringLiteral("A bizonyított akadályok ellenére is elindítom a tervezést "
                                                           "(nem ajánlott)"),
                                            this)
                            : nullptr),
      open_button(new SecondaryButton(QStringLiteral("Érintett elem megnyitása"), this)),
      repair_button(options.repair_action_count > 0
                        ? new SecondaryButton(QStringLiteral("Javasolt javítások (%1)").arg(options.repair_action_count),
                                              this)
                        : nullptr),
      close_button(new SecondaryButton(options.allow_continue ? QStringLiteral("Mégse") : QStringLiteral("Bezárás"), this)),
      continue_button(options.allow_continue ? new PrimaryButton(QStringLiteral("Folytatás tervezéssel"), this) : nullptr),
      report_(std::move(report)) {
  setObjectName(QStringLiteral("PlanningTestDialog"));
  setWindowTitle(QStringLiteral("Órarend tesztelése"));
  setModal(true);
  setAccessibleName(QStringLiteral("Részletes órarendteszt"));
  // Most of a small screen, at most 1080 × 720, and never below 800 × 540.
  resize(screen_share_size(parent, {800, 540}, {1080, 720}, {980, 650}));
  setMinimumSize(760, 500);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 22, 24, 20);
  layout->setSpacing(12);

  auto* heading = new QHBoxLayout;
  title->setText(QStringLiteral("Órarend tesztelése"));
  heading->addWidget(title);
  heading->addStretch(1);
  const QString level_text = planning_test_level_label(report_.level());
  status_badge->setText(level_text);
  // Set before apply_style runs at the end of the constructor, so the badge's colour rule matches
  // the first time the sheet is applied. The report is constant, so the property never has to
  // change afterwards.
  status_badge->setProperty("level", QString::fromLatin1(level_look(report_.level()).property));
  status_badge->setAccessibleName(QStringLiteral("Teszt eredménye: ") + level_text);
  heading->addWidget(status_badge);
  layout->addLayout(heading);
  layout->addWidget(summary);

  tabs->setObjectName(QStringLiteral("PlanningTestTabs"));
  // Each pass adds one tab and, inside category_page, one entry of tables_. The lookups by tab
  // index rely on this pairing, so a tab without a table would shift those after it.
  for (const QStringView category_name : PLANNING_TEST_CATEGORIES) {
    const QString category = category_name.toString();
    const std::size_t count = report_.by_category(category).size();
    // Both values go into one arg call, so a percent sign in a category name cannot be taken for
    // the place of the count. Three findings give the name followed by "(3)"; none gives the bare
    // name.
    tabs->addTab(category_page(category), count > 0 ? QStringLiteral("%1 (%2)").arg(category, QString::number(count)) : category);
  }
  // The tabs are the only item here with a stretch factor, so extra height goes to the tables.
  layout->addWidget(tabs, 3);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("PlanningTestDetailPanel"));
  auto* panel_layout = new QVBoxLayout(panel);
  panel_layout->setContentsMargins(14, 10, 14, 10);
  panel_layout->setSpacing(6);
  detail_title->setText(QStringLiteral("Részletek és javasolt teendő"));
  panel_layout->addWidget(detail_title);
  detail->setObjectName(QStringLiteral("PlanningTestDetail"));
  detail->setReadOnly(true);
  // Without this the browser would follow a clicked link itself and replace the explanation with
  // the link's target.
  detail->setOpenLinks(false);
  // The text's height follows its lines at the box's width, whenever either changes.
  connect(detail->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this](const QSizeF& size) {
            run_guarded("PlanningTestDialog detail size", [&] { fit_detail_height(size.height()); });
          });
  // Comes after the connection above, so a change of document size caused by this text already
  // reaches fit_detail_height.
  detail->setPlainText(QStringLiteral("Válassz egy eredményt a részletes magyarázat megtekintéséhez."));
  panel_layout->addWidget(detail);
  // The panel is as tall as its text needs; the tables take the rest.
  panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  layout->addWidget(panel);
  layout->addWidget(note);

  // The box exists exactly when the override note does, so one test covers both.
  if (override_checkbox != nullptr) {
    layout->addWidget(override_note);
    override_checkbox->setObjectName(QStringLiteral("PlanningTestOverrideCheck"));
    override_checkbox->setAccessibleDescription(
        QStringLiteral("Ezt csak annak tudatában jelöld be, hogy a létrejövő terv részleges lehet, és egyes órák "
                       "elhelyezetlenek maradhatnak."));
    layout->addWidget(override_checkbox);
  }

  auto* buttons = new QHBoxLayout;
  open_button->setEnabled(false);
  buttons->addWidget(open_button);
  if (repair_button != nullptr) {
    repair_button->set_icon_kind(QStringLiteral("settings"));
    repair_button->setAccessibleDescription(
        QStringLiteral("Megnyitja a külön megerősíthető beállítási javításokat és a kézzel ellenőrizendő teendőket."));
    buttons->addWidget(repair_button);
  }
  buttons->addStretch(1);
  buttons->addWidget(close_button);
  if (continue_button != nullptr) {
    // Without an override box continuing is possible at once; with one, the button waits for the
    // tick, as the box starts unticked.
    continue_button->setEnabled(override_checkbox == nullptr);
    buttons->addWidget(continue_button);
  }
  layout->addLayout(buttons);

  // Connected after the tabs are added, because adding the first one already emits currentChanged,
  // at a time when the rest of the window was not yet built.
  connect(tabs, &QTabWidget::currentChanged, this, [this] { run_guarded("PlanningTestDialog tab", [&] { tab_changed(); }); });
  connect(open_button, &QPushButton::clicked, this, [this] { run_guarded("PlanningTestDialog open", [&] { open_current(); }); });
  connect(close_button, &QPushButton::clicked, this, [this] { run_guarded("PlanningTestDialog close", [&] { reject(); }); });
  if (repair_button != nullptr) {
    connect(repair_button, &QPushButton::clicked, this,
            [this] { run_guarded("PlanningTestDialog repairs", [&] { request_repairs(); }); });
  }
  if (continue_button != nullptr) {
    connect(continue_button, &QPushButton::clicked, this,
            [this] { run_guarded("PlanningTestDialog continue", [&] { accept(); }); });
  }
  if (override_checkbox != nullptr) {
    // The continue button needs no null test here: the override box is created only when
    // continuing is allowed, and the same option creates the button. Unticking disables the button
    // again.
    connect(override_checkbox, &QCheckBox::toggled, this, [this](bool ticked) {
      run_guarded("PlanningTestDialog override", [&] { continue_button->setEnabled(ticked); });
    });
  }

  apply_style();
  // Has to come last, as it uses the tabs, the tables, the explanation box and the open button,
  // and relies on the connections made above.
  select_first_finding();
}

// The page has no parent yet; addTab in the constructor takes it over. The method also records the
// table in tables_, so it must be called once per tab and in tab order.
QWidget* PlanningTestDialog::category_page(const QString& category) {
  auto* page = new QWidget;
  auto* page_layout = new QVBoxLayout(page);
  page_layout->setContentsMargins(0, 10, 0, 0);
  auto* table = new QTableWidget(0, 3, page);
  table->setObjectName(QStringLiteral("PlanningTestTable"));
  table->setHorizontalHeaderLabels({QStringLiteral("Állapot"), QStringLiteral("Ellenőrzés"), QStringLiteral("Rövid eredmény")});
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setAlternatingRowColors(true);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  // A long result breaks onto further lines, and its row grows to show them.
  table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The position counts through the whole report, not through this table. If findings 0 and 2
  // belong to this category and 1 to another, rows 0 and 1 here store 0 and 2.
  for (std::size_t position = 0; position < report_.findings.size(); ++position) {
    const PlanningTestFinding& finding = report_.findings[position];
    if (finding.category == category) append_finding(*table, finding, static_cast<int>(position));
  }
  // The placeholder cells are left without FINDING_ROLE on purpose: with it, selecting the row
  // would show a finding that belongs elsewhere.
  if (table->rowCount() == 0) {
    table->insertRow(0);
    table->setItem(0, 0, table_cell(QStringLiteral("Rendben"), Qt::darkGreen));
    table->setItem(0, 1, table_cell(QStringLiteral("Nem található bizonyított akadály"), Qt::darkGreen));
    table->setItem(0, 2, table_cell(QStringLiteral("A gyors teszt ebben a kategóriában nem talált hibát."), Qt::darkGreen));
  }
  // The table is captured so that the handler can tell which category the signal came from.
  // Connecting after the rows are filled keeps the filling itself from triggering it.
  connect(table, &QTableWidget::itemSelectionChanged, this, [this, table] {
    run_guarded("PlanningTestDialog selection", [&] { selection_changed(table); });
  });
  page_layout->addWidget(table);
  tables_.push_back(table);
  return page;
}

// Adds the row at the end, so a table keeps its findings in report order and is not sorted by
// level.
void PlanningTestDialog::append_finding(QTableWidget& table, const PlanningTestFinding& finding, int position) {
  const LevelLook look = level_look(finding.level);
  const int row = table.rowCount();
  table.insertRow(row);
  const QStringList cells{look.status, finding.title_hu, finding.detail_hu};
  for (int column = 0; column < cells.size(); ++column) {
    QTableWidgetItem* item = table_cell(cells[column], look.text);
    item->setData(FINDING_ROLE, position);
    item->setToolTip(plain_tooltip(finding.detail_hu));
    table.setItem(row, column, item);
  }
}

void PlanningTestDialog::apply_style() {
  setStyleSheet(fill_style_template(QString::fromUtf8(DIALOG_STYLE), style_values()));
}

// Opens the window on the first tab, in tab order, that has a finding, whatever its level. Testing
// the top row is enough, since a table holds either findings or a single placeholder. If no tab
// has one, the first stays chosen. At least one category must exist, because tables_ is indexed
// without a check.
void PlanningTestDialog::select_first_finding() {
  std::size_t chosen = 0;
  for (std::size_t tab = 0; tab < tables_.size(); ++tab) {
    const QTableWidgetItem* first = tables_[tab]->item(0, 0);
    if (first != nullptr && first->data(FINDING_ROLE).isValid()) {
      chosen = tab;
      break;
    }
  }
  // Switching the tab selects its first row; the first tab is current already.
  tabs->setCurrentIndex(static_cast<int>(chosen));
  QTableWidget* table = tables_[chosen];
  // Needed when the chosen tab was already current: setCurrentIndex then emits nothing and
  // tab_changed does not run. After a real switch the row is already set, and the test leaves it
  // alone.
  if (table->currentRow() < 0) table->selectRow(0);
  show_current_finding();
}

// Goes from the current tab to its table, from the current row to its first cell, and from there
// to the report. The pointer leads into report_, which never changes, so it stays valid as long as
// the dialog lives.
const PlanningTestFinding* PlanningTestDialog::current_finding() const {
  const int tab = tabs->currentIndex();
  if (tab < 0 || static_cast<std::size_t>(tab) >= tables_.size()) return nullptr;
  const QTableWidget* table = tables_[static_cast<std::size_t>(tab)];
  const int row = table->currentRow();
  const QTableWidgetItem* first = row >= 0 ? table->item(row, 0) : nullptr;
  if (first == nullptr) return nullptr;
  const QVariant position = first->data(FINDING_ROLE);
  // An empty variant would convert to 0 and turn a placeholder into the report's first finding, so
  // validity is tested before the conversion.
  if (!position.isValid()) return nullptr;
  return &report_.findings[static_cast<std::size_t>(position.toInt())];
}

void PlanningTestDialog::selection_changed(const QTableWidget* table) {
  const int tab = tabs->currentIndex();
  // A table on a hidden tab may change its selection too; the explanation follows only the visible
  // one.
  if (tab < 0 || tables_[static_cast<std::size_t>(tab)] != table) return;
  show_current_finding();
}

void PlanningTestDialog::tab_changed() {
  const int tab = tabs->currentIndex();
  if (tab < 0) return;
  QTableWidget* table = tables_[static_cast<std::size_t>(tab)];
  // Selects the top row on the first visit only. A tab the user returns to keeps the row chosen
  // there earlier.
  if (table->rowCount() > 0 && table->currentRow() < 0) table->selectRow(0);
  // Required for such a return, since no selection changes then and the box would still explain
  // the previous tab's finding.
  show_current_finding();
}

void PlanningTestDialog::show_current_finding() {
  const PlanningTestFinding* finding = current_finding();
  if (finding == nullptr) {
    detail->setPlainText(NO_FINDING_TEXT);
    open_button->setEnabled(false);
    return;
  }
  QString text = QStringLiteral("Miért jelzi?\n") + finding->detail_hu;
  if (!finding->guidance_hu.isEmpty()) text += QStringLiteral("\n\nMit lehet tenni?\n") + finding->guidance_hu;
  detail->setPlainText(text);
  // A target needs both its kind and its id; a finding with only one of them can be read but not
  // opened.
  open_button->setEnabled(!finding->target_kind.isEmpty() && !finding->target_id.isEmpty());
}

void PlanningTestDialog::fit_detail_height(qreal text_height) {
  // The whole explanation shows, its "Mit lehet tenni?" advice too: the box takes its text's
  // height at its width, and the tables above keep the rest.
  const int needed = static_cast<int>(std::ceil(text_height)) + 2 * detail->frameWidth();
  detail->setFixedHeight(std::min(needed, DETAIL_MAX_HEIGHT));
}

void PlanningTestDialog::open_current() {
  const PlanningTestFinding* finding = current_finding();
  // The same conditions enable the button in show_current_finding; repeating them keeps the method
  // correct when called another way.
  if (finding == nullptr || finding->target_kind.isEmpty() || finding->target_id.isEmpty()) return;
  // Copied first: a receiver may delete the dialog once it has closed.
  const QString kind = finding->target_kind;
  const QString id = finding->target_id;
  // Closing first means the receiver navigates without this modal window still in front.
  reject();
  emit navigationRequested(kind, id);
}

void PlanningTestDialog::request_repairs() {
  // Set before reject, so code that runs on closing can already read it. The result alone would
  // not do, as plain closing and opening a target are rejections too.
  repairs_requested_ = true;
  reject();
}

}  // namespace zorvek
