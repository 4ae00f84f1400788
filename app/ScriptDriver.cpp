// Script parsing and execution.
#include "app/ScriptDriver.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/headless/Headless.h"

namespace app {

namespace {

// Longer waits are almost surely typos, and the frame count must stay well inside a long.
constexpr double kMaxSeconds = 24 * 3600;
// Far outside the 720 x 1280 screen, yet small enough that every sum and conversion stays exact.
constexpr double kMaxCoordinate = 1e6;
// The only spaces of a script; the splitter and the trimmer share them, and other control
// characters (a vertical tab, a form feed) make the line bad rather than blank.
constexpr const char* kSpace = " \t\r\n";

// Runs of spaces count as one break: "tap  3 4" gives "tap", "3", "4". A line of spaces alone
// gives an empty list.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> w;
  for (size_t b = line.find_first_not_of(kSpace); b != std::string::npos;) {
    size_t e = line.find_first_of(kSpace, b);
    w.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
    b = e == std::string::npos ? e : line.find_first_not_of(kSpace, e);
  }
  return w;
}

// The whole word must be the number: for "12x" stod uses 2 of 3 characters, so it is refused. stod
// also reads "nan" and "inf", which the finite test stops, and it throws on text without a number
// or out of range, which counts as a plain no.
bool number(const std::string& s, double& v) {
  try {
    size_t used = 0;
    v = std::stod(s, &used);
    return used == s.size() && std::isfinite(v);
  } catch (...) {
    return false;
  }
}

bool duration(const std::string& s, double& v, std::string& error) {
  if (!number(s, v)) {
    error = "'" + s + "' is not a number of seconds";
    return false;
  }
  if (v < 0 || v > kMaxSeconds) {
    error = "seconds must lie between 0 and 86400, not " + s;
    return false;
  }
  return true;
}

// Reads `count` words from index `first` without a bounds check, so callers test the arity first,
// and `out` must have room for `count` floats. The limit is tested on the double, before it is
// narrowed.
bool points(const std::vector<std::string>& w, size_t first, size_t count, float* out,
            std::string& error) {
  for (size_t i = 0; i < count; ++i) {
    double v = 0;
    if (!number(w[first + i], v)) {
      error = "'" + w[first + i] + "' is not a coordinate";
      return false;
    }
    if (std::fabs(v) > kMaxCoordinate) {
      error = "coordinates must lie between -1000000 and 1000000, not " + w[first + i];
      return false;
    }
    out[i] = static_cast<float>(v);
  }
  return true;
}

bool keyNamed(const std::string& name, eng::KeyCode& out) {
  using eng::KeyCode;
  const std::pair<const char*, KeyCode> named[] = {
      {"back", KeyCode::Back},   {"backspace", KeyCode::Backspace},
      {"left", KeyCode::Left},   {"right", KeyCode::Right},
      {"up", KeyCode::Up},       {"down", KeyCode::Down},
      {"enter", KeyCode::Enter}, {"space", KeyCode::Space},
      {"tab", KeyCode::Tab},     {"f11", KeyCode::F11}};
  for (const auto& [n, k] : named) {
    if (name == n) {
      out = k;
      return true;
    }
  }
  // A word outside the table must be a single character that keyOfLetter knows; the size test
  // comes first, so "ab" is not taken for its first letter.
  if (name.size() != 1 || eng::keyOfLetter(name[0]) == KeyCode::Other) return false;
  out = eng::keyOfLetter(name[0]);
  return true;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(kSpace);
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(kSpace);
  return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<ScriptCommand> parseScriptLine(const std::string& line, std::string& error) {
  using K = ScriptCommand::Kind;
  ScriptCommand c;
  std::string t = trim(line);
  // The untouched command has Kind::Skip. Comments leave before the control character test, so
  // they may hold such bytes.
  if (t.empty() || t[0] == '#') return c;
  // The unsigned type keeps the bytes of UTF-8 text, in a file name for example, from comparing as
  // negative and so below 0x20.
  for (unsigned char ch : t)
    if (ch < 0x20 && ch != '\t' && ch != '\r') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", ch);
      error = std::string("control character ") + hex + " in the line";
      return std::nullopt;
    }
  // The trimmed line is not empty, so there is a first word. `op` refers into `w`, which must stay
  // unchanged from here on.
  auto w = words(t);
  const std::string& op = w[0];
  // `n` leaves out the command word: "tap 3 4" has three words and passes arity(2).
  auto arity = [&](size_t n, const char* usage) {
    if (w.size() == n + 1) return true;
    error = std::string("usage: ") + usage;
    return false;
  };
  if (op == "tap") {
    float p[2];
    // The order of the tests matters: arity has to pass before points may index the words.
    if (!arity(2, "tap X Y") || !points(w, 1, 2, p, error)) return std::nullopt;
    c.kind = K::Tap;
    c.from = {p[0], p[1]};
  } else if (op == "drag") {
    float p[4];
    if (!arity(5, "drag X1 Y1 X2 Y2 SECONDS") || !points(w, 1, 4, p, error) ||
        !duration(w[5], c.seconds, error))
      return std::nullopt;
    c.kind = K::Drag;
    c.from = {p[0], p[1]};
    c.to = {p[2], p[3]};
  } else if (op == "key") {
    if (!arity(1, "key back|backspace|left|right|up|down|enter|space|tab|f11|A..Z"))
      return std::nullopt;
    if (!keyNamed(w[1], c.key)) {
      error = "unknown key '" + w[1] +
              "' (back, backspace, left, right, up, down, enter, space, tab, f11 or a letter)";
      return std::nullopt;
    }
    c.kind = K::Key;
  } else if (op == "wait") {
    if (!arity(1, "wait SECONDS") || !duration(w[1], c.seconds, error)) return std::nullopt;
    c.kind = K::Wait;
  } else if (op == "shot") {
    // The file name is the rest of the line, so it may hold spaces.
    c.file = trim(t.substr(op.size()));
    // Spaces inside the name are kept as typed, since it is cut from the line and not joined from
    // words: "shot my  file.png" writes to "my  file.png".
    if (c.file.empty()) {
      error = "usage: shot FILE.png";
      return std::nullopt;
    }
    c.kind = K::Shot;
  } else if (op == "dump") {
    if (!arity(0, "dump")) return std::nullopt;
    c.kind = K::Dump;
  } else if (op == "quit") {
    if (!arity(0, "quit")) return std::nullopt;
    c.kind = K::Quit;
  } else {
    error = "unknown command '" + op + "'";
    return std::nullopt;
  }
  return c;
}

bool ScriptDriver::execute(const ScriptCommand& c, std::string& error) {
  using K = ScriptCommand::Kind;
  switch (c.kind) {
    // run() deals with these two itself; here they are harmless successes.
    case K::Skip:
    case K::Quit:
      return true;
    case K::Tap:
      runner_.tap(c.from);
      return true;
    case K::Drag:
      runner_.drag(c.from, c.to, c.seconds);
      return true;
    case K::Key:
      runner_.key(c.key);
      return true;
    case K::Wait: {
      // Frame by frame so a closed window ends a long wait at once.
      long n = std::lround(c.seconds / eng::headless::Runner::kFrame);
      // The stop request is asked before each frame. A wait under half a frame rounds to no frames
      // at all.
      for (long i = 0; i < n && !stopping(); ++i) runner_.frames(1);
      return true;
    }
    case K::Shot:
      // Calling an empty std::function would throw, so an unset hook becomes a failed command. An
      // unset dump hook is passed over as a success instead.
      if (!hooks_.shot) {
        error = "screenshots are not available";
        return false;
      }
      return hooks_.shot(c.file, error);
    case K::Dump:
      if (hooks_.dump) hooks_.dump(out_);
      return true;
  }
  return true;
}

int ScriptDriver::run(std::istream& in) {
  std::string line;
  // The stop test comes before the read, so a stopped run does not block waiting for another line.
  // Blank and comment lines are counted too, so a reported number matches the line's place in the
  // input.
  for (int number = 1; !stopping() && std::getline(in, line); ++number) {
    std::string error;
    auto cmd = parseScriptLine(line, error);
    // Lines are parsed one at a time, so the commands before a bad line have already been carried
    // out when it ends the run.
    if (!cmd) {
      err_ << "script line " << number << ": " << error << std::endl;
      return kBadLine;
    }
    if (cmd->kind == ScriptCommand::Kind::Skip) continue;
    // Quit, the end of the input and a stop request all leave through the same flush and return
    // kOk.
    if (cmd->kind == ScriptCommand::Kind::Quit) break;
    if (!execute(*cmd, error)) {
      err_ << "script line " << number << ": " << error << std::endl;
      return kFailed;
    }
    // A program that feeds commands through a pipe can read the whole answer to one, such as a
    // dump, before it sends the next.
    out_.flush();
  }
  out_.flush();
  return kOk;
}

}  // namespace app
