#pragma once
// The pop-up note (frmToolTip): a small borderless window above the pointer
// with the program's name and version in bold and the message the main
// window keeps up to date. It stays above the other windows without taking
// the focus; PopUpNote decides when it shows, where, and when it goes.

#include <QWidget>

#include "notify/pop_up_note.h"
#include "platform/timer.h"

class QLabel;

namespace dorva {

class frmToolTip final : public QWidget, private NoteView {
    Q_OBJECT
public:
    explicit frmToolTip(TimerFactory& timers);

    // lblTitle: the program's name and version.
    void SetCaption(const QString& caption);
    // lblMsg, shown as it stands ("&" too); the note takes the size its
    // texts need.
    void SetMessage(const QString& text);
    QString Caption() const;
    QString Message() const;

    PopUpNote& Note() { return note_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint PointerPosition() const override;
    QRect ScreenAt(QPoint point) const override;
    QSize CurrentSize() const override;
    void MoveNote(QPoint topLeft) override;
    void ShowNote() override;
    void HideNote() override;

    void FitToTexts();

    QLabel* lblTitle_;
    QLabel* lblMsg_;
    PopUpNote note_;
};

}  // namespace dorva
