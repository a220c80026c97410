/*
 * Builds the main window: a column of slide bars around a central QMdiArea. Each bar's size is
 * driven by its own SlideIn or, for the error bar, by an ErrorBarCycle made from the shared
 * TimerFactory. The port methods show or hide bars, enable form controls and pass texts on to
 * labels. Closing hands the outside close steps, plus two of the window's own, to
 * RunCloseSequence. Activation and state changes only go out as signals.
 */
#include "lobby/widgets/frm_h.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "lobby/widgets/program_icon.h"

namespace dorva {

namespace {

// "9:05:03": hours without a leading zero, as the system's clock shows them.
QString TimeOfDay(double secondsOfDay) {
    // Seconds are floored and wrapped to one day: 32703.7 gives 32703, which is 9 h, 5 min and 3
    // s, shown as 9:05:03.
    const long long s = static_cast<long long>(std::floor(secondsOfDay)) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

frmH::frmH(TimerFactory& timers, QWidget* parent)
    : QMainWindow(parent), timers_(timers), clock_(timers.ClockSource()) {
    setWindowTitle(QStringLiteral("Dorvalky Redure 2.0"));
    setWindowIcon(ProgramIcon());
    QFont base = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    base.setStyleHint(QFont::SansSerif);
    base.setPointSizeF(8.25);
    setFont(base);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The second argument is each bar's full size in pixels: the height of a top or bottom bar,
    // the width of a side bar.
    widgets_.pctLogin = new SlideBar(SlideBar::Edge::kTop, 37, central);
    widgets_.pctReg = new SlideBar(SlideBar::Edge::kTop, 95, central);
    widgets_.pctStats = new SlideBar(SlideBar::Edge::kLeft, 181, central);
    widgets_.pctPanel = new SlideBar(SlideBar::Edge::kRight, 165, central);
    widgets_.pctError = new SlideBar(SlideBar::Edge::kBottom, ErrorBarCycle::kFullHeight, central);
    widgets_.pctGames = new SlideBar(SlideBar::Edge::kBottom, 35, central);
    widgets_.pctMSGs = new SlideBar(SlideBar::Edge::kBottom, 17, central);
    widgets_.pctInfo = new SlideBar(SlideBar::Edge::kBottom, 47, central);
    mdi_ = new QMdiArea(central);
    mdi_->setBackground(QColor(158, 166, 176));

    column->addWidget(widgets_.pctLogin);
    column->addWidget(widgets_.pctReg);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(widgets_.pctStats);
    middle->addWidget(mdi_, 1);
    middle->addWidget(widgets_.pctPanel);
    column->addLayout(middle, 1);
    // Innermost first: the error bar sits next to the games area, the status
    // bar at the very edge.
    column->addWidget(widgets_.pctError);
    column->addWidget(widgets_.pctGames);
    column->addWidget(widgets_.pctMSGs);
    column->addWidget(widgets_.pctInfo);
    setCentralWidget(central);

    BuildLoginBar();
    BuildRegistrationBar();
    BuildErrorBar();
    BuildButtonBars();
    BuildStatusBar();
    BuildLobbyPanel();
    BuildStatsPanel();
    BuildMenus();

    Animate(showLogin_, widgets_.pctLogin, 2);
    Animate(showReg_, widgets_.pctReg, 5);
    Animate(showInfo_, widgets_.pctInfo, 2);
    Animate(showRightPanel_, widgets_.pctPanel, 10);
    Animate(showStats_, widgets_.pctStats, 10);
    // The error bar's cycle sets both its height and its visibility through the two callbacks.
    errorBar_ = std::make_unique<ErrorBarCycle>(timers_);
    errorBar_->onHeight = [this](int height) { widgets_.pctError->SetSize(height); };
    errorBar_->onVisible = [this](bool visible) { widgets_.pctError->setVisible(visible); };

    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kDesignWidth, kDesignHeight);
}

frmH::~frmH() = default;

void frmH::Animate(std::unique_ptr<SlideIn>& slide, SlideBar* bar, double step) {
    // The slide-in reports each new size through onSize; the lambda holds the bar pointer, so the
    // bar must outlive the slide-in.
    slide = std::make_unique<SlideIn>(timers_, step, bar->FullSize());
    slide->onSize = [bar](int size) { bar->SetSize(size); };
}

void frmH::SetConnectionLight(Colour colour) {
    widgets_.shSm->SetColour(QColor(colour.red, colour.green, colour.blue));
}

void frmH::SetAvailability(const QString& text) {
    widgets_.lblSrvD->setText(text);
}

void frmH::SetServerQuality(const QString& word) {
    widgets_.lblSrvO->setText(word);
}

void frmH::ShowError(const QString& text) {
    widgets_.lblError->setText(text);
    // With no clock source the time reads 0:00:00.
    widgets_.lblTime->setText(TimeOfDay(clock_ ? clock_().secondsOfDay : 0));
    widgets_.lblError->setVisible(true);
    errorBar_->Show();
}

void frmH::ShowInfo() {
    showInfo_->Start();
    widgets_.pctInfo->show();
}

void frmH::ShowLogin() {
    // Login and registration share the top edge, so the registration bar is hidden before the
    // login bar slides in.
    HideRegistration();
    showLogin_->Start();
    widgets_.pctLogin->show();
    LoginFormEnabled(true);
}

void frmH::ShowRegistration() {
    // The form is enabled before setFocus, since a disabled box cannot take the focus.
    RegFormEnabled(true);
    HideLogin();
    showReg_->Start();
    widgets_.pctReg->show();
    widgets_.txtRegName->setFocus();
}

void frmH::ShowRightPanel() {
    showRightPanel_->Start();
    widgets_.pctPanel->show();
}

void frmH::ShowStats() {
    // isHidden chooses between Start and Continue. HideStats stops the slide-in and hides the bar,
    // so the next call takes the Start path.
    if (widgets_.pctStats->isHidden()) {
        showStats_->Start();
        widgets_.pctStats->show();
        return;
    }
    showStats_->Continue();
}

void frmH::HideStats() {
    showStats_->Stop();
    widgets_.pctStats->hide();
}

void frmH::HideLogin() {
    widgets_.pctLogin->hide();
}

void frmH::HideRegistration() {
    widgets_.pctReg->hide();
}

void frmH::LoginFormEnabled(bool on) {
    // Every listed control must already be built; widgets_ starts out zeroed.
    for (QWidget* w : std::initializer_list<QWidget*>{widgets_.txtUnm, widgets_.txtPW, widgets_.cmdLogin,
                                                      widgets_.lblNewAccount, widgets_.ckSP})
        w->setEnabled(on);
}

void frmH::RegFormEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{widgets_.txtRegName, widgets_.txtRegPW1,
                                                      widgets_.txtRegPW2, widgets_.optMuz, widgets_.optZena,
                                                      widgets_.cmdBack, widgets_.cmdReg})
        w->setEnabled(on);
}

void frmH::RCFormEnabled(bool on) {
    widgets_.txtNewGame->setEnabled(on);
    widgets_.cmdCreate->setEnabled(on);
}

void frmH::SetTipRed(int index, bool red) {
    // at() throws std::out_of_range for an index outside 0 to 4.
    QLabel* tip = widgets_.lblTip.at(static_cast<std::size_t>(index));
    QPalette colours = tip->palette();
    colours.setColor(QPalette::WindowText, red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    tip->setPalette(colours);
}

unsigned long long frmH::NativeHandle() const {
    return static_cast<unsigned long long>(winId());
}

void frmH::ShowAndAlert() {
    // A minimised window is restored first so that it comes back on screen before it is raised.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    QApplication::alert(this);
}

void frmH::closeEvent(QCloseEvent* event) {
    // The outside steps are copied and the window's own windowIsNormal and hideWindow replace any
    // given. The list of failures is dropped, and the close is always accepted.
    CloseSteps steps = closeSteps_;
    steps.windowIsNormal = [this] {
        // Normal means that none of the minimised, maximised or full-screen states is set.
        return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    };
    steps.hideWindow = [this] { hide(); };
    RunCloseSequence(steps);
    event->accept();
}

void frmH::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Every state change is passed on after the base class has handled it.
    if (event->type() == QEvent::WindowStateChange) emit WindowStateChanged(windowState());
}

bool frmH::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) emit Activated();
    return QMainWindow::event(event);
}

bool frmH::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // A focus-in on one of the three registration boxes turns tip 0, 1 or 2 black; the event
        // is passed on, not consumed.
        if (watched == widgets_.txtRegName) SetTipRed(0, false);
        if (watched == widgets_.txtRegPW1) SetTipRed(1, false);
        if (watched == widgets_.txtRegPW2) SetTipRed(2, false);
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace dorva
