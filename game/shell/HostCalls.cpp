// Calls to the host class: adverts, the store page and the system language. A host without the
// class or method skips the call.
#include "engine/core/Director.h"
#include "engine/services/HostBridge.h"
#include "shell/Helpers.h"
#include "shell/Toasts.h"

namespace {

constexpr const char* kHostClass = "com.mirevo.pelnor/pelnor";

const eng::HostMethod* hostMethod(const char* name, const char* signature) {
  if (!eng::hasDirector()) return nullptr;
  return eng::director().host().findStatic(kHostClass, name, signature);
}

void sendMsg(int what) {
  if (const eng::HostMethod* m = hostMethod("SendMsg", "(I)V")) (*m)({eng::HostValue(what)});
}

}  // namespace

void g_getCurrLanguageType() {
  const eng::HostMethod* m = hostMethod("languageStr", "()Ljava/lang/String;");
  if (!m) {
    g_currLanguageType = 0;
    return;
  }
  const eng::HostValue v = (*m)({});
  const std::string* s = std::get_if<std::string>(&v);
  if (s && *s == "CN")
    g_currLanguageType = 0;
  else if (s && *s == "TW")
    g_currLanguageType = 1;
  else
    g_currLanguageType = 2;
}

void g_showADS() {
  if (g_adsCounter % 5 == 2) sendMsg(0);
  ++g_adsCounter;
}

void g_marketClick() {
  sendMsg(2);
  // A host that can tell (a desktop) and opened no store page: the player still gets a thank-you.
  const eng::HostMethod* opened = hostMethod("storeOpened", "()Z");
  if (!opened) return;
  const eng::HostValue v = (*opened)({});
  const int* yes = std::get_if<int>(&v);
  if ((yes && *yes) || !eng::director().getRunningScene()) return;
  g_showToast(eng::director().getRunningScene(), "thanks_tip.png", nullptr);
}

void g_showBanner() {}
void g_hideBanner() {}
void g_shareClick() {}
std::string g_getUmengPara(const std::string&) { return {}; }
