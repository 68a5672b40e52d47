#include "game/flow.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "engine/generator.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/random.h"
#include "files/book.h"
#include "files/durablefile.h"
#include "files/gamefile.h"
#include "game/clocks.h"
#include "game/drawoffer.h"
#include "game/draws.h"
#include "game/movelist.h"
#include "notation/codepage.h"
#include "notation/gamecheck.h"
#include "search/levels.h"
#include "search/sort.h"
#include "search/think.h"
#include "tables/probe.h"

namespace korvel {

GameFlow::GameFlow(GameView& view, GameFolders folders)
    : view_(view),
      folders_(std::move(folders)),
      shown_(std::make_unique<Position>()),
      moves_(std::make_unique<MoveStack>()),
      gamePath_(std::make_unique<GamePath>()),
      runner_([&view](std::function<void()> task) { view.PostToGame(std::move(task)); }),
      reviewRunner_([&view](std::function<void()> task) { view.PostToGame(std::move(task)); }) {
    // Under the time control a game starts with, no depth holds the computer
    // back.
    settings_.MaxDepth = 99;
}

GameFlow::~GameFlow() {
    CancelReview();
    CancelSearch();
}

std::span<const Move> GameFlow::LegalMoves() const {
    return {moves_->MoveList + 1, static_cast<std::size_t>(moves_->MoveListEnd[0])};
}

void GameFlow::GenerateShownMoves() { GenerateMoves(*shown_, *moves_, 0); }

std::string GameFlow::KvgPlayerName() const { return Utf8ToWindows1251(settings_.PlayerName); }

GameFile GameFlow::SavedGame() const {
    GameFile game = RecordedGame(record_);
    game.HasSettings = true;
    game.PlayerName = KvgPlayerName();
    game.ComputerSide = ComputerSideByte(settings_.Computer);
    game.ControlMode = ControlModeByte(settings_.Control);
    game.TimeMinutes = settings_.TimeMinutes;
    game.MaxDepth = settings_.MaxDepth;
    notes_.WriteInto(game);
    return game;
}

void GameFlow::StartSearch(SearchTask task, const Position& root, const SearchOptions& options, SearchEnd onEnd,
                           bool showLines) {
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
    if (task != SearchTask::DrawOffer) {
        FillGamePathFromRecord(record_, record_.Ply(), drawRules_, *gamePath_);
        withGame.Game = gamePath_.get();
    }
    thinking_ = true;
    task_ = task;
    runner_.Start(
        root, withGame,
        [this, showLines](const SearchReport& report) {
            if (showLines) view_.SearchLine(report);
        },
        [this, task, onEnd = std::move(onEnd)](const SearchRunner::Result& result) {
            thinking_ = false;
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
    thinking_ = false;
}

SearchOptions GameFlow::MoveOptions() const {
    SearchOptions options;
    options.Threads = threads_;
    options.MaxDepth = settings_.MaxDepth;
    // A level is the selective search's, whichever engine was chosen.
    const SearchKind kind = classicEngine_ && level_ == FullStrength ? SearchKind::Classic : SearchKind::Selective;
    options.TimeBudgetMs = MoveTimeBudget(kind, settings_, clocks_.Of(clocks_.Side()));
    return options;
}

// ---------------------------------------------------------------------------
// New, opened and saved games

BookOpeningResult GameFlow::NewGame(const GameSettings& chosen) {
    CancelSearch();
    SaveGameIfAny(folders_.GamesFolderRoot());  // a file error stops the new game here
    CancelReview();
    review_ = {};
    notes_ = {};
    variation_.reset();

    settings_ = chosen;
    settings_.IncrementSeconds = std::clamp(chosen.IncrementSeconds, 0, MaxIncrementSeconds);
    classicEngine_ = chosen.ClassicEngine;
    level_ = IsLevel(chosen.Level) ? chosen.Level : FullStrength;
    levelSeed_ = RandomSource::ClockSeed();
    if (settings_.TimeControl()) settings_.MaxDepth = 99;

    SetStartPosition(*shown_);
    BookOpeningResult opening;
    if (settings_.RandomOpening && !classicEngine_ && !grownBook_.Empty()) {
        for (const Move& m : RandomBookOpening(grownBook_, openingRandom_, RandomOpeningPlies)) MakeMove(*shown_, m);
    } else if (settings_.RandomOpening) {
        int line = 0;
        const BookPlayResult played = PlayRandomOpening(*shown_, *moves_, book_, openingRandom_, &line);
        // The game goes on from where the line stopped; the broken line is
        // named so that the book can be mended.
        if (!played.ok) opening = {false, line + 1, played.fault, played.badToken};
    }
    GenerateShownMoves();

    clocks_.Set(StartingClock(settings_), StartingClock(settings_));
    record_.Start(PositionToString(*shown_), clocks_.Black(), clocks_.White());
    thinking_ = false;
    recordOnDisk_ = false;
    playersTagged_ = false;
    StartGameShown();
    KeepForRecovery();
    return opening;
}

void GameFlow::OpenGame(const GameFile& game) {
    CancelSearch();
    SaveGameIfAny(folders_.GamesFolderRoot());  // a file error stops here and the old game stays
    TakeSettingsOf(game);
    StartOpenedGame(game);
}

void GameFlow::OpenRecoveredGame(const RecoveredGame& recovered, bool onDisk) {
    SaveGameIfAny(folders_.GamesFolderRoot());
    TakeSettingsOf(recovered.read.Game);
    const std::int32_t clocks[2] = {recovered.whiteClock, recovered.blackClock};
    StartOpenedGame(recovered.read.Game, recovered.hasClocks ? clocks : nullptr);
    // Not kept anywhere else: the game is auto-saved when it is left.
    if (!onDisk) recordOnDisk_ = false;
}

void GameFlow::TakeSettingsOf(const GameFile& game) {
    if (game.HasSettings) {
        settings_.Computer = ComputerSideOfByte(game.ComputerSide);
        settings_.Control = ClockControlOfByte(game.ControlMode);
        settings_.TimeMinutes = game.TimeMinutes;
        settings_.MaxDepth = game.MaxDepth;
        settings_.PlayerName = Windows1251ToUtf8(game.PlayerName);
        playersTagged_ = false;
    } else {
        // PDN names no side for the computer: two players at the board,
        // under the control in force, until a take-over says otherwise, at
        // the level the game was played at when it says.
        settings_.Computer = ComputerSide::Neither;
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
                settings_.Control = ClockControl::Time;
                settings_.TimeMinutes = minutes;
                settings_.IncrementSeconds = increment;
            }
        }
    }
    if (settings_.TimeControl()) settings_.MaxDepth = 99;
}

void GameFlow::StartOpenedGame(const GameFile& game, const std::int32_t* clocks) {
    // A game file keeps no clocks: both sides start afresh, and the clocks
    // begin with the next move, as in a new game. A recovered game goes on
    // with the time it had.
    clocks_.Set(clocks != nullptr ? clocks[0] : StartingClock(settings_),
                clocks != nullptr ? clocks[1] : StartingClock(settings_));
    LoadGameRecord(game, clocks_.Black(), clocks_.White(), record_, *shown_);
    GenerateShownMoves();
    // An annotated PDN game brings its analysis along.
    CancelReview();
    review_ = ReviewOfPdnGame(game);
    CutReview(record_.Length());
    notes_ = GameNotes::OfGame(game);
    variation_.reset();
    // A game that ended in the file, or ends by the rules where it stops,
    // opens ended.
    record_.SetResult(game.Result);
    record_.SetResult(JudgePresent());
    // A game kept with its clocks comes back lost on time when the side to
    // move had no time left.
    if (!Finished() && clocks != nullptr && lossOnTime_ && clocks_.Flagged(shown_->SideToMove, settings_.Control))
        record_.SetResult({shown_->SideToMove == 0 ? GameEnd::BlackWins : GameEnd::WhiteWins, EndReason::OutOfTime});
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
    PdnHeader header =
        PdnHeaderFor(settings_.PlayerName, ComputerSideByte(settings_.Computer), std::time(nullptr), level_);
    if (settings_.TimeControl())
        header.TimeControl = TimeControlText(settings_.TimeMinutes, settings_.IncrementSeconds);
    return header;
}

GamePlayers GameFlow::Players() const {
    GamePlayers players;
    if (playersTagged_) {
        players.White = taggedWhite_;
        players.Black = taggedBlack_;
        return players;
    }
    players.ComputerWhite = settings_.Computer == ComputerSide::White;
    players.ComputerBlack = settings_.Computer == ComputerSide::Black;
    if (!players.ComputerWhite) players.White = settings_.PlayerName;
    if (!players.ComputerBlack) players.Black = settings_.PlayerName;
    return players;
}

void GameFlow::SaveGameTo(const std::string& path) const {
    const PdnHeader header = GamePdnHeader();
    // The analysis goes along in PDN; a .kvg file has no place for it.
    if (HasReview() && IsPdnFileName(path)) {
        WriteFileAtomically(path, PdnOfRecord(header));
        return;
    }
    SaveGameAs(path, SavedGame(), header);
}

std::string GameFlow::SaveGameIfAny(const std::string& folder) const {
    if (record_.Length() == 0 || recordOnDisk_) return {};
    return AutoSaveGame(folder, KvgText(SavedGame()));
}

std::string GameFlow::EndOfProgram() { return EndOfProgram(folders_.GamesFolderRoot()); }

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
        recovery_.Write(folders_.GamesFolderRoot(),
                        RecoveryText(KvgText(SavedGame()), clocks_.White(), clocks_.Black()));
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
    if (variation_) return ExtendVariation(m);
    if (ShowsEnd() || Reviewing()) return;
    const std::int32_t k = record_.Ply();
    // The mover's clock runs up to the move, not just to its last tick: a
    // side that moves within a tick has used time all the same, and one
    // whose time ran out before the move has lost instead of moving.
    if (clockRunning_) {
        clocks_.Charge(settings_.Control);
        view_.ClocksChanged();
        if (EndIfFlagged()) return;
    }
    // A take-over is used up by the move it made.
    computerTakesOver_ = false;
    const std::uint8_t mover = shown_->SideToMove;
    MakeMove(*shown_, m);
    // Kept in the record with the clocks after the move; a move already
    // recorded brings its own clocks back below.
    clocks_.AddIncrement(mover, settings_);
    const bool cut = record_.RecordPly(m, PositionToString(*shown_), clocks_.Black(), clocks_.White());
    if (cut) {
        recordOnDisk_ = false;
        const bool reviewCut = HasReview();
        CutReview(k);
        notes_.CutTo(k);
        view_.MoveListCut(k);
        view_.MoveListAdded(MoveListLine(k + 1, m));
        if (reviewCut) view_.ReviewChanged(0);
    }
    view_.MoveListCurrent(k + 1);
    if (!cut) {
        // The recorded move was played again: a step forward through the
        // record, with the clocks it holds.
        const bool present = record_.Ply() == record_.Length();
        clocks_.Set(present ? presentWhiteClock_ : record_[record_.Ply()].WhiteClock,
                    present ? presentBlackClock_ : record_[record_.Ply()].BlackClock);
        view_.ClocksChanged();
    }

    GenerateShownMoves();
    view_.PositionChanged();
    view_.RecordStepsChanged();
    // On disk before anything else may happen, an end-of-game box included;
    // after the view is told, so that a box about a failed write finds it
    // showing the move.
    if (cut) KeepForRecovery();
    // A new last ply is judged; replaying the record's last move comes back
    // to the end the game had there.
    if (record_.Ply() == record_.Length()) record_.SetResult(JudgePresent());
    if (ShowsEnd()) {
        EndGame();
        return;
    }
    // Further back in the record the clocks stand still.
    if (record_.Ply() < record_.Length()) return;
    clocks_.Start(shown_->SideToMove);
    SetClockRunning(true);
}

GameOutcome GameFlow::JudgePresent() const {
    const EndReason draw = drawRules_ ? DrawInRecord(record_, record_.Length()) : EndReason::None;
    return JudgeResult(record_.Result(), moves_->MoveListEnd[0] != 0, shown_->SideToMove, draw);
}

void GameFlow::EndGame(bool opened) {
    presentClockRunning_ = false;
    view_.ComputerTurns(false);
    SetClockRunning(false);
    if (opened)
        view_.OpenedGameEnded(record_.Result());
    else
        view_.GameEnded(record_.Result());
}

bool GameFlow::EndIfFlagged() {
    if (!lossOnTime_ || !clockRunning_ || record_.Ply() != record_.Length()) return false;
    if (!clocks_.Flagged(clocks_.Side(), settings_.Control)) return false;
    record_.SetResult({clocks_.Side() == 0 ? GameEnd::BlackWins : GameEnd::WhiteWins, EndReason::OutOfTime});
    // The flag falls at zero; what a late tick found past it is no time the
    // side had.
    clocks_.SetOf(clocks_.Side(), 0);
    view_.ClocksChanged();
    // The computer's move would come too late: its end plays nothing on a
    // game that has ended.
    if (thinking_ && task_ == SearchTask::ComputerMove) Stop();
    EndGame();
    return true;
}

// ---------------------------------------------------------------------------
// Draw rules, resignation and draws by agreement

void GameFlow::SetDrawRules(bool on) {
    drawRules_ = on;
    const bool drawnByRules = record_.Result().End == GameEnd::Draw && IsRuleReason(record_.Result().Reason);
    if (on || !drawnByRules) return;
    record_.SetResult({});
    view_.ComputerTurns(true);
}

void GameFlow::SetLossOnTime(bool on) {
    lossOnTime_ = on;
    if (on || record_.Result().Reason != EndReason::OutOfTime) return;
    record_.SetResult({});
    view_.ComputerTurns(true);
}

bool GameFlow::Resign() {
    if (thinking_ || Reviewing() || Finished()) return false;
    ShowRecordedPly(record_.Length());
    const std::uint8_t computer = ComputerSideByte(settings_.Computer);
    const std::uint8_t loser = settings_.TwoPlayers() ? shown_->SideToMove : static_cast<std::uint8_t>(1 - computer);
    record_.SetResult({loser == 0 ? GameEnd::BlackWins : GameEnd::WhiteWins, EndReason::Resigned});
    EndGame();
    return true;
}

bool GameFlow::StartDrawOffer() {
    if (thinking_ || Reviewing() || Finished() || settings_.TwoPlayers()) return false;
    ShowRecordedPly(record_.Length());
    const DrawOfferRoot offer = DrawOfferRootFor(*shown_, ComputerSideByte(settings_.Computer), runner_.SearchWorker());
    const std::int32_t length = record_.Length();
    StartSearch(SearchTask::DrawOffer, offer.Root, DrawOfferOptions(),
                [this, offer, length](const SearchRunner::Result& result, SearchOutcome& outcome) {
                    // Only the game the offer was made in can end by it.
                    if (Finished() || record_.Length() != length) return;
                    if (!AcceptsDraw(DrawOfferScore(offer, result.Scored, result.Score))) return;
                    outcome.DrawAccepted = true;
                    ShowRecordedPly(record_.Length());
                    record_.SetResult({GameEnd::Draw, EndReason::Agreed});
                    EndGame();
                });
    return true;
}

bool GameFlow::AgreeDraw() {
    if (thinking_ || Reviewing() || Finished() || !settings_.TwoPlayers()) return false;
    ShowRecordedPly(record_.Length());
    record_.SetResult({GameEnd::Draw, EndReason::Agreed});
    EndGame();
    return true;
}

// ---------------------------------------------------------------------------
// The computer's turns and analysis

bool GameFlow::ComputerToMove() const {
    if (!settings_.ComputerPlaysSide(shown_->SideToMove) || thinking_ || Reviewing() || ShowsEnd() || variation_)
        return false;
    // Inside the record the computer does not take its turn by itself: the
    // player is looking at the game.
    if (!computerTakesOver_ && record_.Ply() < record_.Length()) return false;
    // A side without a legal move has lost; there is nothing to think about
    // and nothing may be played.
    return CountLegalMoves(*shown_) != 0;
}

bool GameFlow::StartComputerMove() {
    if (!ComputerToMove()) return false;
    const std::uint64_t key = shown_->HashKey;
    const std::int32_t ply = record_.Ply(), length = record_.Length();
    SearchOptions options = MoveOptions();
    options.Level = level_;
    options.LevelSeed = levelSeed_;
    // At full strength the selective engine plays the grown book's best move
    // while the game is in it. The move still comes as a search's end, from
    // a search of one ply whose lines nobody sees, so that cancelling,
    // stepping and the view's turns treat it as any move of the computer.
    std::optional<Move> booked;
    if (level_ == FullStrength && !classicEngine_ && !grownBook_.Empty())
        booked = ChooseBookMove(grownBook_, *shown_, openingRandom_, EngineBookMargin);
    if (booked) options.MaxDepth = 1;
    StartSearch(
        SearchTask::ComputerMove, *shown_, options,
        [this, key, ply, length, booked](const SearchRunner::Result& result, SearchOutcome& outcome) {
            // The move belongs to the position it was searched in.
            if (!result.Found || shown_->HashKey != key || record_.Ply() != ply || record_.Length() != length) return;
            if (!settings_.ComputerPlaysSide(shown_->SideToMove) || ShowsEnd()) return;
            if (booked) outcome.BestMove = *booked;
            ApplyMove(outcome.BestMove);
        },
        !booked);
    return true;
}

bool GameFlow::StartAnalysis() {
    // The searches know the game by its record, which a variation leaves.
    if (thinking_ || Reviewing() || variation_) return false;
    SearchOptions options = MoveOptions();
    options.Analysis = true;
    options.Lines = analysisLines_;
    StartSearch(SearchTask::Analysis, *shown_, options, nullptr);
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
    settings_.Computer = shown_->SideToMove == 0 ? ComputerSide::White : ComputerSide::Black;
    computerTakesOver_ = true;
}

// ---------------------------------------------------------------------------
// Stepping through the record

void GameFlow::ShowRecordedPly(std::int32_t ply) {
    // The analysis follows the board; any other search keeps it where it is.
    const bool following = Analysing();
    if (thinking_ && !following) return;
    if (variation_) {
        variation_.reset();
        view_.VariationChanged();
        if (std::clamp(ply, 0, record_.Length()) == record_.Ply()) {
            ShowRecordPosition();
            return;
        }
    }
    ply = std::clamp(ply, 0, record_.Length());
    if (ply == record_.Ply()) return;
    // Its late lines are silent from here: they are of the position left.
    if (following) CancelSearch();
    if (record_.Ply() == record_.Length()) {
        // Leaving the game's present: its clocks wait here for the way back.
        presentWhiteClock_ = clocks_.White();
        presentBlackClock_ = clocks_.Black();
        presentClockRunning_ = clockRunning_;
    }
    SetClockRunning(false);
    computerTakesOver_ = false;

    record_.ShowPly(ply);
    SetPosition(*shown_, record_[ply].Position);
    GenerateShownMoves();
    const bool present = ply == record_.Length();
    clocks_.Set(present ? presentWhiteClock_ : record_[ply].WhiteClock,
                present ? presentBlackClock_ : record_[ply].BlackClock);
    view_.ClocksChanged();
    view_.PositionChanged();
    view_.MoveListCurrent(ply);
    view_.RecordStepsChanged();

    if (present && presentClockRunning_) {
        clocks_.Start(shown_->SideToMove);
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
    const bool playersTurn = !settings_.TwoPlayers() && !settings_.ComputerPlaysSide(shown_->SideToMove);
    ShowRecordedPly(record_.Ply() - (playersTurn ? 2 : 1));
}

// ---------------------------------------------------------------------------
// Clocks

void GameFlow::ClockTick() {
    // A tick already queued when the clock stopped charges nothing.
    if (!clockRunning_) return;
    clocks_.Charge(settings_.Control);
    view_.ClocksChanged();
    EndIfFlagged();
}

void GameFlow::HoldClock() {
    if (!clockRunning_) return;
    clocks_.Charge(settings_.Control);
    view_.ClocksChanged();
    SetClockRunning(false);
    clockHeld_ = true;
}

void GameFlow::ResumeClock() {
    if (!clockHeld_) return;
    clockHeld_ = false;
    clocks_.Start(clocks_.Side());
    SetClockRunning(true);
}

void GameFlow::SetClockRunning(bool running) {
    clockRunning_ = running;
    view_.ClockRunning(running);
}

}  // namespace korvel
