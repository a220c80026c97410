#pragma once
// The child windows that live in the main window's slots: a game window
// (frmGamePattern, made by the game subsystem) or a private chat window
// (frmChatPattern, made by the chat subsystem). Each knows its slot (`MyIndex`) and what it shows (`GameID`
// or `ChatUser`) and says when it closes, so the main window frees the slot.

#include <QMdiSubWindow>
#include <functional>
#include <string>

#include "serverlink/ports/window_slots_port.h"

namespace dorva {

class SlotWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    int MyIndex() const { return myIndex_; }

signals:
    // The window is closing; its slot is free from now on.
    void Closed(int slot);

protected:
    SlotWindow(int slot, const QString& accessibleName, QWidget* parent);
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int myIndex_;
};

// A game window as the slots know it; the game subsystem fills it.
class GameSlotWindow : public SlotWindow, public GamePort {
    Q_OBJECT
public:
    // The size when not maximised.
    static constexpr int kWidth = 661;
    static constexpr int kHeight = 477;

    // The game it was opened for.
    const std::string& GameID() const { return gameId_; }

    // The window is open and shown: its refresh loop begins.
    virtual void Opened() = 0;

protected:
    GameSlotWindow(int slot, std::string gameId, QWidget* parent);

private:
    std::string gameId_;
};

// Makes the window of a game in a slot, not yet shown.
using GameWindowMaker = std::function<GameSlotWindow*(int slot, const std::string& gameId)>;

// A private chat window as the slots know it; the chat subsystem fills it.
class ChatSlotWindow : public SlotWindow, public ChatPort {
    Q_OBJECT
public:
    // The window is never smaller.
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 300;

    // The partner, exactly as the window was opened for.
    virtual const std::string& ChatUser() const = 0;

protected:
    ChatSlotWindow(int slot, const std::string& user, QWidget* parent);
};

// Makes the chat window of a slot for a partner, not yet shown.
using ChatWindowMaker = std::function<ChatSlotWindow*(int slot, const std::string& user)>;

}  // namespace dorva
