#pragma once
// Stand-ins for the windows that later work brings (game and chat windows,
// the two lobby lists, the user directory and send-to dialog, the update
// window, the tray). Each does nothing and answers as an empty one would.

#include "lobby/widgets/frm_h.h"
#include "serverlink/ports/lobby_lists_port.h"
#include "serverlink/ports/tray_port.h"
#include "serverlink/ports/update_port.h"
#include "serverlink/ports/user_directory_port.h"
#include "serverlink/ports/window_slots_port.h"

namespace dorva {

class NullWindowSlots final : public WindowSlotsPort {
public:
    // No chat window to show a message in: 0, so the message stays on the
    // server until there is one.
    int ShowChat(const std::string&, bool) override { return 0; }
    void ShowGame(const std::string&) override {}
    int GameCount() const override { return 0; }
    GamePort* GameWindow(int) override { return nullptr; }
    ChatPort* ChatWindow(int) override { return nullptr; }
};

class NullPlayersList final : public PlayersListPort {
public:
    void OLClear() override {}
    void OLAddUser(const std::string&, bool) override {}
    std::string OlListText() const override { return {}; }
};

// The games list is still to come; its count label is already in the panel.
class GameCountOnly final : public GamesListPort {
public:
    explicit GameCountOnly(frmH& window) : window_(window) {}
    void Clear() override {}
    void AddGame(const std::string&, bool) override {}
    void SetCountLabel(const QString& text) override { window_.SetGameCountLabel(text); }

private:
    frmH& window_;
};

class NullUserDirectory final : public UserDirectoryPort {
public:
    void LoadUserDirectory() override {}
    void SaveUserDirectory() override {}
    void AddKnownUser(const std::string&) override {}
    void SetServerUserCount(long long) override {}
    void SetUsersTotal(long long) override {}
    void UpdateList() override {}
    void UpdateUC() override {}
};

class NullUpdate final : public UpdatePort {
public:
    void StartUpload(bool) override {}
    bool StartUpHandOver() override { return false; }
    void CloseUpdateWindow() override {}
    void SetRsP(bool) override {}
};

class NullTray final : public TrayPort {
public:
    void AddTray() override {}
    void ClearTray() override {}
    void SetTitle(const QString&) override {}
    void SetNoteCaption(const QString&) override {}
    void HideNote() override {}
    void SetIcon(TrayPicture) override {}
    // No icon is shown yet, so away mode only minimises.
    bool Available() const override { return false; }
};

}  // namespace dorva
