#pragma once
// Device and application information, as the publishing layer reports it. The application installs
// the values read from this machine at start-up; tests install their own.

#include <string>

namespace jg {

struct DeviceInfo {
  std::string operatingSystem;         // "Linux 6.1.0-13-amd64 #1 SMP PREEMPT_DYNAMIC ... x86_64"
  std::string deviceModel;             // DMI product name, else "Unknown"
  std::string deviceName;              // the host name
  std::string deviceUniqueIdentifier;  // 32 hex digits, stable per machine and user
  std::string systemLanguage;          // the locale's language as its English name, else "Unknown"
  std::string productName;
  std::string version;
  std::string identifier;  // the application identifier

  // Reads this machine. Never fails: what cannot be read becomes "Unknown".
  static DeviceInfo FromSystem(std::string productName, std::string version, std::string identifier);
};

class Device {
 public:
  // The installed information; before any install, this machine's with placeholder application data.
  static const DeviceInfo& Info();
  static void Install(DeviceInfo info);
};

// The English name of the language of a locale name such as "de_DE.UTF-8" ("German"), else "Unknown".
std::string LanguageNameOfLocale(const std::string& locale);

// The device identifier made from a machine id: never the id itself, a hash of it with the
// application identifier and the user, as 32 lower-case hex digits.
std::string DeviceIdentifierFrom(const std::string& machineId, const std::string& applicationId,
                                 const std::string& user);

}  // namespace jg
