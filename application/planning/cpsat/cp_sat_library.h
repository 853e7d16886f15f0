#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace zorvek {

// The C interface of the CP-SAT solver in the OR-Tools shared library: serialised
// CpModelProto and SatParameters in, a malloc'ed serialised CpSolverResponse out. An
// environment carries the stop flag of one solve, which another thread may raise.
extern "C" {
using SolveCpNewEnvFunction = void*();
using SolveCpDestroyEnvFunction = void(void* env);
using SolveCpStopSearchFunction = void(void* env);
using SolveCpInterruptibleFunction = void(void* env, const void* model, int model_length,
                                          const void* parameters, int parameters_length,
                                          void** response, int* response_length);
}

// The solver library, loaded at run time so that the program starts without it and only the
// planning that needs it reports it missing. Once loaded it stays loaded for the process.
class CpSatLibrary {
 public:
  static constexpr const char* FILE_NAME = "libortools.so.9";

  // Loads the library from the first folder that holds a loadable one; SolverError when none
  // does, with every path tried and the loader's reason kept as the cause.
  explicit CpSatLibrary(const QStringList& folders);
  CpSatLibrary(const CpSatLibrary&) = delete;
  CpSatLibrary& operator=(const CpSatLibrary&) = delete;

  // The process-wide library from the default folders; a failed load is retried next time.
  static const CpSatLibrary& shared();

  const QString& path() const { return path_; }

  void* new_env() const { return new_env_(); }
  void destroy_env(void* env) const { destroy_env_(env); }
  void stop_search(void* env) const { stop_search_(env); }
  // Solves on `env` (blocking) and returns the serialised response.
  std::string solve(void* env, const std::string& model, const std::string& parameters) const;

 private:
  // "ortools/lib" beside the executable first (a copy of the fetched folder, whose layout the
  // library's own search paths rely on), then the folder the build fetched it into.
  static QStringList default_folders();

  QString path_;
  SolveCpNewEnvFunction* new_env_ = nullptr;
  SolveCpDestroyEnvFunction* destroy_env_ = nullptr;
  SolveCpStopSearchFunction* stop_search_ = nullptr;
  SolveCpInterruptibleFunction* solve_interruptible_ = nullptr;
};

}  // namespace zorvek
