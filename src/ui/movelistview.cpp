#include "ui/movelistview.h"

#include <QEvent>
#include <QHeaderView>

#include "ui/platform.h"

namespace korvel {

MoveListView::MoveListView(QWidget* parent) : QTableWidget(parent) {
    setObjectName("MoveList");
    setColumnCount(2);
    setFont(PlatformFont("Lucida Console", 14));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setFocusPolicy(Qt::ClickFocus);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // A cell the window marks itself is no request.
        if (updating_) return;
        const std::int32_t ply = PlyAt(row, column);
        if (ply < 0) {
            SetCurrent(current_);
            return;
        }
        emit PlyChosen(ply);
    });
    Retranslate();
    Start(false);
}

void MoveListView::Retranslate() {
    setHorizontalHeaderLabels({tr("Белые"), tr("Чёрные")});
    if (rowCount() > 0 && item(0, 0) != nullptr) item(0, 0)->setText(tr("Начало партии"));
}

void MoveListView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QTableWidget::changeEvent(event);
}

QPoint MoveListView::CellOf(std::int32_t ply) const {
    if (ply <= 0) return {0, 0};
    const std::int32_t slot = ply - 1 + (blackFirst_ ? 1 : 0);
    return {static_cast<int>(slot % 2), static_cast<int>(slot / 2 + 1)};
}

std::int32_t MoveListView::PlyAt(int row, int column) const {
    if (row == 0) return 0;
    const std::int32_t ply = (row - 1) * 2 + column + 1 - (blackFirst_ ? 1 : 0);
    return ply >= 1 && ply <= plies_ ? ply : -1;
}

void MoveListView::Start(bool blackFirst) {
    const bool was = updating_;
    updating_ = true;
    clearContents();
    setRowCount(1);
    blackFirst_ = blackFirst;
    plies_ = 0;
    setSpan(0, 0, 1, 2);
    setItem(0, 0, new QTableWidgetItem);
    item(0, 0)->setTextAlignment(Qt::AlignCenter);
    setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
    Retranslate();
    updating_ = was;
    SetCurrent(0);
}

void MoveListView::Append(const QString& move) {
    const bool was = updating_;
    updating_ = true;
    ++plies_;
    const QPoint cell = CellOf(plies_);
    if (cell.y() >= rowCount()) {
        setRowCount(cell.y() + 1);
        setVerticalHeaderItem(cell.y(), new QTableWidgetItem(QString::number(cell.y())));
        if (blackFirst_ && cell.y() == 1) {
            auto* gap = new QTableWidgetItem(QStringLiteral("…"));
            gap->setFlags(Qt::NoItemFlags);
            setItem(1, 0, gap);
        }
    }
    setItem(cell.y(), cell.x(), new QTableWidgetItem(move));
    updating_ = was;
}

void MoveListView::CutTo(std::int32_t plies) {
    const bool was = updating_;
    updating_ = true;
    while (plies_ > plies && plies_ > 0) {
        const QPoint cell = CellOf(plies_);
        delete takeItem(cell.y(), cell.x());
        --plies_;
    }
    setRowCount(plies_ == 0 ? 1 : CellOf(plies_).y() + 1);
    updating_ = was;
    if (current_ > plies_) SetCurrent(plies_);
}

void MoveListView::SetCurrent(std::int32_t ply) {
    const bool was = updating_;
    updating_ = true;
    current_ = ply;
    const QPoint cell = CellOf(ply);
    setCurrentCell(cell.y(), cell.x());
    if (QTableWidgetItem* shown = item(cell.y(), cell.x())) scrollToItem(shown);
    updating_ = was;
}

QString MoveListView::PlyText(std::int32_t ply) const {
    const QPoint cell = CellOf(ply);
    const QTableWidgetItem* shown = item(cell.y(), cell.x());
    return shown != nullptr ? shown->text() : QString();
}

}  // namespace korvel
