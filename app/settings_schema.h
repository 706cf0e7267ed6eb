#pragma once
// Every setting the game knows: its JSON type, default, and whether its value may be shown.

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jg {

enum class SettingType { Boolean, Integer, Number, String, Object, Array };

// "a boolean", "an integer", ...: reads well after "must be".
std::string_view SettingTypeDescription(SettingType type);

// Whether a JSON value is acceptable as this type; a number setting also takes integers.
bool MatchesSettingType(SettingType type, const nlohmann::json& value);

// Returns what is wrong with an already well-typed value ("must be between 0 and 1"), or nothing.
using SettingValidator = std::function<std::optional<std::string>(const nlohmann::json& value)>;

SettingValidator NumberBetween(double min, double max);

// Every member has an initializer so declarations may name only the fields they need.
struct SettingDefinition {
  std::string name{};
  SettingType type = SettingType::String;
  nlohmann::json defaultValue{};
  std::string description{};
  bool secret = false;      // never written to the log
  bool webAddress = false;  // a user name and password in it are never written to the log
  SettingValidator validator{};
};

class SettingsSchema {
 public:
  // Throws std::logic_error for a duplicate name or a default that its own rules reject,
  // so a badly declared key fails the first test run instead of a player's session.
  SettingsSchema& Add(SettingDefinition definition);

  const SettingDefinition* Find(std::string_view name) const;
  const std::vector<SettingDefinition>& Definitions() const { return definitions_; }

 private:
  std::vector<SettingDefinition> definitions_;  // in declaration order, which Describe() keeps
};

// The game's own settings; a new key is declared in settings_schema.cpp and read into GameSettings
// (app/game_settings.h) beside its declaration.
SettingsSchema GameSettingsSchema();

}  // namespace jg
