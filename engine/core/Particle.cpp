// Particle systems from property lists: emission, ageing, drawing, removal when finished.
#include "engine/core/Particle.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/MissingAssets.h"
#include "engine/core/PList.h"
#include "engine/core/Sprite.h"
#include "engine/services/FileSystem.h"
#include "engine/services/Graphics.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
// Far above any effect the game shows; keeps a bad file from allocating without end.
constexpr int kMaxParticles = 10000;

// No effect the game shows uses numbers beyond this; larger ones would only overflow later sums.
constexpr double kMaxMagnitude = 1e6;

// Reads a number, clamped to what an effect can use; one that is not finite marks the file as
// malformed.
float number(const ValueMap& m, const char* key, float def, bool& bad) {
  auto it = m.find(key);
  if (it == m.end()) return def;
  double d = it->second.asDouble();
  if (!std::isfinite(d)) {
    bad = true;
    return def;
  }
  return float(std::clamp(d, -kMaxMagnitude, kMaxMagnitude));
}

}  // namespace

ParticleSystem::ParticleSystem() { anchor_ = Vec2(0.5f, 0.5f); }

Ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
  auto ps = makeNode<ParticleSystem>();
  if (!ps) return nullptr;
  ps->file_ = plistFile;
  ValueMap m = plist::readDictionary(plistFile);  // a missing file is reported there
  if (!m.empty()) {
    Config& c = ps->cfg_;
    bool bad = false;
    float most = number(m, "maxParticles", float(c.maxParticles), bad);
    c.maxParticles = int(std::clamp(most, 0.f, float(kMaxParticles)));
    c.duration = number(m, "duration", c.duration, bad);
    c.life = number(m, "particleLifespan", c.life, bad);
    c.lifeVar = number(m, "particleLifespanVariance", c.lifeVar, bad);
    // Files usually leave the rate out: it is then what keeps maxParticles alive at once.
    c.emissionRate =
        number(m, "emissionRate", c.life > 0 ? float(c.maxParticles) / c.life : 0, bad);
    c.angle = number(m, "angle", c.angle, bad);
    c.angleVar = number(m, "angleVariance", c.angleVar, bad);
    c.speed = number(m, "speed", c.speed, bad);
    c.speedVar = number(m, "speedVariance", c.speedVar, bad);
    c.gravityX = number(m, "gravityx", c.gravityX, bad);
    c.gravityY = number(m, "gravityy", c.gravityY, bad);
    c.posVarX = number(m, "sourcePositionVariancex", c.posVarX, bad);
    c.posVarY = number(m, "sourcePositionVariancey", c.posVarY, bad);
    c.startSize = number(m, "startParticleSize", c.startSize, bad);
    c.startSizeVar = number(m, "startParticleSizeVariance", c.startSizeVar, bad);
    c.endSize = number(m, "finishParticleSize", c.endSize, bad);
    c.rotStart = number(m, "rotationStart", c.rotStart, bad);
    c.rotEnd = number(m, "rotationEnd", c.rotEnd, bad);
    const char* ch[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
      c.sc[i] = number(m, ("startColor" + std::string(ch[i])).c_str(), c.sc[i], bad);
      c.scVar[i] = number(m, ("startColorVariance" + std::string(ch[i])).c_str(), c.scVar[i], bad);
      c.ec[i] = number(m, ("finishColor" + std::string(ch[i])).c_str(), c.ec[i], bad);
    }
    if (auto it = m.find("textureFileName"); it != m.end()) {
      std::string folder;
      if (auto slash = plistFile.rfind('/'); slash != std::string::npos)
        folder = plistFile.substr(0, slash + 1);
      std::string tex = it->second.asString();
      if (!tex.empty()) {
        if (auto inside = nameInsideAssets(folder, tex)) {
          c.texture = *inside;
        } else {
          reportAssetProblem(plistFile, "pelnor: particle file \"" + plistFile +
                                            "\" names the texture \"" + tex +
                                            "\" outside the asset folder; it is not read");
        }
      }
    }
    if (bad) {
      reportAssetProblem(plistFile, "pelnor: particle file \"" + plistFile +
                                        "\" holds a number that is not finite; it emits nothing");
    } else if (most > float(kMaxParticles)) {
      std::ostringstream line;
      line << "pelnor: particle file \"" << plistFile << "\" asks for " << most
           << " particles; at most " << kMaxParticles << " are made";
      reportAssetProblem(plistFile, line.str());
    }
    ps->loaded_ = !bad;
  }
  ps->duration_ = ps->cfg_.duration;
  ps->active_ = ps->loaded_;
  if (!ps->cfg_.texture.empty()) ps->setTextureFile(ps->cfg_.texture);
  return ps;
}

void ParticleSystem::setTextureFile(const std::string& file) {
  texture_ = SpriteFrame::createWithFile(file)->texture();
}

void ParticleSystem::resetSystem() {
  active_ = loaded_;
  elapsed_ = 0;
  emitCarry_ = 0;
  particles_.clear();
  removing_ = false;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::update(float dt) {
  if (dt < 0) dt = 0;
  auto rnd = [this] { return std::uniform_real_distribution<float>(-1.f, 1.f)(rng_); };

  if (active_) {
    if (cfg_.emissionRate > 0) {
      // Never more tries in one step than the system can hold: with a huge rate and particles
      // that die at birth the loop would otherwise never end.
      emitCarry_ = std::min(emitCarry_ + dt * cfg_.emissionRate, float(cfg_.maxParticles) + 1);
      while (emitCarry_ >= 1 && particles_.size() < size_t(cfg_.maxParticles)) {
        emitCarry_ -= 1;
        Particle p;
        p.total = p.life = std::max(0.f, cfg_.life + cfg_.lifeVar * rnd());
        float a = (cfg_.angle + cfg_.angleVar * rnd()) * kPi / 180;
        float v = cfg_.speed + cfg_.speedVar * rnd();
        p.pos = Vec2(cfg_.posVarX * rnd(), cfg_.posVarY * rnd());
        p.vel = Vec2(std::cos(a) * v, std::sin(a) * v);
        p.size = std::max(0.f, cfg_.startSize + cfg_.startSizeVar * rnd());
        float end = cfg_.endSize < 0 ? p.size : cfg_.endSize;
        float life = p.life > 0 ? p.life : 1;
        p.dsize = (end - p.size) / life;
        p.rot = cfg_.rotStart;
        p.drot = (cfg_.rotEnd - cfg_.rotStart) / life;
        for (int i = 0; i < 4; ++i) {
          p.color[i] = std::clamp(cfg_.sc[i] + cfg_.scVar[i] * rnd(), 0.f, 1.f);
          p.dcolor[i] = (std::clamp(cfg_.ec[i], 0.f, 1.f) - p.color[i]) / life;
        }
        if (p.life > 0) particles_.push_back(p);
      }
      // A full system does not bank emissions for later.
      if (particles_.size() >= size_t(cfg_.maxParticles)) emitCarry_ = std::min(emitCarry_, 1.f);
    }
    elapsed_ += dt;
    // Frame steps summed in float fall a hair short of round durations.
    if (duration_ >= 0 && elapsed_ >= duration_ - 1e-4f) active_ = false;
  }

  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.life -= dt;
    if (p.life <= 0) {
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.vel = p.vel + Vec2(cfg_.gravityX, cfg_.gravityY) * dt;
    p.pos = p.pos + p.vel * dt;
    p.size = std::max(0.f, p.size + p.dsize * dt);
    p.rot += p.drot * dt;
    for (int k = 0; k < 4; ++k) p.color[k] = std::clamp(p.color[k] + p.dcolor[k] * dt, 0.f, 1.f);
    ++i;
  }

  if (autoRemove_ && !active_ && particles_.empty() && !removing_) {
    // Removed by an action rather than here, so the node never ends inside its own update.
    removing_ = true;
    unscheduleUpdate();
    runAction(RemoveSelf::create());
  }
}

void ParticleSystem::draw(Renderer& r, const Affine& toWorld) {
  if (!texture_ || particles_.empty()) return;
  Rect src(0, 0, float(texture_->width()), float(texture_->height()));
  auto byte = [](float f) { return uint8_t(std::lround(std::clamp(f, 0.f, 1.f) * 255)); };
  for (const Particle& p : particles_) {
    if (p.size <= 0) continue;
    float rad = p.rot * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
    // Clockwise rotation about the particle's centre.
    Affine m = toWorld * Affine{cs, -sn, sn, cs, p.pos.x, p.pos.y} *
               Affine{1, 0, 0, 1, -p.size / 2, -p.size / 2};
    Color4B c{
        uint8_t(byte(p.color[0]) * color_.r / 255), uint8_t(byte(p.color[1]) * color_.g / 255),
        uint8_t(byte(p.color[2]) * color_.b / 255), uint8_t(byte(p.color[3]) * opacity_ / 255)};
    r.drawTexture(*texture_, src, m, Size(p.size, p.size), c);
  }
}

std::string ParticleSystem::describe() const { return file_; }

Ptr<ParticleBatchNode> ParticleBatchNode::create(const std::string& textureFile, int /*capacity*/) {
  auto b = makeNode<ParticleBatchNode>();
  if (b) b->texture_ = textureFile;
  return b;
}

}  // namespace eng
