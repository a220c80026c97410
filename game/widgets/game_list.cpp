/*
 * Paints and drives the lobby's game list on top of GameListModel, which holds the rows, the
 * selection and the scroll arithmetic. The widget gives the model the area height, the scroll
 * value and mouse positions in list coordinates, and turns its answers into pixels, signals and
 * accessibility events. List positions are long long and become int only through ToPixel. A
 * rebuild (Clear, or AddGame with `done`) clears the hover row, announces itself and repaints. Row
 * text is stored in Windows-1250 and converted for painting, tooltips and screen readers.
 */
#include "game/widgets/game_list.h"

#include <QFontDatabase>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "foundations/windows1250.h"
#include "game/widgets/widget_colour.h"

namespace dorva {

namespace {

constexpr double kListPointSize = 8.25;
constexpr double kRowPointSize = 7;
constexpr Colour kNoughtBlue{0, 0, 170};
constexpr Colour kCrossRed{190, 0, 0};

// Model strings are Windows-1250 bytes; they go to UTF-8 first, then to QString.
QString ToQString(std::string_view cp1250) {
    return QString::fromStdString(Cp1250ToUtf8(cp1250));
}

// Qt paints in int coordinates; rows far out of view never reach it, but a
// position is clamped so that no arithmetic on it can overflow.
int ToPixel(long long value) {
    // Example: a row top of 5'000'000'000 becomes 1'000'000'000, far outside any widget but still
    // a valid int.
    constexpr long long kLimit = 1'000'000'000;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

QFont RowFont(const QFont& list, const GameNameFont& name) {
    QFont font = list;
    font.setPointSizeF(name.pointSize);
    font.setBold(name.bold);
    // The small sans: the narrow face of the list's family.
    if (name.small) font.setStretch(QFont::Condensed);
    return font;
}

void DrawNought(QPainter& painter, int x, int y, const QColor& background) {
    // The square is filled first so the antialiased ring blends into the row's own colour.
    // Insetting by 0.7, half the pen width, keeps the stroke inside the square.
    painter.fillRect(x, y, kGameSymbolSize, kGameSymbolSize, background);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ToQColor(kNoughtBlue), 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(x + 0.7, y + 0.7, kGameSymbolSize - 1.4, kGameSymbolSize - 1.4));
    painter.restore();
}

void DrawCross(QPainter& painter, int x, int y, const QColor& background) {
    painter.fillRect(x, y, kGameSymbolSize, kGameSymbolSize, background);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ToQColor(kCrossRed), 1.4, Qt::SolidLine, Qt::FlatCap));
    // The ends sit half a pixel in from each edge; the flat caps keep the strokes from reaching
    // past them.
    const double a = 0.5, b = kGameSymbolSize - 0.5;
    painter.drawLine(QPointF(x + a, y + a), QPointF(x + b, y + b));
    painter.drawLine(QPointF(x + b, y + a), QPointF(x + a, y + b));
    painter.restore();
}

}  // namespace

GameList::GameList(QWidget* parent) : QWidget(parent) {
    // Qt keeps one copy of a factory however often it is installed.
    QAccessible::installFactory(&RowListFactory<GameList, false>);
    QFont list = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    list.setStyleHint(QFont::SansSerif);
    list.setPointSizeF(kListPointSize);
    setFont(list);
    setMouseTracking(true);
    // paintEvent fills the whole exposed rectangle itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Dostupné hry"));
    scroll_ = new QScrollBar(Qt::Vertical, this);
    // A one-value, disabled bar until a finished rebuild or a resize sets the model's range.
    scroll_->setRange(1, 1);
    scroll_->setSingleStep(1);
    scroll_->setEnabled(false);
    connect(scroll_, &QScrollBar::valueChanged, this, [this] {
        // Scrolling moves other rows under the pointer, so the hover frame is dropped until the
        // next mouse move.
        SetHoverRow(0);
        update();
    });
}

GameList::~GameList() = default;

void GameList::Clear() {
    // The model is given the current height before each change.
    model_.SetAreaHeight(height());
    model_.Clear();
    Rebuilt();
}

void GameList::AddGame(const std::string& gameData, bool done) {
    model_.SetAreaHeight(height());
    model_.AddGame(gameData, done);
    // Records before the last one only fill the model: no scroll range, announcement or repaint
    // yet.
    if (!done) return;
    ApplyScrollRange();
    Rebuilt();
}

void GameList::Rebuilt() {
    hoverRow_ = 0;
    AnnounceRowsRebuilt(this);
    update();
}

void GameList::ApplyScrollRange() {
    const GameListModel::ScrollRange range = model_.Scroll();
    scroll_->setRange(range.minimum, range.maximum);
    scroll_->setPageStep(range.largeStep);
    scroll_->setEnabled(range.enabled);
}

long long GameList::ListTop() const {
    return GameListModel::ListTop(scroll_->value());
}

long long GameList::ListY(int y) const {
    return y - ListTop();
}

int GameList::BarWidth() const {
    // The style's width, also before the first resize has placed the bar.
    return scroll_->sizeHint().width();
}

int GameList::MarkWidth() const {
    return width() - BarWidth() - 2;
}

QRect GameList::RowRect(int row) const {
    // Rows are numbered from 1. The arithmetic stays in long long so a far row cannot overflow
    // before ToPixel clamps it.
    const long long top = ListTop() + static_cast<long long>(kGameRowHeight) * (row - 1);
    return {0, ToPixel(top), width() - BarWidth(), kGameRowHeight};
}

void GameList::resizeEvent(QResizeEvent*) {
    scroll_->setGeometry(width() - BarWidth(), 0, BarWidth(), height());
    model_.SetAreaHeight(height());
    ApplyScrollRange();
}

void GameList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), ToQColor(kGameAreaBackground));
    // While the model does not show the list, only the area background is painted.
    if (!model_.ListShown()) return;
    const long long top = ListTop();
    const QRect list(0, ToPixel(top), width(),
                     ToPixel(std::min<long long>(model_.ListHeight(), 2'000'000'000LL)));
    painter.fillRect(list.intersected(event->rect()), ToQColor(kGameListBackground));

    // Only the rows that meet the exposed rectangle.
    const long long from = std::max<long long>(0, (event->rect().top() - top) / kGameRowHeight);
    const long long to =
        std::min<long long>(model_.ShownCount(), (event->rect().bottom() - top) / kGameRowHeight + 1);
    for (long long i = from; i < to; ++i) {
        DrawRow(painter, model_.Rows()[static_cast<std::size_t>(i)], top + kGameRowHeight * i);
    }

    // MarkRow counts from 1, with 0 for no mark. Difference with white inverts the painted row;
    // the mode goes back to SourceOver before the highlight frame is drawn.
    if (const int mark = model_.MarkRow(); mark != 0) {
        const QRect r(1, RowRect(mark).top(), MarkWidth(), kGameRowHeight);
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(r, Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(1, 1, -1, -1));
    }
    // Drawn last, so the hover frame lies over the mark. The -1 adjustment keeps the 1-pixel pen
    // inside the row.
    if (hoverRow_ != 0) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            QRect(0, RowRect(hoverRow_).top(), MarkWidth(), kGameRowHeight).adjusted(0, 0, -1, -1));
    }
}

void GameList::DrawRow(QPainter& painter, const GameRow& row, long long top) const {
    const QColor background = ToQColor(row.background);
    painter.fillRect(QRect(0, ToPixel(top), width() + 2, kGameRowHeight), background);
    const int lineHeight = fontMetrics().height();
    const RowLayout at = LayOutRow(top, lineHeight);
    const int textWidth = width() - BarWidth();
    const auto textRect = [&](Point p) { return QRect(ToPixel(p.x), ToPixel(p.y), width(), 2 * lineHeight); };
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;

    const QString name = ToQString(row.name);
    // The measure uses RowFont exactly as drawing does, so the width it reports is the width
    // drawn.
    const GameNameFont nameFont = FitGameName(textWidth, [&](const GameNameFont& f) {
        return QFontMetrics(RowFont(font(), f)).horizontalAdvance(name);
    });
    painter.setPen(Qt::black);
    painter.setFont(RowFont(font(), nameFont));
    painter.drawText(textRect(at.name), kFlags, name);

    // The player and status lines use the 7-point, non-bold font.
    painter.setFont(RowFont(font(), GameNameFont{false, kRowPointSize, false}));
    DrawNought(painter, ToPixel(at.nought.x), ToPixel(at.nought.y), background);
    DrawCross(painter, ToPixel(at.cross.x), ToPixel(at.cross.y), background);
    painter.setPen(Qt::black);
    painter.drawText(textRect(at.noughts), kFlags, ToQString(row.noughts));
    painter.drawText(textRect(at.crosses), kFlags, ToQString(row.crosses));
    painter.setPen(ToQColor(StatusColour(row)));
    painter.drawText(textRect(at.status), kFlags, ToQString(StatusText(row)));
}

void GameList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const long long y = ListY(event->position().toPoint().y());
    // A press below or beside the rows goes to the area instead of a row.
    if (model_.OnList(y)) {
        model_.Press(y);
    } else {
        model_.PressArea();
    }
    // The model's row is 1-based; the accessibility index is 0-based.
    if (model_.MarkRow() != 0) AnnounceRowSelected(this, model_.MarkRow() - 1);
    update();
}

void GameList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The release need not be on the row that was pressed; a release anywhere on the list with
    // some row marked is enough.
    if (model_.OnList(ListY(event->position().toPoint().y())) && model_.MarkRow() != 0) emit OnClick();
}

void GameList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The second press of a double click selects like the first.
    mousePressEvent(event);
    // A double click off the list only selects. OpenMarkedGame emits only when the model offers a
    // game.
    if (model_.OnList(ListY(event->position().toPoint().y()))) OpenMarkedGame();
}

void GameList::OpenRow(int row) {
    // The list y of the row's top: row 1 is at 0, row 3 at twice the row height.
    model_.Press(static_cast<long long>(kGameRowHeight) * (row - 1));
    update();
    OpenMarkedGame();
}

void GameList::OpenMarkedGame() {
    if (const auto game = model_.GameToOpen()) emit OnDoubleClick(*game);
}

void GameList::mouseMoveEvent(QMouseEvent* event) {
    const long long y = ListY(event->position().toPoint().y());
    const int row = model_.OnList(y) ? model_.GameRowAt(y) : 0;
    SetHoverRow(row);
}

void GameList::leaveEvent(QEvent*) {
    SetHoverRow(0);
}

void GameList::SetHoverRow(int row) {
    // Only the old and the new row rectangles are repainted, and nothing at all when the row stays
    // the same.
    if (row == hoverRow_) return;
    if (hoverRow_ != 0) update(RowRect(hoverRow_));
    hoverRow_ = row;
    if (row != 0) {
        setCursor(Qt::PointingHandCursor);
        update(RowRect(row));
    } else {
        unsetCursor();
    }
}

void GameList::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120. Smaller deltas, as touchpads send, round to 0 and are dropped.
    // Turning forward lowers the value, and setValue clamps it to the range.
    const int rows = event->angleDelta().y() / 120;
    if (rows != 0 && scroll_->isEnabled()) scroll_->setValue(scroll_->value() - rows);
    // Accepted even when nothing scrolls, so the wheel never passes on to the parent.
    event->accept();
}

bool GameList::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const long long y = ListY(help->pos().y());
    const int row = model_.OnList(y) ? model_.GameRowAt(y) : 0;
    // No row, or a row past the shown ones: any tooltip is hidden and the event is ignored.
    if (row == 0 || row > model_.ShownCount()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(),
                       ToQString(RowText(model_.Rows()[static_cast<std::size_t>(row - 1)])), this,
                       RowRect(row));
    return true;
}

QString GameList::AccessibleRowText(int index, QAccessible::Text text) const {
    // Only names are given. The index is 0-based, one less than the row numbers of RowRect.
    if (text != QAccessible::Name || index < 0 || index >= model_.ShownCount()) return {};
    return ToQString(RowText(model_.Rows()[static_cast<std::size_t>(index)]));
}

}  // namespace dorva
