/*
 * Keeps every known user name as one text of ">name<" items, with an upper-cased copy beside it so
 * that searches ignore letter case. The text is loaded from and saved to the store under three
 * keys. AddKnownUser grows both copies and the count of downloaded names. The send-to box is
 * filled on a timer by a three-state machine (start, filling, done) that takes up to 51 steps per
 * tick. Every change to the total or downloaded counts goes through CountCheck, which decides
 * whether the "not up to date" warning and the refresh link are shown.
 */
#include "lobby/user_directory.h"

#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "serverlink/request_context.h"
#include "serverlink/whole_number.h"

namespace dorva {

namespace {

// The brackets make each name its own item, so searching for ">ab<" cannot match inside ">xaby<".
std::string Item(std::string_view name) {
    std::string item;
    item.reserve(name.size() + 2);
    item.append(">").append(name).append("<");
    return item;
}

// A name that would break the ">" + name + "<" items of the directory text.
bool Storable(std::string_view name) {
    return !name.empty() && name.find_first_of("<>") == std::string_view::npos;
}

}  // namespace

// Trace for ">ab<>c<" starting at 0: the first call takes ">ab<", returns "ab" and sets at to 4.
// The second returns "c" and sets at to 7. The third finds no "<", sets at to 7 and returns
// nothing.
std::optional<std::string> NextDirectoryItem(std::string_view text, std::size_t& at) {
    const std::size_t end = text.find('<', at);
    if (end == std::string_view::npos) {
        at = text.size();
        return std::nullopt;
    }
    const std::string_view piece = text.substr(at, end + 1 - at);
    at = end + 1;
    if (piece.size() < 2) return std::string();
    return std::string(piece.substr(1, piece.size() - 2));
}

UserDirectory::UserDirectory(DbStore& store, std::string file, TaskQueue& queue,
                             const RequestContext& session, TimerFactory& timers)
    : store_(store), file_(std::move(file)), queue_(queue), session_(session), tmrAL_(timers.CreateTimer()) {
    // The timer is owned through tmrAL_, so it is destroyed together with this object and its
    // callback never outlives `this`.
    tmrAL_->onTick = [this] { Tick(); };
}

void UserDirectory::SetView(SendToView* view) {
    view_ = view;
    if (view_ == nullptr) return;
    // Replays the current counts, warning and link state, so a view attached late shows the same
    // state as one attached from the start.
    view_->ShowCounts(total_, downloaded_);
    view_->SetWarningVisible(warning_);
    view_->SetRefreshEnabled(refreshEnabled_);
}

void UserDirectory::LoadUserDirectory() {
    knownUsers_ = store_.DbRead(setting::kKnownUsers, {}, file_);
    // The marked text is dropped only in memory. Returning early also skips EnsureLoaded, so the
    // dialog is not filled at load time.
    if (knownUsers_.find(kInvalidMarker) != std::string::npos) {
        // The file keeps the marked text until the next save overwrites it.
        usersTotal_ = 0;
        usersDownloaded_ = 0;
        knownUsers_.clear();
        knownUpper_.clear();
        return;
    }
    knownUpper_ = UpperCp1250(knownUsers_);
    usersTotal_ = WholeNumber(store_.DbRead(setting::kUsersTotal, "0", file_));
    usersDownloaded_ = WholeNumber(store_.DbRead(setting::kUsersDownloaded, "0", file_));
    EnsureLoaded();
    SetDownloaded(usersDownloaded_);
}

std::error_code UserDirectory::Save() {
    // All three keys go in one write, so the list and its counts are stored together.
    return store_.DbWriteMany({{setting::kKnownUsers, knownUsers_},
                               {setting::kUsersDownloaded, std::to_string(usersDownloaded_)},
                               {setting::kUsersTotal, std::to_string(usersTotal_)}},
                              file_);
}

void UserDirectory::SaveUserDirectory() {
    // The directory is a cache: what a failed write loses, the next save
    // (at the latest when the main window closes) or a later download brings back.
    (void)Save();
}

bool UserDirectory::Offered(std::string_view name) const {
    return offeredUpper_.find(UpperCp1250(Item(name))) != std::string::npos;
}

void UserDirectory::AddKnownUser(const std::string& name) {
    if (!Storable(name)) return;
    const std::string item = Item(name);
    const std::string upper = UpperCp1250(item);
    // A name already known in any letter case is ignored, so neither count grows for a repeat.
    if (knownUpper_.find(upper) != std::string::npos) return;
    offeredUsers_ += item;
    offeredUpper_ += upper;
    knownUsers_ += item;
    knownUpper_ += upper;
    ++usersDownloaded_;
    EnsureLoaded();
    SetDownloaded(usersDownloaded_);
    // The own name is still stored and counted, but it is never offered as a recipient.
    if (!IsOwnName(name)) AddToBox(name);
}

void UserDirectory::SetServerUserCount(long long count) {
    // The dialog is brought to life first, so the fill starts before the new total is compared
    // with the downloaded count.
    EnsureLoaded();
    SetTotal(count);
}

void UserDirectory::UpdateList() {
    loaded_ = true;
    StartFill();
}

void UserDirectory::UpdateUC() {
    queue_.QueueRequest(MakeTag(key::kCommand, cmd::kUserCount), true, cmd::kUserCount);
}

void UserDirectory::ListDownload() {
    // Sends the stored total as "LAST". This is usersTotal_, not the dialog's displayed total.
    queue_.QueueRequest(AddParam(MakeTag(key::kCommand, cmd::kUserList), key::kLast, usersTotal_), true,
                        cmd::kUserList);
}

void UserDirectory::OpenDialog() {
    EnsureLoaded();
    // The box is refilled only when it is empty. The user count is requested on every opening.
    if (boxCount_ == 0) UpdateList();
    UpdateUC();
}

void UserDirectory::RefreshClicked() {
    // The link stays off until the download's reply and the next fill's end decide again.
    SetRefresh(false);
    ListDownload();
}

void UserDirectory::EnsureLoaded() {
    if (!loaded_) UpdateList();
}

void UserDirectory::StartFill() {
    // Restarting resets the state to kStart even in the middle of a fill, so the box is cleared
    // and rebuilt from the start of the directory.
    fillState_ = Fill::kStart;
    tmrAL_->SetInterval(1);
    tmrAL_->SetEnabled(true);
}

void UserDirectory::Tick() {
    for (int step = 0; step < kStepsPerTick; ++step)
        if (!Step()) return;
}

bool UserDirectory::Step() {
    switch (fillState_) {
        case Fill::kStart:
            // The fill reads a copy of the directory, so names added while it runs cannot shift
            // the read position.
            fillRest_ = knownUsers_;
            fillAt_ = 0;
            boxCount_ = 0;
            if (view_ != nullptr) view_->ClearNames();
            fillState_ = Fill::kFilling;
            SetRefresh(false);
            return true;
        case Fill::kFilling:
            if (const std::optional<std::string> name = NextDirectoryItem(fillRest_, fillAt_)) {
                if (IsOwnName(*name))
                    selfSeen_ = true;
                else if (Storable(*name))
                    AddToBox(*name);
                // The own name counts as downloaded without taking a place in the box. With 10
                // names boxed and the own name seen, the count shows 11.
                SetDownloaded(boxCount_ + (selfSeen_ ? 1 : 0));
            } else {
                fillRest_.clear();
                fillState_ = Fill::kDone;
                CountCheck();
            }
            return true;
        case Fill::kDone:
            // The link is turned on first, and CountCheck then turns it off again when the counts
            // agree.
            SetRefresh(true);
            CountCheck();
            tmrAL_->SetEnabled(false);
            return false;
    }
    return false;
}

void UserDirectory::SetTotal(long long value) {
    // Returning on an unchanged value is what ends the SetTotal → CountCheck → SetTotal recursion.
    if (value == total_) return;
    total_ = value;
    if (view_ != nullptr) view_->ShowCounts(total_, downloaded_);
    CountCheck();
}

void UserDirectory::SetDownloaded(long long value) {
    if (value == downloaded_) return;
    downloaded_ = value;
    if (view_ != nullptr) view_->ShowCounts(total_, downloaded_);
    CountCheck();
}

void UserDirectory::CountCheck() {
    // While the box is still filling, a short count is expected, so neither the warning nor the
    // link changes.
    if (downloaded_ < total_) {
        if (fillState_ == Fill::kFilling) return;
        SetWarning(true);
        SetRefresh(true);
        return;
    }
    SetWarning(false);
    if (downloaded_ > total_) {
        // Example: with a total of 10 and 12 downloaded, the total is raised to 12. The nested
        // CountCheck then sees equal counts and turns the link off.
        SetTotal(downloaded_);
        return;
    }
    SetRefresh(false);
}

void UserDirectory::SetWarning(bool visible) {
    warning_ = visible;
    if (view_ != nullptr) view_->SetWarningVisible(visible);
}

void UserDirectory::SetRefresh(bool enabled) {
    refreshEnabled_ = enabled;
    if (view_ != nullptr) view_->SetRefreshEnabled(enabled);
}

void UserDirectory::AddToBox(const std::string& name) {
    ++boxCount_;
    if (view_ != nullptr) view_->AddName(name);
}

bool UserDirectory::IsOwnName(std::string_view name) const {
    // Both sides are upper-cased, so "Eva" and "EVA" count as the same user.
    return UpperCp1250(name) == UpperCp1250(session_.GetUserName());
}

}  // namespace dorva
