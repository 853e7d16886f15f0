#include "ui/data/class_scheduling_dialog.h"

#include "domain/user_failure_text.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "ui/data/editor_frame.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorvek {

ClassSchedulingDialog::ClassSchedulingDialog(MasterDataSession session_, const QString& class_id_, QWidget* parent)
    : ConstraintsDialog(QStringLiteral("%1 órarendi beállításai")
                            .arg(record_name(session_.commands->projects().project().classes, class_id_,
                                             "ClassSchedulingDialog: unknown class")),
                        QStringLiteral("Állítsd be az elérhető időpontokat, a napi terhelést és a tanítási nap kívánt "
                                       "rendjét."),
                        parent),
      session(session_),
      class_id(class_id_) {
  fit_to_screen({960, 580, 720, 460});
  tabs = named(new QTabWidget(), QStringLiteral("ClassSchedulingTabs"));
  tabs->setAccessibleName(QStringLiteral("Osztály órarendi beállításainak lapjai"));
  tabs->setMinimumHeight(0);
  tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  content->addWidget(tabs, 1);
  editor = std::make_unique<TargetSchedulingEditor>(*session.commands, QStringLiteral("class"), class_id);
  editor->add_pages(tabs);
  daily_max = editor->daily_max;
  level = editor->quality_level;
  editor->matrix->setFocus();
  connect(buttons->primary_button, &QPushButton::clicked, this,
          guarded("ClassSchedulingDialog::save", [this] { save(); }));
}

void ClassSchedulingDialog::save() {
  try {
    session.rules->set_class_constraints(class_id, editor->payload());
  } catch (...) {
    invalid(user_failure_text(std::current_exception()));
    return;
  }
  accept();
}

}  // namespace zorvek
