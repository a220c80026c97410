/*
 * Builds the pop-up note's widget: a borderless top-level window in tooltip colours with a bold
 * title label above a plain message label, resized to fit both texts whenever either changes. The
 * widget hands itself to its PopUpNote as the view, and through the NoteView overrides it reports
 * the pointer, the screen and its own size and carries out the moves, shows and hides. SetMessage
 * sizes the window first and only then asks the note to position itself, so placement uses the new
 * size.
 */
#include "notify/widgets/frm_tool_tip.h"

#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "notify/note_geometry.h"

namespace dorva {

namespace {

// Plain text keeps a message that looks like markup literal. The tooltip text role matches the
// ToolTipBase background that the window sets.
QLabel* NoteLabel(const QString& name, QPoint at, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::ToolTipText);
    label->setFont(font);
    label->move(at);
    return label;
}

}  // namespace

frmToolTip::frmToolTip(TimerFactory& timers)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      note_(timers, *this) {
    // Together with WindowDoesNotAcceptFocus, showing the note leaves the active window active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(9);
    QFont bold = font;
    bold.setBold(true);
    lblTitle_ = NoteLabel(QStringLiteral("lblTitle"), NoteLayout::kTitleAt, bold, this);
    lblMsg_ = NoteLabel(QStringLiteral("lblMsg"), NoteLayout::kMessageAt, font, this);
    // Gives the still empty note a defined size before any text arrives.
    FitToTexts();
}

void frmToolTip::SetCaption(const QString& caption) {
    lblTitle_->setText(caption);
    // A screen reader names the note after the program, as its title line does.
    setAccessibleName(caption);
    FitToTexts();
}

void frmToolTip::SetMessage(const QString& text) {
    // The main window ends its lines as the system's files do.
    QString lines = text;
    // Only CR LF pairs become LF: "a\r\nb" shows as two lines, while a lone CR is kept as it is.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lblMsg_->setText(lines);
    setAccessibleDescription(lines);
    FitToTexts();
    // Runs after FitToTexts, so the note places itself by the size the new text needs.
    note_.Position();
}

QString frmToolTip::Caption() const {
    return lblTitle_->text();
}

QString frmToolTip::Message() const {
    return lblMsg_->text();
}

void frmToolTip::FitToTexts() {
    lblTitle_->adjustSize();
    lblMsg_->adjustSize();
    resize(NoteSize(lblTitle_->geometry(), lblMsg_->geometry()));
}

void frmToolTip::paintEvent(QPaintEvent*) {
    // shFrame: the outline over the whole note.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::ToolTipText));
    // Shrinking the rectangle by one on the right and bottom keeps the one-pixel outline inside
    // the widget. Drawing rect() itself would put those two edges just outside it.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QPoint frmToolTip::PointerPosition() const {
    return QCursor::pos();
}

QRect frmToolTip::ScreenAt(QPoint point) const {
    const QScreen* screen = QGuiApplication::screenAt(point);
    // A point that lies off every screen falls back to the primary screen. With no screen at all,
    // the empty rectangle is returned.
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? QRect() : screen->geometry();
}

QSize frmToolTip::CurrentSize() const {
    return size();
}

void frmToolTip::MoveNote(QPoint topLeft) {
    move(topLeft);
}

void frmToolTip::ShowNote() {
    show();
    // raise puts the note back above windows that were opened since it was last shown.
    raise();
}

void frmToolTip::HideNote() {
    hide();
}

}  // namespace dorva
