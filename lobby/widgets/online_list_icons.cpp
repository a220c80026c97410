#include "lobby/widgets/online_list_icons.h"

#include <QPainterPath>

#include "lobby/online_list_model.h"

namespace dorva {

namespace {
constexpr int kSize = online_list::kIconSize;
}

void DrawEnvelopeIcon(QPainter& painter, QPoint topLeft, const QColor& background) {
    painter.save();
    painter.translate(topLeft);
    painter.fillRect(0, 0, kSize, kSize, background);
    // A letter seen from the back: the body, then the flap's two edges.
    const QRectF body(0.5, 2.5, kSize - 1, kSize - 4);
    painter.setPen(QPen(QColor(70, 70, 90), 1));
    painter.setBrush(QColor(255, 252, 232));
    painter.drawRect(body);
    QPainterPath flap;
    flap.moveTo(body.topLeft());
    flap.lineTo(body.center().x(), body.top() + 4.5);
    flap.lineTo(body.topRight());
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(flap);
    painter.restore();
}

void DrawAwayIcon(QPainter& painter, QPoint topLeft, const QColor& background) {
    painter.save();
    painter.translate(topLeft);
    painter.fillRect(0, 0, kSize, kSize, background);
    // A crescent moon: a disc with a disc of the background cut out of it.
    QPainterPath moon;
    moon.addEllipse(QRectF(0.5, 0.5, kSize - 1, kSize - 1));
    QPainterPath bite;
    bite.addEllipse(QRectF(4, -1.5, kSize - 2, kSize - 2));
    painter.setPen(QPen(QColor(150, 110, 0), 1));
    painter.setBrush(QColor(245, 190, 30));
    painter.drawPath(moon.subtracted(bite));
    painter.restore();
}

}  // namespace dorva
