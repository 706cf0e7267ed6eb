// The settings reader on any file: it refuses or accepts, never crashes, and what it logs or
// reports holds no secret and stays on one line.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_settings.h"
#include "app/settings.h"
#include "platform/core/log.h"

namespace {

std::filesystem::path FolderPath() {
  return std::filesystem::temp_directory_path() / ("jg_settings_fuzz_" + std::to_string(::getpid()));
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(FolderPath(), ignored);
}

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = FolderPath();
    std::filesystem::create_directories(made);
    std::atexit(RemoveFolder);
    jg::Log::SetStderrEnabled(false);
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = Folder() / "settings.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const jg::Result<jg::Settings> load = jg::LoadSettings(jg::GameSettingsSchema(), file, Folder());
  if (!load.Ok() && load.Error().find('\n') != std::string::npos) {
    std::abort();  // an error is one line
  }
  if (load.Ok()) {
    const std::string described = load->Describe();
    // Whatever passed the checks reads into the typed settings, and a secret among them is never shown.
    const std::string& key = jg::ReadGameSettings(*load).publishing.attributionApiKey;
    if (key.size() > 12 && described.find(key) != std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
