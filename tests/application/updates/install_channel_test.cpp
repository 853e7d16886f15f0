/*
 * Checks how the install channel follows from a package identity probe, the platform and two
 * flags, and which channel opens the updater. The helpers pass chosen return codes through the
 * real mapping, so the Windows rules can be tested on any machine.
 */
#include "application/updates/install_channel.h"
#include "tests/application/updates/manifest_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

// The code is captured by value because the probe runs after this function has returned.
PackageIdentityProbe answering(long code) {
  return [code] { return package_identity_from_return_code(code); };
}

InstallChannel detect_on_windows(PackageIdentityProbe probe, bool frozen, bool marker) {
  return detect_install_channel(InstallChannelInputs{.package_identity_probe = std::move(probe),
                                                     .platform = QStringLiteral("win32"),
                                                     .frozen = frozen,
                                                     .direct_release_marker = marker});
}

TEST(InstallChannel, WindowsDecisionTable) {
  struct Case {
    long code;
    bool frozen;
    bool marker;
    InstallChannel expected;
  };
  // Package identity is judged first: both codes for an existing package give Packaged even with
  // both flags set. Without a package, an unfrozen run is Development, and a frozen one needs the
  // marker to be DirectExe. Code 87 is none of the named ones and gives Unknown, although the same
  // flags would otherwise give DirectExe.
  const Case cases[] = {
      {WINDOWS_ERROR_SUCCESS, true, true, InstallChannel::Packaged},
      {WINDOWS_ERROR_INSUFFICIENT_BUFFER, true, true, InstallChannel::Packaged},
      {WINDOWS_APPMODEL_ERROR_NO_PACKAGE, true, true, InstallChannel::DirectExe},
      {WINDOWS_APPMODEL_ERROR_NO_PACKAGE, false, true, InstallChannel::Development},
      {WINDOWS_APPMODEL_ERROR_NO_PACKAGE, true, false, InstallChannel::Unknown},
      {87, true, true, InstallChannel::Unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detect_on_windows(answering(c.code), c.frozen, c.marker), c.expected) << c.code;
  }
}

TEST(InstallChannel, UnexpectedCodeIsKeptInTheProbeResult) {
  const PackageIdentityResult result = package_identity_from_return_code(87);
  EXPECT_EQ(result.status, PackageIdentityStatus::Error);
  EXPECT_EQ(result.error_code, 87);
  // Having no package is a regular answer and not an error, so no code is stored for it.
  EXPECT_FALSE(package_identity_from_return_code(WINDOWS_APPMODEL_ERROR_NO_PACKAGE).error_code.has_value());
}

TEST(InstallChannel, ProbeThatRaisesGivesUnknown) {
  // The exception must stay inside the detection and end in Unknown; both flags are set so that
  // ignoring the failure would show up as DirectExe.
  const PackageIdentityProbe raising = []() -> PackageIdentityResult { throw std::runtime_error("probe"); };
  EXPECT_EQ(detect_on_windows(raising, true, true), InstallChannel::Unknown);
}

TEST(InstallChannel, OtherPlatformIsDevelopmentWithoutCallingTheProbe) {
  // The counter proves that the platform is checked before the probe. The channel alone would not
  // show whether the probe had run.
  int calls = 0;
  const InstallChannel channel = detect_install_channel(InstallChannelInputs{
      .package_identity_probe =
          [&calls] {
            ++calls;
            return package_identity_from_return_code(WINDOWS_APPMODEL_ERROR_NO_PACKAGE);
          },
      .platform = QStringLiteral("linux"),
      .frozen = true,
      .direct_release_marker = true});
  EXPECT_EQ(channel, InstallChannel::Development);
  EXPECT_EQ(calls, 0);
}

TEST(InstallChannel, OnlyDirectExeAllowsTheUpdater) {
  EXPECT_TRUE(allows_exe_updater(InstallChannel::DirectExe));
  EXPECT_FALSE(allows_exe_updater(InstallChannel::Packaged));
  EXPECT_FALSE(allows_exe_updater(InstallChannel::Unknown));
  EXPECT_FALSE(allows_exe_updater(InstallChannel::Development));
#ifndef Q_OS_WIN
  // This build machine is no Windows: the real probe fails closed and the channel is Development.
  EXPECT_EQ(probe_windows_package_identity().status, PackageIdentityStatus::Error);
  // Platform, frozen state and probe are left unset here, so the result depends on the machine
  // that runs the test.
  EXPECT_EQ(detect_install_channel(InstallChannelInputs{.package_identity_probe = {}, .platform = std::nullopt,
                                                        .frozen = std::nullopt, .direct_release_marker = true}),
            InstallChannel::Development);
#endif
}

}  // namespace
}  // namespace zorvek
