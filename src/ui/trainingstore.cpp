#include "ui/trainingstore.h"

#include <QSettings>
#include <QString>

#include "game/flow.h"

namespace korvel {

namespace {

constexpr const char* PuzzlesKey = "training/puzzles";
constexpr const char* LevelsKey = "training/levels";

}  // namespace

PuzzleProgress LoadPuzzleProgress() {
    return ReadPuzzleProgress(QSettings().value(PuzzlesKey).toString().toStdString());
}

void SavePuzzleProgress(const PuzzleProgress& progress) {
    QSettings().setValue(PuzzlesKey, QString::fromStdString(PuzzleProgressText(progress)));
}

LevelProgress LoadLevelProgress() { return ReadLevelProgress(QSettings().value(LevelsKey).toString().toStdString()); }

void SaveLevelProgress(const LevelProgress& progress) {
    QSettings().setValue(LevelsKey, QString::fromStdString(LevelProgressText(progress)));
}

bool CountFinishedGame(const GameFlow& game, const GameOutcome& result) {
    const ComputerSide computer = game.Settings().Computer;
    if (computer == ComputerSide::Neither || result.End == GameEnd::None) return false;
    PlayerResult score = PlayerResult::Draw;
    if (result.End == GameEnd::WhiteWins)
        score = computer == ComputerSide::White ? PlayerResult::Loss : PlayerResult::Win;
    else if (result.End == GameEnd::BlackWins)
        score = computer == ComputerSide::Black ? PlayerResult::Loss : PlayerResult::Win;
    LevelProgress progress = LoadLevelProgress();
    progress.Record(game.Level(), score);
    SaveLevelProgress(progress);
    return true;
}

}  // namespace korvel
