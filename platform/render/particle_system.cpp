/*
 * Simulates short-lived particles in world space and draws them. Burst and OnFrame add particles
 * through Spawn to one shared vector, up to maxParticles; OnFrame first moves the living ones and
 * drops the expired. WorldBounds and Draw read that vector without changing it. A particle takes
 * the object's position once, at birth, and does not follow it afterwards.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/angle.h"
#include "platform/core/engine.h"

namespace jg {
namespace {

// The last part of a particle's life in which it fades out.
constexpr float kFadeFraction = 0.3f;

}  // namespace

void ParticleSystem::Burst(int count) {
  particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
  // With 350 alive and a maximum of 400, a burst of 100 adds 50; a zero or negative maximum adds
  // none.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Spawn();
  }
}

void ParticleSystem::Play() {
  particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
  emitting_ = true;
}

void ParticleSystem::Stop() {
  emitting_ = false;
  // Without this, the fraction left over would bring the first particle after the next Play
  // forward.
  emissionDebt_ = 0.0f;
  particles_.clear();
}

void ParticleSystem::Spawn() {
  // The order of the draws below decides which value each property gets from a seed, so reordering
  // them changes the replay.
  RandomGenerator& random = GetEngine().Rng();
  Particle particle;
  particle.position = Object().Position().XY();
  const float radians = DegreesToRadians(random.Range(directionDegrees.min, directionDegrees.max));
  const float launchSpeed = random.Range(speed.min, speed.max);
  particle.velocity = {std::cos(radians) * launchSpeed, std::sin(radians) * launchSpeed};
  if (!palette.empty()) {
    particle.color = palette[static_cast<std::size_t>(random.Range(0, static_cast<int>(palette.size())))];
  }
  particle.width = random.Range(size.min, size.max);
  particle.rotation = random.Range(0.0f, 360.0f);
  particle.spin = random.Range(spinDegrees.min, spinDegrees.max);
  // The floor keeps the divisor in Fade above zero.
  particle.lifetime = std::max(random.Range(lifetime.min, lifetime.max), 0.001f);
  particles_.push_back(particle);
}

void ParticleSystem::OnFrame() {
  const float deltaTime = GetEngine().Clock().DeltaTime();
  // Runs before emission, so new particles are first drawn at age zero, where they were born.
  Advance(deltaTime);
  if (emitting_) {
    // Whole particles are spawned and the fraction carries over: 40 per second over 0.0625 s owes
    // 2.5, so two spawn and 0.5 waits.
    emissionDebt_ += emissionRate * deltaTime;
    while (emissionDebt_ >= 1.0f && static_cast<int>(particles_.size()) < maxParticles) {
      Spawn();
      emissionDebt_ -= 1.0f;
    }
    emissionDebt_ = std::min(emissionDebt_, 1.0f);  // a full system does not owe a burst later
  }
}

void ParticleSystem::Advance(float deltaTime) {
  for (Particle& particle : particles_) {
    particle.age += deltaTime;
    particle.velocity.y += gravity * deltaTime;
    particle.position = particle.position + particle.velocity * deltaTime;
    particle.rotation += particle.spin * deltaTime;
  }
  std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

float ParticleSystem::Height(const Particle& particle) const {
  if (!sprite) {
    return particle.width;
  }
  const Vector2 spriteSize = sprite->WorldSize();
  // A width of 0.2 with a 2 by 1 sprite gives 0.1; a sprite without width falls back to a square.
  return spriteSize.x > 0.0f ? particle.width * spriteSize.y / spriteSize.x : particle.width;
}

float ParticleSystem::Fade(const Particle& particle) {
  const float remaining = particle.lifetime - particle.age;
  // With a lifetime of 2 s the fade takes the last 0.6 s, so at age 1.7 the result is 0.5.
  return std::clamp(remaining / (kFadeFraction * particle.lifetime), 0.0f, 1.0f);
}

WorldRect ParticleSystem::WorldBounds() const {
  WorldRect bounds = WorldRect::Empty();
  for (const Particle& particle : particles_) {
    // Half the diagonal covers the particle at any turn.
    const float reach = 0.5f * std::hypot(particle.width, Height(particle));
    bounds.Encapsulate(particle.position - Vector2{reach, reach});
    bounds.Encapsulate(particle.position + Vector2{reach, reach});
  }
  return bounds;
}

void ParticleSystem::Draw(Renderer& renderer, const ViewTransform& view) {
  const Texture* texture = sprite ? &sprite->TextureFor(renderer) : nullptr;
  for (const Particle& particle : particles_) {
    const Vector2 center = view.WorldToScreen(particle.position);
    const Vector2 pixels = view.WorldSizeToPixels({particle.width, Height(particle)});
    const ScreenRect destination{center.x - pixels.x * 0.5f, center.y - pixels.y * 0.5f, pixels.x, pixels.y};
    Color tint = particle.color;
    // Scales the copy, so the fade does not build up from frame to frame.
    tint.a *= Fade(particle);
    if (texture != nullptr) {
      renderer.DrawTexture(*texture, destination, particle.rotation, tint);
    } else {
      renderer.FillRect(destination, tint);
    }
  }
}

}  // namespace jg
