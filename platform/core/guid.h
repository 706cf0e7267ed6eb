#pragma once
// Random GUIDs in the usual text form: 32 lower-case hexadecimal digits in groups of 8-4-4-4-12.
// They come from the system's entropy, never from the engine's seeded generator: two players who
// start with the same --seed must still get different ids.

#include <string>

namespace jg {

class Guid {
 public:
  static std::string NewGuid();
};

}  // namespace jg
