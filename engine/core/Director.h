// The director: owns the running scene, the frame loop state, the services and input dispatch.
//
// One director is current at a time (set by whoever constructs it: the app or a test fixture);
// game code reaches it through eng::director(). Time is passed in by the backend through tick().
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"

namespace eng {

class Scene;
class Graphics;
class Renderer;
class Audio;
class FileSystem;
class SettingsStore;
class HostBridge;
class Clock;
class FrameCache;
struct TextStyle;

struct Services {
  Graphics* graphics = nullptr;
  Audio* audio = nullptr;
  FileSystem* files = nullptr;
  SettingsStore* settings = nullptr;
  HostBridge* host = nullptr;
  Clock* clock = nullptr;
};

class Director {
 public:
  explicit Director(const Services& s);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  Graphics& graphics() const { return *services_.graphics; }
  Audio& audio() const { return *services_.audio; }
  FileSystem& files() const { return *services_.files; }
  SettingsStore& settings() const { return *services_.settings; }
  HostBridge& host() const { return *services_.host; }
  Clock& clock() const { return *services_.clock; }
  FrameCache& frameCache() const { return *frameCache_; }
  // Until the settings flushed so far are on disk (a store may write them on a thread of its
  // own): what a screen is about to show as saved.
  void waitUntilSaved() const;

  // Design resolution (720 x 1280 by default); the window size is reported in design points.
  void setDesignResolution(Size s) { design_ = s; }
  Size getWinSize() const { return design_; }
  Size getVisibleSize() const { return design_; }
  Vec2 getVisibleOrigin() const { return {}; }
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }

  // The first scene; entered at once.
  void runWithScene(const Ptr<Scene>& scene);
  // Takes effect at the start of the next frame. fadeSeconds > 0 fades through black:
  // the new scene enters when the fade starts, the old one leaves when it ends.
  void replaceScene(const Ptr<Scene>& scene, float fadeSeconds = 0);
  Scene* getRunningScene() const { return running_.get(); }
  // Work for the screens that may follow this one (decoding their pictures, laying out their
  // texts), run one piece at the end of each tick once no scene change has been pending or fading
  // for a whole frame, so that none of it adds to the change or to the new screen's first frame.
  // Pieces run in the order given; ending the director drops those not run.
  void whenSettled(std::function<void()> work);
  // Pictures those screens will load, for graphics().preload().
  void preloadWhenSettled(const std::vector<std::string>& assetNames);
  // A text one of them will show, for graphics().prepareText().
  void prepareTextWhenSettled(const TextStyle& style, const std::string& utf8);
  bool isInTransition() const { return transition_.active; }

  // Stopping the frame loop makes tick() do nothing until it is restarted.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  // One frame: pending scene change, timers, actions, transition. dt in seconds.
  void tick(double dt);
  // True while tick() runs; work started then waits for the next frame.
  bool isTicking() const { return ticking_; }
  // Game seconds until a tick would do anything: 0 while something steps every frame (an action,
  // a per-frame update, a scene change or fade, work for the next screens), the nearest timer's
  // remaining time while only timers wait, infinity when nothing does. A backend may sleep that
  // long and then step the whole gap in one tick: nothing in between would have moved.
  // `besidesEndless` answers as if the motion that never ends were not there: what else needs
  // the next frames, for a backend that shows such motion less often. nextWork() gives both at
  // once.
  double secondsToNextWork(bool besidesEndless = false) const {
    const Node::Wait w = nextWork();
    return besidesEndless ? w.besidesEndless : w.seconds;
  }
  Node::Wait nextWork() const;
  // Game time stepped so far, in seconds.
  double gameTime() const { return gameTime_; }
  unsigned long frameCount() const { return frames_; }
  // Draws the running scene (and the fade); the backend brackets it with beginFrame / endFrame.
  void render(Renderer& r);

  // Input from the backend, in design points. While a scene change is pending or fading, a new
  // touch and a key are dropped: they were meant for a screen that is leaving, or one not yet
  // fully shown, and acting on either skips a screen.
  bool acceptsInput() const { return running_ && !hasPending_ && !transition_.active; }
  void touchBegan(Vec2 p);
  void touchMoved(Vec2 p);
  void touchEnded(Vec2 p);
  void touchCancelled();
  void keyReleased(KeyCode k);
  // The backend's own keys (the fullscreen toggle), asked before any screen; true takes the key.
  std::function<bool(KeyCode)> keyHook;

  // Arrival counter for z-order ties.
  unsigned long nextArrival() { return ++arrival_; }

  // Tear the scene graph down (exit hooks run) before services go away.
  void end();

 private:
  struct Claim {
    Ptr<Node> node;
    Ptr<TouchListener> listener;
  };
  struct Transition {
    bool active = false;
    double duration = 0, elapsed = 0;
    Ptr<Scene> outgoing;
  };
  void applyPendingScene();
  void collectDrawOrder(Node* n, std::vector<Node*>& out) const;

  Services services_;
  std::unique_ptr<FrameCache> frameCache_;
  Size design_{720, 1280};
  double interval_ = 1.0 / 60;
  bool animating_ = true;
  bool ticking_ = false;
  double gameTime_ = 0;
  unsigned long frames_ = 0;
  unsigned long arrival_ = 0;
  Ptr<Scene> running_;
  Ptr<Scene> pending_;
  float pendingFade_ = 0;
  bool hasPending_ = false;
  Transition transition_;
  std::deque<std::function<void()>> settledWork_;  // see whenSettled
  int settledTicks_ = 0;  // ticks in a row with no change made, pending or fading
  Touch touch_;
  bool touchActive_ = false;
  std::vector<Claim> claims_;
};

// The current director; set by the Director's constructor, cleared by its destructor.
Director& director();
bool hasDirector();

}  // namespace eng
