/*
 * Shows what is known of the checked workbook and works out which filled source fields the project
 * will not store. The constructor reads the session once: the notice is computed first and kept as
 * text, then the title, the subtitle and the card of file details are built. Nothing is refreshed
 * later, so another session needs another page. The two free functions do not depend on the page
 * and can be called without it.
 */
#include "ui/import/master_data_file_page.h"

#include "importing/services/master_data_review_session.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/named_label.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace zorvek {

namespace {

using LabelledFields = std::vector<std::pair<QString, QString>>;

// Pairs the payload key of a field with its Hungarian label for the notice. The tables are static,
// so the returned reference outlives the call; other contracts than these two get the shared empty
// table and so no notice.
const LabelledFields& labelled_fields(const MasterDataSourceContract& contract) {
  static const LabelledFields subjects{
      {QStringLiteral("category"), QStringLiteral("tantárgykategória")},
      {QStringLiteral("primary_subject"), QStringLiteral("főtantárgy-jelölés")},
      {QStringLiteral("related_primary_subject"), QStringLiteral("kapcsolódó főtantárgy")},
      {QStringLiteral("practical"), QStringLiteral("gyakorlati tárgy jelölése")},
      {QStringLiteral("excluded_from_average"), QStringLiteral("átlagszámítási jelölés")},
      {QStringLiteral("assessment_restriction"), QStringLiteral("értékelési korlátozás")},
  };
  static const LabelledFields rooms{
      {QStringLiteral("site_hint"), QStringLiteral("forrásbeli működési hely")},
      {QStringLiteral("capacity"), QStringLiteral("befogadóképesség")},
      {QStringLiteral("active_state"), QStringLiteral("aktív jelölés")},
  };
  static const LabelledFields none;
  if (contract == SUBJECTS_V1) return subjects;
  if (contract == ROOMS_V1) return rooms;
  return none;
}

QLabel* value_label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

// Gathers the payload keys that carry a value in at least one record, then keeps those the
// contract's table lists. If 1 of 200 rooms has a capacity, that field is named, and named once.
QString unsupported_fields_notice(const ImportReviewSession& session) {
  QSet<QString> filled;
  for (const ParsedRecord& record : session.parse_result().records) {
    for (const auto& [key, value] : record.payload) {
      // A key alone is not enough: a cell without a value, or one whose text is empty, does not
      // count as filled.
      if (!std::holds_alternative<std::monostate>(value) && !scalar_text(value).isEmpty()) filled.insert(key);
    }
  }
  QStringList labels;
  // Walks the table rather than the set, because a QSet has no fixed order and the labels would
  // change places between runs.
  for (const auto& [key, label] : labelled_fields(session.contract())) {
    if (filled.contains(key)) labels << label;
  }
  if (labels.isEmpty()) return {};
  return QStringLiteral("A fájl támogatott, de a jelenlegi projektséma nem tárolja automatikusan ezeket a mezőket: ") +
         labels.join(QStringLiteral(", ")) + QStringLiteral(". Ezek az értékek nem kerülnek csendben a projektbe.");
}

QString grouped_byte_count(qint64 bytes) {
  // The sign is taken off before grouping and put back at the end, so it does not count as a
  // digit.
  const QString digits = QString::number(bytes < 0 ? -bytes : bytes);
  QString grouped;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A comma goes in where the number of digits still to come is a multiple of three. For 1234567
    // that is before the 2 (6 left) and before the 5 (3 left), giving "1,234,567 bájt". The test
    // on i keeps a comma from leading a number such as 123.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QLatin1Char(',');
    grouped += digits[i];
  }
  return (bytes < 0 ? QStringLiteral("-") : QString()) + grouped + QStringLiteral(" bájt");
}

MasterDataFilePage::MasterDataFilePage(const ImportReviewSession& session, QWidget* parent)
    : QWidget(parent), notice_(unsupported_fields_notice(session)) {
  auto* layout = vertical_box(this, {20, 16, 20, 16}, 12);
  file_page_title = named_label(QStringLiteral("1. Fájl és ellenőrzés"), QStringLiteral("WizardPageTitle"), this);
  // A label takes no focus by default; this lets the keyboard focus be put on the page's heading.
  file_page_title->setFocusPolicy(Qt::StrongFocus);
  file_page_subtitle =
      named_label(QStringLiteral("A fájl ZIP- és workbook-szerkezete ellenőrzött; makró, külső hivatkozás "
                                 "és képletkiértékelés nem engedélyezett."),
                  QStringLiteral("WizardPageSubtitle"), this, true);
  layout->addWidget(file_page_title);
  layout->addWidget(file_page_subtitle);

  const XlsxFileEvidence& evidence = session.inspection().evidence;
  file_details_card = new DetailsCard(this);
  auto* form = new QFormLayout(file_details_card);
  form->addRow(QStringLiteral("Fájl"), value_label(QFileInfo(evidence.path).fileName(), file_details_card));
  form->addRow(QStringLiteral("Formátum"), value_label(QStringLiteral(".xlsx"), file_details_card));
  form->addRow(QStringLiteral("Méret"), value_label(grouped_byte_count(evidence.size_bytes), file_details_card));
  // Only the first 16 characters of the checksum are shown; the ellipsis marks the cut.
  form->addRow(QStringLiteral("SHA-256"), value_label(evidence.sha256.left(16) + QStringLiteral("…"), file_details_card));
  form->addRow(QStringLiteral("Forrásszerződés"),
               value_label(session.contract().display_name_hu + QStringLiteral(" / ") +
                               session.contract().contract_id.contract_version,
                           file_details_card));
  layout->addWidget(file_details_card);
  // The stretch takes the spare height, so the card stays at the top.
  layout->addStretch(1);
}

}  // namespace zorvek
