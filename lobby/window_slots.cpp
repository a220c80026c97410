/*
 * Keeps the bookkeeping behind the game and chat slots. Two SlotTables record which slots are
 * used, by which game ID or partner, and each button's flag and lit state. Requests update the
 * tables first, then tell the SlotsView what to create, raise, paint or lay out. Two timers toggle
 * the flagged buttons every kFlashInterval. StartFlashTimers starts them, and they stop themselves
 * once nothing is flagged.
 */
#include "lobby/window_slots.h"

#include <algorithm>

namespace dorva {

// The scan runs up from slot 1, so the lowest free number wins: with slots 1 and 3 used, it
// returns 2.
int SlotTable::FindFree() const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i].used) return static_cast<int>(i) + 1;
    return 0;
}

int SlotTable::Count() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const SlotState& s) { return s.used; }));
}

// Free slots are skipped, so only an open window's identity can match.
int SlotTable::Find(const std::string& id) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].id == id) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<int> SlotTable::Used() const {
    std::vector<int> used;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) used.push_back(static_cast<int>(i) + 1);
    return used;
}

bool SlotTable::AnyFlagged() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const SlotState& s) { return s.used && s.flagged; });
}

SlotState* SlotTable::At(int slot) {
    if (slot < 1 || slot > Limit()) return nullptr;
    return &slots_[static_cast<std::size_t>(slot) - 1];
}

const SlotState* SlotTable::At(int slot) const {
    if (slot < 1 || slot > Limit()) return nullptr;
    return &slots_[static_cast<std::size_t>(slot) - 1];
}

WindowSlots::WindowSlots(TimerFactory& timers, SlotsView& view, SlotsHooks hooks)
    : view_(view),
      hooks_(std::move(hooks)),
      tmrFlash_(timers.CreateTimer()),
      tmrFlashGame_(timers.CreateTimer()) {
    tmrFlash_->SetInterval(kFlashInterval);
    tmrFlashGame_->SetInterval(kFlashInterval);
    tmrFlash_->onTick = [this] { FlashChatTick(); };
    tmrFlashGame_->onTick = [this] { FlashGameTick(); };
}

void WindowSlots::ShowGame(const std::string& gameId) {
    if (const int open = games_.Find(gameId)) {
        view_.Raise(SlotKind::kGame, open);
        return;
    }
    const int slot = games_.FindFree();
    if (slot == 0) {
        if (hooks_.showError)
            hooks_.showError(QStringLiteral("Maximální počet současně otevřených her je %1").arg(kGameLimit));
        return;
    }
    *games_.At(slot) = SlotState{true, gameId};
    view_.OpenGame(slot, gameId);
    SortGameButtons();
}

int WindowSlots::ShowChat(const std::string& user, bool forced) {
    int slot = chats_.Find(user);
    // Each message that arrives while the user is away starts the tray blinking, whether or not
    // its chat is already open.
    if (Away()) TrayFlash(true);
    if (slot != 0) {
        if (!view_.Active(SlotKind::kChat, slot)) FlagChat(slot);
        if (forced) view_.Raise(SlotKind::kChat, slot);
        return slot;
    }
    slot = chats_.FindFree();
    if (slot == 0) {
        if (hooks_.showError)
            hooks_.showError(
                QStringLiteral("Maximální počet současně otevřených soukromých chatů je %1").arg(kChatLimit));
        return 0;
    }
    // The hook runs only when a new window is opened, and not when every chat slot is full.
    if (hooks_.chatOpened) hooks_.chatOpened();
    *chats_.At(slot) = SlotState{true, user};
    view_.OpenChat(slot, user);
    SortMsgButtons();
    // Right after OpenChat the window is not yet shown, so Active is false and the button is
    // flagged. When forced, Raise then activates the window, and the area's activation signal
    // unflags it again.
    if (!view_.Active(SlotKind::kChat, slot)) FlagChat(slot);
    if (forced) view_.Raise(SlotKind::kChat, slot);
    return slot;
}

void WindowSlots::GameButtonClicked(int slot) {
    // Clicks on free or out-of-range slots are ignored before Raise and Unflag touch the slot.
    if (games_.At(slot) == nullptr || !games_.At(slot)->used) return;
    view_.Raise(SlotKind::kGame, slot);
    Unflag(SlotKind::kGame, slot);
}

void WindowSlots::ChatButtonClicked(int slot) {
    if (chats_.At(slot) == nullptr || !chats_.At(slot)->used) return;
    view_.Raise(SlotKind::kChat, slot);
    ChatActivated(slot);
}

void WindowSlots::ChatActivated(int slot) {
    if (chats_.At(slot) == nullptr || !chats_.At(slot)->used) return;
    Unflag(SlotKind::kChat, slot);
    TrayFlash(false);
}

void WindowSlots::FlashGame(int slot, Colour colour) {
    SlotState* state = games_.At(slot);
    if (state == nullptr || !state->used) return;
    state->flagged = true;
    state->flashColour = colour;
    tmrFlashGame_->SetEnabled(true);
}

void WindowSlots::SetGameButton(int slot, std::optional<Colour> flash) {
    SlotState* state = games_.At(slot);
    if (state == nullptr || !state->used) return;
    // A colour takes effect only while the game window is not active. Otherwise, as when no colour
    // is given, the button goes back to its normal face and stops flashing.
    if (flash && !view_.Active(SlotKind::kGame, slot)) {
        FlashGame(slot, *flash);
        // The flash colour is painted at once and marked lit, so the next timer tick turns it off
        // first.
        state->lit = true;
        view_.PaintButton(SlotKind::kGame, slot, *flash);
    } else {
        Unflag(SlotKind::kGame, slot);
    }
}

void WindowSlots::GameClosed(int slot) {
    if (SlotState* state = games_.At(slot)) *state = SlotState{};
    SortGameButtons();
}

void WindowSlots::ChatClosed(int slot) {
    if (SlotState* state = chats_.At(slot)) *state = SlotState{};
    SortMsgButtons();
}

void WindowSlots::SortGameButtons() {
    Sort(SlotKind::kGame);
}

void WindowSlots::SortMsgButtons() {
    Sort(SlotKind::kChat);
}

void WindowSlots::ResumeFlashing() {
    StartFlashTimers();
}

void WindowSlots::Sort(SlotKind kind) {
    const int width = kind == SlotKind::kGame ? kGameButtonWidth : kChatButtonWidth;
    std::vector<ButtonPlace> places;
    int x = 0;
    for (const int slot : Table(kind).Used()) {
        // Buttons are packed left to right in slot order with kButtonGap between them: with game
        // slots 1 and 3 open, their left edges are 0 and 173.
        places.push_back({slot, x});
        x += width + kButtonGap;
    }
    view_.LayOut(kind, places);
    if (places.empty()) {
        (kind == SlotKind::kGame ? tmrFlashGame_ : tmrFlash_)->SetEnabled(false);
        return;
    }
    StartFlashTimers();
}

void WindowSlots::Unflag(SlotKind kind, int slot) {
    SlotState* state = Table(kind).At(slot);
    state->flagged = false;
    state->lit = false;
    view_.PaintButton(kind, slot, std::nullopt);
}

void WindowSlots::FlagChat(int slot) {
    chats_.At(slot)->flagged = true;
    StartFlashTimers();
}

// The flash timers run only while a button is flagged, so an idle lobby
// wakes nobody; the chat buttons stand still while the user is away.
void WindowSlots::StartFlashTimers() {
    if (games_.AnyFlagged()) tmrFlashGame_->SetEnabled(true);
    if (chats_.AnyFlagged() && !Away()) tmrFlash_->SetEnabled(true);
}

void WindowSlots::FlashGameTick() {
    for (const int slot : games_.Used()) {
        SlotState& state = *games_.At(slot);
        if (!state.flagged) continue;
        state.lit = !state.lit;
        view_.PaintButton(SlotKind::kGame, slot, state.lit ? std::optional(state.flashColour) : std::nullopt);
    }
    // Checked after the loop, so the game timer stops itself once every flag has been cleared.
    if (!games_.AnyFlagged()) tmrFlashGame_->SetEnabled(false);
}

void WindowSlots::FlashChatTick() {
    // In away mode the timer is disabled, but this tick still toggles the buttons once.
    // ResumeFlashing restarts the timer later if a chat is still flagged.
    if (Away()) tmrFlash_->SetEnabled(false);
    for (const int slot : chats_.Used()) {
        SlotState& state = *chats_.At(slot);
        if (!state.flagged) continue;
        state.lit = !state.lit;
        view_.PaintButton(SlotKind::kChat, slot, state.lit ? std::optional(kChatFlashColour) : std::nullopt);
    }
    if (chats_.AnyFlagged()) {
        // The trayFlash hook is called again only when trayFlashing does not report the tray as
        // already blinking.
        if (!(hooks_.trayFlashing && hooks_.trayFlashing())) TrayFlash(true);
    } else {
        TrayFlash(false);
        tmrFlash_->SetEnabled(false);
    }
}

}  // namespace dorva
