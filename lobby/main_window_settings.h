#pragma once
// The main window's own settings in the default store: the sound switch
// "SND", the sign-in panel's "AutoLog", the window handle "TWND" that a
// later copy reads, and the geometry that start-up restores. The window only
// tells what happened; what is written, and what a failed write means, is
// decided here. Every write of the store is flushed to the disk, so nothing
// here writes what the file already holds from this run.

#include <optional>
#include <string>
#include <system_error>

#include "foundations/db_file.h"
#include "foundations/protocol.h"
#include "serverlink/ports/window_geometry_port.h"

namespace dorva {

class MainWindowSettings {
public:
    explicit MainWindowSettings(DbStore& settings) : settings_(settings) {}

    // The user toggled "Povolit zvuky".
    void SoundToggled(bool on) {
        // A failed write leaves the previous choice for the next start; this
        // run goes by the check mark, which shows the new one, and the next
        // toggle writes again.
        (void)settings_.DbWrite(setting::kSound, on ? setting::kSoundOn : setting::kSoundOff);
    }

    // The user toggled "Přihlašovat automaticky".
    void AutoLogToggled(bool on) {
        // As for the sound: only the next start can read the old value, and
        // the sign-in of this run reads the box itself.
        (void)settings_.DbWrite(setting::kAutoLog, on ? "1" : "0");
    }

    // The window became active. Its handle changes seldom (a new native
    // window), activations come with every click into the window: only a
    // handle other than the last one written goes to the file.
    void WindowActivated(unsigned long long handle) {
        if (lastHandle_ == handle) return;
        // A failed write is tried again at the next activation.
        lastHandle_.reset();
        if (!settings_.DbWrite(setting::kWindowHandle, std::to_string(handle))) lastHandle_ = handle;
    }

    // "TWND" = 0: the window is gone. Failures are returned to the close
    // sequence, which reports the step and goes on; a handle left behind
    // costs nothing, since a later copy finds a running one by its local
    // socket, not by this number.
    [[nodiscard]] std::error_code ClearWindowHandle() {
        lastHandle_.reset();
        const std::error_code error = settings_.DbWrite(setting::kWindowHandle, "0");
        if (!error) lastHandle_ = 0;
        return error;
    }

    // Position and size in twips, in one write of the file. On failure none
    // of the four is stored and start-up keeps the place of an earlier run.
    [[nodiscard]] std::error_code SaveGeometry(const WindowGeometry& geometry) {
        const std::string width = std::to_string(geometry.width);
        const std::string height = std::to_string(geometry.height);
        const std::string left = std::to_string(geometry.left);
        const std::string top = std::to_string(geometry.top);
        return settings_.DbWriteMany({{setting::kWidth, width},
                                      {setting::kHeight, height},
                                      {setting::kLeft, left},
                                      {setting::kTop, top}});
    }

private:
    DbStore& settings_;
    std::optional<unsigned long long> lastHandle_;  // what "TWND" holds from this run
};

}  // namespace dorva
