// The small pop-ups the play layers share: a toast with a picture, now and then with the rating
// button, and the float-up of a coin change.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Menu.h"
#include "engine/core/Node.h"

// A toast on `layer`: `picture` on "tip_bg.png", growing in at the middle of the screen, then up
// and away. With `onRate` set it also carries the rating button, which calls it; the button takes
// touches only while the toast stands still, so a tap meant for a button it grows or rises over
// (a hint) goes to that button, not to the store page. Returns the toast, which removes itself at
// the end.
std::weak_ptr<eng::Node> g_showToast(eng::Node* layer, const std::string& picture,
                                     std::function<void()> onRate);
// Runs `steps` on `notice` and then removes it: motion and rest in turn (move, rest, move, ...).
// `menu`, a child of it, takes touches only during the rests.
void g_runRestingOnly(eng::Node* notice, eng::Menu* menu,
                      const std::vector<eng::Ptr<eng::Action>>& steps);
// The rating button of a toast still shown, or null (keyboard play reaches it by Tab).
eng::MenuItem* g_toastButton(const std::weak_ptr<eng::Node>& toast);
// `delta` ("-2") rising from `point` on `layer` and gone.
void g_showFengShuChange(eng::Node* layer, int delta, eng::Vec2 point);
