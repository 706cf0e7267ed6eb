/*
 * Exercises the Utils helpers that compare floats, find the stage's corner and tell whether the
 * pointer is over a button or text. The float comparison is a plain test, while the other two run
 * on the SceneTest fixture's scene. The pointer tests lay out UI elements first, then write the
 * mouse position straight into the shared Input state and query it without stepping a frame.
 */
#include <gtest/gtest.h>

#include "game/flow/utils.h"
#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

TEST(ApproximationTest, IsStrict) {
  // Binary fractions, so that each difference is exactly what it reads.
  const struct {
    float a, b, tolerance;
    bool approximate;
  } cases[] = {
      {1.0f, 1.25f, 0.5f, true},     {1.0f, 1.5f, 0.5f, false},     {1.5f, 1.0f, 0.5f, false},
      {-4.0f, -4.25f, 0.25f, false}, {-4.0f, -4.125f, 0.25f, true}, {2.0f, 2.0f, 0.0f, false},
      {50.0f, 50.0f, 0.01f, true},
  };
  // The difference has to be smaller than the tolerance, not equal to it: 1.0 and 1.5 within 0.5
  // fail, and even equal values fail within 0.
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::Approximation(c.a, c.b, c.tolerance), c.approximate)
        << c.a << " vs " << c.b << " within " << c.tolerance;
  }
}

class UtilsSceneTest : public testing::SceneTest {};

TEST_F(UtilsSceneTest, StageWorldDimensionsIsTheTopRightCornerInTheWorld) {
  const Vector3 stage = Utils::StageWorldDimensions();
  // Half the view's width is its half height times the aspect of a 9:16 screen: 5 * 0.5625 =
  // 2.8125.
  EXPECT_FLOAT_EQ(stage.x, 2.8125f);
  EXPECT_FLOAT_EQ(stage.y, 5.0f);
  EXPECT_FLOAT_EQ(stage.z, 0.0f);
}

TEST_F(UtilsSceneTest, PointerOverButtonOrTextButNotOverAPlainImage) {
  AddUiButton("button", {200.0f, 300.0f});
  AddUiElement("label", {540.0f, 300.0f}).AddComponent<UIText>("100 EVO");
  AddUiElement("picture", {880.0f, 300.0f}).AddComponent<UIImage>();
  AddUiButton("button under a picture", {540.0f, 1000.0f});
  AddUiElement("glow", {540.0f, 1000.0f}).AddComponent<UIImage>();  // later siblings lie on top

  const struct {
    const char* name;
    Vector2 pointer;
    bool over;
  } cases[] = {
      {"button", {200.0f, 300.0f}, true},       {"text", {540.0f, 300.0f}, true},
      {"plain image", {880.0f, 300.0f}, false}, {"image on top of a button", {540.0f, 1000.0f}, true},
      {"nothing", {540.0f, 1700.0f}, false},
  };
  // The image over the button still counts as a hit, so the topmost element alone does not decide.
  for (const auto& c : cases) {
    Input::State().mousePosition = c.pointer;
    EXPECT_EQ(Utils::IsPointerOverButtonObject(), c.over) << c.name;
  }
}

TEST_F(UtilsSceneTest, PointerIsOverNothingWithoutAnEventSystem) {
  AddUiButton("button", {200.0f, 300.0f});
  Input::State().mousePosition = {200.0f, 300.0f};
  ASSERT_TRUE(Utils::IsPointerOverButtonObject());

  engine.Find("EventSystem")->SetActive(false);
  EXPECT_FALSE(Utils::IsPointerOverButtonObject());
}

}  // namespace
}  // namespace jg
