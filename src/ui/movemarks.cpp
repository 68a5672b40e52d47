#include "ui/movemarks.h"

#include <QApplication>
#include <QPainter>
#include <QTableWidgetItem>

#include "ui/movelistview.h"
#include "ui/reviewgraph.h"

namespace korvel {

namespace {

constexpr int MarkRole = Qt::UserRole + 1;
constexpr int MarkColourRole = Qt::UserRole + 2;
constexpr int SuffixRole = Qt::UserRole + 3;

QTableWidgetItem* PlyItem(const MoveListView& list, std::int32_t ply) {
    if (ply < 1 || ply > list.Plies()) return nullptr;
    const QPoint cell = list.CellOf(ply);
    return list.item(cell.y(), cell.x());
}

// The corner flag of a cell with a comment.
void PaintCommentFlag(QPainter* painter, const QRect& cell, const QColor& colour) {
    constexpr int Size = 6;
    const QPoint corner = cell.topRight();
    const QPoint flag[] = {corner + QPoint(-Size, 1), corner + QPoint(0, 1), corner + QPoint(0, Size + 1)};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPolygon(flag, 3);
    painter->restore();
}

}  // namespace

void SetPlyMark(MoveListView& list, std::int32_t ply, MoveMark mark) {
    if (ply < 1 || ply > list.Plies()) return;
    const QPoint cell = list.CellOf(ply);
    QTableWidgetItem* item = list.item(cell.y(), cell.x());
    if (item == nullptr) return;
    if (mark == MoveMark::None) {
        item->setData(MarkRole, QVariant());
        return;
    }
    const std::string_view suffix = MarkSuffix(mark);
    item->setData(MarkRole, QString::fromLatin1(suffix.data(), static_cast<int>(suffix.size())));
    item->setData(MarkColourRole, MarkColour(mark));
}

void SetPlySuffix(MoveListView& list, std::int32_t ply, const QString& suffix) {
    if (QTableWidgetItem* item = PlyItem(list, ply))
        item->setData(SuffixRole, suffix.isEmpty() ? QVariant() : QVariant(suffix));
}

QString ShownPlySuffix(const MoveListView& list, std::int32_t ply) {
    const QTableWidgetItem* item = PlyItem(list, ply);
    if (item == nullptr) return {};
    const QString mark = item->data(MarkRole).toString();
    return mark.isEmpty() ? item->data(SuffixRole).toString() : mark;
}

QString PlyMark(const MoveListView& list, std::int32_t ply) {
    if (ply < 1 || ply > list.Plies()) return {};
    const QPoint cell = list.CellOf(ply);
    const QTableWidgetItem* item = list.item(cell.y(), cell.x());
    return item != nullptr ? item->data(MarkRole).toString() : QString();
}

void MoveMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    PaintMove(painter, option, index);
    if (!index.data(Qt::ToolTipRole).toString().isEmpty())
        PaintCommentFlag(painter, option.rect, option.palette.color(QPalette::Mid));
}

void MoveMarkDelegate::PaintMove(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QString mark = index.data(MarkRole).toString();
    QColor markColour = index.data(MarkColourRole).value<QColor>();
    const bool suffix = mark.isEmpty();
    if (suffix) mark = index.data(SuffixRole).toString();
    if (mark.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell as usual with the move's text and the mark together, centred
    // as a whole; then the mark painted over its own part in its colour.
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    const QString move = shown.text;
    shown.text = move + QLatin1Char(' ') + mark;
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    QStyleOptionViewItem blank = shown;
    blank.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &blank, painter, widget);

    const QFontMetrics metrics(shown.font);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &shown, widget);
    const int whole = metrics.horizontalAdvance(shown.text);
    int left = area.left();
    if (shown.displayAlignment & Qt::AlignHCenter)
        left = area.left() + (area.width() - whole) / 2;
    else if (shown.displayAlignment & Qt::AlignRight)
        left = area.right() - whole;
    const int markLeft = left + metrics.horizontalAdvance(move + QLatin1Char(' '));
    painter->save();
    painter->setFont(shown.font);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->setPen(shown.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(left, area.top(), whole, area.height()), Qt::AlignLeft | Qt::AlignVCenter, move);
    QFont bold = shown.font;
    bold.setBold(true);
    painter->setFont(bold);
    if (suffix) markColour = painter->pen().color();
    painter->setPen(markColour);
    painter->drawText(QRect(markLeft, area.top(), area.right() - markLeft + 1, area.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, mark);
    painter->restore();
}

}  // namespace korvel
