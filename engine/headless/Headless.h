// The headless backend: a virtual clock, an audio backend and host that record what they were
// asked, and a runner that steps fixed 1/60 s frames and injects touches and keys.
#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Clock.h"

namespace eng::headless {

// Wall clock that starts at `base` seconds and advances with the director's game time.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(int64_t base) : base_(base) {}
  void attach(const Director* d) { director_ = d; }
  int64_t nowSeconds() const override;

 private:
  int64_t base_;
  const Director* director_ = nullptr;
};

// Silent audio that remembers every request in order.
class RecordingAudio : public Audio {
 public:
  struct Call {
    std::string what;  // "music", "music-once", "stop", "pause", "resume", "preload", "effect",
                       // "stop-effects", "shutdown", "music-volume", "effects-volume" (name:
                       // the volume in hundredths)
    std::string name;
  };
  void playMusic(const std::string& n, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlaying() const override { return playing_ && !paused_; }
  void preloadEffect(const std::string& n) override;
  unsigned playEffect(const std::string& n, float pitch, float pan, float gain) override;
  void stopAllEffects() override;
  void shutdown() override;
  void setMusicVolume(float v) override;
  void setEffectsVolume(float v) override;
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }

  std::vector<Call> calls;
  std::vector<std::string> effects() const;  // names of played effects, in order
  std::vector<std::string> music() const;    // names of started music, in order
  void clear() { calls.clear(); }

 private:
  bool playing_ = false, paused_ = false;
  float musicVolume_ = 1, effectsVolume_ = 1;
  unsigned nextId_ = 0;
};

// One node of the scene dump. `image` and `text` come from Node::describe(): nodes that show a
// picture return its file or frame name, nodes that show text return the text and answer true to
// describesText() (the label classes are recognised as text nodes either way). A describe() that
// starts with "image:" or "text:" names the field itself.
struct DumpEntry {
  int depth = 0;
  std::string cls;  // the node's own class name
  int tag = -1, z = 0;
  Vec2 world;           // position of the node's anchor in design points
  Size size;            // content size, in the node's own (unscaled) points
  bool visible = true;  // the node and all its ancestors
  int opacity = 255;
  std::string image;  // sprite picture or frame name
  std::string text;   // label text
  Node* node = nullptr;
};

// The running scene, depth first: each node before its children, children in drawing order.
std::vector<DumpEntry> collectScene(const Director& d);
// JSON lines with keys depth, class, tag, z, x, y, w, h, visible, opacity, image, text (numbers
// rounded to 0.01), then {"end":true}.
void writeDump(const std::vector<DumpEntry>& entries, std::ostream& out);
// The node's dynamic type, demangled, without a leading "eng::".
std::string demangledClassName(const Node& n);

class Runner {
 public:
  explicit Runner(Director& d) : d_(d) {}
  static constexpr double kFrame = 1.0 / 60;
  void frames(int n);
  // Advances llround(seconds * 60) frames.
  void wait(double seconds);
  // Single touch events; no frame is stepped.
  void touchDown(Vec2 p);
  void touchMove(Vec2 p);
  void touchUp(Vec2 p);
  // Down and up at the same point, one frame apart, and a frame after the up.
  void tap(Vec2 p);
  // Down at a, moves every frame for `seconds`, up at b (a frame after each event).
  void drag(Vec2 a, Vec2 b, double seconds);
  // Back key released, then one frame.
  void keyBack();
  // Any key released, then one frame.
  void key(KeyCode k);
  // Called after every frame (a window backend presents there).
  std::function<void()> afterFrame;

 private:
  Director& d_;
};

}  // namespace eng::headless
