// Breach: Qt below the window. Fine: the notation layer below the game.
#pragma once
#include <QString>
#include "notation/report.h"
