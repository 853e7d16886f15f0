#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace zorvek {

// The built-in help window: modeless, opened on the topic of the page the user works on,
// listing every topic, searching them as the user types and showing the chosen one. It reads
// only the help catalogue: no project, no data change, no network. Closing only hides it.
class ContextualHelpDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ContextualHelpDialog(const QString& context = QStringLiteral("Főmenü"), QWidget* parent = nullptr);

  // Names the page in the heading, empties the search and selects the page's topic.
  void set_context(const QString& context);

  QLabel* context_label = nullptr;
  QLineEdit* search_field = nullptr;
  QListWidget* topic_list = nullptr;
  QTextBrowser* content_view = nullptr;
  QLabel* result_label = nullptr;

 private:
  // Lists the topics that match `query` and selects the preferred one when it is among them
  // (without a preference: the entry that was current), else the first.
  void filter_topics(const QString& query, std::optional<QString> preferred_key);
  void show_topic();
  void focus_search();
};

}  // namespace zorvek
