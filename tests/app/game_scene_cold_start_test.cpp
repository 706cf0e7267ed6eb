// The game scene starts without painting or synthesising: its pieces of art are sized from their
// recipes and painted when first drawn, its sounds synthesised when they first play.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/content/art_library.h"
#include "app/content/sound_library.h"
#include "platform/audio/audio_clip.h"
#include "tests/support/game_scene_fixture.h"

namespace jg {
namespace {

class GameSceneColdStartTest : public testing::GameSceneTest {};

TEST_F(GameSceneColdStartTest, AHeadlessSceneIsBuiltAndRunWithoutPaintingOrSynthesising) {
  const int painted = ArtLibrary::PiecesPainted();
  const int synthesised = SoundLibrary::ClipsSynthesised();
  LoadGameScene();
  RunFrames(3);
  EXPECT_EQ(ArtLibrary::PiecesPainted(), painted);
  EXPECT_EQ(SoundLibrary::ClipsSynthesised(), synthesised);
}

TEST(ArtLibraryLazinessTest, APieceIsSizedFromItsRecipeAndPaintedOnceWhenItsPixelsAreRead) {
  // Every piece: the size a scene reads before painting is the size of the painted picture.
  for (const std::string_view name : ArtLibrary::Names()) {
    SCOPED_TRACE(std::string(name));
    const std::shared_ptr<const Sprite> sprite = ArtLibrary::Get(name);
    const int width = sprite->Width();
    const int height = sprite->Height();
    const bool paintedBefore = sprite->Painted();
    const int painted = ArtLibrary::PiecesPainted();
    EXPECT_EQ(sprite->Pixels().width, width);
    EXPECT_EQ(sprite->Pixels().height, height);
    EXPECT_TRUE(sprite->Painted());
    EXPECT_EQ(ArtLibrary::PiecesPainted(), painted + (paintedBefore ? 0 : 1)) << "painted more than once";
  }
}

TEST(SoundLibraryLazinessTest, AClipIsMadeWithoutSynthesisAndSynthesisedOnceOnFirstUse) {
  const int synthesised = SoundLibrary::ClipsSynthesised();
  const std::shared_ptr<const AudioClip> clip = SoundLibrary::Make("eat");
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->Synthesised());
  EXPECT_EQ(SoundLibrary::ClipsSynthesised(), synthesised);
  EXPECT_GT(clip->LengthSeconds(), 0.0);
  EXPECT_TRUE(clip->Synthesised());
  EXPECT_EQ(clip->Pcm(), AudioClip("eat", *SoundLibrary::Render("eat")).Pcm());
  EXPECT_EQ(SoundLibrary::ClipsSynthesised(), synthesised + 2) << "once for the clip, once for the comparison";
}

}  // namespace
}  // namespace jg
