/*
 * Builds the modal start screen: a dimmed overlay laid over the parent window, with a centred
 * panel holding one card per catalogue entry and a last card for an own project. A card only emits
 * a signal; the dialog turns it into its result and then accepts, so the caller reads the selected
 * key or the new-project flag after the dialog has closed. Geometry flows from the parent window
 * through fit_to_parent to arrange, which sizes the panel and picks the direction of the cards.
 * The look comes from one style sheet that finds its widgets by object name, so a renamed object
 * loses its styling.
 */
#include "ui/shell/demo_chooser.h"

#include "application/project/demo_catalog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/vertical_scroll.h"
#include "ui_system/tokens.h"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>

#include <algorithm>

namespace zorvek {

namespace {

// The metrics of a demo card: (row, column), the count's key and the caption shown.
struct MetricCell {
  int row;
  int column;
  const char* key;
  const char* caption;
};

// Five metrics on a two-column grid, so the second cell of the last row stays empty. Each key must
// equal a name in the demo's headline counts exactly, accents included; otherwise the card shows a
// dash in place of the number.
constexpr MetricCell METRICS[] = {{0, 0, "osztályok", "osztály"},
                                  {0, 1, "tanárok", "tanár"},
                                  {1, 0, "telephelyek", "telephely"},
                                  {1, 1, "profilok", "profil"},
                                  {2, 0, "órakártyák", "órakártya"}};

QLabel* badge(const QString& text, const QString& object_name, QWidget* parent) {
  QLabel* item = plain_text_label(object_name, text, parent);
  item->setAlignment(Qt::AlignCenter);
  item->setFixedHeight(28);
  // Maximum keeps the badge from growing wider than its text needs.
  item->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return item;
}

// Gives demo cards and the own-project card the same outer shape, so a row of them has level
// edges. With 22 pixels of margin on both sides, the minimum width of 240 leaves 196 for the
// content.
void shape_card(QFrame* card, QVBoxLayout* layout) {
  card->setAttribute(Qt::WA_StyledBackground, true);
  card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  card->setMinimumWidth(240);
  card->setFixedHeight(454);
  layout->setContentsMargins(22, 20, 22, 20);
  layout->setSpacing(12);
}

// A card's text: its object name and what it shows.
struct CardText {
  QString name;
  QString text;
};

// The title and description that open a card, each kept to a height that lines the cards up.
void add_card_texts(QVBoxLayout& layout, const CardText& title, const CardText& description, QWidget* card) {
  QLabel* title_label = wrapped_plain_label(title.name, title.text, card);
  // Titles take at least 48 pixels and descriptions at most 54, so that a one-line title does not
  // pull up the parts below it.
  title_label->setMinimumHeight(48);
  layout.addWidget(title_label);
  QLabel* description_label = wrapped_plain_label(description.name, description.text, card);
  description_label->setMaximumHeight(54);
  layout.addWidget(description_label);
}

// Finds a headline count by its name in a linear search in which the first match wins. A missing
// name gives a dash instead of an error, so an incomplete descriptor still yields a complete card.
QString count_text(const DemoDescriptor& demo, const char* key) {
  const QString wanted = QString::fromUtf8(key);
  for (const auto& [name, value] : demo.headline_counts) {
    if (name == wanted) return value;
  }
  return QStringLiteral("–");
}

// Fills the sheet's numbered places from the colour tokens by position: %1 is the panel colour, %4
// the default border, %11 teal_600. The single arg call replaces them all in one pass, so
// inserting a colour in the middle of the list shifts the meaning of every later number. The
// coloured top edge depends on the card's difficulty property; a demo whose key is none of the
// three listed gets the plain border only.
QString dialog_style() {
  return QStringLiteral(
             "#ZorvekDemoProjectSelectorDialog { background: rgba(2, 17, 37, 150); }"
             "#ZorvekDemoSelectorPanel { background: %1; border: 1px solid rgba(255, 255, 255, 0.72);"
             " border-radius: 18px; }"
             "#ZorvekDemoSelectorScroll, #ZorvekDemoSelectorBody { background: transparent; border: none; }"
             "#ZorvekDemoSelectorTitle { color: %2; font-size: 27px; font-weight: 700; }"
             "#ZorvekDemoSelectorSubtitle { color: %3; font-size: 14px; }"
             "#ZorvekDemoProjectCard { background: #FFFFFF; border: 1px solid %4; border-radius: 14px; }"
             "#ZorvekDemoProjectCard[difficulty=\"basic_primary\"] { border-top: 4px solid %5; }"
             "#ZorvekDemoProjectCard[difficulty=\"combined_school\"] { border-top: 4px solid %6; }"
             "#ZorvekDemoProjectCard[difficulty=\"expert_multisite\"] { border-top: 4px solid %7; }"
             "#ZorvekNewProjectChoiceCard { background: #FFFFFF; border: 1px solid %4; border-top: 4px solid %8;"
             " border-radius: 14px; }"
             "#ZorvekDemoDifficultyBadge { background: %9; color: %7; border: none; border-radius: 12px;"
             " padding: 2px 10px; font-size: 12px; font-weight: 650; }"
             "#ZorvekNewProjectBadge { background: #EAF7F5; color: %8; border: none; border-radius: 12px;"
             " padding: 2px 10px; font-size: 12px; font-weight: 650; }"
             "#ZorvekDemoProjectTitle, #ZorvekNewProjectTitle { color: %2; border: none; font-size: 18px;"
             " font-weight: 700; }"
             "#ZorvekDemoProjectDescription, #ZorvekNewProjectDescription { color: %3; border: none; font-size: 13px; }"
             "#ZorvekDemoProjectMetrics, #ZorvekNewProjectSteps { background: %9; border: none; border-radius: 9px; }"
             "#ZorvekDemoProjectMetric, #ZorvekNewProjectStep { color: %10; border: none; font-size: 12px;"
             " font-weight: 600; }"
             "#ZorvekDemoFeatureTag, #ZorvekNewProjectTag { background: #EAF7F5; color: %8; border: none;"
             " border-radius: 8px; padding: 4px 6px; font-size: 10px; }"
             // The card buttons carry names of their own, so the kit's primary look is given here.
             "#ZorvekOpenDemoProjectButton, #ZorvekCreateNewProjectButton { background: %11; color: #FFFFFF;"
             " border: 1px solid %11; border-radius: 7px; font-weight: 700; }"
             "#ZorvekOpenDemoProjectButton:hover, #ZorvekCreateNewProjectButton:hover { background: %8;"
             " border-color: %8; }")
      .arg(COLORS.panel, COLORS.navy_950, COLORS.text_secondary, COLORS.border_default, COLORS.teal_500,
           COLORS.blue_500, COLORS.navy_800, COLORS.teal_700, COLORS.muted, COLORS.text_primary, COLORS.teal_600);
}

}  // namespace

// Stacks badge, title, description, metrics, feature tags and the open button from top to bottom.
// The descriptor is read only while the card is built; afterwards the card needs nothing more from
// it.
DemoProjectCard::DemoProjectCard(const DemoDescriptor& demo, QWidget* parent)
    : QFrame(parent), open_button_(new PrimaryButton(QStringLiteral("Demó megnyitása"), this)) {
  setObjectName(QStringLiteral("ZorvekDemoProjectCard"));
  // Holds the demo's key, not its displayed difficulty, because the style sheet selects on it.
  // Dynamic properties are read when the widget is polished, so a later change would need a
  // repolish to show.
  setProperty("difficulty", demo.key);
  setAccessibleName(QStringLiteral("%1: %2").arg(demo.difficulty, demo.title));
  setAccessibleDescription(QStringLiteral("%1 Ajánlott használat: %2").arg(demo.description, demo.recommended_use));
  auto* layout = new QVBoxLayout(this);
  shape_card(this, layout);

  QLabel* level = badge(demo.difficulty, QStringLiteral("ZorvekDemoDifficultyBadge"), this);
  level->setProperty("difficulty", demo.key);
  layout->addWidget(level, 0, Qt::AlignLeft);
  add_card_texts(*layout, {QStringLiteral("ZorvekDemoProjectTitle"), demo.title},
                 {QStringLiteral("ZorvekDemoProjectDescription"), demo.description}, this);

  auto* metrics = new QFrame(this);
  metrics->setObjectName(QStringLiteral("ZorvekDemoProjectMetrics"));
  metrics->setAttribute(Qt::WA_StyledBackground, true);
  auto* grid = new QGridLayout(metrics);
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(5);
  for (const MetricCell& cell : METRICS) {
    grid->addWidget(
        plain_text_label(QStringLiteral("ZorvekDemoProjectMetric"),
                         QStringLiteral("%1 %2").arg(count_text(demo, cell.key), QString::fromUtf8(cell.caption)),
                         metrics),
        cell.row, cell.column);
  }
  layout->addWidget(metrics);

  auto* tags = new QWidget(this);
  tags->setObjectName(QStringLiteral("ZorvekDemoProjectTags"));
  auto* tag_grid = new QGridLayout(tags);
  tag_grid->setContentsMargins(0, 0, 0, 0);
  tag_grid->setSpacing(6);
  for (qsizetype index = 0; index < demo.feature_tags.size(); ++index) {
    QLabel* tag = plain_text_label(QStringLiteral("ZorvekDemoFeatureTag"), demo.feature_tags.at(index), tags);
    tag->setAlignment(Qt::AlignCenter);
    // Two chips share the card's width: a longer one wraps rather than losing its end.
    tag->setWordWrap(true);
    tag->setToolTip(demo.feature_tags.at(index));
    // Tags fill the two columns row by row: index 3 goes to row 1, column 1, and an odd number of
    // tags leaves the last cell empty.
    tag_grid->addWidget(tag, static_cast<int>(index / 2), static_cast<int>(index % 2));
  }
  layout->addWidget(tags);
  // Takes up the height left over in the fixed-height card, which keeps the buttons of all cards
  // on one line at the bottom.
  layout->addStretch(1);

  open_button_->setObjectName(QStringLiteral("ZorvekOpenDemoProjectButton"));
  open_button_->setAccessibleName(QStringLiteral("%1 demó megnyitása").arg(demo.title));
  open_button_->setAccessibleDescription(demo.recommended_use);
  layout->addWidget(open_button_);
  // The lambda keeps its own copy of the key, so a click does not depend on the descriptor still
  // being there.
  const QString key = demo.key;
  connect(open_button_, &QPushButton::clicked, this, [this, key] { emit openRequested(key); });
}

// The counterpart of a demo card with fixed texts: numbered steps stand where the metrics would
// be. It carries no key, so its button's click is forwarded directly as createRequested.
NewProjectChoiceCard::NewProjectChoiceCard(QWidget* parent)
    : QFrame(parent), create_button_(new PrimaryButton(QStringLiteral("Új projekt létrehozása"), this)) {
  setObjectName(QStringLiteral("ZorvekNewProjectChoiceCard"));
  setAccessibleName(QStringLiteral("Saját új projekt létrehozása"));
  setAccessibleDescription(QStringLiteral("Üres, szerkeszthető projekt indítása a ZORVEK projektvarázslóval."));
  auto* layout = new QVBoxLayout(this);
  shape_card(this, layout);

  layout->addWidget(badge(QStringLiteral("Saját projekt"), QStringLiteral("ZorvekNewProjectBadge"), this), 0,
                    Qt::AlignLeft);
  add_card_texts(*layout, {QStringLiteral("ZorvekNewProjectTitle"), QStringLiteral("Új projekt létrehozása")},
                 {QStringLiteral("ZorvekNewProjectDescription"),
                  QStringLiteral("Indulj saját intézményi adatokkal, és állítsd össze az órarendet lépésről lépésre.")},
                 this);

  auto* steps = new QFrame(this);
  steps->setObjectName(QStringLiteral("ZorvekNewProjectSteps"));
  steps->setAttribute(Qt::WA_StyledBackground, true);
  auto* step_layout = new QVBoxLayout(steps);
  step_layout->setContentsMargins(12, 10, 12, 10);
  step_layout->setSpacing(5);
  for (const QString& step :
       {QStringLiteral("1. Intézményi alapadatok"), QStringLiteral("2. Profilok és csengetési rend"),
        QStringLiteral("3. Saját projekt létrehozása")}) {
    step_layout->addWidget(plain_text_label(QStringLiteral("ZorvekNewProjectStep"), step, steps));
  }
  layout->addWidget(steps);

  auto* tags = new QWidget(this);
  tags->setObjectName(QStringLiteral("ZorvekNewProjectTags"));
  auto* tag_grid = new QGridLayout(tags);
  tag_grid->setContentsMargins(0, 0, 0, 0);
  tag_grid->setHorizontalSpacing(6);
  int column = 0;
  for (const QString& text : {QStringLiteral("Saját adatok"), QStringLiteral("Projektvarázsló")}) {
    QLabel* tag = plain_text_label(QStringLiteral("ZorvekNewProjectTag"), text, tags);
    tag->setAlignment(Qt::AlignCenter);
    tag_grid->addWidget(tag, 0, column++);
  }
  layout->addWidget(tags);
  layout->addStretch(1);

  create_button_->setObjectName(QStringLiteral("ZorvekCreateNewProjectButton"));
  create_button_->setAccessibleName(QStringLiteral("Új saját projekt létrehozása a projektvarázslóval"));
  layout->addWidget(create_button_);
  connect(create_button_, &QPushButton::clicked, this, &NewProjectChoiceCard::createRequested);
}

// Builds the whole tree once, wires the cards to the result fields and fits the dialog to its
// parent before it is first shown. The style sheet is set on the dialog and reaches the panel and
// cards as descendants.
DemoProjectSelectorDialog::DemoProjectSelectorDialog(QWidget* parent)
    : QDialog(parent), panel_(new QFrame(this)), cards_(new QBoxLayout(QBoxLayout::LeftToRight)) {
  setObjectName(QStringLiteral("ZorvekDemoProjectSelectorDialog"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // Lets the half-transparent background colour of the style sheet show the window behind; without
  // it the area around the panel would be opaque.
  setAttribute(Qt::WA_TranslucentBackground, true);
  setAttribute(Qt::WA_StyledBackground, true);
  setModal(true);
  setAccessibleName(QStringLiteral("ZORVEK demóprojektek kiválasztása"));
  setAccessibleDescription(QStringLiteral("Három szerkeszthető demóprojekt vagy egy saját új projekt választható."));
  setStyleSheet(dialog_style());

  auto* overlay = new QVBoxLayout(this);
  // These margins of 28 on each side are the 56 that arrange subtracts from the dialog's width and
  // height; change both together.
  overlay->setContentsMargins(28, 28, 28, 28);
  overlay->addWidget(panel_, 0, Qt::AlignCenter);

  panel_->setObjectName(QStringLiteral("ZorvekDemoSelectorPanel"));
  panel_->setAttribute(Qt::WA_StyledBackground, true);
  auto* shadow = new QGraphicsDropShadowEffect(panel_);
  shadow->setBlurRadius(38);
  shadow->setOffset(0, 10);
  shadow->setColor(QColor(0, 8, 28, 125));
  panel_->setGraphicsEffect(shadow);
  auto* panel_layout = new QVBoxLayout(panel_);
  panel_layout->setContentsMargins(30, 24, 30, 28);
  panel_layout->setSpacing(16);

  auto* heading = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(plain_text_label(QStringLiteral("ZorvekDemoSelectorTitle"),
                                    QStringLiteral("Válassz egy kiindulási lehetőséget"), panel_));
  texts->addWidget(
      wrapped_plain_label(QStringLiteral("ZorvekDemoSelectorSubtitle"),
                          QStringLiteral("Nyiss meg egy írható demópéldányt, vagy hozz létre új projektet a saját "
                                         "adataiddal."),
                          panel_));
  heading->addLayout(texts, 1);
  auto* close = new IconButton(QStringLiteral("close"), QStringLiteral("A demóválasztó bezárása"), panel_);
  close->setObjectName(QStringLiteral("ZorvekDemoSelectorClose"));
  // Rejecting leaves both result fields at their initial values: no key and no request for a new
  // project.
  connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
  heading->addWidget(close, 0, Qt::AlignTop);
  panel_layout->addLayout(heading);

  auto* scroll = new QScrollArea(panel_);
  scroll->setObjectName(QStringLiteral("ZorvekDemoSelectorScroll"));
  make_vertical_scroll(*scroll);
  auto* body = new QWidget(scroll);
  body->setObjectName(QStringLiteral("ZorvekDemoSelectorBody"));
  // The layout was created without a parent in the initializer list; from here on the body owns
  // it. It is kept as a member because arrange changes its direction later.
  body->setLayout(cards_);
  cards_->setContentsMargins(2, 2, 8, 8);
  cards_->setSpacing(14);
  DemoProjectCard* first = nullptr;
  for (const DemoDescriptor& demo : DEMO_CATALOG) {
    auto* card = new DemoProjectCard(demo, body);
    if (!first) first = card;
    connect(card, &DemoProjectCard::openRequested, this, [this](const QString& key) {
      // Both results are written before accept, which ends the dialog and lets the caller read
      // them. Each of the two handlers also resets the other's field, so an accepted dialog holds
      // either a key or the new-project request, not both.
      selected_demo_key_ = key;
      new_project_requested_ = false;
      accept();
    });
    cards_->addWidget(card);
  }
  auto* own = new NewProjectChoiceCard(body);
  connect(own, &NewProjectChoiceCard::createRequested, this, [this] {
    selected_demo_key_.reset();
    new_project_requested_ = true;
    accept();
  });
  cards_->addWidget(own);
  scroll->setWidget(body);
  panel_layout->addWidget(scroll, 1);
  // The keyboard starts on the first demo's button rather than on the close button; an empty
  // catalogue leaves the focus to Qt's default.
  if (first) first->open_button()->setFocus();
  fit_to_parent();
}

// The layout's direction is the only record of the mode, so this answer cannot drift from what is
// displayed.
bool DemoProjectSelectorDialog::stacked() const { return cards_->direction() == QBoxLayout::TopToBottom; }

// Covers the top-level window of the parent, frame included. Without a parent the dialog keeps its
// own size, and arrange then runs from resizeEvent alone.
void DemoProjectSelectorDialog::fit_to_parent() {
  QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
  if (!window || fitting_) return;
  // setGeometry can deliver a resize event before it returns. The flag makes resizeEvent skip its
  // own arrange and blocks re-entry here, so the panel is laid out once, with the final size.
  fitting_ = true;
  setGeometry(window->frameGeometry());
  arrange();
  fitting_ = false;
}

// Caps the panel at 1180 x 620 and otherwise leaves the overlay's margins free. A dialog 1300 wide
// gets the full 1180; at 1056 the panel is 1000 wide and the cards still stand side by side; at
// 1055 it is 999 and they stack. The lower bound of 1 keeps the size positive when the dialog is
// narrower than its margins: a width of 40 would otherwise give -16.
void DemoProjectSelectorDialog::arrange() {
  const int panel_width = std::min(1180, std::max(1, width() - 56));
  const int panel_height = std::min(620, std::max(1, height() - 56));
  panel_->setFixedSize(panel_width, panel_height);
  cards_->setDirection(panel_width < 1000 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void DemoProjectSelectorDialog::showEvent(QShowEvent* event) {
  // The parent may have moved or been resized since construction, so the geometry is taken again
  // before the dialog appears.
  fit_to_parent();
  QDialog::showEvent(event);
}

void DemoProjectSelectorDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Handles resizes that do not come from fit_to_parent, which arranges by itself afterwards.
  if (!fitting_) arrange();
}

}  // namespace zorvek
