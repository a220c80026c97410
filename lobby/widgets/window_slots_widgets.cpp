/*
 * Carries out WindowSlots' decisions with Qt widgets. Each used slot gets an Entry made of a
 * SlotButton in its bar, a QAction in the games or messages menu, and its child window in the MDI
 * area. WindowSlots calls in through the SlotsView methods. Clicks, menu choices, window
 * activation and closes flow back to it through Used, Closed and ChatActivated. Entries hold
 * QPointers, so a widget deleted elsewhere reads as nullptr. Slot numbers start at 1 and map to
 * array index slot - 1.
 */
#include "lobby/widgets/window_slots_widgets.h"

#include "serverlink/ports/window_text.h"

namespace dorva {

WindowSlotsWidgets::WindowSlotsWidgets(const SlotsFrame& frame, TimerFactory& timers, SlotsHooks hooks,
                                       GameWindowMaker makeGame, ChatWindowMaker makeChat)
    : frame_(frame),
      makeGame_(std::move(makeGame)),
      makeChat_(std::move(makeChat)),
      slots_(timers, *this, std::move(hooks)) {
    // "Soukromé zprávy" names a chat window by its partner; its activation
    // stops that button's flashing as a click on the button would.
    connect(frame_.area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // Any activation of a chat window, by the user or by the area itself, clears that slot's
        // flashing. A null window, sent when the area loses its active child, matches no entry.
        for (std::size_t i = 0; i < chats_.size(); ++i)
            if (window != nullptr && chats_[i].window == window)
                slots_.ChatActivated(static_cast<int>(i) + 1);
    });
}

WindowSlotsWidgets::Entry* WindowSlotsWidgets::EntryOf(SlotKind kind, int slot) {
    if (kind == SlotKind::kGame) {
        // Slot 0, or any number above the array size, yields nullptr, so each public accessor
        // treats an out-of-range slot like a free one.
        if (slot < 1 || slot > static_cast<int>(games_.size())) return nullptr;
        return &games_[static_cast<std::size_t>(slot) - 1];
    }
    if (slot < 1 || slot > static_cast<int>(chats_.size())) return nullptr;
    return &chats_[static_cast<std::size_t>(slot) - 1];
}

GameSlotWindow* WindowSlotsWidgets::GameForm(int slot) {
    Entry* entry = EntryOf(SlotKind::kGame, slot);
    // The static_cast depends on game entries holding only windows made by makeGame_, which
    // OpenGame stores there.
    return entry != nullptr ? static_cast<GameSlotWindow*>(entry->window.data()) : nullptr;
}

ChatSlotWindow* WindowSlotsWidgets::ChatForm(int slot) {
    Entry* entry = EntryOf(SlotKind::kChat, slot);
    return entry != nullptr ? static_cast<ChatSlotWindow*>(entry->window.data()) : nullptr;
}

SlotButton* WindowSlotsWidgets::Button(SlotKind kind, int slot) {
    Entry* entry = EntryOf(kind, slot);
    return entry != nullptr ? entry->button.data() : nullptr;
}

QAction* WindowSlotsWidgets::MenuItem(SlotKind kind, int slot) {
    Entry* entry = EntryOf(kind, slot);
    return entry != nullptr ? entry->item.data() : nullptr;
}

void WindowSlotsWidgets::SetGameCaption(int slot, const QString& caption) {
    SlotButton* button = Button(SlotKind::kGame, slot);
    if (button == nullptr) return;
    button->SetCaption(caption);
    // The narrow button may cut the state short; its whole text stays at hand.
    button->setToolTip(caption);
}

void WindowSlotsWidgets::SetGameMenuText(int slot, const QString& text) {
    if (QAction* item = MenuItem(SlotKind::kGame, slot)) item->setText(text);
}

void WindowSlotsWidgets::OpenGame(int slot, const std::string& gameId) {
    GameSlotWindow* window = makeGame_(slot, gameId);
    Open(SlotKind::kGame, slot, QStringLiteral("Hra se načítá..."), QStringLiteral("[hra se načítá]"),
         window);
    // The games menu appears with the first game; LayOut hides it again once the last game button
    // is gone.
    frame_.mnuGames->menuAction()->setVisible(true);
    window->showMaximized();
    // Opened runs only after showMaximized, so the game window starts its work already shown.
    window->Opened();
}

void WindowSlotsWidgets::OpenChat(int slot, const std::string& user) {
    const QString name = ToQString(user);
    frame_.mnuCara->setVisible(true);
    // Shown when the user first turns to it (its button, its menu item, or
    // being opened on purpose), so a message never takes the focus away.
    Open(SlotKind::kChat, slot, name, name, makeChat_(slot, user));
}

void WindowSlotsWidgets::Open(SlotKind kind, int slot, const QString& caption, const QString& item,
                              SlotWindow* window) {
    const bool game = kind == SlotKind::kGame;
    Entry& entry = *EntryOf(kind, slot);

    entry.button =
        new SlotButton(caption, NormalFace(), game ? frame_.gameButtonArea : frame_.chatButtonArea);
    entry.button->setFont(frame_.smallFont);
    // Game buttons are 171×31 and chat buttons 89×13. The widths come from WindowSlots, so the
    // spacing Sort computes matches the real buttons.
    entry.button->setFixedSize(game ? WindowSlots::kGameButtonWidth : WindowSlots::kChatButtonWidth,
                               game ? 31 : 13);
    connect(entry.button, &QPushButton::clicked, this, [this, kind, slot] { Used(kind, slot); });
    entry.button->show();

    // Menu items stand in slot order, as the buttons do.
    QMenu* menu = game ? frame_.mnuGames : frame_.mnuMsgs;
    entry.item = new QAction(item, menu);
    QAction* before = nullptr;
    const auto& entries = game ? std::span<Entry>(games_) : std::span<Entry>(chats_);
    // Searches the higher slots for the first one that has a menu item and inserts the new item
    // before it. Opening slot 2 while slots 1 and 3 are open puts the new item between them. With
    // no higher item, before stays nullptr and insertAction appends.
    for (std::size_t i = static_cast<std::size_t>(slot); i < entries.size() && before == nullptr; ++i)
        before = entries[i].item.data();
    menu->insertAction(before, entry.item);
    connect(entry.item, &QAction::triggered, this, [this, kind, slot] { Used(kind, slot); });

    entry.window = window;
    frame_.area->addSubWindow(window);
    // Only the kind is captured; the slot number arrives through the window's own Closed signal.
    connect(window, &SlotWindow::Closed, this, [this, kind](int closed) { Closed(kind, closed); });
}

void WindowSlotsWidgets::Used(SlotKind kind, int slot) {
    if (kind == SlotKind::kGame)
        slots_.GameButtonClicked(slot);
    else
        slots_.ChatButtonClicked(slot);
}

void WindowSlotsWidgets::Closed(SlotKind kind, int slot) {
    Entry* entry = EntryOf(kind, slot);
    if (entry == nullptr) return;
    // The closing window may still be inside a handler of its own: its
    // button and menu item go later, out of sight at once.
    if (entry->button) {
        entry->button->hide();
        entry->button->deleteLater();
    }
    if (entry->item) {
        (kind == SlotKind::kGame ? frame_.mnuGames : frame_.mnuMsgs)->removeAction(entry->item);
        entry->item->deleteLater();
    }
    *entry = Entry{};
    if (kind == SlotKind::kGame)
        slots_.GameClosed(slot);
    else
        slots_.ChatClosed(slot);
}

void WindowSlotsWidgets::Raise(SlotKind kind, int slot) {
    Entry* entry = EntryOf(kind, slot);
    if (entry == nullptr || !entry->window) return;
    SlotWindow* window = entry->window;
    // showNormal undoes the minimised state. show is still needed because SlotWindow::changeEvent
    // hid the window when it was minimised.
    if (window->isMinimized()) window->showNormal();
    window->show();
    frame_.area->setActiveSubWindow(window);
    window->raise();
}

bool WindowSlotsWidgets::Active(SlotKind kind, int slot) const {
    // A window not yet shown is not in front, even when the area has made
    // it its current one for want of another.
    const auto& entries =
        kind == SlotKind::kGame ? std::span<const Entry>(games_) : std::span<const Entry>(chats_);
    if (slot < 1 || slot > static_cast<int>(entries.size())) return false;
    const QMdiSubWindow* window = entries[static_cast<std::size_t>(slot) - 1].window;
    return window != nullptr && window->isVisible() && frame_.area->currentSubWindow() == window;
}

void WindowSlotsWidgets::PaintButton(SlotKind kind, int slot, std::optional<Colour> colour) {
    if (SlotButton* button = Button(kind, slot))
        button->SetFace(colour ? QColor(colour->red, colour->green, colour->blue) : QColor());
}

void WindowSlotsWidgets::LayOut(SlotKind kind, const std::vector<ButtonPlace>& places) {
    const bool game = kind == SlotKind::kGame;
    SlideBar* bar = game ? frame_.pctGames : frame_.pctMSGs;
    if (places.empty()) {
        bar->hide();
        if (game)
            frame_.mnuGames->menuAction()->setVisible(false);
        else
            frame_.mnuCara->setVisible(false);
        return;
    }
    for (const ButtonPlace& place : places) {
        SlotButton* button = Button(kind, place.slot);
        // Each button is centred vertically in the bar's full height; a slot without a button is
        // skipped.
        if (button != nullptr) button->move(place.left, (bar->FullSize() - button->height()) / 2);
    }
    bar->SetSize(bar->FullSize());
    bar->show();
}

}  // namespace dorva
