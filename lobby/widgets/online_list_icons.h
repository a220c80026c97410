#pragma once
// The players list's small icons, 12 × 12, drawn by hand on the row's
// background: the envelope that opens a private chat and the away mark.

#include <QColor>
#include <QPainter>
#include <QPoint>

namespace dorva {

void DrawEnvelopeIcon(QPainter& painter, QPoint topLeft, const QColor& background);
void DrawAwayIcon(QPainter& painter, QPoint topLeft, const QColor& background);

}  // namespace dorva
