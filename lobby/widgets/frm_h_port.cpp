// frmH as the dispatcher and start-up see it: boxes read and written as
// Windows-1250 data, geometry in twips, message boxes that never block.

#include <QLocale>
#include <QMessageBox>
#include <QSignalBlocker>

#include "lobby/widgets/frm_h.h"
#include "lobby/widgets/ranking_lines.h"
#include "serverlink/ports/window_text.h"

namespace dorva {

void frmH::ShowErrorLabel() {
    widgets_.lblError->setVisible(true);
}

// Hiding also clears the tick under a QSignalBlocker, so no InvisibleClicked(false) is emitted;
// showing leaves the tick as it was.
void frmH::SetInvisibleBoxVisible(bool visible) {
    if (!visible) {
        const QSignalBlocker quiet(widgets_.ckInvisible);
        widgets_.ckInvisible->setChecked(false);
    }
    widgets_.ckInvisible->setVisible(visible);
}

bool frmH::InvisibleChecked() const {
    return widgets_.ckInvisible->isChecked();
}

void frmH::SetUserLabel(const std::string& text) {
    widgets_.lblUNm->setText(ToQString(text));
}

void frmH::SetSignOutVisible(bool visible) {
    widgets_.cmdUnLog->setVisible(visible);
}

// Places 1 to 3 each get their own line from the same record, formatted with the system decimal
// separator; lblPlace[0] is never touched.
void frmH::ShowTop3(const std::string& record) {
    for (int place = 1; place <= 3; ++place)
        widgets_.lblPlace[place]->setText(ToQString(PlaceLine(record, place, SystemDecimalSeparator())));
}

void frmH::ShowTop100(const std::string& record) {
    // Clearing first also removes the loading placeholder that BuildStatsPanel added.
    widgets_.lstStats->clear();
    for (const std::string& line : Top100Lines(record, SystemDecimalSeparator()))
        widgets_.lstStats->addItem(ToQString(line));
}

std::string frmH::SignInName() const {
    return FromQString(widgets_.txtUnm->text());
}

void frmH::SetSignInName(const std::string& name) {
    widgets_.txtUnm->setText(ToQString(name));
}

std::string frmH::Password() const {
    return FromQString(widgets_.txtPW->text());
}

void frmH::ClearPassword() {
    widgets_.txtPW->clear();
}

bool frmH::AutoSignIn() const {
    return widgets_.ckSP->isChecked();
}

void frmH::SetAutoSignIn(bool checked) {
    // The signals are blocked, so a tick set from code does not emit AutoLoginClicked; only the
    // user's own toggles do.
    const QSignalBlocker quiet(widgets_.ckSP);
    widgets_.ckSP->setChecked(checked);
}

std::string frmH::RegistrationName() const {
    return FromQString(widgets_.txtRegName->text());
}

// The last field is true only when Žena is checked; Muž is the default set by
// BuildRegistrationBar.
RegistrationInput frmH::Registration() const {
    return {FromQString(widgets_.txtRegName->text()), FromQString(widgets_.txtRegPW1->text()),
            FromQString(widgets_.txtRegPW2->text()), FromQString(widgets_.txtEmail->text()),
            widgets_.optZena->isChecked()};
}

void frmH::SetEmail(const std::string& email) {
    widgets_.txtEmail->setText(ToQString(email));
}

void frmH::ClearNewGameName() {
    widgets_.txtNewGame->clear();
}

QString frmH::NewGameText() const {
    return widgets_.txtNewGame->text();
}

void frmH::SetNewGameText(const QString& text) {
    widgets_.txtNewGame->setText(text);
}

// Bundles the game and chat bars, their empty button areas, the Hry and private-message menus with
// the hidden separator, mdi_ and a small-font copy into one SlotsFrame.
SlotsFrame frmH::Slots() const {
    return {widgets_.pctGames, widgets_.pctMSGs, widgets_.gameButtonArea, widgets_.chatButtonArea,
            widgets_.mnuGames, widgets_.mnuMsgs, widgets_.mnuCara,        mdi_,
            SmallFont()};
}

void frmH::SetGameCountLabel(const QString& text) {
    widgets_.lblGCnt->setText(text);
}

void frmH::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

// Uses the frame geometry, which includes the title bar, converted to twips; the casts to long
// long keep the products from overflowing int. The state is left at the WindowGeometry default
// unless the window is minimised or maximised.
WindowGeometry frmH::Geometry() const {
    const QRect frame = frameGeometry();
    WindowGeometry g;
    g.left = static_cast<long long>(frame.x()) * kTwipsPerPixel;
    g.top = static_cast<long long>(frame.y()) * kTwipsPerPixel;
    g.width = static_cast<long long>(frame.width()) * kTwipsPerPixel;
    g.height = static_cast<long long>(frame.height()) * kTwipsPerPixel;
    if (isMinimized())
        g.state = WindowState::Minimised;
    else if (isMaximized())
        g.state = WindowState::Maximised;
    return g;
}

void frmH::MoveTo(long long leftTwips, long long topTwips) {
    // Integer division truncates, so a twips value that is not a whole number of pixels is rounded
    // toward zero.
    const QPoint target(static_cast<int>(leftTwips / kTwipsPerPixel),
                        static_cast<int>(topTwips / kTwipsPerPixel));
    // Moving to where the window already is would pin a window not yet shown
    // to the corner; without a stored place the desktop chooses one.
    if (target == frameGeometry().topLeft()) return;
    move(target);
}

void frmH::SetWindowState(WindowState state) {
    switch (state) {
        case WindowState::Normal:
            // Each case clears the opposite flag and keeps every other flag, such as full screen
            // or active.
            setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
            break;
        case WindowState::Minimised:
            setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
            break;
        case WindowState::Maximised:
            setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
            break;
    }
}

void frmH::ShowWindow() {
    show();
}

void frmH::HideWindow() {
    hide();
}

void frmH::CloseWindow() {
    close();
}

void frmH::AskYesNo(const QString& title, const QString& text, std::function<void(bool yes)> answer) {
    auto* box =
        new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Yes | QMessageBox::No, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The callback is moved into the lambda and gets true only when Yes was the clicked button, so
    // closing the box any other way reports false; an empty callback is skipped.
    connect(box, &QMessageBox::finished, this, [box, answer = std::move(answer)](int) {
        if (answer) answer(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    // open() shows the box window-modal and returns at once; WA_DeleteOnClose frees the box once
    // it closes.
    box->open();
}

void frmH::ShowErrorBox(const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace dorva
