#pragma once
// The caption of a part of the game window's lower panel ("Stav hry",
// "Chat této hry"): white bold text on a blue tab at the part's top left,
// with a blue rule under the whole part's width.

#include <QWidget>

class QLabel;

namespace dorva {

class PanelCaption : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 14;

    PanelCaption(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};

// The game window's texts: the system's sans at `points`.
QFont GameWindowFont(double points);

}  // namespace dorva
