// The teaching-task form: what it reads of the task, its widgets, its layout and the
// connections between its fields, then the steps that the connections run.
#include "ui/lesson_cards/teaching_task_edit_dialog.h"

#include "domain/lesson_structures.h"
#include "domain/records/lesson_card.h"
#include "ui/lesson_cards/entity_choices.h"
#include "ui/lesson_cards/entity_editor_dialog_shell.h"
#include "ui/lesson_cards/lesson_distribution_editor.h"
#include "ui/lesson_cards/multi_entity_picker.h"
#include "ui/lesson_cards/primary_and_additional_ids.h"
#include "ui/lesson_cards/task_room_choice.h"
#include "ui/lesson_cards/teaching_task_parallel_card.h"
#include "ui/lesson_cards/teaching_task_room_field.h"
#include "ui/lesson_cards/teaching_task_weeks.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/chosen_id.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string_view>

namespace zorvek {
// Lets the user create, copy or edit one teaching task and hands the result out through request().
// The constructor reads the starting values into start_, builds the fields from them, then the
// layout, and connects signals last, so that filling the fields runs no reaction. After that each
// reaction re-reads the current choices, refills the lists that depend on them and ends by
// recomputing the submit button. The order is fixed: the layout uses widgets and the weeks object
// from build_fields(), and the refresh steps use the distribution editor and parallel card from
// build_layout().
TeachingTaskEditDialog::TeachingTaskEditDialog(const ProjectAggregate& project, const QStringList& ids, QWidget* parent,
                                               TeachingTaskDialogOptions options)
    : QDialog(parent), project_(project), options_(std::move(options)) {
  for (const QString& id : ids) {
    // Unknown ids and repeats are dropped here, so card_ids holds each existing card once. The
    // summary shows its size as the number of cards and would count a repeated id twice.
    if (!card_ids.contains(id) && project_.lesson_cards.contains(id)) card_ids << id;
  }
  // An empty list is fine when creating, because there are no cards yet. When editing, this also
  // catches a list whose ids were all unknown to the project.
  if (!options_.create_mode && card_ids.isEmpty()) {
    throw std::logic_error("A teaching task is edited through at least one lesson card");
  }
  setObjectName(QStringLiteral("TeachingTaskEditDialog"));
  setModal(true);
  const QString title = mode_text("Új tanítási feladat", "Tanítási feladat másolása", "Tanítási feladat szerkesztése");
  // The title has to be set before build_layout(), which reads it back through windowTitle() for
  // the heading of the form.
  setWindowTitle(title);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    // Width stays within 640 to 1040 and height within 520 to 620, with a margin left on small
    // screens. An available area of 800 by 600 gives 760 by 530; one of 1366 by 728 gives the full
    // 1040 by 620.
    resize(std::min(1040, std::max(640, available.width() - 40)), std::min(620, std::max(520, available.height() - 70)));
  } else {
    resize(1040, 620);
  }
  start_ = read_teaching_task_start(project_, card_ids, create_mode(), options_.prefill_request);
  build_fields();
  build_layout();
  connect_reactions();
  // These three calls do by hand what the connections do later. The fields were filled before any
  // signal was connected, so until now nothing has shown or hidden the parallel card, written the
  // projection text or judged whether the form can be submitted.
  refresh_parallel_options();
  refresh_projection();
  refresh_submit_state();
}

QString TeachingTaskEditDialog::mode_text(const char* create, const char* copy, const char* edit) const {
  // Copying is tested first because a copy also counts as creating: refresh_projection() asks for
  // copy mode inside its create branch. With the tests swapped, a copy would carry the texts of a
  // new task.
  return QString::fromUtf8(copy_mode() ? copy : create_mode() ? create : edit);
}

void TeachingTaskEditDialog::build_fields() {
  const std::optional<TeachingTaskEditRequest>& prefill = options_.prefill_request;
  template_field = new ComboField(this);
  template_field->setAccessibleName(QStringLiteral("Tanítási feladat típusa"));
  template_field->setAccessibleDescription(
      QStringLiteral("A sablon csak szerkeszthető kiinduló beállítás; név alapján semmi nem aktiválódik."));
  for (const LessonTemplateStarter& starter : LESSON_TEMPLATE_STARTERS) {
    template_field->addItem(starter.name, starter.code);
    template_field->setItemData(template_field->count() - 1, starter.description, Qt::ToolTipRole);
  }
  // An existing structure decides the template, then the copied request; otherwise the field keeps
  // its initial entry. Copy mode relies on prefill_request being set, as it is dereferenced here
  // without a test.
  const std::optional<QString> template_code = start_.structure ? std::optional(start_.structure->template_code)
                                               : copy_mode()  ? std::optional(prefill->structure_template_code)
                                                              : std::nullopt;
  // findData() returns -1 for a code that is not in the list, and std::max turns that into 0, the
  // first template, so the field is never left without a selection.
  if (template_code) template_field->setCurrentIndex(std::max(0, template_field->findData(*template_code)));

  class_daily_load = new ComboField(this);
  class_daily_load->addItem(QStringLiteral("Tanóra – beleszámít a napi óraszámkorlátba"), true);
  class_daily_load->addItem(QStringLiteral("Tanórán kívüli – nem számít bele"), false);
  class_daily_load->setAccessibleName(QStringLiteral("Osztály napi terhelése"));
  class_daily_load->setAccessibleDescription(QStringLiteral(
      "A tanórán kívüli foglalkozás nem számít bele az osztály napi maximumába, de minden erőforrás- és "
      "ütközésellenőrzésben részt vesz."));
  // The same precedence is used for the period, planning, subject and class fields: the task being
  // edited first, then the prefilled request, then a default.
  const bool counts = start_.source ? start_.source->counts_towards_class_daily_max
                      : prefill ? prefill->counts_towards_class_daily_max
                                : true;
  // The index relies on the order of the two addItem() calls above: entry 0 carries true and entry
  // 1 carries false. request() reads the data and not the index, so a new entry must carry a bool
  // as well.
  class_daily_load->setCurrentIndex(counts ? 0 : 1);
  // A school year cut into terms ("I. félév", "II. félév") plans each term's lessons on cards
  // of their own; a task of the whole year stays on every term's timetable.
  if (project_.teaching_periods.size() > 1) {
    // With a single period the pointer stays null. build_form_card() and request() both test it,
    // and any new use has to do the same.
    teaching_period = new ComboField(this);
    teaching_period->setAccessibleName(QStringLiteral("Tanítási időszak"));
    teaching_period->setAccessibleDescription(QStringLiteral(
        "Meghatározza, hogy az órakártyák minden időszakban, egy elhelyezéskor választott időszakban vagy egy "
        "konkrét időszakban érvényesek."));
    // Each entry carries two values, a scope and a period id, because the scope alone cannot tell
    // one specific period from another. The id is empty for the two scopes that name no period.
    const auto add_period = [this](const QString& text, const QString& scope, const QString& id) {
      teaching_period->addItem(text);
      teaching_period->setItemData(teaching_period->count() - 1, scope, PERIOD_SCOPE_ROLE);
      teaching_period->setItemData(teaching_period->count() - 1, id, PERIOD_ID_ROLE);
    };
    add_period(QStringLiteral("Minden tanítási időszak"), QStringLiteral("all_periods"), QString());
    for (const TeachingPeriod* period : by_sort_order(project_.teaching_periods)) {
      add_period(QStringLiteral("Csak: %1").arg(period->name), QStringLiteral("specific_period"), period->id);
    }
    add_period(QStringLiteral("Egy időszakban, elhelyezéskor kiválasztva"), QStringLiteral("any_period"), QString());
    const QString scope = start_.source   ? start_.source->period_scope_kind
                          : prefill ? prefill->period_scope_kind.value_or(QStringLiteral("all_periods"))
                                    : QStringLiteral("all_periods");
    // The id is cleared unless the scope is specific, so it equals the empty id stored with the
    // other entries. Reading prefill in the last branch is sound: without a source or a prefill
    // the scope is "all_periods" and the first branch is taken.
    const QString period_id = scope != u"specific_period" ? QString()
                              : start_.source                  ? start_.source->teaching_period_id.value_or(QString())
                                                         : prefill->teaching_period_id.value_or(QString());
    for (int index = 0; index < teaching_period->count(); ++index) {
      // Both values must match. With periods P1 and P2 the entries are all, P1, P2 and any, so a
      // specific scope with the id of P2 selects index 2, where comparing the scope alone would
      // also match P1.
      if (teaching_period->itemData(index, PERIOD_SCOPE_ROLE).toString() == scope &&
          teaching_period->itemData(index, PERIOD_ID_ROLE).toString() == period_id) {
        teaching_period->setCurrentIndex(index);
      }
    }
    const bool placed = std::any_of(card_ids.begin(), card_ids.end(),
                                    [this](const QString& id) { return project_.placements.contains(id); });
    // One placed card is enough to lock the period for the whole task, since the choice applies to
    // all its cards. Creating and copying are exempt because their cards do not exist yet.
    if (!create_mode() && placed) {
      teaching_period->setEnabled(false);
      teaching_period->setToolTip(QStringLiteral(
          "Az elhelyezett órakártya tanítási időszaka nem módosítható. A módosításhoz előbb helyezd vissza a "
          "panelre."));
    }
  }
  planning_enabled = new QCheckBox(QStringLiteral("Elhelyezendő az órarendben"), this);
  planning_enabled->setChecked(start_.source ? start_.source->planning_enabled : prefill ? prefill->planning_enabled : true);
  planning_enabled->setAccessibleDescription(QStringLiteral(
      "Kikapcsolva az órakártyák megmaradnak a projektben, de nem számítanak elhelyezendő órának, és nem okoznak "
      "exporthibát."));

  // Teacher, co-teachers and the teacher chosen beforehand.
  teacher = new ComboField(this);
  const std::optional<QString> teacher_id = start_.source ? std::optional(start_.source->teacher_id)
                                            : prefill ? std::optional(prefill->teacher_id)
                                                      : options_.teacher_id;
  // A teacher id that the project no longer holds counts as no choice. In create mode the prompt
  // entry is then added before the teachers, so it sits at index 0, which is where fill() lands
  // when it finds no match.
  const bool teacher_known = teacher_id && project_.teachers.contains(*teacher_id);
  if (create_mode() && !teacher_known) teacher->addItem(QStringLiteral("Válassz tanárt"));
  const auto fill = [](ComboField* field, const auto& records, const std::optional<QString>& chosen) {
    for (const auto* record : by_name(records)) {
      // Inactive records are left out except the one already chosen. Without that exception,
      // opening an old task would fall back to the first entry and submitting it would quietly
      // change its teacher, subject or class.
      if (record->active || record->id == chosen) field->addItem(entry_text(*record), record->id);
    }
    field->setCurrentIndex(chosen ? std::max(0, field->findData(*chosen)) : 0);
  };
  fill(teacher, project_.teachers, teacher_id);
  additional_teachers = new MultiEntityPicker(QStringLiteral("Nincs további tanár"), this);
  additional_teachers->setAccessibleName(QStringLiteral("Együtt tanító további tanárok"));
  additional_teachers->setAccessibleDescription(QStringLiteral(
      "Az itt kiválasztott pedagógusok az elsődleges tanárral együtt tartják az órát, ezért ugyanabban az időben mind "
      "foglaltnak számítanak."));
  additional_teachers->setToolTip(QStringLiteral("Csak akkor válassz további tanárt, ha ugyanazt az órát együtt tartják."));
  // Runs after the teacher field has been filled, because the primary teacher is read from it and
  // left out of the co-teacher list.
  refresh_additional_teachers();
  if (create_mode() && options_.teacher_id) {
    teacher->setEnabled(false);
    teacher->setToolTip(QStringLiteral("A tanárt az előző listában választotta ki."));
  }

  subject = new ComboField(this);
  fill(subject, project_.subjects,
       start_.source ? std::optional(start_.source->subject_id) : prefill ? std::optional(prefill->subject_id) : std::nullopt);
  school_class = new ComboField(this);
  fill(school_class, project_.classes,
       start_.source ? std::optional(start_.source->class_id) : prefill ? std::optional(prefill->class_id) : std::nullopt);
  additional_classes = new MultiEntityPicker(QStringLiteral("Nincs további osztály"), this);
  additional_classes->setAccessibleName(QStringLiteral("További részt vevő osztályok"));
  additional_classes->setAccessibleDescription(QStringLiteral(
      "A kiválasztott osztályok ugyanahhoz az órakártyához tartoznak, ezért az óra mindegyik osztály órarendjében "
      "megjelenik."));
  additional_classes->setToolTip(QStringLiteral("Összevont foglalkozásnál jelöld ki az összes részt vevő osztályt."));
  // The primary class must be selected by now: its branch decides which classes are offered.
  // refresh_groups() further down in turn needs both class fields.
  refresh_additional_classes();

  weeks = std::make_unique<TeachingTaskWeeks>(project_, card_ids, options_, start_, this);

  group = new ComboField(this);
  refresh_groups();

  room_field = new TeachingTaskRoomField(this);
  // Comes last because the room choice depends on the teacher, co-teachers, classes, subject and
  // group, which are all read from their fields.
  refresh_rooms();
}

QWidget* TeachingTaskEditDialog::build_form_card() {
  auto* card = new SectionCard(this);
  QGridLayout* grid = add_form_grid(*card, 14);
  const auto add = [grid, card](const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, card);
    label->setMinimumWidth(130);
    // The row number is taken before the label is added, so that label and field share a row.
    // Adding the label first could already raise rowCount() and push the field one row down.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
  };
  if (create_mode()) {
    add(QStringLiteral("Tervezési sablon *"), template_field);
  } else {
    // The field is a child of the dialog but gets no place in the layout when editing, so it must
    // be hidden or it would be drawn over the other content. It still holds the template code,
    // which request() reads for a structured task.
    template_field->hide();
  }
  add(QStringLiteral("Tanár *"), teacher);
  add(QStringLiteral("Együtt tanító tanárok"), additional_teachers);
  add(QStringLiteral("Tantárgy *"), subject);
  add(QStringLiteral("Elsődleges osztály *"), school_class);
  add(QStringLiteral("További osztályok"), additional_classes);
  add(QStringLiteral("Csoport"), group);
  add(QStringLiteral("Heti óraszám *"), weeks->weekly_weight);
  add(QStringLiteral("Foglalkozás típusa *"), class_daily_load);
  if (teaching_period != nullptr) add(QStringLiteral("Tanítási időszak *"), teaching_period);
  add(QStringLiteral("Tervezési részvétel"), planning_enabled);
  if (!create_mode() || weeks->offers_week_choice()) add(QStringLiteral("Hetek elosztása *"), weeks->week_strategy);
  add(QStringLiteral("Elsődleges terem"), room_field);
  return card;
}

void TeachingTaskEditDialog::build_layout() {
  // Only the form content goes into the scroll area. The footer is added to the outer layout after
  // it, so the cancel and submit buttons stay visible however far the form is scrolled.
  auto* outer = vertical_box(this, {0, 0, 0, 0}, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setAccessibleName(QStringLiteral("Tanítási feladat szerkesztő görgethető tartalma"));
  auto* content = new QWidget(scroll);
  auto* layout = vertical_box(content, {22, 18, 22, 18}, 12);

  shell = new EntityEditorDialogShell(
      windowTitle(),
      create_mode() ? QStringLiteral("Add meg a tanítási feladat adatait, majd hozd létre a feladatot.")
                    : QStringLiteral("A módosítások a tanítási feladat összes kapcsolódó órakártyájára érvényesek."),
      content, QStringLiteral("squares-four"));
  layout->addWidget(shell);
  summary = named(new QLabel(content), QStringLiteral("TeachingTaskSummary"));
  summary->setWordWrap(true);
  summary->setAccessibleName(QStringLiteral("A tanítási feladat összesítése"));
  if (copy_mode()) {
    summary->setText(QStringLiteral("Ellenőrizd a másolat adatait. A forráskapcsolat nélküli új órakártyák csak a "
                                    "jóváhagyás után készülnek el."));
  } else if (create_mode()) {
    summary->setText(QStringLiteral("Add meg, hogy melyik tanár melyik tantárgyat, melyik osztálynak vagy csoportnak "
                                    "és heti hány órában tanítja."));
  } else {
    summary->setText(QStringLiteral("%1 fizikai órakártya · %2 óra hetente · %3 elhelyezve")
                         .arg(QString::number(card_ids.size()), half_lesson_hours_text(start_.weekly_total_half_units),
                              QString::number(start_.placed_count)));
  }
  layout->addWidget(summary);
  // Only one banner is shown and the first matching case wins, so the order is a ranking. An
  // imported task with unsupported long cards and placed lessons shows only the warning that it
  // cannot be saved here.
  if (create_mode()) {
    mode_banner = new InfoBanner(QStringLiteral("A heti óraszám és az elosztás alapján a ZORVEK automatikusan létrehozza "
                                                "a szükséges órakártyákat. A teljes művelet egy lépésben visszavonható "
                                                "(Ctrl+Z)."),
                                 content);
  } else if (!start_.supported) {
    mode_banner = new WarningBanner(
        QStringLiteral("Ez a feladat több idősáv hosszú kártyát tartalmaz. A fizikai hossz félreérthető átalakításának "
                       "elkerüléséhez nyisd meg az Egyedi kártyák nézetet; itt most nem menthető."),
        content);
  } else if (start_.source && start_.source->is_import_owned()) {
    mode_banner = new WarningBanner(
        QStringLiteral("TTF-importból származó feladat. A forráskapcsolat megmarad, ezért egy későbbi TTF-import a "
                       "tanárt, tantárgyat, célt, hétmódot és heti óraszámot újra a forráshoz igazíthatja."),
        content);
  } else if (start_.placed_count > 0) {
    mode_banner = new WarningBanner(
        QStringLiteral("%1 kártya már el van helyezve, a helye nem változik. Ha a módosítás (például más osztály vagy "
                       "hét) ütközést okozna az órarendben, a program egyik kártyát sem módosítja.")
            .arg(start_.placed_count),
        content);
  } else {
    mode_banner = new InfoBanner(QStringLiteral("A módosítás egyetlen lépésben történik és Ctrl+Z-vel visszavonható."),
                                 content);
  }
  layout->addWidget(mode_banner);
  error_banner = new ErrorBanner(QString(), content);
  error_banner->setAccessibleName(QStringLiteral("Tanítási feladat hibája"));
  // Starts hidden and without text; refresh_submit_state() is the place that fills, shows and
  // hides it.
  error_banner->hide();
  layout->addWidget(error_banner);
  layout->addWidget(build_form_card());

  distribution_card = new SectionCard(content);
  auto* distribution_layout = new QVBoxLayout(distribution_card);
  distribution_layout->setContentsMargins(16, 14, 16, 14);
  distribution = new LessonDistributionEditor(distribution_card);
  // The weekly total goes in before the stored split below, so that the durations of an existing
  // structure or of a copied task are the last thing written to the editor. If neither has
  // durations, the editor keeps what it holds for the total.
  distribution->set_total_half_units(weeks->distribution_half_units());
  if (start_.structure) {
    QList<int> durations;
    for (const LessonStructureOccurrence& occurrence : start_.occurrences) durations << occurrence.duration_units;
    distribution->set_durations(durations, start_.structure->mode, start_.structure->preset_code);
  } else if (copy_mode() && !options_.prefill_request->occurrence_durations.isEmpty()) {
    const TeachingTaskEditRequest& prefill = *options_.prefill_request;
    distribution->set_durations(prefill.occurrence_durations, prefill.structure_mode, prefill.structure_preset_code);
  }
  distribution_layout->addWidget(distribution);
  auto* distribution_help = new InfoBanner(
      QStringLiteral("Az 1-1-1-1-1 heti öt különálló, egyórás alkalmat jelent. Heti 2, 3 vagy 4 óránál az adott heti "
                     "óraszámhoz tartozó elosztást válaszd; nem kell mindent öt naposra állítani."),
      distribution_card);
  distribution_help->setWordWrap(true);
  distribution_layout->addWidget(distribution_help);
  layout->addWidget(distribution_card);
  // Can run only once distribution_card exists and weeks has been built; it reads the week mode
  // and the total to decide whether the split is shown.
  sync_distribution_visibility();
  parallel_card = new TeachingTaskParallelCard(this);
  layout->addWidget(parallel_card);
  projection = new InfoBanner(QString(), content);
  layout->addWidget(projection);
  layout->addStretch(1);
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);

  auto* footer = named(new QFrame(this), QStringLiteral("EntityEditorFooter"));
  auto* footer_layout = new QHBoxLayout(footer);
  footer_layout->setContentsMargins(18, 10, 18, 10);
  footer_layout->addStretch(1);
  cancel_button = new SecondaryButton(QStringLiteral("Mégse"), footer);
  submit = new PrimaryButton(mode_text("Tanítási feladat létrehozása", "Másolat létrehozása", "Feladat módosítása"), footer);
  submit->setAccessibleName(create_mode() ? QStringLiteral("A tanítási feladat és az órakártyák létrehozása")
                                          : QStringLiteral("A teljes tanítási feladat módosításainak alkalmazása"));
  // A first value only. refresh_submit_state() replaces it at the end of the constructor and after
  // later changes, and keeps the same condition, so an unsupported task can never be submitted.
  submit->setEnabled(start_.supported);
  footer_layout->addWidget(cancel_button);
  footer_layout->addWidget(submit);
  outer->addWidget(footer);
}

void TeachingTaskEditDialog::connect_reactions() {
  connect(school_class, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("TeachingTaskEditDialog class", [this] {
      // The order matters. The additional classes are refilled for the new primary class, the
      // groups must cover the classes then selected, and the parallel options and rooms read the
      // group. refresh_groups() blocks the signals of the group field, so its own reaction does
      // not run and the dependent steps are called here.
      refresh_additional_classes();
      refresh_groups();
      refresh_parallel_options();
      refresh_rooms();
      refresh_submit_state();
    });
  });
  connect(additional_classes, &MultiEntityPicker::selectionChanged, this, [this] {
    run_guarded("TeachingTaskEditDialog classes", [this] {
      // The primary class has not changed, so the class list itself is left alone. Groups come
      // first again, since the parallel options and the rooms below read the group they settle on.
      refresh_groups();
      refresh_parallel_options();
      refresh_submit_state();
      refresh_rooms();
    });
  });
  connect(teacher, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("TeachingTaskEditDialog teacher", [this] {
      refresh_submit_state();
      refresh_additional_teachers();
      refresh_parallel_options();
    });
  });
  connect(additional_teachers, &MultiEntityPicker::selectionChanged, this, [this] {
    run_guarded("TeachingTaskEditDialog co-teachers", [this] {
      refresh_submit_state();
      refresh_rooms();
    });
  });
  connect(subject, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("TeachingTaskEditDialog subject", [this] {
      refresh_submit_state();
      refresh_rooms();
    });
  });
  connect(group, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("TeachingTaskEditDialog group", [this] {
      refresh_parallel_options();
      refresh_rooms();
    });
  });
  connect(weeks->week_strategy, &QComboBox::currentIndexChanged, this,
          guarded("TeachingTaskEditDialog week strategy", [this] { weekly_weight_changed(); }));
  // Strategy and weight share one step, because after either change the split editor needs its
  // total again and the projection and submit state have to follow.
  connect(weeks->weekly_weight, &QComboBox::currentIndexChanged, this,
          guarded("TeachingTaskEditDialog weekly weight", [this] { weekly_weight_changed(); }));
  connect(distribution, &LessonDistributionEditor::changed, this, [this] {
    run_guarded("TeachingTaskEditDialog distribution", [this] {
      refresh_projection();
      refresh_submit_state();
    });
  });
  connect(template_field, &QComboBox::currentIndexChanged, this,
          guarded("TeachingTaskEditDialog template", [this] { template_changed(); }));
  connect(parallel_card->parallel_groups, &MultiEntityPicker::selectionChanged, this,
          guarded("TeachingTaskEditDialog partner groups", [this] { parallel_state_changed(); }));
  connect(parallel_card->parallel_teachers, &MultiEntityPicker::selectionChanged, this,
          guarded("TeachingTaskEditDialog partner teachers", [this] { parallel_state_changed(); }));
  connect(parallel_card->parallel_rule_enabled, &QCheckBox::toggled, this,
          guarded("TeachingTaskEditDialog parallel rule", [this] { parallel_state_changed(); }));
  // Cancelling closes the dialog directly, while submitting goes through submit_requested(), which
  // decides whether the dialog may be accepted.
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(submit, &QPushButton::clicked, this,
          guarded("TeachingTaskEditDialog submit", [this] { submit_requested(); }));
}

// The steps of the teaching-task form that its fields' connections run: the entity lists,
// the room choice, the split, the parallel options, the projection, the submit state and the
// request.
namespace {

template <typename Record>
QList<MultiEntityItem> picker_items(const OrderedMap<QString, Record>& records,
                                    const std::function<bool(const Record&)>& offered) {
  // Unlike the fill step for combo fields, this keeps inactive records and passes their state on
  // to the picker. The offered test is the only filter, and the items follow the order of
  // by_name().
  QList<MultiEntityItem> items;
  for (const Record* record : by_name(records)) {
    if (offered(*record)) items.push_back({.id = record->id, .label = record->name, .active = record->active});
  }
  return items;
}

QSet<QString> as_set(const QStringList& ids) { return QSet<QString>(ids.begin(), ids.end()); }

const QString DISTRIBUTION_ERROR = QStringLiteral("Az alkalmak fizikai hosszának összege egyezzen a heti óraszámmal.");
const QString PARALLEL_ERROR = QStringLiteral(
    "A párhuzamos tanítási feladathoz válassz elsődleges és további csoportot, valamint minden további taghoz külön "
    "tanárt.");
const QString WEEKLY_TOTAL_ERROR = QStringLiteral("A heti óraszám 0,5 és 40 óra között lehet; válassz érvényes értéket.");

}  // namespace

QStringList TeachingTaskEditDialog::selected_class_ids() const {
  return primary_and_additional_ids(school_class, additional_classes->selected_ids());
}

void TeachingTaskEditDialog::refresh_additional_classes() {
  const std::optional<QString> primary = chosen_id(school_class);
  // A class without a branch gives an empty optional, and two empty optionals compare equal, so
  // such a class is offered together with other classes that have no branch. The same happens when
  // no primary class is chosen.
  const std::optional<QString> branch = primary ? project_.class_branch_id(*primary) : std::nullopt;
  const auto offered = [&](const NamedEntity& record) {
    return record.id != primary && project_.class_branch_id(record.id) == branch;
  };
  const QList<MultiEntityItem> items = picker_items<NamedEntity>(project_.classes, offered);
  // The first fill ticks the classes the task started with, and later fills keep what is ticked
  // now. Without the flag, a class the user had unticked would be ticked again as soon as the
  // primary class changed.
  QSet<QString> checked = as_set(additional_classes_filled_ ? additional_classes->selected_ids() : start_.additional_class_ids);
  additional_classes_filled_ = true;
  additional_classes->set_items(items, checked);
}

void TeachingTaskEditDialog::refresh_additional_teachers() {
  const std::optional<QString> primary = chosen_id(teacher);
  const QList<MultiEntityItem> items =
      picker_items<Teacher>(project_.teachers, [&](const Teacher& record) { return record.id != primary; });
  QSet<QString> checked = as_set(co_teachers_filled_ ? additional_teachers->selected_ids() : start_.additional_teacher_ids);
  co_teachers_filled_ = true;
  additional_teachers->set_items(items, checked);
}

void TeachingTaskEditDialog::refresh_groups() {
  // The task's own group is used for the first fill and the current choice afterwards, including
  // the choice of the whole class, so a refresh does not bring back a group the user has given up.
  const std::optional<QString> keep = groups_filled_ ? chosen_id(group) : start_.group_id;
  groups_filled_ = true;
  const QStringList classes = selected_class_ids();
  // Clearing and refilling would otherwise fire the group reaction while the list is half built.
  // The price is that callers must refresh whatever depends on the group themselves.
  const QSignalBlocker blocker(group);
  group->clear();
  // This entry has no data and stands for no group. It must stay first, because index 0 is the
  // fallback when the kept group is no longer offered.
  group->addItem(QStringLiteral("Teljes osztály, csoportbontás nélkül"));
  for (const Group* candidate : by_name(project_.groups)) {
    // An inactive group is offered only if the task started with it, so that editing such a task
    // does not drop its group.
    if (!candidate->active && candidate->id != start_.group_id) continue;
    const QStringList sources = candidate->class_ids();
    // A group must contain every selected class. With 5A and 5B selected, a group of 5A alone is
    // left out and one of 5A, 5B and 5C is offered. With no class selected the test holds for
    // every group.
    const bool covers = std::all_of(classes.begin(), classes.end(),
                                    [&sources](const QString& id) { return sources.contains(id); });
    if (covers) group->addItem(entry_text(*candidate), candidate->id);
  }
  group->setCurrentIndex(keep ? std::max(0, group->findData(*keep)) : 0);
}

// --- Rooms --------------------------------------------------------------------------------

std::optional<QSet<QString>> TeachingTaskEditDialog::mandatory_room_ids() const {
  // The namespace is spelled out because this method hides the free function of the same name. The
  // context is built from the fields as they stand now; card ids are passed only when editing,
  // since the cards of a new task or copy do not exist yet.
  return zorvek::mandatory_room_ids(project_, TaskRoomContext{.teacher_id = chosen_id(teacher),
                                                              .co_teacher_ids = additional_teachers->selected_ids(),
                                                              .class_ids = selected_class_ids(),
                                                              .subject_id = chosen_id(subject),
                                                              .group_id = chosen_id(group),
                                                              .card_ids = create_mode() ? QStringList{} : card_ids});
}

void TeachingTaskEditDialog::refresh_rooms() {
  room_field->offer(project_, chosen_id(school_class), mandatory_room_ids(), start_.room_id, create_mode());
}

// --- Split, template and parallel members ---------------------------------------------------

void TeachingTaskEditDialog::sync_distribution_visibility() {
  // A split exists for a new task that is not bound to a fixed week mode, and for an edited task
  // that already has a structure. request() repeats this condition, so the two must be changed
  // together.
  const bool structured = (create_mode() && !weeks->fixed_week_mode()) || start_.structure.has_value();
  // Occasions are whole lessons, so the split is shown only for an even number of half units. A
  // total of 8 is 4 lessons and shows it; a total of 5 is 2.5 lessons and hides it.
  distribution_card->setVisible(structured && weeks->distribution_half_units() % 2 == 0);
}

void TeachingTaskEditDialog::weekly_weight_changed() {
  // The editor needs the new total first: the projection text reads its durations and the submit
  // state asks whether they are valid.
  distribution->set_total_half_units(weeks->distribution_half_units());
  sync_distribution_visibility();
  refresh_projection();
  refresh_submit_state();
}

void TeachingTaskEditDialog::template_changed() {
  const QString code = template_field->currentData().toString();
  const auto* starter = std::find_if(LESSON_TEMPLATE_STARTERS.begin(), LESSON_TEMPLATE_STARTERS.end(),
                                     [&code](const LessonTemplateStarter& item) { return item.code == code; });
  // An unknown code is treated as the first template, the same fallback that build_fields() uses
  // for the selection.
  if (starter == LESSON_TEMPLATE_STARTERS.end()) starter = LESSON_TEMPLATE_STARTERS.begin();
  template_field->setToolTip(starter->limitation.isEmpty() ? starter->description
                                                           : starter->description + u'\n' + starter->limitation);
  // A template that needs a block moves the split to one before the steps below run, so the
  // parallel preview and the projection already count the new occasions.
  if (starter->requires_block) distribution->select_first_block();
  // Both paths of this call end in refresh_submit_state(), so the submit state needs no call of
  // its own here.
  refresh_parallel_options();
  refresh_projection();
}

bool TeachingTaskEditDialog::is_parallel_template() const {
  const QString code = template_field->currentData().toString();
  // Parallel members exist only while creating. An edited task whose structure carries one of
  // these template codes is still treated as a single task, with the parallel card hidden and no
  // partners in the request.
  return create_mode() && (code == u"parallel" || code == u"split_group");
}

void TeachingTaskEditDialog::refresh_parallel_options() {
  parallel_card->setVisible(is_parallel_template());
  if (!is_parallel_template()) {
    // Leaving a parallel template lifts the demand for partner groups and teachers, so the button
    // may become usable and an old error has to go.
    refresh_submit_state();
    return;
  }
  // The partner lists are rebuilt from the current group, classes and teacher before the preview
  // and the submit state are worked out from them.
  parallel_card->offer(project_, chosen_id(group), selected_class_ids(), chosen_id(teacher));
  parallel_state_changed();
}

void TeachingTaskEditDialog::parallel_state_changed() {
  // Signals of the parallel card can arrive while another template is chosen; its values then have
  // no meaning for the task and are ignored.
  if (!is_parallel_template()) return;
  parallel_card->show_preview(static_cast<int>(distribution->durations().size()));
  refresh_projection();
  refresh_submit_state();
}

void TeachingTaskEditDialog::refresh_projection() {
  const int h = weeks->half_units();
  const QString strategy = weeks->strategy();
  QString text;
  if (create_mode()) {
    const QList<int> durations = distribution->durations();
    // A fixed week mode is tested before the durations, because such cards are made outside a
    // structure and the split does not describe them.
    if (const std::optional<QString> week = weeks->fixed_week_mode()) {
      const QString named = *week == u"pending" ? QStringLiteral("függő hét") : *week + QStringLiteral(" hét");
      text = copy_mode()
                 ? QStringLiteral("A másolat órakártyái a forrás hétbeosztását (%1) tartják meg, struktúrán kívül.").arg(named)
                 : QStringLiteral("Az új órakártyák hétbeosztása: %1, struktúrán kívül. A heti óraszám a két hét "
                                  "átlagát jelenti.")
                       .arg(named);
    } else if (!durations.isEmpty()) {
      text = QStringLiteral("A rendszer egyetlen visszavonható lépésben létrehoz: %1.").arg(distribution_summary(durations));
      if (is_parallel_template()) {
        // The chosen group itself is the added 1: with two partner groups ticked the text speaks
        // of three members.
        text += QStringLiteral(" %1 csoporttag közös előnézete; ").arg(1 + parallel_card->parallel_groups->selected_ids().size());
        text += parallel_card->parallel_rule_enabled->isChecked() ? QStringLiteral("kötelező párhuzamos kapcsolat készül.")
                                                   : QStringLiteral("párhuzamos kapcsolat nélkül készül.");
      }
    } else {
      text = QStringLiteral("A 0,5-ös heti súlyú kártya a meglévő A/B/függő hétmód szerint, struktúrán kívül készül el.");
    }
  } else if (strategy == u"preserve") {
    text = QStringLiteral("A meglévő elhelyezett kártyák és A/B-beosztás megmaradnak. Növeléskor új elhelyezetlen "
                          "kártyák készülnek; csökkentéskor csak biztonságosan eltávolítható kártyák szűnnek meg.");
  } else {
    // The weight counts half lessons. A card for every week uses 2 of them and any other card 1,
    // so a weight of 6 gives 3 weekly cards or 6 single-week ones. A weight of 5 does not divide
    // by 2 and gives the message about whole hours.
    const int unit = strategy == u"every" ? 2 : 1;
    text = h % unit != 0 ? QStringLiteral("A minden hetes elosztáshoz egész heti óraszám szükséges.")
                         : QStringLiteral("Az eredmény %1 órakártya lesz. Az elhelyezett kártyák pozíciója nem változik.")
                               .arg(h / unit);
  }
  // Replaces the text chosen above for a structured task set to one week, where the number of
  // occasions matters and not the number of half units. Durations of 2 and 1 read as 3 lessons in
  // 2 occasions.
  if (!create_mode() && start_.structure && (strategy == u"A" || strategy == u"B")) {
    const QList<int> durations = distribution->durations();
    text = QStringLiteral("Csak %1 héten: %2 tanóra, %3 alkalom. A heti óraszám a két hét átlagát jelenti.")
               .arg(strategy, QString::number(std::accumulate(durations.begin(), durations.end(), 0)),
                    QString::number(durations.size()));
  }
  projection->setText(text);
}

// --- Submitting ---------------------------------------------------------------------------

QStringList TeachingTaskEditDialog::missing_required_fields() const {
  QStringList missing;
  // The order teacher, subject, class is relied on by submit_requested(), which moves the focus to
  // the first entry.
  if (!chosen_id(teacher)) missing << QStringLiteral("teacher");
  if (!chosen_id(subject)) missing << QStringLiteral("subject");
  if (!chosen_id(school_class)) missing << QStringLiteral("class");
  return missing;
}

bool TeachingTaskEditDialog::distribution_valid() const {
  // An edited task without a structure has no split to check. The next line does the same for new
  // tasks with half a lesson left over, such as 5 half units, and for those with a fixed week
  // mode; a wrong split in the editor must not block either.
  if (!create_mode() && !start_.structure) return true;
  if (create_mode() && (weeks->half_units() % 2 != 0 || weeks->fixed_week_mode())) return true;
  return distribution->is_valid();
}

void TeachingTaskEditDialog::refresh_submit_state() {
  const bool missing = !missing_required_fields().isEmpty();
  const bool total = weeks->total_valid();
  const bool split = distribution_valid();
  // The parallel card is consulted only for a parallel template, so leftovers in a hidden card
  // cannot disable the button.
  const bool members = !is_parallel_template() || parallel_card->complete(chosen_id(group).has_value());
  submit->setEnabled(start_.supported && !missing && total && split && members);
  // Missing fields disable the button but show no message, so a newly opened form does not start
  // with an error. Otherwise one message is shown at a time, with the total before the split and
  // the split before the members, since a wrong total can be what makes the split wrong.
  const QString error = missing ? QString() : !total ? WEEKLY_TOTAL_ERROR : !split ? DISTRIBUTION_ERROR
                                          : !members ? PARALLEL_ERROR : QString();
  error_banner->setText(error);
  error_banner->setVisible(!error.isEmpty());
}

void TeachingTaskEditDialog::submit_requested() {
  const QStringList missing = missing_required_fields();
  if (missing.isEmpty()) {
    // Having all required fields is not enough: the button state also carries the checks on the
    // total, the split, the parallel members and the supported card length.
    if (submit->isEnabled()) accept();
    return;
  }
  refresh_submit_state();
  ComboField* first = missing.first() == u"teacher" ? teacher : missing.first() == u"subject" ? subject : school_class;
  first->setFocus(Qt::OtherFocusReason);
}

TeachingTaskEditRequest TeachingTaskEditDialog::request() const {
  const int h = weeks->half_units();
  const bool structured = (create_mode() && !weeks->fixed_week_mode()) || start_.structure.has_value();
  const bool parallel = is_parallel_template();
  QStringList teachers;
  if (const std::optional<QString> primary = chosen_id(teacher)) teachers << *primary;
  teachers << additional_teachers->selected_ids();
  // The primary teacher is added first and removeDuplicates() keeps the first occurrence, so the
  // primary one stays at the front of the list.
  teachers.removeDuplicates();
  const QStringList classes = selected_class_ids();
  // Lists of teachers and classes are filled only when they hold more than one id; a single one is
  // given by teacher_id or class_id alone. A new task without a fixed week mode gets "every" for
  // whole hours, such as 4 half units, and "auto" for an odd number, such as 5. Designated
  // initialisers must keep the order in which the struct declares its members.
  TeachingTaskEditRequest result{
      .teacher_id = chosen_id(teacher).value_or(QString()),
      .subject_id = chosen_id(subject).value_or(QString()),
      .class_id = chosen_id(school_class).value_or(QString()),
      .group_id = chosen_id(group),
      .week_strategy = !create_mode()      ? weeks->strategy()
                       : weeks->fixed_week_mode() ? *weeks->fixed_week_mode()
                       : h % 2 != 0        ? QStringLiteral("auto")
                                           : QStringLiteral("every"),
      .weekly_weight_half_units = h,
      .room_id = room_field->chosen_room_id(),
      .counts_towards_class_daily_max = class_daily_load->currentData().toBool(),
      .planning_enabled = planning_enabled->isChecked(),
      .teacher_ids = teachers.size() > 1 ? teachers : QStringList{},
      .room_ids = {},
      .occurrence_durations = structured ? distribution->durations() : QList<int>{},
      .structure_mode = structured ? distribution->mode() : QStringLiteral("preset"),
      .structure_preset_code = structured ? distribution->preset_code() : std::nullopt,
      .structure_template_code =
          structured ? chosen_id(template_field).value_or(QStringLiteral("normal")) : QStringLiteral("normal"),
      .structure_display_name = start_.structure ? start_.structure->display_name : QString(),
      .preferred_time_window = start_.structure ? start_.structure->preferred_time_window : QString(),
      .parallel_group_ids = parallel ? parallel_card->parallel_groups->selected_ids() : QStringList{},
      .parallel_teacher_ids = parallel ? parallel_card->parallel_teachers->selected_ids() : QStringList{},
      .parallel_rule_enabled = parallel && parallel_card->parallel_rule_enabled->isChecked(),
      .class_ids = classes.size() > 1 ? classes : QStringList{},
  };
  // Without a choice (one teaching period) every card keeps the period it has.
  if (teaching_period != nullptr) {
    const QString scope = teaching_period->currentData(PERIOD_SCOPE_ROLE).toString();
    const QString period_id = teaching_period->currentData(PERIOD_ID_ROLE).toString();
    result.period_scope_kind = scope;
    // The id is passed on only with the specific scope, so a request never pairs a period with a
    // scope that names none.
    if (scope == u"specific_period") result.teaching_period_id = period_id;
  }
  return result;
}

}  // namespace zorvek
