#pragma once
// TimeSpent: the real time one step of the frame has taken so far, added up over the process, for
// the per-frame figures of --stats. It reads the clock only once measuring is switched on, so runs
// without figures never look at the real clock.

#include <chrono>

namespace jg {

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
    std::chrono::steady_clock::time_point start_{};
  };

 private:
  using Clock = std::chrono::steady_clock;

  bool measured_ = false;
  double seconds_ = 0.0;
};

}  // namespace jg
