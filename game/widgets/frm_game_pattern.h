#pragma once
// frmGamePattern: the window of one open game in a slot of the main window.
// It puts the game window's logic (GameWindow) and its widgets
// (GameWindowWidgets) together: the widgets' input goes to the logic, the
// logic draws through the widgets, and the client around it is reached
// through the GameHost it was given.

#include <memory>

#include "game/game_window.h"
#include "game/game_window_view.h"
#include "lobby/widgets/slot_windows.h"
#include "platform/timer.h"

namespace dorva {

class GameWindowWidgets;

class frmGamePattern final : public GameSlotWindow, private GameHost {
    Q_OBJECT
public:
    // `client` and `timers` must outlive the window.
    frmGamePattern(int slot, std::string gameId, GameHost& client, TimerFactory& timers,
                   QWidget* parent = nullptr);
    ~frmGamePattern() override;

    void Opened() override;
    void EnableRefresh() override;
    void ApplyAnswer(const std::string& reply) override;

    GameWindow& Logic() { return *logic_; }
    GameWindowWidgets& Widgets() { return *widgets_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // GameHost: the client's, except that a close the logic decides on
    // (a window left without a game) closes this window.
    std::string UserName() const override { return client_.UserName(); }
    void QueueRequest(const std::string& record, const std::string& taskName) override {
        client_.QueueRequest(record, taskName);
    }
    void SetGameButton(int slot, const QString& caption, std::optional<Colour> flash) override {
        client_.SetGameButton(slot, caption, flash);
    }
    void SetMenuText(int slot, const QString& text) override { client_.SetMenuText(slot, text); }
    bool SoundsOn() const override { return client_.SoundsOn(); }
    void PlaySoundFile(const std::string& path) override { client_.PlaySoundFile(path); }
    bool ShuttingDown() const override { return client_.ShuttingDown(); }
    void GameClosed(int slot) override;

    void Wire();

    GameHost& client_;
    GameWindowWidgets* widgets_;  // owned by the window
    std::unique_ptr<GameWindow> logic_;
    bool closing_ = false;
};

}  // namespace dorva
