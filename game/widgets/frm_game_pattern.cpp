/*
 * Joins one game's logic to its widgets inside a slot window. The constructor makes the widgets,
 * gives them and the window itself (as GameHost) to a new GameWindow, makes the board widget the
 * observer of the logic's board, and connects widget signals to logic calls. Open, refresh and
 * server answers from the slot window go straight to the logic. A close goes through closeEvent,
 * which marks the window as closing and tells the logic before the base class closes it; a close
 * the logic asks for is queued.
 */
#include "game/widgets/frm_game_pattern.h"

#include <QCloseEvent>
#include <QMetaObject>

#include "game/widgets/board_view.h"
#include "game/widgets/game_chat_area.h"
#include "game/widgets/game_status_box.h"
#include "game/widgets/game_window_widgets.h"
#include "serverlink/ports/window_text.h"

namespace dorva {

// Members are built in declaration order, so widgets_ exists before logic_ takes *widgets_. The
// logic gets this window's own GameHost, not `client`, so its GameClosed calls reach this window.
frmGamePattern::frmGamePattern(int slot, std::string gameId, GameHost& client, TimerFactory& timers,
                               QWidget* parent)
    : GameSlotWindow(slot, std::move(gameId), parent),
      client_(client),
      widgets_(new GameWindowWidgets),
      logic_(std::make_unique<GameWindow>(slot, *widgets_, static_cast<GameHost&>(*this), timers)) {
    // From here the window owns the widgets.
    setWidget(widgets_);
    // Board changes in the logic are drawn by the board view from now on.
    logic_->Board().SetObserver(&widgets_->Board());
    Wire();
}

// The logic goes first: it draws through the widgets, which the window's
// children still are until the base class takes them down.
frmGamePattern::~frmGamePattern() {
    // The board stops reporting to the view before the logic and its board are destroyed.
    logic_->Board().SetObserver(nullptr);
    logic_.reset();
}

void frmGamePattern::Wire() {
    // The lambdas hold this reference, which stays valid only while logic_ lives.
    GameWindow& logic = *logic_;
    connect(widgets_, &GameWindowWidgets::CaptionChanged, this, &QWidget::setWindowTitle);
    connect(&widgets_->Board(), &BoardView::CellHovered, this,
            [&logic](Cell cell) { logic.MouseMove(cell); });
    connect(&widgets_->Board(), &BoardView::CellReleased, this,
            [&logic](Cell cell) { logic.MouseRelease(cell); });
    GameStatusBox& status = widgets_->StatusBox();
    connect(&status, &GameStatusBox::SelectClicked, this, [&logic](Seat seat) { logic.SelectSeat(seat); });
    connect(&status, &GameStatusBox::GetUpClicked, this, [&logic] { logic.GetUp(); });
    connect(&status, &GameStatusBox::StartToggled, this,
            [&logic](bool ticked) { logic.SetStartTicked(ticked); });
    connect(&status, &GameStatusBox::TimeLimitClicked, this, [&logic] { logic.AskTimeLimit(); });
    connect(&widgets_->Chat(), &GameChatArea::SendClicked, this,
            [&logic](const QString& text) { logic.SendChat(FromQString(text)); });
}

void frmGamePattern::Opened() {
    logic_->Open(GameID());
}

void frmGamePattern::EnableRefresh() {
    logic_->EnableRefresh();
}

void frmGamePattern::ApplyAnswer(const std::string& reply) {
    logic_->ApplyAnswer(reply);
}

void frmGamePattern::closeEvent(QCloseEvent* event) {
    // Set before Close(), so a GameClosed that the logic calls from inside Close() queues no
    // second close.
    closing_ = true;
    logic_->Close();
    GameSlotWindow::closeEvent(event);
}

// The logic may decide this inside one of its own timer ticks: the window
// closes once that tick has returned.
void frmGamePattern::GameClosed(int) {
    if (!closing_) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace dorva
