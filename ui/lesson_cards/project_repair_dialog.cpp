/*
 * Lets the user pick one common repair for the classes whose links are incomplete and tells the
 * caller which one was picked. The constructor derives the candidates from the report once and
 * stores them; each combo entry carries only an index into that vector, which selected_candidate()
 * turns back into a record. With no candidates the combo and the apply button are disabled and the
 * details label may say why. Accepting only closes the dialog, so the caller has to read the
 * choice from selected_candidate() afterwards.
 */
#include "ui/lesson_cards/project_repair_dialog.h"

#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {
namespace {

QLabel* wrapped_label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// Gives zero, one or two lines. The first needs affected classes but no candidate, the second
// lists problems that this repair leaves alone. With 3 classes, no candidate and the titles "A"
// and "B" both lines appear and the second ends in "A, B."; with a candidate and no titles the
// text is empty, which makes the constructor hide the label.
QString details_text(int class_count, bool has_candidates, const QStringList& unrepaired) {
  QStringList lines;
  if (class_count > 0 && !has_candidates) {
    lines << QStringLiteral("Nincs olyan intézményegység, feladatellátási hely és órarendi profil, amely minden "
                            "érintett osztálynak megfelelne; az osztályok adatai az Adatokban javíthatók.");
  }
  if (!unrepaired.isEmpty()) {
    lines << QStringLiteral("A javítás ezeket nem érinti, az Adatokban javíthatók: %1.")
                 .arg(unrepaired.join(QStringLiteral(", ")));
  }
  return lines.join(u'\n');
}

}  // namespace

// The public widgets are const pointers, so they have to be created here and not in the body. The
// dialog is their parent and deletes them; the layouts below only place them.
ProjectRepairDialog::ProjectRepairDialog(const ProjectIntegrityReport& report, bool clears_undo_history,
                                         QWidget* parent)
    : QDialog(parent),
      summary(wrapped_label(QString(), this)),
      candidate_choice(new ComboField(this)),
      note(wrapped_label(QStringLiteral("A javítás csak a felsorolt osztályok intézményegység–feladatellátási hely "
                                        "kapcsolatát módosítja. Órakártyát és elhelyezést nem változtat."),
                         this)),
      details(wrapped_label(QString(), this)),
      history_warning(new WarningBanner(
          QStringLiteral("A javítás nem vonható vissza, és törli a szerkesztés visszavonási előzményeit: a korábbi "
                         "lépések ezután nem vonhatók vissza."),
          this)),
      open_data_button(new SecondaryButton(QStringLiteral("Megnyitás az Adatokban"), this)),
      cancel_button(new SecondaryButton(QStringLiteral("Mégse"), this)),
      apply_button(new PrimaryButton(QStringLiteral("Javítás alkalmazása"), this)),
      candidates_(common_repair_candidates(report)) {
  const QString title_text = QStringLiteral("Projektadatok javítása");
  setObjectName(QStringLiteral("ProjectRepairDialog"));
  setWindowTitle(title_text);
  setAccessibleName(title_text);
  setModal(true);
  resize(600, 330);

  auto* layout = vertical_box(this, {24, 22, 24, 20}, 14);
  auto* title = named_label(title_text, QStringLiteral("DialogTitle"), this);
  layout->addWidget(title);

  const int class_count = classes_to_repair(report);
  summary->setText(QStringLiteral("%1 aktív osztály intézményi kapcsolata hiányos. Az órakártya létrehozása előtt "
                                  "válassz biztonságos közös intézményegységet és feladatellátási helyet.")
                       .arg(class_count));
  summary->setAccessibleName(QStringLiteral("Projektjavítás összefoglaló"));
  layout->addWidget(summary);

  candidate_choice->setAccessibleName(QStringLiteral("Közös intézményegység, feladatellátási hely és órarendi profil"));
  // The item data is the position in candidates_, so the vector must keep its order and size after
  // this loop. A candidate at position 2 gets the data 2 and is found again as candidates_[2].
  for (std::size_t index = 0; index < candidates_.size(); ++index) {
    const ProjectRepairCandidate& candidate = candidates_[index];
    candidate_choice->addItem(QStringLiteral("%1 · %2 · %3")
                                  .arg(candidate.branch_name, candidate.site_name, candidate.profile_name),
                              static_cast<int>(index));
  }
  candidate_choice->setEnabled(!candidates_.empty());
  layout->addWidget(candidate_choice);

  note->setObjectName(QStringLiteral("HelperText"));
  layout->addWidget(note);
  details->setObjectName(QStringLiteral("HelperText"));
  details->setText(details_text(class_count, !candidates_.empty(), unrepaired_problem_titles(report)));
  // A hidden label takes no room in the layout, while an empty visible one would still leave a
  // gap.
  details->setVisible(!details->text().isEmpty());
  layout->addWidget(details);
  // Only a repair that can be applied needs the warning.
  history_warning->setVisible(clears_undo_history && !candidates_.empty());
  layout->addWidget(history_warning);
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout();
  buttons->addWidget(open_data_button);
  buttons->addStretch(1);
  buttons->addWidget(cancel_button);
  buttons->addWidget(apply_button);
  layout->addLayout(buttons);
  // Without a candidate the dialog can still be left through cancel, and the data button stays
  // usable.
  apply_button->setEnabled(!candidates_.empty());

  connect(open_data_button, &QPushButton::clicked, this, &ProjectRepairDialog::openDataRequested);
  connect(cancel_button, &QPushButton::clicked, this, guarded("ProjectRepairDialog cancel", [this] { reject(); }));
  // The choice is checked again on the click: when no entry maps to a candidate, nothing happens
  // and the dialog stays open.
  connect(apply_button, &QPushButton::clicked, this, [this] {
    run_guarded("ProjectRepairDialog apply", [&] {
      if (selected_candidate()) accept();
    });
  });
}

// Returns a copy, so the result stays usable after the dialog is gone.
std::optional<ProjectRepairCandidate> ProjectRepairDialog::selected_candidate() const {
  const QVariant entry = candidate_choice->currentData();
  // A combo without a current entry yields an invalid variant. It has to be caught before toInt(),
  // which would turn it into 0 and so pick the first candidate.
  if (!entry.isValid()) return std::nullopt;
  const int index = entry.toInt();
  // The size is cast to int so that a negative index is compared as a signed number.
  if (index < 0 || index >= static_cast<int>(candidates_.size())) return std::nullopt;
  return candidates_[static_cast<std::size_t>(index)];
}

}  // namespace zorvek
