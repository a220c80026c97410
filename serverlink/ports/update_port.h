#pragma once
// The update download window frmUpdate, as start-up and the dispatcher use it.

namespace dorva {

class UpdatePort {
public:
    virtual ~UpdatePort() = default;
    // Starts a download of the new version; silent: without showing the window.
    virtual void StartUpload(bool silent) = 0;
    // The start-up hand-over of a finished download. True when a complete
    // package was handed to the updater: the program must end now.
    virtual bool StartUpHandOver() = 0;
    // Closes the download window (the main window is closing).
    virtual void CloseUpdateWindow() = 0;
    // RsP: whether a finished download may restart the client on its own
    // (the user is away, nobody is interrupted).
    virtual void SetRsP(bool allowed) = 0;
};

}  // namespace dorva
