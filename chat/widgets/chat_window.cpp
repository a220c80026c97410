/*
 * Keeps a deque of ChatLine items numbered firstMsg_ to msgCount_, where an item's deque index is
 * its number minus firstMsg_. AddMsg appends, Trim drops the oldest beyond maxMsg_, and LayOut
 * sizes the scroll bar and jumps to the end. SetTopMsg sets top_ and repaints. Painting, ItemRect
 * and ItemAt all walk down from top_, adding item heights at InnerWidth until the view's height is
 * used up. The copy box is hidden whenever the top item changes or it loses focus.
 */
#include "chat/widgets/chat_window.h"

#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <cmath>

namespace dorva {

ChatWindow::ChatWindow(QWidget* parent)
    : QWidget(parent),
      fonts_(font()),
      scroll_(new QScrollBar(Qt::Vertical, this)),
      copy_(new QPlainTextEdit(this)) {
    // Qt keeps one copy of a factory however often it is installed; the
    // scroll bar and the copy box follow the messages as the view's children.
    QAccessible::installFactory(&RowListFactory<ChatWindow, true>);
    setAccessibleName(QStringLiteral("Zprávy"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);

    scroll_->setEnabled(false);
    // Matches the initial firstMsg_ of 1 while there are no items.
    scroll_->setRange(1, 1);
    scroll_->setAccessibleName(QStringLiteral("Posun zpráv"));
    // The code itself sets the value only under a QSignalBlocker, so this connection reacts to the
    // user alone.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) { SetTopMsg(value); });

    copy_->hide();
    copy_->setReadOnly(true);
    copy_->setFont(fonts_.copy);
    copy_->setFrameShape(QFrame::NoFrame);
    copy_->setAccessibleName(QStringLiteral("Text zprávy"));
    copy_->viewport()->setCursor(Qt::IBeamCursor);
    QPalette tip = copy_->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    copy_->setPalette(tip);
    // Lets eventFilter hide the box when it loses focus.
    copy_->installEventFilter(this);
}

ChatWindow::~ChatWindow() = default;

int ChatWindow::InnerWidth() const {
    return std::max(0, width() - scroll_->width());
}

ChatLine& ChatWindow::Item(int number) const {
    // Precondition: number lies in firstMsg_..msgCount_; the deque index is not checked.
    return items_[static_cast<std::size_t>(number - firstMsg_)];
}

int ChatWindow::ListHeight() const {
    const int width = InnerWidth();
    int sum = 0;
    // Wraps every kept item at the current width, so it costs one wrap per message after a width
    // change.
    for (ChatLine& item : items_) sum += item.Height(width);
    return sum;
}

int ChatWindow::LinesPerView() const {
    return items_.empty() ? height() / fonts_.textMetrics.lineSpacing() : height() / items_.front().LineHgt();
}

int ChatWindow::NewestFitting() const {
    const int width = InnerWidth();
    int k = 0;
    int used = 0;
    // Counts from the newest item down and stops at the first one that overflows. Example: height
    // 100 and newest heights 40, 50, 30 give 40, then 90, then 120 (stop), so 2. With no items the
    // loop never runs.
    for (int number = msgCount_; number >= firstMsg_; --number) {
        used += Item(number).Height(width);
        if (used > height()) break;
        ++k;
    }
    return k;
}

void ChatWindow::AddMsg(const QString& from, const QString& text, const QColor& colour,
                        const QColor& background) {
    // Counting first makes the new item's number msgCount_.
    ++msgCount_;
    ChatLine& item = items_.emplace_back(from, text, fonts_);
    item.TextColor = colour;
    item.BGColor = background;
    // A trim announces all rows rebuilt instead of one new row, since the numbering of the rows
    // shifted.
    if (static_cast<int>(items_.size()) > maxMsg_)
        Trim();
    else if (QAccessible::isActive()) {
        QAccessibleEvent added(this, QAccessible::ObjectCreated);
        added.setChild(AccessibleRowCount() - 1);
        QAccessible::updateAccessibility(&added);
    }
    LayOut();
}

void ChatWindow::Trim() {
    bool trimmed = false;
    // firstMsg_ advances with each pop so the kept items keep their numbers. Example: maxMsg_ 3
    // with items 1..4 drops item 1, and firstMsg_ becomes 2.
    while (static_cast<int>(items_.size()) > maxMsg_) {
        items_.pop_front();
        ++firstMsg_;
        trimmed = true;
    }
    if (trimmed) AnnounceRowsRebuilt(this);
}

bool ChatWindow::SetMaxMsg(int n) {
    // At least one item always stays kept.
    if (n < 1) return false;
    maxMsg_ = n;
    Trim();
    LayOut();
    return true;
}

// A message taller than the whole view still counts as fitting at the end:
// it is shown from its top, cut off below, and its copy box scrolls.
void ChatWindow::SetTopMsg(int topMsgPos) {
    int t = topMsgPos;
    if (t != -1 && t < firstMsg_) t = firstMsg_;
    // -1 means show the end: msgCount_ - k + 1, with k at least 1 so the newest item shows even if
    // taller than the view. Example: 10 messages with 3 fitting gives top 8.
    if (t == -1) t = items_.empty() ? firstMsg_ : msgCount_ - std::max(NewestFitting(), 1) + 1;
    top_ = t;
    // The box's geometry belonged to the old position.
    copy_->hide();
    // The blocker keeps setValue from calling SetTopMsg again through valueChanged.
    if (scroll_->isEnabled() && scroll_->value() != t && t >= scroll_->minimum() && t <= scroll_->maximum()) {
        const QSignalBlocker quiet(scroll_);
        scroll_->setValue(t);
    }
    update();
}

void ChatWindow::LayOut() {
    // The bar is placed first because InnerWidth, and so NewestFitting, depends on its width.
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    scroll_->setGeometry(width() - barWidth, 0, barWidth, height());
    const int k = std::max(NewestFitting(), items_.empty() ? 0 : 1);
    const int count = static_cast<int>(items_.size());
    const QSignalBlocker quiet(scroll_);
    if (k < count) {
        // The highest top that still fills the view. Example: items 1..10 with 3 fitting give
        // range 1..8.
        const int last = 1 + msgCount_ - k;
        scroll_->setRange(firstMsg_, last);
        scroll_->setSingleStep(1);
        // Example: a 320 px view gives a page step of 20 items.
        scroll_->setPageStep(std::max(1, static_cast<int>(std::lround(height() / 16.0))));
        scroll_->setEnabled(firstMsg_ != last);
        scroll_->setValue(last);
        SetTopMsg(last);
    } else {
        // Everything fits: -1 then resolves to firstMsg_, since k equals the item count.
        scroll_->setRange(firstMsg_, firstMsg_);
        scroll_->setEnabled(false);
        SetTopMsg(-1);
    }
}

QRect ChatWindow::ItemRect(int number) const {
    if (number < top_ || number < firstMsg_ || number > msgCount_) return {};
    const int width = InnerWidth();
    int y = 0;
    for (int j = top_; j < number && y < height(); ++j) y += Item(j).Height(width);
    // Items starting at or below the bottom are off screen; a partly visible item returns its full
    // height.
    if (y >= height()) return {};
    return {0, y, width, Item(number).Height(width)};
}

int ChatWindow::ItemAt(QPoint point) const {
    const int width = InnerWidth();
    // 0 is free as "none" because item numbers start at 1; points over the scroll bar give 0.
    if (point.x() < 0 || point.x() >= width) return 0;
    int y = 0;
    for (int j = top_; j <= msgCount_ && y < height(); ++j) {
        const int h = Item(j).Height(width);
        if (point.y() >= y && point.y() < y + h) return j;
        y += h;
    }
    return 0;
}

void ChatWindow::ShowCopyBox(int number) {
    if (number < firstMsg_ || number > msgCount_) return;
    // An item that is off screen is first scrolled to the top. That also hides the box, so the box
    // is shown only afterwards.
    if (ItemRect(number).isEmpty()) SetTopMsg(number);
    ChatLine& item = Item(number);
    // Over the item as far as the view shows it: the box scrolls through
    // a message taller than the view.
    copy_->setGeometry(ItemRect(number).intersected(QRect(0, 0, InnerWidth(), height())));
    QPalette colours = copy_->palette();
    colours.setColor(QPalette::Text, item.TextColor);
    copy_->setPalette(colours);
    copy_->setPlainText(item.CopyText());
    copy_->show();
    copy_->raise();
    // Taking focus means a later FocusOut hides the box through eventFilter.
    copy_->setFocus(Qt::MouseFocusReason);
}

bool ChatWindow::eventFilter(QObject* watched, QEvent* event) {
    // The box goes when the focus leaves it, but not for its own menu
    // ("Kopírovat"), which takes the focus for a while.
    if (watched == copy_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        copy_->hide();
    return QWidget::eventFilter(watched, event);
}

void ChatWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect clip = event->rect();
    // With WA_OpaquePaintEvent the whole clip must be filled, including the space below the last
    // item.
    painter.fillRect(clip, palette().color(QPalette::Window));
    const int width = InnerWidth();
    int y = 0;
    for (int j = std::max(top_, firstMsg_); j <= msgCount_ && y < height(); ++j) {
        ChatLine& item = Item(j);
        const int h = item.Height(width);
        const QRect place(0, y, width, h);
        // Each item gets the clip cut to its own place, so it draws only the lines inside both.
        if (place.intersects(clip)) item.Paint(painter, place.topLeft(), width, clip.intersected(place));
        y += h;
    }
}

void ChatWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize rewraps the newest screenful and returns the view to its end.
    LayOut();
}

void ChatWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int number = ItemAt(at);
    // Only a press on the text area, which lies inside the item's 1-pixel margin, opens the box.
    if (number != 0 && Item(number).TextRect(ItemRect(number).topLeft(), InnerWidth()).contains(at)) {
        ShowCopyBox(number);
        return;
    }
    QWidget::mousePressEvent(event);
}

// The hand over a message's text says that a click opens it for copying.
void ChatWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int number = ItemAt(at);
    const bool overText =
        number != 0 && Item(number).TextRect(ItemRect(number).topLeft(), InnerWidth()).contains(at);
    setCursor(overText ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void ChatWindow::wheelEvent(QWheelEvent* event) {
    if (scroll_->isEnabled()) {
        // One notch is 120. Smaller deltas truncate to 0 steps, and a forward turn lowers the
        // value, moving towards older items.
        const int steps = event->angleDelta().y() / 120;
        scroll_->setValue(scroll_->value() - steps);  // moves the view through valueChanged
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

QString ChatWindow::AccessibleRowText(int index, QAccessible::Text text) const {
    if (text != QAccessible::Name || index < 0 || index >= AccessibleRowCount()) return {};
    // Row 0 is item firstMsg_.
    const ChatLine& item = Item(firstMsg_ + index);
    return item.SenderLabel() + item.msgText();
}

QRect ChatWindow::AccessibleRowRect(int index) const {
    // Empty for rows that are off screen.
    return ItemRect(firstMsg_ + index);
}

}  // namespace dorva
