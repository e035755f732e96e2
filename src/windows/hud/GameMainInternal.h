#pragma once
// What the in-game main interface asks of the application, the own craft, the tutorial and the
// interface manager, in one place. Internal to the game main's sources.

#include "platform/Types.h"
#include "windows/WindowHost.h"

#include <cstdint>

namespace gamemain
{
// The in-game interface's colours of system lines.
constexpr DWORD kRefusalColour = 0x00FFF6;
constexpr DWORD kInfoColour = 0x00FFFF;
constexpr DWORD kNoticeColour = 0xFFB4FF;
constexpr int kSystemLineType = 10;
constexpr int kOpenSound = 80;
constexpr int kCloseSound = 88;
constexpr int kClickSound = 55;

using windowhost::ScreenHeight;
using windowhost::ScreenWidth;
int GameState();
// A line in the system message list.
void SystemLine(const char* text, DWORD colour);
// An effect sound at the own craft.
void PlaySound(int number);

// The interface manager's key flag: 1 while the menu bar and the hot keys act.
int KeyFlag();
void SetKeyFlag(int on);
using windowhost::BringToFront;
bool IsArenaServer();
// A building of the city window is open.
bool IsBuildingOpen();
void LeaveBuilding();

bool TutorialLessonRuns();
// The own craft steers: its steering is not suspended.
bool Steering();
bool Observing();
bool FireButtonDown();
// The own craft stands stopped (its throttle word at -1), as B's command mode leaves it.
bool CraftStopped();
bool TextInputOn();
void SetTextInputMode(int mode);
// Maps 1001 and 1002, where the duel and trade keys do not act.
bool RestrictedMap();
uint16_t OwnAccountBits();
bool IsFlightInputAllowed();
} // namespace gamemain

namespace gamemain
{
// The application lets a player who does not steer use the windows while flight input is on.
bool PlayerIdle();
bool AltHeld();
int OwnUnitState();
// An A-gear (the gear bits 0x0F00, as for formation flight) in its siege mode, where Escape is
// refused.
bool SiegeLocked();
} // namespace gamemain

namespace gamemain
{
// The privileged guide call: the region line with the own name.
void SendGuideCall(const char* text);
// Opens a message box that asks for a name; 0 without the message boxes.
void AskName(const char* text, int boxType);
// A message box of the type is open.
bool HasBox(int type);
} // namespace gamemain

namespace gamemain
{
// The altitude gauge's inputs: the ground under the own craft, the scene's offset and the craft's
// height; false without a craft or terrain.
bool AltitudeInputs(float& terrain, float& scene, float& craft);
bool OwnCraftFreeCursor();
} // namespace gamemain

namespace gamemain
{
// A command to the voice program over its private channel; lost without the program.
void SendVoiceCommand(uint8_t command, uint8_t subCode, int16_t value);
// The voice-chat mode word to the IM server.
void SendVoipSet(uint32_t word);
bool Ctrl();
bool SecondaryPasswordLocked();
} // namespace gamemain

namespace gamemain
{
// The item family's popups and pointer, which the panels and keys clear; nothing outside the game.
void HideItemToolTip();
void HideItemInfoWindows();
void DropPointerItem();
bool PointerHoldsItem();
// A trade runs.
bool TradeInProgress();
} // namespace gamemain
