// The user-agreement dialog of the start menu: the agreement text in a scroll label, a close button
// (Escape too) and the way to the sources-and-licences page.
#pragma once
#include <string>

#include "engine/core/Menu.h"
#include "engine/core/ModalLayer.h"

class UserLineDlgLayer : public eng::ModalLayer {
 public:
  static constexpr int kCreditsTag = 123457;  // the credits page over this dialog

  UserLineDlgLayer() = default;
  bool init() override;
  void continueGame(eng::Node* sender);
  // Opens the sources-and-licences page over the agreement; closing it comes back here.
  void showCredits(eng::Node* sender);

 protected:
  // A page of the same make: its picture, the dictionary key of its text, and whether it leads on
  // to the credits page.
  UserLineDlgLayer(std::string picture, std::string textKey, bool withCredits)
      : m_picture(std::move(picture)), m_textKey(std::move(textKey)), m_withCredits(withCredits) {}

 private:
  std::string m_picture = "agreement.jpg";
  std::string m_textKey = "agreement";
  bool m_withCredits = true;
};
