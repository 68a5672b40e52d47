// The variation shown instead of the record, as a branch under the move
// list: what it replaces, its moves in their own colour with the one shown
// current, and the way back to the game (Escape).
#pragma once

#include <QWidget>
#include <cstdint>

#include "game/gamenotes.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace korvel {

class VariationView : public QWidget {
    Q_OBJECT
public:
    explicit VariationView(QWidget* parent = nullptr);

    // Shows variation, or hides the view for none. replaced: the text of
    // the move it replaces; blackFirst: the game's first move is Black's.
    void Show(const ShownVariation* variation, const QString& replaced, bool blackFirst);
    // The lines of its moves as listed, and the step shown.
    int Moves() const;
    QString MoveText(int step) const;
    QString Caption() const;

signals:
    void StepChosen(std::int32_t step);
    void BackClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QLabel* caption_ = nullptr;
    QListWidget* moves_ = nullptr;
    QPushButton* back_ = nullptr;
    bool better_ = false;
    bool whole_ = true;
    QString replaced_;
    bool updating_ = false;
};

}  // namespace korvel
