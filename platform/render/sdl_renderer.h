#pragma once
// SdlRenderer: everything the window and offscreen backends share, on top of one SDL_Renderer:
// textures, blended rectangles, turned and tinted texture copies, a nested clip stack, render targets
// and text through SDL2_ttf. The backends only decide what the SDL_Renderer draws onto.
//
// The engine's y-up coordinates are flipped here, against the height of whatever is being drawn into.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/render/font_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_handles.h"

namespace jg {

class SdlTexture;

class SdlRenderer : public Renderer {
 public:
  // Larger text would make textures no GPU takes; nothing in the game comes near it.
  static constexpr int kMaxTextPixelSize = 1024;

  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;
  ~SdlRenderer() override;

  int Width() const override;
  int Height() const override;

  std::shared_ptr<Texture> CreateTexture(const Image& image) override;
  std::shared_ptr<Texture> CreateTarget(int width, int height) override;
  void SetTarget(Texture* target) override;

  void BeginFrame(Color clear) override;
  void DrawTexture(const Texture& texture, const ScreenRect& destination, float rotationDegrees, Color tint) override;
  void DrawTextureFlipped(const Texture& texture, const ScreenRect& destination, float rotationDegrees, Color tint,
                          bool flipX) override;
  void FillRect(const ScreenRect& area, Color color) override;
  void PushClip(const ScreenRect& area) override;
  void PopClip() override;
  void EndFrame() override;
  bool Capture(Image& out) override;

  std::shared_ptr<Texture> RenderText(std::string_view utf8, int pixelSize, Color color) override;
  Vector2 MeasureText(std::string_view utf8, int pixelSize) override;

  // How many times text was rasterised since start; the text cache is meant to keep this still.
  int TextRasterisations() const { return textRasterisations_; }
  // How many frames were begun since start.
  int FramesBegun() const { return framesBegun_; }

 protected:
  // Takes the SDL_Renderer the backend made for its window or surface.
  SdlRenderer(SdlRendererPtr device, std::string fontPath, SDL_ScaleMode scaleMode);

  SDL_Renderer* Device() const { return device_.get(); }
  // Fills the whole current target with the clear colour at the start of a frame.
  virtual void ClearTarget(Color clear);
  // The colour as SDL's bytes.
  static SDL_Color SdlColorOf(Color color);
  // Frees the SDL_Renderer and with it every texture it made. Backends call this first in their
  // destructor, while the window or surface it draws onto still exists.
  void DestroyDevice();
  // How pictures' textures are made: a backend that reads their pixels itself wants them streaming.
  virtual SDL_TextureAccess PictureAccess() const { return SDL_TEXTUREACCESS_STATIC; }
  // An unturned, unmirrored, untinted copy at full alpha, with the blend mode already chosen; a backend
  // that can draw it faster than SDL does so and returns true.
  virtual bool CopyUnturned(const SdlTexture& /*texture*/, SDL_Texture* /*handle*/, SDL_BlendMode /*blend*/,
                            const SDL_FRect& /*rect*/) {
    return false;
  }
  // Such a backend may hold its copies back to lay them all at once; they land before anything else
  // touches the target or a texture.
  virtual void LandHeldCopies() {}
  // The clip in target pixels; false when nothing is clipped.
  bool ClipRect(SDL_Rect& out) const;

 private:
  SDL_Texture* HandleOf(const Texture& texture);
  const SdlTexture* OwnTexture(const Texture& texture);
  float TargetHeight() const { return static_cast<float>(targetHeight_); }
  SDL_FRect ToSdl(const ScreenRect& rect) const;
  void ApplyClip();
  TTF_Font* FontFor(int pixelSize);
  const char* Terminated(std::string_view text);

  LifetimeToken deviceLifetime_ = MakeLifetime();
  SdlRendererPtr device_;
  FontCache fonts_;
  SDL_ScaleMode scaleMode_;
  std::vector<ScreenRect> clips_;
  std::string scratch_;                  // reused for the terminated copies SDL2_ttf wants
  std::vector<std::uint8_t> converted_;  // reused for the pixels of new textures
  int targetHeight_ = 0;
  int textRasterisations_ = 0;
  int framesBegun_ = 0;
  bool clipIsEmpty_ = false;
  bool warnedForeignTexture_ = false;
};

}  // namespace jg
