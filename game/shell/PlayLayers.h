// The start menu and the three play layers the shell builds: the real ones once their games are
// in the tree, the stand-ins of shell/placeholder otherwise.
#pragma once

#if __has_include("menus/StartLayer.h")
#include "menus/StartLayer.h"
#else
#include "shell/placeholder/StartLayer.h"
#endif

#if __has_include("ppl/GameLayer.h")
#include "ppl/GameLayer.h"
#else
#include "shell/placeholder/GameLayer.h"
#endif

#if __has_include("xxl/XXL_GameLayer.h")
#include "xxl/XXL_GameLayer.h"
#else
#include "shell/placeholder/XXL_GameLayer.h"
#endif

#if __has_include("tz/TZ_GameLayer.h")
#include "tz/TZ_GameLayer.h"
#else
#include "shell/placeholder/TZ_GameLayer.h"
#endif
