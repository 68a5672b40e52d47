#include "engine/position.h"

#include <cstring>

#include "engine/keys.h"

namespace korvel {

void SetPosition(std::string_view text) {
    WhiteCount = 0;
    BlackCount = 0;
    std::memset(Board, Empty, sizeof Board);
    for (std::uint8_t cell : BorderCells) Board[cell] = OffBoard;

    for (int k = 0; k < 32; ++k) {
        const char letter = k < static_cast<int>(text.size()) ? text[k] : '.';
        std::uint8_t& cell = Board[PlayableCells[k]];
        switch (letter) {
            case 'w': cell = WhiteMan; ++WhiteCount; break;
            case 'W': cell = WhiteKing; ++WhiteCount; break;
            case 'b': cell = BlackMan; ++BlackCount; break;
            case 'B': cell = BlackKing; ++BlackCount; break;
            default: break;
        }
    }
    SideToMove = text.size() > 32 && text[32] == 'w' ? 0 : 1;
    HashKey = ComputeHashKey();
}

void SetStartPosition() { SetPosition(InitialPosition); }

std::string PositionToString() {
    std::string text;
    text.reserve(PositionStringLength);
    for (std::uint8_t cell : PlayableCells) {
        switch (Board[cell]) {
            case WhiteMan: text += 'w'; break;
            case BlackMan: text += 'b'; break;
            case WhiteKing: text += 'W'; break;
            case BlackKing: text += 'B'; break;
            default: text += '.'; break;
        }
    }
    text += SideToMove == 0 ? 'w' : 'b';
    return text;
}

}  // namespace korvel
