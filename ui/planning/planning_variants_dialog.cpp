/*
 * Shows a list of plan variants in a read-only table and remembers which one the user picked. The
 * constructor connects the signals and then fills the table, whose first row is selected right
 * away, so the detail text and the open button are set by the same handler that later serves the
 * user's clicks. That handler turns the current row into `chosen_`, a position in `variants_`.
 * Choosing only accepts the dialog; the caller then gets the variant through `selected_variant`.
 */
#include "ui/planning/planning_variants_dialog.h"

#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace zorvek {
namespace {

// Every cell keeps the position of its variant in the page's list.
constexpr int VARIANT_POSITION_ROLE = Qt::UserRole;

// Stands in a cell whose optional number is empty, which keeps it apart from a measured 0.
const QString NO_VALUE = QStringLiteral("—");

// The first of the four number columns: mandatory errors, class gaps, late days, unplaced.
constexpr int FIRST_COUNT_COLUMN = 3;

// The same column counts different things by mode: a placement run is measured by the plan
// quality of its witness plan, a change set by the full check of its proposed timetable. The
// cells say which, so numbers of different rows are not taken for the same measure.
struct CountMeanings {
  // UTF-8 literals, turned into QString only in `count_meaning`, which lets both sets of texts be
  // constexpr.
  const char* mandatory;
  const char* class_gaps;
  const char* late_days;
  const char* unplaced;
};

constexpr CountMeanings PLACEMENT_COUNTS{
    "Az alapelvek kötelező szabályainak megsértései és a szétbontott összetartozó órák a tervvel kiegészített "
    "órarendben.",
    "Az osztályok lyukasórái a tervvel kiegészített órarendben.",
    "Üres első órával kezdődő és túl hosszú osztálynapok a tervvel kiegészített órarendben.",
    "A tervvel kiegészített órarendből még hiányzó, órarendbe tervezendő órák."};
constexpr CountMeanings CHANGE_SET_COUNTS{
    "A kötelező szabályok ellenőrzésének hibái és az alapelvek kötelező szabályainak megsértései a javasolt "
    "órarendben.",
    "Az osztályok lyukasórái a javasolt órarendben.",
    "Üres első órával kezdődő és túl hosszú osztálynapok a javasolt órarendben.",
    "A javasolt órarendben elhelyezetlen órakártyák, a tervezésből kizártakat is beleértve."};

// Works only for the columns 3 to 6: the column less 3 indexes both arrays, so column 5 gives
// index 2, the late days. The two arrays must keep the order of the number columns in the table,
// or a cell would explain a different number.
QString count_meaning(const PlanningVariant& variant, int column) {
  const CountMeanings& meanings = variant.mode == PlanningMode::Placement ? PLACEMENT_COUNTS : CHANGE_SET_COUNTS;
  const std::optional<int>* values[] = {&variant.mandatory_violations, &variant.class_gaps, &variant.late_days,
                                        &variant.unplaced_count};
  const char* texts[] = {meanings.mandatory, meanings.class_gaps, meanings.late_days, meanings.unplaced};
  const int index = column - FIRST_COUNT_COLUMN;
  // A measured 0 still has a value and gets its meaning; only an empty optional gets this text.
  if (!values[index]->has_value()) return QStringLiteral("Ennél a tervváltozatnál nincs mért érték.");
  return QString::fromUtf8(texts[index]);
}

QString number_text(const std::optional<int>& value) { return value ? QString::number(*value) : NO_VALUE; }

}  // namespace

// The widgets are const pointers, so they are made in the initialiser list, in the order of their
// declaration, with the dialog as the parent that owns them.
PlanningVariantsDialog::PlanningVariantsDialog(std::vector<PlanningVariant> variants, QWidget* parent)
    : QDialog(parent),
      title(plain_label(QStringLiteral("DialogTitle"), this)),
      introduction(wrapped_plain_label(
          QString(),
          QStringLiteral("Minden futás külön tervváltozat marad a projekt következő módosításáig. Válassz egyet, "
                         "majd ugyanúgy nézd meg előnézetben az alkalmazása előtt."),
          this)),
      table(new QTableWidget(0, 8, this)),
      detail(wrapped_plain_label(QStringLiteral("DialogHelpText"), QString(), this)),
      close_button(new SecondaryButton(QStringLiteral("Bezárás"), this)),
      open_button(new PrimaryButton(QStringLiteral("Kiválasztott terv megnyitása"), this)),
      variants_(std::move(variants)) {
  setWindowTitle(QStringLiteral("Tervváltozatok összehasonlítása"));
  setModal(true);
  resize(860, 500);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 18, 20, 18);
  layout->setSpacing(12);
  title->setText(QStringLiteral("Korábbi tervezési eredmények"));
  layout->addWidget(title);
  layout->addWidget(introduction);

  // The eight labels have to match the eight columns made above and the order of the cells in
  // `fill_table`.
  table->setHorizontalHeaderLabels({QStringLiteral("Változat"), QStringLiteral("Mód"), QStringLiteral("Eredmény"),
                                    QStringLiteral("Kötelező hiba"), QStringLiteral("Tanulói lyuk"),
                                    QStringLiteral("Késői nap"), QStringLiteral("Elhelyezetlen"),
                                    QStringLiteral("Változás")});
  for (int column = FIRST_COUNT_COLUMN; column < FIRST_COUNT_COLUMN + 4; ++column) {
    table->horizontalHeaderItem(column)->setToolTip(
        QStringLiteral("Módonként mást számol; a cella súgója megmondja, mit jelent az adott sorban."));
  }
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table, 1);
  layout->addWidget(detail);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close_button);
  buttons->addWidget(open_button);
  layout->addLayout(buttons);
  // Stays off until a row is selected, which with an empty list never happens.
  open_button->setEnabled(false);

  // Connected before `fill_table`, whose row selection fires this signal and so fills the detail
  // text for the first row.
  connect(table, &QTableWidget::itemSelectionChanged, this,
          [this] { run_guarded("PlanningVariantsDialog selection", [&] { show_current_variant(); }); });
  connect(table, &QTableWidget::cellDoubleClicked, this,
          [this] { run_guarded("PlanningVariantsDialog double click", [&] { choose(); }); });
  connect(open_button, &QPushButton::clicked, this,
          [this] { run_guarded("PlanningVariantsDialog open", [&] { choose(); }); });
  connect(close_button, &QPushButton::clicked, this,
          [this] { run_guarded("PlanningVariantsDialog close", [&] { reject(); }); });

  fill_table();
}

// Returns a copy. The position stays valid because `variants_` is const and neither shrinks nor
// changes its order.
std::optional<PlanningVariant> PlanningVariantsDialog::selected_variant() const {
  if (!chosen_) return std::nullopt;
  return variants_[*chosen_];
}

// Creates one row per variant and keeps the position in each item, as the row number runs the
// other way: with 5 variants row 0 shows position 4 and row 4 shows position 0.
void PlanningVariantsDialog::fill_table() {
  const auto count = static_cast<int>(variants_.size());
  table->setRowCount(count);
  for (int row = 0; row < count; ++row) {
    // Newest first: the page keeps its variants oldest first.
    const std::size_t position = variants_.size() - 1 - static_cast<std::size_t>(row);
    const PlanningVariant& variant = variants_[position];
    const QStringList cells{variant.name(),
                            planning_variant_mode_label(variant.mode),
                            variant.result_label,
                            number_text(variant.mandatory_violations),
                            number_text(variant.class_gaps),
                            number_text(variant.late_days),
                            number_text(variant.unplaced_count),
                            variant.changed_count ? QStringLiteral("%1 óra").arg(*variant.changed_count) : NO_VALUE};
    for (int column = 0; column < cells.size(); ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      item->setData(VARIANT_POSITION_ROLE, static_cast<qulonglong>(position));
      if (column >= FIRST_COUNT_COLUMN && column < FIRST_COUNT_COLUMN + 4) {
        const QString meaning = count_meaning(variant, column);
        item->setToolTip(meaning);
        // The tooltip text is repeated as the accessible description, so that a screen reader can
        // tell the measures apart as well.
        item->setData(Qt::AccessibleDescriptionRole, meaning);
      }
      // The table takes ownership of the item.
      table->setItem(row, column, item);
    }
  }
  table->resizeColumnsToContents();
  // Runs `show_current_variant` through the selection signal; with no variant the detail stays
  // empty and the button disabled.
  if (count > 0) table->selectRow(0);
}

void PlanningVariantsDialog::show_current_variant() {
  const int row = table->currentRow();
  const QTableWidgetItem* first = row >= 0 ? table->item(row, 0) : nullptr;
  // The current row can remain after its selection was taken away, so both are checked; otherwise
  // a row that no longer looks selected could still be opened.
  if (first == nullptr || table->selectionModel()->selectedRows().isEmpty()) {
    chosen_.reset();
    detail->clear();
    open_button->setEnabled(false);
    return;
  }
  chosen_ = static_cast<std::size_t>(first->data(VARIANT_POSITION_ROLE).toULongLong());
  detail->setText(variants_[*chosen_].summary);
  open_button->setEnabled(true);
}

void PlanningVariantsDialog::choose() {
  // A double click gets here without the open button, so its disabled state does not help and the
  // choice is checked again.
  if (chosen_) accept();
}

}  // namespace zorvek
