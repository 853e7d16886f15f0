/*
 * Asks the opening questions of a new timetable and turns the answers into a WizardDraftState. The
 * constructor builds a basics page and a data page into stack_ and shows one of them, the data
 * page when data_only is set. A toggled question updates the question that depends on it and the
 * summary card. The primary button runs next(), which on the basics page validates a draft, stores
 * it in result_draft and accepts, and on the data page needs a path chosen through select_path.
 * The controls in questions_ and path_cards_ are found by string keys that several methods repeat.
 */
#include "ui/wizard/new_project_start_workspace.h"

#include "domain/errors.h"
#include "domain/school_year.h"
#include "ui/wizard/embedded_run.h"
#include "ui/wizard/start_parts.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/page_or_modal_dialog.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/vertical_scroll.h"
#include "ui_system/icon_widgets.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

// One yes-or-no question. The option is its key in questions_. Option and icon are read as Latin-1
// and must stay plain ASCII, while title and description are read as UTF-8.
struct QuestionSpec {
  const char* option;
  const char* title;
  const char* description;
  const char* icon;
};

// The option keys are repeated as literals wherever answered() is called. A key changed only here
// makes answered() return false for it without an error, so the user's answer would silently be
// missing from the draft. The order of the rows is the order on the page.
const std::array<QuestionSpec, 5> QUESTIONS{{
    {"multiple_sites", "Több feladatellátási helyen tanítunk",
     "Az oktatás több feladatellátási helyen folyik, amelyekhez külön termek tartozhatnak.", "rooms"},
    {"multiple_branches", "Több intézményegység működik",
     "Például általános iskola és gimnázium is tartozik az intézményhez.", "relations"},
    {"different_schedules", "Eltérő csengetési rendet használunk",
     "Egyes feladatellátási helyek vagy intézményegységek tanórái eltérő időpontokban kezdődnek.", "timetable"},
    {"alternating_weeks", "Váltakozó A/B heti rendet használunk", "Az A és B tanítási hét órarendje eltér egymástól.",
     "calendar"},
    // The step wizard shows its teaching-periods card only when this is answered "Igen".
    {"multiple_teaching_periods", "Félévenként külön órarendet készítünk",
     "Az első és a második félév órarendje eltér; a félévváltás napját a következő lépésekben adhatod meg.",
     "squares-four"},
}};

const QString ASSURANCE = QStringLiteral(
    "Nem vagy biztos benne? Hagyd „Nem” állásban. Minden beállítást később is módosíthatsz az Adatok és "
    "Kapcsolatok oldalakon.");

// Wrapping is on unless asked otherwise, so long texts do not set the minimum width of the page;
// the short field labels turn it off.
QLabel* text_label(const QString& name, const QString& text, QWidget* parent, bool wrapped = true) {
  QLabel* label = plain_text_label(name, text, parent);
  label->setWordWrap(wrapped);
  return label;
}

void add_intro(QVBoxLayout* layout, QWidget* parent, const QString& eyebrow, const QString& title,
               const QString& subtitle) {
  layout->addWidget(text_label(QStringLiteral("NewProjectStartEyebrow"), eyebrow, parent));
  layout->addWidget(text_label(QStringLiteral("NewProjectStartTitle"), title, parent));
  layout->addWidget(text_label(QStringLiteral("NewProjectStartSubtitle"), subtitle, parent));
}

}  // namespace

QString suggested_school_year() { return default_school_year(); }

// Cuts or extends the profile to n lessons, with n first held between 1 and MAX_TEACHING_PERIOD.
// Given lessons 1 to 5 and one break, n = 3 leaves lessons 1, 2 and 3 without the break, while n =
// 7 keeps all six slots and appends lessons 6 and 7. Kept slots are copied whole, so their other
// values survive.
void set_lesson_count(WizardScheduleProfile& profile, int n) {
  n = std::clamp(n, 1, MAX_TEACHING_PERIOD);
  std::vector<WizardTimeSlot> kept;
  int highest = 0;
  for (const WizardTimeSlot& slot : profile.time_slots) {
    if (slot.slot_type == u"lesson") {
      // A lesson without a number cannot be compared with n and is dropped too; the empty case is
      // tested first, so the value is read only when there is one.
      if (!slot.lesson_number || *slot.lesson_number > n) continue;
      highest = std::max(highest, *slot.lesson_number);
      kept.push_back(slot);
    } else if (n >= 4) {
      // Slots of other types stay only from four lessons up; a shorter day consists of lessons
      // alone.
      kept.push_back(slot);
    }
  }
  // New lessons continue after the highest one kept and go to the end, behind any other slot. With
  // nothing kept, highest is 0 and the numbering starts at 1.
  for (int number = highest + 1; number <= n; ++number) kept.push_back(lesson_slot(number, 0));
  // The order becomes the position in the list, 0, 1, 2 and so on, so dropped slots leave no holes
  // and appended lessons come last.
  for (std::size_t i = 0; i < kept.size(); ++i) kept[i].sort_order = static_cast<int>(i);
  profile.time_slots = std::move(kept);
}

// The order of calls matters: show_page uses the stack, the buttons and the notice that build()
// makes, and apply_width_mode goes through the layouts, questions and cards that the page builders
// register.
NewProjectStartWorkspace::NewProjectStartWorkspace(QWidget* parent, bool embedded, bool data_only)
    : QDialog(parent), embedded_(embedded), data_only_(data_only) {
  setObjectName(QStringLiteral("NewProjectStartWorkspace"));
  setWindowTitle(QStringLiteral("Új órarend – ZORVEK Ridevuz"));
  setAccessibleName(QStringLiteral("Új órarend vezetett indítása"));
  set_up_as_page_or_modal(*this, embedded, QSize(1120, 680), QSize(800, 450));
  build();
  show_page(data_only ? DATA_PAGE : BASICS_PAGE);
  apply_width_mode(width());
}

// An embedded workspace sits inside a page, so it blocks in a local event loop; QDialog::exec
// would make it modal.
int NewProjectStartWorkspace::exec() { return embedded_ ? run_embedded(*this) : QDialog::exec(); }

// The position of a page in the list below is its index in the stack, so the list has to agree
// with BASICS_PAGE and DATA_PAGE. Each page gets its own scroll area, while the footer stays
// outside the stack and serves both pages.
void NewProjectStartWorkspace::build() {
  auto* outer = vertical_box(this, {0, 0, 0, 0}, 0);
  stack_ = named(new QStackedWidget(this), QStringLiteral("NewProjectStartStack"));
  for (QWidget* page : {build_basics_page(), build_data_page()}) {
    auto* scroll = named(new QScrollArea(stack_), QStringLiteral("NewProjectStartScroll"));
    make_vertical_scroll(*scroll);
    scroll->setWidget(page);
    stack_->addWidget(scroll);
  }
  outer->addWidget(stack_, 1);
  auto* footer = named(new QFrame(this), QStringLiteral("NewProjectStartFooter"));
  auto* row = horizontal_box(footer, {20, 8, 20, 8}, 10);
  cancel_ = new SecondaryButton(QStringLiteral("Mégse"), footer, QStringLiteral("large"));
  primary_ = new PrimaryButton(QStringLiteral("Tovább a részletekhez"), footer, QStringLiteral("large"));
  primary_->setIcon(zorvek_icon(QStringLiteral("right"), IconRole::Inline, COLORS.text_inverse));
  primary_->setLayoutDirection(Qt::RightToLeft);  // the arrow after the text
  row->addWidget(cancel_);
  row->addStretch();
  row->addWidget(primary_);
  outer->addWidget(footer);
  connect(cancel_, &QPushButton::clicked, this, guarded("start cancel", [this] { reject(); }));
  connect(primary_, &QPushButton::clicked, this, guarded("start next", [this] { next(); }));
  // Both calls need the finished pages: the first looks up a question, and the second fills the
  // two value labels of the defaults card, which are empty until then.
  sync_schedule_dependency();
  refresh_default_summary();
}

// The form and the defaults card share the width 7 to 3. The form's layout is put into
// page_layouts_ so that apply_width_mode can change its margins later; the numbers given here last
// only until then.
QWidget* NewProjectStartWorkspace::build_basics_page() {
  auto* page = named(new QWidget(this), QStringLiteral("NewProjectBasicsPage"));
  auto* layout = new QHBoxLayout(page);
  layout->setSpacing(18);

  auto* form = named(new QFrame(page), QStringLiteral("NewProjectQuickForm"));
  auto* fields = vertical_box(form, {24, 14, 24, 14}, 6);
  page_layouts_.push_back(fields);
  add_intro(fields, form, QStringLiteral("1. LÉPÉS · ALAPOK ÉS MŰKÖDÉS"),
            QStringLiteral("Kezdjük azzal, amit már biztosan tudsz"),
            QStringLiteral("Néhány alapadat és rövid kérdés elég az induláshoz."));
  fields->addSpacing(4);
  const auto field_label = [form](const QString& text) {
    return text_label(QStringLiteral("NewProjectQuickFieldLabel"), text, form, false);
  };
  fields->addWidget(field_label(QStringLiteral("Intézmény neve *")));
  basics_.institution = new QLineEdit(form);
  basics_.institution->setMaxLength(200);
  basics_.institution->setPlaceholderText(QStringLiteral("Példa Általános Iskola"));
  basics_.institution->setAccessibleName(QStringLiteral("Intézmény neve, kötelező"));
  fields->addWidget(basics_.institution);
  fields->addWidget(field_label(QStringLiteral("OM-azonosító (opcionális)")));
  basics_.om = new QLineEdit(form);
  // The pattern has to match the whole input, so letters and a seventh digit are refused while
  // typing. It also accepts an empty or shorter text, as the field is optional and is filled digit
  // by digit. The line edit owns the validator.
  basics_.om->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), basics_.om));
  basics_.om->setPlaceholderText(QStringLiteral("Például: 048215"));
  basics_.om->setAccessibleName(QStringLiteral("Intézményi OM-azonosító, opcionális, 6 számjegy"));
  fields->addWidget(basics_.om);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(5);
  grid->addWidget(field_label(QStringLiteral("Tanév *")), 0, 0);
  grid->addWidget(field_label(QStringLiteral("Órarend neve")), 0, 1);
  basics_.school_year = new ComboField(form);
  basics_.school_year->setEditable(true);
  const QString year = suggested_school_year();
  // The suggested year is only an offer, since the field is editable; build_draft reads the
  // current text and not the item's data.
  basics_.school_year->addItem(year, year);
  basics_.school_year->setCurrentText(year);
  basics_.school_year->setAccessibleName(QStringLiteral("Tanév"));
  grid->addWidget(basics_.school_year, 1, 0);
  basics_.project_name = new QLineEdit(form);
  basics_.project_name->setMaxLength(200);
  basics_.project_name->setAccessibleName(QStringLiteral("Órarend neve"));
  basics_.project_name->setText(year + QStringLiteral(" Órarend"));
  grid->addWidget(basics_.project_name, 1, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  fields->addLayout(grid);
  // Empty and hidden until next() finds a problem in the basics.
  error_ = text_label(QStringLiteral("NewProjectQuickError"), QString(), form);
  error_->setFocusPolicy(Qt::ClickFocus);
  error_->hide();
  fields->addWidget(error_);
  fields->addWidget(text_label(QStringLiteral("NewProjectDefaultsTitle"),
                               QStringLiteral("Jellemző ezek közül valamelyik az intézményre?"), form));
  fields->addWidget(text_label(
      QStringLiteral("NewProjectDefaultsNote"),
      QStringLiteral("Jelöld Igenre, ami valóban jellemző az intézményre. Amit most nem tudsz, később is beállíthatod."),
      form));
  auto* questions = new QGridLayout();
  questions->setHorizontalSpacing(10);
  questions->setVerticalSpacing(8);
  // Two questions stand in a row: index 3 goes to row 1, column 1, and index 4 to row 2, column 0.
  for (std::size_t i = 0; i < QUESTIONS.size(); ++i) {
    const QuestionSpec& spec = QUESTIONS[i];
    auto* question = new SetupQuestion(QString::fromUtf8(spec.title), QString::fromUtf8(spec.description),
                                       QString::fromLatin1(spec.icon), false, form);
    questions_.insert(QString::fromLatin1(spec.option), question);
    questions->addWidget(question, static_cast<int>(i / 2), static_cast<int>(i % 2));
    // The slot writes to the labels of the defaults card, which is built only after this loop, so
    // no question may be toggled before the card exists.
    connect(question->check, &QToolButton::toggled, this,
            guarded("start question", [this] { refresh_conditional_route(); }));
  }
  fields->addLayout(questions);
  assurance_ = text_label(QStringLiteral("NewProjectStartAssurance"), ASSURANCE, form);
  fields->addWidget(assurance_);
  fields->addStretch();
  layout->addWidget(form, 7);
  layout->addWidget(build_defaults_card(), 3);
  return page;
}

// Has two parts: a summary that follows the answers, and two combos that build_draft reads. The
// combos belong to basics_ like the fields of the form, although they stand on this card.
QWidget* NewProjectStartWorkspace::build_defaults_card() {
  auto* card = named(new QFrame(this), QStringLiteral("NewProjectDefaults"));
  auto* layout = vertical_box(card, {22, 20, 22, 20}, 10);
  layout->addWidget(text_label(QStringLiteral("NewProjectDefaultsTitle"), QStringLiteral("Induló beállítások"), card));
  layout->addWidget(text_label(QStringLiteral("NewProjectDefaultsNote"),
                               QStringLiteral("A jelenlegi válaszaid alapján ezekkel a beállításokkal indul a projekt. "
                                              "Később mindent módosíthatsz."),
                               card));
  // Adds one row with an icon and a caption and returns its still empty value label, which the
  // caller stores for refresh_default_summary to fill.
  const auto default_row = [&](const QString& icon, const QString& label) {
    auto* row = named(new QFrame(card), QStringLiteral("NewProjectDefaultRow"));
    auto* line = horizontal_box(row, {10, 8, 10, 8}, 10);
    auto* icon_label = new QLabel(row);
    show_centred_icon(icon_label, zorvek_icon(icon, IconRole::Inline, COLORS.teal_700), 28, 20);
    line->addWidget(icon_label);
    auto* column = new QVBoxLayout();
    column->setSpacing(1);
    column->addWidget(text_label(QStringLiteral("NewProjectDefaultLabel"), label, row));
    QLabel* value = text_label(QStringLiteral("NewProjectDefaultValue"), QString(), row);
    column->addWidget(value);
    line->addLayout(column, 1);
    layout->addWidget(row);
    return value;
  };
  structure_value_ = default_row(QStringLiteral("school"), QStringLiteral("Intézményi szerkezet"));
  profile_value_ = default_row(QStringLiteral("settings"), QStringLiteral("Órarendi profil"));
  layout->addWidget(
      text_label(QStringLiteral("NewProjectDefaultsTitle"), QStringLiteral("Alapértelmezett tanítási rend"), card));
  layout->addWidget(text_label(QStringLiteral("NewProjectDefaultsNote"),
                               QStringLiteral("Ezekkel a beállításokkal jön létre az első órarendi profil. A pontos "
                                              "tanítási napokat és csengetési rendet a következő lépésekben "
                                              "állíthatod be."),
                               card));
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(5);
  grid->addWidget(text_label(QStringLiteral("NewProjectQuickFieldLabel"), QStringLiteral("Tanítási napok száma"), card),
                  0, 0);
  grid->addWidget(text_label(QStringLiteral("NewProjectQuickFieldLabel"), QStringLiteral("Utolsó tanítási óra"), card),
                  0, 1);
  basics_.day_count = new ComboField(card, true);
  // The number goes along as the item's data; build_draft reads that and never parses the shown
  // text.
  for (int count = 5; count <= 7; ++count) basics_.day_count->addItem(QStringLiteral("%1 nap").arg(count), count);
  basics_.day_count->setCurrentIndex(0);
  basics_.day_count->setAccessibleName(QStringLiteral("Tanítási napok száma"));
  basics_.last_lesson = new ComboField(card, true);
  for (int count = 4; count <= MAX_TEACHING_PERIOD; ++count) {
    basics_.last_lesson->addItem(QStringLiteral("%1. óra").arg(count), count);
  }
  // The item is looked up by its value: the list starts at 4, so lesson 7 is at index 3. It is the
  // same number that build_draft falls back to when nothing is selected.
  basics_.last_lesson->setCurrentIndex(basics_.last_lesson->findData(7));
  basics_.last_lesson->setAccessibleName(QStringLiteral("Utolsó tanítási óra"));
  grid->addWidget(basics_.day_count, 1, 0);
  grid->addWidget(basics_.last_lesson, 1, 1);
  layout->addLayout(grid);
  layout->addStretch();
  return card;
}

// Makes the two ways of loading data as cards of equal width. The first argument of a card is its
// mode, and "ttf" and "quick" are the strings that data_action_text and select_path compare with.
QWidget* NewProjectStartWorkspace::build_data_page() {
  auto* page = named(new QWidget(this), QStringLiteral("NewProjectDataPage"));
  auto* layout = new QVBoxLayout(page);
  layout->setSpacing(10);
  page_layouts_.push_back(layout);
  add_intro(layout, page, QStringLiteral("2. LÉPÉS · ADATBETÖLTÉS"),
            QStringLiteral("Hogyan szeretnéd betölteni az órarend adatait?"),
            QStringLiteral("Töltsd be a KRÉTA tantárgyfelosztását, vagy add meg az adatokat kézzel.\n"
                           "A hiányzó adatokat később is pótolhatod az Adatok oldalon."));
  layout->addSpacing(4);
  auto* cards = new QHBoxLayout();
  cards->setSpacing(12);
  auto* ttf = new StartPathCard(
      QStringLiteral("ttf"), QStringLiteral("KRÉTA tantárgyfelosztás importálása"),
      QStringLiteral("Töltsd be a KRÉTA Tantárgyfelosztás (TTF) exportját. A ZORVEK ebből előkészíti a tanárokat, "
                     "tantárgyakat, osztályokat, csoportokat és órakártyákat."),
      QStringLiteral("A leggyorsabb indulási mód. A termeket később külön adhatod meg."), QStringLiteral("calendar"),
      QStringLiteral("TTF-fájl kiválasztása"), true, page);
  auto* quick = new StartPathCard(
      QStringLiteral("quick"), QStringLiteral("Kézi adatbevitel"),
      QStringLiteral("Add meg az adatokat kézzel, illessz be táblázatot a vágólapról, vagy tölts be külön KRÉTA "
                     "törzsadatfájlokat."),
      QStringLiteral("Akkor válaszd, ha nincs teljes tantárgyfelosztásod, vagy csak bizonyos adatokat szeretnél "
                     "betölteni."),
      QStringLiteral("copy"), QStringLiteral("Kézi adatbevitel indítása"), false, page);
  // The card's own mode serves as its key, so the mode that comes with activated finds the same
  // card again in select_path.
  for (StartPathCard* card : {ttf, quick}) {
    path_cards_.insert(card->mode, card);
    cards->addWidget(card, 1);
    connect(card, &StartPathCard::activated, this,
            [this](const QString& mode) { run_guarded("start path", [&] { select_path(mode); }); });
  }
  layout->addLayout(cards);
  notice_ = text_label(QStringLiteral("NewProjectSetupNotice"), QString(), page);
  layout->addWidget(notice_);
  layout->addStretch();
  return page;
}

// An option without a question counts as answered with no, because the lookup then gives a null
// pointer.
bool NewProjectStartWorkspace::answered(const QString& option) const {
  const SetupQuestion* question = questions_.value(option);
  return question && question->check->isChecked();
}

// Different schedules count only together with several branches. A yes that still stands on that
// question after the branches were set back to no therefore has no effect on the draft or the
// summary.
bool NewProjectStartWorkspace::different_schedules_selected() const {
  return answered(QStringLiteral("multiple_branches")) && answered(QStringLiteral("different_schedules"));
}

// Decides the draft's complex_institution and the wording of the notice on the data page. Separate
// timetables per half-year do not count: with only that question answered yes, the result is
// false.
bool NewProjectStartWorkspace::needs_detailed_setup() const {
  return answered(QStringLiteral("multiple_sites")) || answered(QStringLiteral("multiple_branches")) ||
         answered(QStringLiteral("alternating_weeks")) || different_schedules_selected();
}

// Collects the answers that take effect, not the raw button states: "different_schedules" is added
// only when several branches are selected as well.
QSet<QString> NewProjectStartWorkspace::selected_setup_options() const {
  QSet<QString> options;
  for (const QString& option : {QStringLiteral("multiple_sites"), QStringLiteral("multiple_branches"),
                                QStringLiteral("alternating_weeks"), QStringLiteral("multiple_teaching_periods")}) {
    if (answered(option)) options.insert(option);
  }
  if (different_schedules_selected()) options.insert(QStringLiteral("different_schedules"));
  return options;
}

// Starts from the default draft and lays the page's answers over it. It changes nothing in the
// workspace, so next() can call it once to validate and again for the result.
WizardDraftState NewProjectStartWorkspace::build_draft() const {
  WizardDraftState draft = WizardDraftState::create_default();
  draft.institution_name = basics_.institution->text().trimmed();
  draft.om_identifier = basics_.om->text().trimmed();
  // The year is set before the name because an empty name is made from draft.school_year. A name
  // of spaces only is trimmed to empty and gets the same replacement.
  draft.set_school_year(basics_.school_year->currentText().trimmed());
  draft.project_name = basics_.project_name->text().trimmed();
  if (draft.project_name.isEmpty()) draft.project_name = draft.school_year + QStringLiteral(" Órarend");
  WizardScheduleProfile& first = draft.profiles.front();
  // With no current item, whose index is -1, the data would convert to 0; the fallbacks are 5 days
  // here and 7 lessons below.
  const int days = basics_.day_count->currentIndex() >= 0 ? basics_.day_count->currentData().toInt() : 5;
  // All seven days are written, so none keeps its default: a count of 6 sets days 1 to 6 to true
  // and day 7 to false.
  for (int key = 1; key <= 7; ++key) first.teaching_days[key] = key <= days;
  set_lesson_count(first, basics_.last_lesson->currentIndex() >= 0 ? basics_.last_lesson->currentData().toInt() : 7);
  if (answered(QStringLiteral("alternating_weeks"))) {
    first.week_cycle_mode = QStringLiteral("AB");
    first.first_week_type = QStringLiteral("A");
  }
  // Two halves of the school year, split where the school year's second half usually begins.
  if (answered(QStringLiteral("multiple_teaching_periods"))) draft.set_multiple_teaching_periods(true);
  if (answered(QStringLiteral("multiple_sites"))) draft.add_site(QStringLiteral("2. feladatellátási hely"));
  if (answered(QStringLiteral("multiple_branches"))) draft.add_branch();
  // This condition includes the yes to several branches, so add_branch has already run when the
  // profiles are separated; the order of these lines has to stay.
  if (different_schedules_selected()) draft.set_separate_profiles(true);
  draft.complex_institution = needs_detailed_setup();
  return draft;
}

// Lets the question on different schedules be used only while several branches are selected, and
// hands over the hint that tells the user what to answer first. It runs once at the end of build()
// and again after each toggle.
void NewProjectStartWorkspace::sync_schedule_dependency() {
  SetupQuestion* schedules = questions_.value(QStringLiteral("different_schedules"));
  if (!schedules) return;
  schedules->set_dependency_enabled(answered(QStringLiteral("multiple_branches")),
                                    QStringLiteral("Előbb jelöld Igenre a több intézményegységet."));
}

// Runs after each toggle of a question. The button text is set only on the basics page, because on
// the data page it names the chosen path.
void NewProjectStartWorkspace::refresh_conditional_route() {
  sync_schedule_dependency();
  refresh_default_summary();
  assurance_->setText(ASSURANCE);
  if (stack_->currentIndex() == BASICS_PAGE) primary_->setText(QStringLiteral("Tovább a részletekhez"));
}

// The counts mirror build_draft, which adds one site and one branch for a yes: with only several
// branches selected, the card shows 1 site, 2 branches and one common profile.
void NewProjectStartWorkspace::refresh_default_summary() {
  const int sites = answered(QStringLiteral("multiple_sites")) ? 2 : 1;
  const int branches = answered(QStringLiteral("multiple_branches")) ? 2 : 1;
  structure_value_->setText(QStringLiteral("%1 feladatellátási hely · %2 intézményegység")
      .arg(QString::number(sites), QString::number(branches)));
  profile_value_->setText(different_schedules_selected() ? QStringLiteral("2 külön profil")
                                                         : QStringLiteral("1 közös profil"));
}

// Any page other than the basics page is treated as the data page. There the primary button stays
// disabled until a path is chosen, and a choice made earlier is still honoured.
void NewProjectStartWorkspace::show_page(int page) {
  stack_->setCurrentIndex(page);
  cancel_->setVisible(true);
  if (page == BASICS_PAGE) {
    primary_->setText(QStringLiteral("Tovább a részletekhez"));
    primary_->setEnabled(true);
    return;
  }
  primary_->setText(data_action_text());
  primary_->setEnabled(selected_mode.has_value());
  // The answers pick both the text and the colours: amber when the institution's settings have to
  // be detailed first, green otherwise.
  const bool detailed = needs_detailed_setup();
  notice_->setText(detailed ? QStringLiteral("A megadott eltérések miatt előbb pontosítjuk az intézményi "
                                             "beállításokat, majd a választott adatbetöltés következik.")
                            // The project is made in memory; its file is written at the first save.
                            : QStringLiteral("Az alapbeállítások elkészültek. A projekt a következő lépés "
                                             "megerősítése után jön létre; fájlba az első mentéskor (Ctrl+S) kerül."));
  notice_->setStyleSheet(
      QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 9px 12px;"
                     " font-size: 11px; font-weight: 650; }")
          .arg(detailed ? QStringLiteral("#FFF6E4") : QStringLiteral("#EAF6F4"),
               detailed ? QStringLiteral("#7B5611") : QStringLiteral("#356960"),
               detailed ? QStringLiteral("#E9CE92") : QStringLiteral("#CEE8E3")));
}

// An empty selected_mode equals neither string, so the text then asks the user to choose a path.
QString NewProjectStartWorkspace::data_action_text() const {
  if (selected_mode == u"ttf") return QStringLiteral("Tovább a TTF-importhoz");
  if (selected_mode == u"quick") return QStringLiteral("Tovább a kézi adatbevitelhez");
  return QStringLiteral("Válassz adatbetöltési módot");
}

// An unknown mode is ignored and leaves the earlier choice in place. Otherwise every card is told
// its new state, so exactly one is selected, and the primary button becomes usable.
void NewProjectStartWorkspace::select_path(const QString& mode) {
  StartPathCard* chosen = path_cards_.value(mode);
  if (!chosen) return;
  selected_mode = mode;
  for (StartPathCard* card : path_cards_) card->set_selected(card == chosen);
  primary_->setEnabled(true);
  primary_->setText(data_action_text());
  // The card's own button text names the way that follows.
  const QString name = mode == u"ttf" ? QStringLiteral("TTF-fájl kiválasztása") : QStringLiteral("Kézi adatbevitel indítása");
  primary_->setAccessibleDescription(QStringLiteral("A projekt létrehozása után a(z) %1 út következik.").arg(name));
}

// On the basics page the way on is the detailed steps whatever the questions say; the answers
// travel in the draft. On the data page the dialog is accepted only with a chosen mode and only
// when it was opened for the data alone.
void NewProjectStartWorkspace::next() {
  if (stack_->currentIndex() == BASICS_PAGE) {
    // Only the first problem is shown, and the dialog stays open with the input untouched. The
    // result fields below are written only after a check without problems.
    const StepMessages problems = build_draft().validate_step(1);
    if (!problems.empty()) {
      error_->setText(problems.nth(0).second);
      error_->setVisible(true);
      error_->setFocus();
      return;
    }
    requires_detailed_setup = true;
    // The results are stored before accept(), which ends exec(), so the caller finds them complete
    // once exec() returns.
    result_draft = build_draft();
    detailed_steps = {1, 2, 3};
    detailed_start_step = 1;
    accept();
    return;
  }
  if (!selected_mode) return;
  if (data_only_) accept();
}

// Below 1400 the page is compact: 1399 gives narrow margins, questions without icons and cards 238
// high, while 1400 gives wide margins, icons and cards 254 high. Without a stack there are no
// pages yet, and nothing happens.
void NewProjectStartWorkspace::apply_width_mode(int width) {
  if (!stack_) return;
  compact_ = width < 1400;
  for (QVBoxLayout* layout : page_layouts_) {
    if (compact_) {
      layout->setContentsMargins(22, 16, 22, 16);
    } else {
      layout->setContentsMargins(34, 24, 34, 16);
    }
  }
  for (SetupQuestion* question : questions_) {
    question->icon->setVisible(!compact_);
    question->check->setToolButtonStyle(compact_ ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
  }
  for (StartPathCard* card : path_cards_) card->setFixedHeight(compact_ ? 238 : 254);
}

// The new width is taken from the event, so the mode follows each resize; the constructor makes
// the first call itself.
void NewProjectStartWorkspace::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  run_guarded("start resize", [&] { apply_width_mode(event->size().width()); });
}

}  // namespace zorvek
