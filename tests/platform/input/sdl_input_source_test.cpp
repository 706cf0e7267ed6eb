#include "platform/input/sdl_input_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "tests/platform/input/input_probe.h"

namespace jg {
namespace {

// SDL's event queue without video: events pushed here come back out of SDL_PollEvent.
class SdlEventQueue {
 public:
  SdlEventQueue() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ready_ = SDL_Init(SDL_INIT_EVENTS) == 0;
  }
  ~SdlEventQueue() { SDL_Quit(); }
  SdlEventQueue(const SdlEventQueue&) = delete;
  SdlEventQueue& operator=(const SdlEventQueue&) = delete;

  bool Ready() const { return ready_; }

 private:
  bool ready_ = false;
};

SDL_Event Typed(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

SDL_Event Window(Uint8 change, int width = 0, int height = 0) {
  SDL_Event event{};
  event.window.type = SDL_WINDOWEVENT;
  event.window.event = change;
  event.window.data1 = width;
  event.window.data2 = height;
  return event;
}

SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event event{};
  event.tfinger.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = 1;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

class SdlInputSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(queue.Ready()) << SDL_GetError();
    Screen::SetSize(1080, 1920);
    source.SetQuitHandler([this] { calls.push_back("quit"); });
    source.SetPauseHandler([this](bool paused) { calls.push_back(paused ? "pause" : "resume"); });
    source.SetResizeHandler([this](int width, int height) {
      calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    });
  }

  const InputState& Frame(std::vector<SDL_Event> events) {
    for (SDL_Event& event : events) {
      SDL_PushEvent(&event);
    }
    state.BeginFrame();
    source.Fill(state, ++frame);
    return state;
  }

  SdlEventQueue queue;
  SdlInputSource source;
  InputState state;
  std::int64_t frame = 0;
  std::vector<std::string> calls;
};

TEST_F(SdlInputSourceTest, QuitAndResizeReachTheirCallbacks) {
  SDL_Event motion{};
  motion.motion.type = SDL_MOUSEMOTION;
  motion.motion.y = 280;
  Frame({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 720, 1280), motion, Typed(SDL_QUIT)});
  EXPECT_EQ(calls, (std::vector<std::string>{"resize 720x1280", "quit"}));
  EXPECT_EQ(state.mousePosition, (Vector2{0, 1000})) << "y flips with the new height";

  calls.clear();
  Frame({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0)});
  EXPECT_EQ(calls, std::vector<std::string>{}) << "an empty size from minimising is not a resize";
}

TEST_F(SdlInputSourceTest, PauseAndResumeAreReportedOncePerChange) {
  Frame({Window(SDL_WINDOWEVENT_RESTORED)});
  EXPECT_EQ(calls, std::vector<std::string>{}) << "restoring a window that was never minimised";
  Frame({Typed(SDL_APP_WILLENTERBACKGROUND), Window(SDL_WINDOWEVENT_MINIMIZED)});
  Frame({Window(SDL_WINDOWEVENT_RESTORED), Typed(SDL_APP_DIDENTERFOREGROUND)});
  Frame({Window(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "pause"}));
}

TEST_F(SdlInputSourceTest, LeavingTheScreenCancelsFingersThatAreDown) {
  Frame({Finger(SDL_FINGERDOWN, 0.5f, 0.5f)});
  EXPECT_EQ(Frame({Typed(SDL_APP_WILLENTERBACKGROUND)}).touches,
            (std::vector<Touch>{{0, {540, 960}, TouchPhase::Canceled}}));
  EXPECT_TRUE(Frame({Finger(SDL_FINGERUP, 0.5f, 0.5f)}).touches.empty()) << "its late lift is ignored";
}

}  // namespace
}  // namespace jg
