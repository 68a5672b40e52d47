// The main window's menu bar and every caption of the window, in the
// language in force. Each command of a button is also a menu command with
// the same handler, and both are enabled together.
#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>

#include "text/record.h"
#include "threads/pool.h"
#include "ui/frmAbout.h"
#include "ui/frmMain.h"
#include "ui/language.h"

namespace korvel {

namespace {

using Handler = void (TForm1::*)();

constexpr const char* ThreadsKey = "engine/threads";

struct Command {
    int menu;    // 0 Game, 1 Move, 2 View, 3 Help
    int button;  // the button it stands for, 0 for none
    QAction* TForm1::*store;  // where a command without a button is kept
    Handler handler;
    QKeySequence::StandardKey standardKey;  // UnknownKey: key below, if any
    int key;
    bool separatorBefore;
};

constexpr auto None = QKeySequence::UnknownKey;
constexpr int Ctrl = static_cast<int>(Qt::CTRL);
constexpr int Shift = static_cast<int>(Qt::SHIFT);

// In menu order. Key sequences are made only once the application stands.
constexpr Command Commands[] = {
    {0, 1, nullptr, &TForm1::BitBtn1Click, QKeySequence::New, 0, false},
    {0, 2, nullptr, &TForm1::BitBtn2Click, QKeySequence::Open, 0, false},
    {0, 3, nullptr, &TForm1::BitBtn3Click, QKeySequence::Save, 0, false},
    {0, 0, &TForm1::SetUpAction, &TForm1::SetUpClick, None, Ctrl | Qt::Key_E, true},
    {0, 0, &TForm1::CopyGameAction, &TForm1::CopyGameClick, QKeySequence::Copy, 0, true},
    {0, 0, &TForm1::PasteGameAction, &TForm1::PasteGameClick, QKeySequence::Paste, 0, false},
    {0, 0, &TForm1::CopyFenAction, &TForm1::CopyFenClick, None, Ctrl | Shift | Qt::Key_C, false},
    {0, 0, &TForm1::PasteFenAction, &TForm1::PasteFenClick, None, Ctrl | Shift | Qt::Key_V, false},
    {0, 0, &TForm1::ResignAction, &TForm1::ResignClick, None, 0, true},
    {0, 0, &TForm1::OfferDrawAction, &TForm1::OfferDrawClick, None, 0, false},
    {0, 0, &TForm1::DrawRulesAction, &TForm1::DrawRulesClick, None, 0, false},
    {0, 14, nullptr, &TForm1::BitBtn14Click, None, Ctrl | Qt::Key_Q, true},
    {1, 0, &TForm1::TakeBackAction, &TForm1::TakeBackClick, QKeySequence::Undo, 0, false},
    {1, 5, nullptr, &TForm1::BitBtn5Click, None, Qt::Key_Left, false},
    {1, 6, nullptr, &TForm1::BitBtn6Click, None, Qt::Key_Right, false},
    {1, 7, nullptr, &TForm1::BitBtn7Click, None, Qt::Key_Home, false},
    {1, 8, nullptr, &TForm1::BitBtn8Click, None, Qt::Key_End, false},
    {1, 11, nullptr, &TForm1::BitBtn11Click, None, 0, true},
    {1, 10, nullptr, &TForm1::BitBtn10Click, None, 0, false},
    {1, 12, nullptr, &TForm1::BitBtn12Click, None, Qt::Key_Escape, false},
    {1, 0, &TForm1::HintAction, &TForm1::HintClick, None, Ctrl | Qt::Key_H, true},
    {2, 4, nullptr, &TForm1::BitBtn4Click, None, 0, false},
    {2, 0, &TForm1::CoordinatesAction, &TForm1::CoordinatesClick, None, 0, false},
    {2, 9, nullptr, &TForm1::BitBtn9Click, None, 0, false},
    {3, 13, nullptr, &TForm1::BitBtn13Click, None, 0, false},
};

}  // namespace

void TForm1::CreateMenus() {
    for (QMenu*& menu : menus_) menu = MenuBar->addMenu(QString());
    for (const Command& command : Commands) {
        QMenu* menu = menus_[static_cast<std::size_t>(command.menu)];
        if (command.separatorBefore) menu->addSeparator();
        QAction* action = menu->addAction(QString());
        if (command.standardKey != None)
            action->setShortcut(QKeySequence(command.standardKey));
        else if (command.key != 0)
            action->setShortcut(QKeySequence(command.key));
        // Shortcuts work wherever the focus is in the window.
        addAction(action);
        connect(action, &QAction::triggered, this, command.handler);
        if (command.button != 0)
            ButtonAction[static_cast<std::size_t>(command.button)] = action;
        else
            this->*command.store = action;
    }

    SetUpAction->setCheckable(true);
    CoordinatesAction->setCheckable(true);
    DrawRulesAction->setCheckable(true);
    LoadDrawRules();
    CreateSetUpMenu();

    menus_[2]->addSeparator();
    languageMenu_ = menus_[2]->addMenu(QString());
    LanguageActions = new QActionGroup(this);
    for (const QString& code : AvailableLanguages()) {
        QAction* action = languageMenu_->addAction(LanguageName(code));
        action->setCheckable(true);
        action->setData(code);
        action->setChecked(code == CurrentLanguage());
        LanguageActions->addAction(action);
    }
    connect(LanguageActions, &QActionGroup::triggered, this,
            [](QAction* action) { ChooseLanguage(action->data().toString()); });

    CreateEngineMenu();
}

// Engine -> Threads: how many threads the computer thinks on, 1 to the
// machine's cores, remembered; the machine's cores at first.
void TForm1::CreateEngineMenu() {
    engineMenu_ = new QMenu(this);
    MenuBar->insertMenu(menus_[3]->menuAction(), engineMenu_);
    threadsMenu_ = engineMenu_->addMenu(QString());
    ThreadActions = new QActionGroup(this);
    const int cores = DefaultThreads();
    const int chosen = std::clamp(QSettings().value(ThreadsKey, cores).toInt(), 1, cores);
    for (int threads = 1; threads <= cores; ++threads) {
        QAction* action = threadsMenu_->addAction(QString::number(threads));
        action->setCheckable(true);
        action->setData(threads);
        action->setChecked(threads == chosen);
        ThreadActions->addAction(action);
    }
    game_.SetThreads(chosen);
    connect(ThreadActions, &QActionGroup::triggered, this, [this](QAction* action) {
        const int threads = action->data().toInt();
        QSettings().setValue(ThreadsKey, threads);
        game_.SetThreads(threads);
    });
}

void TForm1::EnableCommand(int number, bool enabled) {
    BitBtn[number]->setEnabled(enabled);
    if (QAction* action = ButtonAction[static_cast<std::size_t>(number)]) action->setEnabled(enabled);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QWidget::changeEvent(event);
}

void TForm1::RetranslateUi() {
    BitBtn[1]->setText(tr("Новая партия"));
    BitBtn[2]->setText(tr("Открыть"));
    BitBtn[3]->setText(tr("Сохранить"));
    BitBtn[4]->setText(tr("Повернуть доску"));
    BitBtn[5]->setText(QStringLiteral("<"));
    BitBtn[6]->setText(QStringLiteral(">"));
    BitBtn[7]->setText(QStringLiteral("<<<"));
    BitBtn[8]->setText(QStringLiteral(">>>"));
    BitBtn[9]->setText(tr("Показать Output"));
    BitBtn[10]->setText(tr("Анализ"));
    BitBtn[11]->setText(tr("Ход компа"));
    BitBtn[12]->setText(tr("Стоп"));
    BitBtn[13]->setText(tr("О программе..."));
    BitBtn[14]->setText(tr("Выход"));

    menus_[0]->setTitle(tr("&Игра"));
    menus_[1]->setTitle(tr("&Ход"));
    menus_[2]->setTitle(tr("&Вид"));
    menus_[3]->setTitle(tr("&Справка"));
    languageMenu_->setTitle(tr("Язык"));
    engineMenu_->setTitle(tr("&Движок"));
    threadsMenu_->setTitle(tr("Потоки"));
    const auto caption = [this](int button) { return ButtonAction[static_cast<std::size_t>(button)]; };
    caption(1)->setText(tr("&Новая партия..."));
    caption(2)->setText(tr("&Открыть..."));
    caption(3)->setText(tr("&Сохранить..."));
    caption(14)->setText(tr("В&ыход"));
    TakeBackAction->setText(tr("&Взять ход назад"));
    caption(5)->setText(tr("Шаг на&зад"));
    caption(6)->setText(tr("Шаг в&перёд"));
    caption(7)->setText(tr("В &начало партии"));
    caption(8)->setText(tr("В &конец партии"));
    caption(11)->setText(tr("Ход &компа"));
    caption(10)->setText(tr("&Анализ"));
    caption(12)->setText(tr("&Стоп"));
    caption(4)->setText(tr("&Повернуть доску"));
    caption(9)->setText(tr("Показать &Output"));
    caption(13)->setText(tr("&О программе..."));
    SetUpAction->setText(tr("&Расставить позицию"));
    CopyGameAction->setText(tr("Копировать партию (PDN)"));
    PasteGameAction->setText(tr("Вставить партию"));
    CopyFenAction->setText(tr("Копировать позицию (FEN)"));
    PasteFenAction->setText(tr("Вставить позицию (FEN)"));
    HintAction->setText(tr("&Подсказка"));
    CoordinatesAction->setText(tr("&Координаты"));
    ResignAction->setText(tr("Сдаться..."));
    OfferDrawAction->setText(tr("Предложить ничью"));
    DrawRulesAction->setText(tr("Ничья по правилам ФШР"));
    RetranslateSetUpMenu();

    if (ListBox1->count() > 0) ListBox1->item(0)->setText(tr("Партия:"));
    if (!windowTitle().isEmpty()) ShowWindowTitle();
}

}  // namespace korvel
