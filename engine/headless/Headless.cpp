// The headless backend: virtual clock, recording audio, scene dump and the frame-stepping runner.
#include "engine/headless/Headless.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Label.h"
#include "engine/core/Layer.h"

namespace eng::headless {

int64_t VirtualClock::nowSeconds() const {
  // Until a director is attached, time stands still at the base.
  if (!director_) return base_;
  // Only whole seconds of game time count: with base 1000 and game time 2.99 the clock reads 1002.
  return base_ + static_cast<int64_t>(std::floor(director_->gameTime()));
}

// --- RecordingAudio ------------------------------------------------------

void RecordingAudio::playMusic(const std::string& n, bool loop) {
  calls.push_back({loop ? "music" : "music-once", n});
  // New music clears an earlier pause, so isMusicPlaying() is true straight after this call.
  playing_ = true;
  paused_ = false;
}
void RecordingAudio::stopMusic() {
  calls.push_back({"stop", {}});
  playing_ = paused_ = false;
}
void RecordingAudio::pauseMusic() {
  calls.push_back({"pause", {}});
  // The request is recorded either way, but the paused state is taken on only while music is
  // playing.
  if (playing_) paused_ = true;
}
void RecordingAudio::resumeMusic() {
  calls.push_back({"resume", {}});
  paused_ = false;
}
void RecordingAudio::preloadEffect(const std::string& n) { calls.push_back({"preload", n}); }
// Pitch, pan and gain are not recorded. Handles count up from 1, so the first effect does not get
// 0.
unsigned RecordingAudio::playEffect(const std::string& n, float, float, float) {
  calls.push_back({"effect", n});
  return ++nextId_;
}
void RecordingAudio::stopAllEffects() { calls.push_back({"stop-effects", {}}); }
void RecordingAudio::setMusicVolume(float v) {
  musicVolume_ = v;
  // Rounded to whole hundredths so that the recorded text is stable: 0.35 gives "35".
  calls.push_back({"music-volume", std::to_string(std::lround(v * 100))});
}
void RecordingAudio::setEffectsVolume(float v) {
  effectsVolume_ = v;
  calls.push_back({"effects-volume", std::to_string(std::lround(v * 100))});
}
void RecordingAudio::shutdown() {
  calls.push_back({"shutdown", {}});
  playing_ = paused_ = false;
}

std::vector<std::string> RecordingAudio::effects() const {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.what == "effect") out.push_back(c.name);
  return out;
}
std::vector<std::string> RecordingAudio::music() const {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.what == "music" || c.what == "music-once") out.push_back(c.name);
  return out;
}

// --- scene dump ------------------------------------------------------------

std::string demangledClassName(const Node& n) {
  const char* raw = typeid(n).name();
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, so it has to be released with free and not
  // delete. If it fails, the raw type name is used.
  std::unique_ptr<char, decltype(&std::free)> dem(
      abi::__cxa_demangle(raw, nullptr, nullptr, &status), &std::free);
  std::string name = (status == 0 && dem) ? dem.get() : raw;
  // Only the leading namespace goes: "eng::Sprite" becomes "Sprite", and "eng::headless::X"
  // becomes "headless::X".
  if (name.rfind("eng::", 0) == 0) name.erase(0, 5);
  return name;
}

namespace {

// The label classes are tested by type, so they count as text even when describesText() is false.
bool isTextNode(const Node& n) {
  return n.describesText() || dynamic_cast<const Label*>(&n) ||
         dynamic_cast<const LabelBMFont*>(&n) || dynamic_cast<const LabelAtlas*>(&n);
}

void collect(Node* n, int depth, bool parentVisible, std::vector<DumpEntry>& out) {
  DumpEntry e;
  e.depth = depth;
  e.cls = demangledClassName(*n);
  e.tag = n->getTag();
  e.z = n->getLocalZOrder();
  Size cs = n->getContentSize();
  // The anchor is a fraction of the content size. It is turned into local points first, because
  // the node's transform expects points.
  Vec2 anchor{n->getAnchorPoint().x * cs.width, n->getAnchorPoint().y * cs.height};
  e.world = n->nodeToWorldTransform().apply(anchor);
  e.size = cs;
  // Visibility is inherited from the ancestors; the opacity below is the node's own value.
  e.visible = parentVisible && n->isVisible();
  e.opacity = n->getOpacity();
  // A prefix decides first and is cut off, so "text:hello" gives the text "hello" even for a
  // picture node. Without one the node's kind decides, and whatever is not text is filed as an
  // image.
  std::string d = n->describe();
  if (d.rfind("image:", 0) == 0)
    e.image = d.substr(6);
  else if (d.rfind("text:", 0) == 0)
    e.text = d.substr(5);
  else if (isTextNode(*n))
    e.text = d;
  else
    e.image = d;
  // A plain pointer that owns nothing: use it only while the scene still holds the node.
  e.node = n;
  out.push_back(std::move(e));
  // Copied out before the recursion, since e has been moved from and deeper calls grow the vector,
  // which may move its entries.
  bool vis = out.back().visible;
  for (const auto& c : n->getChildren()) collect(c.get(), depth + 1, vis, out);
}

void jsonString(std::ostream& o, const std::string& s) {
  o << '"';
  // Read as unsigned so that UTF-8 bytes from 0x80 up are not negative and mistaken for control
  // characters below.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        o << "\\\"";
        break;
      case '\\':
        o << "\\\\";
        break;
      case '\n':
        o << "\\n";
        break;
      case '\r':
        o << "\\r";
        break;
      case '\t':
        o << "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          o << buf;
        } else {
          o << static_cast<char>(c);  // UTF-8 passes through unchanged
        }
    }
  }
  o << '"';
}

// Two decimals at most, no trailing zeros, no "-0".
void jsonNumber(std::ostream& o, float v) {
  double r = std::round(static_cast<double>(v) * 100) / 100;
  // Negative zero compares equal to zero, so this replaces it: -0.004 rounds to -0 and is written
  // as "0".
  if (r == 0) r = 0;
  char buf[48];
  // There are always two decimals to strip, so the zeros of a whole number are never reached:
  // "100.00" becomes "100." and then "100", and "1.50" becomes "1.5".
  std::snprintf(buf, sizeof buf, "%.2f", r);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  o << s;
}

}  // namespace

std::vector<DumpEntry> collectScene(const Director& d) {
  std::vector<DumpEntry> out;
  // Without a running scene the list is empty, and writeDump() then writes just its end line.
  if (Node* root = d.getRunningScene()) collect(root, 0, true, out);
  return out;
}

void writeDump(const std::vector<DumpEntry>& entries, std::ostream& out) {
  for (const auto& e : entries) {
    out << "{\"depth\":" << e.depth << ",\"class\":";
    jsonString(out, e.cls);
    out << ",\"tag\":" << e.tag << ",\"z\":" << e.z << ",\"x\":";
    jsonNumber(out, e.world.x);
    out << ",\"y\":";
    jsonNumber(out, e.world.y);
    out << ",\"w\":";
    jsonNumber(out, e.size.width);
    out << ",\"h\":";
    jsonNumber(out, e.size.height);
    out << ",\"visible\":" << (e.visible ? "true" : "false") << ",\"opacity\":" << e.opacity
        << ",\"image\":";
    jsonString(out, e.image);
    out << ",\"text\":";
    jsonString(out, e.text);
    out << "}\n";
  }
  // The closing line lets a reader tell a complete dump from one that was cut short.
  out << "{\"end\":true}\n";
}

// --- Runner ----------------------------------------------------------------

void Runner::frames(int n) {
  // Zero or a negative count steps nothing. The callback runs after the tick, so it sees the state
  // that frame produced.
  for (int i = 0; i < n; ++i) {
    d_.tick(kFrame);
    if (afterFrame) afterFrame();
  }
}

// Rounds to the nearest frame: 0.5 s is 30 frames, while 0.004 s is 0.24 of a frame and steps
// none.
void Runner::wait(double seconds) { frames(static_cast<int>(std::llround(seconds * 60))); }

void Runner::touchDown(Vec2 p) { d_.touchBegan(p); }
void Runner::touchMove(Vec2 p) { d_.touchMoved(p); }
void Runner::touchUp(Vec2 p) { d_.touchEnded(p); }

// The frame between down and up lets the game run once with the touch held.
void Runner::tap(Vec2 p) {
  touchDown(p);
  frames(1);
  touchUp(p);
  frames(1);
}

void Runner::drag(Vec2 a, Vec2 b, double seconds) {
  // At least one move, so that even a zero duration reaches b and the division below is never by
  // zero. A drag of 0.1 s makes 6 moves and takes 8 frames, counting those after the down and the
  // up.
  int n = std::max(1, static_cast<int>(std::llround(seconds * 60)));
  touchDown(a);
  frames(1);
  for (int i = 1; i <= n; ++i) {
    // Runs from 1/n up to exactly 1; the start point was already sent by the touch down.
    float t = static_cast<float>(i) / static_cast<float>(n);
    touchMove(a + (b - a) * t);
    frames(1);
  }
  touchUp(b);
  frames(1);
}

void Runner::keyBack() { key(KeyCode::Back); }

void Runner::key(KeyCode k) {
  // Only the release is sent, with no press before it.
  d_.keyReleased(k);
  frames(1);
}

}  // namespace eng::headless
