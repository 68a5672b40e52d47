// Building the main window: the board in the middle, the clocks, the move
// list and the buttons beside it, the analysis in a dock; the commands'
// handlers; the window's size and place, remembered between runs.
#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "files/record_opening.h"
#include "game/tableverdict.h"
#include "threads/pool.h"
#include "ui/aboutdialog.h"
#include "ui/analysispanel.h"
#include "ui/boardview.h"
#include "ui/clockview.h"
#include "ui/commands.h"
#include "ui/language.h"
#include "ui/mainwindow.h"
#include "ui/movelistview.h"
#include "ui/movenotes.h"
#include "ui/onscreen.h"
#include "ui/platform.h"
#include "ui/trainingwindow.h"
#include "ui/variationview.h"
#include "ui/verdicttext.h"

namespace korvel {

namespace {

constexpr int TimerInterval = 100;
constexpr const char* ThreadsKey = "engine/threads";
constexpr const char* GeometryKey = "main/geometry";
constexpr const char* StateKey = "main/state";
constexpr const char* OldPlaceKey = "main/place";
constexpr const char* CoordinatesKey = "view/coordinates";
constexpr const char* AnimationKey = "view/animation";
// Small enough for a 1024x600 screen with its panel and the window's frame.
constexpr QSize MinimumWindow(760, 520);
constexpr int SidePanelWidth = 280;
// The analysis is put beside the board when it has this much width there;
// below the board it starts a few lines high.
constexpr int WideDock = 500;
constexpr int LowDock = 150;

QToolButton* CommandButton(QAction* action, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

}  // namespace

void MainWindow::CreateParts() {
    setFont(PlatformFont("Tahoma", 12));
    const int cores = DefaultThreads();
    const int threads = std::clamp(QSettings().value(ThreadsKey, cores).toInt(), 1, cores);
    game_.SetThreads(threads);
    commands_ = new Commands(this, menuBar(), cores, threads);

    auto* centre = new QWidget(this);
    centre->setObjectName("Centre");
    auto* layout = new QHBoxLayout(centre);
    layout->setContentsMargins(6, 6, 6, 6);
    board_ = new BoardView(centre);
    layout->addWidget(board_, 1);
    layout->addWidget(CreateSidePanel());
    setCentralWidget(centre);

    analysis_ = new AnalysisPanel;
    game_.SetAnalysisLines(analysis_->LineCount());
    connect(analysis_, &AnalysisPanel::LineCountChosen, this,
            [this](int lines) { RunHandler([this, lines] { game_.SetAnalysisLines(lines); }); });
    analysisDock_ = new QDockWidget(this);
    analysisDock_->setObjectName("AnalysisDock");
    analysisDock_->setWidget(analysis_);
    analysisDock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                               QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::BottomDockWidgetArea, analysisDock_);
    connect(analysisDock_, &QDockWidget::topLevelChanged, this, [this] { KeepDockOnScreen(); });
    CreateReviewParts();
    CreateExplorerDock();

    computerTurnTimer_.setObjectName("ComputerTurnTimer");
    computerTurnTimer_.setInterval(TimerInterval);
    clockTimer_.setObjectName("ClockTimer");
    clockTimer_.setInterval(TimerInterval);
    connect(&computerTurnTimer_, &QTimer::timeout, this, &MainWindow::ComputerTurnTick);
    connect(&clockTimer_, &QTimer::timeout, this, &MainWindow::ClockTick);
    setMinimumSize(MinimumWindow);
}

QWidget* MainWindow::CreateSidePanel() {
    auto* side = new QWidget;
    side->setObjectName("SidePanel");
    side->setFixedWidth(SidePanelWidth);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    auto* clocks = new QHBoxLayout;
    whiteClock_ = new ClockView(side);
    whiteClock_->setObjectName("WhiteClock");
    blackClock_ = new ClockView(side);
    blackClock_->setObjectName("BlackClock");
    clocks->addWidget(whiteClock_);
    clocks->addWidget(blackClock_);
    column->addLayout(clocks);
    // The opening's name heads the moves it names.
    openingName_ = new QLabel(side);
    openingName_->setObjectName("OpeningName");
    openingName_->setWordWrap(true);
    openingName_->setAlignment(Qt::AlignCenter);
    column->addWidget(openingName_);
    moveList_ = new MoveListView(side);
    column->addWidget(moveList_, 1);
    // The comment of the move shown, as the file gave it, under the list.
    moveComment_ = new QLabel(side);
    moveComment_->setObjectName("MoveComment");
    moveComment_->setWordWrap(true);
    moveComment_->setTextFormat(Qt::PlainText);
    moveComment_->setMaximumHeight(6 * moveComment_->fontMetrics().lineSpacing());
    moveComment_->hide();
    column->addWidget(moveComment_);
    variation_ = new VariationView(side);
    column->addWidget(variation_);

    const Commands& c = *commands_;
    auto* buttons = new QGridLayout;
    buttons->setSpacing(3);
    const auto place = [&](QAction* action, int row, int at, int span) {
        buttons->addWidget(CommandButton(action, side), row, at, 1, span);
    };
    place(c.NewGame, 0, 0, 2);
    place(c.Open, 0, 2, 2);
    place(c.Save, 1, 0, 2);
    place(c.TurnBoard, 1, 2, 2);
    place(c.ToStart, 2, 0, 1);
    place(c.StepBack, 2, 1, 1);
    place(c.StepForward, 2, 2, 1);
    place(c.ToEnd, 2, 3, 1);
    place(c.ShowAnalysis, 3, 0, 2);
    place(c.Analyse, 3, 2, 2);
    place(c.ComputerMove, 4, 0, 2);
    place(c.Stop, 4, 2, 2);
    place(c.About, 5, 0, 2);
    place(c.Quit, 5, 2, 2);
    column->addLayout(buttons);
    return side;
}

void MainWindow::ConnectCommands() {
    Commands& c = *commands_;
    const auto on = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    on(c.NewGame, &MainWindow::NewGame);
    on(c.Open, &MainWindow::OpenGame);
    on(c.Save, &MainWindow::SaveGame);
    on(c.SetUp, &MainWindow::SetUpCommand);
    on(c.CopyGame, &MainWindow::CopyGame);
    on(c.PasteGame, &MainWindow::PasteGame);
    on(c.CopyFen, &MainWindow::CopyFen);
    on(c.PasteFen, &MainWindow::PasteFen);
    on(c.Resign, &MainWindow::Resign);
    on(c.OfferDraw, &MainWindow::OfferDraw);
    on(c.DrawRules, &MainWindow::DrawRulesChanged);
    on(c.LossOnTime, &MainWindow::LossOnTimeChanged);
    on(c.Quit, &MainWindow::EndProgram);
    on(c.Analyse, &MainWindow::Analyse);
    on(c.Stop, &MainWindow::Stop);
    on(c.Hint, &MainWindow::AskHint);
    on(c.TurnBoard, &MainWindow::TurnBoard);
    on(c.ShowAnalysis, &MainWindow::ShowAnalysisDock);
    on(c.ShowOpenings, &MainWindow::ShowExplorerDock);
    connect(c.TakeBack, &QAction::triggered, this, [this] { RunHandler([this] { game_.TakeBack(); }); });
    // Inside a variation the steps are the variation's.
    connect(c.StepBack, &QAction::triggered, this, [this] {
        RunHandler([this] {
            if (game_.Variation() != nullptr) return StepVariation(-1);
            ShowRecordedPly(game_.Record().Ply() - 1);
        });
    });
    connect(c.StepForward, &QAction::triggered, this, [this] {
        RunHandler([this] {
            if (game_.Variation() != nullptr) return StepVariation(1);
            ShowRecordedPly(game_.Record().Ply() + 1);
        });
    });
    connect(c.ToStart, &QAction::triggered, this, [this] { RunHandler([this] { ShowRecordedPly(0); }); });
    connect(c.ToEnd, &QAction::triggered, this,
            [this] { RunHandler([this] { ShowRecordedPly(game_.Record().Length()); }); });
    connect(c.ComputerMove, &QAction::triggered, this, [this] { game_.TakeOver(); });
    connect(c.About, &QAction::triggered, this, [this] { aboutBox_->exec(); });
    connect(c.Puzzles, &QAction::triggered, this, [this] { Training()->ShowPuzzles(); });
    connect(c.Endings, &QAction::triggered, this, [this] { Training()->ShowEndings(); });
    connect(c.Statistics, &QAction::triggered, this, [this] { Training()->ShowStatistics(); });
    connect(c.Coordinates, &QAction::toggled, this, &MainWindow::SetCoordinates);
    connect(c.Animation, &QAction::toggled, this, [](bool on) { QSettings().setValue(AnimationKey, on); });
    connect(c.FullScreen, &QAction::toggled, this, &MainWindow::ToggleFullScreen);
    connect(c.Threads, &QActionGroup::triggered, this, [this](QAction* action) {
        const int threads = action->data().toInt();
        QSettings().setValue(ThreadsKey, threads);
        game_.SetThreads(threads);
    });
    connect(c.ClearBoard, &QAction::triggered, this, [this] {
        setUp_->Clear();
        RedrawBoard();
    });
    connect(c.InitialPosition, &QAction::triggered, this, [this] {
        setUp_->SetInitial();
        RedrawBoard();
    });
    connect(c.WhiteToMove, &QAction::triggered, this, [this] {
        setUp_->SetSideToMove(0);
        ShowWindowTitle();
    });
    connect(c.BlackToMove, &QAction::triggered, this, [this] {
        setUp_->SetSideToMove(1);
        ShowWindowTitle();
    });
    connect(c.PlayFromHere, &QAction::triggered, this, [this] { LeaveSetUp(true); });
    connect(c.CancelSetUp, &QAction::triggered, this, [this] { LeaveSetUp(false); });
    connect(board_, &BoardView::SquareClicked, this, &MainWindow::SquareClicked);
    // Setting up, every click counts, however quick.
    connect(board_, &BoardView::SquareDoubleClicked, this, [this](std::uint8_t cell) {
        if (setUp_) SquareClicked(cell);
    });
    connect(board_, &BoardView::PieceDragged, this, &MainWindow::PieceDragged);
    connect(board_, &BoardView::SquareHovered, this, &MainWindow::SquareHovered);
    ConnectVariations();
    connect(moveList_, &MoveListView::PlyChosen, this, [this](std::int32_t ply) {
        if (ply != game_.Record().Ply()) RunHandler([this, ply] { ShowRecordedPly(ply); });
        // A ply that cannot be shown now (a search runs) gives way to the
        // ply that is shown.
        if (moveList_->CurrentPly() != game_.Record().Ply()) moveList_->SetCurrent(game_.Record().Ply());
    });

    c.Coordinates->setChecked(QSettings().value(CoordinatesKey, true).toBool());
    c.Animation->setChecked(QSettings().value(AnimationKey, true).toBool());
    ConnectMotion();
    LoadDrawRules();
    LoadLossOnTime();
    ShowEarlierMoveChoice();
}

// ---------------------------------------------------------------------------
// Size and place

void MainWindow::RestoreGeometry() {
    const QSettings settings;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (!restoreGeometry(settings.value(GeometryKey).toByteArray())) {
        // A first run: most of the screen, the board as large as it allows.
        resize(area.size() * 9 / 10);
        move(area.center() - rect().center());
        // Where an older version left its fixed window, if on a screen.
        const QPoint place = settings.value(OldPlaceKey).toPoint();
        if (settings.contains(OldPlaceKey) && QGuiApplication::screenAt(place) != nullptr) move(place);
    }
    dockPlaced_ = restoreState(settings.value(StateKey).toByteArray());
}

// The first time, the analysis goes beside the board where the window is
// wide enough for both with the board at its full height, and below it
// otherwise, low enough to leave the board most of the height.
void MainWindow::PlaceAnalysisDock() {
    if (dockPlaced_) return;
    dockPlaced_ = true;
    // The board's side at the window's full height, less the menu and the
    // margins around the board and the dock.
    const int margins = 24;
    const int boardSide = height() - menuBar()->height() - margins;
    const int room = width() - boardSide - SidePanelWidth - margins;
    if (room >= WideDock) {
        addDockWidget(Qt::RightDockWidgetArea, analysisDock_);
        resizeDocks({analysisDock_}, {room}, Qt::Horizontal);
        return;
    }
    resizeDocks({analysisDock_}, {std::max(LowDock, height() / 5)}, Qt::Vertical);
}

void MainWindow::SaveGeometry() const {
    QSettings settings;
    settings.setValue(GeometryKey, saveGeometry());
    settings.setValue(StateKey, saveState());
}

void MainWindow::KeepDockOnScreen() {
    if (!analysisDock_->isFloating()) return;
    const QScreen* screen = QGuiApplication::screenAt(analysisDock_->frameGeometry().center());
    if (screen == nullptr) screen = this->screen();
    if (screen == nullptr) return;
    const QRect fitted = FitOnScreen(analysisDock_->frameGeometry(), screen->availableGeometry());
    const QRect frame = analysisDock_->frameGeometry();
    if (fitted == frame) return;
    analysisDock_->resize(analysisDock_->size() - (frame.size() - fitted.size()));
    analysisDock_->move(fitted.topLeft() + (analysisDock_->pos() - frame.topLeft()));
}

void MainWindow::ShowAnalysisDock() {
    analysisDock_->show();
    KeepDockOnScreen();
    analysisDock_->raise();
}

void MainWindow::ToggleFullScreen(bool on) {
    if (on == isFullScreen()) return;
    if (on)
        showFullScreen();
    else
        showNormal();
}

// ---------------------------------------------------------------------------
// Captions

void MainWindow::changeEvent(QEvent* event) {
    // Changes that come while the window is being built find no captions yet.
    if (commands_ == nullptr) {
        QMainWindow::changeEvent(event);
        return;
    }
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    if (event->type() == QEvent::WindowStateChange) commands_->FullScreen->setChecked(isFullScreen());
    QMainWindow::changeEvent(event);
}

void MainWindow::RetranslateUi() {
    commands_->Retranslate();
    analysisDock_->setWindowTitle(tr("Расчёт"));
    explorerDock_->setWindowTitle(tr("Дебюты"));
    whiteClock_->SetSide(tr("Белые"));
    blackClock_->SetSide(tr("Чёрные"));
    if (gameShown_) ShowWindowTitle();
    if (gameShown_) ShowOpeningName();
}

void MainWindow::ShowOpeningName() {
    const std::string name = ShownOpeningName(game_.Record(), CurrentLanguage() == "ru");
    openingName_->setText(QString::fromStdString(name));
    openingName_->setVisible(!name.empty());
    ShowExplorerPosition();
}

void MainWindow::ShowMoveComment() {
    const QString comment = PlyComment(game_.Notes(), game_.Record().Ply());
    moveComment_->setText(comment);
    moveComment_->setToolTip(comment);
    moveComment_->setVisible(!comment.isEmpty());
}

void MainWindow::ShowWindowTitle() {
    // The computer by the program's name, a player unnamed by the side.
    const GamePlayers players = game_.Players();
    const auto name = [](bool computer, const std::string& player, const QString& side) {
        if (computer) return QString::fromUtf8(ProgramTitle);
        return player.empty() ? side : QString::fromStdString(player);
    };
    const QString white = name(players.ComputerWhite, players.White, tr("Белые"));
    const QString black = name(players.ComputerBlack, players.Black, tr("Чёрные"));
    // Two people at the board under one name: the name once.
    const bool oneName = game_.Settings().TwoPlayers() && players.White == players.Black;
    QString title = !oneName                ? tr("Играют %1 и %2").arg(white, black)
                    : players.White.empty() ? tr("Партия двух игроков")
                                            : tr("%1: партия двух игроков").arg(white);
    if (!game_.Settings().TwoPlayers() && game_.Level() != 0) title += tr(", уровень %1").arg(game_.Level());
    if (setUp_) title += setUp_->SideToMove() == 0 ? tr(" — расстановка, ход белых") : tr(" — расстановка, ход чёрных");
    if (setUp_)
        if (const std::optional<TableVerdict> verdict =
                VerdictOfPosition(game_.Tables(), setUp_->Position(), game_.DrawRules()))
            title += tr(" — по таблицам: %1").arg(VerdictText(*verdict));
    setWindowTitle(title);
}

TrainingWindow* MainWindow::Training() {
    if (training_ == nullptr) {
        const std::string& data = game_.Folders().Data;
        const QString folder = data.empty() ? QStringLiteral(".") : QString::fromStdString(data);
        training_ = new TrainingWindow(
            folder + QStringLiteral("/puzzles.pdn"), [this] { return game_.Tables(); }, this);
    }
    return training_;
}

}  // namespace korvel
