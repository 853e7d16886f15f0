/*
 * Shows the school's basic data as a grid of tiles and a row of counters, and runs the edit that
 * changes them. The layout is built once and stores its value labels in two maps by key; a refresh
 * then looks the labels up and writes the open project's current texts into them. An edit passes
 * from the dialog to RoomSchoolService, and a refused save leaves a draft that the next edit
 * starts from. Width changes only rearrange the existing tiles and cards.
 */
#include "ui/data/school_basics_page.h"

#include "application/editing/master_data_service.h"
#include "domain/user_failure_text.h"
#include "ui/data/data_navigation.h"
#include "ui/data/empty_dash.h"
#include "ui/data/modal_run.h"
#include "ui/data/school_basics_editor_dialog.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/icons.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

// These texts are both the visible tile captions and the keys of the values map. refresh() looks
// the labels up by the same literals and dereferences the result at once, so a caption changed
// here must be changed there too, or the lookup yields a null pointer. Their order is the order of
// the tiles.
const QStringList SchoolBasicsPage::DATA_LABELS = {QStringLiteral("Intézmény neve"), QStringLiteral("Rövid név"),
                                                   QStringLiteral("OM-azonosító"),   QStringLiteral("Projekt neve"),
                                                   QStringLiteral("Tanév"),          QStringLiteral("Megjegyzés")};

// Keys of the counts map, used again as literals in refresh(). Their order must match the title
// and icon pairs in build(), which are joined to them by index.
const QStringList SchoolBasicsPage::COUNTER_KEYS = {QStringLiteral("branches"), QStringLiteral("sites"),
                                                    QStringLiteral("profiles"), QStringLiteral("rooms")};

namespace {

// The rules select by object name, so they reach only widgets whose names match the ones given in
// build() and icon_label(). The numbered places follow the argument order and may repeat: %2 is
// the soft border colour wherever it stands.
QString page_style() {
  const auto c = [](QLatin1String token) { return QString(token); };
  return QStringLiteral(
             "QFrame#SchoolBasicsHero, QFrame#SchoolBasicsDataCard, QFrame#SchoolMetricCard {"
             " background: %1; border: 1px solid %2; border-radius: 12px; }"
             "QLabel#SchoolBasicsHeroIcon, QLabel#SchoolMetricIcon { background: %3; border: 1px solid %2; border-radius: 11px; }"
             "QLabel#SchoolBasicsCardTitle { color: %4; font-size: 15px; font-weight: 600; }"
             "QFrame#SchoolBasicsDataRow { background: %5; border: 1px solid %2; border-radius: 8px; }"
             "QLabel#SchoolBasicsDataLabel { color: %6; font-size: 12px; font-weight: 500; }"
             "QLabel#SchoolBasicsDataValue { color: %4; font-size: 13px; font-weight: 500; }"
             "QLabel#SchoolMetricTitle, QLabel#SchoolMetricCaption { color: %6; font-size: 12px; }"
             "QLabel#SchoolMetricValue { color: %7; font-size: 22px; font-weight: 600; }")
      .arg(c(COLORS.panel), c(COLORS.border_soft), c(COLORS.selected), c(COLORS.text_primary), c(COLORS.muted),
           c(COLORS.text_secondary), c(COLORS.teal_700));
}

// The label is a fixed square of box pixels with the icon centred in it: a box of 54 with an icon
// of 30 leaves 12 pixels on each side.
QLabel* icon_label(const QString& object_name, const QString& icon_key, IconRole role, int box, int drawn) {
  auto* label = new QLabel();
  label->setObjectName(object_name);
  label->setFixedSize(box, box);
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(zorvek_icon(icon_key, role, QString(COLORS.teal_700), QString(COLORS.teal_500)).pixmap(drawn, drawn));
  return label;
}

}  // namespace

// Deleting a taken item frees just the layout's wrapper; the frame itself lives on and is added
// again. The columns value must be above zero, since it divides the index. With 4 columns, index 5
// lands in row 1, column 1; with 2 columns it lands in row 2, column 1.
void reflow_grid(QGridLayout* grid, const QList<QFrame*>& widgets, int columns) {
  while (QLayoutItem* item = grid->takeAt(0)) delete item;
  for (qsizetype index = 0; index < widgets.size(); ++index) {
    grid->addWidget(widgets[index], static_cast<int>(index / columns), static_cast<int>(index % columns));
  }
}

SchoolBasicsPage::SchoolBasicsPage(MasterDataService* service_, bool prompts, QWidget* parent)
    : QWidget(parent), service(service_), interactive_prompts(prompts) {
  setObjectName(QStringLiteral("SchoolBasicsPage"));
  // build() has to come first: it creates the button that is connected next and fills the maps
  // that refresh() reads.
  build();
  connect(edit_button, &QPushButton::clicked, this, guarded("SchoolBasicsPage::edit", [this] { edit_basics(); }));
  refresh();
}

void SchoolBasicsPage::build() {
  setStyleSheet(page_style());
  auto* root = vertical_box(this, {22, 18, 22, 18}, 12);

  auto* hero = named(new QFrame(), QStringLiteral("SchoolBasicsHero"));
  auto* hero_row = horizontal_box(hero, {20, 10, 20, 10}, 14);
  hero_row->addWidget(icon_label(QStringLiteral("SchoolBasicsHeroIcon"), QStringLiteral("school"), IconRole::Illustration, 54, 30));
  header = new DataSectionHeader(QStringLiteral("Alapadatok"), QStringLiteral("Az aktív projekt és intézmény alapadatai"));
  hero_row->addWidget(header, 1);
  edit_button = new PrimaryButton(QStringLiteral("Alapadatok szerkesztése"));
  edit_button->set_icon_kind(QStringLiteral("edit"));
  hero_row->addWidget(edit_button);
  root->addWidget(hero);

  // A save that the service refused after the editor closed is reported here.
  notice = new InlineNotice(this);
  notice->setAccessibleName(QStringLiteral("Alapadatok mentésének eredménye"));
  root->addWidget(notice);

  auto* data_card = named(new QFrame(), QStringLiteral("SchoolBasicsDataCard"));
  data_card->setMinimumHeight(188);
  auto* card_layout = vertical_box(data_card, {20, 12, 20, 12}, 0);
  auto* card_title = named(new QLabel(QStringLiteral("Intézményi adatok")), QStringLiteral("SchoolBasicsCardTitle"));
  card_layout->addWidget(card_title);
  card_layout->addSpacing(10);
  data_grid = new QGridLayout();
  data_grid->setContentsMargins(0, 0, 0, 0);
  data_grid->setSpacing(8);
  for (const QString& label_text : DATA_LABELS) {
    auto* tile = named(new QFrame(), QStringLiteral("SchoolBasicsDataRow"));
    tile->setMinimumHeight(52);
    auto* tile_layout = vertical_box(tile, {12, 6, 12, 6}, 2);
    auto* label = named(new QLabel(label_text), QStringLiteral("SchoolBasicsDataLabel"));
    auto* value = named(new QLabel(QStringLiteral("—")), QStringLiteral("SchoolBasicsDataValue"));
    value->setWordWrap(true);
    // Lets the user select a value and copy it, by mouse or keyboard, although the page is
    // read-only.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    tile_layout->addWidget(label);
    tile_layout->addWidget(value);
    // The map finds the label when its text changes, and the list keeps the tile's place when the
    // grid is laid out again.
    values.insert(label_text, value);
    data_rows << tile;
  }
  // Six tiles in three columns give two rows until apply_width_mode() picks another count. The
  // grid has no parent widget yet; the tiles get theirs when the grid is added to the card's
  // layout.
  reflow_grid(data_grid, data_rows, 3);
  card_layout->addLayout(data_grid);
  root->addWidget(data_card);

  metric_grid = new QGridLayout();
  metric_grid->setContentsMargins(0, 0, 0, 0);
  metric_grid->setSpacing(12);
  const std::pair<QString, QString> counters[] = {{QStringLiteral("Intézményegységek"), QStringLiteral("classes")},
                                                  {QStringLiteral("Feladatellátási helyek"), QStringLiteral("school")},
                                                  {QStringLiteral("Órarendi profilok"), QStringLiteral("calendar")},
                                                  {QStringLiteral("Termek"), QStringLiteral("rooms")}};
  // The loop runs over the keys and reads the pair at the same index, so a new key needs a new
  // pair above and a new line in refresh().
  for (qsizetype index = 0; index < COUNTER_KEYS.size(); ++index) {
    const auto& [title, icon] = counters[index];
    auto* card = named(new QFrame(), QStringLiteral("SchoolMetricCard"));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* card_row = horizontal_box(card, {16, 10, 16, 10}, 12);
    card_row->addWidget(icon_label(QStringLiteral("SchoolMetricIcon"), icon, IconRole::Inline, 44, 24));
    auto* text = new QVBoxLayout();
    text->setSpacing(1);
    auto* title_label = named(new QLabel(title), QStringLiteral("SchoolMetricTitle"));
    auto* value = named(new QLabel(QStringLiteral("0")), QStringLiteral("SchoolMetricValue"));
    auto* caption = named(new QLabel(QStringLiteral("rögzítve")), QStringLiteral("SchoolMetricCaption"));
    text->addWidget(title_label);
    text->addWidget(value);
    text->addWidget(caption);
    card_row->addLayout(text, 1);
    counts.insert(COUNTER_KEYS[index], value);
    metric_cards << card;
  }
  reflow_grid(metric_grid, metric_cards, 4);
  root->addLayout(metric_grid);
  root->addStretch(1);
}

// Without an institution a default-built one stands in, so there is no special case below. The
// texts that the editor requires go in as stored, while the optional ones pass through or_dash.
void SchoolBasicsPage::refresh() {
  const ProjectAggregate& project = service->projects().project();
  const Institution institution = project.institution.value_or(Institution{});
  values.value(QStringLiteral("Intézmény neve"))->setText(institution.name);
  values.value(QStringLiteral("Rövid név"))->setText(or_dash(institution.short_name));
  values.value(QStringLiteral("OM-azonosító"))->setText(or_dash(institution.om_identifier));
  values.value(QStringLiteral("Projekt neve"))->setText(project.metadata.display_name);
  values.value(QStringLiteral("Tanév"))->setText(project.metadata.school_year);
  values.value(QStringLiteral("Megjegyzés"))->setText(or_dash(project.metadata.notes));
  counts.value(QStringLiteral("branches"))->setText(QString::number(project.education_branches.size()));
  counts.value(QStringLiteral("sites"))->setText(QString::number(project.sites.size()));
  counts.value(QStringLiteral("profiles"))->setText(QString::number(project.schedule_profiles.size()));
  counts.value(QStringLiteral("rooms"))->setText(QString::number(project.rooms.size()));
}

bool SchoolBasicsPage::edit_basics() {
  // The old refusal text outlives its draft, so it is handed over only while a draft exists.
  // Otherwise an edit after a successful save would open with an outdated error.
  SchoolBasicsEditorDialog editor(*service, this, draft, draft ? last_refusal_ : QString());
  const bool accepted = run_modal(editor, dialog_runner);
  if (!accepted) {
    // Cancelling gives up the refused input too: the next edit starts from the stored project.
    draft.reset();
    return false;
  }
  const SchoolBasics typed = editor.values();
  try {
    RoomSchoolService(*service).update_school_basics(typed);
  } catch (...) {
    // The typed values are kept before anything else, so the work is not lost. The failure text
    // must be made inside this handler, because std::current_exception() refers to the exception
    // being handled.
    draft = typed;
    last_refusal_ = user_failure_text(std::current_exception());
    notice->show_notice(QStringLiteral("Az alapadatok nem menthetők: %1").arg(last_refusal_), QStringLiteral("error"));
    refresh();
    return false;
  }
  // A successful save ends the draft and takes down the notice of an earlier refusal; the labels
  // then show what the project now holds.
  draft.reset();
  notice->clear_notice();
  refresh();
  return true;
}

// The two grids break at different widths. At 800 there are 2 counter columns and 1 data column,
// at 1000 there are 2 and 2, and at 1200 there are 4 and 3. The limits belong to the wider layout:
// exactly 900 already gives 2 data columns, and exactly 1180 gives 4 and 3.
void SchoolBasicsPage::apply_width_mode(int width) {
  const int side = responsive_policy.page_margin(width);
  layout()->setContentsMargins(side, 12, side, 12);
  reflow_grid(metric_grid, metric_cards, width < 1180 ? 2 : 4);
  reflow_grid(data_grid, data_rows, width < 900 ? 1 : width < 1180 ? 2 : 3);
  header->set_compact(responsive_policy.is_compact(width));
}

}  // namespace zorvek
