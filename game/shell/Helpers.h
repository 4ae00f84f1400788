// The g_ helpers every game and menu uses (text and random draws, from shell/Text.h and
// shell/Random.h, which models include alone; sound, string dictionary, host calls) and the
// app-wide globals: start scene, the current play layers, the sound switch.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/PList.h"
#include "shell/Random.h"
#include "shell/Text.h"

class GameLayer;
class XXL_GameLayer;
class TZ_GameLayer;

// --- app-wide globals -------------------------------------------------------
extern const eng::Size g_designResolutionSize;  // 720 x 1280
extern std::weak_ptr<eng::Scene> g_startScene;  // the start scene built at launch
// The play layer of each game set up last; non-owning, the scene graph owns the layers.
extern GameLayer* g_mainlayer;
extern XXL_GameLayer* g_xxlLayer;
extern TZ_GameLayer* g_tzLayer;

extern std::unique_ptr<eng::ValueMap> g_strdic;  // null until loaded and after release
extern bool g_bBGMusic;                          // sound switch, stored under "AUDIO"
extern std::string g_resdir;                     // image-name prefix, always empty
extern int g_currLanguageType;                   // 0 CN, 1 TW, 2 other
extern int g_adsCounter;                         // calls of g_showADS since launch

// --- sound (silent while g_bBGMusic is off) ----------------------------------
void g_playSound(const std::string& file);
void g_playBgMusic(const std::string& file, bool loop);

// --- string dictionary, language, resources ----------------------------------
void g_readXml();     // (re)loads "strData.xml" into g_strdic
void g_releaseXml();  // drops g_strdic
// Text stored under key; empty when the key or the dictionary is missing.
std::string g_getDicString(const std::string& key);
// Leading decimal digits of that text; 0 when there are none.
int g_getDicInt(const std::string& key);
void g_getCurrLanguageType();
void g_setResDirString();

// --- host ---------------------------------------------------------------------
void g_showADS();      // asks the host for an advert on the 3rd, 8th, 13th ... call
void g_marketClick();  // asks the host to open the store page
void g_showBanner();
void g_hideBanner();
void g_shareClick();
std::string g_getUmengPara(const std::string& name);  // always empty
