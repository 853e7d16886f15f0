#include "ui/help/contextual_help_dialog.h"

#include "application/help/help_topics.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/metrics.h"
#include "ui_system/theme/style_template.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

constexpr int TOPIC_KEY_ROLE = Qt::UserRole;

const char* const TOPIC_LIST_STYLE = R"(
QListWidget#ContextualHelpTopics { background: ${page}; border: 1px solid ${border_default}; border-radius: 6px; outline: none; }
QListWidget#ContextualHelpTopics::item { padding: 9px 8px; color: ${text_primary}; border: 1px solid transparent; }
QListWidget#ContextualHelpTopics::item:selected { background: ${selected}; color: ${teal_700}; border-left: 3px solid ${teal_700}; }
QListWidget#ContextualHelpTopics::item:hover { background: ${hover}; }
QListWidget#ContextualHelpTopics::item:focus { border: 1px solid ${border_focus}; }
)";

const char* const CONTENT_STYLE = R"(
body { color: ${text_primary}; }
h2 { color: ${navy_900}; }
p { margin-bottom: 14px; }
li { margin-bottom: 10px; }
)";

// Topic texts go into the view as HTML: every character that markup could take as its own
// is escaped, so a topic text can never bring in a tag or a link.
QString escaped(const QString& text) {
  return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

// Topic titles wrap onto as many lines as the list's width needs and are never cut short.
// The style sheet's item padding is left out of the toolkit's own size hint for wrapped text,
// so the hint is taken from the text at the width that the item really has.
class WrappingTopicDelegate : public QStyledItemDelegate {
 public:
  explicit WrappingTopicDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const int text_width = std::max(1, list_->viewport()->width() - ITEM_HORIZONTAL_PADDING);
    const QRect text = item.fontMetrics.boundingRect(QRect(0, 0, text_width, 100000), Qt::TextWordWrap, item.text);
    return {text_width, text.height() + ITEM_VERTICAL_PADDING};
  }

 private:
  // Padding 8 px on either side, the borders with the 3 px mark of the selected entry, and the
  // style's text margin of 3 px on either side.
  static constexpr int ITEM_HORIZONTAL_PADDING = 2 * 8 + 3 + 1 + 2 * 3;
  static constexpr int ITEM_VERTICAL_PADDING = 2 * 9 + 2;
  QListWidget* list_;
};

const HelpTopic* topic_by_key(const QString& key) {
  const std::vector<HelpTopic>& topics = help_topics();
  const auto found = std::find_if(topics.begin(), topics.end(), [&key](const HelpTopic& t) { return t.key == key; });
  return found != topics.end() ? &*found : nullptr;
}

}  // namespace

ContextualHelpDialog::ContextualHelpDialog(const QString& context, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ZorvekContextualHelpDialog"));
  setWindowTitle(QStringLiteral("ZORVEK · Súgó"));
  setAccessibleName(QStringLiteral("Kereshető, helyzethez kapcsolódó súgó"));
  setModal(false);
  resize(860, 580);
  setMinimumSize(600, 420);

  auto* layout = vertical_box(this, {SPACING.x4, SPACING.x4, SPACING.x4, SPACING.x4}, SPACING.x3);

  context_label = new QLabel(this);
  context_label->setWordWrap(true);
  layout->addWidget(context_label);

  search_field = new QLineEdit(this);
  search_field->setPlaceholderText(QStringLiteral("Keresés, például: TTF, ütközés, kimaradt óra"));
  search_field->setAccessibleName(QStringLiteral("Keresés a súgóban"));
  search_field->setClearButtonEnabled(true);
  // The clear button is a tool button: without this the kit's minimum button height would push
  // it out below the field as soon as a query is typed.
  search_field->setStyleSheet(QStringLiteral("QToolButton { min-height: 0px; }"));
  layout->addWidget(search_field);

  auto* body = new QHBoxLayout();
  body->setSpacing(SPACING.x3);
  topic_list = named(new QListWidget(this), QStringLiteral("ContextualHelpTopics"));
  topic_list->setAccessibleName(QStringLiteral("Súgótémák"));
  topic_list->setMinimumWidth(160);
  topic_list->setMaximumWidth(255);
  topic_list->setWordWrap(true);
  topic_list->setTextElideMode(Qt::ElideNone);
  topic_list->setResizeMode(QListView::Adjust);
  topic_list->setItemDelegate(new WrappingTopicDelegate(topic_list));
  topic_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  topic_list->setStyleSheet(fill_style_template(QString::fromUtf8(TOPIC_LIST_STYLE), style_values()));
  body->addWidget(topic_list, 1);
  content_view = new QTextBrowser(this);
  content_view->setAccessibleName(QStringLiteral("Súgótéma tartalma"));
  content_view->setOpenLinks(false);
  content_view->setOpenExternalLinks(false);
  content_view->document()->setDefaultStyleSheet(fill_style_template(QString::fromUtf8(CONTENT_STYLE), style_values()));
  body->addWidget(content_view, 3);
  layout->addLayout(body, 1);

  result_label = new QLabel(this);
  result_label->setWordWrap(true);
  layout->addWidget(result_label);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Bezárás"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  connect(search_field, &QLineEdit::textChanged, this, [this](const QString& query) {
    run_guarded("ContextualHelpDialog search", [this, &query] { filter_topics(query, std::nullopt); });
  });
  connect(topic_list, &QListWidget::currentRowChanged, this,
          [this] { run_guarded("ContextualHelpDialog topic", [this] { show_topic(); }); });
  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this,
          [this] { run_guarded("ContextualHelpDialog find", [this] { focus_search(); }); });

  set_context(context);
}

void ContextualHelpDialog::set_context(const QString& context) {
  context_label->setText(QStringLiteral("Segítség ehhez a munkaterülethez: %1").arg(context));
  {
    const QSignalBlocker quiet(search_field);
    search_field->clear();
  }
  filter_topics(QString(), topic_for_context(context).key);
}

void ContextualHelpDialog::filter_topics(const QString& query, std::optional<QString> preferred_key) {
  if (!preferred_key && topic_list->currentItem() != nullptr) {
    preferred_key = topic_list->currentItem()->data(TOPIC_KEY_ROLE).toString();
  }
  const std::vector<HelpTopic> found = search_topics(query);
  int chosen = 0;
  {
    // The list is refilled in one go; the chosen topic is shown once at the end.
    const QSignalBlocker quiet(topic_list);
    topic_list->clear();
    for (const HelpTopic& topic : found) {
      auto* item = new QListWidgetItem(topic.title, topic_list);
      item->setData(TOPIC_KEY_ROLE, topic.key);
      if (preferred_key && topic.key == *preferred_key) chosen = topic_list->count() - 1;
    }
    if (!found.empty()) topic_list->setCurrentRow(chosen);
  }
  result_label->setText(
      QStringLiteral("%1 téma · A súgó internetkapcsolat nélkül is használható.").arg(found.size()));
  if (found.empty()) {
    content_view->setPlainText(
        QStringLiteral("Nincs találat. Próbálj rövidebb kifejezést, például: import, tanár vagy tervezés."));
    return;
  }
  show_topic();
}

void ContextualHelpDialog::show_topic() {
  const QListWidgetItem* current = topic_list->currentItem();
  if (current == nullptr) return;
  const HelpTopic* topic = topic_by_key(current->data(TOPIC_KEY_ROLE).toString());
  if (topic == nullptr) return;
  QString steps;
  for (const QString& step : topic->steps) steps += QStringLiteral("<li>%1</li>").arg(escaped(step));
  content_view->setHtml(QStringLiteral("<h2>%1</h2><p>%2</p><ol>%3</ol><p><b>Amire érdemes figyelni</b><br>%4</p>")
                            .arg(escaped(topic->title), escaped(topic->summary), steps, escaped(topic->note)));
  content_view->verticalScrollBar()->setValue(0);
}

void ContextualHelpDialog::focus_search() {
  search_field->setFocus(Qt::ShortcutFocusReason);
  search_field->selectAll();
}

}  // namespace zorvek
