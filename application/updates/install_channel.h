#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zorvek {

// How the running program was installed, and so whether it may update itself.
enum class InstallChannel { Packaged, DirectExe, Unknown, Development };

QString install_channel_text(InstallChannel channel);
// Only a direct installation downloads and starts installers.
inline bool allows_exe_updater(InstallChannel channel) { return channel == InstallChannel::DirectExe; }

enum class PackageIdentityStatus { Packaged, NoPackage, Error };

struct PackageIdentityResult {
  PackageIdentityStatus status = PackageIdentityStatus::Error;
  // Set only for an unexpected return code of the system call.
  std::optional<long> error_code;
};

inline constexpr long WINDOWS_ERROR_SUCCESS = 0;
inline constexpr long WINDOWS_ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr long WINDOWS_APPMODEL_ERROR_NO_PACKAGE = 15700;

using PackageIdentityProbe = std::function<PackageIdentityResult()>;

// What the package-name length query of Windows answered, as a probe result.
PackageIdentityResult package_identity_from_return_code(long code);
// Asks Windows whether this process has a package identity; never raises. Off Windows, or
// when the system function cannot be loaded, the status is Error without a code.
PackageIdentityResult probe_windows_package_identity();

// The platform name of the running process; Windows is "win32".
QString running_platform_name();
// Whether the process runs as the built, shipped executable rather than from a build tree.
bool running_as_shipped_executable();

struct InstallChannelInputs {
  PackageIdentityProbe package_identity_probe;  // empty: probe_windows_package_identity
  std::optional<QString> platform;              // empty: the running platform
  std::optional<bool> frozen;                   // empty: the running process
  bool direct_release_marker = false;
};

// Decides the channel from its four inputs, fixed at construction. It fails closed: anything
// in doubt is Unknown, which allows nothing.
class InstallChannelDetector {
 public:
  explicit InstallChannelDetector(InstallChannelInputs inputs = {});

  InstallChannel detect() const;

 private:
  PackageIdentityProbe probe_;
  QString platform_;
  bool frozen_;
  bool direct_release_marker_;
};

InstallChannel detect_install_channel(InstallChannelInputs inputs = {});

}  // namespace zorvek
