#include "ui/newgamedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>

#include "game/clocks.h"
#include "search/levels.h"
#include "ui/platform.h"

namespace korvel {

TForm4* Form4 = nullptr;

namespace {

// The Elo of each level on the measured ladder (README, Playing levels): full
// strength at a second a move is 0, so every level is below it.
constexpr int LevelElo[MaxLevel + 1] = {0, -1468, -1334, -1187, -1056, -935, -792, -690, -574, -466, -345};

template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

}  // namespace

int SpinEditValue(const QSpinBox* field) {
    bool isNumber = false;
    const int value = field->cleanText().toInt(&isNumber);
    if (!isNumber) return field->minimum();
    return std::clamp(value, field->minimum(), field->maximum());
}

TForm4::TForm4(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("Form4");
    setFont(PlatformFont("Tahoma", 11));
    // Wider than it was, for the units of the time fields and the levels'
    // Elo; a row higher, for the increment.
    setFixedSize(241, 351);

    Label1 = Place(new QLabel(this), "Label1", 8, 8, 74, 13);
    Edit1 = Place(new QLineEdit(this), "Edit1", 8, 24, 225, 21);

    GroupBox1 = Place(new QGroupBox(this), "GroupBox1", 8, 48, 225, 97);
    RadioButton1 = Place(new QRadioButton(GroupBox1), "RadioButton1",
                         8, 16, 209, 17);
    RadioButton2 = Place(new QRadioButton(GroupBox1), "RadioButton2",
                         8, 40, 209, 17);
    RadioButton3 = Place(new QRadioButton(GroupBox1), "RadioButton3",
                         8, 64, 209, 17);
    RadioButton1->setChecked(true);

    GroupBox2 = Place(new QGroupBox(this), "GroupBox2", 8, 144, 225, 97);
    RadioButton4 = Place(new QRadioButton(GroupBox2), "RadioButton4", 8, 16, 73, 17);
    RadioButton5 = Place(new QRadioButton(GroupBox2), "RadioButton5", 8, 64, 73, 17);
    RadioButton4->setChecked(true);
    SpinEdit1 = Place(new QSpinBox(GroupBox2), "SpinEdit1", 88, 16, 129, 22);
    SpinEdit1->setRange(1, MaxTimeMinutes);
    SpinEdit1->setValue(5);
    IncrementLabel = Place(new QLabel(GroupBox2), "IncrementLabel", 24, 43, 60, 13);
    IncrementEdit = Place(new QSpinBox(GroupBox2), "IncrementEdit", 88, 40, 129, 22);
    IncrementEdit->setRange(0, MaxIncrementSeconds);
    IncrementEdit->setValue(0);
    SpinEdit2 = Place(new QSpinBox(GroupBox2), "SpinEdit2", 88, 64, 129, 22);
    SpinEdit2->setRange(1, 99);
    SpinEdit2->setValue(10);
    SpinEdit2->setEnabled(false);

    CheckBox1 = Place(new QCheckBox(this), "CheckBox1", 8, 248, 225, 17);
    LevelLabel = Place(new QLabel(this), "LevelLabel", 8, 271, 74, 13);
    LevelBox = Place(new QComboBox(this), "LevelBox", 88, 268, 145, 22);
    for (int level = FullStrength; level <= MaxLevel; ++level) LevelBox->addItem(QString());
    ClassicEngineBox = Place(new QCheckBox(this), "ClassicEngineBox", 8, 294, 225, 17);

    BitBtn1 = Place(new QPushButton(this), "BitBtn1", 8, 318, 109, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = Place(new QPushButton(this), "BitBtn2", 124, 318, 109, 25);

    RetranslateUi();
    LoadLastChoice();
    // A name is one line: line breaks typed or pasted become blanks, so
    // that they cannot break the lines of a game file.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.contains('\n') && !text.contains('\r')) return;
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace('\n', ' ').replace('\r', ' ');
        Edit1->setText(line);
    });
    connect(RadioButton4, &QRadioButton::clicked, this, &TForm4::RadioButton4Click);
    connect(RadioButton5, &QRadioButton::clicked, this, &TForm4::RadioButton5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(LevelBox, &QComboBox::currentIndexChanged, this, &TForm4::LevelChosen);
    // Escape rejects a dialog already; the Cancel button does the same.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog's fields as the player left them at the last OK, in this run
// or an earlier one.
void TForm4::LoadLastChoice() {
    const QSettings settings;
    if (!settings.contains(QStringLiteral("newgame/name"))) return;
    const QString name = settings.value(QStringLiteral("newgame/name")).toString();
    // The default name is offered in the language of this run. A name saved
    // before the flag existed is the default when it is the Russian one.
    const bool offered = settings.value(QStringLiteral("newgame/defaultname")).toBool() ||
                         name == QString::fromUtf8(DefaultPlayerName);
    if (!offered) Edit1->setText(name);
    const int side = settings.value(QStringLiteral("newgame/computer"), 1).toInt();
    (side == 0 ? RadioButton2 : side == 2 ? RadioButton3 : RadioButton1)->setChecked(true);
    const bool depth = settings.value(QStringLiteral("newgame/depthcontrol")).toBool();
    (depth ? RadioButton5 : RadioButton4)->setChecked(true);
    SpinEdit1->setValue(settings.value(QStringLiteral("newgame/minutes"), 5).toInt());
    SpinEdit2->setValue(settings.value(QStringLiteral("newgame/depth"), 10).toInt());
    IncrementEdit->setValue(settings.value(QStringLiteral("newgame/increment"), 0).toInt());
    ShowControlFields();
    CheckBox1->setChecked(settings.value(QStringLiteral("newgame/random")).toBool());
    ClassicEngineBox->setChecked(settings.value(QStringLiteral("newgame/classicengine")).toBool());
    const int level = settings.value(QStringLiteral("newgame/level"), FullStrength).toInt();
    LevelBox->setCurrentIndex(IsLevel(level) ? level : FullStrength);
    LevelChosen();
}

void TForm4::SaveChoice() const {
    QSettings settings;
    settings.setValue(QStringLiteral("newgame/name"), Edit1->text());
    settings.setValue(QStringLiteral("newgame/defaultname"), Edit1->text() == offeredName_);
    settings.setValue(QStringLiteral("newgame/computer"),
                      RadioButton2->isChecked() ? 0 : RadioButton3->isChecked() ? 2 : 1);
    settings.setValue(QStringLiteral("newgame/depthcontrol"), RadioButton5->isChecked());
    settings.setValue(QStringLiteral("newgame/minutes"), SpinEditValue(SpinEdit1));
    settings.setValue(QStringLiteral("newgame/depth"), SpinEditValue(SpinEdit2));
    settings.setValue(QStringLiteral("newgame/increment"), SpinEditValue(IncrementEdit));
    settings.setValue(QStringLiteral("newgame/random"), CheckBox1->isChecked());
    settings.setValue(QStringLiteral("newgame/classicengine"), ClassicEngineBox->isChecked());
    settings.setValue(QStringLiteral("newgame/level"), LevelBox->currentIndex());
}

void TForm4::RetranslateUi() {
    setWindowTitle(tr("Новая партия"));
    if (Edit1->text() == offeredName_) {
        offeredName_ = tr(DefaultPlayerName);
        Edit1->setText(offeredName_);
    }
    Label1->setText(tr("Фамилия, имя:"));
    Label1->adjustSize();  // a label sizes itself to its caption
    RadioButton1->setText(tr("Компьютер играет чёрными"));
    RadioButton2->setText(tr("Компьютер играет белыми"));
    RadioButton3->setText(tr("Компьютер не играет :-)"));
    GroupBox2->setTitle(tr("Контроль:"));
    RadioButton4->setText(tr("Время:"));
    RadioButton5->setText(tr("Глубина:"));
    SpinEdit1->setSuffix(tr(" мин"));
    IncrementLabel->setText(tr("Добавка:"));
    IncrementEdit->setSuffix(tr(" с за ход"));
    CheckBox1->setText(tr("Случайный дебют :-))"));
    ClassicEngineBox->setText(tr("Классический движок"));
    LevelLabel->setText(tr("Уровень:"));
    LevelLabel->adjustSize();
    LevelBox->setItemText(FullStrength, tr("Полная сила"));
    // The strength a player can measure himself by: the level's distance
    // below full strength in Elo.
    for (int level = 1; level <= MaxLevel; ++level) {
        const QString elo = QString::number(LevelElo[level]).replace(QLatin1Char('-'), QChar(0x2212));
        LevelBox->setItemText(level, tr("%1 (Эло %2)").arg(level).arg(elo));
    }
    BitBtn1->setText(tr("OK"));
    BitBtn2->setText(tr("Отмена"));
}

void TForm4::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QDialog::changeEvent(event);
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm4::FormShow() { Edit1->setFocus(); }

void TForm4::RadioButton4Click() { ShowControlFields(); }

void TForm4::RadioButton5Click() { ShowControlFields(); }

void TForm4::ShowControlFields() {
    const bool time = RadioButton4->isChecked();
    SpinEdit1->setEnabled(time);
    IncrementLabel->setEnabled(time);
    IncrementEdit->setEnabled(time);
    SpinEdit2->setEnabled(!time);
}

void TForm4::LevelChosen() { ClassicEngineBox->setEnabled(LevelBox->currentIndex() == FullStrength); }

void TForm4::BitBtn1Click() {
    GameSettings s;
    s.ControlMode = RadioButton4->isChecked() ? 1 : 2;
    s.TimeMinutes = SpinEditValue(SpinEdit1);
    s.IncrementSeconds = SpinEditValue(IncrementEdit);
    s.MaxDepth = static_cast<std::uint8_t>(SpinEditValue(SpinEdit2));
    if (RadioButton1->isChecked()) {
        s.ComputerSide = 1;
    } else if (RadioButton2->isChecked()) {
        s.ComputerSide = 0;
    } else {
        // Two people play on the clock they chose; under depth control the
        // depth is the analysis's, which goes as deep as it can.
        s.ComputerSide = 2;
        if (s.ControlMode == 2) s.MaxDepth = 99;
    }
    s.PlayerName = Edit1->text().toStdString();
    s.RandomOpening = CheckBox1->isChecked() ? 1 : 0;
    s.ClassicEngine = ClassicEngineBox->isChecked();
    s.Level = static_cast<std::uint8_t>(LevelBox->currentIndex());
    chosen_ = s;
    SaveChoice();
    accept();
}

}  // namespace korvel
