#include "ui/output/output_center_page.h"

#include "domain/errors.h"
#include "domain/school_year.h"
#include "domain/user_failure_text.h"
#include "local_logging/library_log.h"
#include "ui/output/export_wizard_dialog.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/metric_card_layout.h"
#include "ui_system/components/named_label.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <unordered_map>

namespace zorvek {

namespace {

constexpr int CARD_IDS_ROLE = Qt::UserRole;
constexpr int MESSAGE_ROLE = Qt::UserRole + 1;
constexpr int EXPANDED_CHILDREN_MAX = 8;
const QString AWAITING_TITLE = QStringLiteral("Ellenőrzésre vár");
const QString AWAITING_DETAIL = QStringLiteral("A csak olvasható KRÉTA-ellenőrzés folyamatban.");
const QString EXPORT_TEXT = QStringLiteral("XLSX-fájl létrehozása");
const QString EXPORT_DESCRIPTION =
    QStringLiteral("KRÉTA-nak szánt XLSX-fájl mentési helyének kiválasztása és létrehozása.");
const QString OVERRIDE_TEXT = QStringLiteral("A felsorolt exporthibák ellenére is exportálok");
const QString NO_CHECK_RUN = QStringLiteral("—");
const QString UNREADABLE_STATE_TITLE = QStringLiteral("Az export állapota nem ellenőrizhető");

QDateEdit* validity_field(const QString& accessible_name, QWidget* parent) {
  auto* field = named(new QDateEdit(parent), QStringLiteral("ExportValidityDate"));
  field->setCalendarPopup(true);
  field->setDisplayFormat(QStringLiteral("yyyy. MM. dd."));
  field->setKeyboardTracking(false);
  field->setFixedWidth(176);
  field->setAccessibleName(accessible_name);
  return field;
}

// Sizes columns to their widest text. The header's own fitting leaves out the item padding and
// the selection border of the stylesheet, and cuts the texts it should fit.
void fit_columns_to_contents(QTreeWidget* tree, std::initializer_list<int> columns) {
  constexpr int ITEM_PADDING = 2 * 8 + 3 + 8;    // both sides, the selection border and some air
  constexpr int HEADER_PADDING = 2 * 9 + 8;
  const QFontMetrics items(tree->font());
  QFont header_font = tree->header()->font();
  header_font.setWeight(QFont::DemiBold);
  const QFontMetrics header(header_font);
  for (const int column : columns) {
    tree->header()->setSectionResizeMode(column, QHeaderView::Fixed);
    int width = header.horizontalAdvance(tree->headerItem()->text(column)) + HEADER_PADDING;
    // Long lists repeat few texts in these columns; each is measured once.
    QSet<QString> texts;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) texts.insert((*it)->text(column));
    for (const QString& text : texts) width = std::max(width, items.horizontalAdvance(text) + ITEM_PADDING);
    tree->setColumnWidth(column, width);
  }
}

QString count_text(const std::optional<int>& count) { return count ? QString::number(*count) : NO_CHECK_RUN; }

QString date_text(const std::optional<QDate>& date) { return date->toString(QStringLiteral("yyyy.MM.dd.")); }

QString validity_text(const RecentOutput& output) {
  if (!output.validity_start || !output.validity_end) return NO_CHECK_RUN;
  return date_text(output.validity_start) + QStringLiteral(" – ") + date_text(output.validity_end);
}

}  // namespace

// Names of the last snapshot by id, so that every card label is one look-up per part.
struct OutputCenterPage::CardLabels {
  std::unordered_map<QString, const SnapshotCard*> cards;
  QHash<QString, QString> subjects;
  QHash<QString, QString> classes;
  QHash<QString, QString> groups;
  QHash<QString, QString> teachers;
  QHash<QString, QString> days;
  QHash<QString, QString> slot_texts;  // the label, or "{n}. óra"
  std::unordered_map<QString, const SnapshotPlacement*> placements;  // the first of each card

  explicit CardLabels(const ExportSnapshot& snapshot) {
    const auto names = [](const std::vector<SnapshotEntity>& entities) {
      QHash<QString, QString> by_id;
      by_id.reserve(static_cast<qsizetype>(entities.size()));
      for (const SnapshotEntity& entity : entities) by_id.insert(entity.id, entity.name);
      return by_id;
    };
    subjects = names(snapshot.subjects);
    classes = names(snapshot.classes);
    groups = names(snapshot.groups);
    teachers = names(snapshot.teachers);
    for (const SnapshotDay& day : snapshot.days) days.insert(day.id, day.name);
    for (const SnapshotSlot& slot : snapshot.time_slots) {
      QString text = slot.label;
      if (text.isEmpty() && slot.lesson_number) text = QStringLiteral("%1. óra").arg(*slot.lesson_number);
      slot_texts.insert(slot.id, text);
    }
    for (const SnapshotCard& card : snapshot.cards) cards.emplace(card.id, &card);
    for (const SnapshotPlacement& placement : snapshot.placements) placements.emplace(placement.card_id, &placement);
  }

  QString label(const QString& card_id) const {
    const auto found = cards.find(card_id);
    if (found == cards.end()) return {};
    const SnapshotCard& card = *found->second;
    QString subject = card.title_override.trimmed();
    if (subject.isEmpty()) subject = subjects.value(card.subject_id);
    if (subject.isEmpty()) subject = QStringLiteral("Ismeretlen tantárgy");
    QString audience = card.group_id ? groups.value(*card.group_id) : QString();
    if (audience.isEmpty()) audience = classes.value(card.class_id);
    if (audience.isEmpty()) audience = QStringLiteral("Ismeretlen osztály vagy csoport");
    QStringList teacher_names;
    const QStringList teacher_ids = card.teacher_ids.isEmpty() ? QStringList{card.teacher_id} : card.teacher_ids;
    for (const QString& teacher_id : teacher_ids) {
      const QString name = teachers.value(teacher_id);
      if (!name.isEmpty()) teacher_names.append(name);
    }
    QString location = QStringLiteral("nincs elhelyezve");
    if (const auto placed = placements.find(card_id); placed != placements.end()) {
      QStringList parts;
      for (const QString& part : {days.value(placed->second->day_id), slot_texts.value(placed->second->slot_id)}) {
        if (!part.isEmpty()) parts.append(part);
      }
      location = parts.isEmpty() ? QStringLiteral("elhelyezve") : parts.join(QStringLiteral(" · "));
    }
    QStringList details;
    for (const QString& part : {audience, teacher_names.join(QStringLiteral(", ")), location}) {
      if (!part.isEmpty()) details.append(part);
    }
    return subject + QStringLiteral(" — ") + details.join(QStringLiteral(" · "));
  }
};

ReadinessTile::ReadinessTile(const QString& title, const QString& icon_kind, const QString& foreground,
                             const QString& background, const QString& explanation, QWidget* parent)
    : SummaryCard(parent), value_label_(nullptr), explanation_(explanation) {
  setProperty("metricCard", true);
  setToolTip(explanation);
  setAccessibleName(QStringLiteral("KRÉTA export állapot: %1").arg(title));
  value_label_ = lay_out_metric_card(*this, title, icon_kind, foreground, background);
}

void ReadinessTile::set_value(const QString& value) {
  value_label_->setText(value);
  setAccessibleDescription(value + QStringLiteral(". ") + explanation_);
}

QString ReadinessTile::value() const { return value_label_->text(); }

OutputCenterPage::OutputCenterPage(OutputCenterProviders providers, QWidget* parent)
    : QWidget(parent),
      scroll(new QScrollArea(this)),
      body(new QWidget()),
      no_project_banner(new WarningBanner(QStringLiteral("Az exporthoz előbb hozz létre vagy nyiss meg egy projektet."),
                                          body)),
      unsaved_banner(new InfoBanner(
          QStringLiteral("Az export a még nem mentett aktuális állapotból készül; a projektet nem módosítja."), body)),
      request_failure_banner(new ErrorBanner(QString(), body)),
      profile_selector(new ComboField(body)),
      start_date(validity_field(QStringLiteral("Érvényesség kezdete, kötelező"), body)),
      end_date(validity_field(QStringLiteral("Érvényesség vége, kötelező"), body)),
      date_error_banner(new WarningBanner(QStringLiteral("Az érvényesség kezdete nem lehet későbbi a végénél."), body)),
      date_info_banner(new InfoBanner(QStringLiteral("A megadott időszak eltér a projekt teljes tanévi időszakától. "
                                                     "Az exportálás megerősítése szükséges."),
                                      body)),
      range_confirmation(new SecondaryButton(QStringLiteral("Eltérő időszak jóváhagyása"), body)),
      state_title(named_label(AWAITING_TITLE, "ZorvekSectionTitle", body)),
      state_detail(named_label(AWAITING_DETAIL, "ZorvekHelperText", body, true)),
      issue_panel(new QWidget(body)),
      issue_tree(new QTreeWidget(issue_panel)),
      show_affected_button(new SecondaryButton(QStringLiteral("Érintett órák megmutatása"), issue_panel)),
      mapping_panel(new QWidget(body)),
      mapping_summary(named_label(QString(), "ZorvekHelperText", mapping_panel, true)),
      mapping_toggle(new SecondaryButton(QStringLiteral("Hozzárendelések megtekintése"), mapping_panel)),
      mapping_list(new QTreeWidget(mapping_panel)),
      override_box(new QCheckBox(OVERRIDE_TEXT, body)),
      problems_button(new SecondaryButton(QStringLiteral("Exporthibák részletei"), body)),
      export_button(new PrimaryButton(EXPORT_TEXT, body)),
      open_file_button(new SecondaryButton(QStringLiteral("Fájl megnyitása"), body)),
      open_folder_button(new SecondaryButton(QStringLiteral("Megjelenítés a mappában"), body)),
      recent_list(new QTreeWidget(body)),
      recent_hint(named_label(QStringLiteral("Még nem készült exportfájl."), "ZorvekHelperText", body)),
      providers_(std::move(providers)),
      expected_period_(calendar_year_validity_dates(QDate::currentDate().year())) {
  setObjectName(QStringLiteral("OutputCenterPage"));
  setAccessibleName(QStringLiteral("Export"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  scroll->setObjectName(QStringLiteral("OutputCenterScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  root->addWidget(scroll);

  body->setObjectName(QStringLiteral("OutputCenterBody"));
  body_layout_ = new QVBoxLayout(body);
  body_layout_->setSpacing(14);
  no_project_banner->hide();
  unsaved_banner->hide();
  body_layout_->addWidget(no_project_banner);
  body_layout_->addWidget(unsaved_banner);
  request_failure_banner->setObjectName(QStringLiteral("OutputRequestFailure"));
  request_failure_banner->hide();
  body_layout_->addWidget(request_failure_banner);
  body_layout_->addWidget(build_profile_card());
  body_layout_->addLayout(build_summary_row());
  body_layout_->addWidget(build_date_card());
  body_layout_->addWidget(build_readiness_card());
  body_layout_->addWidget(build_recent_card());
  body_layout_->addStretch(1);
  scroll->setWidget(body);

  start_date->setDate(expected_period_.first);
  end_date->setDate(expected_period_.second);
  connect_signals();
  apply_width_mode(1600);
  built_ = true;
  update_export_permission();
}

OutputCenterPage::~OutputCenterPage() = default;

QWidget* OutputCenterPage::build_profile_card() {
  auto* card = new SectionCard(body);
  auto* row = horizontal_box(card, {16, 14, 16, 14}, 18);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(3);
  texts->addWidget(named_label(QStringLiteral("Exportálandó órarend"), "ZorvekSectionTitle", card));
  texts->addWidget(named_label(QStringLiteral("Több órarendi profil esetén válaszd ki, melyik kerüljön a KRÉTA-fájlba."),
                               "ZorvekHelperText", card, true));
  row->addLayout(texts, 1);
  profile_selector->setParent(card);
  profile_selector->setAccessibleName(QStringLiteral("Exportálandó órarendi profil"));
  profile_selector->setMinimumWidth(320);
  profile_selector->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  profile_selector->setEnabled(false);
  row->addWidget(profile_selector, 0, Qt::AlignVCenter);
  return card;
}

QLayout* OutputCenterPage::build_summary_row() {
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  const struct {
    const char* key;
    QString title;
    QString icon;
    QString foreground;
    QString background;
    QString explanation;
  } tile_rows[] = {
      {"exportable", QStringLiteral("Exportálható órák"), QStringLiteral("export"), COLORS.teal_600, COLORS.selected,
       QStringLiteral("A ténylegesen létrehozható exportórasorok száma.")},
      {"affected", QStringLiteral("Érintett órakártyák"), QStringLiteral("calendar"), COLORS.blue_500,
       COLORS.selected_blue,
       QStringLiteral("Az exportot akadályozó okok által érintett egyedi órakártyák száma.")},
      {"blockers", QStringLiteral("Exportot akadályozó okok"), QStringLiteral("squares-four"), COLORS.purple_500,
       QStringLiteral("#F2EDFF"), QStringLiteral("A különálló exporthibák száma, nem az érintett órakártyáké.")},
      {"errors", QStringLiteral("Ellenőrzési hibák"), QStringLiteral("close"), COLORS.danger, COLORS.danger_surface,
       QStringLiteral("Az Ellenőrzések legutóbbi eredményének error súlyosságú problémái.")},
      {"warnings", QStringLiteral("Figyelmeztetések"), QStringLiteral("warning"), COLORS.recovery,
       COLORS.warning_surface, QStringLiteral("Az Ellenőrzések legutóbbi eredményének figyelmeztetései.")},
      {"suggestions", QStringLiteral("Javaslatok"), QStringLiteral("magic-wand"), COLORS.teal_600, COLORS.selected,
       QStringLiteral("Az Ellenőrzések legutóbbi eredményének javaslatai.")}};
  for (const auto& tile_row : tile_rows) {
    auto* tile = new ReadinessTile(tile_row.title, tile_row.icon, tile_row.foreground, tile_row.background,
                                   tile_row.explanation, body);
    row->addWidget(tile, 1);
    tiles.insert(QString::fromLatin1(tile_row.key), tile);
  }
  return row;
}

QWidget* OutputCenterPage::build_date_card() {
  auto* card = new SectionCard(body);
  auto* column = vertical_box(card, {16, 14, 16, 14}, 8);
  column->addWidget(named_label(QStringLiteral("Az órarend érvényességi időszaka"), "ZorvekSectionTitle", card));
  column->addWidget(named_label(QStringLiteral("Add meg, hogy az exportált órarend mettől meddig legyen érvényes. "
                                               "A két dátum minden létrehozott órasorba bekerül."),
                                "ZorvekHelperText", card, true));
  auto* row = new QHBoxLayout();
  row->setSpacing(12);
  auto* panel = named(new QFrame(card), QStringLiteral("ExportDateRangePanel"));
  panel->setFixedWidth(386);
  auto* fields = horizontal_box(panel, {12, 10, 12, 10}, 10);
  for (const auto& [text, field] : {std::pair{QStringLiteral("Érvényesség kezdete *"), start_date},
                                    std::pair{QStringLiteral("Érvényesség vége *"), end_date}}) {
    auto* group = vertical_box(nullptr, {0, 0, 0, 0}, 5);
    auto* label = named_label(text, "ExportDateFieldLabel", panel);
    label->setBuddy(field);
    field->setParent(panel);
    group->addWidget(label);
    group->addWidget(field);
    fields->addLayout(group);
  }
  row->addWidget(panel);
  row->addStretch(1);
  column->addLayout(row);
  date_error_banner->setParent(card);
  date_error_banner->setAccessibleName(QStringLiteral("Érvénytelen dátumtartomány"));
  date_error_banner->hide();
  column->addWidget(date_error_banner);
  date_info_banner->setParent(card);
  date_info_banner->hide();
  column->addWidget(date_info_banner);
  range_confirmation->setParent(card);
  range_confirmation->setCheckable(true);
  range_confirmation->setAccessibleName(QStringLiteral("Eltérő érvényességi időszak explicit jóváhagyása"));
  range_confirmation->hide();
  column->addWidget(range_confirmation, 0, Qt::AlignLeft);
  return card;
}

QWidget* OutputCenterPage::build_readiness_card() {
  auto* card = new SectionCard(body);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  state_title->setParent(card);
  state_detail->setParent(card);
  column->addWidget(state_title);
  column->addWidget(state_detail);

  issue_panel->setParent(card);
  issue_panel->setObjectName(QStringLiteral("ExportIssuePanel"));
  auto* issues = vertical_box(issue_panel, {0, 8, 0, 4}, 8);
  issues->addWidget(named_label(QStringLiteral("Mi akadályozza az exportot?"), "ZorvekSectionTitle", issue_panel));
  issue_tree->setObjectName(QStringLiteral("ExportIssueList"));
  issue_tree->setHeaderLabels({QStringLiteral("Probléma és érintett óra"), QStringLiteral("Érintett")});
  issue_tree->setAlternatingRowColors(true);
  issue_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  issue_tree->setMinimumHeight(150);
  issue_tree->setMaximumHeight(280);
  issue_tree->setAccessibleName(QStringLiteral("A KRÉTA-exportot akadályozó okok és az érintett órák"));
  issue_tree->header()->setStretchLastSection(false);
  issue_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  fit_columns_to_contents(issue_tree, {1});
  issues->addWidget(issue_tree);
  show_affected_button->set_icon_kind(QStringLiteral("calendar"));
  show_affected_button->setEnabled(false);
  show_affected_button->setAccessibleDescription(
      QStringLiteral("Megnyitja és kiemeli a kijelölt exporthiba érintett óráit az órarendben."));
  issues->addWidget(show_affected_button, 0, Qt::AlignLeft);
  issue_panel->hide();
  column->addWidget(issue_panel);

  mapping_panel->setParent(card);
  mapping_panel->setObjectName(QStringLiteral("KretaTargetMappingPanel"));
  auto* mappings = vertical_box(mapping_panel, {0, 8, 0, 4}, 8);
  auto* header = new QHBoxLayout();
  auto* header_texts = new QVBoxLayout();
  header_texts->addWidget(
      named_label(QStringLiteral("KRÉTA osztály- és csoport-hozzárendelések"), "ZorvekSectionTitle", mapping_panel));
  header_texts->addWidget(mapping_summary);
  header->addLayout(header_texts, 1);
  mapping_toggle->setCheckable(true);
  header->addWidget(mapping_toggle);
  mappings->addLayout(header);
  mapping_list->setObjectName(QStringLiteral("KretaTargetMappingList"));
  mapping_list->setHeaderLabels({QStringLiteral("Órakártya"), QStringLiteral("KRÉTA cél"), QStringLiteral("Hozzárendelés")});
  mapping_list->setRootIsDecorated(false);
  mapping_list->setAlternatingRowColors(true);
  mapping_list->setMinimumHeight(150);
  mapping_list->setMaximumHeight(260);
  mapping_list->header()->setStretchLastSection(false);
  mapping_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  fit_columns_to_contents(mapping_list, {1, 2});
  mapping_list->hide();
  mappings->addWidget(mapping_list);
  mapping_panel->hide();
  column->addWidget(mapping_panel);

  override_box->setParent(card);
  override_box->setObjectName(QStringLiteral("ExportCriticalOverride"));
  override_box->setFocusPolicy(Qt::TabFocus);
  override_box->setAccessibleDescription(QStringLiteral(
      "Engedélyezd a KRÉTA-nak szánt XLSX-fájl létrehozását az ismert exportot akadályozó hibák ellenére."));
  override_box->hide();
  column->addWidget(override_box);

  auto* actions = new QHBoxLayout();
  problems_button->setParent(card);
  problems_button->set_icon_kind(QStringLiteral("warning"));
  actions->addWidget(problems_button);
  actions->addStretch(1);
  // The export wizard sets up any output kind step by step; the window opens it.
  wizard_button = new SecondaryButton(QStringLiteral("Varázsló"), card);
  wizard_button->set_icon_kind(QStringLiteral("magic-wand"));
  wizard_button->setAccessibleDescription(QStringLiteral("Kimenet beállítása lépésről lépésre"));
  auto* wizard_menu = new QMenu(wizard_button);
  for (const ExportKind kind : {ExportKind::HumanXlsx, ExportKind::Pdf, ExportKind::KretaTimetableXlsx,
                                ExportKind::PrintPreview, ExportKind::Print}) {
    connect(wizard_menu->addAction(export_kind_title(kind)), &QAction::triggered, this,
            [this, kind] { run_guarded("OutputCenterPage::wizard", [this, kind] { emit wizardRequested(kind); }); });
  }
  wizard_button->setMenu(wizard_menu);
  actions->addWidget(wizard_button);
  export_button->setParent(card);
  export_button->set_icon_kind(QStringLiteral("export"));
  export_button->setAccessibleDescription(EXPORT_DESCRIPTION);
  actions->addWidget(export_button);
  column->addLayout(actions);
  return card;
}

QWidget* OutputCenterPage::build_recent_card() {
  auto* card = new SectionCard(body);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  auto* header = new QHBoxLayout();
  header->addWidget(named_label(QStringLiteral("Most létrehozott exportfájlok"), "ZorvekSectionTitle", card));
  header->addStretch(1);
  for (auto [button, icon] : {std::pair{open_file_button, "external"}, std::pair{open_folder_button, "folder"}}) {
    button->setParent(card);
    button->set_icon_kind(QString::fromLatin1(icon));
    button->setEnabled(false);
    header->addWidget(button);
  }
  column->addLayout(header);
  recent_list->setParent(card);
  recent_list->setObjectName(QStringLiteral("OutputRecentList"));
  recent_list->setRootIsDecorated(false);
  recent_list->setUniformRowHeights(true);
  recent_list->setSelectionMode(QAbstractItemView::SingleSelection);
  recent_list->setAccessibleName(QStringLiteral("Most létrehozott KRÉTA-exportfájlok"));
  recent_list->setMinimumHeight(118);
  recent_list->setHeaderLabels({QStringLiteral("Fájlnév"), QStringLiteral("Érvényesség"), QStringLiteral("Elkészült"),
                                QStringLiteral("Sorok"), QStringLiteral("Állapot"), QStringLiteral("Művelet")});
  QHeaderView* columns = recent_list->header();
  columns->setStretchLastSection(false);
  columns->setSectionResizeMode(0, QHeaderView::Stretch);
  columns->setSectionResizeMode(1, QHeaderView::Interactive);
  recent_list->setColumnWidth(1, 190);
  fit_columns_to_contents(recent_list, {2, 3, 4, 5});
  recent_list->hide();
  column->addWidget(recent_list);
  recent_hint->setParent(card);
  recent_hint->setAlignment(Qt::AlignCenter);
  column->addWidget(recent_hint);
  return card;
}

void OutputCenterPage::connect_signals() {
  const auto permission = guarded("OutputCenterPage::permission", [this] { update_export_permission(); });
  connect(start_date, &QDateEdit::dateChanged, this, permission);
  connect(end_date, &QDateEdit::dateChanged, this, permission);
  connect(override_box, &QCheckBox::toggled, this, permission);
  connect(range_confirmation, &QPushButton::toggled, this, permission);
  connect(profile_selector, &QComboBox::currentIndexChanged, this,
          guarded("OutputCenterPage::profile", [this] { profile_changed(); }));
  connect(issue_tree, &QTreeWidget::currentItemChanged, this,
          guarded("OutputCenterPage::issue", [this] { update_affected_button(); }));
  connect(issue_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    run_guarded("OutputCenterPage::issueOpened", [this, item] { request_affected_lessons(item); });
  });
  connect(show_affected_button, &QPushButton::clicked, this, guarded("OutputCenterPage::affected", [this] {
            request_affected_lessons(issue_tree->currentItem());
          }));
  connect(mapping_toggle, &QPushButton::toggled, this, [this](bool shown) {
    run_guarded("OutputCenterPage::mappingToggle", [this, shown] {
      mapping_list->setVisible(shown);
      mapping_toggle->setText(shown ? QStringLiteral("Hozzárendelések elrejtése")
                                    : QStringLiteral("Hozzárendelések megtekintése"));
    });
  });
  connect(mapping_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    run_guarded("OutputCenterPage::mappingOpened", [this, item] {
      emit affectedLessonsRequested({item->data(0, CARD_IDS_ROLE).toString()}, item->data(0, MESSAGE_ROLE).toString());
    });
  });
  connect(problems_button, &QPushButton::clicked, this,
          guarded("OutputCenterPage::problems", [this] { show_problem_details(); }));
  connect(export_button, &QPushButton::clicked, this, guarded("OutputCenterPage::export", [this] { request_export(); }));
  connect(recent_list, &QTreeWidget::currentItemChanged, this,
          guarded("OutputCenterPage::recent", [this] { update_recent_buttons(); }));
  connect(recent_list, &QTreeWidget::itemDoubleClicked, this,
          guarded("OutputCenterPage::recentOpened", [this] { open_recent(false); }));
  connect(open_file_button, &QPushButton::clicked, this,
          guarded("OutputCenterPage::openFile", [this] { open_recent(false); }));
  connect(open_folder_button, &QPushButton::clicked, this,
          guarded("OutputCenterPage::openFolder", [this] { open_recent(true); }));
}

void OutputCenterPage::refresh(const OutputCenterRefresh& request) {
  std::optional<ExportSnapshot> snapshot = request.snapshot;
  if (!snapshot && providers_.snapshot) {
    try {
      snapshot = providers_.snapshot();
    } catch (...) {
      show_provider_failure(std::current_exception());
      return;
    }
  }
  has_active_project_ = request.has_active_project.value_or(snapshot.has_value());
  no_project_banner->setVisible(!has_active_project_);
  unsaved_banner->setVisible(has_active_project_ && snapshot && snapshot->dirty);
  if (!has_active_project_) {
    export_button->setEnabled(false);
    return;
  }
  if (snapshot) {
    last_snapshot_ = std::move(snapshot);
    // The labels point into the stored snapshot.
    card_labels_ = std::make_unique<const CardLabels>(*last_snapshot_);
    apply_school_year_defaults(*last_snapshot_);
    fill_profiles(*last_snapshot_);
  }
  std::optional<ExportPreflightResult> result = request.preflight;
  if (!result && providers_.preflight) {
    result = ask_preflight();
    if (!result) return;
  }
  if (result) {
    set_preflight(*result);
  } else {
    fill_issue_tree(nullptr);
    set_readiness(readiness_without_preflight());
  }
  update_export_permission();
}

std::optional<ExportPreflightResult> OutputCenterPage::ask_preflight() {
  try {
    const auto [start, end] = selected_validity();
    return providers_.preflight(start, end, selected_profile_id());
  } catch (...) {
    show_provider_failure(std::current_exception());
    return std::nullopt;
  }
}

void OutputCenterPage::show_provider_failure(std::exception_ptr error) {
  provider_failure_ = user_failure_text(error);
  qCCritical(library_log).noquote() << "OutputCenterPage provider" << provider_failure_;
  {
    const QSignalBlocker blocker(override_box);
    override_box->setChecked(false);
  }
  override_box->hide();
  fill_issue_tree(nullptr);
  mapping_panel->hide();
  problems_button->hide();
  state_title->setText(UNREADABLE_STATE_TITLE);
  state_detail->setText(provider_failure_);
  update_export_permission();
}

OutputReadiness OutputCenterPage::readiness_without_preflight() const {
  OutputReadiness readiness{.dirty = last_snapshot_ && last_snapshot_->dirty};
  set_check_counts(readiness);
  return readiness;
}

void OutputCenterPage::set_check_counts(OutputReadiness& readiness) const {
  std::optional<ProjectCheckState> state;
  if (providers_.check_state) state = providers_.check_state();
  if (!state || !state->last_run_at || state->last_run_at->isEmpty()) {
    readiness.check_errors = readiness.check_warnings = readiness.check_suggestions = std::nullopt;
    return;
  }
  readiness.check_errors = state->last_error_count;
  readiness.check_warnings = state->last_warning_count;
  readiness.check_suggestions = state->last_suggestion_count;
}

void OutputCenterPage::apply_school_year_defaults(const ExportSnapshot& snapshot) {
  std::pair<QDate, QDate> expected;
  try {
    expected = school_year_validity_dates(snapshot.school_year);
  } catch (const ValidationError&) {
    expected = calendar_year_validity_dates(QDate::currentDate().year());
  }
  if (expected == expected_period_ && start_date->date().isValid()) return;
  expected_period_ = expected;
  const QSignalBlocker start_blocker(start_date);
  const QSignalBlocker end_blocker(end_date);
  start_date->setDate(expected.first);
  end_date->setDate(expected.second);
}

void OutputCenterPage::fill_profiles(const ExportSnapshot& snapshot) {
  QString wanted = selected_profile_id();
  if (wanted.isEmpty()) wanted = snapshot.selected_profile_id;
  filling_profiles_ = true;
  profile_selector->clear();
  for (const SnapshotProfile& profile : snapshot.profiles) {
    if (profile.active) profile_selector->addItem(profile.name, profile.id);
  }
  const int wanted_index = profile_selector->findData(wanted);
  profile_selector->setCurrentIndex(wanted_index >= 0 ? wanted_index : (profile_selector->count() > 0 ? 0 : -1));
  profile_selector->setEnabled(profile_selector->count() > 1);
  filling_profiles_ = false;
}

void OutputCenterPage::profile_changed() {
  if (filling_profiles_ || !has_active_project_) return;
  if (providers_.preflight) {
    const std::optional<ExportPreflightResult> result = ask_preflight();
    if (!result) return;
    set_preflight(*result);
  }
  update_export_permission();
}

void OutputCenterPage::set_preflight(const ExportPreflightResult& result) {
  const std::vector<ExportPreflightIssue> overridable = result.overridable_blockers();
  OutputReadiness readiness{.exportable_rows = result.placed_rows,
                            .blockers = static_cast<int>(result.blockers().size()),
                            .affected_cards = static_cast<int>(result.affected_card_ids().size()),
                            .overridable_blockers = static_cast<int>(overridable.size()),
                            .non_overridable_blockers = static_cast<int>(result.non_overridable_blockers().size()),
                            .warnings = static_cast<int>(result.warnings().size()),
                            .dirty = !unsaved_banner->isHidden()};
  for (const ExportPreflightIssue& issue : overridable) readiness.overridable_blocker_messages.append(issue.message);
  set_check_counts(readiness);
  showing_preflight_ = true;
  set_readiness(readiness);
  showing_preflight_ = false;
  fill_issue_tree(&result);
  fill_mapping_list(result);
}

void OutputCenterPage::set_readiness(const OutputReadiness& readiness) {
  provider_failure_.clear();
  if (!showing_preflight_) fill_issue_tree(nullptr);
  {
    const QSignalBlocker blocker(override_box);
    override_box->setChecked(false);
  }
  tiles.value(QStringLiteral("exportable"))->set_value(QString::number(readiness.exportable_rows));
  tiles.value(QStringLiteral("affected"))->set_value(QString::number(readiness.affected_cards));
  tiles.value(QStringLiteral("blockers"))->set_value(QString::number(readiness.blockers));
  tiles.value(QStringLiteral("errors"))->set_value(count_text(readiness.check_errors));
  tiles.value(QStringLiteral("warnings"))->set_value(count_text(readiness.check_warnings));
  tiles.value(QStringLiteral("suggestions"))->set_value(count_text(readiness.check_suggestions));
  unsaved_banner->setVisible(has_active_project_ && readiness.dirty);

  const bool blocked = readiness.blocked();
  const bool override_allowed = readiness.override_allowed();
  override_box->setVisible(override_allowed);
  override_box->setEnabled(override_allowed);
  if (override_allowed) {
    override_box->setText(OVERRIDE_TEXT);
    override_box->setToolTip(readiness.overridable_blocker_messages.mid(0, 3).join(QLatin1Char('\n')));
    override_box->setAccessibleDescription(QStringLiteral(
        "Bekapcsolva kifejezetten engedélyezi az Excel-exportot a felsorolt órarendi és adatminőségi hibák "
        "ellenére. A jelölőnégyzetet az export előtt kézzel kell bejelölni."));
  }
  const int check_errors = readiness.check_errors.value_or(0);
  if (!blocked && check_errors > 0) {
    // The export may go ahead, but the page must not call the timetable sound beside the
    // check's own count of errors.
    state_title->setText(QStringLiteral("Az export indítható, de az ellenőrzés hibát talált"));
    state_detail->setText(QStringLiteral("%1 óra exportálható. Az Ellenőrzések legutóbbi eredményében %2 hiba van.")
                              .arg(QString::number(readiness.exportable_rows), QString::number(check_errors)));
  } else if (!blocked) {
    state_title->setText(QStringLiteral("Minden kötelező ellenőrzés rendben"));
    state_detail->setText(QStringLiteral("%1 óra exportálható.").arg(readiness.exportable_rows));
  } else if (override_allowed) {
    state_title->setText(QStringLiteral("Az export csak kifejezett megerősítéssel indítható"));
    state_detail->setText(
        QStringLiteral("%1 órakártyát %2 exporthiba érint.").arg(QString::number(readiness.affected_cards),
                                                                 QString::number(readiness.blockers)));
  } else {
    state_title->setText(QStringLiteral("Az export jelenleg nem indítható"));
    state_detail->setText(QStringLiteral("%1 órakártyát %2 exporthiba érint; %3 hiba nem bírálható felül.")
                              .arg(QString::number(readiness.affected_cards), QString::number(readiness.blockers),
                                   QString::number(readiness.non_overridable_blockers)));
  }
  problems_button->setVisible(blocked || readiness.warnings > 0);
  problems_button->setText(blocked ? QStringLiteral("Exporthibák részletei") : QStringLiteral("Ellenőrzések megnyitása"));
  preflight_blocked_ = blocked;
  override_allowed_ = override_allowed;
  export_button->setProperty("preflightBlocked", blocked);
  export_button->setProperty("preflightOverrideAllowed", override_allowed);
  update_export_permission();
}

void OutputCenterPage::fill_issue_tree(const ExportPreflightResult* result) {
  issue_tree->setUpdatesEnabled(false);
  issue_tree->clear();
  const std::vector<ExportPreflightIssue> blockers = result ? result->blockers() : std::vector<ExportPreflightIssue>{};
  for (const ExportPreflightIssue& blocker : blockers) {
    QStringList card_ids;
    for (const QString& card_id : blocker.affected_card_ids) {
      if (!card_ids.contains(card_id)) card_ids.append(card_id);
    }
    auto* row = new QTreeWidgetItem(issue_tree, {blocker.message, card_ids.isEmpty()
                                                                      ? QStringLiteral("A teljes export")
                                                                      : QStringLiteral("%1 óra").arg(card_ids.size())});
    row->setData(0, CARD_IDS_ROLE, card_ids);
    row->setData(0, MESSAGE_ROLE, blocker.message);
    row->setToolTip(0, blocker.message);
    if (card_labels_) {
      for (const QString& card_id : card_ids) {
        const QString label = card_labels_->label(card_id);
        if (label.isEmpty()) continue;
        auto* child = new QTreeWidgetItem(row, {label, QStringLiteral("1 óra")});
        child->setData(0, CARD_IDS_ROLE, QStringList{card_id});
        child->setData(0, MESSAGE_ROLE, blocker.message);
        child->setToolTip(0, label);
      }
    }
    row->setExpanded(row->childCount() >= 1 && row->childCount() <= EXPANDED_CHILDREN_MAX);
  }
  fit_columns_to_contents(issue_tree, {1});
  issue_tree->setUpdatesEnabled(true);
  issue_panel->setVisible(!blockers.empty());
  issue_tree->setAccessibleDescription(
      blockers.empty() ? QStringLiteral("Nincs exportot akadályozó ok.")
                       : QStringLiteral("%1 exportot akadályozó ok. A sorok lenyitásával az érintett órák név szerint "
                                        "láthatók.")
                             .arg(blockers.size()));
  if (!blockers.empty()) issue_tree->setCurrentItem(issue_tree->topLevelItem(0));
  update_affected_button();
}

void OutputCenterPage::fill_mapping_list(const ExportPreflightResult& result) {
  int to_classes = 0;
  int to_groups = 0;
  int to_review = 0;
  mapping_list->setUpdatesEnabled(false);
  mapping_list->clear();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(result.kreta_target_mappings.size()));
  for (const KretaTargetMapping& mapping : result.kreta_target_mappings) {
    const bool group = mapping.target_kind == u"group";
    (group ? to_groups : to_classes) += 1;
    if (!mapping.consistent) ++to_review;
    QString label = card_labels_ ? card_labels_->label(mapping.card_id) : QString();
    if (label.isEmpty()) label = mapping.card_id;
    auto* row = new QTreeWidgetItem({label,
                                     (group ? QStringLiteral("Csoport") : QStringLiteral("Osztály")) +
                                         QStringLiteral(": ") + mapping.target_name,
                                     mapping.consistent ? QStringLiteral("Rendben") : QStringLiteral("Ellenőrzendő")});
    if (!mapping.consistent) row->setForeground(2, QColor(COLORS.danger));
    row->setData(0, CARD_IDS_ROLE, mapping.card_id);
    row->setData(0, MESSAGE_ROLE, mapping.note_hu);
    row->setToolTip(0, mapping.note_hu);
    rows.append(row);
  }
  mapping_list->addTopLevelItems(rows);
  fit_columns_to_contents(mapping_list, {1, 2});
  mapping_list->setUpdatesEnabled(true);
  QString summary = QStringLiteral("%1 órakártya osztályhoz, %2 csoporthoz kerül.")
      .arg(QString::number(to_classes), QString::number(to_groups));
  summary += to_review > 0 ? QStringLiteral(" %1 hozzárendelést ellenőrizni kell.").arg(to_review)
                           : QStringLiteral(" Minden hozzárendelés egyértelmű.");
  mapping_summary->setText(summary);
  mapping_panel->setVisible(!rows.isEmpty());
  if (rows.isEmpty()) mapping_toggle->setChecked(false);
}

void OutputCenterPage::update_affected_button() {
  const QTreeWidgetItem* current = issue_tree->currentItem();
  show_affected_button->setEnabled(current != nullptr && !current->data(0, CARD_IDS_ROLE).toStringList().isEmpty());
}

void OutputCenterPage::request_affected_lessons(const QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const QStringList card_ids = item->data(0, CARD_IDS_ROLE).toStringList();
  if (card_ids.isEmpty()) return;
  emit affectedLessonsRequested(card_ids, item->data(0, MESSAGE_ROLE).toString());
}

void OutputCenterPage::update_export_permission() {
  if (!built_) return;
  const auto [start, end] = selected_validity();
  const bool valid = start.isValid() && end.isValid() && start <= end;
  const bool unusual = valid && (start != expected_period_.first || end != expected_period_.second);
  date_error_banner->setVisible(!valid);
  date_info_banner->setVisible(unusual);
  range_confirmation->setVisible(unusual);
  if (!unusual) {
    const QSignalBlocker blocker(range_confirmation);
    range_confirmation->setChecked(false);
  }
  const bool cleared = !preflight_blocked_ || (override_allowed_ && override_box->isChecked());
  export_button->setEnabled(has_active_project_ && provider_failure_.isEmpty() && valid && cleared &&
                            (!unusual || range_confirmation->isChecked()));
  export_button->setText(EXPORT_TEXT);
  export_button->setAccessibleDescription(
      preflight_blocked_ && override_allowed_
          ? QStringLiteral("A hibák ellenére történő exportálás jelölőnégyzetének bekapcsolása után létrehozza a "
                           "KRÉTA-nak szánt XLSX-fájlt.")
          : EXPORT_DESCRIPTION);
}

void OutputCenterPage::show_problem_details() {
  if (issue_panel->isHidden()) {
    emit problemsRequested();
    return;
  }
  if (issue_tree->currentItem() == nullptr && issue_tree->topLevelItemCount() > 0) {
    issue_tree->setCurrentItem(issue_tree->topLevelItem(0));
  }
  scroll->ensureWidgetVisible(issue_panel, 0, 16);
  issue_tree->setFocus(Qt::OtherFocusReason);
}

void OutputCenterPage::request_export() {
  if (!export_button->isEnabled()) return;
  const auto [start, end] = selected_validity();
  // A receiver that refuses the request in its own slot must not take the page down with it.
  try {
    request_failure_banner->hide();
    emit exportRequested(start, end, override_box->isChecked(), selected_profile_id());
  } catch (...) {
    request_failure_banner->setText(user_failure_text(std::current_exception()));
    request_failure_banner->show();
    qCCritical(library_log).noquote() << "OutputCenterPage export request" << request_failure_banner->text();
  }
}

RecentOutput OutputCenterPage::add_recent_output(const ExportResult& result, ExportKind kind,
                                                 std::optional<QDate> validity_start,
                                                 std::optional<QDate> validity_end) {
  return add_recent_output(recent_output_from_result(result, kind, std::nullopt, validity_start, validity_end));
}

RecentOutput OutputCenterPage::add_recent_output(const RecentOutput& output) {
  recent_outputs_.insert(recent_outputs_.begin(), output);
  auto* row = new QTreeWidgetItem({QFileInfo(output.path).fileName(), validity_text(output),
                                   output.completed_at.toString(QStringLiteral("yyyy.MM.dd. HH:mm")),
                                   QString::number(output.rows), output.status, QStringLiteral("Megnyitás")});
  row->setToolTip(0, output.path);
  row->setData(0, Qt::UserRole, output.path);
  recent_list->insertTopLevelItem(0, row);
  fit_columns_to_contents(recent_list, {2, 3, 4, 5});
  recent_hint->hide();
  recent_list->show();
  recent_list->setCurrentItem(row);
  update_recent_buttons();
  return output;
}

void OutputCenterPage::update_recent_buttons() {
  const bool current = recent_list->currentItem() != nullptr;
  open_file_button->setEnabled(current);
  open_folder_button->setEnabled(current);
}

void OutputCenterPage::open_recent(bool folder) {
  const QTreeWidgetItem* current = recent_list->currentItem();
  if (current == nullptr) return;
  const QString path = current->data(0, Qt::UserRole).toString();
  if (folder) {
    emit openOutputFolderRequested(path);
  } else {
    emit openOutputRequested(path);
  }
}

std::pair<QDate, QDate> OutputCenterPage::selected_validity() const { return {start_date->date(), end_date->date()}; }

QString OutputCenterPage::selected_profile_id() const { return profile_selector->currentData().toString(); }

void OutputCenterPage::apply_width_mode(int width) {
  const int margin = responsive_policy.page_margin(width);
  body_layout_->setContentsMargins(margin, 14, margin, 18);
  const bool compact = responsive_policy.is_compact(width);
  recent_list->setColumnHidden(2, compact);
  recent_list->setColumnHidden(4, compact);
}

void OutputCenterPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  run_guarded("OutputCenterPage::resizeEvent", [this] { apply_width_mode(width()); });
}

}  // namespace zorvek
