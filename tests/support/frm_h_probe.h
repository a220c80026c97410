#pragma once
// What tests read and press inside the main window: its controls, its
// slide-ins and the error bar's timers. The window keeps them private; the
// probe is its one friend, so no program code can reach into a widget.

#include <QCoreApplication>
#include <QEvent>

#include "lobby/widgets/frm_h.h"

namespace dorva {

class frmHProbe {
public:
    using Controls = frmH::Controls;

    explicit frmHProbe(frmH& window) : window_(window) {}

    const Controls& controls() const { return window_.c_; }

    const SlideIn& loginSlide() const { return *window_.showLogin_; }
    const SlideIn& regSlide() const { return *window_.showReg_; }
    const SlideIn& infoSlide() const { return *window_.showInfo_; }
    const SlideIn& rightPanelSlide() const { return *window_.showRightPanel_; }
    const SlideIn& statsSlide() const { return *window_.showStats_; }
    const ErrorBarCycle& errorBar() const { return *window_.errorBar_; }

    // The window becomes the active one, as a click into it makes it.
    void Activate() {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window_, &activate);
    }

private:
    frmH& window_;
};

}  // namespace dorva
