#pragma once
// The tray icon's four pictures, drawn by our own code on a 16 × 16 grid
// (and at the larger sizes some notification areas ask for): the board
// corner with a cross and a nought while the user is present, the same
// faded under a moon while away, an envelope, and a blank.

#include <QIcon>
#include <QPixmap>

#include "serverlink/ports/tray_port.h"

namespace dorva {

inline constexpr int kTrayPictureSize = 16;

// The picture at `size` pixels square (device-independent).
QPixmap TrayPixmap(TrayPicture picture, int size = kTrayPictureSize);
// The picture at every size a notification area may ask for.
QIcon TrayIconOf(TrayPicture picture);

}  // namespace dorva
