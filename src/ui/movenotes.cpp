#include "ui/movenotes.h"

#include <QStringList>
#include <QTableWidgetItem>

#include "ui/movelistview.h"
#include "ui/movemarks.h"

namespace korvel {

namespace {

// The comment, then each variation in its parentheses, a line each.
QString NotesTip(const QString& comment, const MoveNotes* notes) {
    QStringList lines;
    if (!comment.isEmpty()) lines << comment;
    if (notes != nullptr)
        for (const std::string& variation : notes->Variations)
            lines << QLatin1Char('(') + QString::fromStdString(ReadableComment(variation)) + QLatin1Char(')');
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString PlyComment(const GameNotes& notes, std::int32_t ply) {
    if (ply == 0) return QString::fromStdString(ReadableComment(notes.Comment()));
    const MoveNotes* shown = notes.OfPly(ply);
    return shown != nullptr ? QString::fromStdString(ReadableComment(shown->Comment)) : QString();
}

void ShowMoveNotes(MoveListView& list, const GameNotes& notes) {
    if (QTableWidgetItem* start = list.item(0, 0)) start->setToolTip(PlyComment(notes, 0));
    for (std::int32_t ply = 1; ply <= list.Plies(); ++ply) {
        const QPoint cell = list.CellOf(ply);
        QTableWidgetItem* item = list.item(cell.y(), cell.x());
        if (item == nullptr) continue;
        const MoveNotes* moveNotes = notes.OfPly(ply);
        SetPlySuffix(list, ply, moveNotes != nullptr ? QString::fromStdString(moveNotes->Suffix) : QString());
        item->setToolTip(NotesTip(PlyComment(notes, ply), moveNotes));
    }
}

}  // namespace korvel
