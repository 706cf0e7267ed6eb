#pragma once
// The operator's settings: one JSON object read at start-up, checked against the schema.

#include "app/settings_schema.h"
#include "platform/core/result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace jg {

class Settings {
 public:
  Settings() = default;
  // `values` holds only keys of the schema whose values already passed its checks.
  Settings(SettingsSchema schema, nlohmann::json values, std::filesystem::path sourceFile);

  // The value from the file, else the key's default. Asking for a key the schema lacks is a
  // programming error and throws std::out_of_range; the typed getters also throw
  // std::logic_error when the key is declared with another type.
  const nlohmann::json& Get(std::string_view key) const;
  // Whether the file gave the key (rather than the default standing in for it).
  bool Contains(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  double GetNumber(std::string_view key) const;
  std::int64_t GetInt(std::string_view key) const;
  const std::string& GetString(std::string_view key) const;

  // Where the values came from; empty when every value is a default.
  const std::filesystem::path& SourceFile() const { return sourceFile_; }

  // "key = value" for every known key, in declaration order, for the start-up log. Lines are
  // separated by '\n' with none at the end, so each can become its own log entry. Secret
  // values show as <secret>.
  std::string Describe() const;

 private:
  const SettingDefinition& Definition(std::string_view key) const;
  const nlohmann::json& Typed(std::string_view key, std::initializer_list<SettingType> types) const;

  SettingsSchema schema_;
  nlohmann::json values_ = nlohmann::json::object();
  std::filesystem::path sourceFile_;
};

// Reads `explicitFile` when given (it must exist), else `<dataDir>/settings.json` when present,
// else uses the defaults. Unknown keys are logged as warnings and ignored. A failure is one line,
// naming the file.
Result<Settings> LoadSettings(const SettingsSchema& schema, const std::optional<std::filesystem::path>& explicitFile,
                              const std::filesystem::path& dataDir);

}  // namespace jg
