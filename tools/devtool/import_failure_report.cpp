// How the import commands report a refusal: the failure's stable code, then the Hungarian
// title and text that the program would show, so that a file nobody here made can be tried.
#include "tools/devtool/devtool_command.h"

#include "importing/import_user_error.h"

#include <cstdio>

namespace zorvek::devtool {

int report_import_failures(const std::function<int()>& body) {
  try {
    return body();
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    const ImportFailureCode code = import_failure_code(failure);
    const ImportUserError text = format_import_user_error(failure);
    std::fprintf(stderr, "code: %s\n%s\n%s\n", code.code.toUtf8().constData(), text.title.toUtf8().constData(),
                 text.message.toUtf8().constData());
  }
  return 1;
}

}  // namespace zorvek::devtool
