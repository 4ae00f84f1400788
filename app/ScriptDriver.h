// The scripted driver: reads input commands one a line and carries them out on a headless runner,
// so scripts, tests and other programs can play the game.
#pragma once
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Types.h"

namespace eng::headless {
class Runner;
}

namespace app {

struct ScriptCommand {
  enum class Kind { Skip, Tap, Drag, Key, Wait, Shot, Dump, Quit };
  Kind kind = Kind::Skip;
  eng::KeyCode key = eng::KeyCode::Back;  // key
  eng::Vec2 from, to;  // tap point; drag start and end (design points, origin bottom left)
  double seconds = 0;  // wait, drag duration
  std::string file;    // shot
};

// Parses one line. Blank lines and # comments give Kind::Skip. On a bad line returns nullopt and
// sets `error` to a short reason.
std::optional<ScriptCommand> parseScriptLine(const std::string& line, std::string& error);

class ScriptDriver {
 public:
  struct Hooks {
    // Renders the running scene to a PNG; false with a reason when it could not be written.
    std::function<bool(const std::string& file, std::string& error)> shot;
    // Writes the scene dump to the stream.
    std::function<void(std::ostream& out)> dump;
    // True once the run should end early (the window was closed).
    std::function<bool()> stopRequested;
  };

  // Exit statuses of run().
  static constexpr int kOk = 0;
  static constexpr int kFailed = 1;   // a command could not be carried out
  static constexpr int kBadLine = 2;  // a line could not be parsed

  ScriptDriver(eng::headless::Runner& runner, Hooks hooks, std::ostream& out, std::ostream& err)
      : runner_(runner), hooks_(std::move(hooks)), out_(out), err_(err) {}

  // Carries out each line as soon as it is read, flushing `out` after each command, until the
  // input ends, a quit, a stop request or an error.
  int run(std::istream& in);

 private:
  bool stopping() const { return hooks_.stopRequested && hooks_.stopRequested(); }
  bool execute(const ScriptCommand& c, std::string& error);

  eng::headless::Runner& runner_;
  Hooks hooks_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace app
