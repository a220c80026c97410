#pragma once
// A button of the open-games or private-chat bar: a flat coloured face with a
// raised edge and its caption in the small font, elided when it does not fit.
// Its background flashes, so it paints itself rather than trusting a style.

#include <QColor>
#include <QPushButton>
#include <QStringList>

namespace dorva {

// The caption's lines in a font made small enough for `width`, down to
// SlotButton::kSmallestPoints; a line still too wide there ends in "…".
QStringList FittedLines(const QString& text, QFont& font, int width);

class SlotButton : public QPushButton {
    Q_OBJECT
public:
    // The smallest size a caption shrinks to before its lines are cut short.
    static constexpr double kSmallestPoints = 5.5;

    SlotButton(const QString& caption, const QColor& normal, QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    // The face: `colour`, or the bar's usual colour when invalid.
    void SetFace(const QColor& colour);
    QColor Face() const { return face_.isValid() ? face_ : normal_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QColor normal_;
    QColor face_;
};

}  // namespace dorva
