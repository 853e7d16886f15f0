/*
 * Builds the strip under a table, with the count at the left edge and an optional note pushed to
 * the right, and lets callers rewrite the count afterwards.
 */
#include "ui_system/components/table_footer.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_label.h"

#include <QHBoxLayout>

namespace zorvek {

ZorvekTableFooter::ZorvekTableFooter(QWidget* parent, const QString& note)
    : QFrame(parent),
      count_(plain_label(QStringLiteral("ZorvekTableCount"), this)),
      note_(plain_label(QStringLiteral("ZorvekTableFooterNote"), this)) {
  setObjectName(QStringLiteral("ZorvekTableFooter"));
  setFixedHeight(42);
  auto* row = horizontal_box(this, {14, 0, 14, 0}, 12);
  count_->setText(QStringLiteral("Összesen: 0"));
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
  row->addWidget(count_);
  row->addStretch(1);
  row->addWidget(note_);
}

// With 3 of 12 rows visible and the noun "sor" the text is "Találat: 3 / 12 sor"; with 12 of 12 it
// is "Összesen: 12 sor". All values go into a single arg call, so a "%1" inside the noun is left
// as it is.
void ZorvekTableFooter::set_count(int visible, int total, const QString& noun) {
  const QString text = visible == total ? QStringLiteral("Összesen: %1 %2").arg(QString::number(total), noun)
                                        : QStringLiteral("Találat: %1 / %2 %3")
                                            .arg(QString::number(visible), QString::number(total), noun);
  count_->setText(text);
  setAccessibleName(text);
}

}  // namespace zorvek
