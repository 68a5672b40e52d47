#include "text/gameboard.h"

namespace korvel {

Position GameBoard;
MoveStack GameMoves;

}  // namespace korvel
