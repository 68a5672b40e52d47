// A game and its flow, apart from any window: playing moves into the record,
// stepping through the record, whose turn it is, the clocks, new and opened
// games, saving.
//
// A GameFlow is one game: it owns the position shown with its moves, the
// record (files/record.h), the settings (settings.h) and the clocks
// (clocks.h), and tells its GameView of every change; the view reads them
// back through the flow. Two flows are two games that never meet. Its
// searches (the computer's move, analysis, a hint, a draw offer) run one at a
// time on a thread of their own (searchrunner.h), on a copy of the position;
// their lines and their end come back through the view's PostToGame, and only
// then does the game act on them. Every call, those tasks included, belongs on
// the game's one thread; Stop alone may come from anywhere. While a search
// runs, Thinking() is true, and the calls that would change the position
// refuse or cancel it first, as each says.
//
// No game is lost: after every ply and every new or opened game the record
// is written whole to the flow's recovery file (files/recovery.h), which
// only EndOfProgram removes, after the auto-save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/generator.h"
#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "engine/random.h"
#include "files/book.h"
#include "files/grown_book.h"
#include "files/record.h"
#include "files/recovery.h"
#include "game/clocks.h"
#include "game/gamenotes.h"
#include "game/reviewrunner.h"
#include "game/searchrunner.h"
#include "game/settings.h"
#include "game/view.h"
#include "notation/gamedata.h"
#include "notation/pdn.h"
#include "search/options.h"
#include "search/think.h"
#include "threads/pool.h"

namespace korvel::tables {
class TableSet;
}

namespace korvel {

// What became of the book opening of a new game.
struct BookOpeningResult {
    bool ok = true;
    int line = 0;  // 1-based line of the book
    BookFault fault = BookFault::None;
    std::string badToken;  // the token the line stopped before
};

// A hint's time budget when no depth is chosen (time control, or two players
// at the board): the search stops by then and begins no iteration after a
// third of it.
constexpr std::int32_t HintBudgetMs = 2000;

// How hard the analysis of a game searches each position: Depth plies, or
// TimeMs milliseconds when Depth is 0 (DefaultReviewTimeMs: review.h).
struct ReviewStrength {
    std::int32_t TimeMs = DefaultReviewTimeMs;
    std::int32_t Depth = 0;
};

// Where a game finds the program's data and keeps its games.
struct GameFolders {
    // Folder the program's data is found in (the book and the pictures).
    std::string Data;
    // Folder whose games/ receives the saved games; Data when empty.
    std::string GamesRoot;
    // The folder whose games/ receives the saved games.
    const std::string& GamesFolderRoot() const { return GamesRoot.empty() ? Data : GamesRoot; }
};

// Who plays whom: the names the game's PDN tags give the sides (UTF-8; empty
// when unknown or "?"), the White and Black tags of an opened PDN game, else
// the player's name on the player's side or sides; and which side the
// computer plays in a game started or opened here.
struct GamePlayers {
    std::string White;
    std::string Black;
    bool ComputerWhite = false;
    bool ComputerBlack = false;
};

class GameFlow {
public:
    explicit GameFlow(GameView& view, GameFolders folders = {});
    ~GameFlow();
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // A new game under the chosen settings, from the initial position or a
    // random book line. A running search is cancelled (its move is never
    // played). The game left behind is auto-saved first; when that
    // fails (IoError) nothing has changed.
    BookOpeningResult NewGame(const GameSettings& chosen);
    // A game read and checked from a file, shown at its last ply, where the
    // computer takes its turn when it is its side's. A game that is over
    // there ends at once (OpenedGameEnded). A PDN game's TimeControl tag,
    // when the clocks here can keep it, is the game's time control. A
    // running search is cancelled.
    // The game left behind is
    // auto-saved first; when that fails (IoError) nothing has changed. The
    // opened game is on disk already: it is auto-saved only once a ply has
    // changed its record.
    void OpenGame(const GameFile& game);
    // A game a crashed run left behind (recovery.h), opened as OpenGame
    // opens a file, with the settings and, when the file kept them, the
    // clocks it had (a side to move with none left has lost on time, under
    // that rule). onDisk: it is kept as an auto-save already.
    void OpenRecoveredGame(const RecoveredGame& recovered, bool onDisk);
    // A game from a position set up on the board or pasted in (a position
    // string), under the settings in force, started as an opened game is:
    // the computer takes its turn when it is its side's. A position
    // that cannot start a game is refused with its fault, and nothing
    // changes. A running search is cancelled. The game left behind is
    // auto-saved first; when that fails (IoError) nothing else has changed.
    PositionCheck StartFromPosition(const std::string& position);
    // Writes the game to path, PDN for a .pdn name, else .kvg. Throws on a
    // file error, leaving any file at path as it was.
    void SaveGameTo(const std::string& path) const;
    // Adds the game at the end of the PDN file at path, its games kept
    // (AppendPdnGame, which says what it throws).
    void AppendGameTo(const std::string& path) const;
    // The whole game as PDN, with the tags a saved PDN file gets.
    std::string GamePdnText() const;
    // The FEN of the position shown.
    std::string ShownFen() const;
    // Auto-saves the game beneath folder (its games folder) when it holds a
    // ply that is on disk nowhere else; returns the file written, or "" when
    // there was nothing to save. Throws IoError.
    std::string SaveGameIfAny(const std::string& folder) const;
    // The program ends normally: a running search is cancelled, and the game
    // is auto-saved beneath folder as
    // by SaveGameIfAny, then the recovery file is removed. Returns the file
    // written or "". Throws IoError and keeps the recovery file when the
    // save fails, so that the next start still finds the game.
    std::string EndOfProgram();
    std::string EndOfProgram(const std::string& folder);
    // The program ends with the game saved to path, a place the player
    // chose, then the recovery file removed. Throws as SaveGameTo does, and
    // keeps the recovery file then.
    void EndOfProgramSavingTo(const std::string& path);

    // Plays m, a legal move of the position shown: the record keeps or is
    // cut, the game may end (a side without a move, or a draw by the rules),
    // and the clocks change hands, the mover's with the increment. A mover
    // whose clock ran out loses instead (SetLossOnTime). Refused where the
    // game has ended.
    void ApplyMove(const Move& m);

    // The game as it stands, for the view to read.
    const GameRecord& Record() const { return record_; }
    // The position shown, and its legal moves in the generator's order.
    const Position& Shown() const { return *shown_; }
    std::span<const Move> LegalMoves() const;
    const GameSettings& Settings() const { return settings_; }
    const GameClocks& Clocks() const { return clocks_; }
    // A search of the game runs: from the start of every search the flow
    // starts until its end is delivered or it is cancelled.
    bool Thinking() const { return thinking_; }
    const GameFolders& Folders() const { return folders_; }
    void SetFolders(const GameFolders& folders) { folders_ = folders; }
    // The game's opening book, from which a new game may start (book.h):
    // read from path, or given whole.
    BookReadResult LoadBook(const std::string& path) { return ReadBook(path, book_); }
    void SetBook(const OpeningBook& book) { book_ = book; }
    // Seeds the random openings' source: a fixed seed draws fixed lines.
    void SeedRandomOpenings(std::uint64_t seed) { openingRandom_ = RandomSource(seed); }
    // The book the engine grew (files/grown_book.h), read from path in place
    // of the one before; "" when it was read, else why not, and the game
    // goes on without a grown book. With one, a random opening of the
    // selective engine is drawn from its sound moves (fly.dat's lines stay
    // the classic engine's), and the computer at full strength plays its
    // best move while the game is in it.
    std::string LoadGrownBook(const std::string& path) { return grownBook_.Read(path); }
    const GrownBook& Grown() const { return grownBook_; }
    // The record as a game file under the settings: what a .kvg file keeps,
    // and the notes, which PDN keeps.
    GameFile SavedGame() const;
    // The notes of an opened PDN game (gamenotes.h), cut with the record.
    const GameNotes& Notes() const { return notes_; }

    // The variations of ply (1 for the first move): the file's in its
    // order, then the analysis's better line unless the file's first
    // already begins with its move. A text that reads as no legal move
    // from there has no moves.
    std::vector<PlyVariation> Variations(std::int32_t ply) const;
    // Steps into a variation of ply: the record is shown at the ply before
    // it, the board at the variation after its first move. False, and
    // nothing happens, while a search runs or for a variation without a
    // legal move.
    bool EnterVariation(std::int32_t ply, int index);
    // The variation shown, or nullptr on the record.
    const ShownVariation* Variation() const { return variation_ ? &*variation_ : nullptr; }
    // Shows the position after step moves of the variation (clamped).
    void ShowVariationStep(std::int32_t step);
    // Back to the record, at the ply the variation was entered from.
    void LeaveVariation();
    // Plays m from an earlier ply shown as a new variation of the next ply,
    // the record kept whole: the variation is the file's from now on
    // (written to PDN), and shown after m. False, and nothing happens,
    // while a search runs, at the record's last ply, or for the move the
    // record holds there. Inside a variation of the file's, ApplyMove goes
    // on with it: a move at its last step adds to it, one at an earlier
    // step replaces the rest.
    bool StartVariation(const Move& m);

    // Whether the game has ended; Record().Result() says how. Play may still
    // go on from an earlier ply of the record, which cuts the end away.
    bool Finished() const { return record_.Result().End != GameEnd::None; }
    // Whether the position shown is where the game ended: nothing is played
    // on it, by the player or the computer.
    bool ShowsEnd() const { return Finished() && record_.Ply() == record_.Length(); }

    // The draw rules (draws.h), on unless turned off. Off, a game that only
    // they had ended goes on (its clocks start with the next move); on, they
    // judge from the next ply played.
    void SetDrawRules(bool on);
    bool DrawRules() const { return drawRules_; }
    // Loss on time, on unless turned off: under time control a side whose
    // clock runs out, at a tick or at its move, loses (EndReason::OutOfTime)
    // with its clock at zero, and the computer's move being searched is
    // stopped and not played.
    // Off, a clock runs on past zero and the game goes on, also one that
    // only the clock had ended (its clocks start with the next move).
    void SetLossOnTime(bool on);
    bool LossOnTime() const { return lossOnTime_; }

    // Who plays whom in the game shown.
    GamePlayers Players() const;

    // The player gives the game up at its last ply, which is shown: the
    // computer's side wins, or between two people the side to move loses.
    // False, and nothing happens, after the end or while a search runs.
    bool Resign();
    // The player offers the computer a draw at the game's last ply, which is
    // then shown: the computer weighs it in a search (drawoffer.h), whose end
    // says whether it accepted, and the game has then ended drawn. False, and
    // nothing happens, when nobody is the computer, after the end or while a
    // search runs.
    bool StartDrawOffer();
    // Two people agree to a draw at the game's last ply, which is shown. False,
    // and nothing happens, against the computer, after the end or while a
    // search runs.
    bool AgreeDraw();

    // Whether the computer is to take its turn now.
    bool ComputerToMove() const;
    // Starts the search for the computer's move under the settings, when
    // ComputerToMove; false otherwise. At its end the move is played, if the
    // game still stands where the search began.
    bool StartComputerMove();
    // Starts an endless search of the shown position that plays nothing;
    // false while a search runs. It follows the record as it is stepped
    // through (ShowRecordedPly) until Stop ends it.
    bool StartAnalysis();
    // The best lines the analysis shows side by side (1 until set; clamped to
    // 1..MaxLines). A running analysis starts anew on its position with them
    // (the view hears AnalysisMoved). Only the analysis searches several:
    // they cost strength, and the computer's moves and hints play from one.
    void SetAnalysisLines(int lines);
    int AnalysisLines() const { return analysisLines_; }
    // The analysis of StartAnalysis runs.
    bool Analysing() const { return thinking_ && runner_.Running() && task_ == SearchTask::Analysis; }
    // Ends the running search early; it ends as by its limits, with the
    // best move so far (which the computer then plays). Safe from any thread.
    void Stop();
    // Stops the running search and waits for its thread; nothing more of it
    // arrives, and no move of it is played.
    void CancelSearch();
    // The game's search, for a look at the figures of the last one (not
    // while one runs).
    Worker& SearchWorker() { return runner_.SearchWorker(); }
    // Search threads for the computer's moves, hints and analysis (1 until
    // set); the answer to a draw offer is always searched on one.
    void SetThreads(int threads) { threads_ = threads; }
    int Threads() const { return threads_; }
    // The computer's playing level (search/levels.h), 0 full strength: the
    // New game dialog's, or a PDN game's Level tag when one is opened. Only
    // the computer's own moves play at it; hints and analysis search at full
    // strength.
    int Level() const { return level_; }
    // Opens the endgame tables of folders (ProgramTableFolders() in
    // tableverdict.h) for every search of the game from now on; no folder
    // holding tables leaves the searches without. Damaged files are left out
    // (Tables()->Problems()). False, and nothing changes, while a search
    // runs.
    bool LoadTables(const std::vector<std::filesystem::path>& folders);
    // The tables the searches probe, or nullptr.
    const tables::TableSet* Tables() const;

    // Whether the player may ask for a hint: no search runs and the side to
    // move is the player's and has a move.
    bool CanHint() const;
    // Starts a search of the shown position for the player's move, which its
    // end gives without playing it: position, record and clocks stay as they
    // are. Under depth control against the computer to the chosen depth,
    // else within HintBudgetMs. Stop ends it early with the best move so far.
    // False when CanHint is false.
    bool StartHint();
    // The computer takes the side to move, also inside the record.
    void TakeOver();

    // Shows the position after ply plies (clamped to the record), with the
    // clocks of that ply; the game's own clocks wait at its last ply.
    // Refused while a search runs, but for the analysis, which moves to the
    // position shown: the old search is cancelled, the view is told
    // (AnalysisMoved) and a new one starts there.
    void ShowRecordedPly(std::int32_t ply);
    bool CanStepBack() const { return record_.Ply() > 0; }
    // Steps back to the player's previous turn: two plies against the
    // computer when the player is to move, else one. A running search is
    // cancelled first.
    void TakeBack();
    bool CanStepForward() const { return record_.Ply() < record_.Length(); }

    // Timer tick: charges the running clock, which may run out (SetLossOnTime).
    void ClockTick();
    bool ClockIsRunning() const { return clockRunning_; }
    // Stops the running clock, charged up to now, while the player does
    // something else with the board (sets up a position); ResumeClock starts
    // it again from the time it showed, as if nothing had happened. Without
    // a running clock both do nothing; a game started meanwhile forgets the
    // held clock.
    void HoldClock();
    void ResumeClock();

    // Analyses the whole record in the background (review/review.h) at
    // strength, on the game's search threads, with the tables and the draw
    // rules in force; the view hears of its progress, of each ply learnt and
    // of its end. Meanwhile the record may be stepped through but no move is
    // played, by the player or the computer, and no other search starts.
    // False, and nothing happens, while a search or an analysis runs or the
    // record has no move.
    bool StartReview(const ReviewStrength& strength);
    // Ends the analysis soon, keeping what it learnt; its end comes as usual.
    void StopReview() { reviewRunner_.Stop(); }
    bool Reviewing() const { return reviewRunner_.Running(); }
    // Stops the analysis and waits for its thread; nothing more of it
    // arrives, and the review keeps what was learnt.
    void CancelReview() { reviewRunner_.Cancel(); }
    // The review of the record: from the last analysis, or from the opened
    // PDN game's annotations. Plies[k] is ply k + 1; it has no more plies
    // than the record. Kept while stepping through the record, cut with it
    // by a new move, replaced by a new or opened game.
    const GameReview& Review() const { return review_; }
    // Whether any ply of the record has been analysed.
    bool HasReview() const;

private:
    // The review of a record cut to its first plies.
    void CutReview(std::int32_t plies);
    bool WhiteMovesFirst() const;
    // What a search's end does to the game before the view hears of it.
    using SearchEnd = std::function<void(const SearchRunner::Result&, SearchOutcome&)>;
    // Starts searching root under options, thinking_ set until the end.
    // showLines: the view hears of its lines (not of a book move's search).
    void StartSearch(SearchTask task, const Position& root, const SearchOptions& options, SearchEnd onEnd,
                     bool showLines = true);
    // The options of the computer's move under the settings in force.
    SearchOptions MoveOptions() const;
    void TakeSettingsOf(const GameFile& game);
    // clocks: White's and Black's, or both at the start when null.
    void StartOpenedGame(const GameFile& game, const std::int32_t* clocks = nullptr);
    void StartGameShown();
    void SetClockRunning(bool running);
    // How the game stands at its last ply, which is on the board with its
    // moves in ply 0's list.
    GameOutcome JudgePresent() const;
    // Ends the game with the record's result at the last ply, which is shown; opened:
    // the game was opened so (OpenedGameEnded).
    void EndGame(bool opened = false);
    // The side to move's clock has run out: it loses, when the rule is on.
    // True when the game ended so.
    bool EndIfFlagged();
    // The header of the game's PDN text.
    PdnHeader GamePdnHeader() const;
    // The record with its notes, and the review's when there is one: the
    // game as PDN keeps it.
    std::string PdnOfRecord(const PdnHeader& header) const;

    void KeepForRecovery();

    // The player's name in the .kvg file's code page.
    std::string KvgPlayerName() const;
    // Generates the moves of the position shown.
    void GenerateShownMoves();

    GameView& view_;
    GameFolders folders_;
    GameSettings settings_;
    GameRecord record_;
    GameClocks clocks_;
    // The position shown and its move lists: the move stack is large, and a
    // flow is often on the stack.
    std::unique_ptr<Position> shown_;
    std::unique_ptr<MoveStack> moves_;
    OpeningBook book_;
    RandomSource openingRandom_{RandomSource::ClockSeed()};
    GrownBook grownBook_;
    bool thinking_ = false;
    int threads_ = 1;
    // Before the runner, whose searches read them.
    std::unique_ptr<tables::TableSet> tables_;
    // The game before the searched position, filled for each search.
    std::unique_ptr<GamePath> gamePath_;
    RecoveryFile recovery_;
    bool recoveryFailing_ = false;
    // The record is the one of an opened file, unchanged since.
    bool recordOnDisk_ = false;
    bool drawRules_ = true;
    bool lossOnTime_ = true;
    int analysisLines_ = 1;
    // The task of the search that runs, or ran last.
    SearchTask task_ = SearchTask::Analysis;
    // The White and Black tags of an opened PDN game name its players.
    bool playersTagged_ = false;
    std::string taggedWhite_;
    std::string taggedBlack_;
    // The New game dialog chose the classic search.
    bool classicEngine_ = false;
    int level_ = 0;
    // The luck of the level's choices, drawn for each new game.
    std::uint64_t levelSeed_ = 0;
    bool clockRunning_ = false;
    // The computer waits for the player inside the record; a take-over lets
    // it play the shown position all the same.
    bool computerTakesOver_ = false;
    // The clocks of the last recorded position while an earlier one is shown,
    // so that looking back neither gives nor takes time.
    std::int32_t presentWhiteClock_ = 0;
    std::int32_t presentBlackClock_ = 0;
    bool presentClockRunning_ = false;
    bool clockHeld_ = false;
    GameReview review_;
    GameNotes notes_;
    std::optional<ShownVariation> variation_;
    // Shows the record's ply on the board again, after a variation.
    void ShowRecordPosition();
    // Makes the variation index of ply the line of these moves, and shows
    // it after all of them.
    void WriteVariation(std::int32_t ply, int index, const std::vector<Move>& line);
    // The player's move inside a variation; see StartVariation.
    void ExtendVariation(const Move& m);
    // Last, so that their threads are gone before anything above goes.
    SearchRunner runner_;
    ReviewRunner reviewRunner_;
};

}  // namespace korvel
