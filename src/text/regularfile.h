// The game files and the book read through the tables' guard against names
// that are not regular files; one copy of it serves every layer.
#pragma once

#include "tables/regularfile.h"
