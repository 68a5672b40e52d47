// The game's moves as a table: one row per move number, White's move and
// Black's side by side, above them a line for the position the game
// started from. The ply shown is the current cell; a cell the player picks
// asks for its ply (PlyChosen).
#pragma once

#include <QTableWidget>
#include <cstdint>

namespace korvel {

class MoveListView : public QTableWidget {
    Q_OBJECT
public:
    explicit MoveListView(QWidget* parent = nullptr);

    // An empty list; blackFirst: the game's first move is Black's.
    void Start(bool blackFirst);
    void Append(const QString& move);
    // Keeps the moves of plies 1..plies.
    void CutTo(std::int32_t plies);
    // Marks a ply (0: the start) as the one shown, without asking for it.
    void SetCurrent(std::int32_t ply);
    std::int32_t Plies() const { return plies_; }
    std::int32_t CurrentPly() const { return current_; }
    // The text of a ply's cell; the start line's for ply 0.
    QString PlyText(std::int32_t ply) const;
    // Where a ply stands: row and column.
    QPoint CellOf(std::int32_t ply) const;
    // The ply of a cell: 0 for the start line, -1 for no ply.
    std::int32_t PlyAt(int row, int column) const;

signals:
    void PlyChosen(std::int32_t ply);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    bool blackFirst_ = false;
    std::int32_t plies_ = 0;
    std::int32_t current_ = 0;
    bool updating_ = false;
};

}  // namespace korvel
