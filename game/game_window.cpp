#include "game/game_window.h"

#include <limits>
#include <string_view>

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "game/qref.h"
#include "serverlink/ports/window_text.h"
#include "serverlink/whole_number.h"

namespace dorva {

namespace {

// How much of the history must reappear in the server's for the board to
// count as the server's.
constexpr std::size_t kHistoryMatch = 10;

Seat OtherSeat(Seat seat) {
    return seat == Seat::kNoughts ? Seat::kCrosses : Seat::kNoughts;
}

// Names and the game's name as labels show them: control bytes as "?".
QString Shown(std::string_view cp1250) {
    return ToQString(PrintableCp1250(cp1250));
}

// A whole board in the server's spelling; anything else is drawn as far as
// it goes and then asked for again.
bool WholeGameString(std::string_view text) {
    return text.size() == kBoardCells && text.find_first_not_of(" XOxo21") == std::string_view::npos;
}

int ClampedInt(std::string_view text) {
    return static_cast<int>(
        WholeNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

GameWindow::GameWindow(int slot, GameWindowView& view, GameHost& host, TimerFactory& timers)
    : slot_(slot),
      view_(view),
      host_(host),
      tmrRefreshGame_(timers.CreateTimer()),
      tmrGL_(timers.CreateTimer()),
      tmrTmo_(timers.CreateTimer()) {
    tmrRefreshGame_->onTick = [this] { RefreshTick(); };
    tmrGL_->SetInterval(kLoadWatchInterval);
    tmrGL_->onTick = [this] {
        if (!gameLoaded_) RefreshTick();
    };
    tmrGL_->SetEnabled(true);
    tmrTmo_->SetInterval(kCountdownInterval);
    tmrTmo_->onTick = [this] { TimeOut(remainingSeconds_ - 1); };
}

GameWindow::~GameWindow() = default;

void GameWindow::Open(const std::string& gameId) {
    board_.SetGameString("");
    gameId_ = gameId;
    view_.SetCaption(QStringLiteral("Načítání hry..."));
    view_.SetStateLine(QStringLiteral("Načítání ze serveru..."), Colour{0, 0, 0}, false);
    for (const Seat seat : {Seat::kNoughts, Seat::kCrosses}) view_.ShowSelect(seat, false);
    view_.ShowGetUp(false);
    view_.SetStartBox(startBox_);
    view_.ShowTimeLimitPicture(false);
    view_.ShowTimeLimitLine(false);
    tmrRefreshGame_->SetEnabled(false);
    tmrRefreshGame_->SetInterval(kOpenInterval);
    tmrRefreshGame_->SetEnabled(true);
}

void GameWindow::Close() {
    if (closed_) return;
    closed_ = true;
    for (Timer* timer : {tmrRefreshGame_.get(), tmrGL_.get(), tmrTmo_.get()}) timer->SetEnabled(false);
    if (!gameId_.empty() && !host_.ShuttingDown()) {
        const std::string task = SlotTaskName(cmd::kLeaveGame, slot_);
        host_.QueueRequest(MakeTag(key::kCommand, task) + MakeTag(key::kGameId, gameId_), task);
    }
    gameLoaded_ = false;
    // Last: the host may take the window down once its slot is free.
    host_.GameClosed(slot_);
}

void GameWindow::EnableRefresh() {
    if (!closed_) tmrRefreshGame_->SetEnabled(true);
}

int GameWindow::RefreshNumber() const {
    return static_cast<int>(WholeNumber(refreshSetting_, 0, std::numeric_limits<int>::max()));
}

void GameWindow::RefreshTick() {
    if (closed_) return;
    if (gameId_.empty()) {
        Close();
        return;
    }
    if (RefreshNumber() == 0) refreshSetting_ = kDefaultRefresh;
    tmrRefreshGame_->SetInterval(Running(gameState_) ? kRunningInterval : RefreshNumber());
    // Off until this request's reply or failure has been handled.
    tmrRefreshGame_->SetEnabled(false);
    host_.QueueRequest(RefreshRequest(), SlotTaskName(cmd::kRefreshGame, slot_));
}

std::string GameWindow::RefreshRequest() {
    std::string record = MakeTag(key::kCommand, SlotTaskName(cmd::kRefreshGame, slot_));
    record += MakeTag(key::kGameId, gameId_);
    record += MakeTag(key::kBoardNumber, gameNum_);
    // The chat version's last character tells the server which chat is shown.
    record +=
        MakeTag(key::kChatMark, chatId_.empty() ? std::string(" ") : chatId_.substr(chatId_.size() - 1));
    if (!gameLoaded_) record += MakeTag(key::kFirstRefresh, value::kFlagOn);
    // A time limit, a chat line and a seat go out once; lost if this request fails.
    if (timeLimitRequest_) {
        record += MakeTag(key::kTimeout, value::kStartLimit);
        timeLimitRequest_ = false;
    }
    if (!outgoingChat_.empty()) {
        record += MakeTag(key::kChat, outgoingChat_);
        outgoingChat_.clear();
    }
    if (!seatRequest_.empty()) {
        record += MakeTag(key::kSeat, seatRequest_);
        seatRequest_.clear();
    }
    // The agreement and the move go out with every request until a reply
    // settles them.
    if (startBox_.ticked) {
        record += MakeTag(key::kStart, value::kFlagOn);
        if (startBox_.enabled) {
            startBox_.enabled = false;
            view_.SetStartBox(startBox_);
        }
    }
    if (pickSymbol_ > 0) record += MakeTag(key::kMove, std::to_string(pickSymbol_));
    return record;
}

void GameWindow::ApplyAnswer(const std::string& reply) {
    if (closed_) return;
    gameLoaded_ = true;
    // Loaded for good (only closing unloads): the watchdog has nothing left to do.
    tmrGL_->SetEnabled(false);
    const Qref qref = ReadQref(GetTag(reply, key::kGameState));
    bool damaged = !qref.intact;

    const std::string history = GetTag(reply, key::kLastMoves);
    if (const std::string gameString = GetTag(reply, key::kGameString); !gameString.empty()) {
        damaged = damaged || !WholeGameString(gameString);
        board_.SetGameString(gameString);
        board_.SetGStr(history.substr(0, GameBoard::kHistoryLength));
    }
    const std::string timeLeft = GetTag(reply, key::kTimeLeft);
    TimeOut(timeLeft.empty() ? -1 : ClampedInt(timeLeft));
    if (std::string number = GetTag(reply, key::kGameNumber); !number.empty()) gameNum_ = std::move(number);
    if (const std::string name = GetTag(reply, key::kGameTitle); !name.empty()) SetGameName(name);

    // The move that ends a game still arrives while the window's state is
    // running; in the waiting states the last move is not placed again.
    if (qref.lastMove > 0 && (Running(gameState_) || Running(qref.state))) {
        const Cell cell = CellOf(qref.lastMove);
        board_.PlaceSymbol(qref.symbol, cell.x, cell.y, GameBoard::kServerMove);
        pickSymbol_ = 0;
    }

    view_.EnableSend(true);
    if (const std::string chat = GetTag(reply, key::kChat); !chat.empty())
        SetChat(chat, GetTag(reply, key::kChatId));

    const auto seated = [&](SeatHolder holder, std::string_view nameKey) {
        if (holder == SeatHolder::kUser) return host_.UserName();
        if (holder == SeatHolder::kOther) return GetTag(reply, nameKey);
        return std::string();
    };
    SetKolecka(seated(qref.noughts, key::kNoughtsName));
    SetKrizky(seated(qref.crosses, key::kCrossesName));
    SetGameState(qref.state);

    // A board that the server's history does not confirm (or one that came
    // damaged) is asked for whole: N = 0 makes the server send it.
    const std::string_view recent = std::string_view(board_.GStr()).substr(0, kHistoryMatch);
    if (damaged || history.empty() || history.find(recent) == std::string::npos) gameNum_ = "0";
}

bool GameWindow::Holds(Seat seat) const {
    const std::string user = host_.UserName();
    return !user.empty() && user == (seat == Seat::kNoughts ? kolecka_ : krizky_);
}

Role GameWindow::UserRole() const {
    if (Holds(Seat::kNoughts)) return Role::kNoughts;
    if (Holds(Seat::kCrosses)) return Role::kCrosses;
    return Role::kOnlooker;
}

void GameWindow::SetKolecka(const std::string& name) {
    AssignSeat(Seat::kNoughts, name);
}

void GameWindow::SetKrizky(const std::string& name) {
    AssignSeat(Seat::kCrosses, name);
}

void GameWindow::AssignSeat(Seat seat, const std::string& name) {
    const Seat other = OtherSeat(seat);
    SeatName(seat) = name;
    const bool holdsOther = Holds(other);
    if (name.empty()) {
        view_.SetSeatLabel(seat, QStringLiteral("NIKDO"));
        if (holdsOther) {
            view_.ShowSelect(seat, false);
            view_.ShowSelect(other, false);
            return;
        }
        if (seatRequest_.empty()) {
            view_.ShowSelect(seat, true);
            if (SeatName(other).empty()) view_.ShowSelect(other, true);
        }
        // Seated nowhere (the server may have freed the seat): nothing to leave.
        view_.ShowGetUp(false);
        return;
    }
    view_.SetSeatLabel(seat, Shown(name));
    view_.ShowSelect(seat, false);
    if (Holds(seat)) {
        view_.ShowSelect(other, false);
        if (seatRequest_.empty()) view_.MoveGetUp(seat);
        view_.ShowGetUp(seatRequest_.empty() && !Running(gameState_));
    } else if (!holdsOther) {
        view_.ShowGetUp(false);
    }
}

void GameWindow::SetGameState(int value) {
    gameState_ = value;
    const bool limitRuns = remainingSeconds_ >= 0;
    view_.ShowTimeLimitLine(limitRuns && value >= 1 && value <= 3);
    const StateEffects effects =
        EffectsOfState(value, UserRole(), startBox_, remainingSeconds_, pickSymbol_ != 0);
    if (effects.line) view_.SetStateLine(effects.line->text, effects.line->colour, effects.line->bold);
    if (effects.button) SetButton(effects.button->text, effects.button->flash);
    if (effects.naTahu) naTahu_ = *effects.naTahu;
    if (effects.picture) view_.ShowTimeLimitPicture(*effects.picture);
    if (effects.box != startBox_) {
        startBox_ = effects.box;
        view_.SetStartBox(startBox_);
    }
    if (effects.hideGetUp) view_.ShowGetUp(false);

    // Once when the user's turn begins, not at every refresh of the same turn.
    if (naTahu_ && !naposledNaTahu_ && host_.SoundsOn()) host_.PlaySoundFile(kTurnSound);
    naposledNaTahu_ = naTahu_;
}

void GameWindow::SetGameName(const std::string& name) {
    gameName_ = name;
    view_.SetCaption(QStringLiteral("Hra: ") + Shown(name));
    host_.SetMenuText(slot_, Shown(name));
}

void GameWindow::SetButton(const QString& text, std::optional<Colour> barva) {
    QString caption = Shown(gameName_);
    if (Holds(Seat::kNoughts)) {
        caption += QStringLiteral(" (O)");
    } else if (Holds(Seat::kCrosses)) {
        caption += QStringLiteral(" (X)");
    }
    caption += QStringLiteral("\r\n:: ") + text + QStringLiteral(" ::");
    host_.SetGameButton(slot_, caption, barva);
}

void GameWindow::SelectSeat(Seat seat) {
    seatRequest_ = seat == Seat::kNoughts ? "O" : "X";
    view_.ShowSelect(Seat::kNoughts, false);
    view_.ShowSelect(Seat::kCrosses, false);
}

void GameWindow::GetUp() {
    seatRequest_ = " ";
    view_.ShowGetUp(false);
}

void GameWindow::SetStartTicked(bool ticked) {
    // The box already shows the tick; it is only remembered for the requests.
    startBox_.ticked = ticked;
}

void GameWindow::MouseMove(Cell cell) {
    if (!naTahu_ || board_.FieldStatus(cell.x, cell.y) != kEmptyField) {
        view_.ShowHover(std::nullopt, Preview::kNone);
        return;
    }
    Preview preview = Preview::kNone;
    if (Holds(Seat::kCrosses)) {
        preview = Preview::kCross;
    } else if (Holds(Seat::kNoughts)) {
        preview = Preview::kNought;
    }
    view_.ShowHover(cell, preview);
}

void GameWindow::MouseRelease(Cell cell) {
    if (closed_ || !naTahu_ || board_.FieldStatus(cell.x, cell.y) != kEmptyField) return;
    pickSymbol_ = PositionOf(cell);
    tmrRefreshGame_->SetEnabled(false);
    tmrRefreshGame_->SetInterval(kMoveInterval);
    tmrRefreshGame_->SetEnabled(true);
    // One move per turn: the board closes until a reply reports it.
    naTahu_ = false;
}

void GameWindow::TimeOut(int sekundy) {
    if (sekundy >= 0) {
        tmrTmo_->SetEnabled(true);  // a running countdown keeps its rhythm
        view_.SetTimeLimitLine(QStringLiteral("Zbývající čas na tah: %1s").arg(sekundy));
        if (naTahu_) {
            const ButtonFace face = CountdownButton(sekundy);
            SetButton(face.text, face.flash);
        }
    } else {
        view_.ShowTimeLimitLine(false);
        tmrTmo_->SetEnabled(false);
    }
    remainingSeconds_ = sekundy;
}

void GameWindow::AskTimeLimit() {
    timeLimitRequest_ = true;
    view_.ShowTimeLimitPicture(false);
    view_.SetTimeLimitLine(QStringLiteral("Spouští se odpočet..."));
    view_.ShowTimeLimitLine(true);
}

void GameWindow::SendChat(const std::string& text) {
    // One line at a time: the button stays off until a reply comes.
    if (!outgoingChat_.empty()) return;
    outgoingChat_ = text;
    view_.ClearChatInput();
    view_.EnableSend(false);
}

void GameWindow::SetChat(const std::string& chat, const std::string& chatId) {
    view_.SetChatText(ToQString(chat));
    chatId_ = chatId;
}

}  // namespace dorva
