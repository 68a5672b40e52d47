// The New game dialog. Created once; its controls keep their state from one
// showing to the next, also after Cancel. OK reads the dialog into the
// settings of the next game, which the main window applies only once the game
// being left has been saved under its own settings.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "game/settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvel {


// The value of a number field: its text (without the unit it shows) as an
// integer brought into the field's range; a text that is no integer counts as
// the lowest value.
int SpinEditValue(const QSpinBox* field);

// The name the dialog offers until the player types another, in the
// language of the windows.
inline constexpr const char* DefaultPlayerName = QT_TRANSLATE_NOOP("korvel::TForm4", "Юзер Юзерович :-)))");

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    // What the last OK read from the dialog.
    const GameSettings& ChosenSettings() const { return chosen_; }

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;  // minutes
    QSpinBox* SpinEdit2 = nullptr;  // depth
    // Seconds added a move under time control, with its caption.
    QLabel* IncrementLabel = nullptr;
    QSpinBox* IncrementEdit = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    // The computer plays the classic search (remembered like the rest).
    QCheckBox* ClassicEngineBox = nullptr;
    // The computer's playing level: item 0 full strength, item n level n
    // (search/levels.h) with its Elo. A level plays the selective search, so
    // the classic one is offered only at full strength.
    QLabel* LevelLabel = nullptr;
    QComboBox* LevelBox = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void LoadLastChoice();
    void SaveChoice() const;
    void FormShow();
    void RadioButton4Click();
    void RadioButton5Click();
    void ShowControlFields();
    void BitBtn1Click();
    void LevelChosen();

    GameSettings chosen_;
    // The default name last put in the name field; while the field still
    // holds it, it changes with the language.
    QString offeredName_;
};

extern TForm4* Form4;

}  // namespace korvel
