#pragma once
// The program's own icon: a corner of the board with a cross and a nought,
// drawn at the sizes a window manager and a task bar ask for.

#include <QIcon>

namespace dorva {

QIcon ProgramIcon();

}  // namespace dorva
