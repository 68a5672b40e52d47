// Fine: standard and own-layer headers only.
#pragma once
#include <string>
#include "engine/pieces_and_moves.h"
