#include "ui/sounds.h"

#include <QSoundEffect>
#include <QUrl>

namespace korvel {

namespace {

constexpr const char* SoundFiles[] = {"qrc:/sounds/move.wav", "qrc:/sounds/capture.wav", "qrc:/sounds/gameend.wav"};
constexpr float Volume = 0.6F;

}  // namespace

EffectPlayer::EffectPlayer(QObject* parent) : QObject(parent) {}

EffectPlayer::~EffectPlayer() = default;

void EffectPlayer::Play(Sound sound) {
    const auto index = static_cast<std::size_t>(sound);
    QSoundEffect*& effect = effects_[index];
    if (effect == nullptr) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(QString::fromLatin1(SoundFiles[index])));
        effect->setVolume(Volume);
    }
    // A sound still playing starts again: the newest move is the one heard.
    effect->stop();
    effect->play();
}

}  // namespace korvel
