// shotcompare REFERENCE SHOT: exit 0 when SHOT shows the same screen as REFERENCE (say, a window
// screenshot against the headless shot of the same moment), 1 when not, 2 on unreadable input.
#include <SDL_image.h>

#include <cstdio>

#include "tools/cmdline/CommandLine.h"
#include "tools/shotcompare/ShotCompare.h"

int main(int argc, char** argv) {
  cmdline::Command cli("shotcompare: do two pictures of different sizes show the same screen?");
  std::string reference, shot;
  shotcompare::Tolerance t;
  cli.option("REFERENCE", reference, "The expected picture (PNG, PNM, ...)").required();
  cli.option("SHOT", shot, "The picture to check").required();
  cli.option("--mean", t.mean, "Largest mean channel difference of the cells (0..255)")
      .showDefault();
  cli.option("--bad-cells", t.badCells, "Largest share of cells that differ a lot").showDefault();
  if (auto rc = cli.parse(argc, argv)) return *rc == 0 ? 0 : 2;
  SDL_Surface* a = IMG_Load(reference.c_str());
  SDL_Surface* b = IMG_Load(shot.c_str());
  if (!a || !b) {
    std::fprintf(stderr, "shotcompare: cannot read %s: %s\n", (!a ? reference : shot).c_str(),
                 IMG_GetError());
    return 2;
  }
  auto d = shotcompare::compare(a, b);
  std::string why;
  bool same = shotcompare::sameScreen(d, t, why);
  std::printf(
      "shotcompare: %dx%d against %dx%d: mean %.1f, %.1f%% cells off, aspect %.1f%% -> %s\n", a->w,
      a->h, b->w, b->h, d.mean, d.badCells * 100, d.aspect * 100,
      same ? "same screen" : ("different: " + why).c_str());
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  return same ? 0 : 1;
}
