// One side's clock: whose it is, the time, a mark while it runs, and the
// side's material on the board.
#pragma once

#include <QFrame>

class QLabel;

namespace korvel {

class ClockView : public QFrame {
    Q_OBJECT
public:
    explicit ClockView(QWidget* parent = nullptr);

    void SetSide(const QString& side);
    // A time too wide for the box is drawn in a smaller font.
    void SetTime(const QString& time);
    void SetRunning(bool running);
    // The side's men and kings, in words.
    void SetMaterial(const QString& material);
    QString Side() const;
    QString Time() const;
    QString Material() const;
    bool Running() const { return running_; }
    // The time's label, whose font shrinks to fit it.
    const QLabel* TimeLabel() const { return time_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitTime();

    QLabel* side_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* material_ = nullptr;
    bool running_ = false;
};

}  // namespace korvel
