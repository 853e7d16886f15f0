#pragma once

#include <QLabel>
#include <QString>

namespace zorvek {

// A word-wrapped message label whose tone is the dynamic property `state`. It is named once,
// when built, "{state}: {text}" (the state alone for an empty text). Shows plain text.
class Banner : public QLabel {
  Q_OBJECT

 protected:
  Banner(const char* state, const QString& text, QWidget* parent);
};

class InfoBanner : public Banner {
  Q_OBJECT

 public:
  explicit InfoBanner(const QString& text = QString(), QWidget* parent = nullptr) : Banner("info", text, parent) {}
};

class WarningBanner : public Banner {
  Q_OBJECT

 public:
  explicit WarningBanner(const QString& text = QString(), QWidget* parent = nullptr)
      : Banner("warning", text, parent) {}
};

class ErrorBanner : public Banner {
  Q_OBJECT

 public:
  explicit ErrorBanner(const QString& text = QString(), QWidget* parent = nullptr) : Banner("danger", text, parent) {}
};

class SuccessBanner : public Banner {
  Q_OBJECT

 public:
  explicit SuccessBanner(const QString& text = QString(), QWidget* parent = nullptr)
      : Banner("success", text, parent) {}
};

}  // namespace zorvek
