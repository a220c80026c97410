#pragma once
// The main window as a window: its caption, place, size and state, shown,
// hidden or closed, as start-up, the restart and the refresh loop use it.

#include <QString>

namespace dorva {

// The main window's state as the restart record stores it ("WS").
enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

// Position and size in twips (15 per pixel), and the state.
struct WindowGeometry {
    long long left = 0, top = 0, width = 0, height = 0;
    WindowState state = WindowState::Normal;
};

class WindowGeometryPort {
public:
    virtual ~WindowGeometryPort() = default;

    virtual void SetCaption(const QString& caption) = 0;
    // The current position and size (twips) and state.
    virtual WindowGeometry Geometry() const = 0;
    virtual void MoveTo(long long leftTwips, long long topTwips) = 0;
    virtual void SetWindowState(WindowState state) = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    // Closes the window; its close sequence runs (during a restart it stops
    // before the departure).
    virtual void CloseWindow() = 0;
    // Away mode (SilentMode): the window is minimised into the tray.
    virtual bool Away() const = 0;
    virtual void SetAway(bool away) = 0;
};

}  // namespace dorva
