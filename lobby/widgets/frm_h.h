#pragma once
// frmH: the client's main window and the lobby. A frame for the game and
// chat windows, with bars docked to its edges that slide in as the session
// needs them: sign-in and registration at the top, the error bar, the bars of
// open games and chats and the status bar at the bottom, the top 100 on the
// left and the lobby panel on the right.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <memory>

#include "lobby/registration_form_port.h"
#include "lobby/widgets/bar_widgets.h"
#include "lobby/widgets/close_sequence.h"
#include "lobby/widgets/slide_in.h"
#include "platform/timer.h"
#include "serverlink/connection_view.h"
#include "serverlink/ports/bars_port.h"
#include "serverlink/ports/menus_port.h"
#include "serverlink/ports/session_panel_port.h"
#include "serverlink/ports/window_geometry_port.h"

namespace dorva {

// What the window slots build on: the two bars of buttons with the areas
// the buttons go in, the menus that list the open windows, the area the
// child windows live in.
struct SlotsFrame {
    SlideBar *pctGames, *pctMSGs;
    QWidget *gameButtonArea, *chatButtonArea;
    QMenu *mnuGames, *mnuMsgs;
    QAction* mnuCara;
    QMdiArea* area;
    QFont smallFont;
};

// The window writes no settings: it says what the user did (sound toggled,
// sign-in box toggled, window activated) and the close sequence's settings
// steps come from outside, so the logic decides what each write and each
// failed write means.
class frmH : public QMainWindow,
             public ConnectionView,
             public BarsPort,
             public SessionPanelPort,
             public WindowGeometryPort,
             public MenusPort,
             public RegistrationFormPort {
    Q_OBJECT
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kDesignWidth = 792;
    static constexpr int kDesignHeight = 647;
    // The smallest window in which every bar's texts are whole and apart
    // (the registration hints need two lines each) and the lobby lists keep
    // a few rows with every bottom bar open.
    static constexpr int kMinimumWidth = 760;
    static constexpr int kMinimumHeight = 480;

    explicit frmH(TimerFactory& timers, QWidget* parent = nullptr);
    ~frmH() override;

    // ConnectionView: the status bar's server part and the error bar.
    void SetConnectionLight(Colour colour) override;
    void SetAvailability(const QString& text) override;
    void SetServerQuality(const QString& word) override;
    void ShowError(const QString& text) override;

    // BarsPort, SessionPanelPort, WindowGeometryPort, MenusPort: what the
    // dispatcher, start-up and the lobby ask.
    void ShowInfo() override;
    void ShowLogin() override;
    void HideLogin() override;
    void ShowRightPanel() override;
    void LoginFormEnabled(bool on) override;
    void RegFormEnabled(bool on) override;
    void RCFormEnabled(bool on) override;
    void ShowErrorLabel() override;
    void ShowSessionMenus() override;
    void SetSoundChecked(bool checked) override;
    void SetInvisibleBoxVisible(bool visible) override;
    bool InvisibleChecked() const override;
    void SetUserLabel(const std::string& text) override;
    void SetSignOutVisible(bool visible) override;
    void ShowTop3(const std::string& record) override;
    void ShowTop100(const std::string& record) override;
    std::string SignInName() const override;
    void SetSignInName(const std::string& name) override;
    std::string Password() const override;
    void ClearPassword() override;
    bool AutoSignIn() const override;
    void SetAutoSignIn(bool checked) override;
    std::string RegistrationName() const override;
    void ClearNewGameName() override;
    bool Away() const override { return silentMode_; }
    void SetAway(bool away) override { silentMode_ = away; }
    void SetCaption(const QString& caption) override;
    WindowGeometry Geometry() const override;
    void MoveTo(long long leftTwips, long long topTwips) override;
    void SetWindowState(WindowState state) override;
    void ShowWindow() override;
    void HideWindow() override;
    void CloseWindow() override;
    void AskYesNo(const QString& title, const QString& text, std::function<void(bool yes)> answer) override;
    void ShowErrorBox(const QString& title, const QString& text) override;

    void ShowRegistration();
    // The top-100 panel: shown at width 0 when hidden, then slides in; a
    // panel already open does not shrink.
    void ShowStats();
    void HideStats();
    void HideRegistration();

    // The steps of the close sequence that live outside the window; the
    // window adds its own (whether it is in its normal state, hiding).
    void SetCloseSteps(CloseSteps steps) { closeSteps_ = std::move(steps); }
    // The native window handle, as "TWND" records it.
    unsigned long long NativeHandle() const;
    // A later copy knocked: show, raise and alert the window.
    void ShowAndAlert();

    // Menus: all hidden until the server accepts the entry.
    void SetMenusVisible(bool players, bool settings, bool msgs, bool games);
    bool SoundEnabled() const;

    QMdiArea* MdiArea() const { return mdi_; }
    SlotsFrame Slots() const;

    // txtNewGame, the name of a new game.
    QString NewGameText() const;
    void SetNewGameText(const QString& text);

    // The players list takes the place under "Přítomní hráči"; the window
    // owns it from then on.
    void PutOnlineList(QWidget* list);

    // lblGCnt, the count of open games over the games list.
    void SetGameCountLabel(const QString& text);
    // GameList under "Dostupné hry": the game subsystem makes it, the panel
    // holds it.
    void PlaceGameList(QWidget* list);
    // The maker's programs control in the status bar, left of the user box.
    void PlaceMakerMenu(QWidget* control);

    // A tip turns red after a failed check of its box and black again when
    // the box takes the focus.
    void SetTipRed(int index, bool red) override;

    // RegistrationFormPort: the registration bar's boxes.
    RegistrationInput Registration() const override;
    void SetEmail(const std::string& email) override;

signals:
    void LoginClicked();
    void RegisterClicked();
    void CreateGameClicked();
    void SignOutClicked();
    void AutoLoginClicked(bool checked);
    void InvisibleClicked(bool checked);
    void Top100Requested();
    void SendMessageRequested();
    // The user toggled "Povolit zvuky" (not start-up setting the mark).
    void SoundToggled(bool on);
    // The window became the active one.
    void Activated();
    // Any change of the window state (minimised, restored, ...): away mode.
    void WindowStateChanged(Qt::WindowStates state);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reaches the controls and the slide-ins in tests.
    friend class frmHProbe;

    // The controls, named as the window names them.
    struct Controls {
        SlideBar *pctLogin, *pctReg, *pctStats, *pctPanel, *pctError, *pctGames, *pctMSGs, *pctInfo;
        QLineEdit *txtUnm, *txtPW, *txtRegName, *txtRegPW1, *txtRegPW2, *txtEmail, *txtNewGame;
        QCheckBox *ckSP, *ckInvisible;
        QPushButton *cmdLogin, *cmdBack, *cmdReg, *cmdCreate, *cmdErrOk, *cmdUnLog;
        QRadioButton *optMuz, *optZena;
        LinkLabel *lblNewAccount, *lblStatsClose;
        std::array<QLabel*, 5> lblTip;
        std::array<QLabel*, 4> lblPlace;  // 1..3
        QLabel *lblInfo, *lblTime, *lblError, *lblSrvD, *lblSrvO, *lblUNm, *lblGCnt;
        StatusLamp* shSm;
        QListWidget* lstStats;
        QWidget *onlineListArea, *gameListArea, *gameButtonArea, *chatButtonArea, *makerMenuArea;
        QMenu *mnuPlayers, *mnuSettings, *mnuMsgs, *mnuGames;
        QAction *mnuTop100, *mnuSound, *mnuSend, *mnuCara;
    };

    void BuildLoginBar();
    void BuildRegistrationBar();
    void BuildErrorBar();
    void BuildButtonBars();
    void BuildStatusBar();
    void BuildLobbyPanel();
    void BuildStatsPanel();
    void BuildMenus();
    void Animate(std::unique_ptr<SlideIn>& slide, SlideBar* bar, double step);
    QFont SmallFont() const;
    QPushButton* ColumnButton(const QString& text, QWidget* parent) const;

    TimerFactory& timers_;
    SecondsClock::Source clock_;
    Controls widgets_{};
    QMdiArea* mdi_ = nullptr;
    std::unique_ptr<SlideIn> showLogin_, showReg_, showInfo_, showRightPanel_, showStats_;
    std::unique_ptr<ErrorBarCycle> errorBar_;
    CloseSteps closeSteps_;
    bool silentMode_ = false;
};

}  // namespace dorva
