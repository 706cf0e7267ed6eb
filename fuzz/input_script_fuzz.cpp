// The input-script parser on any text: a script or one message naming the line, and every frame of
// an accepted script within 31 bits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
  const jg::Result<jg::InputScript> load = jg::ParseInputScript(text, "fuzz.jsonl");
  if (load.Ok()) {
    for (const jg::ScriptStep& step : load->steps) {
      if (step.frame < 0 || step.frame > jg::kMaxScriptFrame) {
        std::abort();
      }
    }
  } else if (load.Error().rfind("fuzz.jsonl:", 0) != 0) {
    std::abort();  // the message names the file and line
  }
  return 0;
}
