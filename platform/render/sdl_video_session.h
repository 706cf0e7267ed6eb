#pragma once
// SdlVideoSession: SDL's video subsystem, started for as long as a window needs it. SDL counts these,
// so several sessions (a window and a test) nest.

namespace jg {

class SdlVideoSession {
 public:
  // Throws std::runtime_error when there is no usable video driver.
  SdlVideoSession();
  SdlVideoSession(const SdlVideoSession&) = delete;
  SdlVideoSession& operator=(const SdlVideoSession&) = delete;
  ~SdlVideoSession();
};

}  // namespace jg
