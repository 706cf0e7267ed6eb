#pragma once
// The animator set-ups of the game scene: the jelly's body, the launcher, the shop panels and the
// hints. Clips are keyframe tables; events are bound to the components given here, so build the
// components before the animators that call them.

#include <functional>

#include "platform/anim/animator_controller.h"

namespace jg {

class Canon;
class CanonPlayerChild;
class StartGame;

// Parameters "jump", "isFlyingUp", "isFallingDown", "RollBack", "IsEating". The jump lands on the
// launcher (StartJelloAnimation), the roll-out and the roll back into the idle pose end with
// OnRollOutEnd and OnRollIntoEnd. Targets: the body itself, its children "Face" and "FaceEat".
AnimatorController MakeJellyBodyController(CanonPlayerChild& body);
inline constexpr const char* kEatingState = "Eating";

// Parameter "fired"; the fire animation calls Canon::Yeet as the jelly springs back up.
AnimatorController MakeLauncherController(Canon& launcher);

// Parameter "Show"; the panel slides out of view by `hiddenOffset` (reference units) and back.
// With a relay, the end of hiding calls StartGame::StartRound and the end of showing
// StartGame::EndRound; `whenShown`, if given, runs at the end of every showing too.
AnimatorController MakePanelController(Vector2 hiddenOffset, bool startsShown, StartGame* relay,
                                       std::function<void()> whenShown = {});

// Endless loops for the tap hint and the tutorial's swiping hand.
AnimatorController MakeTapHintController();
AnimatorController MakeSwipeHandController();

}  // namespace jg
