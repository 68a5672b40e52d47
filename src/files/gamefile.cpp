#include "files/gamefile.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/move.h"
#include "engine/position.h"
#include "files/record.h"
#include "notation/codepage.h"
#include "notation/gamecheck.h"
#include "notation/io.h"
#include "notation/pdnencoding.h"
#include "tables/regularfile.h"

namespace korvel {

namespace {

constexpr std::string_view KvgHeading = "Korvel v 1.04";

// ---------------------------------------------------------------------------
// Lines

class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    // The next line without its end (CR LF as written here, LF, or CR alone
    // as old Mac editors write it); false at the end of the text.
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        pos_ = end;
        if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        ++number_;
        return true;
    }
    int Number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

bool ReadNumber(std::string_view text, long low, long high, long& value) {
    text = Trimmed(text);
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

// ---------------------------------------------------------------------------
// .kvg

GameFileRead ReadKvgText(std::string_view text) {
    // Notepad starts a file it saved with a byte order mark.
    LineCursor lines(WithoutByteOrderMark(text));
    std::string_view line;

    if (!lines.Next(line) || line != KvgHeading)
        return ReadFailure(1, "this is not a Korvel game: the first line is not \"Korvel v 1.04\"");

    if (!lines.Next(line)) return ReadFailure(2, "the file ends before the start position");
    GameFile game;
    game.StartPosition = std::string(Trimmed(line));
    if (std::string problem = CheckPositionText(game.StartPosition); !problem.empty())
        return ReadFailure(lines.Number(), "the start position is not valid: " + problem);

    if (!lines.Next(line)) return ReadFailure(3, "the file ends before the player's name");
    game.PlayerName = std::string(line);

    struct KvgSetting {
        const char* what;
        long low, high;
    };
    constexpr KvgSetting Settings[5] = {{"the computer's side (0, 1 or 2)", 0, 2},
                                        {"the control mode (1 or 2)", 1, 2},
                                        {"the minutes per side (1 to 512)", 1, 512},
                                        {"the search depth (1 to 99)", 1, 99},
                                        {"the computer's side again (0, 1 or 2)", 0, 2}};
    long values[5] = {};
    for (int k = 0; k < 5; ++k) {
        if (!lines.Next(line)) return ReadFailure(4 + k, std::string("the file ends before ") + Settings[k].what);
        if (!ReadNumber(line, Settings[k].low, Settings[k].high, values[k]))
            return ReadFailure(lines.Number(), Quoted(line) + " is not " + Settings[k].what);
    }
    if (values[4] != values[0]) return ReadFailure(8, "line 8 must repeat the computer's side of line 4");
    game.HasSettings = true;
    game.ComputerSide = static_cast<std::uint8_t>(values[0]);
    game.ControlMode = static_cast<std::uint8_t>(values[1]);
    game.TimeMinutes = static_cast<std::int32_t>(values[2]);
    game.MaxDepth = static_cast<std::uint8_t>(values[3]);

    long plies = 0;
    if (!lines.Next(line)) return ReadFailure(9, "the file ends before the number of moves");
    if (!ReadNumber(line, 0, MaxGameFilePlies, plies))
        return ReadFailure(9, Quoted(line) + " is not a number of moves from 0 to " + std::to_string(MaxGameFilePlies));

    ReplayBoard board;
    board.SetPosition(game.StartPosition);
    std::vector<Move> legal;
    if (!board.ListLegalMoves(legal))
        return ReadFailure(2, "the start position has more legal moves than the engine can hold");
    for (long ply = 1; ply <= plies; ++ply) {
        if (!lines.Next(line))
            return ReadFailure(lines.Number() + 1, "the file ends after " + std::to_string(ply - 1) + " of " +
                                                       std::to_string(plies) + " moves");
        const std::string_view written = Trimmed(line);
        const Move* chosen = nullptr;
        for (const Move& m : legal)
            if (MoveToLongText(m) == written) {
                chosen = &m;
                break;
            }
        if (chosen == nullptr) {
            if (legal.empty())
                return ReadFailure(lines.Number(), "the game is over before " + Quoted(written) + ": " +
                                                       SideName(board.SideToMove()) + " has no move");
            return ReadFailure(lines.Number(),
                               Quoted(written) + " is not a legal move for " + SideName(board.SideToMove()) + " here");
        }
        const Move m = *chosen;
        game.Moves.push_back(m);
        board.Play(m);
        if (!board.ListLegalMoves(legal))
            return ReadFailure(lines.Number(),
                               "after this move the position has more legal moves than the engine can hold");
    }
    while (lines.Next(line))
        if (!Trimmed(line).empty()) return ReadFailure(lines.Number(), "there is text after the last move");

    GameFileRead result;
    result.Ok = true;
    result.Game = std::move(game);
    return result;
}

// The text of a game file: a name that is no regular file, a file larger
// than any game, or one in UTF-16, is refused as a whole (refusal). Throws
// IoError when the file cannot be read.
RegularFileText ReadGameFileText(const std::string& path) {
    RegularFileText file = ReadRegularFile(path, MaxGameFileBytes, "the file is larger than 16 MB; it is not a game");
    if (file.systemError != 0) throw IoError::FromSystem(file.systemError);
    if (file.refusal.empty() && IsUtf16Text(file.text)) {
        file.refusal = Utf16Refusal;
        file.text.clear();
    }
    return file;
}

// PDN for *.pdn, .kvg for *.kvg, otherwise .kvg when the text starts with
// the .kvg heading and PDN when it does not.
bool ReadsAsPdn(const std::string& path, std::string_view text) {
    if (IsPdnFileName(path)) return true;
    const bool kvgByName =
        path.size() >= 4 && EqualsIgnoringCase(std::string_view(path).substr(path.size() - 4), ".kvg");
    return !kvgByName && WithoutByteOrderMark(text).substr(0, KvgHeading.size()) != KvgHeading;
}

}  // namespace

GameFileRead ReadKvg(std::string_view text) { return ReadKvgText(text); }

bool IsPdnFileName(const std::string& path) {
    return path.size() >= 4 && EqualsIgnoringCase(std::string_view(path).substr(path.size() - 4), ".pdn");
}

GameFileRead ReadGameFile(const std::string& path, std::size_t game) {
    const RegularFileText file = ReadGameFileText(path);
    if (!file.refusal.empty()) return ReadFailure(0, file.refusal);
    if (ReadsAsPdn(path, file.text)) {
        const DecodedPdn pdn = DecodePdnBytes(file.text);
        GameFileRead read = ReadPdnGame(pdn.Text, game);
        read.Warning = pdn.Warning;
        return read;
    }
    if (game > 0) return ReadFailure(0, "a Korvel game file holds one game");
    return ReadKvg(file.text);
}

std::vector<GameFileRead> ReadGamesInFile(const std::string& path) {
    const RegularFileText file = ReadGameFileText(path);
    if (!file.refusal.empty()) return {ReadFailure(0, file.refusal)};
    if (!ReadsAsPdn(path, file.text)) return {ReadKvg(file.text)};
    const DecodedPdn pdn = DecodePdnBytes(file.text);
    std::vector<GameFileRead> games = ReadPdnGames(pdn.Text);
    if (games.empty()) games.push_back(ReadPdnGame(pdn.Text, 0));
    for (GameFileRead& read : games) read.Warning = pdn.Warning;
    return games;
}

std::vector<PdnGameInfo> ListGamesInFile(const std::string& path) {
    const RegularFileText file = ReadGameFileText(path);
    if (!file.refusal.empty()) return {};
    if (ReadsAsPdn(path, file.text)) return ListPdnGames(DecodePdnBytes(file.text).Text);
    const GameFileRead read = ReadKvg(file.text);
    PdnGameInfo info;
    info.Ok = read.Ok;
    info.Plies = static_cast<int>(read.Game.Moves.size());
    info.ProblemLine = read.Line;
    info.Problem = read.Problem;
    return {info};
}

GameFileRead ReadGameText(std::string_view text) {
    return text.substr(0, KvgHeading.size()) == KvgHeading ? ReadKvg(text) : ReadPdn(text);
}

void AppendPdnGame(const std::string& path, const std::string& gameText) {
    if (!IsPdnFileName(path)) throw std::invalid_argument("games are added only to a .pdn file");
    RegularFileText file =
        ReadRegularFile(path, MaxGameFileBytes, "the file is larger than 16 MB; no game is added to it");
    if (file.systemError != 0 && file.systemError != ENOENT) throw IoError::FromSystem(file.systemError);
    if (!file.refusal.empty()) throw std::invalid_argument(file.refusal);
    const std::string old = std::move(file.text);
    // A UTF-8 game after UTF-16 text would be unreadable to either.
    if (IsUtf16Text(old)) throw std::invalid_argument(std::string(Utf16Refusal) + "; nothing is added to it");
    // Whatever the file holds stays; but a file with no game to read is
    // likely not PDN at all, and gets no PDN game stuck to its end.
    const DecodedPdn pdn = DecodePdnBytes(old);
    if (old.find_first_not_of(" \t\r\n") != std::string::npos) {
        const std::vector<PdnGameInfo> games = ListPdnGames(pdn.Text);
        if (std::none_of(games.begin(), games.end(), [](const PdnGameInfo& g) { return g.Ok; }))
            throw std::invalid_argument("the file holds no PDN game that reads; nothing is added to it");
    }
    // The new game is written in the file's own encoding: in UTF-8 after
    // Windows-1251 games, the file would read as neither.
    const std::optional<std::string> encoded = EncodedLike(pdn, gameText);
    if (!encoded)
        throw std::invalid_argument("the file is in " + pdn.Encoding +
                                    ", which lacks a letter of the game; nothing is added to it");
    WriteFileAtomically(path, PdnTextWithGameAppended(old, *encoded));
}

std::string FinalPosition(const GameFile& game) {
    Position board;
    SetPosition(board, game.StartPosition);
    for (const Move& m : game.Moves) MakeMove(board, m);
    return PositionToString(board);
}

PdnHeader PdnHeaderOf(const GameFile& game) {
    PdnHeader header;
    if (game.HasSettings) {
        header = PdnHeaderFor(Windows1251ToUtf8(game.PlayerName), game.ComputerSide, 0);
        header.Date = PdnHeader{}.Date;  // a .kvg file keeps no date
        return header;
    }
    constexpr std::pair<std::string_view, std::string PdnHeader::*> Roster[] = {
        {"Event", &PdnHeader::Event}, {"Site", &PdnHeader::Site},   {"Date", &PdnHeader::Date},
        {"Round", &PdnHeader::Round}, {"White", &PdnHeader::White}, {"Black", &PdnHeader::Black}};
    for (const PdnTag& tag : game.Tags)
        for (const auto& [name, field] : Roster)
            if (EqualsIgnoringCase(tag.Name, name)) header.*field = tag.Value;
    return header;
}

void WriteGameFile(const std::string& path, const GameFile& game) {
    WriteFileAtomically(path, IsPdnFileName(path) ? PdnText(game, PdnHeaderOf(game)) : KvgText(game));
}

}  // namespace korvel
