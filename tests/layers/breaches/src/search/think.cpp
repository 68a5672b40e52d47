// Breach: the search includes the window. Fine: the engine below it.
#include "engine/rules.h"
#  include "ui/window.h"
