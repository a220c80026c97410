/*
 * Builds the lobby's list of present players from server records, with one Add per record followed
 * by Finish. It also answers the list's clicks and hover tooltips. Add derives each row's shown
 * fields, alternates the background, appends the name to the list text and indexes the row by its
 * upper-cased name. Finish restores the selection by name after a reload. Rows are numbered from
 * 1, and 0 means no row throughout.
 */
#include "lobby/online_list_model.h"

#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "lobby/win_rate.h"

namespace dorva {

namespace ol = online_list;

namespace {

// The texts the list shows, in the data's code page.
struct Texts {
    std::string rate = Utf8ToCp1250("Úspěšnost: ");
    std::string address = "IP: ";
    std::string away = Utf8ToCp1250("Uživatel je v AWAY módu :: ");
    std::string version = "Verze programu: ";
    std::string chat = Utf8ToCp1250("Otevřít soukromý chat");
};

const Texts& Words() {
    // A function-local static converts the texts once, on the first call.
    static const Texts texts;
    return texts;
}

constexpr std::string_view kSeparator = " :: ";
constexpr std::string_view kUnknownName = "???";
constexpr std::string_view kDefaultRating = "1000";

// "200040003" → "2.4.3": twelve digits, four each for major, minor, revision.
std::string VersionText(std::string_view number) {
    // Slices are taken from the left of the padded text, so for a number of up to twelve digits
    // the last four are always the revision.
    const std::string digits = PadLeft(number, 12);
    std::string text;
    for (std::size_t part = 0; part < 3; ++part) {
        if (part > 0) text += '.';
        text += CountText(ToNumber(std::string_view(digits).substr(part * 4, 4)));
    }
    return text;
}

Colour NameColour(std::string_view sex, bool invisible) {
    // Invisibility outranks sex. Any sex value other than the two known marks, including the
    // unknown default, gets the neutral colour.
    if (invisible) return ol::kInvisible;
    if (sex == value::kMale) return ol::kMale;
    if (sex == value::kFemale) return ol::kFemale;
    return ol::kNoSex;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // Only the first prefix.size() bytes of the text are compared, both sides upper-cased.
    return text.size() >= prefix.size() && UpperCp1250(text.substr(0, prefix.size())) == UpperCp1250(prefix);
}

}  // namespace

NameFont FitName(double room, const std::function<double(const NameFont&)>& widthOf) {
    NameFont font;
    // The loop starts from NameFont's defaults and shrinks by one step while the text is too wide,
    // never below the smallest size. The first shrink also sets the small flag.
    while (font.points > ol::kSmallestPoints && widthOf(font) > room) {
        font.small = true;
        font.points -= ol::kPointsStep;
    }
    return font;
}

OnlineListModel::OnlineListModel(const SessionPort& session, UserDirectoryPort& directory)
    : session_(session), directory_(directory) {}

void OnlineListModel::Clear() {
    rows_.clear();
    firstRow_.clear();
    // Any value other than kRowDark here makes the next Add start with the dark background.
    rowColor_ = Colour{};
    listText_.clear();
    // selectedItem_ survives the clear, so Finish can find the same player in the reloaded list.
    selected_ = 0;
}

std::string OnlineListModel::StatisticsText(std::string_view record, bool guest) const {
    std::string text;
    // Guests get no win rate. Administrators also see the address in front, giving "IP: <address>
    // :: Úspěšnost: <rate>% (<won>/<played>) :: ".
    if (!guest) {
        const double won = ToNumber(GetTag(record, key::kPlayerWon));
        const double played = ToNumber(GetTag(record, key::kPlayerPlayed));
        text = Words().rate + WinRateText(won, played, separator_) + "% (" + CountText(won) + "/" +
               CountText(played) + ")" + std::string(kSeparator);
    }
    if (session_.AdminMode())
        text.insert(0, Words().address + GetTag(record, key::kPlayerAddress) + std::string(kSeparator));
    return text;
}

// Registered names go to the user directory; guests ("guest_…", "$…") and
// records without a name never do. The directory skips names it knows.
void OnlineListModel::FeedDirectory(const std::string& name, bool named) const {
    if (!named || name.empty() || name.front() == '$' || StartsWithIgnoringCase(name, "guest_")) return;
    directory_.AddKnownUser(name);
}

const PlayerRow& OnlineListModel::Add(std::string_view record) {
    const std::optional<std::string_view> name = FindTag(record, key::kPlayerName);
    PlayerRow row;
    row.name = name ? std::string(*name) : std::string(kUnknownName);
    // Away and invisible count only when the tag reads exactly 1; a missing tag reads as 0.
    row.away = ToNumber(GetTag(record, key::kPlayerAway, "0")) == 1;
    row.guest = GetTag(record, key::kPlayerGuest) == value::kGuestMark;
    row.rating = CountText(ToNumber(GetTag(record, key::kPlayerRating, kDefaultRating)));
    row.sex = GetTag(record, key::kPlayerSex, value::kSexUnknown);
    row.version = VersionText(GetTag(record, key::kPlayerVersion));
    row.info = StatisticsText(record, row.guest);
    // The " (A)" mark goes only into the shown name and the list text. The bare name is used for
    // lookup, selection and the directory.
    row.displayName = row.away ? row.name + " (A)" : row.name;
    const bool invisible = ToNumber(GetTag(record, key::kInvisible, "0")) == 1;
    row.nameColour = NameColour(row.sex, invisible);
    rowColor_ = rowColor_ == ol::kRowDark ? ol::kRowLight : ol::kRowDark;
    row.background = rowColor_;

    listText_ += row.displayName;
    listText_ += ", ";
    FeedDirectory(row.name, name.has_value());
    rows_.push_back(std::move(row));
    // try_emplace keeps the first row for a repeated name, so FindRow returns the earliest
    // duplicate. RowCount after push_back is this row's 1-based number.
    firstRow_.try_emplace(UpperCp1250(rows_.back().name), RowCount());
    return rows_.back();
}

int OnlineListModel::Finish() {
    rowColor_ = ol::kFinished;
    if (selectedItem_.empty()) return 0;
    selected_ = FindRow(selectedItem_);
    // If the previously selected player is gone, the remembered name is dropped too. The return is
    // the row to select, or 0.
    if (selected_ == 0) selectedItem_.clear();
    return selected_;
}

const PlayerRow* OnlineListModel::Row(int r) const {
    if (r < 1 || r > RowCount()) return nullptr;
    return &rows_[static_cast<std::size_t>(r - 1)];
}

int OnlineListModel::FindRow(std::string_view name) const {
    const auto found = firstRow_.find(UpperCp1250(name));
    return found == firstRow_.end() ? 0 : found->second;
}

bool OnlineListModel::IsOwnName(std::string_view name) const {
    return !name.empty() && UpperCp1250(name) == UpperCp1250(session_.GetUserName());
}

bool OnlineListModel::OverEnvelope(int x, int y) {
    // The test uses the position within a row, so it applies to every row alike. All four bounds
    // are exclusive.
    const int inRow = y % ol::kRowHeight;
    return x > ol::kEnvelopeLeft && x < ol::kEnvelopeLeft + ol::kIconSize && inRow > ol::kEnvelopeTop &&
           inRow < ol::kEnvelopeTop + ol::kIconSize;
}

ClickResult OnlineListModel::Click(int x, int y) {
    ClickResult result;
    if (y < 0) return result;
    // With row height h, y from 0 to h-1 is row 1. A click below the last row leaves the selection
    // unchanged and reports nothing selected.
    const int r = y / ol::kRowHeight + 1;
    if (r > RowCount()) return result;
    selected_ = r;
    selectedItem_ = Row(r)->name;
    result.selected = true;
    // Clicking one's own row selects it but never opens a chat with oneself.
    if (IsOwnName(selectedItem_)) return result;
    if (OverEnvelope(x, y)) result.chatWith = selectedItem_;
    return result;
}

void OnlineListModel::ClickOutside() {
    selected_ = 0;
    selectedItem_.clear();
}

PointerHint OnlineListModel::HintAt(int x, int y) const {
    PointerHint hint;
    if (y < 0) return hint;
    // hint.row is set even beyond the last row, where Row gives null. There the empty name does
    // not count as one's own, so the envelope test still runs.
    hint.row = y / ol::kRowHeight + 1;
    const PlayerRow* row = Row(hint.row);
    const std::string name = row ? row->name : std::string();
    if (!IsOwnName(name) && OverEnvelope(x, y)) {
        hint.envelope = true;
        hint.tooltip = Words().chat;
        return hint;
    }
    if (row) {
        hint.tooltip = row->info;
        // The away text ends with the separator, so the version label follows it directly.
        if (row->away) hint.tooltip += Words().away;
        hint.tooltip += Words().version + row->version;
    } else {
        hint.tooltip = Words().version;
    }
    return hint;
}

}  // namespace dorva
