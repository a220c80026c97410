#pragma once
// What the main window's status bar shows of the server link.

#include <QString>

namespace dorva {

struct Colour {
    int red = 0, green = 0, blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// The connection light's colours.
inline constexpr Colour kLightOrange{255, 162, 1};     // running after a failure; the start
inline constexpr Colour kLightBrightGreen{0, 255, 0};  // running after a success
inline constexpr Colour kLightDarkGreen{0, 128, 0};    // a reply was dispatched
inline constexpr Colour kLightRed{255, 0, 0};          // a task failed

class ConnectionView {
public:
    virtual ~ConnectionView() = default;
    virtual void SetConnectionLight(Colour colour) = 0;
    // The availability percentage ("87%").
    virtual void SetAvailability(const QString& text) = 0;
    // The server quality word ("výborná", "normální", "špatná", "hrozná").
    virtual void SetServerQuality(const QString& word) = 0;
    // The sliding error bar.
    virtual void ShowError(const QString& text) = 0;
};

}  // namespace dorva
