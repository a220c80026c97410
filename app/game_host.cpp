/*
 * Passes a game window's needs on to the client. The session gives the user name, and the task
 * queue takes requests with the flag true. The window slots take captions, buttons and menu text.
 * The main window reports sounds and the dispatcher reports shutdown.
 */
#include "app/game_host.h"

#include "lobby/user_data.h"
#include "lobby/widgets/frm_h.h"
#include "lobby/widgets/window_slots_widgets.h"
#include "platform/sound_player.h"
#include "serverlink/dispatcher.h"
#include "serverlink/task_queue.h"

namespace dorva {

std::string ClientGameHost::UserName() const {
    return session_.GetUserName();
}

void ClientGameHost::QueueRequest(const std::string& record, const std::string& taskName) {
    queue_.QueueRequest(record, true, taskName);
}

// The caption is set before the button, which may flash in the given colour.
void ClientGameHost::SetGameButton(int slot, const QString& caption, std::optional<Colour> flash) {
    windows_.SetGameCaption(slot, caption);
    windows_.Slots().SetGameButton(slot, flash);
}

void ClientGameHost::SetMenuText(int slot, const QString& text) {
    windows_.SetGameMenuText(slot, text);
}

bool ClientGameHost::SoundsOn() const {
    return window_.SoundEnabled();
}

void ClientGameHost::PlaySoundFile(const std::string& path) {
    sound_.PlaySoundFile(path);
}

bool ClientGameHost::ShuttingDown() const {
    return dispatcher_.ShuttingDown();
}

}  // namespace dorva
