// The driver's scene dump as the player reads it: one JSON object a line, rebuilt into a tree.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace xxlplayer {

// One node of the dump. x and y are the node's anchor in design points (a centred widget's middle,
// a corner-anchored sprite's lower left corner); w and h its unscaled size.
struct DumpNode {
  int depth = 0;
  std::string cls;
  int tag = -1, z = 0;
  float x = 0, y = 0, w = 0, h = 0;
  bool visible = true;
  int opacity = 255;
  std::string image, text;
  int parent = -1;            // index in the dump; -1 for the scene
  std::vector<int> children;  // indices, in drawing order
};

enum class DumpLine { Node, End, Bad };

// Reads one line of the driver's fixed form (flat object of strings, numbers and booleans).
// On Bad, `error` says what was wrong.
DumpLine parseDumpLine(const std::string& line, DumpNode& out, std::string& error);

class SceneDump {
 public:
  using Pred = std::function<bool(const DumpNode&)>;

  // Appends a node read in dump order; false when its depth does not fit the tree so far.
  bool add(DumpNode n);
  void clear() { nodes_.clear(); }

  const std::vector<DumpNode>& nodes() const { return nodes_; }
  const DumpNode& at(int i) const { return nodes_[static_cast<size_t>(i)]; }
  // The class of the running scene's first layer, or "" for an empty dump.
  std::string screen() const;
  // Indices of the nodes below `root` (itself excluded; -1 searches the whole dump) that match.
  std::vector<int> findAll(const Pred& p, int root = -1) const;
  // The first such node, or -1.
  int find(const Pred& p, int root = -1) const;
  // The first direct child of `parent` that matches, or -1.
  int child(int parent, const Pred& p) const;

 private:
  std::vector<DumpNode> nodes_;
};

// Small predicates for find().
SceneDump::Pred byClass(std::string cls);
SceneDump::Pred byImage(std::string image);

}  // namespace xxlplayer
