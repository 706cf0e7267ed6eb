// The three recycling strips: the background after the camera, the height marks and the reward tiles
// after the player.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/round_manager.h"
#include "game/player/camera_follow.h"
#include "game/world/bg_camera_looper.h"
#include "game/world/marks_looper.h"
#include "game/world/piece_strip.h"
#include "game/world/reward_looper.h"
#include "game/world/strip_errors.h"
#include "tests/game/world/world_fixture.h"

namespace jg {
namespace {

// -------------------------------------------------------------------------------- the strip itself

class PieceStripTest : public testing::EngineTest {
 protected:
  // `count` pieces `spacing` apart from `lowest` up, the centre in the middle.
  void Build(PieceStrip<Ref<SceneObject>>& strip, int count, float lowest, float spacing) {
    for (int k = 0; k < count; ++k) {
      SceneObject& piece = engine.CreateObject("Piece" + std::to_string(k));
      piece.SetPosition({0.0f, lowest + static_cast<float>(k) * spacing, 0.0f});
      strip.Append(piece);
    }
    strip.SetCenterIndex(static_cast<std::size_t>(count / 2));
  }
  static float LowestY(const PieceStrip<Ref<SceneObject>>& strip) { return strip.Lowest()->Position().y; }
  static float CenterY(const PieceStrip<Ref<SceneObject>>& strip) { return strip.Center()->Position().y; }

  Vector3 record;
};

TEST_F(PieceStripTest, ADownMoveStopsWhenTheLowestPieceWouldReachTheLowerLimit) {
  const struct {
    float lowest;
    int moves;
  } cases[] = {{20.0f, 0}, {20.5f, 1}, {30.0f, 1}, {30.5f, 2}, {19.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lowest);
    PieceStrip<Ref<SceneObject>> strip;
    Build(strip, 9, c.lowest, 10.0f);
    int moved = 0;
    const StripOutcome outcome = strip.Follow({0.0f, -1000.0f, 0.0f}, StripDirection::Down, 10.0f, 100, 10.0f, record,
                                              [&](const Ref<SceneObject>&) { ++moved; });
    EXPECT_EQ(outcome, StripOutcome::AtLowerLimit);
    EXPECT_EQ(moved, c.moves);
    EXPECT_GT(LowestY(strip), 10.0f - 0.001f);
  }
}

TEST_F(PieceStripTest, MovesKeepTheCentreAtItsIndexAndStopWithinOneSpacing) {
  PieceStrip<Ref<SceneObject>> strip;
  Build(strip, 9, 0.0f, 10.0f);  // centre (index 4) at 40
  int moved = 0;
  const Vector3 followed{0.0f, 95.0f, 0.0f};
  EXPECT_EQ(strip.Follow(followed, StripDirection::Up, 10.0f, 100, std::nullopt, record,
                         [&](const Ref<SceneObject>&) { ++moved; }),
            StripOutcome::Settled);
  EXPECT_EQ(moved, 5);
  EXPECT_FLOAT_EQ(CenterY(strip), 90.0f);
  EXPECT_EQ(strip.CenterIndex(), 4u);
  EXPECT_FLOAT_EQ(LowestY(strip), 50.0f);
  EXPECT_EQ(record, followed);

  // The bound stops a long way short; the next call carries on from there.
  moved = 0;
  EXPECT_EQ(strip.Follow({0.0f, -1000.0f, 0.0f}, StripDirection::Down, 10.0f, 3, std::nullopt, record,
                         [&](const Ref<SceneObject>&) { ++moved; }),
            StripOutcome::OutOfMoves);
  EXPECT_EQ(moved, 3);
  EXPECT_FLOAT_EQ(CenterY(strip), 60.0f);
  float previous = -1e9f;
  for (const Ref<SceneObject>& piece : strip.Pieces()) {
    EXPECT_FLOAT_EQ(piece->Position().y, previous == -1e9f ? LowestY(strip) : previous + 10.0f);
    previous = piece->Position().y;
  }
}

// ------------------------------------------------------------------------------- the three strips

class StripsTest : public testing::RoundSceneTest {
 protected:
  void Teleport(float x, float y) { playerObject.SetPosition({x, y, 0.0f}); }

  MarksLooper& AddMarks() {
    MarksLooper& marks = engine.CreateObject("HeightMarks").AddComponent<MarksLooper>();
    marks.markerTextPrefab = &world.mark;
    marks.markerRectWidth = 1.0f;
    Step();
    return marks;
  }
  RewardLooper& AddRewards() {
    RewardLooper& rewards = engine.CreateObject("RewardStrip").AddComponent<RewardLooper>();
    rewards.rewardTilePrefab = &world.tile;
    Step();
    return rewards;
  }
  BgCameraLooper& AddBackground() {
    Engine::ConstructionScope wiring(engine);
    BgCameraLooper& background = engine.CreateObject("Background").AddComponent<BgCameraLooper>();
    background.bgPrefab = &world.background;
    return background;
  }
  template <class Piece>
  static std::vector<float> Heights(const PieceStrip<Piece>& strip) {
    std::vector<float> heights;
    for (const Piece& piece : strip.Pieces()) heights.push_back(PieceObject(piece)->Position().y);
    return heights;
  }
  static const WorldText* MarkAt(const PieceStrip<Ref<WorldText>>& strip, float y) {
    for (const Ref<WorldText>& mark : strip.Pieces()) {
      if (mark->Object().Position().y == y) return mark.Get();
    }
    return nullptr;
  }
  bool LoggedException(std::string_view text) const {
    for (const auto& entry : log.entries) {
      if (entry.level == LogLevel::Exception && entry.message == text) return true;
    }
    return false;
  }

  testing::WorldTemplates world;
};

TEST_F(StripsTest, MarksStartAroundThePlayerLabelledByHeight) {
  const MarksLooper& marks = AddMarks();
  ASSERT_EQ(marks.Strip().Count(), 101u);
  EXPECT_EQ(marks.Strip().CenterIndex(), 50u);
  // The player rests at -3: the nearest multiple of 50 toward zero is 0.
  EXPECT_FLOAT_EQ(marks.Strip().Lowest()->Object().Position().y, -2500.0f);
  EXPECT_FLOAT_EQ(marks.Strip().Center()->Object().Position().y, 0.0f);
  EXPECT_FLOAT_EQ(marks.Strip().Lowest()->Object().Position().x, 0.5f - kHalfFieldWidth);
  const struct {
    float y;
    const char* text;
  } cases[] = {{-50.0f, "-5"}, {0.0f, "0"}, {50.0f, "5"}, {2500.0f, "250"}, {-2500.0f, "-250"}};
  for (const auto& c : cases) {
    const WorldText* mark = MarkAt(marks.Strip(), c.y);
    ASSERT_NE(mark, nullptr) << c.y;
    EXPECT_EQ(mark->text, c.text);
    EXPECT_EQ(mark->Object().Name(), std::string("HeightMarker_") + c.text);
  }
}

TEST_F(StripsTest, MarksMoveOnlyAfterTheirPlayerTravelledMoreThanOneStep) {
  MarksLooper& marks = AddMarks();
  const std::vector<float> start = Heights(marks.Strip());

  // Exactly one step from the record, then far sideways at the same height: nothing moves.
  Teleport(0.0f, marks.lastPersonRecord.y + 50.0f);
  Step();
  EXPECT_EQ(Heights(marks.Strip()), start);
  Teleport(60.0f, marks.lastPersonRecord.y);
  Step();
  EXPECT_EQ(Heights(marks.Strip()), start);

  // Past the centre by more than a step: the lowest mark goes to the top, relabelled.
  Teleport(0.0f, 50.01f);
  Step();
  EXPECT_FLOAT_EQ(marks.Strip().Highest()->Object().Position().y, 2550.0f);
  EXPECT_EQ(marks.Strip().Highest()->text, "255");
  EXPECT_EQ(marks.Strip().Highest()->Object().Name(), "HeightMarker_255");
  EXPECT_FLOAT_EQ(marks.Strip().Center()->Object().Position().y, 50.0f);
  EXPECT_EQ(marks.lastPersonRecord.y, 50.01f);

  EXPECT_EQ(MarksLooper::GetHeightText(2550), "255");
  EXPECT_EQ(MarksLooper::GetHeightText(-50), "-5");
  EXPECT_EQ(MarksLooper::GetHeightText(-9), "0");
  EXPECT_EQ(MarksLooper::GetNearestMarkingPoint(-74), -50);
  EXPECT_EQ(MarksLooper::GetNearestMarkingPoint(99), 50);
}

TEST_F(StripsTest, AJumpBeyondTheMoveBoundRaisesAndTheStripGoesOnOnceThePlayerMovesAgain) {
  MarksLooper& marks = AddMarks();
  const auto centreY = [&] { return marks.Strip().Center()->Object().Position().y; };
  for (const auto& [height, message] :
       {std::pair{600000.0f, StripErrors::kUp}, std::pair{-600000.0f, StripErrors::kDown}}) {
    SCOPED_TRACE(message);
    log.entries.clear();
    Teleport(0.0f, height);
    Step();
    EXPECT_TRUE(LoggedException(message));
    EXPECT_GT(std::abs(centreY() - height), 50.0f) << "not there yet";
    EXPECT_EQ(marks.Strip().CenterIndex(), 50u);
    // The record moved with the last move: the strip waits for the next step of the player.
    const float stuck = centreY();
    Step();
    EXPECT_EQ(centreY(), stuck);
    float y = height;
    for (int nudge = 0; nudge < 3 && std::abs(centreY() - y) > 50.0f; ++nudge) {
      y += height > 0.0f ? 51.0f : -51.0f;
      Teleport(0.0f, y);
      Step();
    }
    EXPECT_LE(std::abs(centreY() - y), 50.0f);
    EXPECT_EQ(marks.Strip().CenterIndex(), 50u);
  }
}

TEST_F(StripsTest, RewardTilesStartOneSpacingAboveThePlayerAndRestBelowTen) {
  RewardLooper& rewards = AddRewards();
  ASSERT_EQ(rewards.Strip().Count(), 151u);
  EXPECT_FLOAT_EQ(rewards.Spacing(), 10.0f);  // twice the top edge of a size-5 camera
  EXPECT_FLOAT_EQ(rewards.Strip().Lowest()->Position().y, kRestY + 10.0f);
  EXPECT_FLOAT_EQ(rewards.Strip().Center()->Position().y, kRestY + 760.0f);
  const std::vector<float> start = Heights(rewards.Strip());

  for (const float y : {9.9f, -400.0f, 5.0f}) {
    Teleport(0.0f, y);
    Step();
    EXPECT_EQ(Heights(rewards.Strip()), start) << "at " << y;
  }
  // Below the centre the strip may only move down, and the lowest tile already sits under the limit.
  Teleport(0.0f, 400.0f);
  Step();
  EXPECT_EQ(Heights(rewards.Strip()), start);

  // Past the centre, up-moves keep the centre at the player; on the way down tiles come back down
  // until the lowest would pass the limit.
  Teleport(0.0f, 1000.0f);
  Step();
  EXPECT_LE(std::abs(rewards.Strip().Center()->Position().y - 1000.0f), 10.0f);
  EXPECT_FLOAT_EQ(rewards.Strip().Lowest()->Position().y, kRestY + 10.0f + 240.0f);
  Teleport(0.0f, 20.0f);
  Step();
  EXPECT_GT(rewards.Strip().Lowest()->Position().y, 10.0f);
  EXPECT_LE(rewards.Strip().Lowest()->Position().y - 10.0f, 10.0f);
}

TEST_F(StripsTest, BackgroundOfTwoPiecesPerScreenHas402PiecesAndCatchesUpWithTheCamera) {
  BgCameraLooper& background = AddBackground();
  Step();
  ASSERT_EQ(background.Strip().Count(), 402u);
  EXPECT_FLOAT_EQ(background.Spacing(), 7.0f);
  EXPECT_FLOAT_EQ(background.Strip().Lowest()->Position().y, -1400.0f);
  EXPECT_FLOAT_EQ(background.Strip().Center()->Position().y, -700.0f);
  EXPECT_EQ(world.pieces.made, 402);

  cameraObject.SetPosition({0.0f, 7.01f, -10.0f});
  Step();
  EXPECT_LE(std::abs(background.Strip().Center()->Position().y - 7.01f), 7.0f);
  EXPECT_EQ(background.Strip().CenterIndex(), 100u);
  // Sideways only: nothing.
  const std::vector<float> now = Heights(background.Strip());
  cameraObject.SetPosition({50.0f, 7.01f, -10.0f});
  Step();
  EXPECT_EQ(Heights(background.Strip()), now);
}

TEST_F(StripsTest, FollowingALongGlideNeverMakesOrDestroysAnything) {
  AddBackground();
  AddMarks();
  RewardLooper& rewards = AddRewards();
  const int made = world.pieces.made;
  const int spawned = world.spawned.made;
  ASSERT_EQ(made, 402 + 101 + 151);
  // Up past the centre of every strip and back down, a few units per frame, camera along.
  for (float y = 0.0f; y < 3000.0f; y += 7.0f) {
    Teleport(std::sin(y) * 2.0f, y);
    cameraObject.SetPosition({0.0f, y, -10.0f});
    Step();
  }
  for (float y = 3000.0f; y > -20.0f; y -= 5.0f) {
    Teleport(0.0f, y);
    cameraObject.SetPosition({0.0f, y, -10.0f});
    Step();
  }
  EXPECT_EQ(world.pieces.made, made);
  EXPECT_EQ(world.pieces.destroyed, 0);
  EXPECT_EQ(world.spawned.made, spawned);
  EXPECT_EQ(world.spawned.destroyed, 0);
  EXPECT_EQ(rewards.Strip().CenterIndex(), 75u);
}

TEST_F(StripsTest, ResettingTheTilesWithTheCameraHighKeepsTheWorldAsSmallAsAtTheStart) {
  RewardLooper& rewards = AddRewards();
  const auto slots = [&] {
    std::size_t count = 0;
    for (const Ref<SceneObject>& tile : rewards.Strip().Pieces())
      count += tile->GetComponent<RewardTile>()->rewards.size();
    return count;
  };
  const std::size_t slotsAtStart = slots();
  ASSERT_EQ(slotsAtStart, 151u * 4u);
  const std::size_t bodiesAtStart = physics.BodyCount();

  // The round ends with the camera still high above the rest; a tile must still span one screen.
  CameraFollow::follow = false;
  for (const float cameraY : {1000.0f, 2600.0f}) {
    cameraObject.SetPosition({0.0f, cameraY, -10.0f});
    rounds->StartRoutine(rewards.ResetTiles());
    for (int frame = 0; frame <= 151; ++frame) {
      cameraObject.SetPosition({0.0f, cameraY, -10.0f});
      Step();
    }
    EXPECT_EQ(slots(), slotsAtStart) << "camera at " << cameraY;
    EXPECT_LE(physics.BodyCount(), bodiesAtStart + bodiesAtStart / 5) << "camera at " << cameraY;
  }
}

// Runs its action once, in its first every-frame hook.
class RunsOnceInAFrame : public Component {
 public:
  std::function<void()> action;
  void OnFrame() override {
    if (action) std::exchange(action, nullptr)();
  }
};

TEST_F(StripsTest, ResettingTheTilesGoesBottomToTopOneTilePerFrame) {
  RewardLooper& rewards = AddRewards();
  std::vector<Ref<SceneObject>> tiles(rewards.Strip().Pieces().begin(), rewards.Strip().Pieces().end());
  // A tile's layout as where its slots' objects stand: a reset takes its objects back, so only their
  // places tell a new layout from the old one.
  const auto layoutOf = [&](std::size_t i) {
    std::vector<Vector3> places;
    for (const Ref<SceneObject>& slot : tiles[i]->GetComponent<RewardTile>()->rewards) {
      places.push_back(slot ? slot->Position() : Vector3{0.0f, 0.0f, 1.0f});
    }
    return places;
  };
  std::vector<std::vector<Vector3>> before;
  for (std::size_t i = 0; i < tiles.size(); ++i) before.push_back(layoutOf(i));
  const auto wasReset = [&](std::size_t i) { return layoutOf(i) != before[i]; };
  const auto resetCount = [&] {
    int count = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) count += wasReset(i) ? 1 : 0;
    return count;
  };

  // Started from a hook, as the round sequencer does: late in the frame, one tile all the same.
  engine.CreateObject("starter").AddComponent<RunsOnceInAFrame>().action = [&] {
    rounds->StartRoutine(rewards.ResetTiles());
  };
  Step();
  EXPECT_TRUE(wasReset(0)) << "the lowest tile goes in the first frame";
  EXPECT_EQ(resetCount(), 1);
  for (int frame = 2; frame <= 150; ++frame) {
    Step();
    ASSERT_EQ(resetCount(), frame) << "frame " << frame;
    ASSERT_TRUE(wasReset(static_cast<std::size_t>(frame - 1)));
  }
  EXPECT_FALSE(wasReset(150));
  Step();
  EXPECT_TRUE(wasReset(150)) << "the highest tile goes in the 151st frame";
  EXPECT_EQ(resetCount(), 151);

  // Nothing was destroyed: what the layouts do not use waits under some tile, switched off, and what
  // a layout took from another tile's spares moved under its own.
  int inLayouts = 0;
  int waiting = 0;
  for (const Ref<SceneObject>& tile : tiles) {
    const std::vector<Ref<SceneObject>>& layout = tile->GetComponent<RewardTile>()->rewards;
    for (const Ref<SceneObject>& slot : layout) {
      if (slot) {
        EXPECT_EQ(slot->Parent(), tile.Get());
      }
    }
    for (std::size_t i = 0; i < tile->ChildCount(); ++i) {
      SceneObject& child = tile->Child(i);
      if (std::find(layout.begin(), layout.end(), Ref<SceneObject>(child)) != layout.end()) {
        EXPECT_TRUE(child.ActiveSelf());
        ++inLayouts;
      } else {
        EXPECT_FALSE(child.ActiveSelf());
        ++waiting;
      }
    }
  }
  EXPECT_EQ(world.spawned.destroyed, 0);
  EXPECT_EQ(world.spawned.made, inLayouts + waiting);
}

}  // namespace
}  // namespace jg
