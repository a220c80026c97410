#pragma once
// frmUpdate: "Automatická aktualizace", a small fixed window over the main
// window with a progress bar (background shPrB, inverting fill shPrc) and
// the centred status label lblPrc.

#include <QWidget>
#include <functional>

#include "update/update_view.h"

namespace dorva {

class frmUpdate final : public QWidget, public UpdateView {
    Q_OBJECT
public:
    explicit frmUpdate(QWidget* mainWindow);

    void ShowUpdateWindow(bool shown) override;
    void SetStatus(const QString& text) override;
    void SetFill(int percent) override;

    // Runs whenever the window becomes the active one.
    std::function<void()> activated;

    QString Status() const { return status_; }
    int Fill() const { return percent_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString status_ = QStringLiteral("...");
    int percent_ = 0;
};

}  // namespace dorva
