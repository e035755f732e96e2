#pragma once
// The server's refusals as data: for a (request type, error code) pair the steps that tell the
// player and repair what waited. One table for the codes that mean the same for every field
// request, one by field request, and the IM server's two.

#include <cstdint>
#include <span>
#include <vector>

// A request of 0 in the common tables stands for every request; a code of ERROR_OTHER_CODES for
// every code the request lists no row for.
constexpr uint16_t ERROR_ANY_REQUEST = 0;
constexpr uint16_t ERROR_OTHER_CODES = 0xFFFF;

enum class ErrorStep : uint8_t
{
    Nothing,        // handled, nothing to show
    Line,           // text; value: the colour, 0 for the error colour
    LineParam1,     // text with ErrParam1 for its %d
    LineNumber,     // text with value for its %d
    LineName,       // text with `name` for its %s
    GiftTargetLine, // text with the gift target's name for its %s
    NationLine,     // text with the nation of ErrParam2's low byte for its %s
    WarpQuestLine,  // the quest the map of ErrParam2 asks for; value 1: "正在准备" when unknown
    Box,            // a box of the game main; value: its type
    SelectBox,      // a box of the selection screen; value: its type
    SelectBoxOnce,  // the same unless a box of that type is open
    Fatal,          // ends the program with text
    Enable,         // the request-allowed word becomes 1
    Repair,         // value: an ErrorRepair
};

enum ErrorRepair : uint32_t
{
    REPAIR_WAREHOUSE_REOPEN,
    REPAIR_REVIVE_DIALOG,
    REPAIR_RESET_ITEM_OPERATIONS,
    REPAIR_NOTE_ITEM_ANSWER,
    REPAIR_LUCKY_MACHINE_RETURN,
    REPAIR_LUCKY_MACHINE_RESET,
    REPAIR_ARENA_GIVE_UP,
    REPAIR_CITY_REFRESH,
    REPAIR_NAME_TAKEN,
    REPAIR_DELETION_FAILED,
    REPAIR_LEAVE_BUILDING,
    REPAIR_SECPASS_UPDATE_FAILED,
    REPAIR_SECPASS_LOCK_FAILED,
    REPAIR_SKILL_TARGET_CANCEL,
    REPAIR_PERSONAL_SHOP_REFRESH,
    REPAIR_PERSONAL_SHOP_RELIST,
    REPAIR_ARENA_TEAM_CLEAR,
    REPAIR_WARP_CHANNEL_BOX,
    REPAIR_FORMATION_STOP_WAITING,
};

struct ERROR_STEP
{
    uint16_t request;
    uint16_t code;
    ErrorStep step;
    uint32_t value;
    const char* text;
    const char* name = nullptr;
};

std::span<const ERROR_STEP> FieldCommonErrorTable();  // every field request
std::span<const ERROR_STEP> FieldRequestErrorTable(); // by field request
std::span<const ERROR_STEP> IMCommonErrorTable();     // every IM request, some by request
std::span<const ERROR_STEP> IMRequestErrorTable();    // by IM request

// The steps of the pair, in order: the rows of exactly that request and code, else those of
// `fallbackRequest` with that code (common tables), else the request's rows for other codes
// (request tables). Empty when the table does not list the pair.
std::span<const ERROR_STEP> FindCommonErrorSteps(std::span<const ERROR_STEP> table, uint16_t request, uint16_t code);
std::span<const ERROR_STEP> FindRequestErrorSteps(std::span<const ERROR_STEP> table, uint16_t request, uint16_t code);

// A T_ERROR body as the handlers read it.
struct ERROR_REPORT
{
    uint16_t request = 0; // the refused request's message type
    uint16_t code = 0;
    uint32_t closeFlag = 0; // non-zero: the server drops the connection
    int32_t param1 = 0;
    int32_t param2 = 0;
    std::vector<uint8_t> text; // GBK, not terminated
};
