/*
 * Paints a push button by hand: a flat face in the colour set by SetFace (or the normal colour
 * given at construction), a one-pixel edge that looks raised or sunk, and the caption shrunk and
 * cut by FittedLines to fit inside 3-pixel side margins. SetFace and SetCaption only store state
 * and call update(), so each change reaches the screen through paintEvent.
 */
#include "lobby/widgets/slot_button.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace dorva {

QStringList FittedLines(const QString& text, QFont& font, int width) {
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    const auto widest = [&lines](const QFontMetrics& metrics) {
        int w = 0;
        for (const QString& line : lines) w = std::max(w, metrics.horizontalAdvance(line));
        return w;
    };
    // Shrinks in 0.5-point steps while the widest line overflows and one more step stays at or
    // above kSmallestPoints; a 9-point font can go 8.5, 8, and so on down to 5.5, but no lower.
    // The caller's font is changed in place, so paintEvent passes a copy.
    while (widest(QFontMetrics(font)) > width && font.pointSizeF() - 0.5 >= SlotButton::kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    const QFontMetrics metrics(font);
    QStringList shown;
    // Lines still too wide at the final size end in an ellipsis; narrower lines come back
    // unchanged.
    for (const QString& line : lines) shown << metrics.elidedText(line, Qt::ElideRight, width);
    return shown;
}

SlotButton::SlotButton(const QString& caption, const QColor& normal, QWidget* parent)
    : QPushButton(caption, parent), normal_(normal) {
    setAccessibleName(caption);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
}

void SlotButton::SetCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
    update();
}

void SlotButton::SetFace(const QColor& colour) {
    if (colour == face_) return;
    face_ = colour;
    update();
}

// The Enter key stays with the form the user typed into.
void SlotButton::focusInEvent(QFocusEvent* event) {
    setDefault(false);
    QPushButton::focusInEvent(event);
}

void SlotButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    const QColor face = Face();
    painter.fillRect(r, isDown() ? face.darker(115) : face);
    // A raised edge: light above and left, dark below and right; sunk while down.
    const QColor light = isDown() ? face.darker(160) : face.lighter(160);
    const QColor dark = isDown() ? face.lighter(160) : face.darker(160);
    painter.setPen(light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());

    // Text and the focus rectangle turn white on faces with lightness below 128, so the caption
    // stays readable whichever colour the face has at the moment.
    const bool darkFace = face.lightness() < 128;
    painter.setPen(isEnabled() ? (darkFace ? Qt::white : Qt::black) : Qt::gray);
    const QRect textArea = r.adjusted(3, 0, -3, 0);
    QFont fitted = font();
    const QStringList lines = FittedLines(text(), fitted, textArea.width());
    painter.setFont(fitted);
    painter.drawText(textArea, Qt::AlignCenter, lines.join(QLatin1Char('\n')));
    if (hasFocus()) {
        painter.setPen(QPen(darkFace ? Qt::white : Qt::black, 1, Qt::DotLine));
        painter.drawRect(r.adjusted(2, 2, -3, -3));
    }
}

}  // namespace dorva
