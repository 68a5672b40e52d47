// The analysis in PDN, as the online draughts site writes it:
//   12. c3-d4?! {[%eval 0.35]} (12. a3-b4 f6-g5 13. ...)
// After each move its judgement as the move's suffix, White's score of the
// position after it in men with two decimals (a win "#N", N moves of the
// winner to the end, "#-N" for Black), and for a marked move the better
// line as the first variation. The score before the first move stands in a
// comment before it, so that the first move is judged again when read.
#include <charconv>
#include <cstdlib>
#include <optional>

#include "engine/move.h"
#include "engine/position.h"
#include "notation/gamecheck.h"
#include "notation/pdnmove.h"
#include "notation/pdnvariation.h"
#include "review/review.h"
#include "search/think.h"

namespace korvel {

namespace {

constexpr std::string_view EvalCommand = "[%eval ";
// The better line a file shows: enough moves to see the point of it.
constexpr std::size_t MostVariationPlies = 12;

// The score of an [%eval] command's value, or none when it is not one.
std::optional<std::int32_t> ReadEval(std::string_view value) {
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') {
        value.remove_prefix(1);
        const bool black = !value.empty() && value.front() == '-';
        if (black) value.remove_prefix(1);
        int moves = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), moves);
        if (error != std::errc() || end != value.data() + value.size() || moves < 0 || moves > 1000)
            return std::nullopt;
        const std::int32_t score = WinScore - std::max(0, 2 * moves - 1);
        return black ? -score : score;
    }
    if (value.front() == '+') value.remove_prefix(1);
    double men = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), men);
    if (error != std::errc() || end != value.data() + value.size() || !(men > -80 && men < 80)) return std::nullopt;
    return static_cast<std::int32_t>(men < 0 ? men * 100 - 0.5 : men * 100 + 0.5);
}

// The first [%eval] of a comment.
std::optional<std::int32_t> EvalOfComment(std::string_view comment) {
    const std::size_t at = comment.find(EvalCommand);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t start = at + EvalCommand.size();
    while (start < comment.size() && comment[start] == ' ') ++start;
    const std::size_t end = comment.find(']', start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view value = comment.substr(start, end - start);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    return ReadEval(value);
}

// The comment with every [%eval] taken out and this one first.
std::string CommentWithEval(std::string_view comment, std::int32_t whiteScore) {
    std::string rest;
    while (true) {
        const std::size_t at = comment.find(EvalCommand);
        const std::size_t end = at == std::string_view::npos ? at : comment.find(']', at);
        if (end == std::string_view::npos) break;
        rest += comment.substr(0, at);
        comment.remove_prefix(end + 1);
    }
    rest += comment;
    const std::string_view kept = Trimmed(rest);
    std::string out(EvalCommand);
    out += EvalText(whiteScore);
    out += ']';
    if (!kept.empty()) {
        out += ' ';
        out += kept;
    }
    return out;
}

// The legal move among a position's legal moves that m stands for, or nullptr.
const Move* FindLegal(const std::vector<Move>& legal, const Move& m) {
    for (const Move& candidate : legal)
        if (SameMove(candidate, m)) return &candidate;
    return nullptr;
}

MoveMark MarkOfSuffix(std::string_view suffix) {
    if (suffix == "??") return MoveMark::Blunder;
    if (suffix == "?") return MoveMark::Mistake;
    if (suffix == "?!") return MoveMark::Inaccuracy;
    if (suffix == "!" || suffix == "!!") return MoveMark::Only;
    return MoveMark::None;
}

bool MarksAMistake(MoveMark mark) {
    return mark == MoveMark::Inaccuracy || mark == MoveMark::Mistake || mark == MoveMark::Blunder;
}

int FirstPly(const GameFile& game) { return game.StartPosition.size() > 32 && game.StartPosition[32] == 'b' ? 1 : 0; }

}  // namespace

std::string EvalText(std::int32_t whiteScore) {
    if (whiteScore >= MateBand || whiteScore <= -MateBand) {
        const int plies = WinScore - std::abs(whiteScore);
        const int moves = std::max(1, (plies + 1) / 2);
        std::string text = whiteScore > 0 ? "#" : "#-";
        text += std::to_string(moves);
        return text;
    }
    // Digits by hand: printf's decimal point follows the locale.
    const int magnitude = std::abs(whiteScore);
    const int hundredths = magnitude % 100;
    std::string text = whiteScore < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += hundredths < 10 ? ".0" : ".";
    text += std::to_string(hundredths);
    return text;
}

std::string AnnotatedPdnText(const GameFile& game, const PdnHeader& header, const GameReview& review) {
    GameFile annotated = game;
    annotated.Notes.resize(game.Moves.size());
    const std::size_t plies = std::min(review.Plies.size(), game.Moves.size());
    // A start the writer refuses is refused below, with its reason.
    if (CheckPositionText(game.StartPosition).empty()) {
        ReplayBoard board;
        board.SetPosition(game.StartPosition);
        std::vector<Move> legal;
        for (std::size_t k = 0; k < plies; ++k) {
            const PlyReview& ply = review.Plies[k];
            if (ply.Analysed) {
                MoveNotes& notes = annotated.Notes[k];
                if (k == 0) annotated.Comment = CommentWithEval(annotated.Comment, ply.Before);
                // The analysis judges anew the marks it writes itself; a
                // judgement it never makes ("!!", "!?") is the annotator's,
                // and stays where the analysis found nothing to mark.
                if (ply.Mark != MoveMark::None || MarkSuffix(MarkOfSuffix(notes.Suffix)) == notes.Suffix)
                    notes.Suffix = MarkSuffix(ply.Mark);
                notes.Comment = CommentWithEval(notes.Comment, ply.After);
                if (MarksAMistake(ply.Mark) && !ply.BestLine.empty() &&
                    !SameMove(ply.BestLine.front(), game.Moves[k])) {
                    std::string better =
                        PdnLineText(board, ply.BestLine, static_cast<int>(k) + FirstPly(game), MostVariationPlies);
                    if (!better.empty()) {
                        std::erase(notes.Variations, better);
                        notes.Variations.insert(notes.Variations.begin(), std::move(better));
                    }
                }
            }
            if (!board.ListLegalMoves(legal)) break;
            const Move* played = FindLegal(legal, game.Moves[k]);
            if (played == nullptr) break;  // the writer names the move
            const Move m = *played;
            board.Play(m);
        }
    }
    return PdnText(annotated, header, game.Tags);
}

GameReview ReviewOfPdnGame(const GameFile& game) {
    GameReview review;
    review.Plies.resize(game.Moves.size());
    std::optional<std::int32_t> before = EvalOfComment(game.Comment);
    const bool startOk = CheckPositionText(game.StartPosition).empty();
    ReplayBoard board;
    if (startOk) board.SetPosition(game.StartPosition);
    std::vector<Move> legal;
    for (std::size_t k = 0; k < game.Moves.size(); ++k) {
        const MoveNotes* notes = k < game.Notes.size() ? &game.Notes[k] : nullptr;
        const std::optional<std::int32_t> after = notes ? EvalOfComment(notes->Comment) : std::nullopt;
        PlyReview& ply = review.Plies[k];
        if (notes) ply.Mark = MarkOfSuffix(notes->Suffix);
        if (before && after) {
            ply.Analysed = true;
            ply.Before = *before;
            ply.After = *after;
        }
        if (startOk && notes && MarksAMistake(ply.Mark) && !notes->Variations.empty()) {
            ply.BestLine = ReadVariation(board, notes->Variations.front()).Moves;
            if (!ply.BestLine.empty()) ply.Best = ply.BestLine.front();
        }
        before = after;
        if (!startOk || !board.ListLegalMoves(legal)) continue;
        const Move* played = FindLegal(legal, game.Moves[k]);
        if (played == nullptr) break;
        const Move m = *played;
        board.Play(m);
    }
    Summarise(review, FirstPly(game) == 0);
    return review;
}

}  // namespace korvel
