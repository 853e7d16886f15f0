#pragma once

#include "importing/import_contracts.h"
#include "ui_system/components/cards.h"

#include <QString>

#include <variant>

class QLabel;

namespace zorvek {

class PrimaryButton;

// The two start paths that are not a source of their own: the quick manual path and the
// detailed choice among every source.
enum class ImportStartPath { Quick, Detailed };

// What a card stands for: one import contract or one start path.
using ImportSourceChoice = std::variant<SourceContractId, ImportStartPath>;

// The card of one import source or start path: icon, eyebrow, title, sequence number, format
// badge, description, a trust line and the primary button. A contract card emits `requested`
// with its contract when that button is clicked; a path card emits nothing by itself, since a
// path never travels as a request (the page wires its button to the path's action).
class ImportSourceCard : public ActionCard {
  Q_OBJECT

 public:
  ImportSourceCard(ImportSourceChoice carried, const QString& title, const QString& description,
                   const QString& icon_kind, int sequence, QWidget* parent = nullptr);

  const ImportSourceChoice contract;
  PrimaryButton* const button;
  QLabel* const eyebrow;
  QLabel* const title_label;
  QLabel* const sequence_label;
  QLabel* const format_badge;
  QLabel* const description_label;
  QLabel* const trust_label;

  // From now on the primary button no longer emits `requested`: the page does this for the
  // start paths whose button leads elsewhere.
  void detach_button_from_request();

 signals:
  void requested(const zorvek::SourceContractId& contract);

 private:
  QMetaObject::Connection request_connection_;
};

// Whether a contract is the KRÉTA teaching-assignment (TTF) workbook's.
bool is_teaching_assignment_contract(const SourceContractId& contract);

}  // namespace zorvek
