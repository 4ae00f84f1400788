// A rectangle holding a long multi-line text that the player scrolls vertically.
#pragma once
#include <string>

#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/ScrollView.h"

class wScrollLabel : public eng::LayerColor {
 public:
  // Null when set-up fails.
  static eng::Ptr<wScrollLabel> createScrollLabel(eng::Size size, eng::Color4B background,
                                                  const std::string& text,
                                                  const std::string& fontName, float fontSize);
  bool initScrollLabel(eng::Size size, eng::Color4B background, const std::string& text,
                       const std::string& fontName, float fontSize);
  // The text of one made so, prepared ahead (eng::Label::prepare).
  static void prepare(eng::Size size, const std::string& text, const std::string& fontName,
                      float fontSize);

  virtual eng::Label* getLabel() const { return m_label.get(); }
  virtual void setLabel(eng::Ptr<eng::Label> label) { m_label = std::move(label); }
  virtual eng::ScrollView* getScrollView() const { return m_scrollView.get(); }
  virtual void setScrollView(eng::Ptr<eng::ScrollView> view) { m_scrollView = std::move(view); }

  void setTextColor(eng::Color3B c);

 private:
  eng::Ptr<eng::Label> m_label;
  eng::Ptr<eng::ScrollView> m_scrollView;
};
