#include "app/settings.h"

#include "platform/core/application_context.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

namespace jg {
namespace {

namespace fs = std::filesystem;

// The game's keys plus one of every other kind, so each type check is exercised.
SettingsSchema TestSchema() {
  SettingsSchema schema = GameSettingsSchema();
  schema.Add({.name = "retry_count", .type = SettingType::Integer, .defaultValue = 3});
  schema.Add({.name = "region", .type = SettingType::String, .defaultValue = "eu"});
  schema.Add({.name = "limits", .type = SettingType::Object, .defaultValue = nlohmann::json::object()});
  schema.Add({.name = "servers", .type = SettingType::Array, .defaultValue = nlohmann::json::array()});
  schema.Add({.name = "api_key", .type = SettingType::String, .defaultValue = "", .secret = true});
  schema.Add({.name = "pin",
              .type = SettingType::Integer,
              .defaultValue = 0,
              .secret = true,
              .validator = [](const nlohmann::json& value) -> std::optional<std::string> {
                if (value.get<std::int64_t>() > 9999) {
                  return "must have at most four digits";
                }
                return std::nullopt;
              }});
  return schema;
}

// A fresh folder per test, in an application context of its own, with warnings captured instead of printed.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "jg_settings_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Log::SetStderrEnabled(false);
    Log::SetListener([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Warning) {
        warnings_.emplace_back(message);
      }
    });
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path Write(const fs::path& relative, const std::string& text) const {
    const fs::path file = dir_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  Result<Settings> LoadFile(const fs::path& file) const { return LoadSettings(schema_, file, dir_ / "data"); }
  Result<Settings> LoadFromDataDir() const { return LoadSettings(schema_, std::nullopt, dir_ / "data"); }

  ApplicationContext context_;
  fs::path dir_;
  SettingsSchema schema_ = TestSchema();
  std::vector<std::string> warnings_;
};

TEST_F(SettingsTest, WithoutAnyFileEveryKeyHasItsDefault) {
  const Result<Settings> load = LoadFromDataDir();
  ASSERT_TRUE(load.Ok()) << load.Error();
  EXPECT_TRUE(load->GetBool("vsync"));
  EXPECT_DOUBLE_EQ(load->GetNumber("master_volume"), 1.0);
  EXPECT_EQ(load->GetInt("retry_count"), 3);
  EXPECT_EQ(load->GetString("region"), "eu");
  EXPECT_TRUE(load->SourceFile().empty());
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SettingsTest, SettingsJsonInTheDataFolderIsPickedUp) {
  const fs::path file = Write("data/settings.json", R"({"vsync": false, "master_volume": 0.25})");
  const Result<Settings> load = LoadFromDataDir();
  ASSERT_TRUE(load.Ok()) << load.Error();
  EXPECT_FALSE(load->GetBool("vsync"));
  EXPECT_DOUBLE_EQ(load->GetNumber("master_volume"), 0.25);
  EXPECT_EQ(load->SourceFile(), file);
}

TEST_F(SettingsTest, BrokenSettingsJsonInTheDataFolderIsAnErrorNotDefaults) {
  Write("data/settings.json", "{");
  const Result<Settings> load = LoadFromDataDir();
  EXPECT_FALSE(load.Ok());
  EXPECT_NE(load.Error().find("settings.json"), std::string::npos) << load.Error();
}

TEST_F(SettingsTest, ExplicitFileWinsOverTheDataFolder) {
  Write("data/settings.json", R"({"master_volume": 0.25})");
  const fs::path file = Write("ops.json", R"({"master_volume": 0.75})");
  const Result<Settings> load = LoadFile(file);
  ASSERT_TRUE(load.Ok()) << load.Error();
  EXPECT_DOUBLE_EQ(load->GetNumber("master_volume"), 0.75);
  EXPECT_EQ(load->SourceFile(), file);
}

TEST_F(SettingsTest, KeysLeftOutOfTheFileKeepTheirDefaults) {
  const Result<Settings> load = LoadFile(Write("ops.json", R"({"master_volume": 0})"));
  ASSERT_TRUE(load.Ok()) << load.Error();
  EXPECT_DOUBLE_EQ(load->GetNumber("master_volume"), 0.0);  // an integer is a number too
  EXPECT_TRUE(load->GetBool("vsync"));
}

TEST_F(SettingsTest, UnknownKeysAreWarnedAboutAndIgnored) {
  const fs::path file = Write("ops.json", R"({"colour": "red", "vsync": false, "volume": 1})");
  const Result<Settings> load = LoadFile(file);
  ASSERT_TRUE(load.Ok()) << load.Error();
  EXPECT_FALSE(load->GetBool("vsync"));
  EXPECT_EQ(warnings_, (std::vector<std::string>{"Unknown setting 'colour' in " + file.string() + "; ignored",
                                                 "Unknown setting 'volume' in " + file.string() + "; ignored"}));
}

TEST_F(SettingsTest, MisspeltKeyIsStillWarnedAboutWhenAValueIsWrong) {
  const Result<Settings> load = LoadFile(Write("ops.json", R"({"vsnyc": false, "vsync": "off"})"));
  EXPECT_FALSE(load.Ok());
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("'vsnyc'"), std::string::npos) << warnings_[0];
}

TEST_F(SettingsTest, MissingExplicitFileIsAnErrorEvenWithSettingsInTheDataFolder) {
  Write("data/settings.json", "{}");
  const fs::path missing = dir_ / "absent.json";
  const Result<Settings> load = LoadFile(missing);
  EXPECT_FALSE(load.Ok());
  EXPECT_NE(load.Error().find(missing.string()), std::string::npos) << load.Error();
  EXPECT_NE(load.Error().find("not found"), std::string::npos) << load.Error();
}

TEST_F(SettingsTest, FolderGivenAsTheFileIsAnError) {
  fs::create_directories(dir_ / "conf");
  const Result<Settings> load = LoadFile(dir_ / "conf");
  EXPECT_FALSE(load.Ok());
  EXPECT_NE(load.Error().find("folder"), std::string::npos) << load.Error();
}

TEST_F(SettingsTest, DescribeShowsEveryKeyButHidesSecrets) {
  const Result<Settings> load = LoadFile(Write("ops.json", R"({"api_key": "hunter2", "pin": 1234, "region": "us"})"));
  ASSERT_TRUE(load.Ok()) << load.Error();
  EXPECT_EQ(load->GetString("api_key"), "hunter2");  // hidden from the log only
  const std::string text = load->Describe();
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
  EXPECT_EQ(text.find("1234"), std::string::npos) << text;
  EXPECT_EQ(text,
            "vsync = true\n"
            "master_volume = 1.0\n"
            "remote_settings = {}\n"
            "ads_simulation = {}\n"
            "mediation_sdk_key = <secret>\n"
            "config_url = \"\"\n"
            "time_service_url = \"\"\n"
            "event_server_url = \"\"\n"
            "attribution_api_key = <secret>\n"
            "http = {\"connect_timeout_s\":5,\"max_body_bytes\":1048576,\"timeout_s\":15}\n"
            "advertising_id = {}\n"
            "retry_count = 3\n"
            "region = \"us\"\n"
            "limits = {}\n"
            "servers = []\n"
            "api_key = <secret>\n"
            "pin = <secret>");
}

TEST_F(SettingsTest, DescribeHidesTheCredentialsOfWebAddresses) {
  const Result<Settings> load =
      LoadFile(Write("ops.json", R"({"config_url": "http://me:hunter2@127.0.0.1:9/conf.json"})"));
  ASSERT_TRUE(load.Ok()) << load.Error();
  const std::string text = load->Describe();
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
  EXPECT_NE(text.find("config_url = \"http://<secret>@127.0.0.1:9/conf.json\""), std::string::npos) << text;
}

TEST_F(SettingsTest, RejectedSecretIsNotRepeatedInTheError) {
  const Result<Settings> load = LoadFile(Write("ops.json", R"({"pin": 123456})"));
  EXPECT_FALSE(load.Ok());
  EXPECT_NE(load.Error().find("'pin' must have at most four digits"), std::string::npos) << load.Error();
  EXPECT_EQ(load.Error().find("123456"), std::string::npos) << load.Error();
}

TEST_F(SettingsTest, AskingForAnUndeclaredKeyOrTheWrongTypeIsAProgrammingError) {
  const Settings settings = *LoadFromDataDir();
  EXPECT_THROW(settings.Get("no_such_key"), std::out_of_range);
  EXPECT_THROW(settings.GetBool("master_volume"), std::logic_error);
  EXPECT_THROW(settings.GetInt("master_volume"), std::logic_error);
  EXPECT_DOUBLE_EQ(settings.GetNumber("retry_count"), 3.0);  // an integer setting reads as a number
}

struct BadFile {
  const char* name;
  std::string text;
  std::vector<const char*> mentions;  // besides the file's name
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadSettingsFileTest : public SettingsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSettingsFileTest, FailsWithOneLineNamingTheFileAndTheFault) {
  const fs::path file = Write("ops.json", GetParam().text);
  const Result<Settings> load = LoadFile(file);
  EXPECT_FALSE(load.Ok());
  EXPECT_NE(load.Error().find(file.string()), std::string::npos) << load.Error();
  for (const char* fragment : GetParam().mentions) {
    EXPECT_NE(load.Error().find(fragment), std::string::npos) << load.Error();
  }
  EXPECT_EQ(load.Error().find('\n'), std::string::npos) << load.Error();
}

TEST_F(SettingsTest, OnlyARegularFileWithinOneMebibyteIsRead) {
  const fs::path fifo = dir_ / "settings.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path large = Write("large.json", "{\"vsync\": true}" + std::string(1024 * 1024, ' '));
  const struct {
    fs::path file;
    const char* mentions;
  } cases[] = {
      {fifo, "is not a regular file"},  // and does not wait for a writer
      {"/dev/zero", "is not a regular file"}, {large, "larger than 1 MiB"}, {dir_, "is a folder"},
      {dir_ / "absent.json", "not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Result<Settings> load = LoadFile(c.file);
    EXPECT_FALSE(load.Ok());
    EXPECT_NE(load.Error().find(c.mentions), std::string::npos) << load.Error();
  }
  EXPECT_TRUE(LoadFile(Write("exact.json", "{}" + std::string(1024 * 1024 - 2, ' '))).Ok()) << "1 MiB itself is fine";
}

TEST_F(SettingsTest, AParseErrorNamesWhereButNeverQuotesTheText) {
  const std::string secret = "Zk9pLeakMe-" + std::string(75, 'q');
  for (const std::string& text :
       {"{\"mediation_sdk_key\": \"" + secret + "\n\"}", "{\"attribution_api_key\": \"" + secret,
        "{\"attribution_api_key\": \"" + secret + "\\u12\"}"}) {
    const Result<Settings> load = LoadFile(Write("secret.json", text));
    EXPECT_FALSE(load.Ok());
    EXPECT_NE(load.Error().find("line 1, column"), std::string::npos) << load.Error();
    EXPECT_EQ(load.Error().find("LeakMe"), std::string::npos) << load.Error();
  }
}

TEST_F(SettingsTest, LongValuesAreCutInMessages) {
  const std::string huge(100000, 'v');
  const Result<Settings> load = LoadFile(Write("long.json", "{\"config_url\": \"" + huge + "\"}"));
  EXPECT_FALSE(load.Ok());
  EXPECT_LT(load.Error().size(), 400u);
  EXPECT_NE(load.Error().find("[cut "), std::string::npos) << load.Error();
}

INSTANTIATE_TEST_SUITE_P(
    SettingsTest, BadSettingsFileTest,
    ::testing::Values(
        BadFile{"MissingValue", "{\n  \"vsync\": true,\n  \"master_volume\": }\n", {"line 3, column 20", "JSON"}},
        BadFile{"ColumnCountsCharactersNotBytes", "{\"region\": \"h\xC3\xA9llo\", x}", {"line 1, column 21"}},
        BadFile{"UnexpectedEnd", "{\"vsync\": true", {"line 1, column 15", "end of input"}},
        BadFile{"RawNewlineInString", "{\"region\": \"eu\n\"}", {"line 1, column 15"}},
        BadFile{"Empty", "", {"line 1, column 1"}},
        BadFile{"NumberTooLarge", "{\"master_volume\": 1e999}", {"not valid JSON", "1e999"}},
        BadFile{
            "NestedTooDeep", "{\"remote_settings\": " + std::string(100000, '[') + "}", {"nested more than 64 deep"}},
        BadFile{"TopLevelArray", "[1, 2]", {"top level must be a JSON object", "got array"}},
        BadFile{"TopLevelNumber", "42", {"top level must be a JSON object", "got integer"}},
        BadFile{"BooleanGotString", R"({"vsync": "yes"})", {"setting 'vsync' must be a boolean, got string"}},
        BadFile{"BooleanGotInteger", R"({"vsync": 1})", {"setting 'vsync' must be a boolean, got integer"}},
        BadFile{"NumberGotString",
                R"({"master_volume": "loud"})",
                {"setting 'master_volume' must be a number, got string"}},
        BadFile{"NumberGotNull", R"({"master_volume": null})", {"setting 'master_volume' must be a number, got null"}},
        BadFile{
            "IntegerGotFraction", R"({"retry_count": 1.5})", {"setting 'retry_count' must be an integer, got number"}},
        BadFile{"IntegerBeyondInt64", R"({"retry_count": 18446744073709551615})", {"'retry_count' must be an integer"}},
        BadFile{"StringGotInteger", R"({"region": 5})", {"setting 'region' must be a string, got integer"}},
        BadFile{"ObjectGotArray", R"({"limits": []})", {"setting 'limits' must be an object, got array"}},
        BadFile{"ArrayGotObject", R"({"servers": {}})", {"setting 'servers' must be an array, got object"}},
        BadFile{"VolumeAboveOne", R"({"master_volume": 1.5})", {"'master_volume' must be between 0 and 1, got 1.5"}},
        BadFile{"VolumeBelowZero", R"({"master_volume": -0.1})", {"'master_volume' must be between 0 and 1"}},
        BadFile{"ConfigUrlNotWeb",
                R"({"config_url": "file:///etc/passwd"})",
                {"'config_url' must be an http:// or https://"}},
        BadFile{"EventServerUrlNotWeb",
                R"({"event_server_url": "localhost:8080"})",
                {"'event_server_url' must be an http"}},
        BadFile{
            "HttpTimeoutZero", R"({"http": {"timeout_s": 0}})", {"'http' must hold \"timeout_s\" as a number above 0"}},
        BadFile{
            "HttpCapNotANumber", R"({"http": {"max_body_bytes": "1M"}})", {"\"max_body_bytes\" as a number above 0"}},
        BadFile{"HttpCapAFraction", R"({"http": {"max_body_bytes": 0.5}})", {"\"max_body_bytes\" as a whole number"}},
        BadFile{
            "HttpCapAFloat", R"({"http": {"max_body_bytes": 1048576.0}})", {"\"max_body_bytes\" as a whole number"}},
        BadFile{"HttpTimeoutHuge", R"({"http": {"connect_timeout_s": 1e12}})", {"at a day or less"}},
        BadFile{"AdvertisingFlagNotBoolean",
                R"({"advertising_id": {"tracking_enabled": "yes"}})",
                {"\"tracking_enabled\" as a boolean"}},
        BadFile{
            "AdvertisingLatencyNegative", R"({"advertising_id": {"latency_s": -1}})", {"\"latency_s\" as a number"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jg
