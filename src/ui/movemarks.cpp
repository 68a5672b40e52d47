#include "ui/movemarks.h"

#include <QApplication>
#include <QPainter>
#include <QTableWidgetItem>

#include "ui/movelistview.h"
#include "ui/reviewgraph.h"

namespace korvel {

namespace {

constexpr int MarkRole = Qt::UserRole + 1;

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
    item->setData(MarkRole + 1, MarkColour(mark));
}

QString PlyMark(const MoveListView& list, std::int32_t ply) {
    if (ply < 1 || ply > list.Plies()) return {};
    const QPoint cell = list.CellOf(ply);
    const QTableWidgetItem* item = list.item(cell.y(), cell.x());
    return item != nullptr ? item->data(MarkRole).toString() : QString();
}

void MoveMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString mark = index.data(MarkRole).toString();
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
    if (shown.displayAlignment & Qt::AlignHCenter) left = area.left() + (area.width() - whole) / 2;
    else if (shown.displayAlignment & Qt::AlignRight) left = area.right() - whole;
    const int markLeft = left + metrics.horizontalAdvance(move + QLatin1Char(' '));
    painter->save();
    painter->setFont(shown.font);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->setPen(shown.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(left, area.top(), whole, area.height()), Qt::AlignLeft | Qt::AlignVCenter, move);
    QFont bold = shown.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(index.data(MarkRole + 1).value<QColor>());
    painter->drawText(QRect(markLeft, area.top(), area.right() - markLeft + 1, area.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, mark);
    painter->restore();
}

}  // namespace korvel
