// Fine: standard and own-layer headers only.
#pragma once
#include <string>
#include "engine/vars.h"
