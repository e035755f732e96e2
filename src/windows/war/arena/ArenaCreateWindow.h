#pragma once
// The small dialog of the arena building in which the pilot creates a team (a waiting room):
// arena mode, team size and an optional numeric password, sent as T_FC_ARENA_CREATE_TEAM. The
// team list window owns it, opens it, feeds it the server's choices and routes input to it.

#include "ui/UIWindow.h"

#include <cstdint>
#include <span>
#include <vector>

class CWarImages;
class CWarTextLines;

struct ARENA_CREATE_CHOICE
{
    uint8_t Mode;
    uint8_t Size;
};
static_assert(sizeof(ARENA_CREATE_CHOICE) == 2);

class CArenaCreateWindow : public CUIWindow
{
public:
    explicit CArenaCreateWindow(CSceneNode* owner);
    ~CArenaCreateWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    // Never reports a message as consumed.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void Open();
    void Close();
    void SetPosition(int x, int y);
    // Body of T_FC_ARENA_REQUEST_CREATE_TEAMINFO_OK: a count and that many (mode, size) entries.
    void SetCreateInfo(std::span<const uint8_t> body);
    void CreateTeam();

    int IsVisible() const { return m_bVisible; }
    void SetVisible(int visible) { m_bVisible = visible; }
    int GetModeCount() const { return m_nModeCount; }
    int GetSelectedMode() const { return m_nSelectedMode; }
    int GetSelectedSize() const { return m_nSelectedSize; }
    const std::vector<uint8_t>& GetSizeList() const { return m_SizeList; }
    const char* GetPassword() const { return m_szPassword; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    void OnLButtonDown(int px, int py);
    void OnLButtonUp(int px, int py);
    int ButtonUnder(int px, int py) const; // 1 create, 2 cancel, 0 none

    CWarImages* m_pImages;
    CWarTextLines* m_pText;
    int m_nCreateState = 3;
    int m_nCancelState = 3;
    int m_nSelectedMode = 1;
    int m_nSelectedSizeIndex = 0;
    char m_szPassword[8] = {};
    int m_nLastMode = -1;
    uint8_t m_nModeCount = 0;
    uint8_t m_nSelectedSize = 0;
    int m_bVisible = 0;
    int m_nX = 0, m_nY = 0;
    int m_bSizeListOpen = 0, m_bModeListOpen = 0, m_bPasswordActive = 0;
    std::vector<ARENA_CREATE_CHOICE> m_Choices;
    std::vector<uint8_t> m_SizeList;
};
