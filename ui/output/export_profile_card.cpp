/*
 * Offers the active profiles of a snapshot in a combo box and passes the user's choice on as
 * profileChosen. Each fill rebuilds the list with filling_ raised, so the index changes it causes
 * are not mistaken for a choice. The profile id travels as item data beside the shown name, and
 * selected_id reads it from there.
 */
#include "ui/output/export_profile_card.h"

#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvek {

ExportProfileCard::ExportProfileCard(QWidget* parent) : SectionCard(parent), selector(new ComboField(this)) {
  auto* row = horizontal_box(this, {16, 14, 16, 14}, 18);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(3);
  texts->addWidget(named_label(QStringLiteral("Exportálandó órarend"), "ZorvekSectionTitle", this));
  texts->addWidget(named_label(QStringLiteral("Több órarendi profil esetén válaszd ki, melyik kerüljön a KRÉTA-fájlba."),
                               "ZorvekHelperText", this, true));
  row->addLayout(texts, 1);
  selector->setAccessibleName(QStringLiteral("Exportálandó órarendi profil"));
  selector->setMinimumWidth(320);
  selector->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  selector->setEnabled(false);
  row->addWidget(selector, 0, Qt::AlignVCenter);
  connect(selector, &QComboBox::currentIndexChanged, this, guarded("OutputCenterPage::profile", [this] {
            if (!filling_) emit profileChosen();
          }));
}

void ExportProfileCard::fill(const ExportSnapshot& snapshot) {
  // The present choice is read before clear() drops it. An empty id falls back to the snapshot's
  // own profile.
  QString wanted = selected_id();
  if (wanted.isEmpty()) wanted = snapshot.selected_profile_id;
  filling_ = true;
  selector->clear();
  for (const SnapshotProfile& profile : snapshot.profiles) {
    if (profile.active) selector->addItem(profile.name, profile.id);
  }
  const int wanted_index = selector->findData(wanted);
  // A wanted id that is no longer offered gives -1 and the first profile takes its place; an empty
  // list leaves no current item.
  selector->setCurrentIndex(wanted_index >= 0 ? wanted_index : (selector->count() > 0 ? 0 : -1));
  selector->setEnabled(selector->count() > 1);
  filling_ = false;
}

QString ExportProfileCard::selected_id() const { return selector->currentData().toString(); }

}  // namespace zorvek
