// Breach: the engine reaches up into the search and into the text layer.
#include "engine/rules.h"

#include <cstdint>

#include "search/sort.h"
#include "../text/io.h"

// A comment naming search/sort.h is no include.
