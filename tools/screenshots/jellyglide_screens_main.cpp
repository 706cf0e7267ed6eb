// jellyglide-screens: draws the staged moments of the game scene into a folder, one PNG each.
//   jellyglide-screens OUT_DIR WIDTHxHEIGHT [NAME...]

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/render/png_file.h"
#include "tools/screenshots/staged_screens.h"

int main(int argc, char** argv) {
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
