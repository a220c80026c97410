/*
 * Turns one message into a string of indent spaces plus text, wraps it to a width on demand and
 * paints it. The constructor measures the sender label and picks the indent. Wrap caches the
 * pieces for one width, and Lines, LineTexts, Height and TextRect all call it first, so asking at
 * a new width rewraps. Paint draws the visible wrapped lines and then the bold label over the
 * indent. The line holds a reference to its ChatFonts, so those must outlive it.
 */
#include "chat/widgets/chat_line.h"

#include <QPainter>
#include <algorithm>

namespace dorva {

namespace {

// Control characters would draw as boxes and break the line measure: each
// becomes a space.
QString Printable(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 32) c = QLatin1Char(' ');
    return out;
}

}  // namespace

// The metrics are declared after the three fonts, so they are built from the finished sender and
// text fonts.
ChatFonts::ChatFonts(const QFont& base)
    : sender([&] {
          QFont f = base;
          f.setPointSizeF(8.25);
          f.setBold(true);
          return f;
      }()),
      text([&] {
          QFont f = base;
          f.setPointSizeF(8.25);
          f.setItalic(false);
          f.setBold(false);
          return f;
      }()),
      copy([&] {
          QFont f = base;
          f.setPointSizeF(6.75);
          return f;
      }()),
      senderMetrics(sender),
      textMetrics(text) {}

ChatLine::ChatLine(const QString& from, const QString& text, const ChatFonts& fonts)
    : fonts_(fonts), from_(from), lineHeight_(fonts.textMetrics.lineSpacing()) {
    const QString label = SenderLabel();
    const int labelWidth = fonts.senderMetrics.horizontalAdvance(label);
    const QFontMetrics& metrics = fonts.textMetrics;
    // The count starts at the label's character count and grows while the spaces are narrower than
    // the label. Example: "Eva: " is 5 characters; with a 30 px label and 3 px spaces, it grows
    // from 15 px to 10 spaces (30 px).
    indent_ = IndentSpaces(static_cast<std::size_t>(label.size()), labelWidth, [&metrics](std::size_t n) {
        return metrics.horizontalAdvance(QString(static_cast<qsizetype>(n), QLatin1Char(' ')));
    });
    // msgText() strips exactly indent_ characters, which relies on Printable keeping the length.
    rest_ = QString(static_cast<qsizetype>(indent_), QLatin1Char(' ')) + Printable(text);
}

void ChatLine::Wrap(int width) {
    // wrappedWidth_ starts at -1, so the first call always wraps.
    if (width == wrappedWidth_) return;
    wrappedWidth_ = width;
    const QFontMetrics& metrics = fonts_.textMetrics;
    const QString& rest = rest_;
    // The limit is width - 1 because lines are drawn 1 pixel in from the left. The UTF-16 view
    // shares QString's indexes, so the pieces index rest_ directly.
    lines_ = WrapLines(std::u16string_view(reinterpret_cast<const char16_t*>(rest.utf16()),
                                           static_cast<std::size_t>(rest.size())),
                       width - 1, [&metrics, &rest](std::size_t start, std::size_t count) {
                           return metrics.horizontalAdvance(
                               rest.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(count)));
                       });
}

const std::vector<WrapPiece>& ChatLine::Lines(int width) {
    Wrap(width);
    return lines_;
}

QStringList ChatLine::LineTexts(int width) {
    QStringList texts;
    for (const WrapPiece& piece : Lines(width))
        texts.append(rest_.mid(static_cast<qsizetype>(piece.start), static_cast<qsizetype>(piece.length)));
    return texts;
}

int ChatLine::Height(int width) {
    Wrap(width);
    // One pixel above and one below the lines. Example: 3 lines of 14 px give 44.
    return static_cast<int>(lines_.size()) * lineHeight_ + 2;
}

QRect ChatLine::TextRect(QPoint origin, int width) {
    Wrap(width);
    return {origin + QPoint(1, 1),
            QSize(std::max(0, width - 1), static_cast<int>(lines_.size()) * lineHeight_)};
}

void ChatLine::Paint(QPainter& painter, QPoint origin, int width, const QRect& clip) {
    const int height = Height(width);
    painter.fillRect(QRect(origin, QSize(width, height)).intersected(clip), BGColor);
    painter.setPen(TextColor);
    const int top = origin.y() + 1;
    // Only the lines in the clip: a message of thousands of lines draws
    // what can be seen.
    const int first = std::max(0, (clip.top() - top) / lineHeight_);
    const int last = std::min(static_cast<int>(lines_.size()) - 1, (clip.bottom() - top) / lineHeight_);
    painter.setFont(fonts_.text);
    const int ascent = fonts_.textMetrics.ascent();
    for (int i = first; i <= last; ++i) {
        const WrapPiece& piece = lines_[static_cast<std::size_t>(i)];
        painter.drawText(
            QPoint(origin.x() + 1, top + i * lineHeight_ + ascent),
            rest_.mid(static_cast<qsizetype>(piece.start), static_cast<qsizetype>(piece.length)));
    }
    if (first == 0) {
        painter.setFont(fonts_.sender);
        painter.drawText(QPoint(origin.x() + 1, top + fonts_.senderMetrics.ascent()), SenderLabel());
    }
}

}  // namespace dorva
