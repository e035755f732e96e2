#pragma once
// What the box actions' source files share: how a body is built and delivered, the own pilot's
// record, the message list, and the per-file tables of actions that RunMessageBoxAction walks.

#include "platform/Types.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

class CItem;
class CMessageBox;
class COtherGear;
struct CHARACTER_INFO;
struct CRequest;

namespace msgbox
{
constexpr int kNameSize = 20;
constexpr DWORD kWarningColour = 0xFFF6;
constexpr DWORD kHintColour = 0xFFB4FF;
// The own craft is down (dead or a wreck) while its body condition has one of these bits.
constexpr uint64_t kDownCondition = 0x1008;
// The high-word condition bit of a skill that holds the craft in place.
constexpr uint32_t kStanceCondition = 0x2000;

// How a message leaves: sent (type and body apart) or written (one buffer), on which connection.
enum ROUTE
{
    ROUTE_NONE,
    FIELD_SEND,
    FIELD_WRITE,
    FIELD_WRITE_CHECKED,
    IM_SEND,
};

using ACTION_FUNCTION = void (*)(CMessageBox&);

struct CUSTOM_ACTION
{
    int boxType;
    ACTION_FUNCTION confirm; // null: nothing
    ACTION_FUNCTION cancel;
};

template <class T>
void Put(std::vector<uint8_t>& body, const T& value)
{
    const size_t at = body.size();
    body.resize(at + sizeof(T));
    std::memcpy(body.data() + at, &value, sizeof(T));
}

// A name in its zero-filled field; a longer name is cut to leave the terminator.
void PutName(std::vector<uint8_t>& body, const std::string& name, size_t size = kNameSize);
void Deliver(ROUTE route, const CRequest& request);
void AddLine(const char* text, DWORD colour, int lineType = 10);
const CHARACTER_INFO* Own();
std::string OwnName();
bool SameNameIgnoringCase(const std::string& a, const char* b);
// Typed names are at most 19 bytes, leaving the terminator of the 20-byte field.
std::string TypedName(const CMessageBox& box);
// The typed number of a number box; never negative.
int TypedNumber(const CMessageBox& box);
// The item whose unique number the box keeps in extra1 (low half) and extra2; null once it is gone.
CItem* BoxItem(const CMessageBox& box);
uint64_t BoxUniqueNumber(const CMessageBox& box);
// The application's text input and input method switched off, as after an item's text.
void EndTextInput();
void SetRequestAllowed(bool allowed);
// The own craft's revival: back to the city (1) or where the craft went down (0).
CRequest DeadGameStart(uint32_t returnFlag);
// The first steps of every revival: no landing cinema, no skill holding the craft in place.
void LeaveLandingAndStance();
// The revival: those steps, then the death game start while the craft is down.
void Revive(uint32_t returnFlag);
// The box action of the revival where the craft went down.
void ReviveWhereDown(CMessageBox& box);
// A card item used on the pilot of that name (empty: none); the item is the box's extra1 and extra2.
void UseCard(const CMessageBox& box, uint16_t type, const std::string& name);
// Names in the reject list never get a request; the line says why.
bool IsRejectedName(const std::string& name);
void AddRejectedLine();
// A file name typed into a box names a file in the program's folder only: no folder, no drive,
// no "." or "..", so a typed path cannot reach any other file the player can.
bool IsPlainFileName(const std::string& name);
// Another pilot's craft in the scene by its name, letter case ignored; null when none.
const COtherGear* FindOtherGearByName(const std::string& name);

std::span<const CUSTOM_ACTION> ItemBoxActions();
std::span<const CUSTOM_ACTION> SocialBoxActions();
std::span<const CUSTOM_ACTION> VoiceBoxActions();
std::span<const CUSTOM_ACTION> OtherBoxActions();
} // namespace msgbox
