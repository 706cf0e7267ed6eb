#pragma once
// TimeSpent: the CPU time one step of the frame has taken so far, added up over the process, for
// the per-frame figures of --stats. It reads the clock only once measuring is switched on, so runs
// without figures never look at the real clock.

#include <chrono>
#include <ctime>

namespace jg {

// The CPU time of the calling thread: what a step cost the game, which other programs busy on the
// same machine do not stretch as they stretch the wall clock.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept {
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return time_point(std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec));
  }
};

class TimeSpent {
 public:
  void SetMeasured(bool measured) { measured_ = measured; }
  bool Measured() const { return measured_; }
  double Seconds() const { return seconds_; }

  // Adds the time from construction to destruction, when measuring.
  class Scope {
   public:
    explicit Scope(TimeSpent& spent) : spent_(spent.measured_ ? &spent : nullptr) {
      if (spent_ != nullptr) {
        start_ = Clock::now();
      }
    }
    ~Scope() {
      if (spent_ != nullptr) {
        spent_->seconds_ += std::chrono::duration<double>(Clock::now() - start_).count();
      }
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TimeSpent* spent_;
    ThreadCpuClock::time_point start_{};
  };

 private:
  using Clock = ThreadCpuClock;

  bool measured_ = false;
  double seconds_ = 0.0;
};

}  // namespace jg
