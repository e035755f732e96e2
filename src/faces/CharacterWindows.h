#pragma once
// The character windows as the lower folders reach them: the character information window (status,
// skills, server information). Bound while the character windows' holder exists.

#include "faces/Window.h"

#include <cstdint>

class ICharacterInfoWindow : public IWindow
{
public:
    // Ends the pilot's running personal-shop skill.
    virtual void EndShopSkill() = 0;
    // Shows the server's information page; -1 the current one again.
    virtual void ShowServerInfo(int32_t page) = 0;
    // The skill page and the skill shop's grid list the own skills again.
    virtual void ShowSkillIcons() = 0;
    // The unique number of the selected entry (0: none), and its end.
    virtual uint64_t GetSelectedItem() const = 0;
    virtual void ClearSelectedItem() = 0;
    // Uses the own skill of that number (a quick slot's key or double click).
    virtual void UseSkill(int32_t skillNumber) = 0;
    // The pilot's own skills beside the skill shop's window, and their input (2 when taken).
    virtual void RenderSkillShopGrid() {}
    virtual int SkillShopGridWndProc(UINT, WPARAM, LPARAM) { return 1; }
};

class ICharacterWindows
{
public:
    virtual ~ICharacterWindows() = default;
    // Null where the window does not exist.
    virtual ICharacterInfoWindow* CharacterInfoWindow() = 0;
    // Draws the character information window unless the right panel is sliding.
    virtual void RenderCharacterInfo() = 0;
    // The item use timer ran out: the own skill of that number in use ends.
    virtual void OnItemUseTimer(int32_t skillNumber) = 0;
};
