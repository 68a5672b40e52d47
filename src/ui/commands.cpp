#include "ui/commands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "ui/language.h"

namespace korvel {

QAction* Commands::Add(QMenu* menu, const char* name) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    window_->addAction(action);
    return action;
}

Commands::Commands(QWidget* window, QMenuBar* bar, int threads, int chosenThreads) : QObject(window), window_(window) {
    game_ = bar->addMenu(QString());
    move_ = bar->addMenu(QString());
    view_ = bar->addMenu(QString());
    engine_ = bar->addMenu(QString());
    training_ = bar->addMenu(QString());
    help_ = bar->addMenu(QString());

    NewGame = Add(game_, "NewGame");
    NewGame->setShortcut(QKeySequence::New);
    Open = Add(game_, "Open");
    Open->setShortcut(QKeySequence::Open);
    Save = Add(game_, "Save");
    Save->setShortcut(QKeySequence::Save);
    game_->addSeparator();
    SetUp = Add(game_, "SetUp");
    SetUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    SetUp->setCheckable(true);
    setUpMenu_ = game_->addMenu(QString());
    const struct {
        QAction** action;
        const char* name;
        QKeySequence key;
    } setUpCommands[] = {
        {&ClearBoard, "ClearBoard", QKeySequence(Qt::Key_Delete)},
        {&InitialPosition, "InitialPosition", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {&WhiteToMove, "WhiteToMove", QKeySequence(Qt::Key_W)},
        {&BlackToMove, "BlackToMove", QKeySequence(Qt::Key_B)},
        {&PlayFromHere, "PlayFromHere", QKeySequence(Qt::Key_Return)},
        {&CancelSetUp, "CancelSetUp", QKeySequence(Qt::CTRL | Qt::Key_Backspace)},
    };
    for (const auto& command : setUpCommands) {
        *command.action = Add(setUpMenu_, command.name);
        (*command.action)->setShortcut(command.key);
        (*command.action)->setEnabled(false);
    }
    game_->addSeparator();
    CopyGame = Add(game_, "CopyGame");
    CopyGame->setShortcut(QKeySequence::Copy);
    PasteGame = Add(game_, "PasteGame");
    PasteGame->setShortcut(QKeySequence::Paste);
    CopyFen = Add(game_, "CopyFen");
    CopyFen->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    PasteFen = Add(game_, "PasteFen");
    PasteFen->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    game_->addSeparator();
    Resign = Add(game_, "Resign");
    OfferDraw = Add(game_, "OfferDraw");
    DrawRules = Add(game_, "DrawRules");
    DrawRules->setCheckable(true);
    LossOnTime = Add(game_, "LossOnTime");
    LossOnTime->setCheckable(true);
    AskEarlierMove = Add(game_, "AskEarlierMove");
    AskEarlierMove->setCheckable(true);
    game_->addSeparator();
    AnalyseGame = Add(game_, "AnalyseGame");
    AnalyseGame->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    ReviewStrength = Add(game_, "ReviewStrength");
    game_->addSeparator();
    Quit = Add(game_, "Quit");
    Quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    TakeBack = Add(move_, "TakeBack");
    TakeBack->setShortcut(QKeySequence::Undo);
    StepBack = Add(move_, "StepBack");
    StepBack->setShortcut(QKeySequence(Qt::Key_Left));
    StepForward = Add(move_, "StepForward");
    StepForward->setShortcut(QKeySequence(Qt::Key_Right));
    ToStart = Add(move_, "ToStart");
    ToStart->setShortcut(QKeySequence(Qt::Key_Home));
    ToEnd = Add(move_, "ToEnd");
    ToEnd->setShortcut(QKeySequence(Qt::Key_End));
    move_->addSeparator();
    ComputerMove = Add(move_, "ComputerMove");
    Analyse = Add(move_, "Analyse");
    Stop = Add(move_, "Stop");
    Stop->setShortcut(QKeySequence(Qt::Key_Escape));
    move_->addSeparator();
    Hint = Add(move_, "Hint");
    Hint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));

    TurnBoard = Add(view_, "TurnBoard");
    Coordinates = Add(view_, "Coordinates");
    Coordinates->setCheckable(true);
    ShowAnalysis = Add(view_, "ShowAnalysis");
    ShowOpenings = Add(view_, "ShowOpenings");
    Animation = Add(view_, "Animation");
    Animation->setCheckable(true);
    Sounds = Add(view_, "Sounds");
    Sounds->setCheckable(true);
    FullScreen = Add(view_, "FullScreen");
    FullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    FullScreen->setCheckable(true);
    view_->addSeparator();
    languageMenu_ = view_->addMenu(QString());
    Languages = new QActionGroup(this);
    for (const QString& code : AvailableLanguages()) {
        QAction* action = languageMenu_->addAction(LanguageName(code));
        action->setCheckable(true);
        action->setData(code);
        action->setChecked(code == CurrentLanguage());
        Languages->addAction(action);
    }
    connect(Languages, &QActionGroup::triggered, this,
            [](QAction* action) { ChooseLanguage(action->data().toString()); });

    // How many threads the computer thinks on, 1 to the machine's cores.
    threadsMenu_ = engine_->addMenu(QString());
    Threads = new QActionGroup(this);
    for (int count = 1; count <= threads; ++count) {
        QAction* action = threadsMenu_->addAction(QString::number(count));
        action->setCheckable(true);
        action->setData(count);
        action->setChecked(count == chosenThreads);
        Threads->addAction(action);
    }

    Puzzles = Add(training_, "Puzzles");
    Puzzles->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Endings = Add(training_, "Endings");
    Statistics = Add(training_, "Statistics");

    About = Add(help_, "About");
    Retranslate();
}

void Commands::Retranslate() {
    game_->setTitle(tr("&Игра"));
    move_->setTitle(tr("&Ход"));
    view_->setTitle(tr("&Вид"));
    engine_->setTitle(tr("&Движок"));
    training_->setTitle(tr("&Обучение"));
    help_->setTitle(tr("&Справка"));
    setUpMenu_->setTitle(tr("Расстановка"));
    languageMenu_->setTitle(tr("Язык"));
    threadsMenu_->setTitle(tr("Потоки"));
    // The menu text, then the shorter caption of the button beside the board.
    const auto caption = [](QAction* action, const QString& menu, const QString& button) {
        action->setText(menu);
        action->setIconText(button);
    };
    caption(NewGame, tr("&Новая партия..."), tr("Новая партия"));
    caption(Open, tr("&Открыть..."), tr("Открыть"));
    caption(Save, tr("&Сохранить..."), tr("Сохранить"));
    caption(Quit, tr("В&ыход"), tr("Выход"));
    caption(StepBack, tr("Шаг на&зад"), QStringLiteral("<"));
    caption(StepForward, tr("Шаг в&перёд"), QStringLiteral(">"));
    caption(ToStart, tr("В &начало партии"), QStringLiteral("<<<"));
    caption(ToEnd, tr("В &конец партии"), QStringLiteral(">>>"));
    caption(ComputerMove, tr("Ход &компьютера"), tr("Ход компьютера"));
    caption(Analyse, tr("&Анализ"), tr("Анализ"));
    caption(Stop, tr("&Стоп"), tr("Стоп"));
    caption(TurnBoard, tr("&Повернуть доску"), tr("Повернуть доску"));
    caption(ShowAnalysis, tr("Показать &расчёт"), tr("Показать расчёт"));
    ShowOpenings->setText(tr("&Дебюты"));
    caption(About, tr("&О программе..."), tr("О программе..."));
    TakeBack->setText(tr("&Взять ход назад"));
    SetUp->setText(tr("&Расставить позицию"));
    CopyGame->setText(tr("Копировать партию (PDN)"));
    PasteGame->setText(tr("Вставить партию"));
    CopyFen->setText(tr("Копировать позицию (FEN)"));
    PasteFen->setText(tr("Вставить позицию (FEN)"));
    Hint->setText(tr("&Подсказка"));
    Puzzles->setText(tr("&Задачи..."));
    Endings->setText(tr("&Окончания..."));
    Statistics->setText(tr("&Статистика партий..."));
    Coordinates->setText(tr("&Координаты"));
    Animation->setText(tr("&Анимация ходов"));
    Sounds->setText(tr("&Звуки"));
    FullScreen->setText(tr("Во весь &экран"));
    Resign->setText(tr("Сдаться..."));
    OfferDraw->setText(tr("Предложить ничью"));
    DrawRules->setText(tr("Ничьи по правилам ФШР: повторение позиции, 15, 30 и 60 ходов"));
    LossOnTime->setText(tr("Проигрыш по времени"));
    AskEarlierMove->setText(tr("Спрашивать о ходе из прошлой позиции"));
    AnalyseGame->setText(tr("Анализ &партии"));
    ReviewStrength->setText(tr("Сила анализа партии..."));
    ClearBoard->setText(tr("Очистить доску"));
    InitialPosition->setText(tr("Начальная позиция"));
    WhiteToMove->setText(tr("Ход белых"));
    BlackToMove->setText(tr("Ход чёрных"));
    PlayFromHere->setText(tr("Играть с этой позиции"));
    CancelSetUp->setText(tr("Отменить расстановку"));
}

}  // namespace korvel
