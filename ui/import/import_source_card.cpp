/*
 * Turns what a card carries, a contract or a start path, into its wording, its accent colour and
 * its click behaviour. The constructor asks copy_for once for the texts that depend on the choice,
 * lays the widgets out from top to bottom, and then wires the button only if the choice is a
 * contract. A start path therefore gets the same look but no request of its own. The same contract
 * comparison decides both the wording and the style property, so the two agree on what counts as a
 * teaching-assignment card.
 */
#include "ui/import/import_source_card.h"

#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/icon_widgets.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// The texts and colour that follow from what a card carries.
struct CardCopy {
  // copy_for fills these by position, so a field added or moved here must be matched in each of
  // its return statements; they are nearly all QString, and the compiler would not notice a swap.
  QString eyebrow;
  QString badge;
  QString badge_accessible_name;
  QString trust;
  QString icon_colour;
  QString accessible_name;  // "%1" is the title
};

const QString XLSX_ONLY = QStringLiteral("Támogatott formátum: XLSX");
const QString CLIPBOARD_AND_XLSX = QStringLiteral("Támogatott források: vágólap és XLSX");
const QString ONLY_EXCEPTIONS = QStringLiteral("Csak a kivételek igényelnek döntést");
const QString PREVIEW_FIRST = QStringLiteral("Előnézet a projekt módosítása előtt");
const QString FILE_NAME = QStringLiteral("%1 importálása .xlsx fájlból");
const QString PATH_NAME = QStringLiteral("%1 importút");

CardCopy copy_for(const ImportSourceChoice& choice) {
  // The start paths are settled first and both leave the function inside this block. Only then is
  // std::get on the contract below sure to find one; for a path it would throw.
  if (const auto* path = std::get_if<ImportStartPath>(&choice)) {
    if (*path == ImportStartPath::Quick) {
      return {QStringLiteral("GYORS BEVITEL"), QStringLiteral("Ctrl+V / .xlsx"), CLIPBOARD_AND_XLSX, ONLY_EXCEPTIONS,
              COLORS.teal_700, PATH_NAME};
    }
    return {QStringLiteral("ÖSSZETETT PROJEKT"), QStringLiteral("Minden forrás"), CLIPBOARD_AND_XLSX, PREVIEW_FIRST,
            COLORS.teal_700, PATH_NAME};
  }
  if (is_teaching_assignment_contract(std::get<SourceContractId>(choice))) {
    return {QStringLiteral("AJÁNLOTT · MINDEN EGYBEN"), QStringLiteral("TTF .xlsx"), XLSX_ONLY, ONLY_EXCEPTIONS,
            COLORS.blue_600, FILE_NAME};
  }
  return {QStringLiteral("TÖRZSADAT"), QStringLiteral(".xlsx"), XLSX_ONLY, PREVIEW_FIRST, COLORS.teal_700, FILE_NAME};
}

// False for a start path as well as for any other contract, so the quick and detailed cards are
// styled with "master".
bool carries_assignment(const ImportSourceChoice& choice) {
  const auto* contract = std::get_if<SourceContractId>(&choice);
  return contract != nullptr && is_teaching_assignment_contract(*contract);
}

}  // namespace

bool is_teaching_assignment_contract(const SourceContractId& contract) {
  return contract == KRETA_TEACHING_ASSIGNMENTS_V1.contract_id;
}

ImportSourceCard::ImportSourceCard(ImportSourceChoice carried, const QString& title, const QString& description,
                                   const QString& icon_kind, int sequence, QWidget* parent)
    : ActionCard(parent),
      contract(std::move(carried)),
      button(new PrimaryButton(QStringLiteral("XLSX-fájl kiválasztása"), this)),
      eyebrow(plain_label(QStringLiteral("ImportSourceEyebrow"), this)),
      title_label(plain_label(QStringLiteral("ZorvekSectionTitle"), this)),
      sequence_label(plain_label(QStringLiteral("ImportSourceSequence"), this)),
      format_badge(plain_label(QStringLiteral("ImportFormatBadge"), this)),
      description_label(plain_label(QStringLiteral("ImportSourceDescription"), this)),
      trust_label(plain_label(QStringLiteral("ImportSourceTrust"), this)) {
  // Reads the member and not the parameter, which was moved from in the initialiser list.
  const CardCopy copy = copy_for(contract);
  setObjectName(QStringLiteral("ImportSourceCard"));
  setProperty("sourceKind", carries_assignment(contract) ? QStringLiteral("assignment") : QStringLiteral("master"));
  setAccessibleName(copy.accessible_name.arg(title));
  // Fixed vertically, the card keeps its own height when its row has more room, while its width
  // follows the column.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumHeight(194);

  auto* layout = vertical_box(this, {18, 16, 18, 15}, 10);

  auto* heading = new QHBoxLayout();
  heading->setSpacing(11);
  auto* icon_surface = named(new QFrame(this), QStringLiteral("ImportSourceIconSurface"));
  icon_surface->setFixedSize(48, 48);
  auto* surface_layout = new QVBoxLayout(icon_surface);
  surface_layout->setContentsMargins(0, 0, 0, 0);
  auto* icon = plain_label(QStringLiteral("ImportSourceIcon"), icon_surface);
  show_centred_icon(icon, zorvek_icon(icon_kind, IconRole::Illustration, copy.icon_colour), 38, 30);
  surface_layout->addWidget(icon, 0, Qt::AlignCenter);
  heading->addWidget(icon_surface);

  auto* title_column = new QVBoxLayout();
  title_column->setSpacing(2);
  eyebrow->setText(copy.eyebrow);
  title_label->setText(title);
  title_column->addWidget(eyebrow);
  title_column->addWidget(title_label);
  heading->addLayout(title_column, 1);

  // Pads to two digits in base ten: 3 becomes "03", while 12 stays "12". The accessible name uses
  // the same padded number.
  const QString number = QStringLiteral("%1").arg(sequence, 2, 10, QLatin1Char('0'));
  sequence_label->setText(number);
  sequence_label->setAccessibleName(QStringLiteral("%1. importforrás").arg(number));
  heading->addWidget(sequence_label, 0, Qt::AlignTop);
  format_badge->setText(copy.badge);
  format_badge->setAccessibleName(copy.badge_accessible_name);
  heading->addWidget(format_badge, 0, Qt::AlignTop);
  layout->addLayout(heading);

  description_label->setText(description);
  description_label->setWordWrap(true);
  description_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(description_label);
  // Takes up the height a short description leaves, which keeps the trust row and the button at
  // the bottom edge of cards of equal height.
  layout->addStretch();

  auto* trust_row = new QHBoxLayout();
  trust_row->setSpacing(6);
  auto* check = new QLabel(this);
  show_centred_icon(check, zorvek_icon(QStringLiteral("check"), IconRole::Status, COLORS.teal_700), 17, 15);
  // The check mark is only a picture, so a screen reader gets its meaning from this name.
  check->setAccessibleName(QStringLiteral("Biztonságos előnézet"));
  trust_row->addWidget(check);
  trust_label->setText(copy.trust);
  trust_row->addWidget(trust_label);
  trust_row->addStretch();
  layout->addLayout(trust_row);

  button->set_icon_kind(QStringLiteral("open"));
  button->setToolTip(QStringLiteral("%1 XLSX-fájl kiválasztása").arg(title));
  button->setAccessibleDescription(QStringLiteral("Kizárólag biztonságosan ellenőrzött .xlsx fájl választható."));
  layout->addWidget(button);

  // The lambda holds its own copy of the contract, since the pointer exists only within this
  // block. A path card skips the block and its request_connection_ stays empty.
  if (const auto* source = std::get_if<SourceContractId>(&contract)) {
    request_connection_ = connect(button, &QPushButton::clicked, this, [this, source = *source] {
      run_guarded("ImportSourceCard::requested", [&] { emit requested(source); });
    });
  }
}

// Drops just this one connection, so handlers that others attached to the button's click stay in
// place. On a path card, or when called a second time, there is nothing to disconnect and the call
// has no effect.
void ImportSourceCard::detach_button_from_request() { disconnect(request_connection_); }

}  // namespace zorvek
