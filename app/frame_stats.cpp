/*
 * Measures each frame by difference: BeforeFrame notes the running totals of the timers and the
 * heap counter, and AfterFrame subtracts them from the new totals and writes a row. The two must
 * be called in pairs around a frame. Opening the file also switches on the timers of the physics
 * and render systems, if the engine has them.
 */
#include "app/frame_stats.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/heap_count.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"

namespace jg {
namespace {

// The update time is a remainder of separately read timers, so it could come out slightly
// negative; it is then shown as 0.
double Milliseconds(double seconds) { return std::max(0.0, seconds * 1000.0); }

}  // namespace

std::unique_ptr<FrameStats> FrameStats::Open(const std::filesystem::path& file, Engine& engine) {
  std::FILE* handle = std::fopen(file.c_str(), "w");
  if (handle == nullptr) {
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique. From here the object owns the
  // handle and closes it.
  return std::unique_ptr<FrameStats>(new FrameStats(handle, engine));
}

FrameStats::FrameStats(std::FILE* file, Engine& engine)
    : file_(file),
      engine_(engine),
      physics_(engine.GetSystem<PhysicsWorld>()),
      render_(engine.GetSystem<RenderSystem>()),
      statm_(::open("/proc/self/statm", O_RDONLY | O_CLOEXEC)) {
  if (physics_ != nullptr) {
    physics_->StepTime().SetMeasured(true);
  }
  if (render_ != nullptr) {
    render_->VisibilityTime().SetMeasured(true);
    render_->DrawTime().SetMeasured(true);
  }
  std::fprintf(file_, "%s\n", kHeader);
}

FrameStats::~FrameStats() {
  // The error flag must be read before fclose, which ends the stream's life. fclose can fail by
  // itself when it flushes the last rows.
  const bool failed = std::ferror(file_) != 0;
  if (std::fclose(file_) != 0 || failed) {
    Log::Error("The frame figures could not all be written");
  }
  if (statm_ >= 0) {
    ::close(statm_);
  }
}

void FrameStats::BeforeFrame() {
  NoteScene();
  spentBefore_ = SpentSoFar();
  heapBefore_ = HeapCount::Made();
  // The clock is read last here and first in AfterFrame, so the bookkeeping is not charged to the
  // frame.
  frameStart_ = Clock::now();
}

void FrameStats::AfterFrame() {
  const double frameSeconds = std::chrono::duration<double>(Clock::now() - frameStart_).count();
  // Taken before the figures below are gathered, to count the frame's allocations alone.
  const long allocations = HeapCount::Made() - heapBefore_;
  const Spent now = SpentSoFar();
  const double physics = now.physics - spentBefore_.physics;
  const double visibility = now.visibility - spentBefore_.visibility;
  const double draw = now.draw - spentBefore_.draw;
  // Update time is what the three passes leave: a 10 ms frame with 3, 1 and 4 ms spent in them
  // shows 2.
  std::fprintf(file_, "%lld,%s,%.3f,%.3f,%.3f,%.3f,%zu,%zu,%ld,%ld\n", static_cast<long long>(engine_.FrameCount()),
               scene_.data(), Milliseconds(frameSeconds - physics - visibility - draw), Milliseconds(physics),
               Milliseconds(visibility), Milliseconds(draw), ObjectCount(), BodyCount(), allocations, ResidentKib());
}

FrameStats::Spent FrameStats::SpentSoFar() const {
  Spent spent;
  if (physics_ != nullptr) {
    spent.physics = physics_->StepTime().Seconds();
  }
  if (render_ != nullptr) {
    spent.visibility = render_->VisibilityTime().Seconds();
    spent.draw = render_->DrawTime().Seconds();
  }
  return spent;
}

std::size_t FrameStats::ObjectCount() const {
  std::size_t count = 0;
  engine_.ForEachObject([&count](SceneObject&) { ++count; }, true);
  return count;
}

std::size_t FrameStats::BodyCount() const { return physics_ != nullptr ? physics_->BodyCount() : 0; }

long FrameStats::ResidentKib() const {
  if (statm_ < 0) {
    return 0;
  }
  std::array<char, 128> text{};
  // Reading at offset 0 gets fresh figures from the same descriptor each time. The byte held back
  // keeps the zeroed array's terminator.
  const ssize_t read = ::pread(statm_, text.data(), text.size() - 1, 0);
  if (read <= 0) {
    return 0;
  }
  // "size resident shared ...", in pages.
  char* after = nullptr;
  // This call only moves past the first number; the next one reads the resident pages. With
  // 4096-byte pages, 500 pages give 2000 KiB.
  std::strtol(text.data(), &after, 10);
  const long residentPages = std::strtol(after, nullptr, 10);
  return residentPages * (::sysconf(_SC_PAGESIZE) / 1024);
}

void FrameStats::NoteScene() {
  const std::string& name = engine_.ActiveScene().Name();
  // Names longer than 63 bytes are cut to leave room for the terminator.
  const std::size_t length = std::min(name.size(), scene_.size() - 1);
  for (std::size_t i = 0; i < length; ++i) {
    const char c = name[i];
    scene_[i] = (c == ',' || c == '"' || c == '\n' || c == '\r') ? '_' : c;  // one CSV field, unquoted
  }
  scene_[length] = '\0';
}

}  // namespace jg
