#pragma once
// PlaySoundFile: plays a short sound file without waiting for it. A missing
// file, an unreadable one or a machine without sound only means that nothing
// is heard.

#include <QObject>
#include <memory>
#include <string>

class QSoundEffect;

namespace dorva {

class SoundPlayer final : public QObject {
    Q_OBJECT
public:
    // Relative paths are taken from `programFolder`.
    explicit SoundPlayer(std::string programFolder, QObject* parent = nullptr);
    ~SoundPlayer() override;

    void PlaySoundFile(const std::string& path);

private:
    std::string programFolder_;
    // Made at the first sound, so a client that never plays one never opens
    // the sound device.
    QSoundEffect* effect_ = nullptr;
};

}  // namespace dorva
