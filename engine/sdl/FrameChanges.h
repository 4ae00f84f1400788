// What changed between two frames, found without drawing: a Renderer that only notes each drawing
// (its picture, source, placement, colour and clip) with the box it covers, and the comparison of
// two such lists. A frame whose list equals the last one shown needs no drawing at all; otherwise
// only the boxes of the drawings that differ need drawing again, replayed from the list without
// walking the scene again.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/services/Graphics.h"

namespace eng {

class FrameRecorder : public Renderer {
 public:
  struct Drawing {
    uint64_t key;  // everything that decides its pixels
    Rect box;      // design points it may touch, inside its clip
    // The call itself, for replay; the picture is valid only until the scene changes.
    const Texture* texture;  // null: a colour fill
    Rect src;
    Affine toWorld;
    Size size;
    Color4B colour;
    Rect clip;  // in design points; the whole design area when unclipped
    bool operator==(const Drawing& o) const { return key == o.key && box == o.box; }
  };

  explicit FrameRecorder(Size design = {720, 1280}) : design_(design) {}
  void setDesignSize(Size s) { design_ = s; }
  // For a frame drawn at the design size by our software renderer: an upright picture shown at
  // its own size lands on whole pixels there, so it is noted by the pixel it lands on, and a
  // picture moving less than a pixel is no change.
  void setSnapUpright(bool on) { snapUpright_ = on; }

  void beginFrame() override;
  void drawTexture(const Texture& tex, const Rect& src, const Affine& toWorld, Size size,
                   Color4B modulate) override;
  void fillRect(const Affine& toWorld, Size size, Color4B color) override;
  void pushClip(const Rect& world) override;
  void popClip() override;
  void endFrame() override {}

  const std::vector<Drawing>& drawings() const { return drawings_; }
  std::vector<Drawing> take() { return std::move(drawings_); }

  // Draws `drawings` onto `r` as the scene drew them, between r's beginFrame (or region) and
  // endFrame; only those whose boxes meet `within` (design points) when it is given.
  void replay(const std::vector<Drawing>& drawings, Renderer& r,
              const Rect* within = nullptr) const;

 private:
  void note(Drawing d);
  // The pixel-exact drawing of an upright picture at its own size; false for any other.
  bool snapped(Drawing& d) const;

  Size design_;
  bool snapUpright_ = false;
  std::vector<Rect> clips_;
  std::vector<Drawing> drawings_;
};

// The design-point boxes that must be drawn again to turn `before` into `after`: a drawing only
// one side has, or one whose order among the others changed, counts on both sides where it was.
// Drawings kept in order on both sides leave every pixel outside those boxes as it was. Empty when
// the frames are the same.
std::vector<Rect> changedBoxes(const std::vector<FrameRecorder::Drawing>& before,
                               const std::vector<FrameRecorder::Drawing>& after);

}  // namespace eng
