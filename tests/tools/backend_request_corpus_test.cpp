// Replays every input the request fuzzer keeps (seeds and the inputs it found) through the same
// entry point, with the normal compiler, so that a fault found once stays found.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(BackendRequestCorpus, EveryKeptInputRunsClean) {
  const std::filesystem::path corpus = std::filesystem::path(JG_SOURCE_DIR) / "fuzz" / "corpus" / "backend_request";
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
    ++replayed;
  }
  EXPECT_GT(replayed, 0) << "no corpus at " << corpus;
}

}  // namespace
