#pragma once
// What every game window needs of the client: the signed-in user, the task
// queue, its button and menu item in the main window, the sounds and whether
// the program is closing.

#include "game/game_window_view.h"

namespace dorva {

class Dispatcher;
class SoundPlayer;
class TaskQueue;
class UserData;
class WindowSlotsWidgets;
class frmH;

class ClientGameHost final : public GameHost {
public:
    // Every reference must outlive the host.
    ClientGameHost(const UserData& session, TaskQueue& queue, WindowSlotsWidgets& windows, const frmH& window,
                   SoundPlayer& sound, const Dispatcher& dispatcher)
        : session_(session),
          queue_(queue),
          windows_(windows),
          window_(window),
          sound_(sound),
          dispatcher_(dispatcher) {}

    std::string UserName() const override;
    void QueueRequest(const std::string& record, const std::string& taskName) override;
    void SetGameButton(int slot, const QString& caption, std::optional<Colour> flash) override;
    void SetMenuText(int slot, const QString& text) override;
    bool SoundsOn() const override;
    void PlaySoundFile(const std::string& path) override;
    bool ShuttingDown() const override;
    // Each game window frees its slot itself as it closes.
    void GameClosed(int) override {}

private:
    const UserData& session_;
    TaskQueue& queue_;
    WindowSlotsWidgets& windows_;
    const frmH& window_;
    SoundPlayer& sound_;
    const Dispatcher& dispatcher_;
};

}  // namespace dorva
