#pragma once
// The window slots in the main window: a button per open window in the
// open-games or private-chat bar, an item per open window in the "Hry" or
// "Soukromé zprávy" menu, and the child windows themselves. WindowSlots
// decides; this class builds, places and paints what it decides.

#include <QObject>
#include <QPointer>
#include <array>
#include <span>

#include "lobby/widgets/frm_h.h"
#include "lobby/widgets/slot_button.h"
#include "lobby/widgets/slot_windows.h"
#include "lobby/window_slots.h"
#include "serverlink/ports/window_slots_port.h"

namespace dorva {

class WindowSlotsWidgets final : public QObject, public WindowSlotsPort, private SlotsView {
    Q_OBJECT
public:
    // The buttons' usual face.
    static QColor NormalFace() { return {214, 220, 230}; }

    // The frame's widgets must outlive this object.
    WindowSlotsWidgets(const SlotsFrame& frame, TimerFactory& timers, SlotsHooks hooks,
                       GameWindowMaker makeGame, ChatWindowMaker makeChat);

    int ShowChat(const std::string& user, bool forced) override { return slots_.ShowChat(user, forced); }
    void ShowGame(const std::string& gameId) override { slots_.ShowGame(gameId); }
    int GameCount() const override { return slots_.GameCount(); }
    GamePort* GameWindow(int slot) override { return GameForm(slot); }
    ChatPort* ChatWindow(int slot) override { return ChatForm(slot); }

    WindowSlots& Slots() { return slots_; }
    // The slot's window, button and menu item; nullptr when the slot is free.
    GameSlotWindow* GameForm(int slot);
    ChatSlotWindow* ChatForm(int slot);
    SlotButton* Button(SlotKind kind, int slot);
    QAction* MenuItem(SlotKind kind, int slot);
    // The game window's button caption and its menu item's text.
    void SetGameCaption(int slot, const QString& caption);
    void SetGameMenuText(int slot, const QString& text);

private:
    struct Entry {
        QPointer<SlotWindow> window;
        QPointer<SlotButton> button;
        QPointer<QAction> item;
    };

    void OpenGame(int slot, const std::string& gameId) override;
    void OpenChat(int slot, const std::string& user) override;
    void Raise(SlotKind kind, int slot) override;
    bool Active(SlotKind kind, int slot) const override;
    void PaintButton(SlotKind kind, int slot, std::optional<Colour> colour) override;
    void LayOut(SlotKind kind, const std::vector<ButtonPlace>& places) override;

    Entry* EntryOf(SlotKind kind, int slot);
    // Button, menu item and window of a slot; the window is shown by the caller.
    void Open(SlotKind kind, int slot, const QString& caption, const QString& item, SlotWindow* window);
    void Closed(SlotKind kind, int slot);
    void Used(SlotKind kind, int slot);

    SlotsFrame frame_;
    GameWindowMaker makeGame_;
    ChatWindowMaker makeChat_;
    WindowSlots slots_;
    std::array<Entry, WindowSlots::kGameLimit> games_;
    std::array<Entry, WindowSlots::kChatLimit> chats_;
};

}  // namespace dorva
