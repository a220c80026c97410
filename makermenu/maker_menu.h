#pragma once
// ZelvarSoft's decisions, without widgets: publishing the running program
// among the maker's programs, loading the maker's list of programs once, and
// what each item of the pop-up menu shows and opens.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/clock.h"
#include "makermenu/maker_settings.h"
#include "platform/http_transfer.h"
#include "platform/timer.h"

namespace dorva {

// One program of the maker's list, as its menu item shows it.
struct MakerProgramItem {
    int number = 0;          // its place in the maker's list, 1, 2, ...
    std::string name;        // Windows-1250
    bool installed = false;  // the check mark: the program published its path here
    bool newer = false;      // the offered version is newer than the installed one
};

class MakerMenu {
public:
    // At most this many programs are listed; a longer list is cut.
    static constexpr int kMaxPrograms = 100;
    // A longer answer is cut here: the list of a handful of programs is far
    // shorter.
    static constexpr std::size_t kMaxReply = 1u << 20;
    // A host that does not answer within this time counts as failing.
    static constexpr int kLoadTimeoutSeconds = 30;
    static constexpr int kReloadInterval = 10;

    MakerMenu(std::string makerUrl, HttpTransfer& transfer, TimerFactory& timers, MakerSettings& settings);

    // Publishes the running program: its identifier (upper-cased), its
    // version and its executable's full path under "PATH".
    void SetProgram(std::string_view programId, int versionMaj, int versionMin, int versionRev,
                    const std::string& path);
    // A setting of the own program; nothing while the identifier is empty.
    void SetReg(std::string_view name, const std::string& value);
    // A setting of another of the maker's programs.
    std::string GetRegOf(std::string_view program, std::string_view name, std::string_view fallback) const;

    // A click on the control: the list is loaded the first time only.
    void Click();

    bool Loaded() const { return loaded_; }
    const std::vector<MakerProgramItem>& Items() const { return items_; }
    // The caption of an item: its name, and the note when a newer version
    // is offered (Windows-1250).
    static std::string Caption(const MakerProgramItem& item);

    // The pages the menu opens: the maker's own page, and the page of the
    // item at `index` (0-based). Empty when the maker's host is no http or
    // https address, so nothing else is ever handed to the browser.
    std::string MakerPage() const;
    std::string ProgramPage(std::size_t index) const;

    // The list has been loaded (or has failed): the menu shows it.
    std::function<void()> onLoaded;

private:
    // The address of the list, with a fresh random part each time so that
    // no cache on the way answers.
    std::string ListUrl();
    void Tick();
    void Finish(const std::string& reply);
    MakerProgramItem ItemOf(const std::string& entry, int index);
    std::string PageUrl(std::string_view query) const;

    std::string makerUrl_;
    HttpTransfer& transfer_;
    MakerSettings& settings_;
    SecondsClock clock_;
    std::unique_ptr<Timer> tmrReload_;
    std::mt19937 random_;

    std::string programId_;
    std::string version_;
    std::string programList_;  // keys i and "V" + i: the identifier and offered version
    std::vector<MakerProgramItem> items_;
    std::string reply_;
    bool requesting_ = false;
    double requestedAt_ = 0;
    bool loaded_ = false;
};

}  // namespace dorva
