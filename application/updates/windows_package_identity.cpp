#include "application/updates/windows_package_identity.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QLibrary>
#endif

namespace zorvek {

std::optional<long> query_package_full_name_length() {
#ifdef Q_OS_WIN
  // LONG GetCurrentPackageFullName(UINT32* length, PWSTR name), loaded at run time because
  // older systems lack it; a failed load counts as a failed probe.
  using GetCurrentPackageFullName = long(__stdcall*)(quint32*, wchar_t*);
  const auto function =
      reinterpret_cast<GetCurrentPackageFullName>(QLibrary::resolve(QStringLiteral("kernel32"), "GetCurrentPackageFullName"));
  if (function == nullptr) return std::nullopt;
  quint32 length = 0;
  return function(&length, nullptr);
#else
  return std::nullopt;
#endif
}

}  // namespace zorvek
