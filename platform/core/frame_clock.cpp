/*
 * Forwards game code's static time calls to the clock of the current engine, which is looked up
 * afresh on each call, never cached here.
 */
#include "platform/core/frame_clock.h"

#include "platform/core/engine.h"

namespace jg {

float Time::DeltaTime() { return Engine::Current().Clock().DeltaTime(); }
float Time::TimeScale() { return Engine::Current().Clock().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().Clock().SetTimeScale(scale); }
double Time::Now() { return Engine::Current().Clock().Time(); }
std::int64_t Time::FrameCount() { return Engine::Current().Clock().FrameCount(); }

}  // namespace jg
