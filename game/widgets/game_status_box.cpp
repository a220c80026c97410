/*
 * Builds the fixed-width game status box of a game window and lets the logic set it. The box holds
 * a line for each seat, with its symbol picture, grey name label and hidden select button; a
 * get-up button that can be moved onto either seat line; a centred state line; the start check
 * box; the clock button; and the time-limit line. All positions come from compile-time constants,
 * top to bottom. User actions leave as signals, and SetStartBox changes the check box without
 * emitting StartToggled. The time-limit line is laid out again whenever the check box is shown or
 * hidden or the line's text changes.
 */
#include "game/widgets/game_status_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include "game/widgets/board_pixels.h"
#include "game/widgets/panel_caption.h"
#include "game/widgets/widget_colour.h"

namespace dorva {

namespace {

constexpr Colour kBoxGrey{192, 192, 192};
constexpr Colour kLabelGrey{224, 224, 224};
constexpr Colour kDisabledText{96, 96, 96};
constexpr double kBoxPoints = 8.25;

// The lines of the box, top to bottom, each 16 pixels high at most.
constexpr int kMargin = 4;
constexpr int kNoughtsRowY = PanelCaption::kHeight + 3;
constexpr int kRowHeight = 16;
// Worked from the caption height H: noughts at H + 3, crosses at H + 20, the state line at H + 38
// and the check line at H + 55.
constexpr int kCrossesRowY = kNoughtsRowY + kRowHeight + 1;
constexpr int kStateLineY = kCrossesRowY + kRowHeight + 2;
constexpr int kStateLineHeight = 15;
constexpr int kCheckLineY = kStateLineY + kStateLineHeight + 2;
constexpr int kButtonWidth = 52;
// The button column ends kMargin from the right edge, at kWidth - 56.
constexpr int kButtonX = GameStatusBox::kWidth - kMargin - kButtonWidth;
constexpr int kPictureSize = board_pixels::kCellSize + 1;
constexpr int kNameX = kMargin + kPictureSize + 4;
constexpr int kLineWidth = GameStatusBox::kWidth - 2 * kMargin;

void Fill(QWidget* widget, Colour colour) {
    // Setting the Window colour alone is not enough: without autoFillBackground the widget would
    // not paint it.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* SeatPicture(char symbol, const QString& name, int y, QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setPixmap(QPixmap::fromImage(board_pixels::CellPicture(symbol)));
    // The picture is centred in the 16-pixel row by integer division; it rises above the row if it
    // is taller than 16.
    picture->setGeometry(kMargin, y + (kRowHeight - kPictureSize) / 2, kPictureSize, kPictureSize);
    picture->setAccessibleName(name);
    return picture;
}

QLabel* GreyLabel(const QString& objectName, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    Fill(label, kLabelGrey);
    label->setContentsMargins(3, 0, 3, 0);
    return label;
}

QPushButton* HiddenButton(const QString& objectName, const QString& text, int y, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setGeometry(kButtonX, y, kButtonWidth, kRowHeight);
    // Every button starts hidden; the logic shows the ones that apply.
    button->hide();
    return button;
}

int RowY(Seat seat) {
    // Any seat other than kNoughts maps to the crosses line.
    return seat == Seat::kNoughts ? kNoughtsRowY : kCrossesRowY;
}

}  // namespace

ClockPicture::ClockPicture(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("pctTimeOut"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    const QString hint = QStringLiteral("Dát soupeři limit na provedení tahu");
    setToolTip(hint);
    setAccessibleName(hint);
    // Reached with Tab but not focused by a click.
    setFocusPolicy(Qt::TabFocus);
}

void ClockPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.setBrush(Qt::white);
    // The 0.5 offsets put the 1-pixel outline on pixel centres, so it stays sharp and inside the
    // widget.
    painter.drawEllipse(QRectF(0.5, 0.5, kSize - 1, kSize - 1));
    const QPointF centre(kSize / 2.0, kSize / 2.0);
    painter.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap));
    // The long hand points up and the short one right; the red dot is drawn over their meeting
    // point.
    painter.drawLine(centre, centre + QPointF(0, -3.8));
    painter.drawLine(centre, centre + QPointF(2.8, 0));
    painter.setPen(QPen(QColor(200, 0, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPoint(centre);
    // paintEvent replaces all style drawing, so keyboard focus has to be drawn here, without
    // antialiasing.
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

GameStatusBox::GameStatusBox(QWidget* parent) : QWidget(parent) {
    setFont(GameWindowFont(kBoxPoints));
    Fill(this, kBoxGrey);
    setFixedWidth(kWidth);
    setAccessibleName(QStringLiteral("Stav hry"));
    auto* caption = new PanelCaption(QStringLiteral("Stav hry"), this);
    caption->setGeometry(0, 0, kWidth, PanelCaption::kHeight);

    // The pictures are not kept: the box owns them as children and never changes them.
    SeatPicture(kNought, QStringLiteral("kolečko"), kNoughtsRowY, this);
    SeatPicture(kCross, QStringLiteral("křížek"), kCrossesRowY, this);
    lblKolecka_ = GreyLabel(QStringLiteral("lblKolecka"), {}, this);
    lblKrizky_ = GreyLabel(QStringLiteral("lblKrizky"), {}, this);
    // Each name label ends 3 pixels before the button column.
    lblKolecka_->setGeometry(kNameX, kNoughtsRowY, kButtonX - 3 - kNameX, kRowHeight);
    lblKrizky_->setGeometry(kNameX, kCrossesRowY, kButtonX - 3 - kNameX, kRowHeight);
    cmdSelKol_ = HiddenButton(QStringLiteral("cmdSelKol"), QStringLiteral("Vybrat"), kNoughtsRowY, this);
    cmdSelKri_ = HiddenButton(QStringLiteral("cmdSelKri"), QStringLiteral("Vybrat"), kCrossesRowY, this);
    // The get-up button shares the button column and starts on the noughts line; MoveGetUp moves
    // it to either seat.
    cmdGetUp_ = HiddenButton(QStringLiteral("cmdGetUp"), QStringLiteral("Uvolnit"), kNoughtsRowY, this);
    // Two buttons read "Vybrat"; a screen reader tells them by their seat.
    cmdSelKol_->setAccessibleDescription(QStringLiteral("kolečko"));
    cmdSelKri_->setAccessibleDescription(QStringLiteral("křížek"));

    lblGSt_ = GreyLabel(QStringLiteral("lblGSt"), QStringLiteral("Načítání ze serveru..."), this);
    lblGSt_->setAlignment(Qt::AlignCenter);
    lblGSt_->setGeometry(kMargin, kStateLineY, kLineWidth, kStateLineHeight);

    ckSG_ = new QCheckBox(QStringLiteral("Chci začít hrát"), this);
    ckSG_->setObjectName(QStringLiteral("ckSG"));
    // Ticked, it stays disabled for a while; its text must stay readable on the box's grey.
    QPalette readable = ckSG_->palette();
    readable.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(kDisabledText));
    readable.setColor(QPalette::Disabled, QPalette::Text, ToQColor(kDisabledText));
    ckSG_->setPalette(readable);
    ckSG_->setGeometry(kMargin, kCheckLineY, ckSG_->sizeHint().width(), kStateLineHeight);
    ckSG_->hide();
    pctTimeOut_ = new ClockPicture(this);
    // Right-aligned against the margin and centred vertically in the check line.
    pctTimeOut_->move(kWidth - kMargin - ClockPicture::kSize,
                      kCheckLineY + (kStateLineHeight - ClockPicture::kSize) / 2);
    pctTimeOut_->hide();
    lblTO_ = new QLabel(this);
    lblTO_->setObjectName(QStringLiteral("lblTO"));
    lblTO_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTO_->hide();
    // First layout, with the check box hidden: the line starts at kMargin.
    PlaceTimeLimitLine();

    connect(cmdSelKol_, &QPushButton::clicked, this, [this] { emit SelectClicked(Seat::kNoughts); });
    connect(cmdSelKri_, &QPushButton::clicked, this, [this] { emit SelectClicked(Seat::kCrosses); });
    connect(cmdGetUp_, &QPushButton::clicked, this, &GameStatusBox::GetUpClicked);
    // Only the user's own ticks: one set by the logic is not news to it.
    // Toggled, not clicked: a screen reader's toggle action ticks the box
    // without a click. The window's own settings are kept out (SetStartBox).
    connect(ckSG_, &QCheckBox::toggled, this, &GameStatusBox::StartToggled);
    connect(pctTimeOut_, &ClockPicture::clicked, this, &GameStatusBox::TimeLimitClicked);
}

void GameStatusBox::SetSeatLabel(Seat seat, const QString& text) {
    (seat == Seat::kNoughts ? lblKolecka_ : lblKrizky_)->setText(text);
}

void GameStatusBox::ShowSelect(Seat seat, bool shown) {
    (seat == Seat::kNoughts ? cmdSelKol_ : cmdSelKri_)->setVisible(shown);
}

void GameStatusBox::ShowGetUp(bool shown) {
    cmdGetUp_->setVisible(shown);
}

void GameStatusBox::MoveGetUp(Seat row) {
    // Same x as the select buttons, on the given seat's line.
    cmdGetUp_->move(kButtonX, RowY(row));
}

void GameStatusBox::SetStateLine(const QString& text, Colour colour, bool bold) {
    lblGSt_->setText(text);
    QPalette palette = lblGSt_->palette();
    // Colour and weight change on every call, so each state line sets both.
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    lblGSt_->setPalette(palette);
    QFont font = lblGSt_->font();
    font.setBold(bold);
    lblGSt_->setFont(font);
}

void GameStatusBox::SetStartBox(const StartBox& box) {
    {
        // The blocker ends with this scope, so only the tick is silenced; enabling and showing
        // emit no toggled anyway.
        const QSignalBlocker quiet(ckSG_);
        ckSG_->setChecked(box.ticked);
    }
    ckSG_->setEnabled(box.enabled);
    ckSG_->setVisible(box.shown);
    // Showing or hiding the check box moves where the time-limit line starts.
    PlaceTimeLimitLine();
}

void GameStatusBox::ShowTimeLimitPicture(bool shown) {
    pctTimeOut_->setVisible(shown);
}

void GameStatusBox::SetTimeLimitLine(const QString& text) {
    // The full text is kept so each new layout elides from it again, not from an already shortened
    // one.
    timeLimitText_ = text;
    PlaceTimeLimitLine();
}

void GameStatusBox::ShowTimeLimitLine(bool shown) {
    lblTO_->setVisible(shown);
}

void GameStatusBox::PlaceTimeLimitLine() {
    // isVisibleTo(this) rather than isVisible(), so the answer is right before the box itself is
    // shown. Example: with the check box's right edge at 100, the line runs from 103 to kWidth -
    // kMargin.
    const int left = ckSG_->isVisibleTo(this) ? ckSG_->geometry().right() + 3 : kMargin;
    const int width = kWidth - kMargin - left;
    lblTO_->setGeometry(left, kCheckLineY, width, kStateLineHeight);
    // Eliding on the left keeps the end of the text; the accessible name keeps all of it.
    lblTO_->setText(lblTO_->fontMetrics().elidedText(timeLimitText_, Qt::ElideLeft, width));
    lblTO_->setAccessibleName(timeLimitText_);
}

}  // namespace dorva
