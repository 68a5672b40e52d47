// libFuzzer harness for the PDN reader: the first game, the list of games
// and each game chosen from it must agree, and a FEN read back from what it
// wrote is the same position.
#include "fuzz_common.h"
#include "notation/fen.h"
#include "notation/pdngames.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvel::fuzz::SetUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const GameFileRead first = ReadPdn(text);
    fuzz::CheckReadGame(first);

    const std::vector<PdnGameInfo> games = ListPdnGames(text);
    for (std::size_t k = 0; k < games.size() && k < 8; ++k) {
        const GameFileRead chosen = ReadPdnGame(text, k);
        fuzz::Check(chosen.Ok == games[k].Ok && chosen.Line == games[k].ProblemLine &&
                    chosen.Problem == games[k].Problem);
        fuzz::Check(!chosen.Ok || static_cast<int>(chosen.Game.Moves.size()) == games[k].Plies);
    }
    // Past the last game there is none, except that a text of results alone
    // (no game listed) still reads as the one empty game it always did.
    fuzz::Check(games.empty() || !ReadPdnGame(text, games.size()).Ok);
    if (games.empty()) fuzz::Check(!ReadPdnGame(text, 1).Ok);

    const FenRead fen = ReadFen(text);
    if (fen.Ok()) {
        const FenRead again = ReadFen(FenOfPosition(fen.Position));
        fuzz::Check(again.Ok() && again.Position == fen.Position);
    }
    return 0;
}
