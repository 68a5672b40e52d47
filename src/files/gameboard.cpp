#include "files/gameboard.h"

namespace korvel {

Position GameBoard;
MoveStack GameMoves;

}  // namespace korvel
