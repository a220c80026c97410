#pragma once
// What the download shows of itself: the window frmUpdate, its status label
// lblPrc and the fill shPrc of its progress bar.

#include <QString>

namespace dorva {

class UpdateView {
public:
    virtual ~UpdateView() = default;
    virtual void ShowUpdateWindow(bool shown) = 0;
    virtual void SetStatus(const QString& text) = 0;
    // The fill's share of the bar, 0 to 100.
    virtual void SetFill(int percent) = 0;
};

}  // namespace dorva
