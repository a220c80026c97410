#pragma once
// OnlineList's decisions, apart from the widget: what each player record
// becomes (texts, colours, the directory feed), the names list for the tray
// note, the selection that follows a user across rebuilds, and what the
// pointer means over a row (tooltip, envelope, click). The widget draws what
// this says. All text is Windows-1250.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "serverlink/connection_view.h"
#include "serverlink/ports/session_port.h"
#include "serverlink/ports/user_directory_port.h"

namespace dorva {

// The geometry and colours the list is drawn with, in pixels.
namespace online_list {
inline constexpr int kRowHeight = 28;
inline constexpr int kIconSize = 12;         // envelope and away mark
inline constexpr int kSexPictureWidth = 12;  // room kept free right of a name
inline constexpr int kEnvelopeLeft = 3;
inline constexpr int kEnvelopeTop = 14;  // within the row
inline constexpr int kNameLeft = 2;
inline constexpr double kNamePoints = 8;
inline constexpr double kSmallestPoints = 4;
inline constexpr double kPointsStep = 0.5;
inline constexpr Colour kRowDark{200, 200, 200};
inline constexpr Colour kRowLight{220, 220, 220};
inline constexpr Colour kFinished{240, 240, 240};   // list and container once a list is shown
inline constexpr Colour kContainer{229, 229, 229};  // before the first list
inline constexpr Colour kListStart{224, 224, 224};
inline constexpr Colour kRating{96, 96, 96};
inline constexpr Colour kMale{0, 0, 196};
inline constexpr Colour kFemale{196, 0, 0};
inline constexpr Colour kNoSex{0, 0, 0};
inline constexpr Colour kInvisible{0, 128, 0};
}  // namespace online_list

// One drawn row: a player record read with its defaults.
struct PlayerRow {
    std::string name;         // "N", "???" when missing
    std::string displayName;  // name + " (A)" when away
    bool away = false;        // "A" = 1
    bool guest = false;       // "G" = "G"
    std::string rating;       // "E" as a whole number, "1000" when missing
    std::string sex;          // "P", "N" when missing
    std::string version;      // "V" as major.minor.revision
    std::string info;         // statistics text; the tooltip's first part
    Colour nameColour;
    Colour background;  // alternating grey
};

// How a name is printed: the normal font, or the small one at a lower size.
struct NameFont {
    bool small = false;
    double points = online_list::kNamePoints;
    friend bool operator==(const NameFont&, const NameFont&) = default;
};

// The font that fits a name into `room` pixels: from 8 points down in
// half-point steps of the small font, never below 4 points (a name may
// still overflow there). `widthOf` measures the name in a font.
NameFont FitName(double room, const std::function<double(const NameFont&)>& widthOf);

// What the pointer means at one place of the list.
struct PointerHint {
    int row = 0;            // 1-based; may lie below the last row
    bool envelope = false;  // over the envelope of someone else's row: hand pointer
    std::string tooltip;
};

// What a left click on the list does.
struct ClickResult {
    bool selected = false;  // a row was selected (marker on it)
    std::string chatWith;   // not empty: open a private chat with this user
};

class OnlineListModel {
public:
    OnlineListModel(const SessionPort& session, UserDirectoryPort& directory);

    // The decimal separator of the statistics text (the system's).
    void SetDecimalSeparator(char separator) { separator_ = separator; }

    // OLClear: no rows; the selected name is kept so that it can be found
    // again in the next list.
    void Clear();
    // OLAddUser without drawing: the row the record becomes, appended.
    const PlayerRow& Add(std::string_view record);
    // The finishing step: the marker goes to the first row of the selected
    // name (letter case ignored); when that user left, the selection clears.
    // The marker's row, 0 for none.
    int Finish();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Row r, 1-based; nullptr outside 1..RowCount.
    const PlayerRow* Row(int r) const;
    // The first row whose name equals `name` ignoring letter case; 0 if none.
    int FindRow(std::string_view name) const;
    // The colour of the last drawn row (RowColor).
    Colour RowColor() const { return rowColor_; }

    // A click at (x, y) of the list, y from the top of the first row.
    ClickResult Click(int x, int y);
    // A click on the control outside the list: the selection is cleared.
    void ClickOutside();
    // The pointer at (x, y) of the list.
    PointerHint HintAt(int x, int y) const;

    int OLSelected() const { return selected_; }
    const std::string& OLSelectedItem() const { return selectedItem_; }
    // Every row's display name followed by ", ".
    const std::string& OlListText() const { return listText_; }

    // True when (x, y) lies on a row's envelope; y relative to the list.
    static bool OverEnvelope(int x, int y);

private:
    bool IsOwnName(std::string_view name) const;
    std::string StatisticsText(std::string_view record, bool guest) const;
    void FeedDirectory(const std::string& name, bool named) const;

    const SessionPort& session_;
    UserDirectoryPort& directory_;
    char separator_ = '.';
    std::vector<PlayerRow> rows_;
    // Upper-cased name → its first row.
    std::unordered_map<std::string, int> firstRow_;
    Colour rowColor_ = online_list::kContainer;
    std::string listText_;
    int selected_ = 0;
    std::string selectedItem_;
};

}  // namespace dorva
