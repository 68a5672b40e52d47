// The end of a game at the window: the words for each way a game ends,
// resigning, offering and agreeing a draw, the draw rules setting, and the
// markers of a capture route being pinned square by square.
#include <QAction>
#include <QMessageBox>
#include <QSettings>

#include "ui/frmMain.h"
#include "ui/frmMainLayout.h"
#include "ui/frmOut.h"
#include "ui/platform.h"

namespace korvel {

namespace {

constexpr const char* DrawRulesKey = "game/drawrules";

}  // namespace

QString TForm1::EndText(const tresult& result) const {
    const bool white = result.End == GameEnd::WhiteWins;
    switch (result.Reason) {
        case EndReason::Resigned:
            return white ? tr("Черные сдались. Белые победили") : tr("Белые сдались. Черные победили");
        case EndReason::Agreed: return tr("Ничья по соглашению");
        case EndReason::Repetition: return tr("Ничья: троекратное повторение позиции");
        case EndReason::KingsOnly: return tr("Ничья: 15 ходов только дамками, без взятий и ходов простыми");
        case EndReason::ThreeKingsAgainstOne: return tr("Ничья: три дамки не взяли одинокую дамку за 15 ходов");
        case EndReason::Unchanged30Moves: return tr("Ничья: соотношение сил не менялось 30 ходов");
        case EndReason::Unchanged60Moves: return tr("Ничья: соотношение сил не менялось 60 ходов");
        case EndReason::None:
        case EndReason::NoMove: break;
    }
    if (result.End == GameEnd::Draw) return tr("Ничья");
    return white ? tr("Белые победили") : tr("Черные победили");
}

void TForm1::GameEnded(const tresult& result) {
    UpdateEndCommands();
    ShowMessage(EndText(result));
}

void TForm1::UpdateEndCommands() {
    const bool open = !searchGuarded_ && !SetUp && !game_.Finished();
    ResignAction->setEnabled(open);
    OfferDrawAction->setEnabled(open);
}

void TForm1::ResignClick() {
    if (Thinking || game_.Finished()) return;
    if (AskQuestion(tr("Сдаться?")) != QMessageBox::Yes) return;
    RunHandler([this] { game_.Resign(); });
}

void TForm1::OfferDrawClick() {
    if (Thinking || game_.Finished()) return;
    if (ComputerSide == 2) {
        // Between two people the other side answers at the board.
        const QString question = SideToMove == 0 ? tr("Белые предлагают ничью. Черные согласны?")
                                                 : tr("Черные предлагают ничью. Белые согласны?");
        if (AskQuestion(question) == QMessageBox::Yes) RunHandler([this] { game_.AgreeDraw(); });
        return;
    }
    // The computer thinks it over as it thinks over a move; the end of its
    // search gives the answer.
    RunGuardedSearch([this] { return game_.StartDrawOffer(); });
}

void TForm1::DrawRulesClick() {
    QSettings().setValue(DrawRulesKey, DrawRulesAction->isChecked());
    game_.SetDrawRules(DrawRulesAction->isChecked());
    UpdateEndCommands();
}

void TForm1::LoadDrawRules() {
    const bool on = QSettings().value(DrawRulesKey, true).toBool();
    DrawRulesAction->setChecked(on);
    game_.SetDrawRules(on);
}

// The landings pinned so far and the pieces the routes still possible take.
void TForm1::ShowPins() {
    for (std::size_t k = 0; k < PinMarkers.size(); ++k) {
        TImage* marker = PinMarkers[k];
        if (static_cast<int>(k) < Input.PinnedCount) {
            PlaceMarker(marker, Input.PinnedCells[k]);
            marker->show();
        } else {
            marker->hide();
        }
    }
    for (int k = 1; k <= CaptureMarkers; ++k) FindImage(QStringLiteral("Cap%1").arg(k))->hide();
    if (Input.PinnedCount == 0) return;
    const std::uint64_t captures = Input.CandidateCaptures();
    int shown = 0;
    for (std::uint8_t cell : PlayableCells) {
        if ((captures >> cell & 1) == 0 || shown == CaptureMarkers) continue;
        TImage* marker = FindImage(QStringLiteral("Cap%1").arg(++shown));
        PlaceMarker(marker, cell);
        marker->show();
    }
}

}  // namespace korvel
