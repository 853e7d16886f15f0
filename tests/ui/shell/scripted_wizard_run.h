#pragma once

#include "ui/shell/import_dialogs.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <utility>

namespace zorvek::testing {

// The embedded wizard's run in a test: `during` acts on the window while the wizard "runs"
// (it is given the wizard's widget), and the run then ends as `ending` says.
class ScriptedWizardRun final : public ImportWizardRun {
 public:
  enum class Ending { Rejected, Committed, Fails };

  ScriptedWizardRun(Ending ending, std::function<void(QWidget*)> during)
      : ending_(ending), during_(std::move(during)) {}
  QWidget* widget() override { return &widget_; }
  int exec() override {
    during_(&widget_);
    if (ending_ == Ending::Fails) throw std::runtime_error("a varázsló összeomlott");
    return ending_ == Ending::Committed ? QDialog::Accepted : QDialog::Rejected;
  }
  // The script runs to its end whatever is asked.
  bool end() override { return true; }
  bool committed() const override { return ending_ == Ending::Committed; }
  QString success_message() const override {
    return ending_ == Ending::Committed ? QStringLiteral("Az import kész.") : QString();
  }

 private:
  Ending ending_;
  std::function<void(QWidget*)> during_;
  QWidget widget_;
};

}  // namespace zorvek::testing
