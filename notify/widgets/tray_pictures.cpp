/*
 * Paints the tray pictures with QPainter in 16-unit coordinates, scaled to whatever pixel size is
 * asked for, so every size comes from the same drawing rather than from a stretched bitmap.
 * TrayPixmap picks the painter for a picture and draws on a transparent pixmap. TrayIconOf gathers
 * five sizes into one QIcon, and the platform takes the size it needs from it. The away picture
 * reuses the board painter at lowered opacity.
 */
#include "notify/widgets/tray_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace dorva {

namespace {

// The online picture: a corner of the board with a red cross and a blue
// nought, as the program's own icon shows it.
void DrawBoard(QPainter& painter) {
    painter.setPen(QPen(QColor(60, 80, 120), 1));
    painter.setBrush(QColor(250, 248, 240));
    // Half-unit offsets put the one-unit outline on pixel centres at size 16, so it stays sharp
    // instead of spreading over two pixels.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2.5, 2.5);
    painter.setPen(QPen(QColor(190, 195, 205), 1));
    painter.drawLine(QPointF(8.5, 2), QPointF(8.5, 14));
    painter.drawLine(QPointF(2, 8.5), QPointF(14, 8.5));
    painter.setPen(QPen(QColor(200, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.5, 3.5), QPointF(7, 7));
    painter.drawLine(QPointF(7, 3.5), QPointF(3.5, 7));
    painter.setPen(QPen(QColor(0, 0, 200), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(11.5, 11.5), 2.6, 2.6);
}

// Away: the board faded, a crescent moon over its corner.
void DrawAway(QPainter& painter) {
    painter.setOpacity(0.45);
    DrawBoard(painter);
    // Restored before the moon is drawn, so the moon is painted solid over the faded board.
    painter.setOpacity(1.0);
    QPainterPath disc;
    disc.addEllipse(QPointF(10.5, 10.5), 5, 5);
    QPainterPath bite;
    // Subtracting this offset disc from the larger one leaves a crescent: only the part of the
    // first circle outside the bite is painted.
    bite.addEllipse(QPointF(13.5, 8), 4.2, 4.2);
    painter.setPen(QPen(QColor(120, 70, 0), 1));
    painter.setBrush(QColor(250, 180, 20));
    painter.drawPath(disc.subtracted(bite));
}

// A closed letter: a pale yellow envelope with its flap.
void DrawEnvelope(QPainter& painter) {
    const QColor ink(90, 60, 10);
    painter.setPen(QPen(ink, 1));
    painter.setBrush(QColor(255, 236, 150));
    painter.drawRect(QRectF(0.5, 3.5, 15, 10));
    painter.setPen(QPen(ink, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF{QPointF(1, 4), QPointF(8, 9.5), QPointF(15, 4)});
}

}  // namespace

QPixmap TrayPixmap(TrayPicture picture, int size) {
    QPixmap pixmap(size, size);
    // kEmpty draws nothing, so the blank picture is exactly this fully transparent pixmap.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 32 the scale is 2, so the frame from 0.5 to 15.5 lands at pixels 1 to 31.
    painter.scale(size / double(kTrayPictureSize), size / double(kTrayPictureSize));
    switch (picture) {
        case TrayPicture::kNormal:
            DrawBoard(painter);
            break;
        case TrayPicture::kAway:
            DrawAway(painter);
            break;
        case TrayPicture::kEnvelope:
            DrawEnvelope(painter);
            break;
        case TrayPicture::kEmpty:
            break;
    }
    return pixmap;
}

QIcon TrayIconOf(TrayPicture picture) {
    QIcon icon;
    for (const int size : {kTrayPictureSize, 22, 24, 32, 48}) icon.addPixmap(TrayPixmap(picture, size));
    return icon;
}

}  // namespace dorva
