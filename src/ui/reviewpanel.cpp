#include "ui/reviewpanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/move.h"
#include "game/movelist.h"
#include "ui/reviewgraph.h"
#include "ui/verdicttext.h"

namespace korvel {

namespace {

QString MoveText(const Move& m) { return QString::fromStdString(ScreenMoveText(m)); }

}  // namespace

ReviewPanel::ReviewPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("ReviewPanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto* running = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setObjectName("ReviewProgress");
    stop_ = new QToolButton(this);
    stop_->setObjectName("ReviewStop");
    connect(stop_, &QToolButton::clicked, this, &ReviewPanel::StopClicked);
    running->addWidget(progress_, 1);
    running->addWidget(stop_);
    column->addLayout(running);
    graph_ = new ReviewGraph(this);
    column->addWidget(graph_, 1);
    summary_ = new QLabel(this);
    summary_->setObjectName("ReviewSummary");
    summary_->setTextFormat(Qt::RichText);
    column->addWidget(summary_);
    ply_ = new QLabel(this);
    ply_->setObjectName("ReviewPly");
    ply_->setWordWrap(true);
    ply_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ply_->setTextFormat(Qt::RichText);
    column->addWidget(ply_);
    SetRunning(false);
    Retranslate();
}

QString ReviewPanel::SummaryText() const { return summary_->text(); }
QString ReviewPanel::PlyText() const { return ply_->text(); }

void ReviewPanel::SetRunning(bool running) {
    progress_->setVisible(running);
    stop_->setVisible(running);
    if (running) progress_->setValue(0);
}

void ReviewPanel::SetProgress(int done, int total) {
    progress_->setRange(0, total);
    progress_->setValue(done);
}

void ReviewPanel::ShowReview(const GameReview& review, bool whiteFirst) {
    review_ = review;
    whiteFirst_ = whiteFirst;
    graph_->SetReview(review);
    const auto side = [](const QString& name, const SideSummary& s) {
        return QStringLiteral(
                   "<tr><td>%1</td><td align=right>%2</td><td align=right>%3</td>"
                   "<td align=right>%4</td><td align=right>%5</td></tr>")
            .arg(name, QString::number(s.Inaccuracies), QString::number(s.Mistakes), QString::number(s.Blunders),
                 MenText(s.AverageLoss / 100.0));
    };
    // The counts in words, for whoever does not know the marks.
    const auto sideInWords = [this](const QString& name, const SideSummary& s) {
        return tr("%1: %2, %3, %4; потеря в среднем %5 за ход")
            .arg(name, tr("%n неточность", nullptr, s.Inaccuracies), tr("%n ошибка", nullptr, s.Mistakes),
                 tr("%n грубая ошибка", nullptr, s.Blunders), MenText(s.AverageLoss / 100.0));
    };
    bool any = false;
    for (const PlyReview& ply : review.Plies) any = any || ply.Analysed;
    if (!any) {
        summary_->setText(tr("Партия не проанализирована"));
        summary_->setToolTip(QString());
    } else {
        summary_->setText(
            QStringLiteral("<table cellspacing=4><tr><td></td><td><font color=%1>?!</font></td>"
                           "<td><font color=%2>?</font></td><td><font color=%3>?\?</font></td><td>%4</td></tr>")
                .arg(MarkColour(MoveMark::Inaccuracy).name(), MarkColour(MoveMark::Mistake).name(),
                     MarkColour(MoveMark::Blunder).name(), tr("потеря в среднем")) +
            side(tr("Белые"), review.White) + side(tr("Чёрные"), review.Black) + QStringLiteral("</table>"));
        summary_->setToolTip(tr("?! неточность, ? ошибка, ?? грубая ошибка; потеря в шашках за ход") +
                             QStringLiteral("\n") + sideInWords(tr("Белые"), review.White) + QStringLiteral("\n") +
                             sideInWords(tr("Чёрные"), review.Black));
    }
    ShowPly(shown_, played_);
}

void ReviewPanel::ShowPly(std::int32_t ply, const Move& played) {
    const GameReview& review = review_;
    const bool whiteFirst = whiteFirst_;
    shown_ = ply;
    played_ = played;
    graph_->SetCurrent(ply);
    if (ply < 1 || static_cast<std::size_t>(ply) > review.Plies.size() ||
        !review.Plies[static_cast<std::size_t>(ply - 1)].Analysed) {
        ply_->clear();
        return;
    }
    const PlyReview& shown = review.Plies[static_cast<std::size_t>(ply - 1)];
    const std::int32_t slot = ply - 1 + (whiteFirst ? 0 : 1);
    const QString number =
        QString::number(slot / 2 + 1) + (slot % 2 == 0 ? QStringLiteral(".") : QStringLiteral("..."));
    const QString suffix =
        QString::fromLatin1(MarkSuffix(shown.Mark).data(), static_cast<int>(MarkSuffix(shown.Mark).size()));
    QString text = tr("Оценка за белых: %1 → %2").arg(ScoreText(shown.Before), ScoreText(shown.After));
    if (!suffix.isEmpty())
        text = QStringLiteral("<b><font color=%1>%2</font></b> ").arg(MarkColour(shown.Mark).name(), suffix) + text;
    // The engine's line, whether or not it began with the move played.
    QStringList line;
    for (const Move& m : shown.BestLine) line << MoveText(m);
    if (line.isEmpty() && shown.Best.From != 0) line << MoveText(shown.Best);
    if (!line.isEmpty()) {
        // A route round the same pieces the other way is the move played.
        const bool same = SameOutcome(shown.Best, played);
        text += QStringLiteral("<br>") +
                (same ? tr("Лучший ход, линия: %1 %2") : tr("Лучше: %1 %2")).arg(number, line.join(QLatin1Char(' ')));
    }
    ply_->setText(text);
}

void ReviewPanel::Retranslate() {
    stop_->setText(tr("Стоп"));
    progress_->setFormat(tr("Анализ: %v из %m"));
    ShowReview(review_, whiteFirst_);
    emit Retranslated();
}

void ReviewPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

}  // namespace korvel
