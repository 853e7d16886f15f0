/*
 * Resolves WinVerifyTrust at run time and asks it about one file, so the program links without the
 * trust library. The answer is returned as the raw code, left for the caller to interpret. When
 * the function cannot be resolved, or off Windows, the result is empty and the error text says
 * why.
 */
#include "application/updates/windows_trust.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QLibrary>

#include <cstdint>
#endif

namespace zorvek {

#ifdef Q_OS_WIN
namespace {

// The documented layouts of WINTRUST_FILE_INFO and WINTRUST_DATA, declared here so that the
// trust library is loaded at run time.
struct TrustGuid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];
};

struct TrustFileInfo {
  std::uint32_t cbStruct;
  const wchar_t* pcwszFilePath;
  void* hFile;
  TrustGuid* pgKnownSubject;
};

struct TrustData {
  std::uint32_t cbStruct;
  void* pPolicyCallbackData;
  void* pSIPClientData;
  std::uint32_t dwUIChoice;
  std::uint32_t fdwRevocationChecks;
  std::uint32_t dwUnionChoice;
  TrustFileInfo* pFile;
  std::uint32_t dwStateAction;
  void* hWVTStateData;
  wchar_t* pwszURLReference;
  std::uint32_t dwProvFlags;
  std::uint32_t dwUIContext;
  void* pSignatureSettings;
};

using WinVerifyTrust = long(__stdcall*)(void*, TrustGuid*, void*);

}  // namespace
#endif

WindowsTrustCall call_win_verify_trust(const QString& path) {
#ifdef Q_OS_WIN
  const auto function = reinterpret_cast<WinVerifyTrust>(QLibrary::resolve(QStringLiteral("wintrust"), "WinVerifyTrust"));
  if (function == nullptr) return WindowsTrustCall{.result = std::nullopt, .error = QStringLiteral("WinVerifyTrust nem tölthető be.")};
  TrustGuid action{0x00AAC56B, 0xCD44, 0x11D0, {0x8C, 0xC2, 0x00, 0xC0, 0x4F, 0xC2, 0x95, 0xEE}};
  // A named local, because the file record keeps a bare pointer into this string and both calls
  // below still receive that record through data.
  const std::wstring file_path = path.toStdWString();
  TrustFileInfo file{sizeof(TrustFileInfo), file_path.c_str(), nullptr, nullptr};
  TrustData data{};
  data.cbStruct = sizeof(TrustData);
  data.dwUIChoice = 2;           // WTD_UI_NONE
  data.fdwRevocationChecks = 0;  // WTD_REVOKE_NONE
  data.dwUnionChoice = 1;        // WTD_CHOICE_FILE
  data.pFile = &file;
  data.dwStateAction = 1;  // WTD_STATEACTION_VERIFY
  data.dwProvFlags = 0x80;  // WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT
  // Kept before the second call, whose own return value is dropped: a code from closing the state
  // says nothing about the file's signature.
  const long result = function(nullptr, &action, &data);
  // The verify call leaves its state handle in data, so the close must reuse the same record and
  // action; without it that state would stay allocated.
  data.dwStateAction = 2;  // WTD_STATEACTION_CLOSE
  function(nullptr, &action, &data);
  return WindowsTrustCall{.result = result, .error = QString()};
#else
  Q_UNUSED(path);
  return WindowsTrustCall{.result = std::nullopt, .error = QStringLiteral("Az Authenticode ellenőrzés csak Windows alatt érhető el.")};
#endif
}

}  // namespace zorvek
