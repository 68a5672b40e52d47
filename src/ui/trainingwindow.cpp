#include "ui/trainingwindow.h"

#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/endingpage.h"
#include "ui/puzzlepage.h"
#include "ui/statisticspage.h"

namespace korvel {

TrainingWindow::TrainingWindow(const QString& puzzlesPath, std::function<const tables::TableSet*()> tables,
                               QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName("TrainingWindow");
    tabs_ = new QTabWidget(this);
    puzzles_ = new PuzzlePage(puzzlesPath, tabs_);
    statistics_ = new StatisticsPage(tabs_);
    endings_ = new EndingPage(std::move(tables), tabs_);
    tabs_->addTab(puzzles_, QString());
    tabs_->addTab(endings_, QString());
    tabs_->addTab(statistics_, QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabs_);
    resize(1000, 620);
    Retranslate();
}

void TrainingWindow::ShowPuzzles() {
    tabs_->setCurrentWidget(puzzles_);
    show();
    raise();
    activateWindow();
}

void TrainingWindow::ShowEndings() {
    tabs_->setCurrentWidget(endings_);
    show();
    raise();
    activateWindow();
}

void TrainingWindow::ShowStatistics() {
    statistics_->Refresh();
    tabs_->setCurrentWidget(statistics_);
    show();
    raise();
    activateWindow();
}

void TrainingWindow::Retranslate() {
    setWindowTitle(tr("Обучение"));
    tabs_->setTabText(tabs_->indexOf(puzzles_), tr("Задачи"));
    tabs_->setTabText(tabs_->indexOf(endings_), tr("Окончания"));
    tabs_->setTabText(tabs_->indexOf(statistics_), tr("Статистика"));
}

void TrainingWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

}  // namespace korvel
