#pragma once
// The widgets' one conversion of the logic's colours into Qt's.

#include <QColor>

#include "serverlink/connection_view.h"

namespace dorva {

inline QColor ToQColor(Colour c) {
    return {c.red, c.green, c.blue};
}

}  // namespace dorva
