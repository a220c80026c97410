#include "lobby/widgets/frm_h.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace dorva {

namespace {

// "9:05:03": hours without a leading zero, as the system's clock shows them.
QString TimeOfDay(double secondsOfDay) {
    const long long s = static_cast<long long>(std::floor(secondsOfDay)) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

frmH::frmH(TimerFactory& timers, QWidget* parent)
    : QMainWindow(parent), timers_(timers), clock_(timers.clockSource()) {
    setWindowTitle(QStringLiteral("Dorvalky Redure 2.0"));
    QFont base = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    base.setStyleHint(QFont::SansSerif);
    base.setPointSizeF(8.25);
    setFont(base);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    c_.pctLogin = new SlideBar(SlideBar::Edge::kTop, 37, central);
    c_.pctReg = new SlideBar(SlideBar::Edge::kTop, 95, central);
    c_.pctStats = new SlideBar(SlideBar::Edge::kLeft, 181, central);
    c_.pctPanel = new SlideBar(SlideBar::Edge::kRight, 165, central);
    c_.pctError = new SlideBar(SlideBar::Edge::kBottom, ErrorBarCycle::kFullHeight, central);
    c_.pctGames = new SlideBar(SlideBar::Edge::kBottom, 35, central);
    c_.pctMSGs = new SlideBar(SlideBar::Edge::kBottom, 17, central);
    c_.pctInfo = new SlideBar(SlideBar::Edge::kBottom, 47, central);
    mdi_ = new QMdiArea(central);
    mdi_->setBackground(QColor(158, 166, 176));

    column->addWidget(c_.pctLogin);
    column->addWidget(c_.pctReg);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(c_.pctStats);
    middle->addWidget(mdi_, 1);
    middle->addWidget(c_.pctPanel);
    column->addLayout(middle, 1);
    // Innermost first: the error bar sits next to the games area, the status
    // bar at the very edge.
    column->addWidget(c_.pctError);
    column->addWidget(c_.pctGames);
    column->addWidget(c_.pctMSGs);
    column->addWidget(c_.pctInfo);
    setCentralWidget(central);

    BuildLoginBar();
    BuildRegistrationBar();
    BuildErrorBar();
    BuildButtonBars();
    BuildStatusBar();
    BuildLobbyPanel();
    BuildStatsPanel();
    BuildMenus();

    Animate(showLogin_, c_.pctLogin, 2);
    Animate(showReg_, c_.pctReg, 5);
    Animate(showInfo_, c_.pctInfo, 2);
    Animate(showRightPanel_, c_.pctPanel, 10);
    Animate(showStats_, c_.pctStats, 10);
    errorBar_ = std::make_unique<ErrorBarCycle>(timers_);
    errorBar_->onHeight = [this](int height) { c_.pctError->SetSize(height); };
    errorBar_->onVisible = [this](bool visible) { c_.pctError->setVisible(visible); };

    resize(kDesignWidth, kDesignHeight);
}

frmH::~frmH() = default;

void frmH::Animate(std::unique_ptr<SlideIn>& slide, SlideBar* bar, double step) {
    slide = std::make_unique<SlideIn>(timers_, step, bar->fullSize());
    slide->onSize = [bar](int size) { bar->SetSize(size); };
}

void frmH::SetConnectionLight(Colour colour) {
    c_.shSm->SetColour(QColor(colour.red, colour.green, colour.blue));
}

void frmH::SetAvailability(const QString& text) {
    c_.lblSrvD->setText(text);
}

void frmH::SetServerQuality(const QString& word) {
    c_.lblSrvO->setText(word);
}

void frmH::ShowError(const QString& text) {
    c_.lblError->setText(text);
    c_.lblTime->setText(TimeOfDay(clock_ ? clock_().secondsOfDay : 0));
    c_.lblError->setVisible(true);
    errorBar_->Show();
}

void frmH::ShowInfo() {
    showInfo_->Start();
    c_.pctInfo->show();
}

void frmH::ShowLogin() {
    HideRegistration();
    showLogin_->Start();
    c_.pctLogin->show();
    LoginFormEnabled(true);
}

void frmH::ShowRegistration() {
    RegFormEnabled(true);
    HideLogin();
    showReg_->Start();
    c_.pctReg->show();
}

void frmH::ShowRightPanel() {
    showRightPanel_->Start();
    c_.pctPanel->show();
}

void frmH::ShowStats() {
    if (c_.pctStats->isHidden()) {
        showStats_->Start();
        c_.pctStats->show();
        return;
    }
    showStats_->Continue();
}

void frmH::HideStats() {
    showStats_->Stop();
    c_.pctStats->hide();
}

void frmH::HideLogin() {
    c_.pctLogin->hide();
}

void frmH::HideRegistration() {
    c_.pctReg->hide();
}

void frmH::LoginFormEnabled(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{c_.txtUnm, c_.txtPW, c_.cmdLogin, c_.lblNewAccount, c_.ckSP})
        w->setEnabled(on);
}

void frmH::RegFormEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{c_.txtRegName, c_.txtRegPW1, c_.txtRegPW2, c_.optMuz,
                                                      c_.optZena, c_.cmdBack, c_.cmdReg})
        w->setEnabled(on);
}

void frmH::RCFormEnabled(bool on) {
    c_.txtNewGame->setEnabled(on);
    c_.cmdCreate->setEnabled(on);
}

void frmH::SetTipRed(int index, bool red) {
    QLabel* tip = c_.lblTip.at(static_cast<std::size_t>(index));
    QPalette colours = tip->palette();
    colours.setColor(QPalette::WindowText, red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    tip->setPalette(colours);
}

unsigned long long frmH::NativeHandle() const {
    return static_cast<unsigned long long>(winId());
}

void frmH::ShowAndAlert() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    QApplication::alert(this);
}

void frmH::closeEvent(QCloseEvent* event) {
    CloseSteps steps = closeSteps_;
    steps.windowIsNormal = [this] {
        return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    };
    steps.hideWindow = [this] { hide(); };
    RunCloseSequence(steps);
    event->accept();
}

void frmH::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) emit windowStateChanged(windowState());
}

bool frmH::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) emit activated();
    return QMainWindow::event(event);
}

bool frmH::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == c_.txtRegName) SetTipRed(0, false);
        if (watched == c_.txtRegPW1) SetTipRed(1, false);
        if (watched == c_.txtRegPW2) SetTipRed(2, false);
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace dorva
