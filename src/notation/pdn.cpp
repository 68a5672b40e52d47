#include "notation/pdn.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "engine/move.h"
#include "engine/position.h"
#include "notation/codepage.h"
#include "notation/fen.h"
#include "notation/gamecheck.h"
#include "notation/io.h"
#include "notation/openings.h"
#include "notation/pdnmove.h"
#include "search/levels.h"

namespace korvel {

namespace {

constexpr const char* LineEnd = "\r\n";
constexpr std::string_view RussianGameType = "25";
// The computer's playing level: no tag for it is common among draughts
// programs, so it gets a plain name of its own.
constexpr const char* LevelTag = "Level";
// PGN's tag of the time control, which PDN readers know.
constexpr const char* TimeControlTag = "TimeControl";
constexpr std::size_t PdnLineWidth = 79;

// ---------------------------------------------------------------------------
// Reading PDN

// The move suffixes PDN knows, and the NAGs $1..$6 that stand for them.
constexpr std::string_view MoveSuffixes[] = {"!", "?", "!!", "??", "!?", "?!"};

bool IsMoveSuffix(std::string_view text) {
    for (std::string_view known : MoveSuffixes)
        if (text == known) return true;
    return false;
}

// text trimmed, every run of whitespace inside made one space.
std::string Collapsed(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

bool IsResultToken(std::string_view token) {
    constexpr std::string_view Results[] = {"1-0", "0-1", "2-0", "0-2", "1-1", "0-0", "1/2-1/2", "*"};
    for (std::string_view r : Results)
        if (token == r) return true;
    return false;
}

class PdnReader {
public:
    // Reads the game that begins at byte start, on line `line` of the text.
    explicit PdnReader(std::string_view text, std::size_t start = 0, int line = 1)
        : text_(text), pos_(start), line_(line) {
        if (start == 0) pos_ = text_.size() - WithoutByteOrderMark(text_).size();
        utf16_ = start == 0 && IsUtf16Text(text_);
    }

    GameFileRead Read() {
        keepNotes_ = true;
        if (utf16_) {
            PassOverUtf16();
            Fail(0, std::string(Utf16Refusal));
            return Error();
        }
        bool resultGiven = false;
        while (true) {
            if (!SkipBetweenTokens()) return Error();
            if (pos_ >= text_.size()) break;
            found_ = true;
            const char c = text_[pos_];
            if (c == '[') {
                if (movesBegun_) break;  // the tags of the next game
                if (!ReadTag()) return Error();
                continue;
            }
            const int line = line_;
            const std::string_view token = ReadToken();
            if (token.empty()) {
                Fail(line, "unexpected " + Quoted(text_.substr(pos_, 1)));
                return Error();
            }
            // A result ends the game even when the game fails on it.
            ended_ = IsResultToken(token);
            if (!movesBegun_ && !BeginMoves(line)) return Error();
            if (ended_) {
                game_.Result.End = GameEndOfPdnResult(token);
                resultGiven = true;
                break;
            }
            movesSeen_ = true;
            if (!PlayToken(token, line)) return Error();
        }
        if (!found_) {
            Fail(0, "the file holds no PDN game");
            return Error();
        }
        if (!movesBegun_ && !BeginMoves(line_)) return Error();
        // Movetext may stop without its result; the tag then says it.
        if (const int t = FindTag("Result"); !resultGiven && t >= 0)
            game_.Result.End = GameEndOfPdnResult(game_.Tags[t].Value);
        bool noted = false;
        for (const MoveNotes& notes : game_.Notes) noted = noted || !notes.Empty();
        if (!noted) game_.Notes.clear();
        GameFileRead result;
        result.Ok = true;
        result.Game = std::move(game_);
        return result;
    }

    // Passes over the rest of the game, from wherever reading it stopped, to
    // where the next one begins: the tags after its moves, or its result.
    void SkipRestOfGame() {
        if (utf16_) return PassOverUtf16();
        while (!ended_ && SkipBetweenTokens() && pos_ < text_.size()) {
            found_ = true;
            if (text_[pos_] == '[') {
                if (movesBegun_) return;
                ReadTag();  // a broken tag is passed over as far as it was read
                continue;
            }
            const std::string_view token = ReadToken();
            if (token.empty()) {
                Step();  // a stray ] } or )
                continue;
            }
            movesBegun_ = true;
            ended_ = IsResultToken(token);
            if (!ended_) movesSeen_ = true;
        }
    }

    // Whether the text held anything but blanks and comments.
    bool Found() const { return found_; }
    // Whether a token other than a result was met: a move, a move number or
    // something that failed to read as one.
    bool MovesSeen() const { return movesSeen_; }
    std::size_t End() const { return pos_; }
    int Line() const { return line_; }
    // What was read before reading stopped.
    const GameFile& GameSoFar() const { return game_; }

private:
    bool Fail(int line, std::string problem) {
        if (problemLine_ < 0) {
            problemLine_ = line;
            problem_ = std::move(problem);
        }
        return false;
    }
    GameFileRead Error() const { return ReadFailure(problemLine_, problem_); }

    // A UTF-16 text is one game that fails as a whole: read byte by byte it
    // would be a game of garbage, or as many as its zeros cut it into.
    void PassOverUtf16() {
        found_ = true;
        movesSeen_ = true;
        pos_ = text_.size();
    }

    bool AtLineStart() const { return pos_ == 0 || text_[pos_ - 1] == '\n' || text_[pos_ - 1] == '\r'; }

    // A line ends with LF, CR LF or a CR alone.
    void Step() {
        const char c = text_[pos_++];
        if (c == '\n' || (c == '\r' && (pos_ == text_.size() || text_[pos_] != '\n'))) ++line_;
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

    // Skips {comment} and returns false when it is not closed. keep: the
    // comment is the last move's (not one inside a variation).
    bool SkipComment(bool keep = true) {
        const int line = line_;
        const std::size_t start = pos_ + 1;
        while (pos_ < text_.size() && text_[pos_] != '}') Step();
        if (pos_ >= text_.size()) return Fail(line, "a comment opened with { is never closed");
        if (keep) KeepComment(text_.substr(start, pos_ - start));
        Step();
        return true;
    }

    // Where a note read now belongs: the last move read. Before the first
    // move only a comment has a place, the game's own.
    MoveNotes* LastMoveNotes() { return keepNotes_ && !game_.Notes.empty() ? &game_.Notes.back() : nullptr; }

    void KeepComment(std::string_view text) {
        if (!keepNotes_) return;
        std::string comment = Collapsed(text);
        if (comment.empty()) return;
        std::string& kept = game_.Notes.empty() ? game_.Comment : game_.Notes.back().Comment;
        kept += kept.empty() ? comment : " " + comment;
    }

    void KeepSuffix(std::string_view suffix) {
        MoveNotes* notes = LastMoveNotes();
        if (notes != nullptr && notes->Suffix.empty() && IsMoveSuffix(suffix)) notes->Suffix = suffix;
    }

    // Whitespace, comments, escape lines, annotations and variations: nothing
    // in them changes the game.
    bool SkipBetweenTokens() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (IsSpace(c)) {
                Step();
            } else if (c == '{') {
                if (!SkipComment()) return false;
            } else if (IsLineCommentStart(c)) {
                SkipLine();
            } else if (c == '$') {
                Step();
                const std::size_t start = pos_;
                while (pos_ < text_.size() && IsDigit(text_[pos_])) Step();
                const std::string_view number = text_.substr(start, pos_ - start);
                if (number.size() == 1 && number[0] >= '1' && number[0] <= '6')
                    KeepSuffix(MoveSuffixes[number[0] - '1']);
            } else if (c == '(') {
                MoveNotes* notes = LastMoveNotes();
                std::string variation;
                if (!SkipVariation(notes != nullptr ? &variation : nullptr)) return false;
                if (notes != nullptr)
                    if (variation = Collapsed(variation); !variation.empty())
                        notes->Variations.push_back(std::move(variation));
            } else {
                return true;
            }
        }
        return true;
    }

    // A ; comment, or an escape line (% at the start of a line): both run to
    // the end of the line, whatever they hold.
    bool IsLineCommentStart(char c) const { return c == ';' || (c == '%' && AtLineStart()); }

    // Passes over the rest of the line, not its end.
    void SkipLine() {
        while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') Step();
    }

    // A variation may hold variations; a depth count, not recursion, keeps
    // any nesting in bounds. Comments inside may hold parentheses of their
    // own. kept, when given, gets the text between the outer parentheses;
    // a ; comment goes there in braces, since a variation is kept on one
    // line, where it would run on over what follows.
    bool SkipVariation(std::string* kept) {
        const int line = line_;
        std::size_t depth = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            const std::size_t start = pos_;
            if (c == '{') {
                if (!SkipComment(false)) return false;
                if (kept != nullptr) kept->append(text_.substr(start, pos_ - start));
                continue;
            }
            if (depth > 0 && IsLineCommentStart(c)) {
                SkipLine();
                if (kept != nullptr && c == ';') {
                    std::string comment(text_.substr(start + 1, pos_ - start - 1));
                    std::erase(comment, '}');
                    if (comment = Collapsed(comment); !comment.empty()) *kept += " {" + comment + "} ";
                }
                continue;
            }
            Step();
            if (c == ')' && --depth == 0) return true;
            if (c == '(' && ++depth == 1) continue;
            if (kept != nullptr) *kept += c;
        }
        return Fail(line, "a variation opened with ( is never closed");
    }

    std::string_view ReadToken() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_]) && std::strchr("{}()[];", text_[pos_]) == nullptr) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    bool ReadTag() {
        const int line = line_;
        Step();  // [
        auto skipBlanks = [&] {
            while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) Step();
        };
        skipBlanks();
        const std::size_t nameStart = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            Step();
        const std::string name(text_.substr(nameStart, pos_ - nameStart));
        if (name.empty()) return Fail(line, "a tag without a name");
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != '"')
            return Fail(line, "the value of tag " + name + " must be in double quotes");
        Step();
        std::string value;
        while (true) {
            if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
                return Fail(line, "the value of tag " + name + " is not closed with \"");
            char c = text_[pos_];
            Step();
            if (c == '"') break;
            if (c == '\\' && pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\\')) {
                c = text_[pos_];
                Step();
            }
            value += c;
        }
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != ']') return Fail(line, "tag " + name + " is not closed with ]");
        Step();
        game_.Tags.push_back({name, std::move(value)});
        tagLines_.push_back(line);
        return true;
    }

    // The last tag of that name, or -1.
    int FindTag(std::string_view name) const {
        for (int i = static_cast<int>(game_.Tags.size()) - 1; i >= 0; --i)
            if (EqualsIgnoringCase(game_.Tags[i].Name, name)) return i;
        return -1;
    }

    // The tags are read: check the game type, set up the start position.
    bool BeginMoves(int line) {
        movesBegun_ = true;
        if (const int t = FindTag("GameType"); t >= 0) {
            // Exactly "25": "25abc" or "0025" may mean a variant of another
            // program, and a game read as the wrong variant is wrong at every move.
            const std::string& value = game_.Tags[t].Value;
            if (Trimmed(value) != RussianGameType)
                return Fail(tagLines_[t], "the game type " + Quoted(value) + " is not Russian draughts (25)");
        }
        game_.StartPosition = InitialPosition;
        int positionLine = line;
        if (const int t = FindTag("FEN"); t >= 0) {
            positionLine = tagLines_[t];
            FenRead fen = ReadFen(game_.Tags[t].Value);
            if (!fen.Ok()) return Fail(positionLine, "the FEN tag is not valid: " + fen.Problem);
            game_.StartPosition = std::move(fen.Position);
        }
        if (std::string problem = CheckPositionText(game_.StartPosition); !problem.empty())
            return Fail(positionLine, "the start position is not valid: " + problem);
        // Only a game that is checked gets a board: a part passed over, or a
        // result alone, costs no more than its bytes.
        board_.emplace();
        board_->SetPosition(game_.StartPosition);
        if (!board_->ListLegalMoves(legal_))
            return Fail(positionLine, "the start position has more legal moves than the engine can hold");
        return true;
    }

    bool PlayToken(std::string_view token, int line) {
        // A move number, alone (12. 12...) or run together with its move (12.c3-d4).
        std::size_t digits = 0;
        while (digits < token.size() && IsDigit(token[digits])) ++digits;
        if (digits > 0 && digits < token.size() && token[digits] == '.') {
            token.remove_prefix(digits);
            while (!token.empty() && token.front() == '.') token.remove_prefix(1);
        }
        // Suffixes such as ! or ?! judge the move and are kept with it (also
        // when written apart from it), and "..." only stands in for a move of
        // White's that is not there.
        std::size_t moveEnd = token.size();
        while (moveEnd > 0 && (token[moveEnd - 1] == '!' || token[moveEnd - 1] == '?')) --moveEnd;
        const std::string_view suffix = token.substr(moveEnd);
        token = token.substr(0, moveEnd);
        if (token.find_first_not_of('.') == std::string_view::npos) {
            KeepSuffix(suffix);
            return true;
        }

        std::vector<int> cells;
        if (!ReadMoveSquares(token, cells)) return Fail(line, "cannot read " + Quoted(token) + " as a move");
        if (game_.Moves.size() >= static_cast<std::size_t>(MaxGameFilePlies))
            return Fail(line, "the game is longer than " + std::to_string(MaxGameFilePlies) + " plies");
        if (legal_.empty())
            return Fail(line, "the game is over before " + Quoted(token) + ": " + SideName(board_->SideToMove()) +
                                  " has no move");
        Move m;
        switch (MatchWrittenMove(board_->Position(), legal_, cells, m)) {
            case MatchOutcome::NoMove:
                return Fail(line,
                            Quoted(token) + " is not a legal move for " + SideName(board_->SideToMove()) + " here");
            case MatchOutcome::Ambiguous:
                return Fail(line, Quoted(token) +
                                      " is ambiguous: it fits captures that take different pieces; the squares the "
                                      "piece lands on tell them apart");
            case MatchOutcome::Found: break;
        }
        game_.Moves.push_back(m);
        if (keepNotes_) {
            game_.Notes.emplace_back();
            KeepSuffix(suffix);
        }
        board_->Play(m);
        if (!board_->ListLegalMoves(legal_))
            return Fail(line, "after " + Quoted(token) + " the position has more legal moves than the engine can hold");
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool found_ = false;
    bool movesBegun_ = false;
    bool ended_ = false;  // its result was read
    bool movesSeen_ = false;
    bool utf16_ = false;
    // Comments, suffixes and variations are kept only by a full read.
    bool keepNotes_ = false;
    GameFile game_;
    std::vector<int> tagLines_;
    // The game's position as far as it was read; made when the moves begin.
    std::optional<ReplayBoard> board_;
    std::vector<Move> legal_;
    int problemLine_ = -1;
    std::string problem_;
};

// ---------------------------------------------------------------------------
// Writing PDN

std::string EscapedTagValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        // A tag lives on one line.
        out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    }
    return out;
}

void AppendTag(std::string& text, const char* name, std::string_view value) {
    text += '[';
    text += name;
    text += " \"";
    text += EscapedTagValue(value);
    text += "\"]";
    text += LineEnd;
}

// A comment as PDN writes it, "" for none; a } inside would end it early.
std::string CommentUnit(std::string_view comment) {
    std::string text(comment);
    std::erase(text, '}');
    text = Collapsed(text);
    return text.empty() ? text : "{" + text + "}";
}

// Whether a variation's text can stand between parentheses without ending
// early or swallowing what follows: its own parentheses paired, its
// comments closed.
bool IsWholeVariation(std::string_view text) {
    int depth = 0;
    bool inComment = false;
    for (char c : text) {
        if (inComment) {
            inComment = c != '}';
        } else if (c == '{') {
            inComment = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth < 0) {
            return false;
        } else if (c == '}' || c == '[' || c == ';' || c == '%' || c == '\r' || c == '\n') {
            return false;
        }
    }
    return depth == 0 && !inComment && !Collapsed(text).empty();
}

// The movetext's units (a move with its number, a move, the result) joined
// with spaces into lines of at most PdnLineWidth characters.
std::string WrappedMovetext(const std::vector<std::string>& units) {
    std::string text, line;
    for (const std::string& unit : units) {
        if (!line.empty() && line.size() + 1 + unit.size() > PdnLineWidth) {
            text += line + LineEnd;
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += unit;
    }
    return text + line + LineEnd;
}

// Replays the game and gives the PDN text of each move; the board ends at the
// game's last position, legal holding its moves.
std::vector<std::string> ReplayForPdn(const GameFile& game, ReplayBoard& board, std::vector<Move>& legal) {
    if (std::string problem = CheckPositionText(game.StartPosition); !problem.empty())
        throw std::invalid_argument("the start position is not valid: " + problem);
    board.SetPosition(game.StartPosition);
    std::vector<std::string> texts;
    if (!board.ListLegalMoves(legal)) throw std::invalid_argument("the start position has too many legal moves");
    for (const Move& recorded : game.Moves) {
        const Move* m = nullptr;
        for (const Move& candidate : legal)
            if (SameMove(candidate, recorded)) {
                m = &candidate;
                break;
            }
        if (m == nullptr)
            throw std::invalid_argument("ply " + std::to_string(texts.size() + 1) + " (" + MoveToLongText(recorded) +
                                        ") is not a legal move");
        texts.push_back(MoveTextAmong(board.Position(), *m, legal));
        const Move played = *m;
        board.Play(played);
        if (!board.ListLegalMoves(legal))
            throw std::invalid_argument("a position of the game has too many legal moves");
    }
    return texts;
}

// A side without a move has lost whatever the game says; otherwise the game's
// own result (a resignation, an agreement, a draw by the rules) stands.
std::string ResultAtEnd(const ReplayBoard& board, const std::vector<Move>& legal, const GameOutcome& given) {
    if (!legal.empty()) return PdnResultText(given.End);
    return board.SideToMove() == 0 ? "0-1" : "1-0";
}

}  // namespace

GameFileRead ReadPdn(std::string_view text) { return PdnReader(text).Read(); }

PdnPart ReadPdnPart(std::string_view text, std::size_t start, int line, bool check) {
    // Passed over first, without the engine: a part that is a bare result
    // (a file of a million "*") is no game and costs no more than its bytes.
    PdnReader scan(text, start, line);
    scan.SkipRestOfGame();
    PdnPart part;
    part.Found = scan.Found();
    part.Empty = part.Found && !scan.MovesSeen() && scan.GameSoFar().Tags.empty();
    part.End = scan.End();
    part.EndLine = scan.Line();
    if (!check || part.Empty) {
        part.Tags = scan.GameSoFar().Tags;
        return part;
    }
    PdnReader reader(text, start, line);
    part.Read = reader.Read();
    if (!part.Read.Ok) reader.SkipRestOfGame();
    const GameFile& game = part.Read.Ok ? part.Read.Game : reader.GameSoFar();
    part.Tags = game.Tags;
    part.Plies = static_cast<int>(game.Moves.size());
    part.End = reader.End();
    part.EndLine = reader.Line();
    return part;
}

std::string PdnMoveText(const Position& position, const Move& m) {
    ReplayBoard board;
    board.SetPosition(position);
    std::vector<Move> legal;
    board.ListLegalMoves(legal);
    return MoveTextAmong(position, m, legal);
}

std::string PdnResult(const GameFile& game) {
    ReplayBoard board;
    std::vector<Move> legal;
    ReplayForPdn(game, board, legal);
    return ResultAtEnd(board, legal, game.Result);
}

PdnHeader PdnHeaderFor(const std::string& playerName, std::uint8_t computerSide, std::time_t now, int level) {
    PdnHeader header;
    header.Event = "Korvel game";
    std::tm local{};
    char date[16];
    if (::localtime_r(&now, &local) != nullptr && std::strftime(date, sizeof date, "%Y.%m.%d", &local) == 10)
        header.Date = date;
    const std::string player = playerName.empty() ? "?" : playerName;
    header.White = computerSide == 0 ? "Korvel" : player;
    header.Black = computerSide == 1 ? "Korvel" : player;
    if (computerSide != 2 && level != FullStrength) header.Level = LevelText(level);
    return header;
}

int PdnLevel(const GameFile& game) {
    for (const PdnTag& tag : game.Tags)
        if (tag.Name == LevelTag) return ReadLevel(Trimmed(tag.Value));
    return -1;
}

std::string PdnText(const GameFile& game, const PdnHeader& header) { return PdnText(game, header, {}); }

std::string PdnText(const GameFile& game, const PdnHeader& header, const std::vector<PdnTag>& moreTags) {
    ReplayBoard board;
    std::vector<Move> legal;
    const std::vector<std::string> moves = ReplayForPdn(game, board, legal);
    const std::string result = ResultAtEnd(board, legal, game.Result);

    std::string text;
    AppendTag(text, "Event", header.Event);
    AppendTag(text, "Site", header.Site);
    AppendTag(text, "Date", header.Date);
    AppendTag(text, "Round", header.Round);
    AppendTag(text, "White", header.White);
    AppendTag(text, "Black", header.Black);
    AppendTag(text, "Result", result);
    AppendTag(text, "GameType", RussianGameType);
    if (game.StartPosition != InitialPosition) AppendTag(text, "FEN", FenOfPosition(game.StartPosition));
    if (!header.Level.empty()) AppendTag(text, LevelTag, header.Level);
    if (!header.TimeControl.empty()) AppendTag(text, TimeControlTag, header.TimeControl);
    // The opening as the table names it; a name the game came with stays
    // where the table knows none (a database may name more).
    const std::optional<OpeningName> opening = GameOpening(game);
    if (opening) AppendTag(text, OpeningTag, opening->Russian);
    // Encoding too: the text is UTF-8, whatever the file it was read from.
    constexpr std::string_view WritersTags[] = {"Event",  "Site",     "Date", "Round",  "White",   "Black",
                                                "Result", "GameType", "FEN",  LevelTag, "Encoding"};
    for (const PdnTag& tag : moreTags) {
        const bool own = std::any_of(std::begin(WritersTags), std::end(WritersTags),
                                     [&](std::string_view name) { return EqualsIgnoringCase(tag.Name, name); });
        const bool named = !tag.Name.empty() && std::all_of(tag.Name.begin(), tag.Name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
        const bool replaced = (!header.TimeControl.empty() && EqualsIgnoringCase(tag.Name, TimeControlTag)) ||
                              (opening && EqualsIgnoringCase(tag.Name, OpeningTag));
        if (!own && named && !replaced) AppendTag(text, tag.Name.c_str(), tag.Value);
    }
    text += LineEnd;

    std::vector<std::string> units;
    if (std::string comment = CommentUnit(game.Comment); !comment.empty()) units.push_back(std::move(comment));
    const bool blackFirst = game.StartPosition.size() > 32 && game.StartPosition[32] != 'w';
    // Black's move takes its number first, and after a comment or a
    // variation, so that it reads on its own.
    bool numberBlack = true;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::size_t ply = i + (blackFirst ? 1 : 0);
        const std::string number = std::to_string(ply / 2 + 1);
        std::string unit = ply % 2 == 0  ? number + ". " + moves[i]
                           : numberBlack ? number + "... " + moves[i]
                                         : moves[i];
        numberBlack = false;
        if (i >= game.Notes.size()) {
            units.push_back(std::move(unit));
            continue;
        }
        const MoveNotes& notes = game.Notes[i];
        if (IsMoveSuffix(notes.Suffix)) unit += notes.Suffix;
        units.push_back(std::move(unit));
        if (std::string comment = CommentUnit(notes.Comment); !comment.empty()) {
            units.push_back(std::move(comment));
            numberBlack = true;
        }
        for (const std::string& variation : notes.Variations) {
            if (!IsWholeVariation(variation)) continue;
            units.push_back("(" + variation + ")");
            numberBlack = true;
        }
    }
    units.push_back(result);
    return text + WrappedMovetext(units);
}

}  // namespace korvel
