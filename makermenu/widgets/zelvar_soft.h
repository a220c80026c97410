#pragma once
// ZelvarSoft: the maker's small logo in the status bar. A click shows the
// pop-up menu of the maker's programs, loaded from the maker's host the
// first time; the programs installed here are checked, newer versions noted,
// and choosing an item opens its page in the browser.

#include <QAction>
#include <QMenu>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <vector>

#include "makermenu/maker_menu.h"

namespace dorva {

class ZelvarSoft : public QWidget {
    Q_OBJECT
public:
    // 900 × 240 twips.
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 16;

    using OpenUrl = std::function<void(const QUrl&)>;

    // `openUrl` opens a page in the user's browser.
    ZelvarSoft(MakerMenu& menu, OpenUrl openUrl, QWidget* parent = nullptr);

    QMenu* Menu() const { return mnuRC_; }
    // Shows the pop-up menu at `globalPos`, loading the list the first time.
    void ShowMenu(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowPrograms();
    void Open(const std::string& url);

    MakerMenu& menu_;
    OpenUrl openUrl_;
    QMenu* mnuRC_;
    QAction *mnuTitle_, *mnuCara_, *mnuLoading_, *mnuPrg0_;
    std::vector<QAction*> mnuPrg_;
};

}  // namespace dorva
