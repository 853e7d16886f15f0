/*
 * Decides how the running program was installed, from the platform, the Windows package identity,
 * the kind of executable and a release marker. The detector takes each input from the caller or
 * fills in the value of the running system, and detect then weighs them in a fixed order. Answers
 * that cannot be settled end as Unknown instead of a guess.
 */
#include "application/updates/install_channel.h"

#include "application/updates/windows_package_identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zorvek {

QString install_channel_text(InstallChannel channel) {
  switch (channel) {
    case InstallChannel::Packaged: return QStringLiteral("packaged");
    case InstallChannel::DirectExe: return QStringLiteral("direct_exe");
    case InstallChannel::Unknown: return QStringLiteral("unknown");
    case InstallChannel::Development: return QStringLiteral("development");
  }
  // Reached only by a value outside the named channels.
  return QStringLiteral("unknown");
}

PackageIdentityResult package_identity_from_return_code(long code) {
  // The query asks for the length of the package name, so a complaint about a too small buffer
  // also proves that a package exists.
  if (code == WINDOWS_ERROR_SUCCESS || code == WINDOWS_ERROR_INSUFFICIENT_BUFFER) {
    return PackageIdentityResult{.status = PackageIdentityStatus::Packaged, .error_code = std::nullopt};
  }
  if (code == WINDOWS_APPMODEL_ERROR_NO_PACKAGE) {
    return PackageIdentityResult{.status = PackageIdentityStatus::NoPackage, .error_code = std::nullopt};
  }
  return PackageIdentityResult{.status = PackageIdentityStatus::Error, .error_code = code};
}

PackageIdentityResult probe_windows_package_identity() {
  const std::optional<long> code = query_package_full_name_length();
  // An Error without a code means that the query gave none; a code that is not recognised is kept
  // in error_code instead.
  if (!code) return PackageIdentityResult{.status = PackageIdentityStatus::Error, .error_code = std::nullopt};
  return package_identity_from_return_code(*code);
}

QString running_platform_name() {
#ifdef Q_OS_WIN
  return QStringLiteral("win32");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("darwin");
#else
  return QStringLiteral("linux");
#endif
}

bool running_as_shipped_executable() {
  // A program started from a build tree has the CMake cache beside it or one folder up; the
  // shipped executable never has. Without an application object nothing is known: not shipped.
  if (QCoreApplication::instance() == nullptr) return false;
  QDir dir(QCoreApplication::applicationDirPath());
  // Looks in the executable's own folder and up to two above it, stopping early at the file system
  // root.
  for (int level = 0; level < 3; ++level) {
    if (QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt")))) return false;
    if (!dir.cdUp()) break;
  }
  return true;
}

// Only the probe is moved out of the inputs, so the other fields can still be read. The search for
// a build tree runs only when frozen was not given.
InstallChannelDetector::InstallChannelDetector(InstallChannelInputs inputs)
    : probe_(inputs.package_identity_probe ? std::move(inputs.package_identity_probe)
                                           : PackageIdentityProbe(&probe_windows_package_identity)),
      platform_(inputs.platform.value_or(running_platform_name())),
      frozen_(inputs.frozen.has_value() ? *inputs.frozen : running_as_shipped_executable()),
      direct_release_marker_(inputs.direct_release_marker) {}

InstallChannel InstallChannelDetector::detect() const {
  // Comes first so that the probe is not called on other platforms.
  if (platform_ != QStringLiteral("win32")) return InstallChannel::Development;
  PackageIdentityResult identity;
  try {
    identity = probe_();
  } catch (...) {
    // A probe supplied by the caller may throw; that counts as an unknown channel and does not
    // reach the caller of detect.
    return InstallChannel::Unknown;
  }
  if (identity.status == PackageIdentityStatus::Error) return InstallChannel::Unknown;
  // Package identity outranks the two tests below, so a packaged program is reported as such even
  // when it is not frozen or has no marker.
  if (identity.status == PackageIdentityStatus::Packaged) return InstallChannel::Packaged;
  if (identity.status != PackageIdentityStatus::NoPackage) return InstallChannel::Unknown;
  if (!frozen_) return InstallChannel::Development;
  // A shipped executable without the marker is not assumed to be a direct release.
  if (!direct_release_marker_) return InstallChannel::Unknown;
  return InstallChannel::DirectExe;
}

InstallChannel detect_install_channel(InstallChannelInputs inputs) {
  return InstallChannelDetector(std::move(inputs)).detect();
}

}  // namespace zorvek
