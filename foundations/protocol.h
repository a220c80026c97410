#pragma once
// The words the client and the tracker speak, and the keys of the client's
// settings file, each written once. Request and reply records are TagRecords
// whose keys compare without regard to case; the spelling here is the one
// both programs write.

#include <optional>
#include <string>
#include <string_view>

namespace dorva {

// Command words: the value of "CO" in a request, echoed as "VTD".
namespace cmd {
inline constexpr std::string_view kEntry = "PRICHOD";
inline constexpr std::string_view kLeave = "ODCHOD";
inline constexpr std::string_view kLogin = "LOGIN";  // sign-in and sign-out
inline constexpr std::string_view kRegister = "REGISTRACE";
inline constexpr std::string_view kRefresh = "REFRESH";
inline constexpr std::string_view kPlayers = "GETOL";
inline constexpr std::string_view kGames = "GETGL";
inline constexpr std::string_view kTop100 = "GETTOP100";
inline constexpr std::string_view kUserList = "GETULST";
inline constexpr std::string_view kUserCount = "GETUC";
inline constexpr std::string_view kCheckAvailability = "CHECKAV";
inline constexpr std::string_view kCreateGame = "CGAME";
inline constexpr std::string_view kDeleteMessage = "DELMSG";
inline constexpr std::string_view kUpdated = "UPDATED";
// Commands of one window: the window's slot number follows the word.
inline constexpr std::string_view kRefreshGame = "RFSHGAME";
inline constexpr std::string_view kLeaveGame = "LEFTGAME";
inline constexpr std::string_view kPostMessage = "POSTMSG";
}  // namespace cmd

// Element keys of request and reply records.
namespace key {
// Every request.
inline constexpr std::string_view kCommand = "CO";         // also the reply's outcome
inline constexpr std::string_view kListMarks = "CHCK";     // three list version marks
inline constexpr std::string_view kSessionToken = "CST";   // also a guest's key at entry
inline constexpr std::string_view kUserName = "UNM";
// Every reply.
inline constexpr std::string_view kEcho = "VTD";
inline constexpr std::string_view kNewestVersion = "NVR";
inline constexpr std::string_view kBadLogin = "BADLOGIN";
inline constexpr std::string_view kUserScore = "USC";
inline constexpr std::string_view kErrorType = "TYP";
inline constexpr std::string_view kError = "ERROR";
// Entry, sign-in, sign-out, registration.
inline constexpr std::string_view kVersionMajor = "V1";
inline constexpr std::string_view kVersionMinor = "V2";
inline constexpr std::string_view kVersionRevision = "V3";
inline constexpr std::string_view kPassword = "UPW";
inline constexpr std::string_view kNewSessionToken = "CSTR";
inline constexpr std::string_view kUserType = "UTP";
inline constexpr std::string_view kGuestKey = "NHSH";
inline constexpr std::string_view kAdmin = "Adminn";
inline constexpr std::string_view kSignInName = "JMENO";
inline constexpr std::string_view kSignInPassword = "PASSWORD";
inline constexpr std::string_view kSignOut = "UNLOG";
inline constexpr std::string_view kName = "NAME";
inline constexpr std::string_view kType = "TYPE";
inline constexpr std::string_view kSex = "POHLAVI";
inline constexpr std::string_view kEmail = "EMAIL";
// Lobby refresh.
inline constexpr std::string_view kAway = "AWAY";
inline constexpr std::string_view kInvisible = "IV";
inline constexpr std::string_view kPlayersMark = "OLCK";
inline constexpr std::string_view kPlayersCount = "CNT";
inline constexpr std::string_view kPlayer = "U";  // + n
inline constexpr std::string_view kGamesMark = "GLCK";
inline constexpr std::string_view kGamesCount = "GCNT";
inline constexpr std::string_view kGame = "G";  // + n
inline constexpr std::string_view kTop3Mark = "T3CK";
inline constexpr std::string_view kTop3 = "T3STR";
inline constexpr std::string_view kTop100 = "T100STR";
// User directory.
inline constexpr std::string_view kLast = "LAST";
inline constexpr std::string_view kUsers = "USERS";
inline constexpr std::string_view kCount = "POCET";
// Private messages.
inline constexpr std::string_view kNewMessages = "NEWMSG";
inline constexpr std::string_view kNewMessagesCount = "NMCNT";
inline constexpr std::string_view kMessage = "MSG-";  // + n
inline constexpr std::string_view kMessageId = "ID";
inline constexpr std::string_view kMessageFrom = "OD";
inline constexpr std::string_view kMessageText = "TX";
inline constexpr std::string_view kMessageDate = "DT";
inline constexpr std::string_view kRecipient = "USR";
inline constexpr std::string_view kMessageBody = "MSG";
inline constexpr std::string_view kAdded = "ADDED";
inline constexpr std::string_view kDateTime = "DTM";
inline constexpr std::string_view kDeleteId = "MSGID";
// Games.
inline constexpr std::string_view kGameName = "NAZEV";
inline constexpr std::string_view kGameId = "GAMEID";
inline constexpr std::string_view kBoardNumber = "N";
inline constexpr std::string_view kChatMark = "Q";
inline constexpr std::string_view kMove = "HRAJ";
inline constexpr std::string_view kSeat = "SetMeAs";
inline constexpr std::string_view kStart = "START";
inline constexpr std::string_view kTimeout = "TO";
inline constexpr std::string_view kChat = "CHAT";
inline constexpr std::string_view kChatId = "CHATID";
inline constexpr std::string_view kGameState = "QREF";
inline constexpr std::string_view kGameNumber = "GAMENUM";
inline constexpr std::string_view kGameTitle = "GAMENAME";
inline constexpr std::string_view kLastMoves = "GT";
inline constexpr std::string_view kGameString = "GAMESTRING";
inline constexpr std::string_view kTimeLeft = "TLF";
inline constexpr std::string_view kFirstRefresh = "1ST";
inline constexpr std::string_view kNoughtsName = "O";  // the other seated users
inline constexpr std::string_view kCrossesName = "X";
// Update.
inline constexpr std::string_view kLocalVersion = "LV";
// Inside a players list item "U"n.
inline constexpr std::string_view kPlayerName = "N";
inline constexpr std::string_view kPlayerAway = "A";
inline constexpr std::string_view kPlayerVersion = "V";
inline constexpr std::string_view kPlayerRating = "E";
inline constexpr std::string_view kPlayerSex = "P";
inline constexpr std::string_view kPlayerGuest = "G";
inline constexpr std::string_view kPlayerWon = "VH";
inline constexpr std::string_view kPlayerPlayed = "OH";
inline constexpr std::string_view kPlayerAddress = "ADR";
// Inside an open games list item "G"n.
inline constexpr std::string_view kListGameName = "NM";
inline constexpr std::string_view kListNoughts = "KL";
inline constexpr std::string_view kListCrosses = "KR";
inline constexpr std::string_view kListPlayCode = "NT";
inline constexpr std::string_view kListGameId = "ID";
// Inside a rankings place n + "p".
inline constexpr std::string_view kPlace = "p";
inline constexpr std::string_view kPlaceName = "UN";
inline constexpr std::string_view kPlaceRating = "UE";
inline constexpr std::string_view kPlaceWon = "VHR";
inline constexpr std::string_view kPlacePlayed = "OHR";
}  // namespace key

// Values the records carry.
namespace value {
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kError = "ERROR";
inline constexpr std::string_view kOutdated = "VERSION";  // "CO" of a refused entry
inline constexpr std::string_view kRegistered = "REGOK";  // "CO" of a registration
inline constexpr std::string_view kRegisteredUser = "REG";
inline constexpr std::string_view kGuest = "HOST";
inline constexpr std::string_view kAdministrator = "2";
inline constexpr std::string_view kYes = "ANO";
inline constexpr std::string_view kSignOut = "A";
inline constexpr std::string_view kMessagesWaiting = "A";  // "NEWMSG" of a reply with messages
inline constexpr std::string_view kFlagOn = "1";           // "IV", "1ST", "START" of a request
inline constexpr std::string_view kBadLogin = "1";
inline constexpr std::string_view kStartLimit = "STO";
inline constexpr std::string_view kMale = "M";  // "POHLAVI" and a player's "P"
inline constexpr std::string_view kFemale = "Z";
inline constexpr std::string_view kSexUnknown = "N";
inline constexpr std::string_view kGuestMark = "G";  // a player's "G"
inline constexpr std::string_view kNewMessages = "A";  // "NEWMSG"
// "TYP" of an "ERROR".
inline constexpr std::string_view kFillName = "FILLNAME";
inline constexpr std::string_view kBadPassword = "BADPW";
inline constexpr std::string_view kExists = "EXISTS";
inline constexpr std::string_view kBadFields = "EPW";
inline constexpr std::string_view kDatabase = "DB";
inline constexpr std::string_view kNoSession = "NOSESSION";
inline constexpr std::string_view kNoGame = "NOEXISTS";
inline constexpr std::string_view kNoUser = "NOUSER";
inline constexpr std::string_view kNoMessage = "NOMSG";
inline constexpr std::string_view kBadRequest = "BADREQUEST";
// "ERROR" of a reply without "VTD".
inline constexpr std::string_view kDatabaseError = "DBERROR";
}  // namespace value

// Keys of the client's settings file "dorva.ddb". Keys compare without
// regard to case; the geometry is written lower-case and read upper-case by
// long habit, which is the same key.
namespace setting {
inline constexpr std::string_view kLeft = "LEFT";
inline constexpr std::string_view kTop = "TOP";
inline constexpr std::string_view kWidth = "WIDTH";
inline constexpr std::string_view kHeight = "HEIGHT";
inline constexpr std::string_view kWindowHandle = "TWND";
inline constexpr std::string_view kAutoLog = "AutoLog";
inline constexpr std::string_view kSound = "SND";
inline constexpr std::string_view kSoundOn = "JO";
inline constexpr std::string_view kSoundOff = "NE";
inline constexpr std::string_view kUserName = "USERNAME";
inline constexpr std::string_view kPassword = "PASSWORD";
inline constexpr std::string_view kGuestData = "GuestData";
inline constexpr std::string_view kGuestName = "GNM";  // inside "GuestData"
inline constexpr std::string_view kGuestKey = "GHS";   // inside "GuestData"
inline constexpr std::string_view kRestartRecord = "RSTR";
// Inside the restart record, after the geometry keys.
inline constexpr std::string_view kRestartWindowState = "WS";
inline constexpr std::string_view kRestartLogin = "LOGIN";
inline constexpr std::string_view kRestartPassword = "PS";
inline constexpr std::string_view kRestartUserType = "UTP";
// The user directory's own store "users.dat".
inline constexpr std::string_view kDirectoryFile = "users.dat";
inline constexpr std::string_view kKnownUsers = "ALL";
inline constexpr std::string_view kUsersDownloaded = "LRU";
inline constexpr std::string_view kUsersTotal = "LAU";
}  // namespace setting

// The hand-over of an update between the client and the updater: files in the
// program folder, the keys of the update's own store "update.dat", and the
// argument that selects the update path of either program.
namespace handover {
inline constexpr std::string_view kClientProgram = "dorva";
inline constexpr std::string_view kUpdaterProgram = "updater";
inline constexpr std::string_view kNewUpdater = "updater.new";  // left by a package for the client to install
inline constexpr std::string_view kBackup = "dorva.old";
inline constexpr std::string_view kDownload = "update.tmp";    // the package as downloaded
inline constexpr std::string_view kPackage = "updated.tmp";    // the package handed to the updater
inline constexpr std::string_view kServedName = "update.exe";  // a package kept under its download name
inline constexpr std::string_view kRecord = "update.dat";
inline constexpr std::string_view kLength = "LENGTH";  // the package's size in bytes
inline constexpr std::string_view kSignature = "SIG";  // its Ed25519 signature, hex, as the server sent it
inline constexpr std::string_view kModeArgument = "/n";
}  // namespace handover

// A task of one window: the command word followed by the window's slot,
// "POSTMSG" and 12 → "POSTMSG12".
std::string SlotTaskName(std::string_view word, int slot);

// The slot of `name` when it is `word` alone (0) or followed by one or two
// digits ("RFSHGAME2" → 2, "POSTMSG12" → 12); nothing for any other name.
std::optional<int> SlotOfTask(std::string_view name, std::string_view word);

}  // namespace dorva
