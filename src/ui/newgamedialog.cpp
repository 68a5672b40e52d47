#include "ui/newgamedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "game/clocks.h"
#include "game/progress.h"
#include "search/levels.h"

namespace korvel {

namespace {

template <class Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

int SpinEditValue(const QSpinBox* field) {
    bool isNumber = false;
    const int value = field->cleanText().toInt(&isNumber);
    if (!isNumber) return field->minimum();
    return std::clamp(value, field->minimum(), field->maximum());
}

NewGameDialog::NewGameDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("NewGameDialog");
    CreateControls();
    LayOut();
    RetranslateUi();
    LoadLastChoice();
    // A name is one line: line breaks typed or pasted become blanks, so
    // that they cannot break the lines of a game file.
    connect(nameEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.contains('\n') && !text.contains('\r')) return;
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace('\n', ' ').replace('\r', ' ');
        nameEdit_->setText(line);
    });
    connect(timeControl_, &QRadioButton::clicked, this, &NewGameDialog::ShowControlFields);
    connect(depthControl_, &QRadioButton::clicked, this, &NewGameDialog::ShowControlFields);
    connect(level_, &QComboBox::currentIndexChanged, this, &NewGameDialog::LevelChosen);
    connect(buttons_, &QDialogButtonBox::accepted, this, &NewGameDialog::TakeChoice);
    // Escape rejects a dialog already; the Cancel button does the same.
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void NewGameDialog::CreateControls() {
    nameLabel_ = Named(new QLabel(this), "nameLabel");
    nameEdit_ = Named(new QLineEdit(this), "nameEdit");
    nameLabel_->setBuddy(nameEdit_);

    sideBox_ = Named(new QGroupBox(this), "sideBox");
    computerBlack_ = Named(new QRadioButton(sideBox_), "computerBlack");
    computerWhite_ = Named(new QRadioButton(sideBox_), "computerWhite");
    noComputer_ = Named(new QRadioButton(sideBox_), "noComputer");
    computerBlack_->setChecked(true);

    controlBox_ = Named(new QGroupBox(this), "controlBox");
    timeControl_ = Named(new QRadioButton(controlBox_), "timeControl");
    depthControl_ = Named(new QRadioButton(controlBox_), "depthControl");
    timeControl_->setChecked(true);
    timeMinutes_ = Named(new QSpinBox(controlBox_), "timeMinutes");
    timeMinutes_->setRange(1, MaxTimeMinutes);
    timeMinutes_->setValue(5);
    incrementLabel_ = Named(new QLabel(controlBox_), "incrementLabel");
    increment_ = Named(new QSpinBox(controlBox_), "increment");
    increment_->setRange(0, MaxIncrementSeconds);
    increment_->setValue(0);
    incrementLabel_->setBuddy(increment_);
    depth_ = Named(new QSpinBox(controlBox_), "depth");
    depth_->setRange(1, 99);
    depth_->setValue(10);
    depth_->setEnabled(false);

    randomOpening_ = Named(new QCheckBox(this), "randomOpening");
    levelLabel_ = Named(new QLabel(this), "levelLabel");
    level_ = Named(new QComboBox(this), "level");
    for (int level = FullStrength; level <= MaxLevel; ++level) level_->addItem(QString());
    levelLabel_->setBuddy(level_);
    classicEngine_ = Named(new QCheckBox(this), "classicEngine");

    buttons_ = Named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttons");
    OkButton()->setDefault(true);
}

void NewGameDialog::LayOut() {
    auto* sides = new QVBoxLayout(sideBox_);
    for (QRadioButton* side : {computerBlack_, computerWhite_, noComputer_}) sides->addWidget(side);

    // The fields stand in a column beside the two limits; the increment's
    // caption is indented to the limits' captions, as it belongs to time.
    auto* limits = new QGridLayout(controlBox_);
    limits->addWidget(timeControl_, 0, 0);
    limits->addWidget(timeMinutes_, 0, 1);
    const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, timeControl_) +
                       style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, timeControl_);
    incrementLabel_->setContentsMargins(indent, 0, 0, 0);
    limits->addWidget(incrementLabel_, 1, 0);
    limits->addWidget(increment_, 1, 1);
    limits->addWidget(depthControl_, 2, 0);
    limits->addWidget(depth_, 2, 1);
    limits->setColumnStretch(1, 1);

    auto* levelRow = new QFormLayout;
    levelRow->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    levelRow->addRow(levelLabel_, level_);

    auto* dialog = new QVBoxLayout(this);
    dialog->addWidget(nameLabel_);
    dialog->addWidget(nameEdit_);
    dialog->addWidget(sideBox_);
    dialog->addWidget(controlBox_);
    dialog->addWidget(randomOpening_);
    dialog->addLayout(levelRow);
    dialog->addWidget(classicEngine_);
    dialog->addStretch();
    dialog->addWidget(buttons_);
}

QPushButton* NewGameDialog::OkButton() const { return buttons_->button(QDialogButtonBox::Ok); }

QPushButton* NewGameDialog::CancelButton() const { return buttons_->button(QDialogButtonBox::Cancel); }

// The dialog's fields as the player left them at the last OK, in this run
// or an earlier one.
void NewGameDialog::LoadLastChoice() {
    const QSettings settings;
    if (!settings.contains(QStringLiteral("newgame/name"))) return;
    const QString name = settings.value(QStringLiteral("newgame/name")).toString();
    // The default name is offered in the language of this run. A name saved
    // before the flag existed is the default when it is the Russian one.
    const bool offered =
        settings.value(QStringLiteral("newgame/defaultname")).toBool() || name == QString::fromUtf8(DefaultPlayerName);
    if (!offered) nameEdit_->setText(name);
    const int side = settings.value(QStringLiteral("newgame/computer"), 1).toInt();
    (side == 0 ? computerWhite_ : side == 2 ? noComputer_ : computerBlack_)->setChecked(true);
    const bool depth = settings.value(QStringLiteral("newgame/depthcontrol")).toBool();
    (depth ? depthControl_ : timeControl_)->setChecked(true);
    timeMinutes_->setValue(settings.value(QStringLiteral("newgame/minutes"), 5).toInt());
    depth_->setValue(settings.value(QStringLiteral("newgame/depth"), 10).toInt());
    increment_->setValue(settings.value(QStringLiteral("newgame/increment"), 0).toInt());
    ShowControlFields();
    randomOpening_->setChecked(settings.value(QStringLiteral("newgame/random")).toBool());
    classicEngine_->setChecked(settings.value(QStringLiteral("newgame/classicengine")).toBool());
    const int level = settings.value(QStringLiteral("newgame/level"), FullStrength).toInt();
    level_->setCurrentIndex(IsLevel(level) ? level : FullStrength);
    LevelChosen();
}

void NewGameDialog::SaveChoice() const {
    QSettings settings;
    settings.setValue(QStringLiteral("newgame/name"), nameEdit_->text());
    settings.setValue(QStringLiteral("newgame/defaultname"), nameEdit_->text() == offeredName_);
    settings.setValue(QStringLiteral("newgame/computer"), computerWhite_->isChecked() ? 0
                                                          : noComputer_->isChecked()  ? 2
                                                                                      : 1);
    settings.setValue(QStringLiteral("newgame/depthcontrol"), depthControl_->isChecked());
    settings.setValue(QStringLiteral("newgame/minutes"), SpinEditValue(timeMinutes_));
    settings.setValue(QStringLiteral("newgame/depth"), SpinEditValue(depth_));
    settings.setValue(QStringLiteral("newgame/increment"), SpinEditValue(increment_));
    settings.setValue(QStringLiteral("newgame/random"), randomOpening_->isChecked());
    settings.setValue(QStringLiteral("newgame/classicengine"), classicEngine_->isChecked());
    settings.setValue(QStringLiteral("newgame/level"), level_->currentIndex());
}

void NewGameDialog::RetranslateUi() {
    setWindowTitle(tr("Новая партия"));
    if (nameEdit_->text() == offeredName_) {
        offeredName_ = tr(DefaultPlayerName);
        nameEdit_->setText(offeredName_);
    }
    nameLabel_->setText(tr("Фамилия, имя:"));
    computerBlack_->setText(tr("Компьютер играет чёрными"));
    computerWhite_->setText(tr("Компьютер играет белыми"));
    noComputer_->setText(tr("Компьютер не играет :-)"));
    controlBox_->setTitle(tr("Контроль:"));
    timeControl_->setText(tr("Время:"));
    depthControl_->setText(tr("Глубина:"));
    timeMinutes_->setSuffix(tr(" мин"));
    incrementLabel_->setText(tr("Добавка:"));
    increment_->setSuffix(tr(" с за ход"));
    randomOpening_->setText(tr("Случайный дебют :-))"));
    classicEngine_->setText(tr("Классический движок"));
    levelLabel_->setText(tr("Уровень:"));
    level_->setItemText(FullStrength, tr("Полная сила"));
    // The strength a player can measure himself by: the level's distance
    // below full strength in Elo.
    for (int level = 1; level <= MaxLevel; ++level) {
        const QString elo = QString::number(LevelElo[level]).replace(QLatin1Char('-'), QChar(0x2212));
        level_->setItemText(level, tr("%1 (Эло %2)").arg(level).arg(elo));
    }
    OkButton()->setText(tr("OK"));
    CancelButton()->setText(tr("Отмена"));
}

void NewGameDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QDialog::changeEvent(event);
}

void NewGameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    nameEdit_->setFocus();
}

void NewGameDialog::ShowControlFields() {
    const bool time = timeControl_->isChecked();
    timeMinutes_->setEnabled(time);
    incrementLabel_->setEnabled(time);
    increment_->setEnabled(time);
    depth_->setEnabled(!time);
}

void NewGameDialog::LevelChosen() { classicEngine_->setEnabled(level_->currentIndex() == FullStrength); }

void NewGameDialog::TakeChoice() {
    GameSettings s;
    s.Control = timeControl_->isChecked() ? ClockControl::Time : ClockControl::Depth;
    s.TimeMinutes = SpinEditValue(timeMinutes_);
    s.IncrementSeconds = SpinEditValue(increment_);
    s.MaxDepth = static_cast<std::uint8_t>(SpinEditValue(depth_));
    if (computerBlack_->isChecked()) {
        s.Computer = ComputerSide::Black;
    } else if (computerWhite_->isChecked()) {
        s.Computer = ComputerSide::White;
    } else {
        // Two people play on the clock they chose; under depth control the
        // depth is the analysis's, which goes as deep as it can.
        s.Computer = ComputerSide::Neither;
        if (s.DepthControl()) s.MaxDepth = 99;
    }
    s.PlayerName = nameEdit_->text().toStdString();
    s.RandomOpening = randomOpening_->isChecked();
    s.ClassicEngine = classicEngine_->isChecked();
    s.Level = static_cast<std::uint8_t>(level_->currentIndex());
    chosen_ = s;
    SaveChoice();
    accept();
}

}  // namespace korvel
