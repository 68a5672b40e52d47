#include "ui/analysispanel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "search/options.h"
#include "ui/bestlines.h"
#include "ui/platform.h"
#include "ui/verdicttext.h"

namespace korvel {

namespace {

constexpr const char* LineCountKey = "analysis/lines";
constexpr int Columns = 6;
constexpr int SecondsColumn = 1;
constexpr int LineColumn = 5;
// Where a seconds or score cell keeps its figure, to be shown anew in
// another language.
constexpr int SecondsRole = Qt::UserRole;
constexpr int ScoreRole = Qt::UserRole + 1;

// The seconds of a report row in the numbers of the program's language.
QString SecondsText(const QTableWidgetItem& item) {
    bool isNumber = false;
    const double seconds = item.data(SecondsRole).toDouble(&isNumber);
    if (!isNumber) return item.text();
    QLocale language;
    language.setNumberOptions(QLocale::OmitGroupSeparator);
    return language.toString(seconds, 'f', QLocale::FloatingPointShortest);
}

// The score of a report row in the program's unit and numbers; a text that
// is no figure (a verdict of the tables) as it came.
QString ScoreCellText(const QTableWidgetItem& item) {
    bool isNumber = false;
    const int score = item.data(ScoreRole).toInt(&isNumber);
    return isNumber ? ScoreText(score) : item.text();
}

}  // namespace

AnalysisPanel::AnalysisPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("AnalysisPanel");
    caption_ = new QLabel(this);
    caption_->setObjectName("AnalysedPosition");
    caption_->setWordWrap(true);
    caption_->setContentsMargins(4, 2, 4, 2);
    caption_->hide();
    lineCountLabel_ = new QLabel(this);
    // A list rather than a spin box: its text field would take the arrow,
    // Home and End keys that step through the game once it had the focus.
    lineCountBox_ = new QComboBox(this);
    lineCountBox_->setObjectName("LineCount");
    for (int lines = 1; lines <= MaxLines; ++lines) lineCountBox_->addItem(QString::number(lines));
    lineCountBox_->setCurrentIndex(std::clamp(QSettings().value(LineCountKey, 1).toInt(), 1, MaxLines) - 1);
    lineCountLabel_->setBuddy(lineCountBox_);
    bestLines_ = new BestLinesTable(this);
    bestLines_->SetLineCount(LineCount());
    bestLines_->hide();
    table_ = new QTableWidget(0, Columns, this);
    table_->setObjectName("AnalysisLines");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 4, 0);
    top->addWidget(caption_, 1);
    top->addStretch();
    top->addWidget(lineCountLabel_);
    top->addWidget(lineCountBox_);
    layout->addLayout(top);
    layout->addWidget(bestLines_);
    layout->addWidget(table_);
    connect(lineCountBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const int lines = index + 1;
        QSettings().setValue(LineCountKey, lines);
        bestLines_->SetLineCount(lines);
        ShowCaption();
        emit LineCountChosen(lines);
    });
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setWordWrap(true);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = table_->horizontalHeader();
    for (int c = 0; c < LineColumn; ++c) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // The best line takes the rest of the width and wraps within it.
    header->setSectionResizeMode(LineColumn, QHeaderView::Stretch);
    // The log keeps a few rows in view however low the dock; the panel's
    // least height is the layout's, so that the best lines, when shown, are
    // never cut off.
    table_->setMinimumHeight(60);
    setMinimumWidth(200);
    Retranslate();
}

void AnalysisPanel::Retranslate() {
    table_->setHorizontalHeaderLabels(
        {tr("Глубина"), tr("Время"), tr("Позиции"), tr("Скорость"), tr("Оценка"), tr("Лучший вариант")});
    lineCountLabel_->setText(tr("Линий:"));
    lineCountBox_->setToolTip(tr("Сколько лучших вариантов ищет анализ"));
    for (int r = 0; r < table_->rowCount(); ++r) {
        if (QTableWidgetItem* seconds = table_->item(r, SecondsColumn)) seconds->setText(SecondsText(*seconds));
        if (QTableWidgetItem* score = table_->item(r, ReportScoreColumn)) score->setText(ScoreCellText(*score));
    }
    ShowCaption();
}

void AnalysisPanel::ShowCaption() {
    QString caption;
    if (analysed_) {
        caption = afterMove_.isEmpty() ? tr("Анализ начальной позиции") : tr("Анализ позиции после %1").arg(afterMove_);
        if (noMove_) caption += QLatin1Char('\n') + tr("Ходов нет: анализ остановлен");
    }
    caption_->setText(caption);
    caption_->setVisible(analysed_);
    // Only an analysis looks for several lines; the computer's move and a
    // hint search for one.
    bestLines_->setVisible(analysed_ && LineCount() > 1);
}

void AnalysisPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void AnalysisPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    table_->resizeRowsToContents();
}

void AnalysisPanel::Clear() {
    table_->setRowCount(0);
    bestLines_->Clear();
    analysed_ = false;
    noMove_ = false;
    ShowCaption();
}

void AnalysisPanel::ShowAnalysed(const QString& afterMove) {
    analysed_ = true;
    afterMove_ = afterMove;
    noMove_ = false;
    ShowCaption();
}

void AnalysisPanel::ShowNoMove() {
    noMove_ = true;
    ShowCaption();
}

QString AnalysisPanel::Caption() const { return analysed_ ? caption_->text() : QString(); }

int AnalysisPanel::LineCount() const { return lineCountBox_->currentIndex() + 1; }

void AnalysisPanel::AddReport(const ReportRow& row, int lineIndex, const QString& scoreTip) {
    // The log follows the best line alone: the others, interleaved with it,
    // would read as the best line changing back and forth.
    if (lineIndex == 0) {
        AddReportRow(row);
        if (!scoreTip.isEmpty()) table_->item(0, ReportScoreColumn)->setToolTip(scoreTip);
    }
    if (analysed_ && LineCount() > 1) bestLines_->ShowLine(row, lineIndex, scoreTip);
}

int AnalysisPanel::Lines() const { return table_->rowCount(); }

QString AnalysisPanel::Cell(int line, int column) const {
    const QTableWidgetItem* item = table_->item(line, column);
    return item != nullptr ? item->text() : QString();
}

QString AnalysisPanel::Heading(int column) const {
    const QTableWidgetItem* item = table_->horizontalHeaderItem(column);
    return item != nullptr ? item->text() : QString();
}

void AnalysisPanel::AddReportRow(const ReportRow& row) {
    table_->insertRow(0);
    for (int c = 0; c < Columns; ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c)]).trimmed());
        if (c != LineColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignTop);
        table_->setItem(0, c, item);
    }
    QTableWidgetItem* seconds = table_->item(0, SecondsColumn);
    bool isNumber = false;
    const double figure = QLocale::c().toDouble(seconds->text(), &isNumber);
    seconds->setData(SecondsRole, isNumber ? QVariant(figure) : QVariant());
    seconds->setText(SecondsText(*seconds));
    QTableWidgetItem* score = table_->item(0, ReportScoreColumn);
    const int points = score->text().toInt(&isNumber);
    score->setData(ScoreRole, isNumber ? QVariant(points) : QVariant());
    score->setText(ScoreCellText(*score));
    table_->resizeRowToContents(0);
}

}  // namespace korvel
