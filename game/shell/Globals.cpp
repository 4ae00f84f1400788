// The app-wide globals: design size, start scene, current play layers, switches and prefixes,
// and the content database the shell owns.
#include "data/ContentDatabase.h"
#include "shell/Helpers.h"

const eng::Size g_designResolutionSize{720, 1280};
std::weak_ptr<eng::Scene> g_startScene;
GameLayer* g_mainlayer = nullptr;
XXL_GameLayer* g_xxlLayer = nullptr;
TZ_GameLayer* g_tzLayer = nullptr;

std::unique_ptr<eng::ValueMap> g_strdic;
bool g_bBGMusic = true;
std::string g_resdir;
int g_currLanguageType = 0;
int g_adsCounter = 0;

ContentDatabase g_contentDatabase;
