/*
 * Shows the lobby's player list by drawing each row the model adds into an off-screen image and
 * putting that image on screen only when the list is done. OLClear starts a rebuild, OLAddUser
 * draws rows 1, 2, ... in order, and FinishList swaps the picture in, sets the scroll range and
 * puts the marker on the row the model's Finish returns. Painting offsets the picture by whole
 * rows. Pointer and accessibility actions turn widget positions into list coordinates and ask the
 * model what lies there.
 */
#include "lobby/widgets/online_list.h"

#include <QAccessible>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>

#include "lobby/widgets/online_list_icons.h"
#include "serverlink/ports/window_text.h"

namespace dorva {

namespace ol = online_list;

namespace {

QColor ToQColor(Colour c) {
    return {c.red, c.green, c.blue};
}

// Control characters from a damaged record are shown as "?", like the
// characters the code page lacks.
QString Shown(std::string_view cp1250) {
    return ToQString(PrintableCp1250(cp1250));
}

// A tooltip is plain text, whatever "<" a server's field holds.
QString PlainToolTip(const QString& text) {
    // convertFromPlainText escapes the text, so markup in a player's field is shown as it stands.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

// The list's fonts: a sans font and, for names that do not fit, a small one.
QFont ListFont(const QFont& base, const NameFont& choice) {
    QFont font = base;
    font.setPointSizeF(choice.points);
    font.setBold(false);
    font.setUnderline(false);
    if (choice.small) font.setStretch(QFont::SemiCondensed);
    return font;
}

}  // namespace

OnlineList::OnlineList(const SessionPort& session, UserDirectoryPort& directory, QWidget* parent)
    : QWidget(parent),
      model_(session, directory),
      scroll_(new QScrollBar(Qt::Vertical, this)),
      containerColour_(ToQColor(ol::kContainer)),
      listColour_(ToQColor(ol::kListStart)) {
    // Qt keeps one copy of a factory however often it is installed; the
    // scroll bar follows the rows as the list's last child.
    QAccessible::installFactory(&RowListFactory<OnlineList, true>);
    model_.SetDecimalSeparator(SystemDecimalSeparator());
    setAccessibleName(QStringLiteral("Přítomní hráči"));
    setMouseTracking(true);
    // Opaque painting holds because paintEvent first fills the whole rect with the container
    // colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, ol::kRowHeight);
    scroll_->setEnabled(false);
    scroll_->setRange(1, 1);
    scroll_->setSingleStep(1);
    scroll_->setAccessibleName(QStringLiteral("Posuvník hráčů"));
    // Every value change must repaint, since ListTop and so each row's position depend on it.
    connect(scroll_, &QScrollBar::valueChanged, this, [this] { update(); });
    LayoutScrollBar();
}

int OnlineList::ScrollBarWidth() const {
    return scroll_->sizeHint().width();
}

// The visible list scrolls by whole rows: value 1 shows the first.
int OnlineList::ListTop() const {
    // For example, value 3 gives a top of minus two row heights, which hides rows 1 and 2 above
    // the widget.
    return ol::kRowHeight * (1 - scroll_->value());
}

bool OnlineList::OverList(const QPoint& pos) const {
    // The vertical span is listHeight_, which resizeEvent keeps at least the widget's height, so a
    // point below the last row still counts as over the list and the model decides what it hits.
    return listVisible_ && pos.y() >= ListTop() && pos.y() < ListTop() + listHeight_ && pos.x() >= 0 &&
           pos.x() < width();
}

void OnlineList::OLClear() {
    model_.Clear();
    StartPicture();
    rowFonts_.clear();
    // The visible list shows the cleared picture until the list is done.
    shown_ = QImage();
    shownRows_ = 0;
    // The marker would invert an empty list while no rows follow ("CNT" 0);
    // the finishing call puts it back on the selected user.
    SetMarker(0);
    update();
    RowsChanged();
}

void OnlineList::StartPicture() {
    // Dropping the image makes the next DrawRow allocate a fresh one at the width taken here, and
    // every row of this rebuild shares that width.
    offscreen_ = QImage();
    offscreenWidth_ = width();
    rowFont_ = ListFont(font(), NameFont{});
    rowScrollBarWidth_ = ScrollBarWidth();
}

void OnlineList::OLAddUser(const std::string& userData, bool done) {
    // The row number passed on is the model's count after Add, so each new user becomes the last
    // row; while the list loads, the container takes the model's row colour.
    const PlayerRow& row = model_.Add(userData);
    containerColour_ = ToQColor(model_.RowColor());
    DrawRow(model_.RowCount(), row);
    if (done) FinishList();
}

void OnlineList::DrawRow(int r, const PlayerRow& row) {
    const int w = std::max(offscreenWidth_, 1);
    const int needed = ol::kRowHeight * r;
    if (offscreen_.isNull() || offscreen_.height() < needed) {
        // Room for as many rows as the last list had, then doubling.
        const int rows = std::max({r, shownRows_, 16, offscreen_.height() / ol::kRowHeight * 2});
        QImage grown(w, ol::kRowHeight * rows, QImage::Format_RGB32);
        if (!offscreen_.isNull()) {
            QPainter copy(&grown);
            copy.drawImage(0, 0, offscreen_);
        }
        offscreen_ = std::move(grown);
    }
    const int top = ol::kRowHeight * (r - 1);
    const int sbw = rowScrollBarWidth_;
    const QColor background = ToQColor(row.background);

    QPainter p(&offscreen_);
    p.fillRect(0, top, w, ol::kRowHeight, background);

    const QFont& normal = rowFont_;
    p.setFont(normal);
    const QFontMetricsF metrics(normal);
    const QString name = Shown(row.name);
    const double h = metrics.height();

    if (!row.guest) {
        const QString rating = Shown(row.rating);
        p.setPen(ToQColor(ol::kRating));
        p.drawText(QPointF(w - sbw - metrics.horizontalAdvance(rating) - 7, top + h + 2 + metrics.ascent()),
                   rating);
    }

    // FitName gets the width left after the scroll bar and kSexPictureWidth; measuring the default
    // choice reuses the metrics already built instead of making a font.
    const NameFont fit = FitName(w - sbw - ol::kSexPictureWidth, [&](const NameFont& choice) {
        return choice == NameFont{} ? metrics.horizontalAdvance(name)
                                    : QFontMetricsF(ListFont(font(), choice)).horizontalAdvance(name);
    });
    // Rows arrive in order 1, 2, ..., so resizing to r keeps one entry per drawn row, also when
    // RenderAll redraws from row 1.
    rowFonts_.resize(static_cast<std::size_t>(r));
    rowFonts_[static_cast<std::size_t>(r - 1)] = fit;
    const QFont nameFont = fit == NameFont{} ? normal : ListFont(font(), fit);
    p.setFont(nameFont);
    p.setPen(ToQColor(row.nameColour));
    p.drawText(QPointF(ol::kNameLeft, top + QFontMetricsF(nameFont).ascent()), name);

    p.setRenderHint(QPainter::Antialiasing);
    if (row.away) DrawAwayIcon(p, QPoint(w - 4 - sbw - ol::kIconSize, top + 2), background);
    DrawEnvelopeIcon(p, QPoint(ol::kEnvelopeLeft, top + ol::kEnvelopeTop), background);
}

void OnlineList::FinishList() {
    containerColour_ = ToQColor(ol::kFinished);
    listColour_ = containerColour_;
    // QImage shares its data on copy, so shown_ keeps this finished picture while the next list's
    // DrawRow writes into offscreen_ and detaches from it.
    shown_ = offscreen_;
    shownRows_ = model_.RowCount();
    listHeight_ = ol::kRowHeight * shownRows_;
    ScrollRange();
    SetMarker(model_.Finish());
    listVisible_ = true;
    update();
    RowsChanged();
}

// Whole rows: the last value shows the last rows that fit; the bar is
// usable only when the rows are higher than the control.
void OnlineList::ScrollRange() {
    const int rows = model_.RowCount();
    const int fitting = height() / ol::kRowHeight;
    // For example, 10 rows with room for 4 give the range 1..7, and value 7 shows rows 7 to 10;
    // with no rows the range stays 1..1.
    scroll_->setRange(1, std::max(1, rows - fitting + 1));
    if (rows - 1 >= 1) scroll_->setPageStep(rows - 1);
    scroll_->setEnabled(height() <= ol::kRowHeight * rows);
}

// The picture again at a new width, from the rows kept: a list that came
// while the panel was narrower is not left cut off until the next one.
void OnlineList::RenderAll() {
    const int rows = model_.RowCount();
    StartPicture();
    for (int r = 1; r <= rows; ++r) DrawRow(r, *model_.Row(r));
    // The visible picture is replaced only when it holds the same rows as the model; while rows
    // are still arriving the counts differ and the half-drawn picture stays hidden.
    if (listVisible_ && shownRows_ == rows) shown_ = offscreen_;
}

void OnlineList::LayoutScrollBar() {
    const int sbw = ScrollBarWidth();
    scroll_->setGeometry(width() - sbw - 2, 1, sbw, std::max(0, height() - 2));
}

void OnlineList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutScrollBar();
    // The list background grows with the widget so it reaches the bottom edge, but it is not
    // shrunk here.
    listHeight_ = std::max(listHeight_, height());
    // Rows are drawn at the picture's width, so only a width change needs a redraw.
    if (width() != offscreenWidth_ && model_.RowCount() > 0) RenderAll();
    if (listVisible_) ScrollRange();
}

void OnlineList::SetMarker(int row) {
    if (row == markerRow_) return;
    markerRow_ = row;
    update();
}

void OnlineList::SetHover(int row) {
    // Repainting only on a real change keeps moves within one row from repainting.
    if (row == hoverRow_) return;
    hoverRow_ = row;
    update();
}

QRect OnlineList::RowRect(int r) const {
    if (!listVisible_ || r < 1 || r > shownRows_) return {};
    // Rows scrolled out of view still get a rect, lying outside the widget.
    return {0, ListTop() + ol::kRowHeight * (r - 1), width() - ScrollBarWidth() - 2, ol::kRowHeight};
}

NameFont OnlineList::RowFont(int r) const {
    if (r < 1 || r > static_cast<int>(rowFonts_.size())) return {};
    return rowFonts_[static_cast<std::size_t>(r - 1)];
}

QString OnlineList::RowName(int r) const {
    const PlayerRow* row = model_.Row(r);
    return row ? Shown(row->displayName) : QString();
}

QString OnlineList::AccessibleRowText(int index, QAccessible::Text text) const {
    if (text == QAccessible::Name) return RowName(index + 1);
    if (text == QAccessible::Description) return RowDescription(index + 1);
    return {};
}

QString OnlineList::RowDescription(int r) const {
    const PlayerRow* row = model_.Row(r);
    if (!row) return {};
    // The description reuses the model's tooltip for the left edge of the row's top line, in list
    // coordinates.
    const QString hint = Shown(model_.HintAt(0, ol::kRowHeight * (r - 1)).tooltip);
    // Guests have no rating, so their description is the tooltip alone.
    return row->guest ? hint : Shown(row->rating) + QStringLiteral(" :: ") + hint;
}

void OnlineList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), containerColour_);
    if (!listVisible_) return;
    const int top = ListTop();
    p.fillRect(0, top, width(), listHeight_, listColour_);
    // The source rect stops at the drawn rows because the picture's capacity can be larger and the
    // rows past them are undefined.
    if (!shown_.isNull() && shownRows_ > 0)
        p.drawImage(QPoint(0, top), shown_, QRect(0, 0, shown_.width(), ol::kRowHeight * shownRows_));
    const int sbw = ScrollBarWidth();
    if (markerRow_ > 0) {
        const QRect marker(1, top + ol::kRowHeight * (markerRow_ - 1), width() - sbw - 2, ol::kRowHeight);
        p.save();
        // XOR with white inverts the row's colours, so the marker shows on any background; save
        // and restore keep this mode off the frame drawn next.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(marker, Qt::white);
        p.restore();
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(marker.adjusted(1, 1, -1, -1));
    }
    if (hoverRow_ > 0) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, top + ol::kRowHeight * (hoverRow_ - 1), width() - sbw - 3, ol::kRowHeight - 1);
    }
}

void OnlineList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    if (!OverList(pos)) {
        model_.ClickOutside();
        SetMarker(0);
        return;
    }
    // The model gets list coordinates, with y shifted by ListTop, so scrolling does not change
    // which row is hit.
    const ClickResult result = model_.Click(pos.x(), pos.y() - ListTop());
    SetMarker(result.selected ? model_.OLSelected() : 0);
    if (!result.chatWith.empty()) emit ChatRequested(result.chatWith);
}

void OnlineList::PressAccessibleRow(int index) {
    // A point one pixel inside the envelope's top-left corner, as a mouse click on the envelope
    // would give.
    const QPoint envelope = RowRect(index + 1).topLeft() + QPoint(ol::kEnvelopeLeft + 1, ol::kEnvelopeTop + 1);
    const ClickResult result = model_.Click(envelope.x(), envelope.y() - ListTop());
    SetMarker(result.selected ? model_.OLSelected() : 0);
    if (!result.chatWith.empty()) emit ChatRequested(result.chatWith);
}

void OnlineList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!OverList(pos)) {
        unsetCursor();
        SetHover(0);
        toolTip_.clear();
        QToolTip::hideText();
        return;
    }
    const PointerHint hint = model_.HintAt(pos.x(), pos.y() - ListTop());
    SetHover(hint.row);
    setCursor(hint.envelope ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const QString text = Shown(hint.tooltip);
    // A tooltip already on screen changes at once with the text; otherwise the text waits for the
    // next ToolTip event.
    if (text != toolTip_ && QToolTip::isVisible())
        QToolTip::showText(event->globalPosition().toPoint(), PlainToolTip(text), this);
    toolTip_ = text;
}

void OnlineList::RowsChanged() {
    AnnounceRowsRebuilt(this);
}

void OnlineList::leaveEvent(QEvent* event) {
    SetHover(0);
    toolTip_.clear();
    QWidget::leaveEvent(event);
}

void OnlineList::wheelEvent(QWheelEvent* event) {
    // Only a usable bar gets the wheel; while it is disabled the event goes no further.
    if (scroll_->isEnabled()) QCoreApplication::sendEvent(scroll_, event);
}

bool OnlineList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The event is consumed either way, so QWidget shows no tooltip of its own.
        if (toolTip_.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), PlainToolTip(toolTip_), this);
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace dorva
