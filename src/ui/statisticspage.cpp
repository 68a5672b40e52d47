#include "ui/statisticspage.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "ui/trainingstore.h"

namespace korvel {

namespace {

// The rows from the weakest level up to full strength.
constexpr int RowLevels[MaxLevel + 1] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, FullStrength};

}  // namespace

StatisticsPage::StatisticsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("StatisticsPage");
    table_ = new QTableWidget(MaxLevel + 1, 5, this);
    table_->setObjectName("LevelTable");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    estimate_ = new QLabel(this);
    estimate_->setObjectName("LevelEstimate");
    estimate_->setWordWrap(true);
    reset_ = new QPushButton(this);
    reset_->setObjectName("ResetStatistics");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(estimate_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(reset_);
    layout->addLayout(buttons);
    connect(reset_, &QPushButton::clicked, this, [this] {
        if (QMessageBox::question(this, tr("Статистика"), tr("Забыть все сыгранные партии?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
            Reset();
    });
    Refresh();
}

void StatisticsPage::Reset() {
    SaveLevelProgress({});
    Refresh();
}

void StatisticsPage::Refresh() {
    progress_ = LoadLevelProgress();
    Retranslate();
}

void StatisticsPage::Retranslate() {
    table_->setHorizontalHeaderLabels({tr("Уровень"), tr("Эло"), tr("Победы"), tr("Ничьи"), tr("Поражения")});
    const int suggested = progress_.SuggestedLevel();
    for (int row = 0; row <= MaxLevel; ++row) {
        const int level = RowLevels[row];
        const LevelScore& score = progress_.Levels[static_cast<std::size_t>(level)];
        const QString name = level == FullStrength ? tr("полная сила") : QString::number(level);
        const QStringList cells{name, QString::number(LevelElo[level]), QString::number(score.Wins),
                                QString::number(score.Draws), QString::number(score.Losses)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignCenter);
            QFont font = item->font();
            font.setBold(level == suggested);
            item->setFont(font);
            table_->setItem(row, column, item);
        }
    }
    const QString levelName = suggested == FullStrength ? tr("полная сила") : QString::number(suggested);
    if (const std::optional<double> elo = progress_.EstimatedElo()) {
        estimate_->setText(tr("Сыграно партий: %1. Ваша оценка на шкале уровней: %2 Эло. "
                              "Следующая партия: уровень %3.")
                               .arg(progress_.Games())
                               .arg(std::lround(*elo))
                               .arg(levelName));
    } else {
        estimate_->setText(tr("Партий против уровней ещё нет. Начните с уровня %1.").arg(levelName));
    }
    reset_->setText(tr("Сбросить статистику..."));
}

void StatisticsPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void StatisticsPage::showEvent(QShowEvent* event) {
    Refresh();
    QWidget::showEvent(event);
}

}  // namespace korvel
