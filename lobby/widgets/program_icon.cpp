#include "lobby/widgets/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace dorva {

namespace {

QPixmap Drawn(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);

    // A rounded corner of the board with its grid.
    painter.setPen(QPen(QColor(60, 80, 120), 2));
    painter.setBrush(QColor(250, 248, 240));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 9, 9);
    painter.setPen(QPen(QColor(170, 175, 190), 1.5));
    for (const double at : {22.0, 42.0}) {
        painter.drawLine(QPointF(at, 6), QPointF(at, 58));
        painter.drawLine(QPointF(6, at), QPointF(58, at));
    }
    // A cross and a nought in the colours of the board's symbols.
    painter.setPen(QPen(QColor(200, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9, 9), QPointF(35, 35));
    painter.drawLine(QPointF(35, 9), QPointF(9, 35));
    painter.setPen(QPen(QColor(0, 0, 200), 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(45, 45), 11, 11);
    return picture;
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(Drawn(size));
    return icon;
}

}  // namespace dorva
