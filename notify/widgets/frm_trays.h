#pragma once
// The tray icon (frmTrays): the client's entry in the desktop's notification
// area for its whole run, with the pop-up note that comes up when the
// pointer rests on it. TrayIcon and TrayHover decide; this applies their
// decisions to a QSystemTrayIcon and a frmToolTip.

#include <QObject>
#include <QRect>
#include <array>
#include <functional>
#include <memory>

#include "notify/tray_hover.h"
#include "notify/tray_icon.h"
#include "notify/widgets/frm_tool_tip.h"
#include "platform/timer.h"
#include "serverlink/ports/tray_port.h"

class QIcon;
class QSystemTrayIcon;

namespace dorva {

class frmTrays final : public QObject, public TrayPort {
    Q_OBJECT
public:
    // `userKnown` tells whether the server has given the client a user name;
    // `restoreWindow` brings the main window back in its normal state.
    frmTrays(TimerFactory& timers, std::function<bool()> userKnown, std::function<void()> restoreWindow);
    ~frmTrays() override;

    void AddTray() override;
    void ClearTray() override;
    void SetTitle(const QString& text) override;
    void SetNoteCaption(const QString& caption) override;
    void HideNote() override;
    void SetIcon(TrayPicture picture) override;
    void Flash(bool on) override;
    bool Flashing() const override;
    bool Available() const override;

    // The parts, for the tests and the screenshots.
    TrayIcon& Icon() { return icon_; }
    TrayHover& Hover() { return hover_; }
    frmToolTip& ToolTip() { return *note_; }
    QSystemTrayIcon& Entry() { return *entry_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPicture(TrayPicture picture);
    QRect IconArea() const;
    void UpdateToolTip();

    std::array<QIcon, 4> pictures_;
    std::unique_ptr<frmToolTip> note_;
    QSystemTrayIcon* entry_;
    TrayIcon icon_;
    TrayHover hover_;
};

}  // namespace dorva
