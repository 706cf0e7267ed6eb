/*
 * Feeds faulty setting definitions one at a time to a fresh copy of the game's schema and expects
 * Add to throw std::logic_error.
 */
#include "app/settings_schema.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>

namespace jg {
namespace {

struct BadDeclaration {
  const char* name;
  SettingDefinition definition;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in BadDeclaration's namespace.
void PrintTo(const BadDeclaration& c, std::ostream* os) { *os << c.name; }

class BadDeclarationTest : public ::testing::TestWithParam<BadDeclaration> {};

TEST_P(BadDeclarationTest, IsRefusedWhenDeclared) {
  SettingsSchema schema = GameSettingsSchema();
  EXPECT_THROW(schema.Add(GetParam().definition), std::logic_error);
}

// The last case, for example, sets a default of 2.0 against a range of 0.0 to 1.0. The lambda
// makes name the test's suffix, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    SettingsSchemaTest, BadDeclarationTest,
    ::testing::Values(
        BadDeclaration{"DuplicateName", {.name = "vsync", .type = SettingType::Boolean, .defaultValue = false}},
        BadDeclaration{"NoName", {.name = "", .type = SettingType::Boolean, .defaultValue = false}},
        BadDeclaration{"DefaultOfWrongType", {.name = "fps_cap", .type = SettingType::Integer, .defaultValue = "60"}},
        BadDeclaration{"DefaultOutOfRange",
                       {.name = "music_volume",
                        .type = SettingType::Number,
                        .defaultValue = 2.0,
                        .validator = NumberBetween(0.0, 1.0)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jg
