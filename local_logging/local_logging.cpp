/*
 * Routes the records of spdlog loggers and of Qt's message functions into one shared set of
 * writers. A Qt message passes through forward_qt_message, which picks the unit logger for its
 * category; log_failure takes the same road after unrolling the exception into text.
 * configure_local_logging installs that bridge once and swaps the file writer behind the loggers,
 * so loggers handed out earlier stay valid. Two mutexes guard the setup and the logger table.
 */
#include "local_logging/local_logging.h"

#include "domain/errors.h"
#include "local_logging/log_folder.h"
#include "local_logging/redacting_formatter.h"
#include "local_logging/rotating_log_file.h"

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/null_sink.h>

#include <QDir>
#include <QtGlobal>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <typeinfo>

namespace zorvek {

namespace {

// The writers of "zorvek_v2", shared by every unit logger so that a writer attached or
// replaced later reaches all of them.
std::shared_ptr<spdlog::sinks::dist_sink_mt>& root_writers() {
  // Built on first use, so a logger requested during static initialization already finds it.
  static auto writers = std::make_shared<spdlog::sinks::dist_sink_mt>();
  return writers;
}

// Held for the whole of configure_local_logging and guards own_file_writer. It must stay apart
// from loggers_mutex: the setup calls unit_logger, which would block on a mutex its own thread
// already holds.
std::mutex setup_mutex;
std::shared_ptr<spdlog::sinks::sink> own_file_writer;

std::mutex loggers_mutex;
std::map<QString, std::shared_ptr<spdlog::logger>>& loggers() {
  static std::map<QString, std::shared_ptr<spdlog::logger>> table;
  return table;
}

QString demangled_type(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  const QString result = status == 0 && name != nullptr ? QString::fromLatin1(name) : QString::fromLatin1(type.name());
  // __cxa_demangle allocates the name with malloc, so it is released with free, which accepts null
  // as well. "St13runtime_error" comes out as "std::runtime_error".
  std::free(name);
  return result;
}

// Rethrows the failure to learn its type, then calls itself for each cause. A ZorvekError wrapping
// a runtime_error "disk full" adds its own line, then "Oka:", then "std::runtime_error: disk
// full". The failure must not be null; log_failure checks that.
void describe(std::exception_ptr failure, QString& text) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZorvekError& error) {
    text += QLatin1Char('\n') + demangled_type(typeid(error)) + QStringLiteral(": ") + error.message();
    if (error.cause()) {
      text += QStringLiteral("\nOka:");
      describe(error.cause(), text);
    }
  } catch (const std::exception& error) {
    text += QLatin1Char('\n') + demangled_type(typeid(error)) + QStringLiteral(": ") + QString::fromUtf8(error.what());
  } catch (...) {
    text += QStringLiteral("\nismeretlen hiba");
  }
}

spdlog::level::level_enum level_of(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
      return spdlog::level::debug;
    case QtInfoMsg:
      return spdlog::level::info;
    case QtWarningMsg:
      return spdlog::level::warn;
    case QtCriticalMsg:
      return spdlog::level::err;
    case QtFatalMsg:
      return spdlog::level::critical;
  }
  return spdlog::level::err;
}

// Places every category under the root name: "qt.network" becomes "zorvek_v2.qt.network", while
// "zorvek_v2.domain" stays as it is. The prefix test includes the dot, so "zorvek_v2x" is not
// mistaken for a child. A null category counts as "default" and goes to the root.
QString logger_name_for_category(const char* category) {
  const QString name = QString::fromLatin1(category == nullptr ? "default" : category);
  const QString root = QString::fromLatin1(ROOT_LOGGER_NAME);
  if (name == QLatin1String("default") || name == root) return root;
  if (name.startsWith(root + QLatin1Char('.'))) return name;
  return root + QLatin1Char('.') + name;
}

void forward_qt_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // A message raised while this thread is writing a record (from the file or path code the
  // writer uses) is dropped: the writer's lock is not re-entrant.
  thread_local bool forwarding = false;
  if (forwarding) return;
  forwarding = true;
  // The message is passed as an argument of "{}", so braces in it are not read as format fields.
  unit_logger(logger_name_for_category(context.category))->log(level_of(type), "{}", message.toStdString());
  forwarding = false;
}

// Also serves a failed repeat call, when the former file writer has already been taken out.
void attach_fallback_writer_if_none() {
  if (root_writers()->sinks().empty()) root_writers()->add_sink(std::make_shared<spdlog::sinks::null_sink_mt>());
}

}  // namespace

std::shared_ptr<spdlog::logger> unit_logger(const QString& name) {
  // The lock covers both the search and the insertion, so two threads asking for one name get the
  // same logger.
  const std::lock_guard lock(loggers_mutex);
  auto& table = loggers();
  const auto found = table.find(name);
  if (found != table.end()) return found->second;
  auto logger = std::make_shared<spdlog::logger>(name.toStdString(), root_writers());
  // Debug records, including those forwarded from Qt, stop at this level.
  logger->set_level(spdlog::level::info);
  // A record that cannot be written is lost quietly; nothing reaches the code that logged it.
  logger->set_error_handler([](const std::string&) {});
  table.emplace(name, logger);
  return logger;
}

std::optional<QString> configure_local_logging(const std::optional<QString>& base, std::uintmax_t max_bytes,
                                               int backup_count) {
  // The static's initializer runs once even with concurrent callers, so later calls leave the
  // message handler alone.
  static const bool bridged = [] {
    qInstallMessageHandler(forward_qt_message);
    return true;
  }();
  (void)bridged;
  const std::lock_guard lock(setup_mutex);
  unit_logger()->set_level(spdlog::level::info);
  // The old writer goes before the new one opens, as both may point at the same file. If the setup
  // then fails, the old one is not put back.
  if (own_file_writer) {
    root_writers()->remove_sink(own_file_writer);
    own_file_writer.reset();
  }
  try {
    const QString folder = log_folder(base);
    if (!QDir().mkpath(folder)) {
      attach_fallback_writer_if_none();
      return std::nullopt;
    }
    const QString path = QDir(folder).filePath(QString::fromLatin1(LOG_FILE_NAME));
    auto writer = std::make_shared<RotatingLogFile>(std::filesystem::path(path.toStdString()), max_bytes, backup_count);
    // Set before the writer is attached; a record arriving in between would otherwise be written
    // in the default layout, with private paths in it.
    writer->set_formatter(std::make_unique<RedactingFormatter>());
    root_writers()->add_sink(writer);
    own_file_writer = writer;
    return path;
  } catch (const std::exception&) {
    attach_fallback_writer_if_none();
    return std::nullopt;
  }
}

void log_failure(const QLoggingCategory& category, QtMsgType level, const QString& message,
                 std::exception_ptr failure) {
  // Tested first, so a disabled category costs no rethrowing or demangling.
  if (!category.isEnabled(level)) return;
  QString text = message;
  if (failure) describe(failure, text);
  QMessageLogger logger(nullptr, 0, nullptr, category.categoryName());
  switch (level) {
    case QtDebugMsg:
      // The text goes in through "%s" because a percent sign in a path or message would otherwise
      // be read as a format directive.
      logger.debug("%s", qUtf8Printable(text));
      return;
    case QtInfoMsg:
      logger.info("%s", qUtf8Printable(text));
      return;
    case QtWarningMsg:
      logger.warning("%s", qUtf8Printable(text));
      return;
    case QtCriticalMsg:
    case QtFatalMsg:
      // A failure is reported, never a reason to end the program here.
      logger.critical("%s", qUtf8Printable(text));
      return;
  }
}

}  // namespace zorvek
