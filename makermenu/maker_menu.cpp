/*
 * Holds the maker's program menu without widgets. SetProgram publishes the running program in the
 * shared settings. A Click before the list has loaded enables a timer whose Tick requests the list
 * and drains the answer a bounded share at a time. Finish reads the tag-formatted answer into
 * items_ and calls onLoaded; for each item, ItemOf compares the offered version with the stamp of
 * the file that program published. ProgramPage later finds each item's identifier and version in
 * programList_, which ItemOf fills.
 */
#include "makermenu/maker_menu.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "foundations/files.h"
#include "foundations/helpers.h"
#include "foundations/tag_record.h"
#include "foundations/version_stamp.h"
#include "foundations/windows1250.h"

namespace dorva {

namespace {

constexpr std::string_view kScript = "/zelvarsoft.php";
// Against kPerTick's 65536 bytes, a tick can take 656 full pieces, since 655 reach only 65500.
constexpr std::size_t kPiece = 100;
constexpr std::size_t kPerTick = 64u << 10;

using Version = std::array<long long, 3>;

// Characters 1-4, 5-8 and 9-12 of a 12-digit version, each as a number.
Version OfferedVersion(std::string_view offered) {
    Version version{};
    for (std::size_t part = 0; part < 3; ++part) {
        const std::size_t at = part * 4;
        // A 6-character string gives a second part of only 2 characters and a third part of 0.
        version[part] = at < offered.size() ? static_cast<long long>(ToNumber(offered.substr(at, 4))) : 0;
    }
    return version;
}

bool IsWebAddress(std::string_view url) {
    const auto starts = [url](std::string_view scheme) {
        // The url must be longer than the scheme, and only its characters are lower-cased, so both
        // schemes must stay written in lower case.
        return url.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return starts("http://") || starts("https://");
}

}  // namespace

MakerMenu::MakerMenu(std::string makerUrl, HttpTransfer& transfer, TimerFactory& timers,
                     MakerSettings& settings)
    : makerUrl_(std::move(makerUrl)),
      transfer_(transfer),
      settings_(settings),
      clock_(timers.ClockSource()),
      tmrReload_(timers.CreateTimer()),
      random_(static_cast<std::mt19937::result_type>(
          std::chrono::system_clock::now().time_since_epoch().count())) {
    // The host named with a trailing "/" would give "//zelvarsoft.php".
    while (!makerUrl_.empty() && makerUrl_.back() == '/') makerUrl_.pop_back();
    tmrReload_->SetInterval(kReloadInterval);
    tmrReload_->onTick = [this] { Tick(); };
}

void MakerMenu::SetProgram(std::string_view programId, int versionMaj, int versionMin, int versionRev,
                           const std::string& path) {
    programId_ = UpperCp1250(programId);
    // Padding each part to 4 gives the 12 characters that OfferedVersion splits at 0, 4 and 8.
    version_ = PadLeft(versionMaj, 4) + PadLeft(versionMin, 4) + PadLeft(versionRev, 4);
    // This must follow the line above, because SetReg drops writes while programId_ is empty.
    SetReg("PATH", path);
}

void MakerMenu::SetReg(std::string_view name, const std::string& value) {
    if (MakerSettingsName(programId_).empty() || MakerSettingsName(name).empty()) return;
    settings_.Write(programId_, name, value);
}

std::string MakerMenu::GetRegOf(std::string_view program, std::string_view name,
                                std::string_view fallback) const {
    if (MakerSettingsName(program).empty() || MakerSettingsName(name).empty()) return std::string(fallback);
    return settings_.Read(program, name, fallback);
}

void MakerMenu::Click() {
    // Finish sets loaded_ even on failure, so later clicks never request again.
    if (!loaded_) tmrReload_->SetEnabled(true);
}

std::string MakerMenu::ListUrl() {
    char random[16];
    // Seven decimals of a value in [0, 1), such as 0.4172038, fit the buffer.
    std::snprintf(random, sizeof random, "%.7f", std::generate_canonical<double, 32>(random_));
    return makerUrl_ + std::string(kScript) + "?A=L&PR=" + PercentEncode(programId_) +
           "&VER=" + PercentEncode(version_) + "&" + random;
}

// Runs every few milliseconds while the list loads: starts the request,
// then takes what has arrived, and never waits.
void MakerMenu::Tick() {
    // Only the first tick of a load clears the buffers and starts the request.
    if (!requesting_) {
        programList_.clear();
        reply_.clear();
        requesting_ = true;
        requestedAt_ = clock_.ClockSeconds();
        if (!transfer_.Start(ListUrl())) return Finish({});
    }
    if (transfer_.State() == kTransferFailed) return Finish({});
    // A bounded share per tick keeps the window responsive while a long
    // answer arrives.
    for (std::size_t taken = 0; taken < kPerTick;) {
        auto piece = transfer_.GetChunk(kPiece);
        if (!piece) break;  // more is coming
        if (piece->empty()) {
            if (transfer_.State() == kTransferClosed) return Finish(reply_);
            break;  // the answer has not begun yet
        }
        reply_ += *piece;
        taken += piece->size();
        // Past 1 MiB the transfer is cancelled, and what has arrived is still read as the list.
        if (reply_.size() >= kMaxReply) {
            transfer_.Cancel();
            return Finish(reply_);
        }
    }
    // This is checked on each tick that does not finish, so a steady but slow sender is cut off
    // too.
    if (clock_.ClockSeconds() - requestedAt_ >= kLoadTimeoutSeconds) {
        transfer_.Cancel();
        Finish({});
    }
}

void MakerMenu::Finish(const std::string& reply) {
    tmrReload_->SetEnabled(false);
    requesting_ = false;
    items_.clear();
    const double count = ToNumber(GetTag(reply, "CNT", "0"));
    // A CNT of 3.7 gives 3 items and 250 is capped at 100; a missing, zero or negative count gives
    // none.
    const int n = count > 0 ? static_cast<int>(std::min<double>(std::floor(count), kMaxPrograms)) : 0;
    for (int i = 1; i <= n; ++i) {
        const std::string entry = GetTag(reply, "P" + std::to_string(i), "");
        // A program the list does not hold is left out; one without a name
        // is shown by its identifier.
        if (entry.empty()) continue;
        // The item keeps i: with P2 missing, the numbers are 1 and 3, which ProgramPage uses to
        // find the tags.
        items_.push_back(ItemOf(entry, i));
    }
    loaded_ = true;
    if (onLoaded) onLoaded();
}

MakerProgramItem MakerMenu::ItemOf(const std::string& entry, int index) {
    const std::string id = GetTag(entry, "I", "");
    const std::string offered = GetTag(entry, "V", "");
    programList_ += MakeTag(std::to_string(index), id) + MakeTag("V" + std::to_string(index), offered);

    MakerProgramItem item;
    item.number = index;
    item.name = GetTag(entry, "N", "");
    if (item.name.empty()) item.name = id;
    // SetProgram wrote "PATH", and MakerSettingsName upper-cases both names, so "Path" finds it.
    const std::string path = GetRegOf(id, "Path", "");
    item.installed = !path.empty();
    if (item.installed) {
        const auto stamp = ReadFileVersion(path);
        // An unreadable stamp gives 0.0.0, which the check below treats as unknown.
        const Version installed = stamp ? Version{stamp->major, stamp->minor, stamp->revision} : Version{};
        // Older means older as a whole: 3.0.0 is not older than 2.5.0 for
        // its smaller minor number.
        item.newer = installed != Version{} && installed < OfferedVersion(offered);
    }
    return item;
}

std::string MakerMenu::Caption(const MakerProgramItem& item) {
    if (!item.newer) return item.name;
    return item.name + Utf8ToCp1250(" (existuje NOVĚJŠÍ VERZE, klikněte sem...)");
}

std::string MakerMenu::PageUrl(std::string_view query) const {
    if (!IsWebAddress(makerUrl_)) return {};
    return makerUrl_ + std::string(kScript) + std::string(query);
}

std::string MakerMenu::MakerPage() const {
    return PageUrl("?A=U");
}

std::string MakerMenu::ProgramPage(std::size_t index) const {
    if (index >= items_.size()) return {};
    const std::string number = std::to_string(items_[index].number);
    return PageUrl("?A=P&P=" + PercentEncode(GetTag(programList_, number, "")) +
                   "&V=" + PercentEncode(GetTag(programList_, "V" + number, "")));
}

}  // namespace dorva
