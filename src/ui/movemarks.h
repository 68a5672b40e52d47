// The analysis's marks in the move list: each marked move's cell keeps its
// mark ("?!", "?", "??", "!") beside the move's text, painted after it in
// the mark's colour. A move an opened game's file judged ("!?") shows that
// suffix in the text's colour where the analysis gives no mark of its own:
// the analysis, when there is one, has the newer word. A cell with a
// comment (its tooltip) has a small corner flag.
#pragma once

#include <QStyledItemDelegate>
#include <cstdint>

#include "review/review.h"

namespace korvel {

class MoveListView;

// Marks a ply's move; MoveMark::None clears it. Nothing for a ply not listed.
void SetPlyMark(MoveListView& list, std::int32_t ply, MoveMark mark);
// The mark shown beside a ply's move, "" when none.
QString PlyMark(const MoveListView& list, std::int32_t ply);
// The file's suffix of a ply's move ("" clears it), and what is shown
// beside the move: the analysis's mark, else the suffix.
void SetPlySuffix(MoveListView& list, std::int32_t ply, const QString& suffix);
QString ShownPlySuffix(const MoveListView& list, std::int32_t ply);

class MoveMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintMove(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

}  // namespace korvel
