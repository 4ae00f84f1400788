// The crossword's row in the table of games.
#pragma once

struct GameInfo;

const GameInfo& g_tzGame();
