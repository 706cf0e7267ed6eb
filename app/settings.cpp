#include "platform/net/url_encoding.h"
#include "app/settings.h"

#include "platform/core/json_nesting.h"
#include "platform/core/log.h"
#include "platform/core/printable_text.h"
#include "platform/core/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace jg {
namespace {

namespace fs = std::filesystem;

// Carries a finished one-line message from deep in the loader up to LoadSettings.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A path as messages quote it: a path of thousands of characters would bury the reason.
constexpr std::size_t kMaxShownNameLength = 120;

std::string ShownName(const fs::path& file) { return PrintableText(file.string(), kMaxShownNameLength); }

// Far beyond any settings file written by hand, and small enough to never matter to memory.
constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;

std::string ReadText(const fs::path& file) {
  const std::string name = ShownName(file);
  Result<std::string> read = ReadRegularFile(file, kMaxSettingsBytes);
  if (read.Ok()) {
    return *std::move(read);
  }
  if (read.Error() == "does not exist") {
    throw SettingsError(name + ": settings file not found");
  }
  if (read.Error() == "is a folder, not a file") {
    throw SettingsError(name + ": is a folder, not a settings file");
  }
  throw SettingsError(name + ": settings file " + read.Error());
}

struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

// nlohmann reports how many bytes it had read, the offending one included. Columns count
// characters rather than bytes, as editors do, so UTF-8 continuation bytes are skipped.
TextPosition PositionOfByte(std::string_view text, std::size_t bytesRead) {
  const std::size_t before = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
  TextPosition position;
  for (const char c : text.substr(0, before)) {
    if (c == '\n') {
      ++position.line;
      position.column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++position.column;
    }
  }
  return position;
}

// Drops nlohmann's "[json.exception...] parse error at line 1, column 2: " prefix, whose
// position is counted differently from ours and would only confuse, and its "; last read: '...'"
// end: the text it quotes may be a key or a password, and the line and column already say where.
std::string ParseErrorReason(const nlohmann::json::parse_error& error) {
  std::string what = error.what();
  const std::size_t colon = what.find(": ");
  if (colon != std::string::npos) {
    what.erase(0, colon + 2);
  }
  const std::size_t lastRead = what.find("; last read:");
  if (lastRead != std::string::npos) {
    what.erase(lastRead);
  }
  return what;
}

// Other failures while parsing, such as a number too large for a double, carry no position.
std::string ExceptionReason(const nlohmann::json::exception& error) {
  const std::string what = error.what();
  const std::size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

nlohmann::json ParseJson(const std::string& text, const std::string& name) {
  if (!JsonNestsWithin(text)) {
    throw SettingsError(name + ": not valid settings: arrays and objects nested more than " +
                        std::to_string(kMaxJsonNesting) + " deep");
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    const TextPosition position = PositionOfByte(text, error.byte);
    throw SettingsError(name + ": line " + std::to_string(position.line) + ", column " +
                        std::to_string(position.column) + ": not valid JSON: " + ParseErrorReason(error));
  } catch (const nlohmann::json::exception& error) {
    throw SettingsError(name + ": not valid JSON: " + ExceptionReason(error));
  }
}

std::string JsonTypeName(const nlohmann::json& value) {
  if (value.is_number_unsigned() && !MatchesSettingType(SettingType::Integer, value)) {
    return "an integer too large for 64 bits";
  }
  if (value.is_number_integer()) {
    return "integer";
  }
  if (value.is_number_float()) {
    return "number";
  }
  return value.type_name();  // boolean, string, object, array, null
}

// Long enough for any value written by hand; a pasted blob is cut, and says so.
constexpr std::size_t kMaxShownValueLength = 200;

std::string ShownValue(const nlohmann::json& value) {
  // Replacing bad UTF-8 keeps a stray byte in a value from throwing while we report or log it.
  return PrintableText(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kMaxShownValueLength);
}

// A value as the log may show it: secrets never, and web addresses without their credentials.
std::string LoggedValue(const SettingDefinition& definition, const nlohmann::json& value) {
  if (definition.secret) {
    return "<secret>";
  }
  if (definition.webAddress && value.is_string()) {
    return ShownValue(WithoutCredentials(value.get<std::string>()));
  }
  return ShownValue(value);
}

void CheckValue(const SettingDefinition& definition, const nlohmann::json& value, const std::string& name) {
  const std::string prefix = name + ": setting '" + definition.name + "' ";
  if (!MatchesSettingType(definition.type, value)) {
    throw SettingsError(prefix + "must be " + std::string(SettingTypeDescription(definition.type)) + ", got " +
                        JsonTypeName(value));
  }
  if (!definition.validator) {
    return;
  }
  if (const std::optional<std::string> problem = definition.validator(value)) {
    // The error ends up in the log, so a secret value is not repeated back.
    throw SettingsError(prefix + *problem + (definition.secret ? "" : ", got " + LoggedValue(definition, value)));
  }
}

void WarnAboutUnknownKeys(const SettingsSchema& schema, const nlohmann::json& document, const std::string& name) {
  for (const auto& [key, value] : document.items()) {
    if (schema.Find(key) == nullptr) {
      Log::Warning("Unknown setting '" + PrintableText(key, kMaxShownNameLength) + "' in " + name + "; ignored");
    }
  }
}

nlohmann::json ReadValues(const SettingsSchema& schema, const fs::path& file) {
  const std::string name = ShownName(file);
  const nlohmann::json document = ParseJson(ReadText(file), name);
  if (!document.is_object()) {
    throw SettingsError(name + ": the top level must be a JSON object of settings, got " + JsonTypeName(document));
  }
  // Warned before any value is checked, so a misspelt key shows up even when the load fails.
  WarnAboutUnknownKeys(schema, document, name);
  nlohmann::json values = nlohmann::json::object();
  for (const SettingDefinition& definition : schema.Definitions()) {
    const auto found = document.find(definition.name);
    if (found != document.end()) {
      CheckValue(definition, *found, name);
      values[definition.name] = *found;
    }
  }
  return values;
}

std::optional<fs::path> ChooseFile(const std::optional<fs::path>& explicitFile, const fs::path& dataDir) {
  if (explicitFile) {
    return explicitFile;
  }
  fs::path inDataDir = dataDir / "settings.json";
  // symlink_status, so that a dangling link is reported rather than silently skipped.
  std::error_code ignored;
  if (fs::exists(fs::symlink_status(inDataDir, ignored))) {
    return inDataDir;
  }
  return std::nullopt;
}

}  // namespace

Settings::Settings(SettingsSchema schema, nlohmann::json values, std::filesystem::path sourceFile)
    : schema_(std::move(schema)), values_(std::move(values)), sourceFile_(std::move(sourceFile)) {}

const SettingDefinition& Settings::Definition(std::string_view key) const {
  const SettingDefinition* definition = schema_.Find(key);
  if (definition == nullptr) {
    throw std::out_of_range("No setting named '" + std::string(key) + "' is declared");
  }
  return *definition;
}

const nlohmann::json& Settings::Get(std::string_view key) const {
  const SettingDefinition& definition = Definition(key);
  const auto found = values_.find(definition.name);
  return found != values_.end() ? *found : definition.defaultValue;
}

bool Settings::Contains(std::string_view key) const { return values_.contains(Definition(key).name); }

const nlohmann::json& Settings::Typed(std::string_view key, std::initializer_list<SettingType> types) const {
  const SettingDefinition& definition = Definition(key);
  if (std::find(types.begin(), types.end(), definition.type) == types.end()) {
    throw std::logic_error("Setting '" + definition.name + "' is declared as " +
                           std::string(SettingTypeDescription(definition.type)));
  }
  return Get(key);
}

bool Settings::GetBool(std::string_view key) const { return Typed(key, {SettingType::Boolean}).get<bool>(); }

double Settings::GetNumber(std::string_view key) const {
  return Typed(key, {SettingType::Number, SettingType::Integer}).get<double>();
}

std::int64_t Settings::GetInt(std::string_view key) const {
  return Typed(key, {SettingType::Integer}).get<std::int64_t>();
}

const std::string& Settings::GetString(std::string_view key) const {
  return Typed(key, {SettingType::String}).get_ref<const std::string&>();
}

std::string Settings::Describe() const {
  std::string lines;
  for (const SettingDefinition& definition : schema_.Definitions()) {
    if (!lines.empty()) {
      lines += '\n';
    }
    lines += definition.name + " = " + LoggedValue(definition, Get(definition.name));
  }
  return lines;
}

Result<Settings> LoadSettings(const SettingsSchema& schema, const std::optional<std::filesystem::path>& explicitFile,
                              const std::filesystem::path& dataDir) {
  const std::optional<fs::path> file = ChooseFile(explicitFile, dataDir);
  if (!file) {
    return Settings(schema, nlohmann::json::object(), {});
  }
  try {
    return Settings(schema, ReadValues(schema, *file), *file);
  } catch (const SettingsError& error) {
    return Failure<std::string>{error.what()};
  }
}

}  // namespace jg
