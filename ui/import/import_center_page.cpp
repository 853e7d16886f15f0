/*
 * Presents the ways into a data import and switches between three views in one stacked widget: the
 * start cards, the guided manual journey and the detailed source cards. It opens no file and
 * imports nothing itself: clicks and the journey's requests leave as signals of the page, and the
 * outcome of a guided step comes back through methods that hand it to the journey. The constructor
 * creates the widgets, fills the views and then sets texts, layout and enabled state. Each view
 * switch first updates the head area above the stack, so the two stay in step.
 */
#include "ui/import/import_center_page.h"

#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"
#include "ui/import/import_source_card.h"
#include "ui/import/import_source_row.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/page_headers.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// The detailed source cards in row order. Built on first use: the contracts are constants of
// other translation units.
const std::array<ImportSourceRow, ImportCenterPage::SOURCE_CARD_COUNT>& source_card_rows() {
  // A row's position is also its card's place and number: row 0 becomes card 1 (Tanárok) and row 5
  // becomes card 6 (TTF). Reordering rows therefore renumbers the cards.
  static const std::array<ImportSourceRow, ImportCenterPage::SOURCE_CARD_COUNT> rows{{
      {TEACHERS_V1.contract_id, QStringLiteral("Tanárok"),
       QStringLiteral("Pedagógusnevek és az auditált, nem HR-jellegű forrásmezők."), QStringLiteral("teachers")},
      {CLASSES_V1.contract_id, QStringLiteral("Osztályok"),
       QStringLiteral("Osztályok explicit intézményegység-, feladatellátási hely- és profil-hozzárendeléssel."),
       QStringLiteral("classes")},
      {GROUPS_V1.contract_id, QStringLiteral("Csoportok"),
       QStringLiteral("Csoportok egy vagy több meglévő osztályhoz rendelve."), QStringLiteral("groups")},
      {SUBJECTS_V1.contract_id, QStringLiteral("Tantárgyak"),
       QStringLiteral("Tantárgynevek; rövid név és kapcsolatok csak felhasználói döntéssel."),
       QStringLiteral("subjects")},
      {ROOMS_V1.contract_id, QStringLiteral("Termek"),
       QStringLiteral("Helyiségek explicit feladatellátási hely-hozzárendeléssel."), QStringLiteral("rooms")},
      {KRETA_TEACHING_ASSIGNMENTS_V1.contract_id, QStringLiteral("TTF – tantárgyfelosztás"),
       QStringLiteral("A tanárok, tantárgyak, osztályok, csoportok és óraszámok egyetlen forrásból. Szükséges "
                      "KRÉTA-export: Export (Kereszttáblás, osztályoszlopokkal)."),
       QStringLiteral("calendar")},
  }};
  return rows;
}

// Tall enough for the teaching-assignment card's three description lines at the narrowest
// three-column width; a lower cap would cut its text.
constexpr int SOURCE_CARD_MAX_HEIGHT = 232;

// The title doubles as the accessible name of the whole page.
const QString HEADER_TITLE = QStringLiteral("Importközpont");
const QString HEADER_SUBTITLE = QStringLiteral("KRÉTA törzsadatok és tantárgyfelosztás rendezett, biztonságos betöltése");

// Empties a grid and refills it with the cards in order, `columns` to a row, the used columns
// sharing the width equally.
template <std::size_t N>
void fill_grid(QGridLayout* grid, const std::array<ImportSourceCard*, N>& cards, int columns) {
  // All cards leave their old cells before any gets a new one. On the first call they are not in
  // the grid yet and the removal does nothing.
  for (ImportSourceCard* card : cards) grid->removeWidget(card);
  for (std::size_t index = 0; index < N; ++index) {
    const int position = static_cast<int>(index);
    // Needs at least one column. With three columns, index 4 lands in row 1, column 1; with two
    // columns it lands in row 2, column 0.
    grid->addWidget(cards.at(index), position / columns, position % columns);
  }
  for (int column = 0; column < columns; ++column) grid->setColumnStretch(column, 1);
  // A grid layout never lowers its column count. After going from three columns to one, columns 1
  // and 2 still exist, and without this reset their old stretch would keep taking width from the
  // cards.
  for (int column = columns; column < grid->columnCount(); ++column) grid->setColumnStretch(column, 0);
}

// The minimum must not exceed the maximum; a layout may give a card any height between the two.
template <std::size_t N>
void set_card_heights(const std::array<ImportSourceCard*, N>& cards, int minimum, int maximum) {
  for (ImportSourceCard* card : cards) {
    card->setMinimumHeight(minimum);
    card->setMaximumHeight(maximum);
  }
}

// The host owns the returned grid. Both card views get the same object name here, so a style rule
// or a lookup by that name matches two widgets.
QGridLayout* card_grid(QWidget* host) {
  host->setObjectName(QStringLiteral("ImportSourceGrid"));
  auto* grid = new QGridLayout(host);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(14);
  // The cards keep their own height; spare height stays below them.
  grid->setAlignment(Qt::AlignTop);
  return grid;
}

// The connection ends when `context` is destroyed, so a body that captures the page must be given
// the page as context. `where` is kept as a bare pointer and must outlive the connection, as a
// string literal does.
template <typename Body>
void on_click(QAbstractButton* button, QObject* context, const char* where, Body body) {
  QObject::connect(button, &QAbstractButton::clicked, context, [where, body] { run_guarded(where, body); });
}

}  // namespace

// Several members are built from others, such as hero_layout from hero and source_view from
// detailed_view. Members are initialised in the order the class declares them, so that order must
// keep each one after those it uses. The start view, the journey and the detailed view begin
// without a parent and get one when they are added to the stack.
ImportCenterPage::ImportCenterPage(QWidget* parent)
    : QWidget(parent),
      outer_layout(new QVBoxLayout(this)),
      hero(new QFrame(this)),
      hero_layout(new QHBoxLayout(hero)),
      header(new PageHeader(HEADER_TITLE, HEADER_SUBTITLE, hero)),
      safety_notice(plain_label(QStringLiteral("ImportSafetyNotice"), hero)),
      mappings_button(new SecondaryButton(QStringLiteral("Mentett összerendelések"), hero)),
      section_title(plain_label(QStringLiteral("ImportCenterSectionTitle"), this)),
      section_subtitle(plain_label(QStringLiteral("ImportCenterSectionSubtitle"), this)),
      supported_label(plain_label(QStringLiteral("ImportCenterSupported"), this)),
      content_stack(new QStackedWidget(this)),
      start_view(new QWidget()),
      start_grid(card_grid(start_view)),
      master_file_button(new SecondaryButton(QStringLiteral("KRÉTA törzsadatfájl"))),
      manual_journey(new ManualImportJourney()),
      detailed_view(new QWidget()),
      detailed_paste_button(new SecondaryButton(QStringLiteral("Beillesztés"), detailed_view)),
      detailed_back_button(new SecondaryButton(QStringLiteral("Vissza a három lehetőséghez"), detailed_view)),
      source_view(new QWidget(detailed_view)),
      source_grid(card_grid(source_view)),
      no_project_banner(plain_label(QStringLiteral("ZorvekWarningBanner"), this)),
      head_mode_(QStringLiteral("start")) {
  setObjectName(QStringLiteral("ImportCenterPage"));
  setAccessibleName(HEADER_TITLE);
  setAttribute(Qt::WA_StyledBackground);

  // The build steps append to outer_layout as they run, so their order is the order on screen:
  // hero, section row, stack, banner.
  build_hero();
  build_section_row();
  content_stack->setObjectName(QStringLiteral("ImportStartStack"));
  build_start_view();
  content_stack->addWidget(start_view);
  content_stack->addWidget(manual_journey);
  build_detailed_view();
  content_stack->addWidget(detailed_view);
  outer_layout->addWidget(content_stack, 1);

  // The text is fixed; refresh alone decides whether the banner shows.
  no_project_banner->setText(QStringLiteral("Az importáláshoz előbb hozz létre vagy nyiss meg egy ZORVEK-projektet."));
  no_project_banner->setWordWrap(true);
  no_project_banner->setAccessibleName(QStringLiteral("Nincs aktív projekt"));
  outer_layout->addWidget(no_project_banner);

  connect_journey();
  // The start texts, while the header keeps the name built from its own texts.
  write_section_texts(false);
  // This call and the next use every card pointer, so they must follow both view builders. The
  // width 1600 gives three columns in both grids and the roomy margins until a caller passes
  // another width.
  apply_width_mode(1600);
  // The page starts enabled with the banner hidden; with no project open, the caller has to call
  // refresh(false).
  refresh(true);
}

void ImportCenterPage::build_hero() {
  hero->setObjectName(QStringLiteral("ImportCenterHero"));
  hero_layout->setSpacing(20);

  auto* icon_surface = named(new QFrame(hero), QStringLiteral("ImportHeroIconSurface"));
  // The 44 pixel icon centred in the 66 pixel square leaves 11 pixels on each side.
  icon_surface->setFixedSize(66, 66);
  auto* surface_layout = new QVBoxLayout(icon_surface);
  surface_layout->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QLabel(icon_surface);
  icon->setPixmap(
      zorvek_icon(QStringLiteral("import"), IconRole::Illustration, COLORS.teal_700, COLORS.teal_500).pixmap(44, 44));
  icon->setAlignment(Qt::AlignCenter);
  surface_layout->addWidget(icon, 0, Qt::AlignCenter);
  hero_layout->addWidget(icon_surface, 0, Qt::AlignTop);

  auto* copy = new QVBoxLayout();
  copy->setSpacing(7);
  copy->addWidget(header);
  safety_notice->setText(
      QStringLiteral("Előnézet és összerendelés írás nélkül  ·  Adatváltozás csak a végső megerősítés után"));
  safety_notice->setWordWrap(true);
  safety_notice->setAccessibleName(QStringLiteral("Importálási adatbiztonsági tájékoztató"));
  copy->addWidget(safety_notice);
  // The text column takes all the spare width; the icon and the utility column get no stretch.
  hero_layout->addLayout(copy, 1);

  auto* utility = new QVBoxLayout();
  utility->setSpacing(7);
  // Together with the stretch added last, this keeps the label and the button vertically centred
  // in the hero.
  utility->addStretch();
  auto* eyebrow = plain_text_label(QStringLiteral("ImportUtilityEyebrow"), QStringLiteral("PROJEKTKAPCSOLATOK"), hero);
  eyebrow->setAlignment(Qt::AlignRight);
  utility->addWidget(eyebrow);
  mappings_button->setIcon(
      zorvek_icon(QStringLiteral("relationships"), IconRole::Inline, COLORS.teal_700, COLORS.teal_500));
  mappings_button->setIconSize(QSize(18, 18));
  mappings_button->setToolTip(
      QStringLiteral("A projektben tárolt, adatvédelmi szempontból biztonságos összerendelések áttekintése"));
  mappings_button->setAccessibleDescription(QStringLiteral("Nyers forrásazonosságok megjelenítése nélkül."));
  utility->addWidget(mappings_button);
  utility->addStretch();
  hero_layout->addLayout(utility);
  outer_layout->addWidget(hero);

  on_click(mappings_button, this, "ImportCenterPage mappings", [this] { emit mappingsRequested(); });
}

// Only places the labels. They are still empty here and get their texts from write_section_texts.
void ImportCenterPage::build_section_row() {
  auto* row = new QHBoxLayout();
  row->setContentsMargins(2, 2, 2, 0);
  auto* copy = new QVBoxLayout();
  copy->setSpacing(2);
  copy->addWidget(section_title);
  section_subtitle->setWordWrap(true);
  copy->addWidget(section_subtitle);
  row->addLayout(copy, 1);
  row->addWidget(supported_label, 0, Qt::AlignBottom);
  outer_layout->addLayout(row);
}

void ImportCenterPage::build_start_view() {
  const SourceContractId& ttf = KRETA_TEACHING_ASSIGNMENTS_V1.contract_id;
  // The positions matter: show_start_view focuses the button of card 0, and the references below
  // pick the cards by index.
  start_cards = {
      new ImportSourceCard(
          ttf, QStringLiteral("TTF – minden egyben"),
          QStringLiteral("A tantárgyfelosztásból automatikusan előkészítjük a tanárokat, tantárgyakat, osztályokat, "
                         "csoportokat és órakártyákat. Szükséges KRÉTA-export: Export (Kereszttáblás, "
                         "osztályoszlopokkal)."),
          QStringLiteral("calendar"), 1, start_view),
      new ImportSourceCard(ImportStartPath::Quick, QStringLiteral("Gyors kézi"),
                           QStringLiteral("Másolj be táblázatot a vágólapról, vagy tölts fel külön "
                                          "KRÉTA-törzsadatfájlt. TTF ezen az úton nem választható."),
                           QStringLiteral("copy"), 2, start_view),
      new ImportSourceCard(ImportStartPath::Detailed, QStringLiteral("Részletes beállítás"),
                           QStringLiteral("A TTF, a külön törzsadatforrások és a részletes ellenőrzési lehetőségek "
                                          "egy helyen, összetett órarendekhez."),
                           QStringLiteral("settings"), 3, start_view),
  };
  ImportSourceCard* ttf_card = start_cards[0];
  ImportSourceCard* quick_card = start_cards[1];
  ImportSourceCard* detailed_card = start_cards[2];
  ttf_card->setProperty("sourceKind", QStringLiteral("assignment"));
  quick_card->setProperty("sourceKind", QStringLiteral("path"));
  detailed_card->setProperty("sourceKind", QStringLiteral("path"));

  ttf_card->button->setText(QStringLiteral("TTF kiválasztása"));
  ttf_card->button->setToolTip(QStringLiteral("KRÉTA tantárgyfelosztás megnyitása minden-egyben importhoz"));
  connect(ttf_card, &ImportSourceCard::requested, this, &ImportCenterPage::fileRequested);

  quick_card->button->setText(QStringLiteral("Beillesztés a vágólapról"));
  quick_card->button->set_icon_kind(QStringLiteral("copy"));
  quick_card->button->setToolTip(QStringLiteral("Excelből vagy más táblázatból kimásolt adatok beillesztése"));
  // This button does not go through the card's `requested` signal, which the page leaves
  // unconnected for this card; the click handler below emits clipboardRequested instead.
  quick_card->detach_button_from_request();
  on_click(quick_card->button, this, "ImportCenterPage quick paste", [this] { emit clipboardRequested(); });
  // The button was created without a parent because the quick card did not exist yet. From here on
  // the card owns it.
  master_file_button->setParent(quick_card);
  master_file_button->set_icon_kind(QStringLiteral("open"));
  master_file_button->setToolTip(
      QStringLiteral("Külön tanár-, osztály-, csoport-, tantárgy- vagy teremfájl megnyitása; TTF nélkül"));
  quick_card->layout()->addWidget(master_file_button);
  on_click(master_file_button, this, "ImportCenterPage master file", [this] { emit masterFileRequested(); });

  detailed_card->button->setText(QStringLiteral("Részletes forrásválasztás"));
  detailed_card->button->setToolTip(QStringLiteral("Minden támogatott importforrás és részletes beállítás megnyitása"));
  // Opening the detailed view stays inside the page, so this click emits no import request.
  detailed_card->detach_button_from_request();
  on_click(detailed_card->button, this, "ImportCenterPage detailed", [this] { show_detailed_view(); });
}

// This view carries its own fixed heading below the section row. It reuses the object names of the
// section labels, so a lookup by name can meet either one.
void ImportCenterPage::build_detailed_view() {
  auto* layout = vertical_box(detailed_view, {0, 0, 0, 0}, 10);
  auto* header_row = new QHBoxLayout();
  auto* copy = new QVBoxLayout();
  auto* title = plain_text_label(QStringLiteral("ImportCenterSectionTitle"),
                                 QStringLiteral("Részletes forrásválasztás"), detailed_view);
  copy->addWidget(title);
  auto* hint = wrapped_plain_label(
      QStringLiteral("ImportCenterSectionSubtitle"),
      QStringLiteral("Válassz pontos forrástípust, ha külön szeretnéd ellenőrizni és beállítani az adatokat."),
      detailed_view);
  copy->addWidget(hint);
  header_row->addLayout(copy, 1);
  detailed_paste_button->set_icon_kind(QStringLiteral("copy"));
  detailed_paste_button->setToolTip(QStringLiteral("Törzsadatok beillesztése a vágólapról részletes ellenőrzéssel"));
  header_row->addWidget(detailed_paste_button);
  detailed_back_button->set_icon_kind(QStringLiteral("left"));
  header_row->addWidget(detailed_back_button);
  layout->addLayout(header_row);
  layout->addWidget(source_view, 1);

  // Fills the array that apply_width_mode and refresh walk through; its pointers must not be used
  // before this loop has run. The number on each card is the index plus one.
  for (std::size_t index = 0; index < source_cards.size(); ++index) {
    const ImportSourceRow& row = source_card_rows().at(index);
    auto* card = new ImportSourceCard(row.contract, row.title, row.description, row.icon_kind,
                                      static_cast<int>(index) + 1, source_view);
    // Unlike the quick and detailed start cards, these keep the button's route through
    // `requested`, which goes out as the same fileRequested signal as the TTF start card's.
    connect(card, &ImportSourceCard::requested, this, &ImportCenterPage::fileRequested);
    source_cards.at(index) = card;
  }
  // The same signal as the quick card's paste button, without arguments, so the signal itself does
  // not tell which of the two was pressed.
  on_click(detailed_paste_button, this, "ImportCenterPage detailed paste", [this] { emit clipboardRequested(); });
  on_click(detailed_back_button, this, "ImportCenterPage back", [this] { show_start_view(); });
}

// Passes the journey's signals on, so outside code connects to the page alone. File and clipboard
// requests of the journey keep their own guided signals, apart from those of the cards. Only
// startOptionsRequested is handled here, by going back to the start view.
void ImportCenterPage::connect_journey() {
  connect(manual_journey, &ManualImportJourney::fileRequested, this, &ImportCenterPage::guidedFileRequested);
  connect(manual_journey, &ManualImportJourney::clipboardRequested, this, &ImportCenterPage::guidedClipboardRequested);
  connect(manual_journey, &ManualImportJourney::createRequested, this, &ImportCenterPage::guidedCreateRequested);
  connect(manual_journey, &ManualImportJourney::editRequested, this, &ImportCenterPage::guidedEditRequested);
  connect(manual_journey, &ManualImportJourney::deleteRequested, this, &ImportCenterPage::guidedDeleteRequested);
  connect(manual_journey, &ManualImportJourney::entriesRequested, this, &ImportCenterPage::guidedEntriesRequested);
  connect(manual_journey, &ManualImportJourney::finished, this, &ImportCenterPage::manualFinished);
  connect(manual_journey, &ManualImportJourney::startOptionsRequested, this,
          guarded("ImportCenterPage start options", [this] { show_start_view(); }));
}

// Any mode other than "detailed" or "quick", an empty one included, leads to the start view. The
// names differ from those in head_mode_: "quick" opens the view recorded there as "manual", while
// "manual" passed in here gives the start view.
void ImportCenterPage::show_start_path(const QString& mode) {
  if (mode == QLatin1String("detailed")) {
    show_detailed_view();
  } else if (mode == QLatin1String("quick")) {
    show_manual_journey(true);
  } else {
    show_start_view();
  }
}

// Pass false to return to a journey in progress without resetting it. "quick" in show_start_path
// passes true and so begins again.
void ImportCenterPage::show_manual_journey(bool reset) {
  if (reset) manual_journey->reset();
  set_section_copy(QStringLiteral("manual"));
  content_stack->setCurrentWidget(manual_journey);
  // Focus is set after the switch, because the stack may move the focus itself when its page
  // changes; the explicit choice has to come last.
  manual_journey->clipboard_button->setFocus(Qt::ShortcutFocusReason);
}

// This and the next two methods hand the call to the journey and return its answer unchanged. They
// neither switch the view nor touch the head, so a caller that wants the journey on screen must
// also call show_manual_journey.
bool ImportCenterPage::complete_manual_step(const SourceContractId& contract) {
  return manual_journey->complete_contract(contract);
}

bool ImportCenterPage::set_manual_entries(const SourceContractId& contract, const std::vector<ManualEntry>& entries) {
  return manual_journey->set_entries(contract, entries);
}

bool ImportCenterPage::mark_manual_change(const SourceContractId& contract) {
  return manual_journey->mark_manual_change(contract);
}

// Changes what can be pressed, not which view is shown. All start cards are disabled without a
// project, the one leading to the detailed view too, but detailed_back_button is left alone, so
// someone already in that view can still go back.
void ImportCenterPage::refresh(bool has_active_project) {
  no_project_banner->setVisible(!has_active_project);
  mappings_button->setEnabled(has_active_project);
  for (ImportSourceCard* card : start_cards) card->button->setEnabled(has_active_project);
  master_file_button->setEnabled(has_active_project);
  detailed_paste_button->setEnabled(has_active_project);
  for (ImportSourceCard* card : source_cards) card->button->setEnabled(has_active_project);
  manual_journey->set_import_enabled(has_active_project);
}

// Can be called again for any width, since every value is set afresh. Width 1400 gives three
// columns in both grids and roomy margins; 1000 gives two detailed and three start columns with
// compact margins; 900 gives two and one; 700 gives one and one.
void ImportCenterPage::apply_width_mode(int width) {
  const int detailed_columns = width >= 1180 ? 3 : width >= 780 ? 2 : 1;
  const int start_columns = width >= 980 ? 3 : 1;
  const bool compact = width < 1366;

  if (compact) {
    outer_layout->setContentsMargins(18, 14, 18, 14);
    hero_layout->setContentsMargins(18, 14, 18, 14);
  } else {
    outer_layout->setContentsMargins(22, 18, 22, 18);
    hero_layout->setContentsMargins(22, 18, 20, 18);
  }
  outer_layout->setSpacing(compact ? 10 : 14);

  fill_grid(start_grid, start_cards, start_columns);
  fill_grid(source_grid, source_cards, detailed_columns);
  // Start cards range from 224 to 280 when compact and from 244 to 280 otherwise.
  set_card_heights(start_cards, compact ? 224 : 244, 280);
  set_card_heights(source_cards, compact ? 178 : 194, SOURCE_CARD_MAX_HEIGHT);

  // The header and the step row have limits of their own, apart from `compact`: at 1100 the
  // margins are compact and the steps stand 4 apart, yet the header keeps its full form.
  header->set_compact(width < 1000);
  manual_journey->step_row->setSpacing(width < 1180 ? 4 : 8);
  manual_journey->apply_width_mode(width);
}

void ImportCenterPage::show_start_view() {
  set_section_copy(QStringLiteral("start"));
  content_stack->setCurrentWidget(start_view);
  // Without a project this button is disabled, and setting the focus on it has no effect.
  start_cards[0]->button->setFocus(Qt::ShortcutFocusReason);
}

void ImportCenterPage::show_detailed_view() {
  set_section_copy(QStringLiteral("detailed"));
  content_stack->setCurrentWidget(detailed_view);
  // refresh never disables this button, so it can take the focus with or without a project.
  detailed_back_button->setFocus(Qt::ShortcutFocusReason);
}

// Sets the head area for "start", "detailed" or "manual"; any other value gets the start texts. It
// does not switch the stack, so each caller does that right after.
void ImportCenterPage::set_section_copy(const QString& mode) {
  head_mode_ = mode;
  const bool manual = mode == QLatin1String("manual");
  hero->setVisible(!manual);
  section_title->setVisible(!manual);
  section_subtitle->setVisible(!manual);
  supported_label->setVisible(!manual);
  // The hidden labels keep their old texts, which does no harm because the next call for another
  // mode writes them all again before the view is switched.
  if (manual) return;
  const bool detailed = mode == QLatin1String("detailed");
  // The visible page title is the same in both modes, so the accessible name is what tells a
  // screen reader user which of the two is open.
  header->setAccessibleName(detailed ? QStringLiteral("Importközpont. Részletes forrásválasztás.")
                                     : QStringLiteral("Importközpont. Biztonságos adatbetöltési lehetőségek."));
  write_section_texts(detailed);
}

// Writes texts only and leaves visibility, head_mode_ and the accessible name as they are, which
// lets the constructor call it directly. The header texts do not depend on `detailed`; the section
// row does.
void ImportCenterPage::write_section_texts(bool detailed) {
  header->title->setText(HEADER_TITLE);
  header->subtitle->setText(HEADER_SUBTITLE);
  if (detailed) {
    section_title->setText(QStringLiteral("Részletes forrásválasztás"));
    section_subtitle->setText(QStringLiteral("Válaszd ki közvetlenül az ellenőrizendő forrástípust."));
    supported_label->setText(QStringLiteral("KRÉTA .xlsx  ·  TTF"));
  } else {
    section_title->setText(QStringLiteral("Hogyan szeretnéd elkezdeni?"));
    section_subtitle->setText(QStringLiteral(
        "Három út ugyanahhoz a biztonságos importhoz. Az egyszerű esetekhez nem kell részletes beállítás."));
    supported_label->setText(QStringLiteral("Beillesztés  ·  KRÉTA .xlsx  ·  TTF"));
  }
}

}  // namespace zorvek
