#include "ui/puzzlepage.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <cmath>

#include "engine/move.h"
#include "game/movepath.h"
#include "ui/boardview.h"
#include "ui/platform.h"
#include "ui/trainingstore.h"

namespace korvel {

namespace {

constexpr const char* ThemeKey = "training/theme";
constexpr const char* AnimationKey = "view/animation";
// How long the board waits before the defender's reply, and how long a wrong
// move stays on it before it is taken back: long enough to be seen.
constexpr int ReplyMs = 450;
constexpr int TakeBackMs = 700;
constexpr int ReplyAnimationMs = 300;

constexpr std::uint64_t Bit(std::uint8_t cell) { return std::uint64_t{1} << cell; }

QString ThemeName(const std::string& theme) {
    if (theme == "shot") return PuzzlePage::tr("Удар");
    if (theme == "breakthrough") return PuzzlePage::tr("Прорыв в дамки");
    if (theme == "lock") return PuzzlePage::tr("Запирание");
    if (theme == "ending") return PuzzlePage::tr("Окончание");
    if (theme == "other") return PuzzlePage::tr("Выигрыш материала");
    return QString::fromStdString(theme);
}

MoveAnimation AnimationOf(const Move& m, const Position& after) {
    MoveAnimation animation;
    animation.Path = PathOf(m);
    const std::uint8_t piece = after.Board[m.To];
    animation.Piece = m.Promotes != 0 ? static_cast<std::uint8_t>(piece & ~KingBit) : piece;
    animation.CaptureCount = m.CaptureCount;
    for (int k = 0; k < m.CaptureCount; ++k) {
        animation.Captured[static_cast<std::size_t>(k)] = m.Captured[k];
        animation.CapturedPieces[static_cast<std::size_t>(k)] = m.CapturedPieces[k];
    }
    animation.Milliseconds = ReplyAnimationMs;
    return animation;
}

}  // namespace

PuzzlePage::PuzzlePage(const QString& path, QWidget* parent) : QWidget(parent) {
    setObjectName("PuzzlePage");
    board_ = new BoardView(this);
    board_->setObjectName("PuzzleBoard");
    title_ = new QLabel(this);
    task_ = new QLabel(this);
    task_->setObjectName("PuzzleTask");
    QFont bigger = task_->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.3);
    bigger.setBold(true);
    task_->setFont(bigger);
    word_ = new QLabel(this);
    word_->setObjectName("PuzzleWord");
    word_->setWordWrap(true);
    // Two lines kept for the word, so that the buttons below stay put.
    word_->setMinimumHeight(2 * word_->fontMetrics().lineSpacing());
    word_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rating_ = new QLabel(this);
    rating_->setObjectName("PuzzleRating");
    rating_->setWordWrap(true);
    themeLabel_ = new QLabel(this);
    themes_ = new QComboBox(this);
    themes_->setObjectName("PuzzleThemes");
    hint_ = new QPushButton(this);
    hint_->setObjectName("PuzzleHint");
    next_ = new QPushButton(this);
    next_->setObjectName("PuzzleNext");
    toStart_ = new QPushButton(QStringLiteral("<<<"), this);
    back_ = new QPushButton(QStringLiteral("<"), this);
    forward_ = new QPushButton(QStringLiteral(">"), this);
    toEnd_ = new QPushButton(QStringLiteral(">>>"), this);

    auto* side = new QVBoxLayout;
    side->addWidget(title_);
    side->addWidget(task_);
    side->addWidget(word_);
    side->addSpacing(12);
    auto* steps = new QHBoxLayout;
    for (QPushButton* button : {toStart_, back_, forward_, toEnd_}) steps->addWidget(button);
    side->addLayout(steps);
    side->addWidget(hint_);
    side->addWidget(next_);
    side->addSpacing(12);
    side->addWidget(themeLabel_);
    side->addWidget(themes_);
    side->addStretch(1);
    side->addWidget(rating_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(board_, 1);
    layout->addLayout(side);

    QFile file(path);
    std::string text;
    if (file.open(QIODevice::ReadOnly)) text = file.readAll().toStdString();
    PuzzleCollection read = ReadPuzzles(text);
    puzzles_ = std::move(read.Puzzles);
    if (puzzles_.empty()) problem_ = path;
    progress_ = LoadPuzzleProgress();

    replyTimer_.setSingleShot(true);
    replyTimer_.setInterval(ReplyMs);
    takeBackTimer_.setSingleShot(true);
    takeBackTimer_.setInterval(TakeBackMs);
    connect(&replyTimer_, &QTimer::timeout, this, [this] { PlayReply(); });
    connect(&takeBackTimer_, &QTimer::timeout, this, [this] {
        wrongMove_.reset();
        Redraw();
    });
    connect(board_, &BoardView::SquareClicked, this, [this](std::uint8_t cell) { SquareClicked(cell); });
    connect(board_, &BoardView::PieceDragged, this,
            [this](std::uint8_t from, std::uint8_t to) { PieceDragged(from, to); });
    connect(hint_, &QPushButton::clicked, this, [this] { GiveHint(); });
    connect(next_, &QPushButton::clicked, this, [this] { ShowNextPuzzle(); });
    connect(toStart_, &QPushButton::clicked, this, [this] { ShowPly(0); });
    connect(back_, &QPushButton::clicked, this, [this] { ShowPly(shownPly_ - 1); });
    connect(forward_, &QPushButton::clicked, this, [this] { ShowPly(shownPly_ + 1); });
    connect(toEnd_, &QPushButton::clicked, this, [this] { ShowPly(solving_ ? solving_->Played() : 0); });

    Retranslate();
    const QString theme = QSettings().value(ThemeKey).toString();
    themes_->setCurrentIndex(std::max(0, themes_->findData(theme)));
    connect(themes_, &QComboBox::activated, this, [this] {
        QSettings().setValue(ThemeKey, themes_->currentData().toString());
        ShowNextPuzzle();
    });
    ShowNextPuzzle();
}

void PuzzlePage::Retranslate() {
    hint_->setText(tr("Подсказка"));
    next_->setText(tr("Следующая задача"));
    themeLabel_->setText(tr("Тема:"));
    toStart_->setToolTip(tr("К началу решения"));
    back_->setToolTip(tr("Ход назад"));
    forward_->setToolTip(tr("Ход вперёд"));
    toEnd_->setToolTip(tr("К концу решения"));
    const int chosen = std::max(0, themes_->currentIndex());
    themes_->clear();
    themes_->addItem(tr("Все темы"), QString());
    for (const char* theme : PuzzleThemes) themes_->addItem(ThemeName(theme), QString::fromLatin1(theme));
    themes_->setCurrentIndex(chosen);
    ShowTask();
    ShowRating();
}

void PuzzlePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void PuzzlePage::ShowNextPuzzle() {
    const std::string theme = themes_->currentData().toString().toStdString();
    ShowPuzzle(ChooseNextPuzzle(puzzles_, progress_, theme, current_));
}

void PuzzlePage::ShowPuzzle(int index) {
    replyTimer_.stop();
    takeBackTimer_.stop();
    wrongMove_.reset();
    input_.Clear();
    rated_ = false;
    hinted_ = false;
    wordShown_ = Word::None;
    current_ = index;
    solving_.reset();
    if (index >= 0 && index < static_cast<int>(puzzles_.size()))
        solving_.emplace(puzzles_[static_cast<std::size_t>(index)]);
    shownPly_ = 0;
    ShowTask();
    Redraw();
}

void PuzzlePage::ShowTask() {
    if (!solving_) {
        title_->setText(problem_.isEmpty() ? tr("Задач этой темы нет") : tr("Задачи не найдены: %1").arg(problem_));
        task_->clear();
        word_->clear();
        hint_->setEnabled(false);
        for (QPushButton* button : {toStart_, back_, forward_, toEnd_}) button->setEnabled(false);
        return;
    }
    const Puzzle& puzzle = solving_->Of();
    QString title = tr("Задача %1").arg(puzzle.Id);
    if (!puzzle.Theme.empty()) title += QStringLiteral(" · ") + ThemeName(puzzle.Theme);
    if (puzzle.Difficulty > 0) title += QStringLiteral(" · ") + tr("сложность %1 из 5").arg(puzzle.Difficulty);
    title_->setText(title);
    task_->setText(solving_->Solver() == 0 ? tr("Белые начинают и выигрывают") : tr("Чёрные начинают и выигрывают"));
    QString word;
    QString colour;
    switch (wordShown_) {
        case Word::None: break;
        case Word::Wrong:
            word = tr("Не так. Попробуйте ещё раз");
            colour = QStringLiteral("#b00020");
            break;
        case Word::Right:
            word = tr("Верно!");
            colour = QStringLiteral("#1b7f1b");
            break;
        case Word::Solved:
            word = solving_->Stumbled() ? tr("Решено после ошибки или подсказки: для рейтинга задача не решена.")
                                        : tr("Решено! Решение можно просмотреть ход за ходом.");
            colour = QStringLiteral("#1b7f1b");
            break;
        case Word::Hint: word = tr("Подсказка: ходит отмеченная шашка"); break;
    }
    word_->setText(word);
    word_->setStyleSheet(colour.isEmpty() ? QString() : QStringLiteral("color: %1; font-weight: bold").arg(colour));
}

void PuzzlePage::ShowRating() {
    rating_->setText(tr("Ваш рейтинг в задачах: %1 ± %2\nРешено задач: %3 из %4")
                         .arg(std::lround(progress_.Player.Rating))
                         .arg(std::lround(2 * progress_.Player.Deviation))
                         .arg(progress_.Solved.size())
                         .arg(puzzles_.size()));
}

bool PuzzlePage::Accepting() const {
    return solving_ && !solving_->Solved() && !Replying() && shownPly_ == solving_->Played() &&
           solving_->Shown().SideToMove == solving_->Solver();
}

void PuzzlePage::SquareClicked(std::uint8_t cell) {
    if (!Accepting()) return;
    Move m{};
    const MoveInput::Click click = input_.ClickOn(solving_->Shown(), cell, m);
    switch (click) {
        case MoveInput::Click::Ignored: return;
        case MoveInput::Click::Select:
            input_.Clear();
            input_.Select(solving_->Shown(), solving_->LegalMoves(), cell);
            Redraw();
            return;
        case MoveInput::Click::NoTarget: Beep(); return;
        case MoveInput::Click::Pinned: Redraw(); return;
        case MoveInput::Click::Move: Play(m); return;
    }
}

void PuzzlePage::PieceDragged(std::uint8_t from, std::uint8_t to) {
    if (!Accepting()) return;
    if (input_.SelectedFrom != from) SquareClicked(from);
    if (input_.SelectedFrom == from) SquareClicked(to);
}

void PuzzlePage::Play(const Move& m) {
    input_.Clear();
    switch (solving_->Try(m)) {
        case PuzzleSolving::Answer::Wrong:
            // The move stays a moment on the board, then goes back.
            RecordAttempt(false);
            wordShown_ = Word::Wrong;
            wrongMove_ = m;
            takeBackTimer_.start();
            break;
        case PuzzleSolving::Answer::Right:
            hinted_ = false;
            shownPly_ = solving_->Played();
            wordShown_ = Word::Right;
            replyTimer_.start();
            break;
        case PuzzleSolving::Answer::Solved:
            shownPly_ = solving_->Played();
            RecordAttempt(true);
            wordShown_ = Word::Solved;
            break;
        case PuzzleSolving::Answer::Ignored: return;
    }
    ShowTask();
    Redraw();
}

void PuzzlePage::PlayReply() {
    if (!solving_ || !solving_->DefenceDue()) return;
    const Move reply = solving_->PlayDefence();
    shownPly_ = solving_->Played();
    if (solving_->Solved()) {
        RecordAttempt(true);
        wordShown_ = Word::Solved;
        ShowTask();
    }
    Redraw();
    if (QSettings().value(AnimationKey, true).toBool() && board_->isVisible())
        board_->Animate(AnimationOf(reply, solving_->Shown()), ReplyAnimationMs);
}

void PuzzlePage::GiveHint() {
    if (!Accepting()) return;
    solving_->TakeHint();
    RecordAttempt(false);
    hinted_ = true;
    wordShown_ = Word::Hint;
    ShowTask();
    Redraw();
}

// The first wrong move or hint counts the puzzle failed; solving it then is
// practice and changes no rating.
void PuzzlePage::RecordAttempt(bool solved) {
    if (rated_ || !solving_) return;
    rated_ = true;
    progress_.Record(solving_->Of(), solved && !solving_->Stumbled());
    SavePuzzleProgress(progress_);
    ShowRating();
}

void PuzzlePage::ShowPly(int ply) {
    if (!solving_ || !solving_->Solved()) return;
    shownPly_ = std::clamp(ply, 0, solving_->Played());
    Redraw();
}

void PuzzlePage::Redraw() {
    BoardPicture picture;
    if (solving_) {
        Position shown = solving_->After(shownPly_);
        if (wrongMove_) MakeMove(shown, *wrongMove_);
        for (std::uint8_t cell : PlayableCells) picture.Pieces[cell] = shown.Board[cell];
        picture.WhiteAtBottom = solving_->Solver() == 0;
        const Move* last = wrongMove_      ? &*wrongMove_
                           : shownPly_ > 0 ? &solving_->Of().Solution[static_cast<std::size_t>(shownPly_ - 1)]
                                           : nullptr;
        if (last != nullptr) {
            picture.LastFrom = last->From;
            picture.LastTo = last->To;
        }
        picture.Selected = input_.SelectedFrom;
        for (int n = 1; n <= input_.TargetCount; ++n)
            if (input_.TargetCells[n] != input_.SelectedFrom) picture.Targets |= Bit(input_.TargetCells[n]);
        for (int k = 0; k < input_.PinnedCount; ++k) picture.Pins |= Bit(input_.PinnedCells[k]);
        if (hinted_ && Accepting()) picture.HintFrom = solving_->Expected().From;
    }
    picture.Coordinates = QSettings().value(QStringLiteral("view/coordinates"), true).toBool();
    board_->SetPicture(picture);
    const bool solved = solving_ && solving_->Solved();
    hint_->setEnabled(solving_ && !solved);
    toStart_->setEnabled(solved && shownPly_ > 0);
    back_->setEnabled(solved && shownPly_ > 0);
    forward_->setEnabled(solved && shownPly_ < solving_->Played());
    toEnd_->setEnabled(solved && shownPly_ < solving_->Played());
}

}  // namespace korvel
