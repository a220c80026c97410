#pragma once
// GameStatusBox: the right-hand part of a game window's lower panel, under
// the caption "Stav hry": the two seats with their "Vybrat" buttons,
// "Uvolnit", the state line, the check box "Chci začít hrát" and the turn
// time limit (the clock picture and the countdown line). It shows what the
// game window's logic tells it and reports the user's clicks; it decides
// nothing itself.

#include <QAbstractButton>
#include <QWidget>

#include "game/game_window_view.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace dorva {

// `pctTimeOut`: a small clock, clicked to give the opponent a time limit.
class ClockPicture : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 12;
    explicit ClockPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class GameStatusBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 195;

    explicit GameStatusBox(QWidget* parent = nullptr);

    void SetSeatLabel(Seat seat, const QString& text);
    void ShowSelect(Seat seat, bool shown);
    void ShowGetUp(bool shown);
    void MoveGetUp(Seat row);
    void SetStateLine(const QString& text, Colour colour, bool bold);
    void SetStartBox(const StartBox& box);
    void ShowTimeLimitPicture(bool shown);
    void SetTimeLimitLine(const QString& text);
    void ShowTimeLimitLine(bool shown);

signals:
    // "Vybrat" of a seat.
    void SelectClicked(dorva::Seat seat);
    // "Uvolnit".
    void GetUpClicked();
    // The user ticked or unticked "Chci začít hrát".
    void StartToggled(bool ticked);
    // The clock picture.
    void TimeLimitClicked();

private:
    // The check box's line: the countdown keeps clear of a shown check box;
    // where the two do not fit, the countdown loses its beginning, never its
    // number.
    void PlaceTimeLimitLine();

    QLabel* lblKolecka_;
    QLabel* lblKrizky_;
    QPushButton* cmdSelKol_;
    QPushButton* cmdSelKri_;
    QPushButton* cmdGetUp_;
    QLabel* lblGSt_;
    QCheckBox* ckSG_;
    ClockPicture* pctTimeOut_;
    QLabel* lblTO_;
    QString timeLimitText_;
};

}  // namespace dorva
