// Fine: the window may include Qt and every layer below it.
#pragma once
#include <QWidget>
#include "game/game.h"
#include "engine/rules.h"
