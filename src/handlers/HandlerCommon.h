#pragma once
// Constants and small steps that many handler sources share (internal to handlers/).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class CFormation;
class IMainHud;

// The login messages' fixed text fields.
constexpr size_t LOGIN_ACCOUNT_NAME_SIZE = 20;
constexpr size_t LOGIN_STRING_SIZE = 33;
// One of the three parts of the server title in the game start and arena answers.
constexpr size_t SERVER_TITLE_NAME_SIZE = 20;
// The own craft's cinema end action while it arrives on a map.
constexpr int32_t CINEMA_END_ACTION_LANDING = 4;
// The count-down line under a timed message box.
constexpr const char* BOX_COUNTDOWN_FORMAT = "\\r%d秒后消失\\w";

// The text of a fixed field up to its terminator, never past its width.
inline std::string_view FixedFieldView(const char* field, size_t width)
{
    return {field, strnlen(field, width)};
}

// The own craft's formation; null without the own craft or outside a formation.
CFormation* OwnCraftFormation();
// The own pilot is an operator or a game master.
bool IsOwnPilotPrivileged();
// The game main's HUD; null outside the game.
IMainHud* GameMainHud();
// Personal shops open only where the pilot walks: the city maps the map-entry messages announce.
void SetPersonalShopMap(bool cityMap);
