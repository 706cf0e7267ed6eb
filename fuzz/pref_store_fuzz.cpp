// The preference store opening whatever bytes lie where its file should be: it plays on, moving a
// damaged file aside and keeping what rows it can, and the store it gives works.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/pref_store.h"

namespace {

// On a memory file system when there is one: the store syncs every commit.
std::filesystem::path Folder() {
  const std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  return base / ("jg_pref_store_fuzz_" + std::to_string(::getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    jg::Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::filesystem::path folder = Folder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "prefs.sqlite3", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    const std::unique_ptr<jg::PrefStore> store = jg::PrefStore::Open(folder);
    store->GetFloat("PLAYER_BALANCE");
    store->GetInt("HEIGHTSPEC_VALUE");
    store->GetString("NAME");
    store->SetInt("ROUNDS", 7);
    if (store->GetInt("ROUNDS") != 7) {
      std::abort();  // a store that forgets a write at once
    }
  }
  std::filesystem::remove_all(folder);
  return 0;
}
