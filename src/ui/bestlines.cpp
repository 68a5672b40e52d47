#include "ui/bestlines.h"

#include <QEvent>
#include <QHeaderView>
#include <algorithm>

#include "search/options.h"
#include "ui/verdicttext.h"

namespace korvel {

namespace {

constexpr int ScoreColumn = 2;
constexpr int LineColumn = 3;
constexpr int Columns = 4;

// A score in hundredths in the program's unit and numbers; any other text
// (a draw of the tables) as it came, so that a language change shows it
// anew from the row kept.
QString ScoreCellText(const std::string& text) {
    const QString score = QString::fromStdString(text).trimmed();
    bool isNumber = false;
    const int points = score.toInt(&isNumber);
    return isNumber ? ScoreText(points) : score;
}

}  // namespace

BestLinesTable::BestLinesTable(QWidget* parent) : QTableWidget(0, Columns, parent) {
    setObjectName("BestLines");
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    // One line a row, cut at the panel's edge: the rows stay as high as the
    // count asked for, and the whole line is in the row's tool tip.
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < LineColumn; ++c) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(LineColumn, QHeaderView::Stretch);
    Retranslate();
    FitHeight();
}

void BestLinesTable::Retranslate() {
    setHorizontalHeaderLabels({tr("№"), tr("Глубина"), tr("Оценка"), tr("Вариант")});
    Redraw();
}

void BestLinesTable::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitHeight();
    QTableWidget::changeEvent(event);
}

void BestLinesTable::FitHeight() {
    // Rows of one line of text each, as close as the log's single lines.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().lineSpacing() + 6);
    const int rows = verticalHeader()->defaultSectionSize() * lineCount_;
    setFixedHeight(horizontalHeader()->sizeHint().height() + rows + 2 * frameWidth());
}

void BestLinesTable::SetLineCount(int lines) {
    lineCount_ = std::clamp(lines, 1, MaxLines);
    if (static_cast<int>(shown_.size()) > lineCount_) shown_.resize(static_cast<std::size_t>(lineCount_));
    Redraw();
    FitHeight();
}

void BestLinesTable::Clear() {
    shown_.clear();
    Redraw();
}

void BestLinesTable::ShowLine(const ReportRow& row, int lineIndex, const QString& scoreTip) {
    Shown line;
    line.Depth = QString::fromStdString(row[0]).trimmed().toInt();
    line.LineIndex = lineIndex;
    line.FirstMove = QString::fromStdString(row[ReportLineColumn]).trimmed().section(QLatin1Char(' '), 0, 0);
    line.Row = row;
    line.ScoreTip = scoreTip;
    const auto same =
        std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.FirstMove == line.FirstMove; });
    if (same != shown_.end())
        *same = std::move(line);
    else
        shown_.push_back(std::move(line));
    // Within an iteration the search gives its lines best first.
    std::stable_sort(shown_.begin(), shown_.end(), [](const Shown& a, const Shown& b) {
        return a.Depth != b.Depth ? a.Depth > b.Depth : a.LineIndex < b.LineIndex;
    });
    if (static_cast<int>(shown_.size()) > lineCount_) shown_.resize(static_cast<std::size_t>(lineCount_));
    Redraw();
}

void BestLinesTable::Redraw() {
    setRowCount(static_cast<int>(shown_.size()));
    for (int r = 0; r < rowCount(); ++r) {
        const Shown& line = shown_[static_cast<std::size_t>(r)];
        const QString moves = QString::fromStdString(line.Row[ReportLineColumn]).trimmed();
        const QString texts[Columns] = {QString::number(r + 1), QString::number(line.Depth),
                                        ScoreCellText(line.Row[ReportScoreColumn]), moves};
        for (int c = 0; c < Columns; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c != LineColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
        item(r, LineColumn)->setToolTip(moves);
        if (!line.ScoreTip.isEmpty()) item(r, ScoreColumn)->setToolTip(line.ScoreTip);
    }
}

QString BestLinesTable::Cell(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell != nullptr ? cell->text() : QString();
}

}  // namespace korvel
