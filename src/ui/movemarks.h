// The analysis's marks in the move list: each marked move's cell keeps its
// mark ("?!", "?", "??", "!") beside the move's text, painted after it in
// the mark's colour.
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

class MoveMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace korvel
