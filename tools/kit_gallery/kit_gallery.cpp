/*
 * Builds one scrolling page of sample widgets, filled with fixed texts instead of project data.
 * Each section function returns a widget without a parent, and ownership moves upwards as layouts
 * and finally the scroll area take the widgets in. The constructor wraps the sections in titled
 * blocks and stacks them in reading order. The signal connections stay inside their own section:
 * they open a message box, a menu or a drawer, or start and end the busy overlay.
 */
#include "tools/kit_gallery/kit_gallery.h"

#include "tools/kit_gallery/wizard_sample.h"
#include "ui_system/components/action_toolbar.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/components.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// A titled block of the gallery.
QWidget* section(const QString& title, QWidget* content) {
  // The layout is installed on `block`, so adding `content` makes it a child of the block; the
  // caller hands over ownership and must not delete it.
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 12);
  column->addWidget(new SectionHeader(title));
  column->addWidget(content);
  return block;
}

// Lays the widgets out from left to right in the order given and takes ownership of them through
// the layout.
QWidget* row_of(std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) {
    layout->addWidget(widget);
  }
  // The stretch absorbs the spare width, so the widgets stay together at the left instead of
  // spreading over the row.
  layout->addStretch(1);
  return row;
}

// Returns its argument so that a widget can be created, disabled and listed within one expression.
QWidget* disabled(QWidget* widget) {
  widget->setEnabled(false);
  return widget;
}

QWidget* buttons_section() {
  auto* grid = new QWidget;
  auto* layout = new QVBoxLayout(grid);
  // One row per size, each with the same five kinds and a disabled primary button, so the columns
  // can be compared across sizes: three rows of six buttons.
  for (const QString& size : {QStringLiteral("compact"), QStringLiteral("default"), QStringLiteral("large")}) {
    layout->addWidget(row_of({new PrimaryButton(QStringLiteral("Mentés"), nullptr, size),
                              new SecondaryButton(QStringLiteral("Mégse"), nullptr, size),
                              new TertiaryButton(QStringLiteral("Részletek"), nullptr, size),
                              new GhostButton(QStringLiteral("Vissza"), nullptr, size),
                              new DangerButton(QStringLiteral("Törlés"), nullptr, size),
                              disabled(new PrimaryButton(QStringLiteral("Letiltva"), nullptr, size))}));
  }
  auto* blue = new PrimaryButton(QStringLiteral("Megnyitás"));
  // A dynamic property that stylesheet selectors can match. It is set before the button is first
  // shown, because Qt does not re-evaluate such selectors by itself when a property changes later.
  blue->setProperty("accent", QStringLiteral("blue"));
  auto* recovery = new PrimaryButton(QStringLiteral("Visszaállítás"));
  recovery->setProperty("accent", QStringLiteral("recovery"));
  // The split button needs the menu in its constructor, so the menu starts without a parent and is
  // attached to the button afterwards.
  auto* menu = new QMenu;
  menu->addAction(QStringLiteral("Mentés másként"));
  auto* split = new SplitButton(QStringLiteral("Exportálás"), nullptr, QStringLiteral("secondary"), menu);
  // The window flags are passed on explicitly: `setParent` with a parent alone resets them, and
  // the menu would become an ordinary child widget instead of a popup.
  menu->setParent(split, menu->windowFlags());
  auto* segments = new SegmentedControl({{"week", "Heti"}, {"day", "Napi"}, {"list", "Lista"}});
  layout->addWidget(row_of({blue, recovery, split, new IconButton(QStringLiteral("settings"), QStringLiteral("Beállítások")),
                            new IconButton(QStringLiteral("plus"), QStringLiteral("Új"), nullptr,
                                           QStringLiteral("secondary"), true),
                            new OverflowButton, segments}));
  return grid;
}

// Stacks a row of badges, four banners, a row of cards and the empty state.
QWidget* surfaces_section() {
  auto* block = new QWidget;
  auto* layout = new QVBoxLayout(block);
  layout->addWidget(row_of({new StatusBadge(QStringLiteral("Aktív"), QStringLiteral("active")),
                            new StatusBadge(QStringLiteral("Inaktív"), QStringLiteral("inactive")),
                            new StatusBadge(QStringLiteral("Figyelmeztetés"), QStringLiteral("warning")),
                            new StatusBadge(QStringLiteral("Hiba"), QStringLiteral("danger")),
                            new StatusBadge(QStringLiteral("Információ"), QStringLiteral("info")), new CountBadge(12),
                            new DirtyStateIndicator(QStringLiteral("Mentetlen"), true)}));
  layout->addWidget(new InfoBanner(QStringLiteral("A tanév adatai a projekt létrehozása után is módosíthatók.")));
  layout->addWidget(new WarningBanner(QStringLiteral("Három óra nincs elhelyezve.")));
  layout->addWidget(new ErrorBanner(QStringLiteral("A fájl nem olvasható.")));
  layout->addWidget(new SuccessBanner(QStringLiteral("A projekt mentve.")));
  auto* cards = new QWidget;
  auto* card_row = new QHBoxLayout(cards);
  // Gives a card its own layout with a single label and returns it, so that creating and filling
  // fit into one `addWidget` call. The parameter is the base type, which lets the five kinds of
  // card share this code.
  const auto filled = [](Card* card, const QString& text) {
    auto* column = new QVBoxLayout(card);
    auto* label = new QLabel(text);
    // Plain text keeps Qt from guessing the format, so characters that look like markup would be
    // shown as typed.
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    // A floor for the size, as one short label alone would let the card shrink to the text.
    card->setMinimumSize(150, 80);
    return card;
  };
  card_row->addWidget(filled(new ActionCard, QStringLiteral("Műveleti kártya")));
  card_row->addWidget(filled(new SectionCard, QStringLiteral("Szakaszkártya")));
  card_row->addWidget(filled(new SummaryCard, QStringLiteral("Összegző kártya")));
  card_row->addWidget(filled(new InfoCard, QStringLiteral("Tájékoztató kártya")));
  card_row->addWidget(filled(new RecoveryCard, QStringLiteral("Helyreállítás")));
  layout->addWidget(cards);
  auto* empty = new EmptyState(QStringLiteral("Nincs tanár"), QStringLiteral("Adj hozzá tanárt, vagy importáld."),
                               QStringLiteral("teachers"));
  empty->setMinimumHeight(160);
  layout->addWidget(empty);
  return block;
}

QWidget* dialogs_section() {
  auto* block = new QWidget;
  auto* layout = new QVBoxLayout(block);
  auto* ask = new SecondaryButton(QStringLiteral("Üzenetablak megnyitása"));
  // The button is also the context object, so the connection ends with it. The parent window is
  // looked up at the click, when the button already sits in the gallery's window; at this point of
  // the construction it has no such window yet.
  QObject::connect(ask, &QPushButton::clicked, ask, [ask] {
    ZorvekMessageBox box(ask->window(), QStringLiteral("warning"));
    box.setWindowTitle(QStringLiteral("Mentetlen módosítások"));
    box.setText(QStringLiteral("A projektben mentetlen módosítások vannak. Mented őket?"));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Blocks until the box is closed. The chosen button is ignored, and the box lives on the
    // stack, so it is destroyed as the handler returns.
    box.exec();
  });
  auto* surface = new QFrame;
  // The frame has no content of its own, so it needs a height to give the overlay an area to show
  // on.
  surface->setMinimumHeight(220);
  auto* overlay = new ZorvekBusyOverlay(surface);
  auto* busy = new SecondaryButton(QStringLiteral("Várakozás mutatása"));
  QObject::connect(busy, &QPushButton::clicked, overlay, [overlay] {
    overlay->start(QStringLiteral("Órarend tervezése"), QStringLiteral("A tervező a 3. lépésnél tart."),
                   QStringLiteral("magic-wand"));
  });
  // No task runs behind the overlay, so a cancel request simply ends it; without this connection
  // nothing in this section would finish it once started.
  QObject::connect(overlay, &ZorvekBusyOverlay::cancelRequested, overlay, [overlay] { overlay->finish(); });
  layout->addWidget(row_of({ask, busy}));
  layout->addWidget(surface);
  return block;
}

// The header and the toolbar are placed one under the other with sample texts, and no signal of
// theirs is connected.
QWidget* shell_section() {
  auto* block = new QWidget;
  auto* layout = new QVBoxLayout(block);
  auto* header = new AppHeader;
  header->update_project(QStringLiteral("2026/2027"), QStringLiteral("Példa Gimnázium órarend"),
                         QStringLiteral("Mentetlen módosítások"), true);
  layout->addWidget(header);
  auto* toolbar = new ZorvekActionToolbar;
  toolbar->set_context(QStringLiteral("Órarend"));
  layout->addWidget(toolbar);
  return block;
}

QWidget* inputs_section() {
  auto* block = new QWidget;
  auto* grid = new QGridLayout(block);
  auto* invalid = new TextField(QStringLiteral("Hibás érték"));
  invalid->set_invalid(true, QStringLiteral("Kötelező mező"));
  auto* read_only = new TextField(QStringLiteral("Csak olvasható"));
  read_only->setReadOnly(true);
  auto* combo = new ComboField;
  combo->addItems({"Minden osztály", "9.A", "9.B"});
  auto* read_only_combo = new ComboField;
  read_only_combo->addItem(QStringLiteral("Rögzített profil"));
  read_only_combo->set_read_only(true);
  auto* subjects = new CheckableComboField(QStringLiteral("tantárgy"));
  // The flag of an item and the list of keys are independent inputs: "tort" has a false flag but
  // is listed, while "bio" has a true flag and is not.
  subjects->set_items({{"mat", "Matematika", true}, {"fiz", "Fizika", true}, {"tort", "Történelem", false},
                       {"bio", "Biológia", true}},
                      {"mat", "fiz", "tort"});
  auto* area = new TextArea;
  area->setPlainText(QStringLiteral("Megjegyzés a tanévhez"));
  area->setFixedHeight(72);
  auto* filter_menu = new QMenu;
  filter_menu->addAction(QStringLiteral("Csak aktívak"));
  auto* bar = new FilterBar;
  // The bar has its own row layout, so its three controls fill a single cell of the grid below.
  auto* bar_row = new QHBoxLayout(bar);
  bar_row->addWidget(new SearchField(QStringLiteral("Tanár keresése"), bar, true));
  bar_row->addWidget(new FilterButton(QStringLiteral("Szűrők"), bar, true, filter_menu));
  bar_row->addWidget(new DateControl(QStringLiteral("2026.09.01. – 2027.06.15."), bar));
  // The order of this list decides the cell of each field, so inserting one shifts all that follow
  // it.
  const QList<QWidget*> fields{new TextField(QStringLiteral("Szöveg")), new TextField(QString(), nullptr, true),
                               invalid, read_only, disabled(new TextField(QStringLiteral("Letiltva"))),
                               new SearchField(QStringLiteral("Keresés")), combo, read_only_combo,
                               disabled(new ComboField), subjects, area, bar};
  // Three fields to a row: index 7, the read-only combo, lands in row 2, column 1. The twelve
  // fields fill four rows.
  for (qsizetype i = 0; i < fields.size(); ++i) {
    grid->addWidget(fields[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
  }
  return block;
}

QWidget* table_section() {
  auto* block = new QWidget;
  auto* layout = new QVBoxLayout(block);
  layout->setSpacing(0);
  // Parented to the block because `setModel` does not take ownership; without a parent the model
  // would never be freed.
  auto* model = new QStandardItemModel(0, 4, block);
  model->setHorizontalHeaderLabels({"Név", "Rövid név", "Állapot", ""});
  const QList<std::pair<QString, bool>> rows{{"Kiss Anna", true}, {"Nagy Béla", false}, {"Szabó Csilla", true},
                                             {"Tóth Dániel", true}, {"Varga Emese", false}};
  // The short name joins two initials: "Kiss Anna" gives "K" from the start and "A" from the part
  // after the space, so "KA". The names therefore need a space between their two parts.
  for (const auto& [name, active] : rows) {
    auto* status = new QStandardItem;
    // The status item carries no text, only the flag under the user role, which leaves its display
    // to the table.
    status->setData(active, Qt::UserRole);
    model->appendRow({new QStandardItem(name), new QStandardItem(name.left(1) + name.section(' ', 1).left(1)), status,
                      new QStandardItem});
  }
  auto* table = new ZorvekDataTable;
  // The model goes in before the widths and the selection, since both act on columns and rows that
  // must already exist.
  table->setModel(model);
  table->configure_presentation(2, 3, true);
  table->stretch_column(0);
  table->setColumnWidth(3, 96);
  table->setMinimumHeight(300);
  table->selectRow(0);
  auto* menu = new ZorvekRowOverflowMenu(table);
  menu->set_actions({{"edit", "Szerkesztés", "edit"}, {"copy", "Másolás", "copy"},
                     {"delete", "Törlés", "trash", true, true}});
  // The model index is ignored, so the same actions appear for whichever row asked; only the
  // position of the popup differs.
  QObject::connect(table, &ZorvekDataTable::rowActionRequested, menu,
                   [menu](const QModelIndex&, const QPoint& at) { menu->popup(at); });
  auto* footer = new ZorvekTableFooter(nullptr, QStringLiteral("Az inaktív tanárok szürkék."));
  // The counts are typed in, not read from the model, and have to follow any change to the five
  // sample rows.
  footer->set_count(5, 5, QStringLiteral("tanár"));
  layout->addWidget(table);
  layout->addWidget(footer);
  return block;
}

QWidget* details_section() {
  auto* page = new QWidget;
  page->setMinimumHeight(560);
  auto* row = new QHBoxLayout(page);
  auto* column = new QVBoxLayout;
  column->addWidget(new PageHeader(QStringLiteral("Tanárok"), QStringLiteral("A tantestület adatai")));
  auto* toggle = new SecondaryButton(QStringLiteral("Fiók megnyitása"));
  column->addWidget(toggle);
  column->addStretch(1);
  // Only the left column has a stretch factor, so it takes the spare width and the two panels
  // beside it do not compete for it.
  row->addLayout(column, 1);
  // This panel is never given an entity, which puts its empty state next to the filled panel that
  // follows.
  row->addWidget(new ZorvekDetailsPanel(QStringLiteral("tanár")));
  auto* panel = new ZorvekDetailsPanel(QStringLiteral("tanár"), QStringLiteral("Tanított osztályok"));
  panel->configure_actions({{"edit", "Szerkesztés", "edit"}, {"delete", "Törlés", "trash", true}});
  panel->show_entity(QStringLiteral("Kiss Anna"), true,
                     {{"Rövid név", "KA", ""}, {"Heti óraszám", "22", ""}, {"Terhelés", "Magas", "warning"}},
                     {{"c1", "9.A"}, {"c2", "10.B"}}, QStringLiteral("A tanár két telephelyen tanít."));
  row->addWidget(panel);
  auto* drawer_panel = new ZorvekDetailsPanel(QStringLiteral("osztály"));
  drawer_panel->show_entity(QStringLiteral("9.A"), false, {{"Létszám", "28", ""}, {"Osztályfőnök", "", ""}});
  // The drawer is created on the page but not added to the row layout, so it takes no room beside
  // the panels.
  auto* drawer = new ZorvekDetailsDrawer(page);
  drawer->set_panel(drawer_panel);
  QObject::connect(toggle, &QPushButton::clicked, drawer, [drawer, toggle] { drawer->open_drawer(toggle); });
  return page;
}

}  // namespace

KitGallery::KitGallery(QWidget* parent) : QScrollArea(parent) {
  auto* page = new QWidget;
  // The object name serves stylesheet rules that select by name, and the attribute lets a plain
  // widget paint the background such a rule sets.
  page->setObjectName(QStringLiteral("AppRoot"));
  page->setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 24, 24, 24);
  column->addWidget(new PageHeader(QStringLiteral("ZORVEK elemkészlet"),
                                   QStringLiteral("A felület minden eleme, minden állapotában")));
  column->addWidget(section(QStringLiteral("Gombok"), buttons_section()));
  column->addWidget(section(QStringLiteral("Jelvények, sávok, kártyák"), surfaces_section()));
  column->addWidget(section(QStringLiteral("Üzenetablak és várakozás"), dialogs_section()));
  column->addWidget(section(QStringLiteral("Fejléc és eszköztár"), shell_section()));
  column->addWidget(section(QStringLiteral("Beviteli mezők"), inputs_section()));
  column->addWidget(section(QStringLiteral("Adattábla"), table_section()));
  column->addWidget(section(QStringLiteral("Részletek és fiók"), details_section()));
  column->addWidget(section(QStringLiteral("Varázsló"), wizard_sample()));
  // Called once the page has its layout and content; the scroll area takes ownership of the page
  // here.
  setWidget(page);
  // Lets the page follow the width of the viewport; otherwise it would keep its own size when the
  // window is resized.
  setWidgetResizable(true);
}

}  // namespace zorvek
