// Every command of the main window in one place: the menus, their keys and
// the captions of the buttons beside the board (a button shows its
// command's icon text and follows its enabled state).
//
// The buttons of the old fixed layout and the commands they became:
//   BitBtn1 New game -> NewGame        BitBtn8  >>>          -> ToEnd
//   BitBtn2 Open     -> Open           BitBtn9  Show Output  -> ShowAnalysis
//   BitBtn3 Save     -> Save           BitBtn10 Analysis     -> Analyse
//   BitBtn4 Turn     -> TurnBoard      BitBtn11 Computer move-> ComputerMove
//   BitBtn5 <        -> StepBack       BitBtn12 Stop         -> Stop
//   BitBtn6 >        -> StepForward    BitBtn13 About        -> About
//   BitBtn7 <<<      -> ToStart        BitBtn14 Exit         -> Quit
// The clocks Memo1/Memo2 became ClockView, ListBox1 MoveListView, the board's
// images BoardView, the Output window AnalysisPanel in a dock; Timer1 is the
// computer's turn timer and Timer2 the clock's.
#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

namespace korvel {

class Commands : public QObject {
    Q_OBJECT
public:
    // Builds the menus on the bar; the window takes every key, wherever the
    // focus is in it.
    Commands(QWidget* window, QMenuBar* bar, int threads, int chosenThreads);

    // Game
    QAction* NewGame = nullptr;
    QAction* Open = nullptr;
    QAction* Save = nullptr;
    QAction* SetUp = nullptr;  // checked while a position is set up
    QAction* CopyGame = nullptr;
    QAction* PasteGame = nullptr;
    QAction* CopyFen = nullptr;
    QAction* PasteFen = nullptr;
    QAction* Resign = nullptr;
    QAction* OfferDraw = nullptr;
    QAction* DrawRules = nullptr;   // checked: draws by the rules
    QAction* LossOnTime = nullptr;  // checked: a clock that runs out loses
    // Checked: a move from an earlier ply asks whether it cuts the game or
    // starts a variation; unchecked, the choice remembered.
    QAction* AskEarlierMove = nullptr;
    QAction* AnalyseGame = nullptr;  // the whole game, in the background
    QAction* ReviewStrength = nullptr;
    QAction* Quit = nullptr;
    // Move
    QAction* TakeBack = nullptr;
    QAction* StepBack = nullptr;
    QAction* StepForward = nullptr;
    QAction* ToStart = nullptr;
    QAction* ToEnd = nullptr;
    QAction* ComputerMove = nullptr;
    QAction* Analyse = nullptr;
    QAction* Stop = nullptr;
    QAction* Hint = nullptr;
    // View
    QAction* TurnBoard = nullptr;
    QAction* Coordinates = nullptr;  // checked: shown
    QAction* ShowAnalysis = nullptr;
    QAction* ShowOpenings = nullptr;  // the opening explorer's dock
    QAction* Animation = nullptr;     // checked: moves are shown moving
    QAction* Sounds = nullptr;        // checked: moves and the end of a game are heard
    QAction* FullScreen = nullptr;    // checked: the window fills the screen
    // Help
    QAction* Puzzles = nullptr;     // the Training window's puzzles
    QAction* Endings = nullptr;     // its endings against the tables
    QAction* Statistics = nullptr;  // its record against the levels

    QAction* About = nullptr;
    // The set-up mode's own commands, enabled while it lasts.
    QAction* ClearBoard = nullptr;
    QAction* InitialPosition = nullptr;
    QAction* WhiteToMove = nullptr;
    QAction* BlackToMove = nullptr;
    QAction* PlayFromHere = nullptr;
    QAction* CancelSetUp = nullptr;

    QActionGroup* Languages = nullptr;
    QActionGroup* Threads = nullptr;

    // Every caption in the language in force.
    void Retranslate();

private:
    QAction* Add(QMenu* menu, const char* name);

    QWidget* window_;
    QMenu* game_ = nullptr;
    QMenu* move_ = nullptr;
    QMenu* view_ = nullptr;
    QMenu* engine_ = nullptr;
    QMenu* training_ = nullptr;
    QMenu* help_ = nullptr;
    QMenu* setUpMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QMenu* threadsMenu_ = nullptr;
};

}  // namespace korvel
