#include "notation/pdngames.h"

#include "notation/gamecheck.h"
#include "notation/pdn.h"

namespace korvel {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// The last value of the tag, or "".
std::string TagValue(const std::vector<PdnTag>& tags, std::string_view name) {
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag)
        if (EqualsIgnoringCase(tag->Name, name)) return tag->Value;
    return {};
}

PdnGameInfo InfoOf(const PdnPart& part) {
    PdnGameInfo info;
    info.Event = TagValue(part.Tags, "Event");
    info.Date = TagValue(part.Tags, "Date");
    info.White = TagValue(part.Tags, "White");
    info.Black = TagValue(part.Tags, "Black");
    info.Result = TagValue(part.Tags, "Result");
    info.Plies = part.Plies;
    // Black's first ply is numbered 1... and White's next one 2.
    const std::string& start = part.Read.Game.StartPosition;
    const int blackFirst = part.Read.Ok && start.size() > 32 && start[32] == 'b' ? 1 : 0;
    info.Moves = info.Plies == 0 ? 0 : (info.Plies + blackFirst + 1) / 2;
    info.Ok = part.Read.Ok;
    info.ProblemLine = part.Read.Line;
    info.Problem = part.Read.Problem;
    return info;
}

}  // namespace

std::vector<PdnGameInfo> ListPdnGames(std::string_view text) {
    std::vector<PdnGameInfo> games;
    std::size_t at = 0;
    int line = 1;
    while (at < text.size()) {
        const PdnPart part = ReadPdnPart(text, at, line, true);
        if (!part.Found || part.End <= at) break;
        if (!part.Empty) games.push_back(InfoOf(part));
        at = part.End;
        line = part.EndLine;
    }
    return games;
}

std::vector<GameFileRead> ReadPdnGames(std::string_view text) {
    std::vector<GameFileRead> games;
    std::size_t at = 0;
    int line = 1;
    while (at < text.size()) {
        PdnPart part = ReadPdnPart(text, at, line, true);
        if (!part.Found || part.End <= at) break;
        if (!part.Empty) games.push_back(std::move(part.Read));
        at = part.End;
        line = part.EndLine;
    }
    return games;
}

GameFileRead ReadPdnGame(std::string_view text, std::size_t index) {
    const auto missing = [index] {
        return ReadFailure(0, "the file holds no game number " + std::to_string(index + 1));
    };
    std::size_t at = 0;
    int line = 1;
    std::size_t game = 0;
    while (at < text.size()) {
        PdnPart part = ReadPdnPart(text, at, line, false);
        if (!part.Found || part.End <= at) break;
        if (!part.Empty && game++ == index) return std::move(ReadPdnPart(text, at, line, true).Read);
        at = part.End;
        line = part.EndLine;
    }
    // A text of results alone holds no game to choose, but reads as the
    // one game it always did: the initial position without a move.
    if (index == 0) return ReadPdn(text);
    return missing();
}

std::string PdnTextWithGameAppended(std::string_view old, std::string_view gameText) {
    std::size_t kept = old.size();
    while (kept > 0 &&
           (old[kept - 1] == ' ' || old[kept - 1] == '\t' || old[kept - 1] == '\r' || old[kept - 1] == '\n'))
        --kept;
    if (kept == 0) return std::string(gameText);
    std::string text(old);
    // The blank line between the games: line ends are added only as far as
    // the old text's own trailing ones fall short of one.
    const std::string_view tail = old.substr(kept);
    int lineEnds = 0;
    for (char c : tail) lineEnds += c == '\n' ? 1 : 0;
    for (; lineEnds < 2; ++lineEnds) text += LineEnd;
    text += gameText;
    return text;
}

}  // namespace korvel
