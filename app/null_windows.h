#pragma once
// Stand-ins for the windows that later work brings (the update window, the
// tray). Each does nothing and answers as an empty one would.

#include "serverlink/ports/lobby_lists_port.h"
#include "serverlink/ports/tray_port.h"
#include "serverlink/ports/update_port.h"
#include "serverlink/ports/user_directory_port.h"

namespace dorva {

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
