// libFuzzer harness for the opening book's lines: whatever a line holds, the
// game must start from a position the program can play from and save.
#include <algorithm>
#include <memory>

#include "engine/keys.h"
#include "engine/position.h"
#include "files/book.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvel::fuzz::SetUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvel;
    // A line as ReadBook hands it out: no line break, no longer than a line.
    std::string line(reinterpret_cast<const char*>(data), std::min(size, MaxBookLineLength));
    std::erase(line, '\n');
    static const std::unique_ptr<MoveStack> moves = std::make_unique<MoveStack>();
    Position board;
    SetStartPosition(board);
    const BookPlayResult played = PlayBookLine(board, *moves, line);
    fuzz::Check(played.ok || !played.badToken.empty());
    fuzz::Check(CheckPositionText(PositionToString(board)).empty());
    fuzz::Check(board.HashKey == ComputeHashKey(board));
    return 0;
}
