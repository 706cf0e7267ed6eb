// jellyglide-screens: draws the staged moments of the game scene into a folder, one PNG each, and
// prepares saves for played pictures that need a player further along.
//   jellyglide-screens OUT_DIR WIDTHxHEIGHT [NAME...]
//   jellyglide-screens --store DATA_DIR KEY=NUMBER...

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/pref_store.h"
#include "platform/render/png_file.h"
#include "tools/screenshots/staged_screens.h"

namespace {

int SeedStore(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: jellyglide-screens --store DATA_DIR KEY=NUMBER...\n");
    return 2;
  }
  std::filesystem::create_directories(argv[2]);
  const std::unique_ptr<jg::PrefStore> store = jg::PrefStore::Open(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const std::string pair = argv[i];
    const std::size_t equals = pair.find('=');
    char* end = nullptr;
    const float value = equals == std::string::npos ? 0.0f : std::strtof(pair.c_str() + equals + 1, &end);
    if (equals == std::string::npos || end == nullptr || *end != '\0') {
      std::fprintf(stderr, "jellyglide-screens: not KEY=NUMBER: %s\n", pair.c_str());
      return 2;
    }
    store->SetFloat(pair.substr(0, equals), value);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--store") {
    return SeedStore(argc, argv);
  }
  // The staged scene has no publishing layer, and says so on every render; the pictures are the point.
  jg::Log::SetStderrEnabled(false);
  int width = 0;
  int height = 0;
  if (argc < 3 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
    std::fprintf(stderr, "usage: jellyglide-screens OUT_DIR WIDTHxHEIGHT [NAME...]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  std::vector<std::string> names;
  for (int i = 3; i < argc; ++i) names.emplace_back(argv[i]);
  if (names.empty()) {
    for (const jg::StagedScreen& screen : jg::StagedScreens()) names.emplace_back(screen.name);
  }
  int failures = 0;
  for (const std::string& name : names) {
    const std::optional<jg::Image> picture = jg::RenderStagedScreen(name, width, height);
    const std::string path = (out / (name + ".png")).string();
    if (!picture || !jg::WritePng(*picture, path)) {
      std::fprintf(stderr, "jellyglide-screens: no picture of %s\n", name.c_str());
      ++failures;
      continue;
    }
    std::printf("%s\n", path.c_str());
  }
  return failures == 0 ? 0 : 1;
}
