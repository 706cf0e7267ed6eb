/*
 * Draws pictures, filled rectangles and text through one SDL_Renderer, turning bottom-left
 * coordinates into SDL's top-left ones by the height of the current target. A picture is converted
 * once to ARGB8888 and wrapped in an SdlTexture that shares this renderer's lifetime token. Each
 * draw checks that token, settles tint and blend mode, then offers the simple copies to the
 * backend before falling back to SDL. The clip stack and target height are shared state: SetTarget
 * and BeginFrame reset the clips, so clips must be pushed after them.
 */
#include "platform/render/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/render/sdl_texture.h"

namespace jg {
namespace {

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdlColor(Color color) {
  // Most pictures are drawn untinted: spared four roundings each.
  if (color.r == 1.0f && color.g == 1.0f && color.b == 1.0f && color.a == 1.0f) {
    return {255, 255, 255, 255};
  }
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

// Small enough to tint on the CPU in a few dozen microseconds.
constexpr long kMostTintablePixels = 64L * 1024L;

// Looks at the colour only; callers test alpha separately, because a white tint can still fade a
// picture.
bool Untinted(SDL_Color color) { return color.r == 255 && color.g == 255 && color.b == 255; }

// Alpha is the fourth byte of each RGBA pixel, hence the start at 3 and the step of 4. One
// translucent pixel is enough to make the whole picture blend.
bool EveryPixelOpaque(const Image& image) {
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] != 255) {
      return false;
    }
  }
  return true;
}

// SDL keeps only its latest error, so call this straight after the call that failed.
void LogSdlError(const std::string& what) { Log::Error(what + ": " + SDL_GetError()); }

}  // namespace

SdlRenderer::SdlRenderer(SdlRendererPtr device, std::string fontPath, SDL_ScaleMode scaleMode)
    : device_(std::move(device)), fonts_(std::move(fontPath)), scaleMode_(scaleMode) {
  // Reads the size through device_, which the initialiser list has already filled.
  targetHeight_ = Height();
  clips_.reserve(8);
}

SdlRenderer::~SdlRenderer() { DestroyDevice(); }

// The flag goes down before the renderer does: textures still held elsewhere share it, and their
// deleters then leave alone the handles SDL frees here. Calling it again from the base destructor
// does nothing more.
void SdlRenderer::DestroyDevice() {
  deviceLifetime_->alive = false;
  device_.reset();
}

int SdlRenderer::Width() const {
  int width = 0;
  SDL_GetRendererOutputSize(device_.get(), &width, nullptr);
  return width;
}

int SdlRenderer::Height() const {
  int height = 0;
  SDL_GetRendererOutputSize(device_.get(), nullptr, &height);
  return height;
}

// ---------------------------------------------------------------------------------------------- textures

std::shared_ptr<Texture> SdlRenderer::CreateTexture(const Image& image) {
  LandHeldCopies();
  // Negative sizes count as zero, and the product is taken in size_t: 20000 by 30000 pixels need
  // 2,400,000,000 bytes, more than a 32-bit int holds.
  const auto expectedBytes = static_cast<std::size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < expectedBytes) {
    Log::Error("Texture not made: the image is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
               " with " + std::to_string(image.rgba.size()) + " bytes");
    // A refused image still yields a texture object, not null; its null handle makes every draw of
    // it a no-op.
    return std::make_shared<SdlTexture>(nullptr, image.width, image.height, deviceLifetime_);
  }
  // ARGB8888, the layout SDL's blitters have their fast paths for; our pixels are RGBA and are
  // converted once here.
  SDL_Texture* handle =
      SDL_CreateTexture(device_.get(), SDL_PIXELFORMAT_ARGB8888, PictureAccess(), image.width, image.height);
  auto texture =
      std::make_shared<SdlTexture>(handle, image.width, image.height, deviceLifetime_, EveryPixelOpaque(image));
  if (handle == nullptr) {
    LogSdlError("Texture not made");
    return texture;
  }
  converted_.resize(image.rgba.size());
  SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4,
                    SDL_PIXELFORMAT_ARGB8888, converted_.data(), image.width * 4);
  SDL_UpdateTexture(handle, nullptr, converted_.data(), image.width * 4);
  // The limit is 65536 pixels, so a 256x256 picture keeps its pixels and a 257x256 one does not.
  // They are passed by value, which leaves converted_ free for the next texture.
  if (texture->Opaque() && static_cast<long>(image.width) * image.height <= kMostTintablePixels) {
    texture->KeepPixelsForTinting(converted_);
  }
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(handle, scaleMode_);
  return texture;
}

// Sizes below one become one. Targets are not marked opaque, so they are blended when drawn.
std::shared_ptr<Texture> SdlRenderer::CreateTarget(int width, int height) {
  LandHeldCopies();
  SDL_Texture* handle = SDL_CreateTexture(device_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          std::max(width, 1), std::max(height, 1));
  if (handle == nullptr) {
    LogSdlError("Render target not made");
    return nullptr;
  }
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(handle, scaleMode_);
  return std::make_shared<SdlTexture>(handle, std::max(width, 1), std::max(height, 1), deviceLifetime_);
}

// The cast turns away textures of other classes, the token those of another SdlRenderer or device.
// The error is logged once, since such a texture may be drawn every frame.
const SdlTexture* SdlRenderer::OwnTexture(const Texture& texture) {
  const auto* own = dynamic_cast<const SdlTexture*>(&texture);
  if (own == nullptr || !own->BelongsTo(deviceLifetime_)) {
    if (!warnedForeignTexture_) {
      warnedForeignTexture_ = true;
      Log::Error("A texture made by another renderer was drawn; it is skipped");
    }
    return nullptr;
  }
  return own;
}

SDL_Texture* SdlRenderer::HandleOf(const Texture& texture) {
  const SdlTexture* own = OwnTexture(texture);
  return own != nullptr ? own->Handle() : nullptr;
}

void SdlRenderer::SetTarget(Texture* target) {
  LandHeldCopies();
  SDL_Texture* handle = target == nullptr ? nullptr : HandleOf(*target);
  // Passing the null handle on would send the drawing to the output, so an unusable target leaves
  // the current one in place.
  if (target != nullptr && handle == nullptr) {
    return;
  }
  if (SDL_SetRenderTarget(device_.get(), handle) != 0) {
    LogSdlError("Render target not set");
    return;
  }
  // Read after the switch, because SDL reports the size of whatever is the current target.
  targetHeight_ = target == nullptr ? Height() : target->Height();
  // Each target starts unclipped; a clip pushed for one picture means nothing in another.
  clips_.clear();
  ApplyClip();
}

// ----------------------------------------------------------------------------------------------- drawing

SDL_FRect SdlRenderer::ToSdl(const ScreenRect& rect) const {
  // The top edge becomes SDL's y: in a target 100 high, a rectangle at y 10 with height 20 lands
  // at 100 - 30 = 70.
  return {rect.x, TargetHeight() - (rect.y + rect.height), rect.width, rect.height};
}

void SdlRenderer::BeginFrame(Color clear) {
  LandHeldCopies();
  ++framesBegun_;
  if (SDL_GetRenderTarget(device_.get()) == nullptr) {
    targetHeight_ = Height();  // the window may have been resized
  }
  clips_.clear();
  ApplyClip();
  ClearTarget(clear);
}

SDL_Color SdlRenderer::SdlColorOf(Color color) { return ToSdlColor(color); }

void SdlRenderer::ClearTarget(Color clear) {
  const SDL_Color color = ToSdlColor(clear);
  SDL_SetRenderDrawColor(device_.get(), color.r, color.g, color.b, color.a);
  SDL_RenderClear(device_.get());
}

void SdlRenderer::DrawTexture(const Texture& texture, const ScreenRect& destination, float rotationDegrees,
                              Color tint) {
  DrawTextureFlipped(texture, destination, rotationDegrees, tint, false);
}

void SdlRenderer::DrawTextureFlipped(const Texture& texture, const ScreenRect& destination, float rotationDegrees,
                                     Color tint, bool flipX) {
  if (clipIsEmpty_ || tint.a <= 0.0f) {
    return;
  }
  // Const is cast away because the tinted copy is made and cached inside the texture.
  SdlTexture* own = const_cast<SdlTexture*>(OwnTexture(texture));
  SDL_Texture* handle = own != nullptr ? own->Handle() : nullptr;
  if (handle == nullptr) {
    return;
  }
  SDL_Color mod = ToSdlColor(tint);
  // Only full-alpha tints of pictures that kept their pixels take this path. If the copy cannot be
  // made, mod stays as it was and SDL tints while drawing.
  if (mod.a == 255 && !Untinted(mod) && own->CanTint()) {
    if (!own->TintedFor(mod)) {
      LandHeldCopies();  // the tinted copy is about to be redrawn under them
    }
    if (SDL_Texture* tinted = own->Tinted(device_.get(), mod)) {
      handle = tinted;
      // The colour is now in the pixels; leaving it in mod would tint twice and rule out
      // CopyUnturned below.
      mod = {255, 255, 255, 255};
    }
  }
  // An opaque picture drawn at full alpha hides what is under it: copied, not blended, which spares
  // a software renderer most of the cost of a full-screen sky.
  const SDL_BlendMode blend = own->Opaque() && mod.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  const SDL_FRect rect = ToSdl(destination);
  if (rotationDegrees == 0.0f && !flipX && Untinted(mod) && mod.a == 255 && CopyUnturned(*own, handle, blend, rect)) {
    return;
  }
  LandHeldCopies();
  // Only SDL's own drawing reads these; every draw SDL makes sets them first.
  SDL_SetTextureColorMod(handle, mod.r, mod.g, mod.b);
  // These settings stay on the texture between draws, so a faded draw would otherwise carry over
  // to the next one.
  SDL_SetTextureAlphaMod(handle, mod.a);
  SDL_SetTextureBlendMode(handle, blend);
  // SDL turns clockwise on its y-down screen; ours is counter-clockwise with y up, the same sense on
  // screen once flipped, so only the sign changes.
  SDL_RenderCopyExF(device_.get(), handle, nullptr, &rect, -static_cast<double>(rotationDegrees), nullptr,
                    flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlRenderer::FillRect(const ScreenRect& area, Color color) {
  if (clipIsEmpty_ || color.a <= 0.0f) {
    return;
  }
  LandHeldCopies();
  const SDL_Color sdlColor = ToSdlColor(color);
  // Without blending, a translucent fill would overwrite what is under it.
  SDL_SetRenderDrawBlendMode(device_.get(), SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(device_.get(), sdlColor.r, sdlColor.g, sdlColor.b, sdlColor.a);
  const SDL_FRect rect = ToSdl(area);
  SDL_RenderFillRectF(device_.get(), &rect);
}

void SdlRenderer::PushClip(const ScreenRect& area) {
  // The top entry is already the overlap of all pushed clips, so ClipRect reads just that one, and
  // popping restores the previous overlap.
  clips_.push_back(clips_.empty() ? area : ScreenRect::Overlap(clips_.back(), area));
  ApplyClip();
}

void SdlRenderer::PopClip() {
  if (clips_.empty()) {
    Log::Warning("PopClip without a matching PushClip");
    return;
  }
  clips_.pop_back();
  ApplyClip();
}

bool SdlRenderer::ClipRect(SDL_Rect& out) const {
  if (clips_.empty()) {
    return false;
  }
  const ScreenRect& clip = clips_.back();
  // Edges are rounded, not sizes, so neighbouring clips meet without a gap: x 10.4 with width 10.2
  // covers 10 to 21, and a clip starting at 20.6 begins at 21.
  const long left = std::lround(clip.x);
  const long right = std::lround(clip.x + clip.width);
  const long top = std::lround(TargetHeight() - (clip.y + clip.height));
  const long bottom = std::lround(TargetHeight() - clip.y);
  out = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::max(right - left, 0L)),
         static_cast<int>(std::max(bottom - top, 0L))};
  return true;
}

void SdlRenderer::ApplyClip() {
  clipIsEmpty_ = false;
  SDL_Rect rect;
  if (!ClipRect(rect)) {
    SDL_RenderSetClipRect(device_.get(), nullptr);
    return;
  }
  // Nothing left to draw into: skip drawing outright rather than trust every backend with a clip
  // rectangle of no area.
  if (rect.w <= 0 || rect.h <= 0) {
    // SDL keeps its former clip here; this flag is what makes the draw calls return early.
    clipIsEmpty_ = true;
    return;
  }
  SDL_RenderSetClipRect(device_.get(), &rect);
}

void SdlRenderer::EndFrame() {
  LandHeldCopies();
  if (SDL_GetRenderTarget(device_.get()) != nullptr) {
    SetTarget(nullptr);
  }
  SDL_RenderPresent(device_.get());
}

bool SdlRenderer::Capture(Image& out) {
  LandHeldCopies();
  // Switches targets through SDL directly, not SetTarget, so the clips and target height survive
  // for later drawing. It comes before Width() and Height(), which would otherwise give the
  // target's size.
  SDL_Texture* const previousTarget = SDL_GetRenderTarget(device_.get());
  if (previousTarget != nullptr) {
    SDL_SetRenderTarget(device_.get(), nullptr);
  }
  out.width = Width();
  out.height = Height();
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  const bool read =
      SDL_RenderReadPixels(device_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) == 0;
  if (!read) {
    LogSdlError("Frame not captured");
  }
  if (previousTarget != nullptr) {
    SDL_SetRenderTarget(device_.get(), previousTarget);
  }
  return read;
}

// -------------------------------------------------------------------------------------------------- text

const char* SdlRenderer::Terminated(std::string_view text) {
  // A string_view need not end in a zero byte. The returned pointer holds until the next call,
  // which reuses the buffer.
  scratch_.assign(text);
  return scratch_.c_str();
}

TTF_Font* SdlRenderer::FontFor(int pixelSize) { return fonts_.FontFor(std::clamp(pixelSize, 1, kMaxTextPixelSize)); }

std::shared_ptr<Texture> SdlRenderer::RenderText(std::string_view utf8, int pixelSize, Color color) {
  TTF_Font* font = FontFor(pixelSize);
  if (utf8.empty() || font == nullptr) {
    return nullptr;
  }
  // Counted before the attempt, so failed rasterisations are included; empty text and a missing
  // font are not.
  ++textRasterisations_;
  LandHeldCopies();
  const SdlSurfacePtr surface(TTF_RenderUTF8_Blended(font, Terminated(utf8), ToSdlColor(color)));
  if (!surface) {
    Log::Error(std::string("Text not rasterised: ") + TTF_GetError());
    return nullptr;
  }
  SDL_Texture* handle = nullptr;
  if (PictureAccess() != SDL_TEXTUREACCESS_STATIC && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // What SDL_CreateTextureFromSurface would make, with the access the backend asks for.
    handle = SDL_CreateTexture(device_.get(), SDL_PIXELFORMAT_ARGB8888, PictureAccess(), surface->w, surface->h);
    if (handle != nullptr) {
      // Uses the surface's own pitch, as its rows may be padded beyond width times 4.
      SDL_UpdateTexture(handle, nullptr, surface->pixels, surface->pitch);
    }
  } else {
    handle = SDL_CreateTextureFromSurface(device_.get(), surface.get());
  }
  auto texture = std::make_shared<SdlTexture>(handle, surface->w, surface->h, deviceLifetime_);
  if (handle == nullptr) {
    LogSdlError("Text texture not made");
    return nullptr;
  }
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(handle, scaleMode_);
  return texture;
}

Vector2 SdlRenderer::MeasureText(std::string_view utf8, int pixelSize) {
  TTF_Font* font = FontFor(pixelSize);
  if (font == nullptr) {
    return {};
  }
  if (utf8.empty()) {
    // Empty text still has the height of a line, so a layout does not collapse around it.
    return {0.0f, static_cast<float>(TTF_FontHeight(font))};
  }
  int width = 0;
  int height = 0;
  TTF_SizeUTF8(font, Terminated(utf8), &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace jg
