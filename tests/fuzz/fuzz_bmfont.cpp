// Bitmap-font files: any text gives a usable font or an empty label, and drawing either is safe.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Label.h"
#include "tests/fuzz/FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& r = fuzzrig::rig();
  r.graphics.declare("f/p.png", 256, 256);
  r.graphics.declare("f/q.png", 16, 16);
  // A fresh name each time: fonts are shared by file name while a label holds them.
  static unsigned n = 0;
  const std::string name = "f/font" + std::to_string(++n % 2) + ".fnt";
  r.files.put(name, std::string(reinterpret_cast<const char*>(data), size));
  auto label = eng::LabelBMFont::create("0123 汉字\n10", name);
  if (label) {
    r.scene->addChild(label);
    r.director->tick(1.0 / 60);
    label->setString("AbC 9\n\n1");
    r.director->tick(1.0 / 60);
    label->removeFromParent();
  }
  return 0;
}
