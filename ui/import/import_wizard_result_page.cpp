/*
 * Builds the two closing pages of the import wizard: one that switches between success and
 * refusal, and one that reports a success with figures and details. The constructors create all
 * widgets up front, and later calls change only texts, visibility and a style property. The
 * buttons are left unconnected here as members for the owner to wire up. On the first page the
 * next-step text must be set before the success is shown, because show_success() reads it back
 * from the label to decide what is visible. On the second page two tables drive the construction,
 * and their keys are the ones that set_metric() and set_detail() accept.
 */
#include "ui/import/import_wizard_result_page.h"

#include "ui/import/import_wizard_page_parts.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace zorvek {

namespace {

// `side` fixes the square that the label occupies, whatever the layout offers, while `pixels` goes
// to the icon registry. A metric icon asks for 25 in a box of 42 by 42, and the centre alignment
// spreads the spare room evenly around it.
QLabel* icon_label(const QString& object_name, const QString& kind, IconRole role, const QString& colour, int side,
                   int pixels, QWidget* parent) {
  auto* label = named(new QLabel(parent), object_name);
  label->setFixedSize(side, side);
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(ZorvekIconRegistry::pixmap(kind, role, colour, false, pixels));
  return label;
}

// Only "info" and "warning" are tested; "success" gets its teal from the last line, and so would a
// tone that is not known here. A new tone therefore needs its own test to get a colour of its own.
QString tone_colour(const QString& tone) {
  if (tone == QLatin1String("info")) return QStringLiteral("#1E63BD");
  if (tone == QLatin1String("warning")) return QStringLiteral("#D97900");
  return QStringLiteral("#078B80");
}

// One tile of the summary card. `key` is what set_metric() looks up and is not shown to the user.
// `caption` and `status` hold accented text and must be read with fromUtf8(); the other fields are
// plain ASCII, so fromLatin1() is enough for them.
struct ResultMetric {
  const char* key;
  const char* caption;
  const char* icon_kind;
  const char* tone;
  const char* status;
};
// The order here is the order of the tiles from left to right. A tile shows "0" until set_metric()
// is called with its key, so a new row also needs a caller that fills it.
constexpr std::array<ResultMetric, 4> RESULT_METRICS{{
    {"master", "Új törzsadat", "people", "success", "létrehozva"},
    {"cards", "Új órakártya", "calendar", "success", "létrehozva"},
    {"updated", "Frissítés", "undo", "info", "módosítva"},
    {"skipped", "Kihagyott kapcsolat", "close", "warning", "nem került be"},
}};

// One row of the details card. It has no tone, as its icon is not coloured by outcome; `key` is
// matched by set_detail().
struct ResultDetail {
  const char* key;
  const char* caption;
  const char* icon_kind;
};
// Rows appear from top to bottom in this order, each with a dash as its value until set_detail()
// replaces it.
constexpr std::array<ResultDetail, 5> RESULT_DETAILS{{
    {"branch", "Intézményegység", "school"},
    {"site", "Feladatellátási hely", "people"},
    {"profile", "Órarendi profil", "edit"},
    {"completed_at", "Import időpontja", "calendar"},
    {"project", "Projekt", "folder"},
}};

QLabel* section_title(const QString& text, QWidget* parent) {
  return named_label(text, QStringLiteral("TeachingAssignmentResultSectionTitle"), parent);
}

}  // namespace

// Leaves the page in a neutral state with neither outcome shown: the subtitle and banner have no
// text and the retry button is hidden. show_success() or show_failure() has to be called before
// the user sees the page.
ImportWizardResultPage::ImportWizardResultPage(bool guided, QWidget* parent) : QWidget(parent), guided_flow(guided) {
  const ImportWizardPageHeading heading = add_import_wizard_heading(*this, QStringLiteral("3. Eredmény"), QString());
  title = heading.title;
  subtitle = heading.subtitle;
  subtitle->hide();
  banner = new SuccessBanner(QString(), this);
  banner->setWordWrap(true);
  heading.layout->addWidget(banner);
  next_step = named_label(QString(), QStringLiteral("ImportResultNextStep"), this, true);
  next_step->hide();
  heading.layout->addWidget(next_step);
  open_data = new PrimaryButton(QStringLiteral("Megnyitás az Adatokban"), this);
  retry_button = new SecondaryButton(QStringLiteral("Újrapróbálás"), this);
  retry_button->setAccessibleDescription(QStringLiteral("Ugyanennek az importtervnek az újbóli, ellenőrzött alkalmazása."));
  retry_button->hide();
  new_import = new SecondaryButton(QStringLiteral("Új import"), this);
  new_import->set_icon_kind(QStringLiteral("import"));
  new_import->setAccessibleDescription(QStringLiteral("Az eredmény bezárása és a következő importálandó fájl kiválasztása."));
  close_result = new SecondaryButton(QStringLiteral("Bezárás"), this);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addWidget(open_data);
  buttons->addWidget(retry_button);
  buttons->addWidget(new_import);
  buttons->addWidget(close_result);
  buttons->addStretch(1);
  heading.layout->addLayout(buttons);
  heading.layout->addStretch(1);
  // show_success() works out the visibility of both buttons again from `guided_flow`, so a change
  // to this rule has to be made there as well.
  if (guided_flow) {
    open_data->hide();
    new_import->hide();
  }
}

// Sets the visibility of each part that show_failure() touches, so the page can go from a refusal
// to a success after a retry without being rebuilt.
void ImportWizardResultPage::show_success(const QString& text) {
  subtitle->setText(QStringLiteral("Minden változás egyszerre került a projektbe; hiba esetén egyik sem került volna be."));
  subtitle->show();
  // Changing a dynamic property does not make Qt apply the style sheet rules that depend on it
  // again, so repolish() must follow the new state.
  banner->setProperty("state", QStringLiteral("success"));
  banner->setText(text);
  repolish(banner);
  retry_button->hide();
  open_data->setVisible(!guided_flow);
  // The new-import button and the next-step line exclude each other. Outside the guided flow, an
  // empty text gives the button and no line, and a filled text gives the line and no button. In
  // the guided flow the button stays hidden in both cases, while the line still depends on its
  // text.
  new_import->setVisible(!guided_flow && next_step->text().isEmpty());
  next_step->setVisible(!next_step->text().isEmpty());
}

// Stores the text without touching visibility, so it takes effect at the next show_success(). An
// empty text withdraws the announcement.
void ImportWizardResultPage::set_next_step(const QString& text) {
  next_step->setText(text);
  next_step->setAccessibleName(text);
}

// Hides the ways onward that assume imported data and offers the retry instead; the close button
// stays as it is. The next-step label is only hidden and keeps its text, so a later success can
// show it again.
void ImportWizardResultPage::show_failure(const QString& text) {
  subtitle->setText(QStringLiteral("Az import nem került a projektbe, a projekt változatlan: részleges eredmény nem "
                                   "marad."));
  subtitle->show();
  banner->setProperty("state", QStringLiteral("danger"));
  banner->setText(text);
  repolish(banner);
  open_data->hide();
  new_import->hide();
  next_step->hide();
  retry_button->show();
}

// Both flags are used only during construction and are not stored, so the choice of buttons is
// settled here for the life of the page. There is no refusal state: the heading states the success
// as a fixed text.
ImportWizardTeachingAssignmentResultPage::ImportWizardTeachingAssignmentResultPage(bool guided_flow, bool can_add_another, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("TeachingAssignmentResultPage"));
  auto* layout = vertical_box(this, {28, 20, 28, 18}, 14);

  auto* hero = new QHBoxLayout;
  hero->setContentsMargins(0, 0, 0, 0);
  hero->setSpacing(14);
  hero->addWidget(icon_label(QStringLiteral("TeachingAssignmentResultHeroIcon"), QStringLiteral("check"), IconRole::Illustration,
                             QStringLiteral("#078B80"), 52, 36, this));
  auto* hero_texts = new QVBoxLayout;
  hero_texts->setContentsMargins(0, 2, 0, 0);
  hero_texts->setSpacing(3);
  title = named_label(QStringLiteral("Az import sikeresen befejeződött!"), QStringLiteral("WizardPageTitle"), this);
  title->setFocusPolicy(Qt::StrongFocus);
  auto* hero_subtitle =
      named_label(QStringLiteral("A KRÉTA tantárgyfelosztás-import lezárult, az adatok bekerültek a projektbe."),
                  QStringLiteral("WizardPageSubtitle"), this, true);
  hero_texts->addWidget(title);
  hero_texts->addWidget(hero_subtitle);
  hero->addLayout(hero_texts, 1);
  layout->addLayout(hero);

  auto* content = new QHBoxLayout;
  content->setSpacing(14);
  auto* left = new QVBoxLayout;
  left->setSpacing(10);

  auto* summary = named(new SectionCard(this), QStringLiteral("TeachingAssignmentResultSummaryCard"));
  auto* summary_layout = vertical_box(summary, {16, 14, 16, 14}, 10);
  summary_layout->addWidget(section_title(QStringLiteral("Import összegzése"), summary));
  auto* metrics = new QHBoxLayout;
  metrics->setSpacing(8);
  // The tone is used twice: as a property on the frame and the icon for style sheet rules to
  // select on, and through tone_colour() for the pixmap, which a style sheet does not recolour.
  // The equal stretch of 1 shares the row evenly among the tiles.
  for (const ResultMetric& metric : RESULT_METRICS) {
    const QString tone = QString::fromLatin1(metric.tone);
    auto* frame = named(new QFrame(summary), QStringLiteral("TeachingAssignmentResultMetric"));
    frame->setProperty("metricTone", tone);
    auto* frame_layout = horizontal_box(frame, {12, 10, 12, 10}, 10);
    QLabel* icon = icon_label(QStringLiteral("TeachingAssignmentResultMetricIcon"), QString::fromLatin1(metric.icon_kind),
                              IconRole::Inline, tone_colour(tone), 42, 25, frame);
    icon->setProperty("metricTone", tone);
    frame_layout->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* caption =
        named_label(QString::fromUtf8(metric.caption), QStringLiteral("TeachingAssignmentResultMetricLabel"), frame);
    auto* value = named_label(QStringLiteral("0"), QStringLiteral("TeachingAssignmentResultMetricValue"), frame);
    auto* status =
        named_label(QString::fromUtf8(metric.status), QStringLiteral("TeachingAssignmentResultMetricStatus"), frame);
    texts->addWidget(caption);
    texts->addWidget(value);
    texts->addWidget(status);
    frame_layout->addLayout(texts, 1);
    metrics->addWidget(frame, 1);
    // The map only points at the label, which lives in the page's widget tree; the key is what
    // makes the tile reachable after construction.
    metric_values.insert(QString::fromLatin1(metric.key), value);
  }
  summary_layout->addLayout(metrics);
  left->addWidget(summary);

  auto* actions = named(new SectionCard(this), QStringLiteral("TeachingAssignmentResultActionsCard"));
  auto* actions_layout = vertical_box(actions, {16, 12, 16, 12}, 8);
  actions_layout->addWidget(section_title(QStringLiteral("Mi legyen a következő lépés?"), actions));
  auto* action_row = new QHBoxLayout;
  action_row->setSpacing(8);
  new_import = new PrimaryButton(QStringLiteral("Újabb TTF-fájl hozzáadása"), actions);
  new_import->set_icon_kind(QStringLiteral("import"));
  new_import->setAccessibleDescription(
      QStringLiteral("A következő intézményegység KRÉTA tantárgyfelosztásának kiválasztása."));
  // Needs both conditions: with `can_add_another` true the button still stays hidden in the guided
  // flow.
  new_import->setVisible(!guided_flow && can_add_another);
  open_data = new SecondaryButton(QStringLiteral("Tovább az órakártyákhoz"), actions);
  open_data->set_icon_kind(QStringLiteral("calendar"));
  open_data->setVisible(!guided_flow);
  action_row->addWidget(new_import);
  action_row->addWidget(open_data);
  action_row->addStretch(1);
  actions_layout->addLayout(action_row);
  left->addWidget(actions);
  left->addStretch(1);
  content->addLayout(left, 1);

  auto* details = named(new SectionCard(this), QStringLiteral("TeachingAssignmentResultDetailsCard"));
  // The card stays between 250 and 285 wide, and the left column, added with stretch 1, takes up
  // the rest of the page.
  details->setMinimumWidth(250);
  details->setMaximumWidth(285);
  auto* details_layout = vertical_box(details, {16, 14, 16, 14}, 8);
  details_layout->addWidget(section_title(QStringLiteral("Import részletei"), details));
  for (const ResultDetail& detail : RESULT_DETAILS) {
    auto* row = named(new QFrame(details), QStringLiteral("TeachingAssignmentResultDetailRow"));
    auto* row_layout = horizontal_box(row, {0, 5, 0, 7}, 9);
    // Top alignment keeps the icon level with the caption when the text beside it grows taller.
    row_layout->addWidget(icon_label(QStringLiteral("TeachingAssignmentResultDetailIcon"), QString::fromLatin1(detail.icon_kind),
                                     IconRole::Inline, QString(), 20, 17, row),
                          0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* caption =
        named_label(QString::fromUtf8(detail.caption), QStringLiteral("TeachingAssignmentResultDetailLabel"), row);
    auto* value = named_label(QStringLiteral("—"), QStringLiteral("TeachingAssignmentResultDetailValue"), row, true);
    texts->addWidget(caption);
    texts->addWidget(value);
    row_layout->addLayout(texts, 1);
    details_layout->addWidget(row);
    detail_values.insert(QString::fromLatin1(detail.key), value);
  }
  details_layout->addStretch(1);
  content->addWidget(details, 0, Qt::AlignTop);
  layout->addLayout(content, 1);

  close_result = new SecondaryButton(QStringLiteral("Bezárás"), this);
  auto* close_row = new QHBoxLayout;
  close_row->addStretch(1);
  close_row->addWidget(close_result);
  layout->addLayout(close_row);
}

// QMap::value() gives a null pointer for a missing key and inserts nothing, so a mistyped key
// throws instead of leaving a tile silently at "0". The accessible name is set along with the text
// to keep a screen reader from announcing an old figure.
void ImportWizardTeachingAssignmentResultPage::set_metric(const QString& key, qint64 value) {
  QLabel* label = metric_values.value(key);
  if (!label) throw std::logic_error("unknown result metric");
  label->setText(QString::number(value));
  label->setAccessibleName(QString::number(value));
}

// An empty text puts the dash back, so a value set earlier does not linger. As with the metrics,
// an unknown key throws.
void ImportWizardTeachingAssignmentResultPage::set_detail(const QString& key, const QString& text) {
  QLabel* label = detail_values.value(key);
  if (!label) throw std::logic_error("unknown result detail");
  const QString shown = text.isEmpty() ? QStringLiteral("—") : text;
  label->setText(shown);
  label->setAccessibleName(shown);
}

}  // namespace zorvek
