#pragma once
// FrameStats: the --stats figures, one CSV row per frame, for anyone chasing a slow game:
//   frame,scene,update_ms,physics_ms,visibility_ms,draw_ms,objects,physics_bodies,heap_allocations,resident_kib
// The times are the CPU time of the game thread (they differ a little from run to run); update_ms is
// the rest of the frame besides the physics steps, the visibility pass and the drawing. The counts are
// taken at the end of the frame; heap_allocations are those made during it. Writing a row allocates
// nothing.

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/core/time_spent.h"

namespace jg {

class Engine;
class PhysicsWorld;
class RenderSystem;

class FrameStats {
 public:
  static constexpr const char* kHeader =
      "frame,scene,update_ms,physics_ms,visibility_ms,draw_ms,objects,physics_bodies,heap_allocations,resident_kib";

  // Null when the file cannot be written. Switches on the timing of the engine's systems.
  static std::unique_ptr<FrameStats> Open(const std::filesystem::path& file, Engine& engine);
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  // Around each Engine::RunFrame.
  void BeforeFrame();
  void AfterFrame();

 private:
  using Clock = ThreadCpuClock;  // the steps are CPU time too
  struct Spent {
    double physics = 0.0;
    double visibility = 0.0;
    double draw = 0.0;
  };

  FrameStats(std::FILE* file, Engine& engine);
  Spent SpentSoFar() const;
  std::size_t ObjectCount() const;
  std::size_t BodyCount() const;
  long ResidentKib() const;
  void NoteScene();

  std::FILE* file_;
  Engine& engine_;
  PhysicsWorld* physics_;
  RenderSystem* render_;
  int statm_ = -1;  // /proc/self/statm, kept open: reading it allocates nothing
  Clock::time_point frameStart_{};
  Spent spentBefore_{};
  long heapBefore_ = 0;
  std::array<char, 64> scene_{};  // the scene the frame ran in, kept past a scene swap
};

}  // namespace jg
