#pragma once
// ChatLine: one message of the message view, drawn by the view. The sender's
// name with ": " stands at the item's top left; the text starts on the same
// line just after it (indented with spaces that are at least as wide as the
// name) and is wrapped to the item's width less 1 pixel. The lines are kept
// for one width and made again only when the item is drawn at another.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "chat/wrap.h"

class QPainter;

namespace dorva {

// The fonts of every item of one view.
struct ChatFonts {
    explicit ChatFonts(const QFont& base);
    QFont sender;  // the name and ": "
    QFont text;    // the message
    QFont copy;    // the copy box
    QFontMetrics senderMetrics;
    QFontMetrics textMetrics;
};

class ChatLine {
public:
    ChatLine(const QString& from, const QString& text, const ChatFonts& fonts);

    const QString& msgFrom() const { return from_; }
    QString msgText() const { return rest_.mid(static_cast<qsizetype>(indent_)); }
    // The sender label's text: the name and ": ".
    QString SenderLabel() const { return from_ + QStringLiteral(": "); }
    // What the copy box holds: the sender label and the text.
    QString CopyText() const { return SenderLabel() + msgText(); }

    QColor TextColor = Qt::black;
    QColor BGColor = Qt::white;
    // The height of one line of text.
    int LineHgt() const { return lineHeight_; }

    // The item's height at `width`: its lines and 2 pixels.
    int Height(int width);
    // The lines at `width`, as pieces of the indented text.
    const std::vector<WrapPiece>& Lines(int width);
    // The lines' texts at `width`; the first begins with the indent.
    QStringList LineTexts(int width);
    // Where the text's lines lie in an item at `origin`.
    QRect TextRect(QPoint origin, int width);

    // Draws the item at `origin`, only what lies in `clip`.
    void Paint(QPainter& painter, QPoint origin, int width, const QRect& clip);

private:
    void Wrap(int width);

    const ChatFonts& fonts_;
    QString from_;
    QString rest_;  // the indent and the text
    std::size_t indent_ = 0;
    int lineHeight_;
    int wrappedWidth_ = -1;
    std::vector<WrapPiece> lines_;
};

}  // namespace dorva
