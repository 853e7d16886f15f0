// How the import commands report a refusal: the failure's stable code, then the Hungarian
// title and text that the program would show, so that a file nobody here made can be tried.
#include "tools/devtool/devtool_command.h"

#include "importing/import_user_error.h"

#include <cstdio>

namespace zorvek::devtool {

namespace {

// What to do here, where nobody can answer the review's questions: the program's own text
// points to its review, which the tool does not have.
QString tool_advice(const QString& code) {
  if (code == u"mapping_required") {
    return QStringLiteral("Az eszköz nem dönt helyetted: a \"decision\" sorok mutatják, mely sorok várnak döntésre. "
                          "Importáld a fájlt a programban, és ott döntsd el őket, vagy vedd fel a hiányzó elemeket a "
                          "projektbe, és futtasd újra az eszközt.");
  }
  if (code == u"reimport_choice_required") {
    return QStringLiteral("Az eszköz nem választ a korábbi importok közül: importáld a fájlt a programban, és ott válaszd "
                          "ki, melyik korábbi importot frissítse, vagy futtasd az eszközt egy korábbi import nélküli "
                          "projekten.");
  }
  return {};
}

}  // namespace

int report_import_failures(const std::function<int()>& body) {
  try {
    return body();
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    const ImportFailureCode code = import_failure_code(failure);
    const ImportUserError text = format_import_user_error(failure);
    std::fprintf(stderr, "code: %s\n%s\n%s\n", code.code.toUtf8().constData(), text.title.toUtf8().constData(),
                 text.message.toUtf8().constData());
    if (const QString advice = tool_advice(code.code); !advice.isEmpty()) std::fprintf(stderr, "%s\n", advice.toUtf8().constData());
  }
  return 1;
}

}  // namespace zorvek::devtool
