/*
 * Gathers facts about the machine from uname, system files, the host name and the locale
 * variables, and holds the one DeviceInfo the application reads. Each probe turns failure into a
 * fallback value instead of an error, so FromSystem can fill its fields on a bare container too.
 * Device::Info builds the record on first use unless Install supplied one, and returns the stored
 * record afterwards.
 */
#include "platform/device/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/application_context.h"
#include "platform/device/sha256.h"

namespace jg {
namespace {

constexpr const char* kUnknown = "Unknown";

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text that is empty or all white space has no first character to keep, and the length sum below
  // would make no sense for it.
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A file that is missing or unreadable leaves the line empty, so callers need only test for an
// empty result.
std::string FirstLineOf(const char* path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return Trimmed(line);
}

std::string OperatingSystemDescription() {
  utsname names{};
  if (uname(&names) != 0) {
    return kUnknown;
  }
  return std::string(names.sysname) + " " + names.release + " " + names.version + " " + names.machine;
}

std::string DeviceModel() {
  const std::string product = FirstLineOf("/sys/class/dmi/id/product_name");
  return product.empty() ? kUnknown : product;
}

std::string HostName() {
  char name[256] = {};
  // One byte is held back so the zeroed buffer stays terminated even when a long name is cut off.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
    return kUnknown;
  }
  return name;
}

std::string MachineId() {
  // The first file with a non-empty first line wins. The order matters, because the result feeds
  // the device identifier.
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    if (std::string id = FirstLineOf(path); !id.empty()) {
      return id;
    }
  }
  // No machine id (some containers): the host name is the next most stable thing we have.
  return HostName();
}

std::string LocaleName() {
  // The usual POSIX precedence for messages: LC_ALL overrides LC_MESSAGES, which overrides LANG. A
  // variable set to nothing counts as unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return {};
}

// Several codes may share a name, as nb, nn and no do. Codes are compared whole and in lower case.
constexpr std::pair<std::string_view, std::string_view> kLanguageNames[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},    {"eu", "Basque"},     {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"zh", "Chinese"},   {"cs", "Czech"},      {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},       {"fr", "French"},
    {"de", "German"},     {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},     {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},         {"ms", "Malay"},
};

struct InstalledDevice {
  std::optional<DeviceInfo> info;
};

std::optional<DeviceInfo>& Installed() { return ApplicationContext::State<InstalledDevice>().info; }

}  // namespace

std::string LanguageNameOfLocale(const std::string& locale) {
  // Cuts off territory, encoding and modifier: "pt_BR.UTF-8" gives "pt", which is Portuguese.
  // Without a separator the whole string is the code, so "C" finds no entry and ends as Unknown.
  const std::string code = locale.substr(0, locale.find_first_of("_.@-"));
  for (const auto& [iso, name] : kLanguageNames) {
    if (code == iso) {
      return std::string(name);
    }
  }
  return kUnknown;
}

std::string DeviceIdentifierFrom(const std::string& machineId, const std::string& applicationId,
                                 const std::string& user) {
  // The line breaks keep neighbouring parts from running together: "ab" with "c" and "a" with "bc"
  // hash differently. Changing the order, the separators or the length would give every device a
  // new identifier.
  return Sha256Hex(machineId + '\n' + applicationId + '\n' + user).substr(0, 32);
}

DeviceInfo DeviceInfo::FromSystem(std::string productName, std::string version, std::string identifier) {
  DeviceInfo info;
  info.operatingSystem = OperatingSystemDescription();
  info.deviceModel = DeviceModel();
  info.deviceName = HostName();
  // Has to read identifier before it is moved into the record below. The user id makes accounts on
  // one machine differ.
  info.deviceUniqueIdentifier = DeviceIdentifierFrom(MachineId(), identifier, std::to_string(getuid()));
  info.systemLanguage = LanguageNameOfLocale(LocaleName());
  info.productName = std::move(productName);
  info.version = std::move(version);
  info.identifier = std::move(identifier);
  return info;
}

const DeviceInfo& Device::Info() {
  std::optional<DeviceInfo>& installed = Installed();
  if (!installed) {
    installed = DeviceInfo::FromSystem("jellyglide", "0.0.0", "org.jellyglide.game");
  }
  return *installed;
}

// Replaces the stored record in place, so a reference obtained earlier from Info shows the new
// values.
void Device::Install(DeviceInfo info) { Installed() = std::move(info); }

}  // namespace jg
