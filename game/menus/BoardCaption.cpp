// BoardCaption: one label per play screen, its text from the book's captions.
#include "menus/BoardCaption.h"

#include "engine/core/Label.h"
#include "menus/BookContent.h"

using namespace eng;

void BoardCaption::show(Node* layer, int type, int chapter, int pass, Vec2 at, float size,
                        Color4B colour) {
  if (!layer) return;
  auto* label = layer->getChildByTag<Label>(kTag);
  if (!label) {
    auto made = Label::create("", "Arial", size, {}, HAlign::Center);
    // Level with the bars' own labels: a hint panel or a praise toast sliding over the top bar
    // later must cover the caption too, not have it printed across their first line.
    layer->addChild(made, 1, kTag);
    label = made.get();
  }
  label->setTextColor(colour);
  label->setPosition(at);
  label->setString(book::levelCaption(type, chapter, pass));
}
