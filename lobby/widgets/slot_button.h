#pragma once
// A button of the open-games or private-chat bar: a flat coloured face with a
// raised edge and its caption in the small font, elided when it does not fit.
// Its background flashes, so it paints itself rather than trusting a style.

#include <QColor>
#include <QPushButton>

namespace dorva {

class SlotButton : public QPushButton {
    Q_OBJECT
public:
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
