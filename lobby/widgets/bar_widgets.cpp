/*
 * Sizes and paints the small widgets the window's bars are made of. SlideBar cuts off a content
 * widget of fixed full size at its own height or width, which callers animate through SetSize, and
 * draws a hairline on its inner edge. CaptionTab and StatusLamp paint themselves from a text or a
 * colour. LinkLabel recolours itself when it is enabled or disabled, and the factory its
 * constructor installs gives screen readers a press action that ends in Activate, the same path a
 * left click takes.
 */
#include "lobby/widgets/bar_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace dorva {

// The bar starts at size 0 and hidden, so it takes no room until a caller shows it and raises its
// size; the content is fixed at full size from the start.
SlideBar::SlideBar(Edge edge, int fullSize, QWidget* parent)
    : QWidget(parent), edge_(edge), fullSize_(fullSize), content_(new QWidget(this)) {
    if (Vertical()) {
        content_->setFixedHeight(fullSize);
        setFixedHeight(0);
    } else {
        content_->setFixedWidth(fullSize);
        setFixedWidth(0);
    }
    hide();
}

void SlideBar::SetSize(int size) {
    // A negative size clamps to 0: SetSize(-3) leaves the bar closed.
    size = std::max(0, size);
    if (Vertical())
        setFixedHeight(size);
    else
        setFixedWidth(size);
}

int SlideBar::Size() const {
    return Vertical() ? height() : width();
}

void SlideBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The content keeps its full size along the animated side and follows the
    // bar along the other.
    if (Vertical())
        content_->setGeometry(0, 0, width(), fullSize_);
    else
        content_->setGeometry(0, 0, fullSize_, height());
}

void SlideBar::paintEvent(QPaintEvent*) {
    // A hairline on the side that faces the games area keeps the bars apart
    // from it.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // The line goes on the inner edge: the last row or column for a top or left bar, the first row
    // or column for a bottom or right bar, since pixels run from 0 to size minus 1.
    switch (edge_) {
        case Edge::kTop:
            painter.drawLine(0, height() - 1, width(), height() - 1);
            break;
        case Edge::kBottom:
            painter.drawLine(0, 0, width(), 0);
            break;
        case Edge::kLeft:
            painter.drawLine(width() - 1, 0, width() - 1, height());
            break;
        case Edge::kRight:
            painter.drawLine(0, 0, 0, height());
            break;
    }
}

CaptionTab::CaptionTab(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CaptionTab::sizeHint() const {
    const QFontMetrics metrics(font());
    const int height = metrics.height() + 4;
    // The text is set kTextLeft in and followed by the same margin plus half the height for the
    // rounded end. Text 50 px wide in a font 14 px high gives a height of 18 and a width of
    // 6+50+6+9 = 71.
    return {kTextLeft + metrics.horizontalAdvance(text_) + kTextLeft + height / 2, height};
}

void CaptionTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SteelBlue());
    // The rectangle ends in the middle of the circle: a tab rounded on the right.
    const qreal h = height();
    painter.drawRect(QRectF(0, 0, width() - h / 2, h));
    painter.drawEllipse(QRectF(width() - h, 0, h, h));
    painter.setPen(Qt::white);
    painter.drawText(QRect(kTextLeft, 0, width() - kTextLeft, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text_);
}

StatusLamp::StatusLamp(QWidget* parent) : QWidget(parent), colour_(255, 162, 1) {
    setFixedSize(12, 12);
}

void StatusLamp::SetColour(const QColor& colour) {
    // An equal colour returns early, so reporting the same state again causes no repaint.
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void StatusLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour_.darker(160), 1));
    painter.setBrush(colour_);
    // The half-pixel inset keeps the 1-pixel outline inside the 12x12 widget rather than cut at
    // its edges.
    painter.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

namespace {

class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        // With no accessible name set, the label's own text names the link.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Link()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action is offered only while the link is enabled, and it is listed ahead of
        // the inherited actions.
        if (Link()->isEnabled()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            Link()->Activate();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    LinkLabel* Link() const { return static_cast<LinkLabel*>(widget()); }
};

// Asked once per class of the object's ancestry; answers for LinkLabel only.
QAccessibleInterface* LinkLabelAccessibleFactory(const QString&, QObject* object) {
    // The exact class is compared, so objects of a class derived from LinkLabel get no interface
    // from this factory.
    if (object == nullptr || object->metaObject() != &LinkLabel::staticMetaObject) return nullptr;
    return new LinkLabelAccessible(static_cast<LinkLabel*>(object));
}

}  // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Qt keeps one copy of a factory however often it is installed.
    QAccessible::installFactory(&LinkLabelAccessibleFactory);
    // Plain text stops markup in the label text from being shown as rich text.
    setTextFormat(Qt::PlainText);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    // Recolour sets the colour and the cursor for the current enabled state, which replaces the
    // hand cursor set above on a disabled label.
    Recolour();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only a left-button release inside the label counts, so moving off the label before releasing
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Activate();
}

void LinkLabel::Activate() {
    // This check also covers the accessible press action, which calls Activate directly.
    if (isEnabled()) emit Clicked();
}

void LinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) Recolour();
}

void LinkLabel::Recolour() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, isEnabled() ? QColor(0, 0, 255) : QColor(128, 128, 160));
    setPalette(colours);
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace dorva
