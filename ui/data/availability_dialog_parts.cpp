/*
 * Builds the widgets that the availability dialogs share and hands the caller pointers to those it
 * has to fill, read or connect. The top and the footer are free functions that return a plain
 * struct, while the grid card is a widget that wires its own three buttons to its matrix. The
 * footer's buttons and the profile combo are left unconnected here, so their behaviour belongs to
 * the dialog.
 */
#include "ui/data/availability_dialog_parts.h"

#include "ui/rules/availability_matrix.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/icons.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

namespace {

QPushButton* compact_button(const QString& text) {
  return new SecondaryButton(text, nullptr, QStringLiteral("compact"));
}

}  // namespace

// The name is read as Latin-1, so object names have to stay within that character set. The label
// starts without a parent and gets one from the layout it is added to.
QLabel* availability_label(const QString& text, const char* object_name, bool wrap) {
  auto* label = new QLabel(text);
  label->setObjectName(QLatin1String(object_name));
  label->setWordWrap(wrap);
  return label;
}

AvailabilityDialogTop build_availability_top(QDialog* dialog, const QString& icon_key, const QString& owner_name,
                                             const QString& helper, const std::vector<AvailabilityProfile>& profiles,
                                             QWidget* heading_extra) {
  AvailabilityDialogTop top;
  top.root = vertical_box(dialog, {22, 18, 22, 18}, 12);

  auto* header = new QHBoxLayout();
  auto* icon = new QLabel();
  icon->setPixmap(zorvek_icon(icon_key, IconRole::Illustration).pixmap(38, 38));
  icon->setFixedSize(38, 38);
  header->addWidget(icon);
  auto* heading = new QVBoxLayout();
  top.title = availability_label(owner_name, "TeacherAvailabilityTitle");
  heading->addWidget(top.title);
  heading->addWidget(availability_label(helper, "TeacherAvailabilityHelper", true));
  // The stretch of 1 gives the heading all spare width, which keeps the icon at the left edge and
  // pushes heading_extra to the right one.
  header->addLayout(heading, 1);
  if (heading_extra != nullptr) header->addWidget(heading_extra);
  top.root->addLayout(header);

  auto* profile_bar = new ScheduleProfileBar(QStringLiteral("Órarendi profil"), profiles);
  top.profile_combo = profile_bar->combo;
  top.root->addWidget(profile_bar);

  top.shared_notice = availability_label(QString(), "TeacherAvailabilitySharedNotice", true);
  // An explicit hide outlasts the showing of the dialog, so the empty notice takes no room until
  // the caller sets a text and shows it.
  top.shared_notice->hide();
  top.root->addWidget(top.shared_notice);
  return top;
}

// The public pointers are const, so they have to be set in the initialiser list. The layout is
// installed on the card there, and the buttons and the matrix become the card's children when they
// are added below.
AvailabilityGridCard::AvailabilityGridCard(const QString& section_title, TitleFit title_fit,
                                           const AvailabilityTerminology& terminology, QWidget* parent)
    : QFrame(parent),
      card_layout(new QVBoxLayout(this)),
      allow_day_button(compact_button(QStringLiteral("Kijelölt nap engedélyezése"))),
      block_day_button(compact_button(QStringLiteral("Kijelölt nap tiltása"))),
      clear_button(compact_button(QStringLiteral("Saját tiltások törlése"))),
      matrix(new AvailabilityMatrix(terminology)) {
  setObjectName(QStringLiteral("TeacherAvailabilityCard"));
  card_layout->setContentsMargins(14, 12, 14, 14);
  card_layout->setSpacing(10);
  auto* card_header = new QHBoxLayout();
  // Either the title or a spacer takes the slack, and both keep the buttons at the right edge:
  // Wrapping gives the title stretch 1 and adds no spacer, Fixed gives it 0 and adds one.
  const bool wrapping = title_fit == TitleFit::Wrapping;
  card_header->addWidget(availability_label(section_title, "TeacherAvailabilitySectionTitle", wrapping),
                         wrapping ? 1 : 0);
  if (!wrapping) card_header->addStretch(1);
  for (QPushButton* button : {allow_day_button, block_day_button, clear_button}) {
    // Minimum makes the size hint the lower bound of the width, so on a narrow card the title
    // breaks into lines before a button is cut.
    if (wrapping) button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    card_header->addWidget(button);
  }
  card_layout->addLayout(card_header);
  matrix->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  card_layout->addWidget(matrix, 1);

  connect(allow_day_button, &QPushButton::clicked, this,
          guarded("AvailabilityGridCard::allow", [this] { matrix->set_current_day_unavailable(false); }));
  connect(block_day_button, &QPushButton::clicked, this,
          guarded("AvailabilityGridCard::block", [this] { matrix->set_current_day_unavailable(true); }));
  connect(clear_button, &QPushButton::clicked, this,
          guarded("AvailabilityGridCard::clear", [this] { matrix->clear_editable(); }));
}

// The row has no parent yet. The caller must add it to the dialog's layout, which then takes over
// the row and its widgets.
AvailabilityFooter build_availability_footer(QWidget* leading) {
  AvailabilityFooter footer;
  footer.row = new QHBoxLayout();
  if (leading != nullptr) footer.row->addWidget(leading);
  footer.row->addStretch(1);
  footer.cancel_button = new SecondaryButton(QStringLiteral("Mégse"));
  footer.save_button = new PrimaryButton(QStringLiteral("Beállítások alkalmazása"));
  footer.save_button->setDefault(true);
  footer.row->addWidget(footer.cancel_button);
  footer.row->addWidget(footer.save_button);
  return footer;
}

}  // namespace zorvek
