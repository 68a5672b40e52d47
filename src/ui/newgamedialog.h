// The New game dialog. The main window keeps one; its controls keep their
// state from one showing to the next, also after Cancel. OK reads the dialog
// into the settings of the next game, which the main window applies only
// once the game being left has been saved under its own settings.
//
// The controls are laid out for the font and language of the windows, so
// that a larger font or a longer caption makes the dialog larger instead of
// cutting its texts.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "game/settings.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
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
inline constexpr const char* DefaultPlayerName = QT_TRANSLATE_NOOP("korvel::NewGameDialog", "Юзер Юзерович :-)))");

class NewGameDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewGameDialog(QWidget* parent = nullptr);

    // What the last OK read from the dialog.
    const GameSettings& ChosenSettings() const { return chosen_; }

    // The controls, for those who fill the dialog in as a player would.
    QLineEdit* NameEdit() const { return nameEdit_; }
    QRadioButton* ComputerBlack() const { return computerBlack_; }
    QRadioButton* ComputerWhite() const { return computerWhite_; }
    QRadioButton* NoComputer() const { return noComputer_; }
    QGroupBox* ControlBox() const { return controlBox_; }
    QRadioButton* TimeControl() const { return timeControl_; }
    QRadioButton* DepthControl() const { return depthControl_; }
    QSpinBox* TimeMinutes() const { return timeMinutes_; }
    QLabel* IncrementLabel() const { return incrementLabel_; }
    QSpinBox* Increment() const { return increment_; }
    QSpinBox* Depth() const { return depth_; }
    QCheckBox* RandomOpening() const { return randomOpening_; }
    QCheckBox* ClassicEngine() const { return classicEngine_; }
    QComboBox* Level() const { return level_; }
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void LayOut();
    void RetranslateUi();
    void LoadLastChoice();
    void SaveChoice() const;
    void ShowControlFields();
    void TakeChoice();
    void LevelChosen();

    QLabel* nameLabel_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    // Who the computer plays: Black, White or nobody.
    QGroupBox* sideBox_ = nullptr;
    QRadioButton* computerBlack_ = nullptr;
    QRadioButton* computerWhite_ = nullptr;
    QRadioButton* noComputer_ = nullptr;
    // The computer's limit: minutes a game with seconds added a move, or a
    // depth.
    QGroupBox* controlBox_ = nullptr;
    QRadioButton* timeControl_ = nullptr;
    QRadioButton* depthControl_ = nullptr;
    QSpinBox* timeMinutes_ = nullptr;
    QLabel* incrementLabel_ = nullptr;
    QSpinBox* increment_ = nullptr;
    QSpinBox* depth_ = nullptr;
    QCheckBox* randomOpening_ = nullptr;
    // The computer's playing level: item 0 full strength, item n level n
    // (search/levels.h) with its Elo. A level plays the selective search, so
    // the classic one is offered only at full strength.
    QLabel* levelLabel_ = nullptr;
    QComboBox* level_ = nullptr;
    // The computer plays the classic search (remembered like the rest).
    QCheckBox* classicEngine_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;

    GameSettings chosen_;
    // The default name last put in the name field; while the field still
    // holds it, it changes with the language.
    QString offeredName_;
};

}  // namespace korvel
