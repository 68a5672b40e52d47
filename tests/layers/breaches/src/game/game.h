// Breach: Qt below the window. Fine: the text layer below the game.
#pragma once
#include <QString>
#include "text/report.h"
