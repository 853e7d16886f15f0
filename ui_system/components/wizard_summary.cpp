/*
 * Builds the side panel that sums up a new project and updates it on request. The panel's
 * constructor makes a row for each entry of the row table and files it under its key; after that,
 * set_row writes a value and badge, and set_step chooses which rows are visible. The key strings
 * tie the row table, the step lists and the icon colours together, so a renamed key has to change
 * in all three. Hiding a row keeps its text, so a value set during one step is still there when
 * another step shows the row.
 */
#include "ui_system/components/wizard_summary.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/vertical_scroll.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace zorvek {

namespace {

// `icon` is a semantic key of the icon registry, not a file name; a key the registry does not know
// throws while the panel is being built.
struct SummaryRowSpec {
  const char* key;
  const char* label;
  const char* icon;
};

// The order here is the order on screen, because the rows enter the layout in this sequence, while
// the panel's QMap iterates by sorted key. The size is written out and has to follow the entries:
// a shorter list would still compile and end in entries with null pointers.
constexpr std::array<SummaryRowSpec, 11> SUMMARY_ROWS{{
    {"institution", "Intézmény", "school"},
    {"om_identifier", "OM-azonosító", "data"},
    {"project", "Projekt neve", "document"},
    {"school_year", "Tanév", "calendar"},
    {"short_name", "Rövid név", "data"},
    {"structure", "Intézményi szerkezet", "people"},
    {"notes", "Megjegyzés", "document"},
    {"sites", "Feladatellátási helyek", "folder"},
    {"profiles", "Órarendi profilok", "timetable"},
    {"days", "Tanítási napok", "calendar"},
    {"schedule", "Csengetési rend", "timetable"},
}};

QStringList rows_of_step(int step) {
  switch (step) {
    case 0:
      return {"institution", "om_identifier", "project", "school_year", "short_name", "structure", "notes"};
    case 1:
      return {"institution", "structure", "sites", "profiles"};
    case 2:
      return {"institution", "profiles", "days"};
    case 3:
      return {"institution", "profiles", "days", "schedule"};
    default:
      // An empty list means "no restriction" to set_step, not "no rows".
      return {};
  }
}

QLatin1String icon_colour(const QString& key) {
  if (key == QLatin1String("institution") || key == QLatin1String("structure") || key == QLatin1String("profiles")) {
    return COLORS.teal_700;
  }
  if (key == QLatin1String("project") || key == QLatin1String("notes") || key == QLatin1String("sites") ||
      key == QLatin1String("schedule")) {
    return COLORS.blue_600;
  }
  if (key == QLatin1String("school_year") || key == QLatin1String("days")) {
    return COLORS.purple_500;
  }
  if (key == QLatin1String("short_name")) {
    return COLORS.warning;
  }
  // Of the present rows only "om_identifier" gets here; a new key does too until it joins a group
  // above.
  return COLORS.navy_800;
}

}  // namespace

// A new row looks as it would after set_value with empty texts: placeholder shown, badge hidden.
WizardSummaryRow::WizardSummaryRow(const QString& key_, const QString& label_text, const QString& icon_kind,
                                   QWidget* parent)
    : QFrame(parent),
      key(key_),
      value(plain_label(QStringLiteral("WizardSummaryValue"), this)),
      badge(plain_label(QStringLiteral("WizardSummaryBadge"), this)) {
  setObjectName(QStringLiteral("WizardSummaryRow"));
  setMinimumHeight(56);
  auto* row = horizontal_box(this, {10, 8, 10, 8}, 10);
  auto* icon = plain_label(QStringLiteral("WizardSummaryIcon"), this);
  icon->setProperty("summaryKind", key);
  icon->setFixedSize(38, 38);
  icon->setAlignment(Qt::AlignCenter);
  // The glyph is drawn 24 px wide in a 38 px label, which leaves 7 px on each side.
  icon->setPixmap(ZorvekIconRegistry::pixmap(icon_kind, IconRole::Inline, QString(icon_colour(key)), false, 24));
  auto* label = plain_label(QStringLiteral("WizardSummaryLabel"), this);
  label->setText(label_text);
  value->setWordWrap(true);
  value->setText(QStringLiteral("Nincs megadva"));
  // Without this the empty badge would appear together with the row, since Qt shows children that
  // were not hidden explicitly.
  badge->hide();
  auto* text = new QVBoxLayout;
  text->setSpacing(2);
  text->addWidget(label);
  text->addWidget(value);
  row->addWidget(icon);
  // The stretch gives the texts all spare width and pushes the badge to the right edge.
  row->addLayout(text, 1);
  row->addWidget(badge);
}

// A value of blanks counts as empty and brings the placeholder back. The badge is tested
// untrimmed, and leaving it out removes one that an earlier call set.
void WizardSummaryRow::set_value(const QString& value_text, const QString& badge_text) {
  const QString trimmed = value_text.trimmed();
  value->setText(trimmed.isEmpty() ? QStringLiteral("Nincs megadva") : trimmed);
  badge->setText(badge_text);
  badge->setVisible(!badge_text.isEmpty());
}

WizardSummaryPanel::WizardSummaryPanel(QWidget* parent) : SummaryCard(parent) {
  setObjectName(QStringLiteral("WizardLiveSummary"));
  setMinimumWidth(280);
  setMaximumWidth(355);
  // With the Fixed policy the width follows the size hint, held between the 280 and 355 px set
  // above.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  auto* column = vertical_box(this, {16, 16, 16, 14}, 8);

  auto* title = plain_label(QStringLiteral("WizardSummaryTitle"), this);
  title->setText(QStringLiteral("Projekt áttekintése"));
  auto* note = plain_label(QStringLiteral("WizardPageSubtitle"), this);
  note->setText(QStringLiteral("Az összegzés a megadott beállítások alapján folyamatosan frissül."));
  note->setWordWrap(true);

  auto* scroll = named(new QScrollArea(this), QStringLiteral("WizardSummaryScroll"));
  make_vertical_scroll(*scroll);
  // Created without a parent because setWidget below hands it to the scroll area. The rows are
  // children of this host, so the pointers in `rows` are borrowed and live as long as the panel's
  // widget tree.
  auto* host = new QWidget;
  host->setObjectName(QStringLiteral("WizardSummaryRows"));
  auto* rows_column = vertical_box(host, {0, 8, 0, 0}, 0);
  for (const SummaryRowSpec& spec : SUMMARY_ROWS) {
    auto* row = new WizardSummaryRow(QString::fromUtf8(spec.key), QString::fromUtf8(spec.label),
                                     QString::fromUtf8(spec.icon), host);
    rows_column->addWidget(row);
    rows.insert(row->key, row);
  }
  // Takes up the spare height, so the few rows of a step stay packed at the top instead of
  // spreading out.
  rows_column->addStretch(1);
  scroll->setWidget(host);

  auto* tip = named(new QFrame(this), QStringLiteral("WizardSummaryTip"));
  auto* tip_row = new QHBoxLayout(tip);
  tip_row->setContentsMargins(10, 8, 10, 8);
  auto* tip_icon = plain_label(QStringLiteral("WizardSummaryTipIcon"), tip);
  tip_icon->setFixedSize(20, 20);
  tip_icon->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("help"), IconRole::Inline, QString(), false, 20));
  auto* tip_text = plain_label(QStringLiteral("WizardSummaryTipText"), tip);
  tip_text->setWordWrap(true);
  tip_text->setText(QStringLiteral(
      "Az intézményi szerkezet, a feladatellátási helyek és az órarendi profilok a projekt létrehozása után is "
      "módosíthatók az Adatok oldalon."));
  tip_row->addWidget(tip_icon, 0, Qt::AlignTop);
  tip_row->addWidget(tip_text, 1);

  column->addWidget(title);
  column->addWidget(note);
  // Only the scroll area stretches; the title, note and tip keep their height when the panel grows
  // or shrinks.
  column->addWidget(scroll, 1);
  column->addWidget(tip);
}

void WizardSummaryPanel::set_row(const QString& key, const QString& value, const QString& badge) {
  // A lookup with operator[] would insert a null row for an unknown key, and the loops over `rows`
  // would then dereference it.
  const auto found = rows.constFind(key);
  if (found == rows.constEnd()) {
    throw std::out_of_range("Unknown summary row: " + key.toStdString());
  }
  (*found)->set_value(value, badge);
}

// Replaces the 56 px set by the row constructor, in hidden rows as well, so the height holds
// whichever step comes next.
void WizardSummaryPanel::set_row_minimum_height(int height) {
  for (WizardSummaryRow* row : rows) {
    row->setMinimumHeight(height);
  }
}

// Step 2, for example, leaves "institution", "profiles" and "days" visible and hides the other
// eight rows, while step 4 or -1 yields an empty list and shows all eleven.
void WizardSummaryPanel::set_step(int step) {
  const QStringList visible = rows_of_step(step);
  for (WizardSummaryRow* row : rows) {
    row->setVisible(visible.isEmpty() || visible.contains(row->key));
  }
}

}  // namespace zorvek
