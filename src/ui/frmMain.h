// The main window: the board view, move input, the computer's turns and
// analysis, the clocks, new games, start-up and shutdown.
//
// A search runs on a thread of the game's own; its lines and its end come to
// the window as queued calls on the window's thread, where the game acts on
// them. While it runs, the handlers that could change the position are
// disabled or ignore their input; ending the program cancels it and waits
// for its thread, which takes a few milliseconds.
#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>
#include <cstdint>
#include <string>

#include "game/flow.h"
#include "game/moveinput.h"
#include "game/setupboard.h"
#include "text/pdngames.h"
#include "game/view.h"
#include "search/think.h"
#include "text/gameboard.h"
#include "text/record.h"

class QAction;
class QLabel;
class QActionGroup;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTextEdit;
class QTimer;

namespace korvel {

class TImage;

class TForm1 : public QWidget, private GameView {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Set once the program is to end; ProgramEnded tells the program entry
    // to leave its message loop and destroy the windows.
    bool ProgramEnding() const { return programEnding_; }
    // True once a game stands on the board: before it, at the first New
    // game dialog, the window bears only the program's name.
    bool GameShown() const { return gameShown_; }

    // Board view
    void RedrawBoard();
    void ClearSelection();
    void ShowCapturePath(std::uint8_t cell);
    // Turns
    void ApplyMove(tmove m);
    void NewGame();
    void ResetBoardView();
    void ShowClocks();
    // Shows the position after ply plies of the record (0 .. GameLength)
    // with its last move, its clocks and its line of the move list.
    void ShowRecordedPly(std::int32_t ply);
    // The game on the board and its flow.
    GameFlow& Flow() { return game_; }
    // Saving and opening without the file dialogs; errors go to the error
    // box, naming the file.
    void SaveGameTo(const QString& path);
    // True when the game was opened.
    bool OpenGameFile(const QString& path);
    // A game file to open at start-up in place of the first New game dialog.
    void SetStartupFile(const QString& path) { startupFile_ = path; }

    // View state
    std::array<std::uint8_t, BoardCells> ShownBoard{};
    std::uint8_t WhiteAtBottom = 1;
    MoveInput Input;  // the selected piece and its targets
    std::uint8_t HoverCell = 0;

    // Controls. The client area holds every control but the menu bar.
    QMenuBar* MenuBar = nullptr;
    QWidget* Client = nullptr;
    TImage* Pole = nullptr;
    TImage* ImgFrom = nullptr;
    TImage* LastFrom = nullptr;
    TImage* LastTo = nullptr;
    QTextEdit* Memo1 = nullptr;
    QTextEdit* Memo2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    std::array<QPushButton*, 15> BitBtn{};  // BitBtn[1] .. BitBtn[14]
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // Menu commands. A button's command shares its handler and its enabled
    // state (ButtonAction[n] for BitBtn[n]).
    std::array<QAction*, 15> ButtonAction{};
    QAction* TakeBackAction = nullptr;
    QAction* HintAction = nullptr;
    QAction* SetUpAction = nullptr;  // checked while a position is set up
    QAction* CopyGameAction = nullptr;
    QAction* PasteGameAction = nullptr;
    QAction* CopyFenAction = nullptr;
    QAction* PasteFenAction = nullptr;
    QAction* CoordinatesAction = nullptr;
    QAction* ResignAction = nullptr;
    QAction* OfferDrawAction = nullptr;
    QAction* DrawRulesAction = nullptr;  // checked: draws by the rules
    // The landings of a capture route pinned so far.
    std::array<TImage*, 8> PinMarkers{};
    // In set-up mode: clear, initial position, White or Black to move,
    // start the game, give up the set-up.
    std::array<QAction*, 6> SetUpActions{};
    // The letters and numbers along the board's edges.
    std::array<QLabel*, 16> Coordinates{};
    TImage* HintFrom = nullptr;
    TImage* HintTo = nullptr;
    // The position being set up, while the set-up mode lasts.
    std::optional<SetUpBoard> SetUp;
    QActionGroup* LanguageActions = nullptr;
    QActionGroup* ThreadActions = nullptr;

    // Event handlers
    void FormShow();
    void FormDestroy();
    void Timer1Timer();
    void Timer2Timer();
    void Image5Click(TImage* image);
    void Image5MouseMove(TImage* image);
    void PoleMouseMove(TImage* image);
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn10Click();
    void BitBtn11Click();
    void BitBtn12Click();
    void BitBtn13Click();
    void BitBtn14Click();
    void ListBox1RowChanged(int row);
    void TakeBackClick();
    void HintClick();
    void SetUpClick();
    void CopyGameClick();
    void PasteGameClick();
    void CopyFenClick();
    void PasteFenClick();
    void CoordinatesClick();
    void ResignClick();
    void OfferDrawClick();
    void DrawRulesClick();

signals:
    void ProgramEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void CreateControls();
    QPushButton* CreateButton(int number, int left, int top, int width);
    void CreateMenus();
    void CreateEngineMenu();
    void CreateSetUpMenu();
    void RetranslateSetUpMenu();
    void CreateCoordinates();
    void PlaceCoordinates();
    // The piece drawn on a cell: the set-up board's in set-up mode.
    std::uint8_t PieceShown(std::uint8_t cell) const;
    void LeaveSetUp(bool startGame);
    void HideHint();
    // How a game ended, in words.
    QString EndText(const tresult& result) const;
    void UpdateEndCommands();
    void LoadDrawRules();
    void ShowPins();
    // The words for what is wrong with a position or a FEN.
    QString PositionProblemText(const PositionCheck& check) const;
    // Of a PDN file with many games, the one the player picks; -1: none.
    int ChooseGameIn(const QString& path, const std::vector<tpdngameinfo>& games);
    // Every caption in the language in force.
    void RetranslateUi();
    // Enables or disables a button together with its menu command.
    void EnableCommand(int number, bool enabled);
    // "<program> играет <player>" in the language in force.
    void ShowWindowTitle();
    TImage* ImageOfCell(std::uint8_t cell) const;
    TImage* FindImage(const QString& name) const;
    void PlaceMarker(TImage* marker, std::uint8_t cell) const;
    std::uint8_t CellOfImage(const TImage* image) const;
    // Loads the pictures; returns a description of each that failed.
    QStringList LoadPictures();
    void StartSearchGuard();
    // Starts a search under the search guard, which its end lifts; start
    // says whether it began.
    void RunGuardedSearch(const std::function<bool()>& start);
    void EndSearchGuard();
    void SetGuardedControlsEnabled(bool enabled);
    void UpdateRecordButtons();
    void SelectListLine(int row);
    // Asks for a game file's name; empty when the dialog was cancelled.
    QString AskGameFileName(bool forSaving);
    void EndProgram();

    // What the game tells the window.
    void GameStarted() override;
    void PositionChanged() override;
    void MoveListCut(std::int32_t plies) override;
    void MoveListAdded(const std::string& line) override;
    void MoveListCurrent(std::int32_t ply) override;
    void ClocksChanged() override;
    void ClockRunning(bool running) override;
    void ComputerTurns(bool running) override;
    void RecordStepsChanged() override;
    void GameEnded(const tresult& result) override;
    void RecoveryFailed(const std::string& problem) override;
    void PostToGame(std::function<void()> task) override;
    void SearchLine(const SearchReport& report) override;
    void SearchEnded(const SearchOutcome& outcome) override;
    // Offers a game that a crashed run left behind; true when it was opened.
    bool OfferRecoveredGame();

    std::array<QMenu*, 4> menus_{};  // Game, Move, View, Help
    QMenu* languageMenu_ = nullptr;
    QMenu* engineMenu_ = nullptr;
    QMenu* threadsMenu_ = nullptr;
    QMenu* setUpMenu_ = nullptr;
    GameFlow game_{*this};
    bool startedUp_ = false;
    bool gameShown_ = false;
    bool programEnding_ = false;
    bool searchGuarded_ = false;
    // Set while the window itself changes the move list, whose row changes
    // otherwise come from the player.
    bool updatingList_ = false;
    QString gameFolder_;
    // The clocks' font; a time too wide for its box is drawn smaller.
    QFont clockFont_;
    QString startupFile_;
    // Set at creation when the program's data is nowhere to be found.
    QString missingData_;
};

extern TForm1* Form1;

// The program's four windows, created main window first (which makes it the
// application's main window) and destroyed main window first (its
// destruction saves the game while everything it needs still stands).
void CreateWindows();
void DestroyWindows();

}  // namespace korvel
