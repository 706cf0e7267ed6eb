#pragma once
// ParticleSystem: confetti. Particles leave the object's position with a random speed, direction,
// colour, size, spin and lifetime, fall under gravity in game time, fade out at the end of their life
// and are drawn from a sprite (plain squares without one). Every draw comes from the engine's random
// generator, so a seed replays the same confetti.

#include <memory>
#include <vector>

#include "platform/core/vector.h"
#include "platform/render/sprite.h"
#include "platform/render/world_renderer.h"

namespace jg {

class ParticleSystem final : public WorldRenderer {
 public:
  struct Range {
    float min = 0.0f;
    float max = 0.0f;
  };

  std::shared_ptr<const Sprite> sprite;
  std::vector<Color> palette{{1.0f, 0.3f, 0.4f, 1.0f},
                             {1.0f, 0.85f, 0.2f, 1.0f},
                             {0.3f, 0.8f, 1.0f, 1.0f},
                             {0.5f, 1.0f, 0.5f, 1.0f},
                             {0.85f, 0.5f, 1.0f, 1.0f}};
  Range speed{3.0f, 7.0f};                // world units per second
  Range directionDegrees{60.0f, 120.0f};  // 90 is straight up
  Range lifetime{1.0f, 2.0f};             // seconds
  Range size{0.12f, 0.24f};               // width in world units; the sprite's aspect gives the height
  Range spinDegrees{-540.0f, 540.0f};     // per second
  float gravity = -9.8f;                  // world units per second squared, along y
  float emissionRate = 40.0f;             // particles per second while playing
  int maxParticles = 400;

  // Throws out this many at once (as many as fit under maxParticles).
  void Burst(int count);
  // Keeps emitting at emissionRate until Stop().
  void Play();
  // Ends emission and clears every particle.
  void Stop();
  // Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  std::size_t ParticleCount() const { return particles_.size(); }

  void OnFrame() override;
  WorldRect WorldBounds() const override;
  void Draw(Renderer& renderer, const ViewTransform& view) override;

 private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    Color color;
    float width = 0.0f;
    float rotation = 0.0f;
    float spin = 0.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  void Spawn();
  void Advance(float deltaTime);
  float Height(const Particle& particle) const;
  static float Fade(const Particle& particle);

  std::vector<Particle> particles_;
  float emissionDebt_ = 0.0f;
  bool emitting_ = false;
};

}  // namespace jg
