// The main window: the board, the clocks, the move list, the buttons and the
// analysis dock, and the commands that drive the game. It shows what the
// game tells it (GameView) and hands the player's requests to the game; the
// rules and the record are the game's.
//
// A search runs on a thread of the game's own; its lines and its end come to
// the window as queued calls on the window's thread, where the game acts on
// them. While it runs, the commands that could change the position are
// disabled or ignore their input; ending the program cancels it and waits
// for its thread, which takes a few milliseconds.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/record.h"
#include "game/flow.h"
#include "game/moveinput.h"
#include "game/setupboard.h"
#include "game/view.h"
#include "notation/pdngames.h"

class QDockWidget;
class QLabel;

namespace korvel {
class VariationView;
}

namespace korvel {

class AboutDialog;
class AnalysisPanel;
class OpeningExplorer;
class BoardView;
class ClockView;
class Commands;
class MoveListView;
class NewGameDialog;
class ReviewPanel;
class SoundPlayer;
class TrainingWindow;
enum class Sound;

class MainWindow : public QMainWindow, private GameView {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Set once the program is to end; ProgramEnded tells the program entry
    // to leave its message loop and destroy the windows.
    bool ProgramEnding() const { return programEnding_; }
    // True once a game stands on the board: before it, at the first New
    // game dialog, the window bears only the program's name.
    bool GameShown() const { return gameShown_; }

    // The window's parts.
    BoardView* BoardWidget() const { return board_; }
    MoveListView* MoveList() const { return moveList_; }
    ClockView* WhiteClockView() const { return whiteClock_; }
    ClockView* BlackClockView() const { return blackClock_; }
    AnalysisPanel* Analysis() const { return analysis_; }
    QDockWidget* AnalysisDock() const { return analysisDock_; }
    OpeningExplorer* Explorer() const { return explorer_; }
    QDockWidget* ExplorerDock() const { return explorerDock_; }
    ReviewPanel* GameReviewPanel() const { return reviewPanel_; }
    QDockWidget* GameReviewDock() const { return reviewDock_; }
    Commands& Actions() const { return *commands_; }
    // The window's dialogs, made with it and kept, so that the New game
    // dialog shows the last choice again.
    NewGameDialog* NewGameBox() const { return newGameBox_; }
    AboutDialog* AboutBox() const { return aboutBox_; }
    // The Training window, made the first time it is asked for.
    TrainingWindow* Training();
    // Asks the game from time to time whether the computer is to move.
    QTimer& ComputerTurnTimer() { return computerTurnTimer_; }
    // Ticks the running clock.
    QTimer& ClockTimer() { return clockTimer_; }

    // The view's state.
    const MoveInput& Input() const { return input_; }
    bool WhiteAtBottom() const { return whiteAtBottom_; }
    bool SettingUp() const { return setUp_.has_value(); }
    GameFlow& Flow() { return game_; }

    // Shows the game's position and every mark anew.
    void RedrawBoard();
    void ClearSelection();
    void ShowClocks();
    // Each side's men and kings beside its clock, as the board shows them.
    void ShowMaterial(const std::uint8_t* pieces);
    // What the timers do at each tick.
    void ComputerTurnTick();
    void ClockTick();

    // Saving and opening without the file dialogs; errors go to the error
    // box, naming the file.
    void SaveGameTo(const QString& path);
    // True when the game was opened.
    bool OpenGameFile(const QString& path);
    // A game file to open at start-up in place of the first New game dialog.
    void SetStartupFile(const QString& path) { startupFile_ = path; }
    // Where the sounds go; by default to the audio device, once the first
    // sound is asked for.
    void SetSoundPlayer(std::unique_ptr<SoundPlayer> player);

signals:
    void ProgramEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Building (mainwindow_layout.cpp)
    void CreateParts();
    QWidget* CreateSidePanel();
    void ConnectCommands();
    void RestoreGeometry();
    void SaveGeometry() const;
    void KeepDockOnScreen();
    void PlaceAnalysisDock();
    void ToggleFullScreen(bool on);
    void ShowAnalysisDock();
    void RetranslateUi();
    void ShowWindowTitle();
    // The name of the opening the board shows, in the windows' language.
    void ShowOpeningName();
    // The comment of the move shown under the move list, hidden for none.
    void ShowMoveComment();
    // Variations (mainwindow_variations.cpp)
    void ConnectVariations();
    // The Game menu's check shows whether a move from an earlier ply asks.
    void ShowEarlierMoveChoice();
    // The menu of a move's variations at a point of the move list.
    void ShowVariationsMenu(const QPoint& at);
    // Steps through the variation shown, by one move back or forward;
    // stepping back from its start returns to the game.
    void StepVariation(int by);
    // The player's move m on the board: from an earlier ply, a move other
    // than the record's asks whether it cuts the game or starts a
    // variation, unless the choice was remembered.
    void PlayPlayersMove(const Move& m);
    // "2. b2-c3": a ply's move with its number.
    QString NumberedMove(std::int32_t ply) const;

    // The opening explorer's dock (mainwindow_openings.cpp)
    void CreateExplorerDock();
    void ShowExplorerDock();
    // The explorer follows the position shown while its dock is open.
    void ShowExplorerPosition();
    void ExplorerMoveChosen(const Move& m);

    // Start-up and shutdown (mainwindow.cpp)
    void LocateData();
    void StartUp();
    bool OfferRecoveredGame();
    void SaveAtTheEnd();
    void EndProgram();

    // The board and move input (mainwindow_board.cpp)
    std::uint8_t PieceShown(std::uint8_t cell) const;
    void SquareClicked(std::uint8_t cell);
    void PieceDragged(std::uint8_t from, std::uint8_t to);
    void SquareHovered(std::uint8_t cell);
    void ShowCapturePath(std::uint8_t cell);
    void ShowPins();
    void HideHint();
    void TurnBoard();
    void SetCoordinates(bool shown);

    // Moves shown moving and heard (mainwindow_motion.cpp)
    void ConnectMotion();
    void ShowStep(std::int32_t shownBefore, bool dropped);
    void PlaySound(Sound sound);

    // Turns, searches and the record (mainwindow_game.cpp)
    void NewGame();
    void ResetBoardView();
    void StartSearchGuard();
    // Starts a search under the search guard, which its end lifts; start
    // says whether it began.
    void RunGuardedSearch(const std::function<bool()>& start);
    void EndSearchGuard();
    void SetGuardedControlsEnabled(bool enabled);
    void UpdateRecordButtons();
    void ShowRecordedPly(std::int32_t ply);
    void Analyse();
    // The Output panel starts afresh with the shown position's caption.
    void StartAnalysisPanel();
    void Stop();

    // Files (mainwindow_files.cpp)
    // Asks for a game file's name; empty when the dialog was cancelled.
    QString AskGameFileName(bool forSaving);
    void SaveGame();
    void OpenGame();
    // Of a PDN file with many games, the one the player picks; -1: none.
    int ChooseGameIn(const QString& path, const std::vector<PdnGameInfo>& games);

    // Set-up, clipboard, hint (mainwindow_tools.cpp)
    void SetUpCommand();
    void LeaveSetUp(bool startGame);
    void CopyFen();
    void PasteFen();
    void CopyGame();
    void PasteGame();
    void AskHint();
    // The words for what is wrong with a position or a FEN.
    QString PositionProblemText(const PositionCheck& check) const;

    // The end of a game (mainwindow_rules.cpp)
    // How a game ended, in words.
    QString EndText(const GameOutcome& result) const;
    void UpdateEndCommands();
    void LoadDrawRules();
    void Resign();
    void OfferDraw();
    void DrawRulesChanged();
    void LoadLossOnTime();
    void LossOnTimeChanged();

    // The analysis of the whole game (mainwindow_review.cpp)
    void CreateReviewParts();
    void AnalyseGame();
    void ChooseReviewStrength();
    // The review's marks, graph and summary anew.
    void ShowReview();
    // What the review says of the ply shown: the better move on the board
    // (as a hint is marked) and in the dock.
    void ShowReviewOfShownPly();
    void ReviewProgress(int done, int total) override;
    void ReviewChanged(std::int32_t ply) override;
    void ReviewEnded(bool stopped) override;

    // What the game tells the window.
    void GameStarted() override;
    void PositionChanged() override;
    void MoveListCut(std::int32_t plies) override;
    void MoveListAdded(const std::string& line) override;
    void MoveListCurrent(std::int32_t ply) override;
    void VariationChanged() override;
    void ClocksChanged() override;
    void ClockRunning(bool running) override;
    void ComputerTurns(bool running) override;
    void RecordStepsChanged() override;
    void GameEnded(const GameOutcome& result) override;
    void OpenedGameEnded(const GameOutcome& result) override;
    void RecoveryFailed(const std::string& problem) override;
    void PostToGame(std::function<void()> task) override;
    void SearchLine(const SearchReport& report) override;
    void SearchEnded(const SearchOutcome& outcome) override;
    void AnalysisMoved() override;
    // Tables the searches found damaged since last asked, in the status line.
    void ShowTableDamage();

    BoardView* board_ = nullptr;
    MoveListView* moveList_ = nullptr;
    ClockView* whiteClock_ = nullptr;
    QLabel* openingName_ = nullptr;
    QLabel* moveComment_ = nullptr;
    VariationView* variation_ = nullptr;
    ClockView* blackClock_ = nullptr;
    AnalysisPanel* analysis_ = nullptr;
    QDockWidget* analysisDock_ = nullptr;
    OpeningExplorer* explorer_ = nullptr;
    QDockWidget* explorerDock_ = nullptr;
    ReviewPanel* reviewPanel_ = nullptr;
    QDockWidget* reviewDock_ = nullptr;
    Commands* commands_ = nullptr;
    NewGameDialog* newGameBox_ = nullptr;
    AboutDialog* aboutBox_ = nullptr;
    TrainingWindow* training_ = nullptr;
    // The game on the board has been counted in the record against the
    // levels: a game that ends, is taken back and ends again counts once.
    bool gameCounted_ = false;
    QTimer computerTurnTimer_;
    QTimer clockTimer_;

    GameFlow game_{*this};
    MoveInput input_;  // the selected piece and its targets
    bool whiteAtBottom_ = true;
    std::uint8_t hoverCell_ = 0;
    std::uint64_t captureMarks_ = 0;
    std::uint8_t hintFrom_ = 0, hintTo_ = 0;
    // The ply on the board when the position last changed, to show the
    // step to the next one moving.
    std::int32_t shownPly_ = 0;
    // Set while a piece the player dropped is played.
    bool dropping_ = false;
    std::unique_ptr<SoundPlayer> sounds_;
    // The sound of each ply being shown moving, in turn.
    std::vector<Sound> stepSounds_;
    // The position being set up, while the set-up mode lasts.
    std::optional<SetUpBoard> setUp_;

    bool startedUp_ = false;
    // False until the analysis dock has a place: its remembered one, or
    // one chosen for the window's first size.
    bool dockPlaced_ = false;
    bool gameShown_ = false;
    bool programEnding_ = false;
    bool searchGuarded_ = false;
    QString gameFolder_;
    QString startupFile_;
    // Set at creation when the program's data is nowhere to be found.
    QString missingData_;
    // The end of an opened game as the status line last gave it.
    QString openedEndShown_;
    // Every table found damaged in this run, as the status line names them.
    std::vector<std::string> tableDamage_;
};

extern MainWindow* TheMainWindow;

// The program's main window, which makes and owns its dialogs; its
// destruction saves the game while everything it needs still stands.
void CreateWindows();
void DestroyWindows();

}  // namespace korvel
