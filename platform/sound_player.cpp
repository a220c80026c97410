/*
 * Every sound reuses one QSoundEffect, made at the first sound whose file exists. Paths are joined
 * to the program folder by QDir::filePath, which leaves an absolute path as it is.
 */
#include "platform/sound_player.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace dorva {

SoundPlayer::SoundPlayer(std::string programFolder, QObject* parent)
    : QObject(parent), programFolder_(std::move(programFolder)) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::PlaySoundFile(const std::string& path) {
    const QString file = QDir(QString::fromStdString(programFolder_)).filePath(QString::fromStdString(path));
    if (!QFileInfo(file).isFile()) return;
    if (effect_ == nullptr) effect_ = new QSoundEffect(this);
    const QUrl source = QUrl::fromLocalFile(file);
    // The source is set only when it changes, so repeating the same sound keeps the file already
    // loaded.
    if (effect_->source() != source) effect_->setSource(source);
    effect_->play();
}

}  // namespace dorva
