/*
 * Lets the user give rooms to a set of placed lessons, either by applying a recommendation or by
 * setting one room for all of them. The overwrite box feeds both ways: it decides which cards the
 * manual way targets and is passed to the provider that makes the recommendation. Each change
 * recomputes the previews and the enabled state of the buttons, then grows the window if the texts
 * need more height. Nothing is written to the project here; the dialog only records which way was
 * accepted and offers the targets and the chosen room through its getters.
 */
#include "ui/lesson_cards/visible_room_assignment_dialog.h"

#include "domain/errors.h"
#include "ui/lesson_cards/entity_choices.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QVBoxLayout>

namespace zorvek {
namespace {

// Made without a parent; the label gets one when it is added to a layout that is installed on a
// widget.
QLabel* wrapped_label(const QString& text = {}, const QString& object_name = {}) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  if (!object_name.isEmpty()) label->setObjectName(object_name);
  return label;
}

// Gives the fallback when the id has no record, so a dangling reference still yields readable
// text.
template <typename Record>
QString name_or(const OrderedMap<QString, Record>& records, const QString& id, const QString& fallback) {
  const Record* record = records.find(id);
  return record != nullptr ? record->name : fallback;
}

// An unrecognised mode is shown as it is rather than hidden behind a general text.
QString week_text(const QString& mode) {
  if (mode == u"every") return QStringLiteral("minden héten");
  if (mode == u"A") return QStringLiteral("A hét");
  if (mode == u"B") return QStringLiteral("B hét");
  if (mode == u"pending") return QStringLiteral("A/B hét nincs kiválasztva");
  return mode.isEmpty() ? QStringLiteral("ismeretlen hét") : mode;
}

}  // namespace

// The widgets are created without parents and are taken over as the layouts are filled. Only the
// provider is moved out of options, so the scope label can still be read in the body. The order at
// the end matters: fill the controls, connect them, then compute the first previews.
VisibleRoomAssignmentDialog::VisibleRoomAssignmentDialog(const ProjectAggregate& project, const QStringList& card_ids,
                                                         Options options, QWidget* parent)
    : QDialog(parent),
      scope(wrapped_label({}, QStringLiteral("VisibleRoomAssignmentScope"))),
      overwrite(new QCheckBox(QStringLiteral("A már beállított termek felülírása"))),
      automatic_preview(wrapped_label({}, QStringLiteral("VisibleRoomAutomaticPreview"))),
      skipped_title(wrapped_label(QStringLiteral("Nem kapott termet"), QStringLiteral("EntityEditorFieldLabel"))),
      skipped_details(new QPlainTextEdit),
      automatic_button(new PrimaryButton(QStringLiteral("Ajánlott termek alkalmazása"))),
      room_choice(new ComboField),
      manual_preview(wrapped_label({}, QStringLiteral("VisibleRoomAssignmentPreview"))),
      cancel_button(new SecondaryButton(QStringLiteral("Mégse"))),
      manual_button(new SecondaryButton(QStringLiteral("A kiválasztott terem beállítása"))),
      project_(project),
      locked_count_(options.locked_count),
      provider_(std::move(options.recommendation_provider)) {
  setObjectName(QStringLiteral("VisibleRoomAssignmentDialog"));
  setWindowTitle(QStringLiteral("Terem beállítása"));
  setModal(true);
  resize(560, 520);

  // Repeated ids are taken once and unknown ones dropped: a, b, a and an unknown x leave two
  // cards, and the scope text counts two. cards_ keeps the first-seen order and points into the
  // project's records, which must stay in place while the dialog lives.
  QSet<QString> seen;
  for (const QString& id : card_ids) {
    if (seen.contains(id)) continue;
    seen.insert(id);
    if (const LessonCard* card = project_.lesson_cards.find(id)) cards_.push_back(card);
  }

  auto* layout = vertical_box(this, {22, 20, 22, 18}, 14);
  auto* title = named(new QLabel(QStringLiteral("Terem beállítása")), QStringLiteral("DialogTitle"));
  layout->addWidget(title);
  // Both values go in through one arg() call, so a percent sign followed by a digit in the scope
  // label is not taken for a placeholder.
  scope->setText(QStringLiteral("%1: %2 nem zárolt, elhelyezett óra.").arg(options.scope_label, QString::number(cards_.size())));
  scope->setAccessibleName(QStringLiteral("A tömeges teremállítás hatóköre"));
  layout->addWidget(scope);
  overwrite->setFocusPolicy(Qt::TabFocus);
  overwrite->setAccessibleDescription(QStringLiteral("Kikapcsolva csak a terem nélküli órák változnak."));
  layout->addWidget(overwrite);

  auto* automatic = new SectionCard;
  auto* automatic_layout = vertical_box(automatic, {16, 14, 16, 14}, 8);
  automatic_layout->addWidget(wrapped_label(QStringLiteral("Automatikus, ütközésmentes kiosztás"),
                                            QStringLiteral("EntityEditorFieldLabel")));
  automatic_layout->addWidget(wrapped_label(
      QStringLiteral("A rendszer a tantárgyi és tanári teremigényt, az osztály saját termét, a férőhelyet, a "
                     "feladatellátási helyet és a foglaltságot együtt vizsgálja.")));
  automatic_preview->setAccessibleName(QStringLiteral("Az automatikus teremajánlás előnézete"));
  automatic_layout->addWidget(automatic_preview);
  skipped_title->hide();
  automatic_layout->addWidget(skipped_title);
  skipped_details->setObjectName(QStringLiteral("RoomAssignmentSkippedDetails"));
  skipped_details->setAccessibleName(QStringLiteral("A terem nélkül maradt órák és az akadályok"));
  skipped_details->setReadOnly(true);
  skipped_details->setMaximumHeight(132);
  skipped_details->hide();
  automatic_layout->addWidget(skipped_details);
  automatic_layout->addWidget(automatic_button);
  layout->addWidget(automatic);

  auto* manual = new SectionCard;
  auto* manual_layout = vertical_box(manual, {16, 14, 16, 14}, 10);
  manual_layout->addWidget(new QLabel(QStringLiteral("Egyetlen terem kézi beállítása")));
  room_choice->setAccessibleName(QStringLiteral("Beállítandó terem"));
  // The prompt carries an invalid QVariant, which selected_room_id() reads as no choice and which
  // keeps the manual button disabled.
  room_choice->addItem(QStringLiteral("Válassz termet…"), QVariant());
  for (const Room* room : by_name(project_.rooms)) {
    // Inactive rooms cannot be picked by hand.
    if (room->active) room_choice->addItem(room->name, room->id);
  }
  manual_layout->addWidget(room_choice);
  manual_preview->setAccessibleName(QStringLiteral("A teremállítás előnézete"));
  manual_layout->addWidget(manual_preview);
  layout->addWidget(manual);
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_button);
  buttons->addWidget(manual_button);
  layout->addLayout(buttons);

  connect(cancel_button, &QPushButton::clicked, this, [this] { run_guarded("VisibleRoomAssignmentDialog cancel", [&] { reject(); }); });
  // The mode is stored before accept(), because accept() emits the signals on which a caller may
  // already read it. Cancelling leaves the mode untouched.
  connect(manual_button, &QPushButton::clicked, this, [this] {
    run_guarded("VisibleRoomAssignmentDialog manual", [&] {
      mode_ = QStringLiteral("manual");
      accept();
    });
  });
  connect(automatic_button, &QPushButton::clicked, this, [this] {
    run_guarded("VisibleRoomAssignmentDialog automatic", [&] {
      mode_ = QStringLiteral("automatic");
      accept();
    });
  });
  // Only the overwrite choice changes what the recommendation is asked for; a room choice
  // changes the manual preview alone.
  connect(overwrite, &QCheckBox::toggled, this, [this] {
    run_guarded("VisibleRoomAssignmentDialog overwrite", [&] {
      refresh_manual();
      ask_again();
    });
  });
  // Connected after the combo is filled, so that adding the rooms does not trigger refreshes.
  connect(room_choice, &QComboBox::currentIndexChanged, this,
          guarded("VisibleRoomAssignmentDialog room", [this] { refresh_manual(); }));
  refresh_manual();
  // This first request is not caught here: an exception leaves the constructor and no dialog comes
  // into being. Failures after a later toggle are shown inside the dialog by ask_again(). Without
  // a provider the recommendation stays as it was default-made.
  if (provider_) recommendation_ = provider_(overwrite->isChecked());
  show_recommendation();
}

void VisibleRoomAssignmentDialog::ask_again() {
  // A failed answer must not leave the previous one standing: it was made for the other
  // overwrite choice, and applying it would write what the person did not ask for.
  recommendation_failure_.clear();
  // A ZorvekError brings a message that is shown to the user, while any other std::exception gets
  // a general text. When the provider throws, the assignment does not take place, so both handlers
  // must reset the old recommendation themselves.
  try {
    recommendation_ = provider_ ? provider_(overwrite->isChecked()) : RoomAssignmentRecommendation{};
  } catch (const ZorvekError& failure) {
    recommendation_ = {};
    recommendation_failure_ = failure.message();
  } catch (const std::exception&) {
    recommendation_ = {};
    recommendation_failure_ = QStringLiteral("Ismeretlen hiba történt.");
  }
  show_recommendation();
}

// With overwriting on, every card in cards_ is a target; with it off, only those that have no room
// at all. A card with just an additional room therefore counts as having one.
QStringList VisibleRoomAssignmentDialog::target_card_ids() const {
  QStringList ids;
  for (const LessonCard* card : cards_) {
    if (overwrite->isChecked() || card->all_room_ids().isEmpty()) ids.push_back(card->id);
  }
  return ids;
}

// The id is returned only for a real entry; the prompt and an empty combo both give nullopt.
std::optional<QString> VisibleRoomAssignmentDialog::selected_room_id() const {
  const QVariant chosen = room_choice->currentData();
  if (!chosen.isValid() || chosen.toString().isEmpty()) return std::nullopt;
  return chosen.toString();
}

void VisibleRoomAssignmentDialog::refresh_manual() {
  // With 10 cards of which 4 have a room, overwriting off and 2 locked lessons, the text reports 6
  // changed, 4 kept and 2 locked. The locked number comes from the options and is not part of the
  // 10.
  const qsizetype targets = target_card_ids().size();
  const qsizetype kept = static_cast<qsizetype>(cards_.size()) - targets;
  QStringList manual_parts{QStringLiteral("%1 óra módosul").arg(targets)};
  if (kept > 0) manual_parts.push_back(QStringLiteral("%1 már teremmel rendelkező óra kimarad").arg(kept));
  if (locked_count_ > 0) manual_parts.push_back(QStringLiteral("%1 zárolt óra kimarad").arg(locked_count_));
  manual_preview->setText(manual_parts.join(QStringLiteral(" · ")) + u'.');
  // Needs both a card to change and a room to set; ticking overwrite can enable the button when
  // all cards already have rooms.
  manual_button->setEnabled(targets > 0 && selected_room_id().has_value());
  manual_button->setAccessibleName(QStringLiteral("Terem beállítása %1 elhelyezett órához").arg(targets));
  // The new text may wrap onto more lines than the old one.
  fit_height();
}

// Shows either the failure or the recommendation, and sets every automatic control on both paths,
// since the previous state may come from the other overwrite choice.
void VisibleRoomAssignmentDialog::show_recommendation() {
  if (!recommendation_failure_.isEmpty()) {
    automatic_preview->setText(QStringLiteral("A teremajánlás nem nyitható meg: %1").arg(recommendation_failure_));
    skipped_details->clear();
    skipped_title->hide();
    skipped_details->hide();
    // There is nothing to apply after a failure, so the button is locked until a later request
    // succeeds.
    automatic_button->setEnabled(false);
    fit_height();
    return;
  }
  const std::size_t assigned = recommendation_.assignments.size();
  QStringList automatic_parts{QStringLiteral("%1 órához talált szabad termet").arg(assigned)};
  if (recommendation_.preserved_count > 0) {
    automatic_parts.push_back(QStringLiteral("%1 meglévő terem megmarad").arg(recommendation_.preserved_count));
  }
  if (!recommendation_.skipped.empty()) {
    automatic_parts.push_back(QStringLiteral("%1 órához nem talált megfelelő termet").arg(recommendation_.skipped.size()));
  }
  if (locked_count_ > 0) automatic_parts.push_back(QStringLiteral("%1 zárolt óra kimarad").arg(locked_count_));
  QString preview = automatic_parts.join(QStringLiteral(" · ")) + u'.';
  // Only the first four assignments are looked at. One whose card or room no longer exists is
  // passed over without a replacement, so six assignments with the second one unresolved show
  // three lines.
  for (std::size_t i = 0; i < std::min<std::size_t>(4, assigned); ++i) {
    const RoomAssignment& assignment = recommendation_.assignments[i];
    const LessonCard* card = project_.lesson_cards.find(assignment.lesson_card_id);
    const Room* room = project_.rooms.find(assignment.room_id);
    if (card == nullptr || room == nullptr) continue;
    preview += QStringLiteral("\n%1 · %2 → %3")
                   .arg(name_or(project_.subjects, card->subject_id, QStringLiteral("Ismeretlen tantárgy")),
                        name_or(project_.classes, card->class_id, QStringLiteral("Ismeretlen osztály")), room->name);
  }
  automatic_preview->setText(preview);

  // The details of an earlier answer are cleared as well as hidden, so they do not linger in the
  // field.
  if (recommendation_.skipped.empty()) {
    skipped_details->clear();
    skipped_title->hide();
    skipped_details->hide();
  } else {
    QStringList blocks;
    // One block for each skipped lesson, separated by a blank line; the field scrolls when they
    // exceed its maximum height.
    for (const RoomAssignmentSkip& skip : recommendation_.skipped) blocks.push_back(skip_block(skip));
    skipped_details->setPlainText(blocks.join(QStringLiteral("\n\n")));
    skipped_title->setText(QStringLiteral("Nem kapott termet (%1)").arg(recommendation_.skipped.size()));
    skipped_title->show();
    skipped_details->show();
  }
  // A recommendation that only keeps or skips lessons has nothing to apply.
  automatic_button->setEnabled(assigned > 0);
  automatic_button->setAccessibleName(QStringLiteral("Ajánlott termek alkalmazása %1 órához").arg(assigned));
  fit_height();
}

// The base class handles the event first, and the height fitted during construction is then
// corrected.
void VisibleRoomAssignmentDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a polished, shown dialog measures its wrapped lines in the fonts they are drawn in.
  run_guarded("VisibleRoomAssignmentDialog show", [this] { fit_height(); });
}

// Only grows the dialog: at 520 high with 610 needed it becomes 610, and it stays there when a
// later text needs 480. A larger size set by the user is kept too.
void VisibleRoomAssignmentDialog::fit_height() {
  // Texts and visibility may just have changed, so the layout is brought up to date before it is
  // measured.
  layout()->activate();
  // Wrapped labels get taller as the width shrinks, so the height is asked for at the current
  // width.
  const int needed = layout()->totalHeightForWidth(width());
  if (needed > height()) resize(width(), needed);
}

// Each missing record is replaced by a fallback text or left out, so a skipped lesson is listed
// even when its references no longer resolve.
QString VisibleRoomAssignmentDialog::skip_block(const RoomAssignmentSkip& skip) const {
  const QString reason = QStringLiteral("  Ok: %1").arg(skip.reason);
  const LessonCard* card = project_.lesson_cards.find(skip.lesson_card_id);
  // Without a card only the reason can be told; trimmed() removes the indent meant for the full
  // block.
  if (card == nullptr) return QStringLiteral("Ismeretlen órakártya\n") + reason.trimmed();
  QString target = name_or(project_.classes, card->class_id, QStringLiteral("Ismeretlen osztály"));
  // The group is added after the class, as in "class / group"; an unknown group leaves the class
  // alone.
  if (card->group_id) {
    if (const Group* group = project_.groups.find(*card->group_id)) target += QStringLiteral(" / ") + group->name;
  }
  QStringList teachers;
  // Teachers that cannot be found are left out, and the fallback name appears only when none is
  // left.
  for (const QString& id : card->all_teacher_ids()) {
    if (const Teacher* teacher = project_.teachers.find(id)) teachers.push_back(teacher->name);
  }
  QString time = QStringLiteral("Elhelyezési időpont nem található");
  if (const Placement* placement = project_.placements.find(card->id)) {
    const TeachingDay* day = project_.teaching_days.find(placement->teaching_day_id);
    const BellPeriod* period = project_.bell_periods.find(placement->bell_period_id);
    // The time needs both the day and the period; if one is missing, the text says that no
    // placement time was found.
    if (day != nullptr && period != nullptr) {
      time = QStringLiteral("%1, %2").arg(day->name, period->label);
      // The clock times are added only as a pair, so a period with just a start shows its label
      // alone.
      if (!period->start_time.isEmpty() && !period->end_time.isEmpty()) {
        time += QStringLiteral(" (%1–%2)").arg(period->start_time, period->end_time);
      }
    }
  }
  // All six values are filled in by a single arg() call, so a placeholder-like sequence inside a
  // name or reason stays as text.
  return QStringLiteral("• %1 · %2\n  %3 · %4 · %5\n%6")
      .arg(name_or(project_.subjects, card->subject_id, QStringLiteral("Ismeretlen tantárgy")), target,
           teachers.isEmpty() ? QStringLiteral("Ismeretlen tanár") : teachers.join(QStringLiteral(", ")), time,
           week_text(card->week_mode), reason);
}

}  // namespace zorvek
