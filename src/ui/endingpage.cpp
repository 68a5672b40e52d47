#include "ui/endingpage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "ui/boardview.h"
#include "ui/platform.h"

namespace korvel {

namespace {

constexpr int ReplyMs = 450;

constexpr std::uint64_t Bit(std::uint8_t cell) { return std::uint64_t{1} << cell; }

QString EndingName(const std::string& key) {
    if (key == "two-kings-catch-one") return EndingPage::tr("Две дамки ловят одну");
    if (key == "two-kings-cannot") return EndingPage::tr("Две дамки против одной: ничья");
    if (key == "king-and-man-crown") return EndingPage::tr("Дамка и простая против дамки: выигрыш");
    if (key == "king-and-man-held") return EndingPage::tr("Дамка и простая против дамки: ничья");
    if (key == "three-kings-take-the-road") return EndingPage::tr("Три дамки: сначала занять большую дорогу");
    if (key == "three-kings-petrov") return EndingPage::tr("Три дамки на большой дороге: треугольник Петрова");
    if (key == "three-kings-from-the-corner") return EndingPage::tr("Три дамки против одной вне большой дороги");
    if (key == "main-road-held") return EndingPage::tr("Одна дамка удерживает большую дорогу");
    if (key == "two-kings-and-man") return EndingPage::tr("Две дамки и простая против дамки");
    if (key == "two-kings-against-king-and-man") return EndingPage::tr("Две дамки против дамки и простой");
    if (key == "fifteen-moves") return EndingPage::tr("Правило 15 ходов: выиграть вовремя");
    return QString::fromStdString(key);
}

}  // namespace

EndingPage::EndingPage(std::function<const tables::TableSet*()> tables, QWidget* parent)
    : QWidget(parent), tables_(std::move(tables)) {
    setObjectName("EndingPage");
    list_ = new QListWidget(this);
    list_->setObjectName("EndingList");
    board_ = new BoardView(this);
    board_->setObjectName("EndingBoard");
    task_ = new QLabel(this);
    QFont bigger = task_->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.3);
    bigger.setBold(true);
    task_->setFont(bigger);
    task_->setWordWrap(true);
    word_ = new QLabel(this);
    word_->setObjectName("EndingWord");
    word_->setWordWrap(true);
    word_->setMinimumHeight(2 * word_->fontMetrics().lineSpacing());
    word_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rule_ = new QLabel(this);
    rule_->setWordWrap(true);
    hint_ = new QPushButton(this);
    again_ = new QPushButton(this);

    auto* side = new QVBoxLayout;
    side->addWidget(list_, 1);
    side->addWidget(task_);
    side->addWidget(word_);
    side->addWidget(rule_);
    side->addWidget(hint_);
    side->addWidget(again_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(board_, 1);
    layout->addLayout(side);

    replyTimer_.setSingleShot(true);
    replyTimer_.setInterval(ReplyMs);
    connect(&replyTimer_, &QTimer::timeout, this, [this] { Reply(); });
    connect(board_, &BoardView::SquareClicked, this, [this](std::uint8_t cell) { SquareClicked(cell); });
    connect(board_, &BoardView::PieceDragged, this, [this](std::uint8_t from, std::uint8_t to) {
        if (!Accepting()) return;
        if (input_.SelectedFrom != from) SquareClicked(from);
        if (input_.SelectedFrom == from) SquareClicked(to);
    });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row != current_) ShowEnding(row);
    });
    connect(again_, &QPushButton::clicked, this, [this] { ShowEnding(current_); });
    connect(hint_, &QPushButton::clicked, this, [this] {
        if (!Accepting()) return;
        hinted_ = true;
        Redraw();
    });
    for (std::size_t n = 0; n < std::size(Endings); ++n) list_->addItem(QString());
    Retranslate();
}

void EndingPage::Retranslate() {
    for (std::size_t n = 0; n < std::size(Endings); ++n)
        list_->item(static_cast<int>(n))->setText(EndingName(Endings[n].Key));
    // Every name whole, without a scroll bar.
    list_->setMinimumWidth(list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + 8);
    hint_->setText(tr("Подсказка"));
    again_->setText(tr("Заново"));
    ShowWord();
}

void EndingPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void EndingPage::showEvent(QShowEvent* event) {
    if (current_ < 0) list_->setCurrentRow(0);
    QWidget::showEvent(event);
}

void EndingPage::ShowEnding(int index) {
    replyTimer_.stop();
    input_.Clear();
    judged_.reset();
    hinted_ = false;
    hasLast_ = false;
    current_ = index;
    practice_.reset();
    if (index >= 0 && index < static_cast<int>(std::size(Endings)))
        practice_.emplace(tables_ ? tables_() : nullptr, Endings[static_cast<std::size_t>(index)]);
    if (list_->currentRow() != index) list_->setCurrentRow(index);
    ShowWord();
    Redraw();
}

void EndingPage::ShowWord() {
    rule_->clear();
    word_->setStyleSheet(QString());
    if (!practice_) {
        task_->clear();
        word_->clear();
        return;
    }
    if (!practice_->Ready()) {
        task_->clear();
        word_->setText(tr("Нет таблиц окончаний для этого окончания"));
        return;
    }
    const bool white = practice_->Player() == 0;
    const bool win = practice_->Of().Goal == EndingGoal::Win;
    task_->setText(win ? (white ? tr("Белые начинают и выигрывают") : tr("Чёрные начинают и выигрывают"))
                       : (white ? tr("Белые начинают и делают ничью") : tr("Чёрные начинают и делают ничью")));
    QString word;
    bool good = true;
    if (practice_->Over()) {
        const EndingJudgement now = practice_->Standing();
        if (practice_->LegalMoves().empty())
            word = practice_->Shown().SideToMove == practice_->Player() ? tr("Партия проиграна")
                                                                        : tr("Победа! У соперника нет хода");
        else
            word = tr("Ничья по правилам");
        good = now.Kept;
    } else if (judged_) {
        good = judged_->Kept;
        if (judged_->Kept)
            word = judged_->ForPlayer == tables::Verdict::Win
                       ? tr("Выигрыш сохранён: до победы ходов — %1").arg(judged_->Moves)
                       : tr("Ничья удержана");
        else
            word = judged_->ForPlayer == tables::Verdict::Loss ? tr("Этот ход проигрывает")
                                                               : tr("Этот ход упускает выигрыш");
    } else if (win) {
        word = tr("При лучшей защите выигрыш займёт ходов: %1").arg(practice_->Standing().Moves);
        good = true;
    }
    word_->setText(word);
    if (!word.isEmpty())
        word_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(good ? "#1b7f1b" : "#b00020"));
    if (const std::optional<int> left = practice_->FifteenMovesLeft())
        rule_->setText(tr("Три дамки против одной: по правилу 15 ходов осталось ходов — %1").arg(*left));
}

bool EndingPage::Accepting() const {
    return practice_ && practice_->Ready() && !practice_->Over() && !Replying() &&
           practice_->Shown().SideToMove == practice_->Player();
}

void EndingPage::SquareClicked(std::uint8_t cell) {
    if (!Accepting()) return;
    Move m{};
    switch (input_.ClickOn(practice_->Shown(), cell, m)) {
        case MoveInput::Click::Ignored: return;
        case MoveInput::Click::Select:
            input_.Clear();
            input_.Select(practice_->Shown(), practice_->LegalMoves(), cell);
            Redraw();
            return;
        case MoveInput::Click::NoTarget: Beep(); return;
        case MoveInput::Click::Pinned: Redraw(); return;
        case MoveInput::Click::Move: Play(m); return;
    }
}

void EndingPage::Play(const Move& m) {
    input_.Clear();
    hinted_ = false;
    judged_ = practice_->Play(m);
    last_ = m;
    hasLast_ = true;
    if (!practice_->Over()) replyTimer_.start();
    ShowWord();
    Redraw();
}

void EndingPage::Reply() {
    if (!practice_) return;
    if (const std::optional<Move> reply = practice_->Defend()) {
        last_ = *reply;
        hasLast_ = true;
    }
    ShowWord();
    Redraw();
}

void EndingPage::Redraw() {
    BoardPicture picture;
    if (practice_) {
        for (std::uint8_t cell : PlayableCells) picture.Pieces[cell] = practice_->Shown().Board[cell];
        picture.WhiteAtBottom = practice_->Player() == 0;
        if (hasLast_) {
            picture.LastFrom = last_.From;
            picture.LastTo = last_.To;
        }
        picture.Selected = input_.SelectedFrom;
        for (int n = 1; n <= input_.TargetCount; ++n)
            if (input_.TargetCells[n] != input_.SelectedFrom) picture.Targets |= Bit(input_.TargetCells[n]);
        for (int k = 0; k < input_.PinnedCount; ++k) picture.Pins |= Bit(input_.PinnedCells[k]);
        if (hinted_ && Accepting())
            if (const std::optional<Move> best = practice_->BestMove()) picture.HintFrom = best->From;
    }
    picture.Coordinates = QSettings().value(QStringLiteral("view/coordinates"), true).toBool();
    board_->SetPicture(picture);
    hint_->setEnabled(Accepting());
    again_->setEnabled(practice_.has_value());
}

}  // namespace korvel
