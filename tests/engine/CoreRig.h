// A bare director for engine-core tests: in-memory services, no graphics, one running scene,
// fixed 1/60 s frames, and a renderer that records what it was asked to draw.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/services/Clock.h"
#include "engine/services/Graphics.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"

namespace coretest {

class FixedClock : public eng::Clock {
 public:
  int64_t nowSeconds() const override { return 1000; }
};

// Records draw calls: fills with their alpha, textures by name.
class RecordingRenderer : public eng::Renderer {
 public:
  void beginFrame() override {}
  void drawTexture(const eng::Texture& tex, const eng::Rect&, const eng::Affine&, eng::Size,
                   eng::Color4B) override {
    calls.push_back("tex:" + tex.name());
  }
  void fillRect(const eng::Affine& m, eng::Size, eng::Color4B c) override {
    calls.push_back("fill:" + std::to_string(c.a));
    fillOrigins.push_back(m.apply({0, 0}));
  }
  void pushClip(const eng::Rect&) override {}
  void popClip() override {}
  void endFrame() override {}
  std::vector<std::string> calls;
  std::vector<eng::Vec2> fillOrigins;
};

// A node that logs its enter / exit / draw under its name.
class LogNode : public eng::Node {
 public:
  LogNode(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  static eng::Ptr<LogNode> make(std::string name, std::vector<std::string>* log) {
    return eng::makeNode<LogNode>(std::move(name), log);
  }
  void onEnter() override {
    Node::onEnter();
    log_->push_back("enter " + name_);
  }
  void onExit() override {
    log_->push_back("exit " + name_);
    Node::onExit();
  }
  void draw(eng::Renderer&, const eng::Affine&) override { log_->push_back("draw " + name_); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class CoreTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  CoreTest() {
    eng::Services s;
    s.settings = &settings_;
    s.host = &host_;
    s.clock = &clock_;
    director_ = std::make_unique<eng::Director>(s);
    scene_ = eng::Scene::create();
    director_->runWithScene(scene_);
  }
  ~CoreTest() override { director_->end(); }

  eng::Director& dir() { return *director_; }
  eng::Scene& scene() { return *scene_; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) director_->tick(kFrame);
  }
  // A plain node on stage.
  eng::Ptr<eng::Node> staged(eng::Node* parent = nullptr) {
    auto n = eng::Node::create();
    (parent ? parent : scene_.get())->addChild(n);
    return n;
  }

  // Declared here so that exit hooks logging at tear-down still find it alive.
  std::vector<std::string> log;
  eng::MemorySettingsStore settings_;
  eng::HostBridge host_;
  FixedClock clock_;
  std::unique_ptr<eng::Director> director_;
  eng::Ptr<eng::Scene> scene_;
};

}  // namespace coretest
