// Particle systems read from a property-list file, drawn inside a particle batch on one texture.
//
// Keys read (all optional, numbers as <real> or <integer>): maxParticles, duration (-1 = forever),
// emissionRate, particleLifespan, particleLifespanVariance, angle, angleVariance, speed,
// speedVariance, gravityx, gravityy, sourcePositionVariancex, sourcePositionVariancey,
// startParticleSize, startParticleSizeVariance, finishParticleSize, rotationStart, rotationEnd,
// startColorRed/Green/Blue/Alpha, startColorVariance*, finishColorRed/Green/Blue/Alpha (0..1),
// textureFileName.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class Texture;

class ParticleSystem : public Node {
 public:
  ParticleSystem();
  // A missing or malformed file gives a system that emits nothing (one stderr line).
  static Ptr<ParticleSystem> create(const std::string& plistFile);
  void setDuration(float d) { duration_ = d; }
  float getDuration() const { return duration_; }
  // Remove from the parent once emission has ended and the last particle died.
  void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }
  void setTextureFile(const std::string& file);
  void stopSystem() { active_ = false; }
  void resetSystem();
  bool isActive() const { return active_; }
  size_t particleCount() const { return particles_.size(); }
  void onEnter() override;
  void update(float dt) override;
  void draw(Renderer& r, const Affine& toWorld) override;
  std::string describe() const override;

  struct Config {
    int maxParticles = 100;
    float duration = -1, emissionRate = 0, life = 1, lifeVar = 0, angle = 90, angleVar = 0;
    float speed = 100, speedVar = 0, gravityX = 0, gravityY = 0, posVarX = 0, posVarY = 0;
    float startSize = 16, startSizeVar = 0, endSize = -1, rotStart = 0, rotEnd = 0;
    float sc[4] = {1, 1, 1, 1}, scVar[4] = {0, 0, 0, 0}, ec[4] = {1, 1, 1, 0};
    std::string texture;
  };

 private:
  struct Particle {
    Vec2 pos, vel;
    float life = 0, total = 1, size = 0, dsize = 0, rot = 0, drot = 0;
    float color[4], dcolor[4];
  };
  Config cfg_;
  std::string file_;
  Ptr<Texture> texture_;
  std::vector<Particle> particles_;
  float duration_ = -1, elapsed_ = 0, emitCarry_ = 0;
  bool active_ = true, autoRemove_ = false;
  bool loaded_ = false;          // a usable file was read; otherwise nothing is ever emitted
  bool removing_ = false;        // removal from the parent already requested
  std::minstd_rand rng_{12345};  // own generator: effects must not disturb the game's draws
};

// Groups particle systems that share a texture; capacity is advisory.
class ParticleBatchNode : public Node {
 public:
  static Ptr<ParticleBatchNode> create(const std::string& textureFile, int capacity = 500);
  const std::string& textureFile() const { return texture_; }

 private:
  std::string texture_;
};

}  // namespace eng
