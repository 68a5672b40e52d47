// Breach: the notation layer includes the game. Fine: the search below it.
#include "search/think.h"
#include "game/game.h"
