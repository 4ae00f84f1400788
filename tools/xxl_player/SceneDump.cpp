// Reader of the driver's dump lines. The driver writes a fixed, flat form, so a small hand parser
// is enough; anything else is reported, never guessed at.
#include "SceneDump.h"

#include <cstdlib>

namespace xxlplayer {

namespace {

// Reads one line from left to right. It holds a reference, so the string must outlive the cursor.
// After string() fails the position may be in the middle of the value, and the caller has to give
// up on the line.
class Cursor {
 public:
  explicit Cursor(const std::string& s) : s_(s) {}
  void skipSpace() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
  }
  bool eat(char c) {
    skipSpace();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool atEnd() {
    skipSpace();
    return i_ == s_.size();
  }
  // At the end of the line this gives '\0', which parseDumpLine sends to number(), and that fails
  // there.
  char peek() {
    skipSpace();
    return i_ < s_.size() ? s_[i_] : '\0';
  }

  // Returns true only at the closing quote; a line cut off inside the string gives false.
  bool string(std::string& out) {
    if (!eat('"')) return false;
    out.clear();
    while (i_ < s_.size()) {
      char c = s_[i_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      char e = s_[i_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          // The driver escapes only control characters this way.
          if (i_ + 4 > s_.size()) return false;
          char* end = nullptr;
          std::string hex = s_.substr(i_, 4);
          long v = std::strtol(hex.c_str(), &end, 16);
          // All four characters must be hex digits for strtol to stop at the fourth. Values from
          // 0x80 up would need more than one UTF-8 byte, while a single char is appended here:
          // 000a gives a newline.
          if (end != hex.c_str() + 4 || v >= 0x80) return false;
          out += static_cast<char>(v);
          i_ += 4;
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool number(double& out) {
    skipSpace();
    const char* begin = s_.c_str() + i_;
    char* end = nullptr;
    out = std::strtod(begin, &end);
    // strtod leaves end at begin when it finds no number. For "12.5," it stops at the comma, and
    // the cursor moves on by 4.
    if (end == begin) return false;
    i_ += static_cast<size_t>(end - begin);
    return true;
  }

  // A mismatch consumes nothing but spaces, which lets the caller try "true" and then "false" at
  // the same place.
  bool word(const char* w) {
    skipSpace();
    std::string_view rest(s_.c_str() + i_, s_.size() - i_);
    std::string_view want(w);
    if (rest.substr(0, want.size()) != want) return false;
    i_ += want.size();
    return true;
  }

 private:
  const std::string& s_;
  size_t i_ = 0;
};

}  // namespace

DumpLine parseDumpLine(const std::string& line, DumpNode& out, std::string& error) {
  Cursor c(line);
  // Keys missing from the line keep the defaults of DumpNode, and nothing carries over from an
  // earlier line.
  out = DumpNode{};
  if (!c.eat('{')) {
    error = "not an object";
    return DumpLine::Bad;
  }
  bool end = false, any = false;
  if (!c.eat('}')) {
    do {
      std::string key;
      if (!c.string(key) || !c.eat(':')) {
        error = "bad key";
        return DumpLine::Bad;
      }
      any = true;
      // The first character of the value picks its reader, whatever the key is. A key that is
      // unknown, or has a value of another kind, is read past and ignored.
      char p = c.peek();
      if (p == '"') {
        std::string v;
        if (!c.string(v)) {
          error = "bad string for " + key;
          return DumpLine::Bad;
        }
        if (key == "class")
          out.cls = v;
        else if (key == "image")
          out.image = v;
        else if (key == "text")
          out.text = v;
      } else if (p == 't' || p == 'f') {
        bool v = c.word("true");
        if (!v && !c.word("false")) {
          error = "bad boolean for " + key;
          return DumpLine::Bad;
        }
        if (key == "visible") out.visible = v;
        // Only a true value ends the dump; {"end":false} comes out as a node with default fields.
        if (key == "end") end = v;
      } else {
        double v = 0;
        if (!c.number(v)) {
          error = "bad value for " + key;
          return DumpLine::Bad;
        }
        if (key == "depth")
          out.depth = static_cast<int>(v);
        else if (key == "tag")
          out.tag = static_cast<int>(v);
        else if (key == "z")
          out.z = static_cast<int>(v);
        else if (key == "x")
          out.x = static_cast<float>(v);
        else if (key == "y")
          out.y = static_cast<float>(v);
        else if (key == "w")
          out.w = static_cast<float>(v);
        else if (key == "h")
          out.h = static_cast<float>(v);
        else if (key == "opacity")
          out.opacity = static_cast<int>(v);
      }
    } while (c.eat(','));
    if (!c.eat('}')) {
      error = "missing '}'";
      return DumpLine::Bad;
    }
  }
  if (!c.atEnd()) {
    error = "text after the object";
    return DumpLine::Bad;
  }
  // This comes after the syntax checks, so a damaged end line is reported as bad and does not pass
  // for a complete dump.
  if (end) return DumpLine::End;
  if (!any) {
    error = "empty object";
    return DumpLine::Bad;
  }
  return DumpLine::Node;
}

// Builds the tree from depths alone, so nodes must come in dump order. The first must have depth 0
// and no later one may. When false is returned, the tree is unchanged.
bool SceneDump::add(DumpNode n) {
  int index = static_cast<int>(nodes_.size());
  if (nodes_.empty()) {
    if (n.depth != 0) return false;
    nodes_.push_back(std::move(n));
    return true;
  }
  // The parent is the latest node one level up; a jump of more than one level is malformed.
  if (n.depth < 1 || n.depth > nodes_.back().depth + 1) return false;
  // Climbs from the last node until one is shallower than the new node. After depths 0, 1, 2, 2 a
  // node of depth 1 starts at index 3, climbs to index 1 and then to index 0, its parent. Since
  // the depth is at least 1, the climb stops at the root at the latest.
  int p = index - 1;
  while (nodes_[static_cast<size_t>(p)].depth >= n.depth) p = nodes_[static_cast<size_t>(p)].parent;
  n.parent = p;
  nodes_[static_cast<size_t>(p)].children.push_back(index);
  nodes_.push_back(std::move(n));
  return true;
}

std::string SceneDump::screen() const {
  if (nodes_.empty() || nodes_[0].children.empty()) return {};
  return at(nodes_[0].children.front()).cls;
}

// A negative root searches the whole dump, including node 0. Otherwise just the descendants of
// root are tested, not root itself.
std::vector<int> SceneDump::findAll(const Pred& p, int root) const {
  std::vector<int> out;
  if (nodes_.empty()) return out;
  // Dump order is depth first, so a subtree is the run of deeper nodes after its root.
  size_t first = root < 0 ? 0 : static_cast<size_t>(root) + 1;
  for (size_t i = first; i < nodes_.size(); ++i) {
    // The first node no deeper than root lies outside its subtree, and so does everything after
    // it.
    if (root >= 0 && nodes_[i].depth <= at(root).depth) break;
    if (p(nodes_[i])) out.push_back(static_cast<int>(i));
  }
  return out;
}

// The first match in dump order wins, so a parent comes before its descendants; -1 means no match.
int SceneDump::find(const Pred& p, int root) const {
  auto all = findAll(p, root);
  return all.empty() ? -1 : all.front();
}

// Looks at direct children only, where find() searches the whole subtree.
int SceneDump::child(int parent, const Pred& p) const {
  for (int c : at(parent).children)
    if (p(at(c))) return c;
  return -1;
}

SceneDump::Pred byClass(std::string cls) {
  // The name is moved into the lambda, so the predicate stays valid after the argument is gone.
  return [cls = std::move(cls)](const DumpNode& n) { return n.cls == cls; };
}

SceneDump::Pred byImage(std::string image) {
  return [image = std::move(image)](const DumpNode& n) { return n.image == image; };
}

}  // namespace xxlplayer
