#include "game/flow.h"

#include <algorithm>
#include <ctime>

#include "engine/generator.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/random.h"
#include "game/clocks.h"
#include "game/draws.h"
#include "game/drawoffer.h"
#include "game/movelist.h"
#include "search/levels.h"
#include "search/sort.h"
#include "search/think.h"
#include "tables/probe.h"
#include "files/gameboard.h"
#include "files/book.h"
#include "notation/codepage.h"
#include "files/durablefile.h"
#include "notation/gamecheck.h"
#include "files/gamefile.h"

namespace korvel {

std::string AppDir;
std::string GamesRoot;
bool Thinking;

std::string GamesFolderRoot() { return GamesRoot.empty() ? AppDir : GamesRoot; }

GameFlow::GameFlow(GameView& view)
    : view_(view),
      gamePath_(std::make_unique<GamePath>()),
      runner_([&view](std::function<void()> task) { view.PostToGame(std::move(task)); }),
      reviewRunner_([&view](std::function<void()> task) { view.PostToGame(std::move(task)); }) {}

GameFlow::~GameFlow() {
    CancelReview();
    CancelSearch();
}

void GameFlow::StartSearch(SearchTask task, const Position& root, const SearchOptions& options, SearchEnd onEnd) {
    // The search thread reads the game's path: none may run while it is
    // filled again.
    runner_.Cancel();
    SearchOptions withGame = options;
    // Only the selective search finds several best lines side by side.
    withGame.Kind = classicEngine_ && options.Lines == 1 ? SearchKind::Classic : SearchKind::Selective;
    withGame.Tables = tables_.get();
    withGame.Game = nullptr;
    // A draw offer is searched from the position after the forced moves, not
    // from the one at the end of the path.
    if (!Game.empty() && task != SearchTask::DrawOffer) {
        FillGamePathFromRecord(GamePly, drawRules_, *gamePath_);
        withGame.Game = gamePath_.get();
    }
    Thinking = true;
    task_ = task;
    runner_.Start(
        root, withGame, [this](const SearchReport& report) { view_.SearchLine(report); },
        [this, task, onEnd = std::move(onEnd)](const SearchRunner::Result& result) {
            Thinking = false;
            SearchOutcome outcome;
            outcome.Task = task;
            outcome.Found = result.Found;
            outcome.BestMove = result.BestMove;
            if (onEnd) onEnd(result, outcome);
            view_.SearchEnded(outcome);
        });
}

bool GameFlow::LoadTables(const std::vector<std::filesystem::path>& folders) {
    // The analysis probes the tables as the searches do.
    if (runner_.Running() || reviewRunner_.Running()) return false;
    tables_ = std::make_unique<tables::TableSet>(folders);
    if (tables_->Pieces() == 0 && tables_->Problems().empty()) tables_.reset();
    return true;
}

const tables::TableSet* GameFlow::Tables() const { return tables_.get(); }

void GameFlow::CancelSearch() {
    runner_.Cancel();
    Thinking = false;
}

SearchOptions GameFlow::MoveOptions() const {
    SearchOptions options;
    options.Threads = threads_;
    options.MaxDepth = MaxDepth;
    // A level is the selective search's, whichever engine was chosen.
    const SearchKind kind = classicEngine_ && level_ == FullStrength ? SearchKind::Classic : SearchKind::Selective;
    options.TimeBudgetMs = MoveTimeBudget(kind, ClockSide == 0 ? WhiteClock : BlackClock);
    return options;
}

// ---------------------------------------------------------------------------
// New, opened and saved games

BookOpeningResult GameFlow::NewGame(const GameSettings& chosen) {
    CancelSearch();
    SaveGameIfAny(GamesFolderRoot());  // a file error stops the new game here
    CancelReview();
    review_ = {};

    ComputerSide = chosen.ComputerSide;
    ControlMode = chosen.ControlMode;
    TimeMinutes = chosen.TimeMinutes;
    IncrementSeconds = std::clamp(chosen.IncrementSeconds, 0, MaxIncrementSeconds);
    MaxDepth = chosen.MaxDepth;
    PlayerName = chosen.PlayerName;
    RandomOpening = chosen.RandomOpening;
    classicEngine_ = chosen.ClassicEngine;
    level_ = IsLevel(chosen.Level) ? chosen.Level : FullStrength;
    levelSeed_ = RandomSource::ClockSeed();
    if (ControlMode == 1) MaxDepth = 99;

    SetStartPosition();
    BookOpeningResult opening;
    if (RandomOpening == 1) {
        int line = 0;
        const BookPlayResult played = PlayRandomOpening(&line);
        // The game goes on from where the line stopped; the broken line is
        // named so that the book can be mended.
        if (!played.ok) opening = {false, line + 1, played.fault, played.badToken};
    }
    StartPosition = PositionToString();
    GenerateMoves(0);

    WhiteClock = StartingClock();
    BlackClock = StartingClock();
    StartRecord(BlackClock, WhiteClock);
    Thinking = false;
    recordOnDisk_ = false;
    playersTagged_ = false;
    StartGameShown();
    KeepForRecovery();
    return opening;
}

void GameFlow::OpenGame(const GameFile& game) {
    CancelSearch();
    SaveGameIfAny(GamesFolderRoot());  // a file error stops here and the old game stays
    TakeSettingsOf(game);
    StartOpenedGame(game);
}

void GameFlow::OpenRecoveredGame(const RecoveredGame& recovered, bool onDisk) {
    SaveGameIfAny(GamesFolderRoot());
    TakeSettingsOf(recovered.read.Game);
    const std::int32_t clocks[2] = {recovered.whiteClock, recovered.blackClock};
    StartOpenedGame(recovered.read.Game, recovered.hasClocks ? clocks : nullptr);
    // Not kept anywhere else: the game is auto-saved when it is left.
    if (!onDisk) recordOnDisk_ = false;
}

void GameFlow::TakeSettingsOf(const GameFile& game) {
    if (game.HasSettings) {
        ComputerSide = game.ComputerSide;
        ControlMode = game.ControlMode;
        TimeMinutes = game.TimeMinutes;
        MaxDepth = game.MaxDepth;
        PlayerName = Windows1251ToUtf8(game.PlayerName);
        playersTagged_ = false;
    } else {
        // PDN names no side for the computer: two players at the board,
        // under the control in force, until a take-over says otherwise, at
        // the level the game was played at when it says.
        ComputerSide = 2;
        if (const int level = PdnLevel(game); level >= 0) level_ = level;
        // Its clocks, when they are of a kind kept here; else the control in
        // force.
        std::int32_t minutes = 0, increment = 0;
        playersTagged_ = true;
        taggedWhite_.clear();
        taggedBlack_.clear();
        for (const PdnTag& tag : game.Tags) {
            const std::string value = tag.Value == "?" ? std::string() : tag.Value;
            if (EqualsIgnoringCase(tag.Name, "White")) taggedWhite_ = value;
            if (EqualsIgnoringCase(tag.Name, "Black")) taggedBlack_ = value;
            if (EqualsIgnoringCase(tag.Name, "TimeControl") && ReadTimeControl(tag.Value, minutes, increment)) {
                ControlMode = 1;
                TimeMinutes = minutes;
                IncrementSeconds = increment;
            }
        }
    }
    if (ControlMode == 1) MaxDepth = 99;
}

void GameFlow::StartOpenedGame(const GameFile& game, const std::int32_t* clocks) {
    // A game file keeps no clocks: both sides start afresh, and the clocks
    // begin with the next move, as in a new game. A recovered game goes on
    // with the time it had.
    WhiteClock = clocks != nullptr ? clocks[0] : StartingClock();
    BlackClock = clocks != nullptr ? clocks[1] : StartingClock();
    LoadGameRecord(game, BlackClock, WhiteClock);
    GenerateMoves(0);
    // An annotated PDN game brings its analysis along.
    CancelReview();
    review_ = ReviewOfPdnGame(game);
    CutReview(GameLength);
    // A game that ended in the file, or ends by the rules where it stops,
    // opens ended.
    GameResult = game.Result;
    GameResult = JudgePresent();
    // A game kept with its clocks comes back lost on time when the side to
    // move had no time left.
    if (!Finished() && clocks != nullptr && lossOnTime_ && ClockFlagged(SideToMove))
        GameResult = {SideToMove == 0 ? GameEnd::BlackWins : GameEnd::WhiteWins, EndReason::OutOfTime};
    recordOnDisk_ = true;
    StartGameShown();
    KeepForRecovery();
    // A game that was over when it was saved is over now: the player is told
    // so, and the computer has nothing to play.
    if (Finished()) EndGame(true);
}

// What a new and an opened game share once the record and the position
// stand: nobody's clock runs and the view starts afresh.
void GameFlow::StartGameShown() {
    computerTakesOver_ = false;
    clockHeld_ = false;
    presentClockRunning_ = false;
    SetClockRunning(false);
    view_.GameStarted();
    view_.ClocksChanged();
    view_.RecordStepsChanged();
    // A game that ended stopped the computer's turns; this one gets them.
    view_.ComputerTurns(true);
}

PdnHeader GameFlow::GamePdnHeader() const {
    PdnHeader header = PdnHeaderFor(PlayerName, ComputerSide, std::time(nullptr), level_);
    if (ControlMode == 1) header.TimeControl = TimeControlText(TimeMinutes, IncrementSeconds);
    return header;
}

GamePlayers GameFlow::Players() const {
    GamePlayers players;
    if (playersTagged_) {
        players.White = taggedWhite_;
        players.Black = taggedBlack_;
        return players;
    }
    players.ComputerWhite = ComputerSide == 0;
    players.ComputerBlack = ComputerSide == 1;
    if (!players.ComputerWhite) players.White = PlayerName;
    if (!players.ComputerBlack) players.Black = PlayerName;
    return players;
}

void GameFlow::SaveGameTo(const std::string& path) const {
    const PdnHeader header = GamePdnHeader();
    // The analysis goes along in PDN; a .kvg file has no place for it.
    if (HasReview() && IsPdnFileName(path)) {
        WriteFileAtomically(path, AnnotatedPdnText(RecordedGame(), header, review_));
        return;
    }
    SaveGameAs(path, Utf8ToWindows1251(PlayerName), header);
}

std::string GameFlow::SaveGameIfAny(const std::string& folder) const {
    if (GameLength == 0 || recordOnDisk_) return {};
    return AutoSaveGame(folder, Utf8ToWindows1251(PlayerName));
}

std::string GameFlow::EndOfProgram(const std::string& folder) {
    CancelReview();
    CancelSearch();
    const std::string saved = SaveGameIfAny(folder);  // a failure keeps the recovery file
    recovery_.Remove();
    return saved;
}

void GameFlow::EndOfProgramSavingTo(const std::string& path) {
    SaveGameTo(path);
    recovery_.Remove();
}

void GameFlow::KeepForRecovery() {
    try {
        recovery_.Write(GamesFolderRoot(),
                        RecoveryText(GameFileText(Utf8ToWindows1251(PlayerName)), WhiteClock, BlackClock));
        recoveryFailing_ = false;
    } catch (const IoError& error) {
        // The game itself goes on; the player hears of it once, not at
        // every move. Marked before the view is told: while its box is
        // open the computer may move and fail again.
        const bool told = recoveryFailing_;
        recoveryFailing_ = true;
        if (!told) view_.RecoveryFailed(error.what());
    }
}

// ---------------------------------------------------------------------------
// Moves

void GameFlow::ApplyMove(const Move& m) {
    // While the record is analysed it stays as it is.
    if (ShowsEnd() || Reviewing()) return;
    const std::int32_t k = GamePly;
    // The mover's clock runs up to the move, not just to its last tick: a
    // side that moves within a tick has used time all the same, and one
    // whose time ran out before the move has lost instead of moving.
    if (clockRunning_) {
        ChargeClock();
        view_.ClocksChanged();
        if (EndIfFlagged()) return;
    }
    // A take-over is used up by the move it made.
    computerTakesOver_ = false;
    const std::uint8_t mover = SideToMove;
    MakeMove(m);
    // Kept in the record with the clocks after the move; a move already
    // recorded brings its own clocks back below.
    AddIncrement(mover);
    const bool cut = RecordPly(m, BlackClock, WhiteClock);
    if (cut) {
        recordOnDisk_ = false;
        const bool reviewCut = HasReview();
        CutReview(k);
        view_.MoveListCut(k);
        view_.MoveListAdded(MoveListLine(k + 1, m));
        if (reviewCut) view_.ReviewChanged(0);
    }
    view_.MoveListCurrent(k + 1);
    if (!cut) {
        // The recorded move was played again: a step forward through the
        // record, with the clocks it holds.
        WhiteClock = GamePly == GameLength ? presentWhiteClock_ : Game[GamePly].WhiteClock;
        BlackClock = GamePly == GameLength ? presentBlackClock_ : Game[GamePly].BlackClock;
        view_.ClocksChanged();
    }

    GenerateMoves(0);
    view_.PositionChanged();
    view_.RecordStepsChanged();
    // On disk before anything else may happen, an end-of-game box included;
    // after the view is told, so that a box about a failed write finds it
    // showing the move.
    if (cut) KeepForRecovery();
    // A new last ply is judged; replaying the record's last move comes back
    // to the end the game had there.
    if (GamePly == GameLength) GameResult = JudgePresent();
    if (ShowsEnd()) {
        EndGame();
        return;
    }
    // Further back in the record the clocks stand still.
    if (GamePly < GameLength) return;
    StartClock(SideToMove);
    SetClockRunning(true);
}

GameOutcome GameFlow::JudgePresent() const {
    const EndReason draw = drawRules_ ? DrawInRecord(GameLength) : EndReason::None;
    return JudgeResult(GameResult, MoveListEnd[0] != 0, SideToMove, draw);
}

void GameFlow::EndGame(bool opened) {
    presentClockRunning_ = false;
    view_.ComputerTurns(false);
    SetClockRunning(false);
    if (opened)
        view_.OpenedGameEnded(GameResult);
    else
        view_.GameEnded(GameResult);
}

bool GameFlow::EndIfFlagged() {
    if (!lossOnTime_ || !clockRunning_ || GamePly != GameLength || !ClockFlagged(ClockSide)) return false;
    GameResult = {ClockSide == 0 ? GameEnd::BlackWins : GameEnd::WhiteWins, EndReason::OutOfTime};
    // The flag falls at zero; what a late tick found past it is no time the
    // side had.
    (ClockSide == 0 ? WhiteClock : BlackClock) = 0;
    view_.ClocksChanged();
    // The computer's move would come too late: its end plays nothing on a
    // game that has ended.
    if (Thinking && task_ == SearchTask::ComputerMove) Stop();
    EndGame();
    return true;
}

// ---------------------------------------------------------------------------
// Draw rules, resignation and draws by agreement

void GameFlow::SetDrawRules(bool on) {
    drawRules_ = on;
    const bool drawnByRules = GameResult.End == GameEnd::Draw && IsRuleReason(GameResult.Reason);
    if (on || !drawnByRules) return;
    GameResult = {};
    view_.ComputerTurns(true);
}

void GameFlow::SetLossOnTime(bool on) {
    lossOnTime_ = on;
    if (on || GameResult.Reason != EndReason::OutOfTime) return;
    GameResult = {};
    view_.ComputerTurns(true);
}

bool GameFlow::Resign() {
    if (Thinking || Reviewing() || Finished()) return false;
    ShowRecordedPly(GameLength);
    const std::uint8_t loser = ComputerSide == 2 ? SideToMove : static_cast<std::uint8_t>(1 - ComputerSide);
    GameResult = {loser == 0 ? GameEnd::BlackWins : GameEnd::WhiteWins, EndReason::Resigned};
    EndGame();
    return true;
}

bool GameFlow::StartDrawOffer() {
    if (Thinking || Reviewing() || Finished() || ComputerSide == 2) return false;
    ShowRecordedPly(GameLength);
    const DrawOfferRoot offer = DrawOfferRootFor(GameBoard, ComputerSide, runner_.SearchWorker());
    const std::int32_t length = GameLength;
    StartSearch(SearchTask::DrawOffer, offer.Root, DrawOfferOptions(),
                [this, offer, length](const SearchRunner::Result& result, SearchOutcome& outcome) {
                    // Only the game the offer was made in can end by it.
                    if (Finished() || GameLength != length) return;
                    if (!AcceptsDraw(DrawOfferScore(offer, result.Scored, result.Score))) return;
                    outcome.DrawAccepted = true;
                    ShowRecordedPly(GameLength);
                    GameResult = {GameEnd::Draw, EndReason::Agreed};
                    EndGame();
                });
    return true;
}

bool GameFlow::AgreeDraw() {
    if (Thinking || Reviewing() || Finished() || ComputerSide != 2) return false;
    ShowRecordedPly(GameLength);
    GameResult = {GameEnd::Draw, EndReason::Agreed};
    EndGame();
    return true;
}

// ---------------------------------------------------------------------------
// The computer's turns and analysis

bool GameFlow::ComputerToMove() const {
    if (ComputerSide != SideToMove || Thinking || Reviewing() || ShowsEnd()) return false;
    // Inside the record the computer does not take its turn by itself: the
    // player is looking at the game.
    if (!computerTakesOver_ && GamePly < GameLength) return false;
    // A side without a legal move has lost; there is nothing to think about
    // and nothing may be played.
    return CountLegalMoves() != 0;
}

bool GameFlow::StartComputerMove() {
    if (!ComputerToMove()) return false;
    const std::uint64_t key = HashKey;
    const std::int32_t ply = GamePly, length = GameLength;
    SearchOptions options = MoveOptions();
    options.Level = level_;
    options.LevelSeed = levelSeed_;
    StartSearch(SearchTask::ComputerMove, GameBoard, options,
                [this, key, ply, length](const SearchRunner::Result& result, SearchOutcome&) {
                    // The move belongs to the position it was searched in.
                    if (!result.Found || HashKey != key || GamePly != ply || GameLength != length) return;
                    if (ComputerSide != SideToMove || ShowsEnd()) return;
                    ApplyMove(result.BestMove);
                });
    return true;
}

bool GameFlow::StartAnalysis() {
    if (Thinking || Reviewing()) return false;
    SearchOptions options = MoveOptions();
    options.Analysis = true;
    options.Lines = analysisLines_;
    StartSearch(SearchTask::Analysis, GameBoard, options, nullptr);
    return true;
}

void GameFlow::SetAnalysisLines(int lines) {
    lines = std::clamp(lines, 1, MaxLines);
    if (lines == analysisLines_) return;
    analysisLines_ = lines;
    if (!Analysing()) return;
    // Its lines so far are of the old count: silent from here.
    CancelSearch();
    StartAnalysis();
    view_.AnalysisMoved();
}

void GameFlow::Stop() { runner_.Stop(); }

void GameFlow::TakeOver() {
    ComputerSide = SideToMove;
    computerTakesOver_ = true;
}

// ---------------------------------------------------------------------------
// Stepping through the record

void GameFlow::ShowRecordedPly(std::int32_t ply) {
    // The analysis follows the board; any other search keeps it where it is.
    const bool following = Analysing();
    if (Thinking && !following) return;
    ply = std::clamp(ply, 0, GameLength);
    if (ply == GamePly) return;
    // Its late lines are silent from here: they are of the position left.
    if (following) CancelSearch();
    if (GamePly == GameLength) {
        // Leaving the game's present: its clocks wait here for the way back.
        presentWhiteClock_ = WhiteClock;
        presentBlackClock_ = BlackClock;
        presentClockRunning_ = clockRunning_;
    }
    SetClockRunning(false);
    computerTakesOver_ = false;

    GamePly = ply;
    SetPosition(Game[ply].Position);
    GenerateMoves(0);
    const bool present = ply == GameLength;
    WhiteClock = present ? presentWhiteClock_ : Game[ply].WhiteClock;
    BlackClock = present ? presentBlackClock_ : Game[ply].BlackClock;
    view_.ClocksChanged();
    view_.PositionChanged();
    view_.MoveListCurrent(ply);
    view_.RecordStepsChanged();

    if (present && presentClockRunning_) {
        StartClock(SideToMove);
        SetClockRunning(true);
    }
    // The end of a game stopped the computer's turns; play may go on from
    // an earlier position, and the turn itself knows when to wait.
    view_.ComputerTurns(true);
    if (following) {
        // A position without a move ends it at once, as its first search would.
        StartAnalysis();
        view_.AnalysisMoved();
    }
}

void GameFlow::TakeBack() {
    CancelSearch();
    const bool playersTurn = ComputerSide != 2 && SideToMove != ComputerSide;
    ShowRecordedPly(GamePly - (playersTurn ? 2 : 1));
}

// ---------------------------------------------------------------------------
// Clocks

void GameFlow::ClockTick() {
    // A tick already queued when the clock stopped charges nothing.
    if (!clockRunning_) return;
    ChargeClock();
    view_.ClocksChanged();
    EndIfFlagged();
}

void GameFlow::HoldClock() {
    if (!clockRunning_) return;
    ChargeClock();
    view_.ClocksChanged();
    SetClockRunning(false);
    clockHeld_ = true;
}

void GameFlow::ResumeClock() {
    if (!clockHeld_) return;
    clockHeld_ = false;
    StartClock(ClockSide);
    SetClockRunning(true);
}

void GameFlow::SetClockRunning(bool running) {
    clockRunning_ = running;
    view_.ClockRunning(running);
}

}  // namespace korvel
