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

    const Controls& Widgets() const { return window_.widgets_; }

    const SlideIn& LoginSlide() const { return *window_.showLogin_; }
    const SlideIn& RegSlide() const { return *window_.showReg_; }
    const SlideIn& InfoSlide() const { return *window_.showInfo_; }
    const SlideIn& RightPanelSlide() const { return *window_.showRightPanel_; }
    const SlideIn& StatsSlide() const { return *window_.showStats_; }
    const ErrorBarCycle& ErrorBar() const { return *window_.errorBar_; }
    // Whether a bar or panel is still sliding in: a picture taken now shows
    // it half grown, its content cut off at its edge.
    bool Sliding() const {
        for (const SlideIn* slide :
             {&LoginSlide(), &RegSlide(), &InfoSlide(), &RightPanelSlide(), &StatsSlide()})
            if (slide->Running()) return true;
        return ErrorBar().tmrShowError().Enabled();
    }

    // The window becomes the active one, as a click into it makes it.
    void Activate() {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window_, &activate);
    }

private:
    frmH& window_;
};

}  // namespace dorva
