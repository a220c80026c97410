#pragma once
// ChatWindow: the message view of a private chat. A stack of message items
// (ChatLine) drawn by the view, a scroll bar whose value is the number of
// the item at the top, and a read-only copy box that a click on a message
// puts over it. Every new message and every size change bring the view back
// to its end.
//
// Items are numbered from 1 in the order of arrival; the view keeps items
// FirstMsg to MsgCount, at most MaxMsg of them. Only the items on screen and
// the newest screenful are wrapped at the current width; the others are
// wrapped when they come into view.
//
// A screen reader sees one text item per kept message, named by the sender
// and the text.

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>
#include <deque>
#include <memory>

#include "chat/widgets/chat_line.h"
#include "platform/widgets/accessible_rows.h"

namespace dorva {

class ChatWindow final : public QWidget, public AccessibleRows {
    Q_OBJECT
public:
    static constexpr int kInitialMaxMsg = 100000;

    explicit ChatWindow(QWidget* parent = nullptr);
    ~ChatWindow() override;

    // A message at the end; the view shows its end.
    void AddMsg(const QString& from, const QString& text, const QColor& colour = Qt::black,
                const QColor& background = Qt::white);
    // Shows the items from `topMsgPos` downwards; -1: the end of the list.
    void SetTopMsg(int topMsgPos);

    int MaxMsg() const { return maxMsg_; }
    // False (and nothing changes) for n below 1; otherwise the oldest items
    // beyond n go.
    bool SetMaxMsg(int n);

    int MsgCount() const { return msgCount_; }
    int FirstMsg() const { return firstMsg_; }
    // The item at the top of the view.
    int TopMsg() const { return top_; }
    // The sum of the heights of all kept items at the current width.
    int ListHeight() const;
    // The view's height in lines of message text.
    int LinesPerView() const;

    QScrollBar& ScrollBar() { return *scroll_; }
    QPlainTextEdit& CopyBox() { return *copy_; }
    // An item by its number (FirstMsg to MsgCount).
    ChatLine& Item(int number) const;
    // Where item `number` is drawn; empty when it is not on screen.
    QRect ItemRect(int number) const;
    // The copy box over item `number`, with the focus.
    void ShowCopyBox(int number);

    // AccessibleRows: the kept messages, oldest first.
    int AccessibleRowCount() const override { return msgCount_ - firstMsg_ + 1; }
    QString AccessibleRowText(int index, QAccessible::Text text) const override;
    QRect AccessibleRowRect(int index) const override;
    bool AccessibleRowSelected(int) const override { return false; }
    bool AccessibleRowsPressable() const override { return true; }
    void PressAccessibleRow(int index) override { ShowCopyBox(firstMsg_ + index); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int InnerWidth() const;
    // How many of the newest items fit into the view together.
    int NewestFitting() const;
    // The item number at a point of the view; 0 for none.
    int ItemAt(QPoint point) const;
    void Trim();
    void LayOut();

    ChatFonts fonts_;
    mutable std::deque<ChatLine> items_;  // wrapped lazily, also when read
    int maxMsg_ = kInitialMaxMsg;
    int msgCount_ = 0;
    int firstMsg_ = 1;
    int top_ = 1;
    QScrollBar* scroll_;
    QPlainTextEdit* copy_;
};

}  // namespace dorva
