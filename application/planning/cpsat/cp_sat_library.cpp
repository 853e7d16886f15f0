/*
 * Finds the solver library at run time and calls it through four function pointers. The
 * constructor tries the folders in order and keeps the first file that both loads and exports all
 * four names, gathering a reason for each refusal into the cause of one error. The shared instance
 * is built on first use under a lock. A solve passes serialised bytes in and copies the answer
 * out, on an environment that the caller creates beforehand and destroys afterwards.
 */
#include "application/planning/cpsat/cp_sat_library.h"

#include "application/planning/cpsat/solver_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace zorvek {

namespace {

const QString LOAD_FAILED = QStringLiteral("A CP-SAT megoldó könyvtára nem tölthető be.");

// Looks up one name and, if it is absent, adds it to the list instead of stopping, so that one
// error can name every absent function, as in "SolveCpNewEnv, SolveCpStopSearch".
template <typename Function>
Function* symbol(void* handle, const char* name, std::string& missing) {
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    missing += missing.empty() ? name : std::string(", ") + name;
  }
  return reinterpret_cast<Function*>(address);
}

}  // namespace

CpSatLibrary::CpSatLibrary(const QStringList& folders) {
  std::string reasons;
  for (const QString& folder : folders) {
    const QString candidate = QDir(folder).filePath(QString::fromLatin1(FILE_NAME));
    if (!reasons.empty()) {
      reasons += "; ";
    }
    // RTLD_LOCAL keeps the library's own protobuf and abseil symbols out of the global scope.
    void* handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // dlerror describes the latest failure and then forgets it, so it is read once, before any
      // other dl call.
      const char* error = dlerror();
      reasons += error != nullptr ? error : candidate.toStdString() + ": dlopen failed";
      continue;
    }
    std::string missing;
    new_env_ = symbol<SolveCpNewEnvFunction>(handle, "SolveCpNewEnv", missing);
    destroy_env_ = symbol<SolveCpDestroyEnvFunction>(handle, "SolveCpDestroyEnv", missing);
    stop_search_ = symbol<SolveCpStopSearchFunction>(handle, "SolveCpStopSearch", missing);
    solve_interruptible_ =
        symbol<SolveCpInterruptibleFunction>(handle, "SolveCpInterruptible", missing);
    if (!missing.empty()) {
      reasons += candidate.toStdString() + ": missing symbols " + missing;
      // The pointers just taken from this handle die with it. The next candidate overwrites them,
      // or the constructor throws and no object exists to use them.
      dlclose(handle);
      continue;
    }
    path_ = candidate;
    // The handle is not kept, so nothing closes the library and the four pointers stay valid.
    return;
  }
  if (folders.isEmpty()) {
    reasons = "no folder to search";
  }
  throw SolverError(LOAD_FAILED, std::make_exception_ptr(std::runtime_error(reasons)));
}

QStringList CpSatLibrary::default_folders() {
  QStringList folders;
  // The link is resolved to the real executable, so the folder does not depend on the working
  // directory. An empty result means it could not be resolved.
  const QString executable_folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  if (!executable_folder.isEmpty()) {
    folders << QDir(executable_folder).filePath(QStringLiteral("ortools/lib"));
  }
  folders << QStringLiteral(ZORVEK_ORTOOLS_LIB_DIR);
  return folders;
}

const CpSatLibrary& CpSatLibrary::shared() {
  static std::mutex mutex;
  static std::unique_ptr<CpSatLibrary> library;
  const std::lock_guard lock(mutex);
  if (!library) {
    // The pointer is set only after the constructor returns. If that throws, it stays null and the
    // lock is released.
    library = std::make_unique<CpSatLibrary>(default_folders());
  }
  return *library;
}

std::string CpSatLibrary::solve(void* env, const std::string& model,
                                const std::string& parameters) const {
  // The C interface takes lengths as int: 2147483647 bytes still pass, one more is refused before
  // the casts below could change the value.
  constexpr std::size_t LIMIT = std::numeric_limits<int>::max();
  if (model.size() > LIMIT || parameters.size() > LIMIT) {
    throw SolverError(QStringLiteral("A CP-SAT modell túl nagy a megoldó számára."));
  }
  void* response = nullptr;
  int response_length = 0;
  solve_interruptible_(env, model.data(), static_cast<int>(model.size()), parameters.data(),
                       static_cast<int>(parameters.size()), &response, &response_length);
  // The library hands over a malloc'ed copy that the caller frees.
  const std::unique_ptr<void, decltype(&std::free)> owned(response, &std::free);
  // The buffer already has its owner here, so it is freed on this throw too.
  if (response == nullptr || response_length < 0) {
    throw SolverError(QStringLiteral("A CP-SAT megoldó nem adott választ."));
  }
  // The length is given because the bytes may contain zeros. The copy is made before the buffer is
  // freed.
  return std::string(static_cast<const char*>(response), static_cast<std::size_t>(response_length));
}

}  // namespace zorvek
