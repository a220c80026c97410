#pragma once
// frmSend: "Vyberte, komu poslat zprávu...", the send-to dialog. The user
// picks any name of the user directory and a private chat with that user
// opens; the directory decides what the box holds, the counts, the warning
// and whether the list can be downloaded again.

#include <QCollator>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "lobby/user_directory.h"
#include "lobby/widgets/bar_widgets.h"
#include "serverlink/ports/window_slots_port.h"

namespace dorva {

class frmSend final : public QDialog, public SendToView {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 286;
    static constexpr int kDesignHeight = 66;

    frmSend(UserDirectory& directory, WindowSlotsPort& windowSlots, QWidget* parent = nullptr);
    ~frmSend() override;

    // The menu item "Poslat někomu zprávu...": refreshes what is stale,
    // then shows the dialog.
    void Open();

    // SendToView
    void ClearNames() override;
    void AddName(const std::string& name) override;
    void ShowCounts(long long total, long long downloaded) override;
    void SetWarningVisible(bool visible) override;
    void SetRefreshEnabled(bool enabled) override;

    // Controls, named as the dialog names them, for tests.
    QComboBox* cmbUser() const { return cmbUser_; }
    QPushButton* cmdSel() const { return cmdSel_; }
    QLabel* lblUC() const { return lblUC_; }
    QLabel* lblUDwn() const { return lblUDwn_; }
    QLabel* lblUA() const { return lblUA_; }
    LinkLabel* lblDown() const { return lblDown_; }

protected:
    // While shown, closing only hides the dialog: it lives as long as the
    // main window.
    void closeEvent(QCloseEvent* event) override;

private:
    void Choose();

    UserDirectory& directory_;
    WindowSlotsPort& windowSlots_;
    // The box's order: Czech, without regard to letter case (Š after S).
    QCollator order_;
    QComboBox* cmbUser_;
    QPushButton* cmdSel_;
    QLabel *lblUC_, *lblUDwn_, *lblUA_;
    LinkLabel* lblDown_;
};

// frmIfClosed: watches the main window and hides the send-to dialog when the
// main window is asked to close, so a dialog left open never outlives the
// window it belongs to nor holds up the shut-down.
class frmIfClosed final : public QObject {
    Q_OBJECT
public:
    frmIfClosed(QWidget& mainWindow, QWidget& sendDialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& mainWindow_;
    QPointer<QWidget> sendDialog_;
};

}  // namespace dorva
