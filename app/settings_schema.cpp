/*
 * Declares the settings the game accepts and turns a loaded Settings into the typed GameSettings.
 * A definition passes through SettingsSchema::Add, which tests its default by the same type check
 * and validator that LoadSettings later applies to the file. ReadGameSettings runs last and relies
 * on those checks, reading members without testing them again. A validator returns nothing when
 * content, or else the end of a sentence that its caller starts with the setting's name.
 */
#include "app/settings_schema.h"

#include "app/game_settings.h"
#include "app/settings.h"
#include "platform/ads_sdk/mediation_sdk_key.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace jg {

namespace {

// The type check comes first, so this gets an object for certain. Both members are optional, and
// keys other than these two are let through.
std::optional<std::string> RemoteSettingsShape(const nlohmann::json& value) {
  if (value.contains("values") && !value["values"].is_object()) {
    return "must hold \"values\" as an object";
  }
  // The order of the tests matters: indexing a const object by a missing key is undefined, and
  // get<double> throws on anything but a number or a boolean.
  if (value.contains("latency_s") && (!value["latency_s"].is_number() || value["latency_s"].get<double>() < 0.0)) {
    return "must hold \"latency_s\" as a number of seconds, 0 or more";
  }
  return std::nullopt;
}

// Each key of "ads_simulation" and what its value must be.
std::optional<std::string> AdsSimulationShape(const nlohmann::json& value) {
  static const char* const kChances[] = {"fill_rate", "display_failure_rate"};
  static const char* const kSeconds[] = {"init_latency_s", "load_latency_s", "ad_duration_s"};
  // Walks what was given rather than what is known, so a misspelt key fails the load instead of
  // being quietly ignored. For example, {"fill_rate": 1.5} stops here with "must hold "fill_rate"
  // as a number from 0 to 1".
  for (const auto& [key, entry] : value.items()) {
    const bool chance = std::find(std::begin(kChances), std::end(kChances), key) != std::end(kChances);
    const bool seconds = std::find(std::begin(kSeconds), std::end(kSeconds), key) != std::end(kSeconds);
    if (chance && (!entry.is_number() || entry.get<double>() < 0.0 || entry.get<double>() > 1.0)) {
      return "must hold \"" + key + "\" as a number from 0 to 1";
    }
    // The range is written as a negated test because comparisons with NaN are false: a NaN is
    // refused too.
    if (seconds && (!entry.is_number() || !(entry.get<double>() >= 0.0 && entry.get<double>() <= 3600.0))) {
      return "must hold \"" + key + "\" as a number of seconds from 0 to 3600";
    }
    if (key == "initialises" && !entry.is_boolean()) {
      return "must hold \"initialises\" as true or false";
    }
    if (!chance && !seconds && key != "initialises") {
      return "has no key \"" + key + "\"";
    }
  }
  return std::nullopt;
}

// The message gives the required form and not the value; CheckValue also leaves the value out, as
// the key is declared secret.
std::optional<std::string> MediationSdkKeyShape(const nlohmann::json& value) {
  if (!IsWellFormedMediationSdkKey(value.get_ref<const std::string&>())) {
    return "must be 86 characters, each a letter, a digit, - or _";
  }
  return std::nullopt;
}

std::optional<std::string> WebAddress(const nlohmann::json& value) {
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty() || text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0) {
    return std::nullopt;
  }
  return "must be an http:// or https:// address, or empty";
}

// The first loop has to stay first: it proves that each member present is a number above 0, and
// the later checks call get<double> on that basis.
std::optional<std::string> HttpShape(const nlohmann::json& value) {
  for (const char* key : {"connect_timeout_s", "timeout_s", "max_body_bytes"}) {
    if (value.contains(key) && (!value[key].is_number() || !(value[key].get<double>() > 0.0))) {
      return std::string("must hold \"") + key + "\" as a number above 0";
    }
  }
  // A count of bytes: 0.5 would otherwise pass as "above 0" and be floored to 0, failing every request.
  if (value.contains("max_body_bytes") && !value["max_body_bytes"].is_number_integer()) {
    return "must hold \"max_body_bytes\" as a whole number of bytes";
  }
  // The limit itself, 1073741824, is accepted and one byte more is refused. It also keeps the
  // conversion to std::size_t in HttpLimitsFrom within range.
  if (value.contains("max_body_bytes") && value["max_body_bytes"].get<double>() > 1024.0 * 1024.0 * 1024.0) {
    return "must hold \"max_body_bytes\" at 1 GiB or less";
  }
  for (const char* key : {"connect_timeout_s", "timeout_s"}) {
    // 86400 seconds is 24 * 60 * 60, and exactly a day is still allowed.
    if (value.contains(key) && value[key].get<double>() > 86400.0) {
      return std::string("must hold \"") + key + "\" at a day or less";
    }
  }
  return std::nullopt;
}

// Checks only the members that are present; AdvertisingIdFrom fills in the rest.
std::optional<std::string> AdvertisingIdShape(const nlohmann::json& value) {
  for (const char* key : {"id", "error"}) {
    if (value.contains(key) && !value[key].is_string()) {
      return std::string("must hold \"") + key + "\" as a string";
    }
  }
  if (value.contains("tracking_enabled") && !value["tracking_enabled"].is_boolean()) {
    return "must hold \"tracking_enabled\" as a boolean";
  }
  if (value.contains("latency_s") && (!value["latency_s"].is_number() || value["latency_s"].get<double>() < 0.0)) {
    return "must hold \"latency_s\" as a number of seconds, 0 or more";
  }
  return std::nullopt;
}

}  // namespace

// The game's settings. Declare a new key here, and read it into GameSettings in ReadGameSettings below.
SettingsSchema GameSettingsSchema() {
  // The order of these calls is the order of Describe's lines and of the checks on a file, so of
  // two bad values the one declared first is reported. A default that breaks its own rule throws
  // std::logic_error as the schema is built, whatever the file holds.
  SettingsSchema schema;
  schema.Add({.name = "vsync",
              .type = SettingType::Boolean,
              .defaultValue = true,
              .description = "sync the window to the display's refresh"});
  // Number also accepts integers, so a plain 0 or 1 in the file is fine.
  schema.Add({.name = "master_volume",
              .type = SettingType::Number,
              .defaultValue = 1.0,
              .description = "loudness of all sound, from 0 (silent) to 1 (full)",
              .validator = NumberBetween(0.0, 1.0)});
  // The empty default only satisfies the type. RemoteSettingsFrom asks whether the file gave the
  // key, so leaving it out and writing {} have different results.
  schema.Add({.name = "remote_settings",
              .type = SettingType::Object,
              .defaultValue = nlohmann::json::object(),
              .description =
                  "values the remote-settings service answers with: {\"values\": {...}, \"latency_s\": 0.5}; "
                  "without it the service never answers",
              .validator = RemoteSettingsShape});
  schema.Add({.name = "ads_simulation",
              .type = SettingType::Object,
              .defaultValue = nlohmann::json::object(),
              .description =
                  "how the stand-in mediation SDK behaves: {\"init_latency_s\": 0.5, \"load_latency_s\": 1.0, "
                  "\"fill_rate\": 1.0, \"display_failure_rate\": 0, \"ad_duration_s\": 5, "
                  "\"initialises\": true}",
              .validator = AdsSimulationShape});
  // The default has to be well formed as well, since Add runs the validator on it.
  schema.Add({.name = "mediation_sdk_key",
              .type = SettingType::String,
              .defaultValue = std::string(kTestMediationSdkKey),
              .description = "the mediation SDK key: 86 letters, digits, - or _",
              .secret = true,
              .validator = MediationSdkKeyShape});
  // Marking a key as a web address makes the log show it without credentials.
  schema.Add({.name = "config_url",
              .type = SettingType::String,
              .defaultValue = "",
              .description = "address of the remote configuration document; empty: the embedded local backend's",
              .webAddress = true,
              .validator = WebAddress});
  schema.Add({.name = "time_service_url",
              .type = SettingType::String,
              .defaultValue = "",
              .description = "base address of the world-time service (\"/api/timezone/Etc/UTC\" is appended); "
                             "empty: the embedded local backend",
              .webAddress = true,
              .validator = WebAddress});
  schema.Add({.name = "event_server_url",
              .type = SettingType::String,
              .defaultValue = "",
              .description = "base address of the event server, whose path is \"/plom/sendEvent\" "
                             "(\"/vesk/events\" is appended); empty: the embedded local backend",
              .webAddress = true,
              .validator = WebAddress});
  // No validator, so any string is accepted, the empty default included.
  schema.Add({.name = "attribution_api_key",
              .type = SettingType::String,
              .defaultValue = "",
              .description = "API key of the install-attribution SDK",
              .secret = true});
  // A value from the file replaces this object whole and is not merged with it. After
  // {"timeout_s": 30} the other two limits come from HttpOptions' own defaults, not from the
  // numbers here, so the two sets need to be kept in step.
  schema.Add({.name = "http",
              .type = SettingType::Object,
              .defaultValue = {{"connect_timeout_s", 5}, {"timeout_s", 15}, {"max_body_bytes", 1048576}},
              .description = "limits of every web request: {\"connect_timeout_s\": 5, \"timeout_s\": 15, "
                             "\"max_body_bytes\": 1048576}",
              .validator = HttpShape});
  schema.Add({.name = "advertising_id",
              .type = SettingType::Object,
              .defaultValue = nlohmann::json::object(),
              .description = "what the advertising-identifier request answers: {\"id\": \"\", \"tracking_enabled\": "
                             "false, \"error\": \"\", \"latency_s\": 0}",
              .validator = AdvertisingIdShape});
  return schema;
}

// The one place that reads keys by name: each object's absent members keep the typed defaults.
namespace {

std::optional<RemoteSettingsService::Source> RemoteSettingsFrom(const Settings& settings) {
  // Absent means no source at all. A present but empty object still gives one, with no values and
  // a latency of 0.5 seconds.
  if (!settings.Contains("remote_settings")) {
    return std::nullopt;
  }
  const nlohmann::json& section = settings.Get("remote_settings");
  RemoteSettingsService::Source source;
  source.values = section.value("values", nlohmann::json::object());
  source.latencySeconds = section.value("latency_s", 0.5);
  return source;
}

// Each field passes its current value as the fallback, so the defaults live in AdsSimulation
// alone: {"ad_duration_s": 30} changes that one field. A member of the wrong type would make
// value() throw, which AdsSimulationShape has already ruled out.
AdsSimulation AdsSimulationFrom(const Settings& settings) {
  const nlohmann::json& section = settings.Get("ads_simulation");
  AdsSimulation simulation;
  simulation.initLatencySeconds = section.value("init_latency_s", simulation.initLatencySeconds);
  simulation.loadLatencySeconds = section.value("load_latency_s", simulation.loadLatencySeconds);
  simulation.fillRate = section.value("fill_rate", simulation.fillRate);
  simulation.displayFailureRate = section.value("display_failure_rate", simulation.displayFailureRate);
  simulation.adDurationSeconds = section.value("ad_duration_s", simulation.adDurationSeconds);
  simulation.initialises = section.value("initialises", simulation.initialises);
  return simulation;
}

// Designated initialisers must follow the order in which PublishingSettings declares its members.
PublishingSettings PublishingFrom(const Settings& settings) {
  return {.configUrl = settings.GetString("config_url"),
          .timeServiceUrl = settings.GetString("time_service_url"),
          .eventServerUrl = settings.GetString("event_server_url"),
          .attributionApiKey = settings.GetString("attribution_api_key")};
}

HttpOptions HttpLimitsFrom(const Settings& settings) {
  const nlohmann::json& section = settings.Get("http");
  HttpOptions options;
  options.connectTimeoutSeconds = section.value("connect_timeout_s", options.connectTimeoutSeconds);
  options.timeoutSeconds = section.value("timeout_s", options.timeoutSeconds);
  // The type of the fallback decides the type value() returns, hence the cast to double. Whole
  // numbers up to the 1 GiB limit are exact in a double, so a size from the file survives the
  // round trip unchanged.
  const double maxBody = section.value("max_body_bytes", static_cast<double>(options.maxBodyBytes));
  options.maxBodyBytes = static_cast<std::size_t>(std::floor(maxBody));
  return options;
}

// The fallbacks are spelled out here, so a missing section answers at once with an empty id,
// tracking off and no error.
AdvertisingIdAnswer AdvertisingIdFrom(const Settings& settings) {
  const nlohmann::json& section = settings.Get("advertising_id");
  AdvertisingIdAnswer answer;
  answer.id = section.value("id", std::string());
  answer.trackingEnabled = section.value("tracking_enabled", false);
  answer.error = section.value("error", std::string());
  answer.latencySeconds = section.value("latency_s", 0.0);
  return answer;
}

}  // namespace

// Needs a Settings made with GameSettingsSchema, as LoadSettings returns when given that schema. A
// default-constructed Settings has no definitions, and the first getter would throw
// std::out_of_range.
GameSettings ReadGameSettings(const Settings& settings) {
  GameSettings game;
  game.vsync = settings.GetBool("vsync");
  game.masterVolume = settings.GetNumber("master_volume");
  game.remoteSettings = RemoteSettingsFrom(settings);
  game.adsSimulation = AdsSimulationFrom(settings);
  game.mediationSdkKey = settings.GetString("mediation_sdk_key");
  game.publishing = PublishingFrom(settings);
  game.http = HttpLimitsFrom(settings);
  game.advertisingId = AdvertisingIdFrom(settings);
  return game;
}

// The words complete "must be ..." in load errors and "is declared as ..." in the getters' errors,
// so each carries its article.
std::string_view SettingTypeDescription(SettingType type) {
  switch (type) {
    case SettingType::Boolean: return "a boolean";
    case SettingType::Integer: return "an integer";
    case SettingType::Number: return "a number";
    case SettingType::String: return "a string";
    case SettingType::Object: return "an object";
    case SettingType::Array: return "an array";
  }
  // Reached only by a value outside the listed types.
  return "a value";
}

bool MatchesSettingType(SettingType type, const nlohmann::json& value) {
  switch (type) {
    case SettingType::Boolean: return value.is_boolean();
    // nlohmann counts unsigned values as integers too, so the upper bound is tested separately:
    // 9223372036854775807 passes and 9223372036854775808 does not. A literal such as 5.0 is parsed
    // as floating point and is not an integer here.
    case SettingType::Integer:
      // Readers get an int64, so a larger unsigned value would silently wrap.
      return value.is_number_integer() &&
             !(value.is_number_unsigned() &&
               value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    case SettingType::Number: return value.is_number();
    case SettingType::String: return value.is_string();
    case SettingType::Object: return value.is_object();
    case SettingType::Array: return value.is_array();
  }
  return false;
}

// Both ends are allowed. The message is composed once and carried inside the returned function:
// NumberBetween(0.0, 1.0) answers 1.5 with "must be between 0 and 1". The function expects a
// number, which the type check before it ensures.
SettingValidator NumberBetween(double min, double max) {
  std::ostringstream reason;
  reason << "must be between " << min << " and " << max;
  return [min, max, text = reason.str()](const nlohmann::json& value) -> std::optional<std::string> {
    const double number = value.get<double>();
    if (number < min || number > max) {
      return text;
    }
    return std::nullopt;
  };
}

// All checks come before the definition is stored, so a refused one leaves the schema as it was.
// Returns the schema, which lets calls be chained.
SettingsSchema& SettingsSchema::Add(SettingDefinition definition) {
  if (definition.name.empty() || Find(definition.name) != nullptr) {
    throw std::logic_error("Setting '" + definition.name + "' is declared twice or has no name");
  }
  // Must precede the validator, since validators read the value as its declared type without
  // asking.
  if (!MatchesSettingType(definition.type, definition.defaultValue)) {
    throw std::logic_error("Setting '" + definition.name + "' has a default that is not " +
                           std::string(SettingTypeDescription(definition.type)));
  }
  if (definition.validator) {
    if (const auto problem = definition.validator(definition.defaultValue)) {
      throw std::logic_error("Setting '" + definition.name + "' has a default that " + *problem);
    }
  }
  definitions_.push_back(std::move(definition));
  return *this;
}

// Compares whole names, case included, in declaration order. Null means the name is not declared:
// Add takes that as free to use, the loader warns about the key, and Settings throws. The pointer
// leads into this schema and must not outlive it.
const SettingDefinition* SettingsSchema::Find(std::string_view name) const {
  const auto found = std::find_if(definitions_.begin(), definitions_.end(),
                                  [name](const SettingDefinition& definition) { return definition.name == name; });
  return found != definitions_.end() ? &*found : nullptr;
}

}  // namespace jg
