/*
 * Turns clipboard text into a previewed table and keeps the text that the import will receive in
 * step with it. refresh_preview reads and parses the text, separates a header row from the data
 * and passes control to render, or to show_error when nothing can be imported. Leaving rows out
 * edits data_rows_, rebuilds clipboard_text_ from what remains and draws the table again.
 * data_rows_ is the shared state that decides the rest: while it is empty, accept does nothing and
 * no row can be left out.
 */
#include "ui/import/clipboard_preview_dialog.h"

#include "importing/import_contracts.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/repolish.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

constexpr int ROW_HEIGHT = 34;
// Limits only the automatic fit: a column whose content needs 500 pixels starts at 320, and its
// cells show their full text as tooltips.
constexpr int MAX_FITTED_COLUMN_WIDTH = 320;

const QString LIST_NOTE = u"Egyszerű lista felismerve – csak az első oszlop kerül beolvasásra."_s;
const QString HEADER_NOTE = u"Felismert fejléc"_s;
const QString HEADER_ONLY = u"A vágólap csak fejlécet tartalmaz; nincs importálható adatsor."_s;
const QString ALL_ROWS_LEFT_OUT =
    u"Minden adatsort kihagytál az előnézetből. A Vágólap újraolvasása visszaállítja őket."_s;

// list_word is in the accusative because render puts it into a sentence as the object of
// "láthatod".
struct EntityTexts {
  const char16_t* kind_suffix;
  const char16_t* header;
  const char16_t* list_word;
};

// By the end of the contract's source kind, the first match in this order.
constexpr EntityTexts ENTITY_TEXTS[] = {
    {u"teachers", u"Tanár neve", u"tanárlistát"},
    {u"classes", u"Osztály neve", u"osztálylistát"},
    {u"groups", u"Csoport neve", u"csoportlistát"},
    {u"rooms", u"Terem neve", u"teremlistát"},
    {u"subjects", u"Tantárgy neve", u"tantárgylistát"},
};

// Returns a pointer into the constant table, so it stays valid, or null when no suffix fits the
// contract's source kind.
const EntityTexts* entity_texts(const MasterDataSourceContract& contract) {
  const QString kind = source_kind_text(contract.contract_id.source_kind);
  for (const EntityTexts& texts : ENTITY_TEXTS) {
    if (kind.endsWith(QString::fromUtf16(texts.kind_suffix))) return &texts;
  }
  return nullptr;
}

QString numbered_column(int number) { return u"%1. oszlop"_s.arg(number); }

// Rows may differ in length, so the widest one decides; without rows the result is 0.
int longest(const ClipboardRows& rows) {
  qsizetype widest = 0;
  for (const QStringList& row : rows) widest = std::max(widest, row.size());
  return static_cast<int>(widest);
}

}  // namespace

// The initializers depend on the declaration order in the header: frame comes before table, table
// before empty_state, and empty_state before its two labels, because each is the parent of the
// next. The contract parameter has been moved from by the time the body runs, so the body reads
// contract_. The provider must be callable already, since the constructor ends with a first read.
ClipboardPreviewDialog::ClipboardPreviewDialog(MasterDataSourceContract contract,
                                               std::function<QString()> clipboard_provider, QWidget* parent)
    : QDialog(parent),
      title(plain_label(u"ClipboardPreviewTitle"_s, this)),
      subtitle(plain_label(u"ClipboardPreviewSubtitle"_s, this)),
      reread_button(new SecondaryButton(u"Vágólap újraolvasása"_s, this)),
      status(plain_label(u"ClipboardPreviewStatus"_s, this)),
      frame(new QFrame(this)),
      table(new QTableWidget(frame)),
      empty_state(new QFrame(table->viewport())),
      empty_title(plain_label(u"ClipboardPreviewEmptyTitle"_s, empty_state)),
      empty_description(plain_label(u"ClipboardPreviewEmptyDescription"_s, empty_state)),
      summary(plain_label(u"ClipboardPreviewSummary"_s, this)),
      delete_button(new DangerButton(u"Kijelölt sorok kihagyása"_s, this, u"compact"_s)),
      safety(plain_label(u"ClipboardPreviewSafety"_s, this)),
      cancel_button(new SecondaryButton(u"Mégse"_s, this)),
      continue_button(new PrimaryButton(u"Tovább az adatellenőrzéshez"_s, this)),
      contract_(std::move(contract)),
      clipboard_provider_(std::move(clipboard_provider)) {
  const EntityTexts* texts = entity_texts(contract_);
  // Thrown before any text is built, so a constructed dialog has its entity header and list word
  // set. The child widgets created so far are deleted with their parent.
  if (texts == nullptr) throw std::logic_error("The clipboard preview takes a master-data contract");
  entity_header_ = QString::fromUtf16(texts->header);
  entity_list_word_ = QString::fromUtf16(texts->list_word);

  setObjectName(u"ClipboardPreviewDialog"_s);
  setWindowTitle(u"Adatok beillesztése a vágólapról – ZORVEK Ridevuz"_s);
  setModal(true);
  resize(940, 620);
  setMinimumSize(760, 480);
  setAccessibleName(u"%1 vágólap-előnézete"_s.arg(contract_.display_name_hu));

  auto* layout = vertical_box(this, {20, 18, 20, 18}, 12);

  auto* heading = new QHBoxLayout();
  auto* heading_texts = new QVBoxLayout();
  heading_texts->setSpacing(3);
  title->setText(u"Beillesztett adatok ellenőrzése"_s);
  subtitle->setWordWrap(true);
  heading_texts->addWidget(title);
  heading_texts->addWidget(subtitle);
  heading->addLayout(heading_texts, 1);
  reread_button->setToolTip(u"A vágólap aktuális tartalmának újraolvasása"_s);
  reread_button->setAccessibleName(u"A vágólap aktuális tartalmának újraolvasása"_s);
  reread_button->setAccessibleDescription(u"Nem módosítja a projektet."_s);
  heading->addWidget(reread_button, 0, Qt::AlignTop);
  layout->addLayout(heading);

  status->setWordWrap(true);
  status->setAccessibleName(u"Vágólap ellenőrzési állapota"_s);
  layout->addWidget(status);

  frame->setObjectName(u"ClipboardPreviewFrame"_s);
  auto* frame_layout = new QVBoxLayout(frame);
  frame_layout->setContentsMargins(0, 0, 0, 0);
  table->setObjectName(u"ClipboardPreviewTable"_s);
  table->setAccessibleName(u"A vágólap táblázatos előnézete"_s);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setAlternatingRowColors(false);
  table->setWordWrap(false);
  table->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
  table->verticalHeader()->setMinimumSectionSize(ROW_HEIGHT);
  // The titles start where their values do: a centred title over a left-aligned column (the
  // last one as wide as the spare room) stands far from what it names.
  table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table->horizontalHeader()->setStretchLastSection(true);
  frame_layout->addWidget(table);
  layout->addWidget(frame, 1);

  empty_state->setObjectName(u"ClipboardPreviewEmptyState"_s);
  empty_state->setFocusPolicy(Qt::NoFocus);
  // The empty state lies over the table's viewport, and this lets mouse events pass through to the
  // table.
  empty_state->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* empty_layout = new QVBoxLayout(empty_state);
  empty_layout->setContentsMargins(28, 24, 28, 24);
  empty_title->setText(u"Nincs megjeleníthető adat"_s);
  empty_title->setAccessibleName(u"Nincs megjeleníthető adat"_s);
  empty_title->setAlignment(Qt::AlignCenter);
  empty_description->setText(u"Másolj ki egy listát vagy táblázatot, majd kattints a „Vágólap újraolvasása” gombra."_s);
  empty_description->setWordWrap(true);
  empty_description->setAlignment(Qt::AlignCenter);
  empty_layout->addStretch(1);
  empty_layout->addWidget(empty_title);
  empty_layout->addWidget(empty_description);
  empty_layout->addStretch(1);
  empty_state->hide();

  auto* summary_row = new QHBoxLayout();
  summary->setAccessibleName(u"Előnézet összesítése"_s);
  summary_row->addWidget(summary, 1);
  delete_button->set_icon_kind(u"trash"_s);
  delete_button->setToolTip(u"A kijelölt sorok nem kerülnek be a következő ellenőrzési lépésbe."_s);
  delete_button->setAccessibleDescription(u"Csak az előnézeti importlistát módosítja; a vágólapot és a projektet nem."_s);
  delete_button->setEnabled(false);
  summary_row->addWidget(delete_button);
  layout->addLayout(summary_row);

  auto* footer = new QHBoxLayout();
  safety->setText(u"Az itt látható előnézet még nem módosítja a projektet."_s);
  footer->addWidget(safety);
  footer->addStretch(1);
  footer->addWidget(cancel_button);
  continue_button->set_icon_kind(u"right"_s);
  continue_button->setAccessibleDescription(u"A meglévő biztonságos import-előnézet megnyitása."_s);
  footer->addWidget(continue_button);
  layout->addLayout(footer);

  // Set before the filters are installed, because eventFilter compares against it. The table is
  // watched for the Delete key and its viewport for size changes.
  viewport_ = table->viewport();
  table->installEventFilter(this);
  viewport_->installEventFilter(this);
  connect(reread_button, &QPushButton::clicked, this,
          guarded("ClipboardPreviewDialog::reread", [this] { refresh_preview(); }));
  connect(delete_button, &QPushButton::clicked, this,
          guarded("ClipboardPreviewDialog::delete", [this] { delete_selected_rows(); }));
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(continue_button, &QPushButton::clicked, this,
          guarded("ClipboardPreviewDialog::continue", [this] { accept(); }));
  // The connection belongs to this selection model. render and show_error refill the same table
  // and never replace its model, so it holds across every reread.
  connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          guarded("ClipboardPreviewDialog::selection", [this] { update_delete_button(); }));

  // Must stay last: both outcomes write to nearly all the widgets set up above.
  refresh_preview();
}

// Members other than clipboard_text_ are replaced only once the text has proved usable; each
// refusal goes through show_error, which empties them, so no rows of an earlier read survive a
// failed one. The text itself is stored first and remains after a refusal, which is why it counts
// only after acceptance.
bool ClipboardPreviewDialog::refresh_preview() {
  clipboard_text_ = clipboard_provider_();
  ClipboardRows rows;
  try {
    rows = parse_tabular_clipboard(clipboard_text_);
  } catch (const ClipboardRefusedError& refusal) {
    // By the code alone: a cell's own message names its place, which the table below shows.
    show_error(clipboard_error_text(refusal.code()));
    return false;
  }
  // The same header rule as the workbook that the import writes, so the two agree.
  const bool has_header = is_clipboard_header_row(rows.front(), contract_);
  QStringList headers;
  if (has_header) {
    headers = rows.front();
    rows.erase(rows.begin());
  } else {
    headers.append(entity_header_);
    // Without a header the titles are made up: for rows of up to three cells they are the entity
    // header, "2. oszlop" and "3. oszlop".
    for (int number = 2; number <= longest(rows); ++number) headers.append(numbered_column(number));
  }
  // Only a clipboard with nothing but a header gets here, since otherwise the first row is itself
  // data.
  if (rows.empty()) {
    show_error(HEADER_ONLY);
    return false;
  }
  source_has_header_ = has_header;
  data_rows_ = std::move(rows);
  // Covers both directions of a mismatch. With three header names and a data row of five cells the
  // count is 5, and the loop adds "4. oszlop" and "5. oszlop"; with more names than cells the
  // names decide.
  column_count_ = std::max(static_cast<int>(headers.size()), longest(data_rows_));
  while (headers.size() < column_count_) headers.append(numbered_column(static_cast<int>(headers.size()) + 1));
  headers_ = std::move(headers);
  render();
  return true;
}

void ClipboardPreviewDialog::render() {
  empty_state->hide();
  subtitle->setText(u"Itt láthatod a vágólapról beolvasott %1. Ellenőrizd a sorokat, és ha minden rendben, lépj tovább."_s
                        .arg(entity_list_word_));
  table->clear();
  const int shown = std::min(static_cast<int>(data_rows_.size()), PREVIEW_ROW_LIMIT);
  table->setRowCount(0);
  table->setColumnCount(column_count_);
  QStringList titles = headers_;
  // Only the displayed title changes. headers_ keeps the clipboard's own first name, because
  // delete_selected_rows writes it back into the text.
  if (!titles.isEmpty()) titles[0] = entity_header_;
  table->setHorizontalHeaderLabels(titles);
  table->setRowCount(shown);
  for (int row = 0; row < shown; ++row) {
    const QStringList& values = data_rows_[static_cast<std::size_t>(row)];
    for (int column = 0; column < column_count_; ++column) {
      // value() gives an empty string past the end of a short row, so every cell gets an item. The
      // table takes ownership of it.
      auto* item = new QTableWidgetItem(values.value(column));
      item->setToolTip(item->text());
      table->setItem(row, column, item);
    }
  }
  table->resizeColumnsToContents();
  for (int column = 0; column < column_count_; ++column) {
    if (table->columnWidth(column) > MAX_FITTED_COLUMN_WIDTH) table->setColumnWidth(column, MAX_FITTED_COLUMN_WIDTH);
  }
  const QString note = header_note();
  set_status(u"ready"_s, u"✓ "_s + note);
  const int total = static_cast<int>(data_rows_.size());
  QString counts = u"%1 sor · %2 oszlop"_s.arg(QString::number(total), QString::number(column_count_));
  // With 350 rows the summary counts all 350 and adds that the first 200 are visible; the hidden
  // ones are imported too.
  if (shown < total) counts += u" · az első %1 sor látható"_s.arg(shown);
  summary->setText(counts);
  // The last argument closes the sentence only when needed: LIST_NOTE ends with a full stop
  // already, HEADER_NOTE does not.
  table->setAccessibleDescription(u"%1 sor és %2 oszlop. %3%4"_s.arg(QString::number(total),
                                                                     QString::number(column_count_), note,
                                                                     note.endsWith(u'.') ? QString() : u"."_s));
  continue_button->setEnabled(true);
  update_delete_button();
}

QString ClipboardPreviewDialog::header_note() const { return source_has_header_ ? HEADER_NOTE : LIST_NOTE; }

// Table row numbers serve directly as indexes into data_rows_, which holds because render fills
// the table from index 0 in the same order; sorting the table would break this. Only displayed
// rows can be selected, and after a deletion rows from beyond the preview limit move up into view.
void ClipboardPreviewDialog::delete_selected_rows() {
  // Descending order keeps the remaining indexes valid: for rows 1 and 3, erasing 3 first leaves
  // row 1 in place, while the other way round the old row 3 would have become row 2.
  std::set<int, std::greater<>> selected;
  for (const QModelIndex& index : table->selectionModel()->selectedRows()) selected.insert(index.row());
  if (selected.empty()) return;
  for (const int row : selected) {
    if (row < static_cast<int>(data_rows_.size())) data_rows_.erase(data_rows_.begin() + row);
  }
  ClipboardRows remaining;
  // A recognised header goes back on top so that the rebuilt text still carries it. Made-up titles
  // stay out, or they would enter the import as a row.
  if (source_has_header_) remaining.push_back(headers_);
  remaining.insert(remaining.end(), data_rows_.begin(), data_rows_.end());
  clipboard_text_ = tabular_clipboard_text(remaining);
  if (data_rows_.empty()) {
    show_error(ALL_ROWS_LEFT_OUT);
    return;
  }
  render();
  // Has to follow render, which writes its own ready status. The count comes from the set, as the
  // table's selection is gone by then.
  set_status(u"ready"_s, u"✓ %1 sor kihagyva ebből az importból · a Vágólap újraolvasása visszaállítja"_s.arg(
                             static_cast<int>(selected.size())));
}

// Clears the data before the widgets, so that accept and update_delete_button already see the
// empty state whatever signals the table sends while it is cleared.
void ClipboardPreviewDialog::show_error(const QString& text) {
  headers_.clear();
  data_rows_.clear();
  source_has_header_ = false;
  column_count_ = 0;
  table->clear();
  table->setRowCount(0);
  table->setColumnCount(0);
  // Messages starting with "Nem találtunk" stand alone; others get the prefix, so HEADER_ONLY
  // reads "Nem importálható: A vágólap csak fejlécet tartalmaz; …".
  set_status(u"error"_s, text.startsWith(u"Nem találtunk"_s) ? text : u"Nem importálható: "_s + text);
  summary->clear();
  subtitle->setText(u"Adattípus: %1. Másolj ki egy listát vagy táblázatot, majd olvasd be újra."_s.arg(
      contract_.display_name_hu));
  cover_viewport();
  empty_state->show();
  empty_state->raise();
  continue_button->setEnabled(false);
  delete_button->setEnabled(false);
}

void ClipboardPreviewDialog::set_status(const QString& state, const QString& text) {
  status->setText(text);
  status->setProperty("state", state);
  // Qt does not re-evaluate style sheet rules when a dynamic property changes, so the label is
  // repolished to take on the look of its new state.
  repolish(status);
}

void ClipboardPreviewDialog::update_delete_button() {
  delete_button->setEnabled(!data_rows_.empty() && !table->selectionModel()->selectedRows().isEmpty());
}

// No layout manages the empty state inside the viewport, so its geometry is set by hand, on
// showing an error and on each resize of the viewport.
void ClipboardPreviewDialog::cover_viewport() { empty_state->setGeometry(table->viewport()->rect()); }

// Checks the data itself rather than the button, because accept can also be called without the
// disabled continue button.
void ClipboardPreviewDialog::accept() {
  if (data_rows_.empty()) return;
  QDialog::accept();
}

bool ClipboardPreviewDialog::eventFilter(QObject* watched, QEvent* event) {
  bool consumed = false;
  run_guarded("ClipboardPreviewDialog::eventFilter", [&] {
    if (event->type() == QEvent::Resize && watched == viewport_) cover_viewport();
    if (event->type() == QEvent::KeyPress && watched == table &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      delete_selected_rows();
      // The Delete key is consumed even when no row is selected, so the table never handles it
      // itself.
      consumed = true;
    }
  });
  return consumed || QDialog::eventFilter(watched, event);
}

}  // namespace zorvek
