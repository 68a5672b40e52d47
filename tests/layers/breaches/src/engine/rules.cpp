// Breach: the engine reaches up into the search and into the notation layer.
#include "engine/rules.h"

#include <cstdint>

#include "search/sort.h"
#include "../notation/io.h"

// A comment naming search/sort.h is no include.
