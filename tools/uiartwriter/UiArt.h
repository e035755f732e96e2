#pragma once
// The project's own plain interface art: panels, button states, gauges, frame pieces and cursors
// drawn in code as PNG pictures under the entry names the windows look up, and written into the
// interface image archives of the sample content.

#include "orvpack/ArchiveWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace uiart
{

enum class Style
{
    Panel,  // a filled panel with a light top-left and dark bottom-right edge
    Button, // a raised panel whose tint follows the state digit
    Flat,   // one colour, for pieces stretched by the windows
    Gauge,  // a bar with a brighter top row
    Cursor, // an arrow on a transparent ground
    Frame,  // a two-pixel border on a transparent ground, for marks drawn over what they mark
};

// The plain look the select screen and the in-game controls share.
constexpr uint32_t ART_PANEL = 0x283848;
constexpr uint32_t ART_BUTTON = 0x3C5A78;
constexpr uint32_t ART_FRAME = 0x506070;
constexpr uint32_t ART_CONFIRM_BUTTON = 0x40A060;
constexpr uint32_t ART_CANCEL_BUTTON = 0xA04848;

// The state digit of a button picture: 0 over, 1 pressed, 2 disabled, 3 normal, as the controls
// number them; -1 takes the last digit of the name.
struct ART
{
    const char* pattern; // with up to two "%d": the outer and inner counts expand them
    int outer;
    int inner;
    int width;
    int height;
    Style style;
    uint32_t rgb;
    int state = -1;
    // GBK words drawn on the picture: a button's in the look of its state, a panel's centred.
    const char* caption = nullptr;
};

// The pictures of an art table, each row expanded by its counts.
std::vector<orvpack::ArchiveEntry> ExpandArt(const ART* table, size_t count);
// One row's picture in the look of the state digit (buttons only).
std::vector<uint8_t> DrawArt(const ART& art, int state);

// The city family's pictures (CityArt.cpp): the city, warehouse and system windows of
// "interface.tex", the select screen's graphics options, and the NPC pictures of "shopnpc.tex".
extern const ART kCityInterfaceArt[];
extern const size_t kCityInterfaceArtCount;
// The city family's part of "interface.tex": the table's pictures, the city bar's buttons with
// their buildings' words and the option window's background with its labels.
std::vector<orvpack::ArchiveEntry> BuildCityInterfaceArt();
extern const ART kCitySelectArt[];
extern const size_t kCitySelectArtCount;
extern const ART kShopNpcArt[];
extern const size_t kShopNpcArtCount;

// The shop family's pictures, part of "interface.tex" (ShopArt.cpp): the table's and the building
// shops' tab strips with their gear types. The resupply shop names its six rows by the items whose
// icons it shows on them, as the sample content defines those items.
struct RESUPPLY_ROW_NAME
{
    uint32_t itemNumber;
    const char* name;
};
constexpr RESUPPLY_ROW_NAME RESUPPLY_ROW_NAMES[] = {{7011440, "能量"},         {7011450, "护盾"},
                                                    {7011460, "技能点"},       {7011480, "轻型武器弹药"},
                                                    {7011490, "重型武器弹药"}, {7011470, "燃料"}};
extern const ART kShopInterfaceArt[];
extern const size_t kShopInterfaceArtCount;
std::vector<orvpack::ArchiveEntry> BuildShopInterfaceArt();

// The pictures of the character-select screen ("select.tex").
std::vector<orvpack::ArchiveEntry> BuildSelectArt();
// The pictures of the in-game interface's shared controls ("interface.tex").
std::vector<orvpack::ArchiveEntry> BuildInterfaceArt();
// The families "interface.tex" is made of, in the order in which a picture two families make is
// taken from the first.
std::vector<std::vector<orvpack::ArchiveEntry>> BuildInterfaceArtFamilies();
// The chat and community windows' pictures, part of the interface archive (SocialArt.cpp).
std::vector<orvpack::ArchiveEntry> BuildSocialArt();
// The whisper, system-message and ranking windows' pictures (SocialMessagesArt.cpp).
std::vector<orvpack::ArchiveEntry> BuildSocialMessagesArt();
// The community pages' pictures (CommunityArt.cpp).
std::vector<orvpack::ArchiveEntry> BuildCommunityArt();
// The guild rank icons (GuildMarkArt.cpp).
std::vector<orvpack::ArchiveEntry> BuildGuildMarkArt();
// The voice chat menu's, the voice options panel's and the information-open dialog's pictures
// (VoiceArt.cpp), with the colours their tabs, name line and chosen options are told apart by.
constexpr uint32_t VOICE_ART_TAB = 0x34485C;
constexpr uint32_t VOICE_ART_TAB_LIT = 0x70A0D0;
constexpr uint32_t VOICE_ART_NAME_LINE = 0x101820;
constexpr uint32_t VOICE_ART_TOGGLE_ON = 0x40C060;
constexpr uint32_t VOICE_ART_TOGGLE_OFF = 0x404850;
std::vector<orvpack::ArchiveEntry> BuildVoiceArt();
// The chat bar's menu list, macro panel and shop button (ChatPanelArt.cpp).
std::vector<orvpack::ArchiveEntry> BuildChatPanelArt();
// The F1 help pictures "help00" (the keys of flight, then the walk on foot) and "help01" (the keys
// of the windows), part of "interface.tex" (HelpArt.cpp): a title over rows of a key and what it
// does, the key at its left edge and the action further right, each row that many pixels below the
// one above; on the first, the row HELP_WALK_TITLE_ROW carries the walk's title across instead.
constexpr int HELP_PICTURE_WIDTH = 359, HELP_PICTURE_HEIGHT = 340;
constexpr int HELP_FIRST_ROW_TOP = 36, HELP_ROW_HEIGHT = 18, HELP_KEY_LEFT = 14, HELP_ACTION_LEFT = 118;
constexpr int HELP_PICTURE_ROWS[2] = {16, 12};
constexpr int HELP_WALK_TITLE_ROW = 11;
std::vector<orvpack::ArchiveEntry> BuildHelpArt();

// The target HUD's and the radar's pictures, part of "interface.tex", and the minimap archive
// ("mini.tex": the map frame, the map icons and the rim mask).
std::vector<orvpack::ArchiveEntry> BuildTargetHudArt();
std::vector<orvpack::ArchiveEntry> BuildMinimapArt();

// The flight screen's HUD pictures (part of "interface.tex") and the weapon panel's ("weapon.tex"),
// with the colours of the bars the HUD writes its numbers over and of the status captions' band
// (rows 25 and below of the caption, which the HUD draws where it draws the icon).
constexpr uint32_t HUD_ART_SP = 0x207A48;
constexpr uint32_t HUD_ART_FUEL = 0x1C6C78;
constexpr uint32_t HUD_ART_CAPTION_BAND = 0x181810;
constexpr int HUD_ART_CAPTION_HEIGHT = 42;
std::vector<orvpack::ArchiveEntry> BuildHudArt();
std::vector<orvpack::ArchiveEntry> BuildWeaponArt();

// The character window's, the screen notices' and the arena observer's pictures, part of "interface.tex", and the colours
// of the frame, the two pages and the stat buttons.
constexpr uint32_t CHARACTER_ART_FRAME = 0x203850;
constexpr uint32_t CHARACTER_ART_STATUS_PAGE = 0x2C4030;
constexpr uint32_t CHARACTER_ART_SKILL_PAGE = 0x402C40;
constexpr uint32_t CHARACTER_ART_STAT_BUTTON = 0x60A040;
constexpr uint32_t ARENA_ART_FRAME = 0x405868;
constexpr uint32_t ARENA_ART_FALLEN = 0x583030;
constexpr uint32_t ARENA_ART_HP = 0xD03030;
constexpr uint32_t ARENA_ART_DP = 0x3080D0;
std::vector<orvpack::ArchiveEntry> BuildCharacterArt();

// The war family's windows' pictures, part of "interface.tex".
std::vector<orvpack::ArchiveEntry> BuildWarArt();
// The mission windows' pictures, part of the interface archive (MissionArt.cpp). The master
// window's title is also the words of the menu button that opens it.
constexpr const char* MISSION_MASTER_TITLE = "任务";
constexpr int MISSION_MASTER_WIDTH = 830, MISSION_MASTER_HEIGHT = 660;
std::vector<orvpack::ArchiveEntry> BuildMissionArt();

// The tutorial's screens ("tutorial.tex"), the operator's guide ("operator.tex") and the operator's
// talk panel (part of "interface.tex"), with the colours the pictures are told apart by.
constexpr uint32_t TUTORIAL_ART_BACKGROUND = 0x182838;
constexpr uint32_t TUTORIAL_ART_CHART = 0x304860;
constexpr uint32_t TUTORIAL_ART_COMPLETE = 0x40A040;
constexpr uint32_t TUTORIAL_ART_SELECTED = 0xC0A040;
constexpr uint32_t TUTORIAL_ART_START = 0x3C78A0;
constexpr uint32_t TUTORIAL_ART_DIAGRAM = 0x283038;
constexpr uint32_t TUTORIAL_ART_HIGHLIGHT = 0xE0E040;
constexpr uint32_t TUTORIAL_ART_INSTRUCTION = 0x605090;
constexpr uint32_t TUTORIAL_ART_SUCCESS = 0x509060;
constexpr uint32_t TUTORIAL_ART_DIGIT = 0xF0D020;
constexpr uint32_t TUTORIAL_ART_GAUGE_HINT = 0xE0C040;
constexpr uint32_t OPERATOR_ART_PORTRAIT = 0x806050;
constexpr uint32_t OPERATOR_ART_BALLOON = 0x2850A0;
constexpr uint32_t OPERATOR_ART_BUTTON = 0x3C8A58;
constexpr uint32_t OPERATOR_ART_TALK = 0x304050;
// The uniforms of the talk panel's announcer faces, by the pilot's nation.
constexpr uint32_t OPERATOR_ART_UNIFORM_BCU = 0x3A5A8C, OPERATOR_ART_UNIFORM_ANI = 0x8C3A3A;
std::vector<orvpack::ArchiveEntry> BuildTutorialArt();
std::vector<orvpack::ArchiveEntry> BuildOperatorArt();
std::vector<orvpack::ArchiveEntry> BuildOperatorTalkArt();

// The account family's pictures, part of "interface.tex", and the full-screen picture of the game's
// end ("steff.tex").
std::vector<orvpack::ArchiveEntry> BuildAccountArt();
std::vector<orvpack::ArchiveEntry> BuildStartPictureArt();

// Each channel of the 0xRRGGBB colour times percent / 100, held within 0..255.
uint32_t Scale(uint32_t rgb, int percent);

// The map-name banner ("mapname.tex", MapNameArt.cpp), shown for a few seconds after a map has
// loaded: a plate with the name of each sample map a pilot flies or walks to, keyed by the map's number
// (the sample's static data names the maps alike), and the labels drawn over it, keyed 5555 (free
// attack), 1111 (the map's info flag) and 9999 (neither): the first two carry the words the HUD
// shows for the same state beneath the plate, the last nothing.
struct MAP_NAME_PLATE
{
    uint16_t map;
    const char* name;
    uint32_t rgb;
};
constexpr MAP_NAME_PLATE MAP_NAME_PLATES[] = {
    {2001, "练习城市", 0x304860}, {2002, "前线空域", 0x483060}, {2003, "中央广场", 0x3A5A48},
    {3002, "训练空域", 0x305048}, {3004, "前线空域", 0x483060}};
constexpr int MAP_NAME_PLATE_WIDTH = 304, MAP_NAME_PLATE_HEIGHT = 40;
std::vector<orvpack::ArchiveEntry> BuildMapNameArt();

// The pilots' faces ("face.tex"), keyed by face number.
std::vector<orvpack::ArchiveEntry> BuildFaceArt();

// Writes the interface archives ("select.tex", "interface.tex", "mapname.tex", "face.tex",
// "mini.tex", "shopnpc.tex", "weapon.tex") into the texture folder `texDir`.
// The item windows' pictures (part of "interface.tex") and the item icons ("item.tex").
std::vector<orvpack::ArchiveEntry> BuildItemArt();
// The trade window's and the trading buildings' pictures (TradeArt.cpp). The lucky machine's
// marquee names the sample machine and its prizes, the items of its prize table.
constexpr const char* LUCKY_MACHINE_NAME = "练习幸运机器";
constexpr const char* LUCKY_MACHINE_PRIZE_NAMES[] = {"练习装甲", "攻击锻造卡", "练习导弹"};
std::vector<orvpack::ArchiveEntry> BuildTradeArt();
std::vector<orvpack::ArchiveEntry> BuildItemIconArt();
// The big item pictures of the item information ("bigitem.tex", ItemArt.cpp).
std::vector<orvpack::ArchiveEntry> BuildBigItemArt();
bool WriteBigItemPictures(const std::string& texDir, std::string& error);
// The personal shop's pictures (part of "interface.tex").
std::vector<orvpack::ArchiveEntry> BuildBazaarArt();

// Writes "select.tex", "interface.tex", "mapname.tex", "face.tex", "mini.tex", "item.tex",
// "tutorial.tex" and "operator.tex" into the texture folder `texDir`.
bool WriteInterfaceArchives(const std::string& texDir, std::string& error);
// Writes the full-screen pictures "steff.tex" into `texDir` (kept apart: they are large).
bool WriteStartPictures(const std::string& texDir, std::string& error);

} // namespace uiart
