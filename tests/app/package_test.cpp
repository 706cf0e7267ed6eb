// The Debian package, made by cpack from this build and unpacked without installing it: the game in
// it must start and play headless from there, keeping its files in the XDG data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/content/app_icon.h"
#include "platform/render/png_file.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

using jg::testing::RunCommand;
using jg::testing::TempDir;

// Keeps the shell from splitting a path at its spaces. The path itself must hold no single quote.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Returns an empty path when there is no package, which SetUp turns into a failure. A second
// package is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::filesystem::path OnlyDebIn(const std::filesystem::path& dir) {
  std::filesystem::path found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".deb") {
      EXPECT_TRUE(found.empty()) << "one package, found " << found << " and " << entry.path();
      found = entry.path();
    }
  }
  return found;
}

// Packs and unpacks once for the whole suite and shares the result through static members, so the
// tests must leave the unpacked tree as they found it.
class PackageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_ = new TempDir();
    const auto packed = RunCommand("cd " + Quoted(work_->Path()) + " && cpack -G DEB --config " +
                                   Quoted(std::filesystem::path(JG_BINARY_DIR) / "CPackConfig.cmake") + " -B " +
                                   Quoted(work_->Path() / "out"));
    packOutput_ = packed.output;
    if (packed.exitCode != 0) {
      // Leaves deb_ empty, so SetUp fails each test and shows what cpack printed.
      return;
    }
    deb_ = OnlyDebIn(work_->Path() / "out");
    RunCommand("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(Root()));
  }
  static void TearDownTestSuite() {
    // Held by pointer so that the folder goes away here and not during the destruction of statics
    // at exit.
    delete work_;
    work_ = nullptr;
  }

  void SetUp() override { ASSERT_FALSE(deb_.empty()) << packOutput_; }

  // Valid between the suite's set-up and tear-down, since it dereferences work_.
  static std::filesystem::path Root() { return work_->Path() / "root"; }

  static inline TempDir* work_ = nullptr;
  static inline std::filesystem::path deb_;
  static inline std::string packOutput_;
};

TEST_F(PackageTest, HoldsTheGameTheBackendTheMenuEntryAndTheIcon) {
  for (const char* file :
       {"usr/bin/jellyglide", "usr/bin/jellyglide-backend", "usr/share/applications/jellyglide.desktop",
        "usr/share/icons/hicolor/256x256/apps/jellyglide.png"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(Root() / file)) << file;
  }
  const std::string entry = testing::ReadText(Root() / "usr/share/applications/jellyglide.desktop");
  // The newlines on both sides demand the whole line; "Exec=jellyglide-backend" would not match.
  EXPECT_NE(entry.find("\nExec=jellyglide\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=jellyglide\n"), std::string::npos) << entry;

  // Decoded to prove that the picture really has the size its folder name promises.
  const auto icon = ReadPng((Root() / "usr/share/icons/hicolor/256x256/apps/jellyglide.png").string());
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 256);
  EXPECT_EQ(icon->height, 256);

  const auto depends = RunCommand("dpkg-deb -f " + Quoted(deb_) + " Depends");
  EXPECT_NE(depends.output.find("fonts-dejavu-core"), std::string::npos) << "the game reads its font from there";
  EXPECT_NE(depends.output.find("libsdl2"), std::string::npos) << depends.output;
}

TEST_F(PackageTest, TheUnpackedGamePlaysHeadlessAndKeepsItsFilesInTheXdgDataFolder) {
  TempDir home;
  // Not created beforehand, so the game has to make the folder itself. HOME points into the
  // temporary folder as well, which keeps the run out of the user's real files.
  const std::filesystem::path xdg = home.Path() / "xdg-data";
  const auto run = RunCommand("cd " + Quoted(home.Path()) + " && env HOME=" + Quoted(home.Path()) +
                              " XDG_DATA_HOME=" + Quoted(xdg) + " " + Quoted(Root() / "usr/bin/jellyglide") +
                              " --headless --frames 240 --seed 5 --start-time " + std::string(jg::testing::kStartTime));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::filesystem::is_regular_file(xdg / "jellyglide" / "prefs.sqlite3")) << run.output;
  EXPECT_NE(run.output.find("Publishing backend at http://127.0.0.1:"), std::string::npos) << run.output;
}

// Uses no fixture, so it needs neither cpack nor a package.
TEST(AppIcon, IsAnOpaqueRoundedTileWithTheJellyInTheMiddle) {
  const Image icon = DrawAppIcon(128);
  ASSERT_EQ(icon.width, 128);
  EXPECT_EQ(icon.Pixel(0, 0)[3], 0) << "the corners stay see-through";
  EXPECT_EQ(icon.Pixel(64, 10)[3], 255) << "the tile is opaque";
  // Slightly below the centre of the 128-pixel tile. Index 0 is red and index 2 is blue, so a pink
  // pixel has the first above the second.
  const std::uint8_t* middle = icon.Pixel(64, 70);
  EXPECT_GT(middle[0], middle[2]) << "the pink jelly, not the blue sky, is in the middle";
}

}  // namespace
}  // namespace jg
