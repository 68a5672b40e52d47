// The sounds of the game: a piece set down, a capture, the end of a game.
// The window asks for them through SoundPlayer, so that tests can hear what
// it asks for without an audio device; EffectPlayer plays them.
#pragma once

#include <QObject>
#include <array>
#include <memory>

class QSoundEffect;

namespace korvel {

enum class Sound { Move, Capture, GameEnd };

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(Sound sound) = 0;
};

// Plays the sounds built into the program with Qt Multimedia. Nothing is
// loaded before the first sound is asked for, so that a player who keeps
// the sounds off never opens the audio system. Without an audio device a
// sound is simply not heard.
class EffectPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit EffectPlayer(QObject* parent = nullptr);
    ~EffectPlayer() override;

    void Play(Sound sound) override;

private:
    std::array<QSoundEffect*, 3> effects_{};
};

}  // namespace korvel
