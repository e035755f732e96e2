#pragma once
// The strip of small icons along the top of the screen: the items in use with their remaining
// time and the skills in effect. It tells the server when an item's time has run out, applies and
// takes away the items' parameters on the own craft, and holds the ground-target marker that the
// scene draws.

#include "faces/ItemWindows.h"
#include "platform/D3DXMath.h"
#include "ui/UIWindow.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTextureFont;
class CUIImage;
struct ITEM_INFO;

// The time text of an item in use and its colour, from the seconds left (truncated); false when
// the time has run out (no text).
bool FormatUsingItemTime(float seconds, std::string& text, DWORD& colour);
// The time text of a skill in effect, from its milliseconds left.
void FormatSkillTime(float milliseconds, std::string& text, DWORD& colour);

class CTimedItemWindow : public CUIWindow, public ITimedItemWindow
{
public:
    CTimedItemWindow();
    ~CTimedItemWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    // Draws the strip and counts the items' time down by the application's frame seconds.
    void Render() override;
    void RenderFrame(float elapsed);
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // The server's item in use: item number, unique number and seconds left as sent.
    void AddUsingItem(std::span<const uint8_t> record) override;
    void AddUsingItem(const ITEM_INFO& info, uint64_t uniqueNumber, float seconds);
    void RemoveUsingItem(std::span<const uint8_t> record) override;
    void RemoveUsingItem(uint32_t itemNumber);
    void AddEntry(int32_t number, int32_t ownerKey) override;
    void RemoveEntry(int32_t number, int32_t key) override;
    int HasItemWithIcon(uint32_t imageNumber) const;
    void ReapplyParams() override;

    void SetMarkerFlat(const D3DXVECTOR3& point) override;
    void SetMarkerFacing(const D3DXVECTOR3& point) override;
    const D3DXMATRIX& GetMarkerMatrix() const { return m_matMarker; }
    void RenderMarker() override;

    size_t GetItemCount() const { return m_Items.size(); }
    size_t GetSkillCount() const { return m_Skills.size(); }
    float GetRemaining(size_t index) const { return index < m_Items.size() ? m_Items[index]->fRemaining : 0.0f; }
    bool IsExpired(size_t index) const { return index < m_Items.size() && m_Items[index]->bExpired; }

private:
    struct ITEM_ENTRY
    {
        const ITEM_INFO* pInfo = nullptr;
        uint64_t UniqueNumber = 0;
        std::unique_ptr<CTextureFont> pFont;
        float fRemaining = 0.0f;
        bool bExpired = false;
        bool bSkip = true;
    };
    struct SKILL_ENTRY
    {
        int32_t Number = 0;
        int32_t Key = 0;
        const ITEM_INFO* pInfo = nullptr;
        std::unique_ptr<CTextureFont> pFont;
    };

    std::unique_ptr<CTextureFont> MakeFont(int height, int outline) const;
    void ApplyItem(const ITEM_INFO& info, int sign) const;
    int RenderItems(float elapsed, std::string& tip);
    void RenderSkills(int x, std::string& tip);
    void RenderTip(const std::string& tip);
    void RememberTip(int x, std::string_view name, std::string& tip) const;

    std::vector<std::unique_ptr<SKILL_ENTRY>> m_Skills;
    std::vector<std::unique_ptr<ITEM_ENTRY>> m_Items;
    std::unique_ptr<CUIImage> m_pMarker;
    D3DXMATRIX m_matMarker;
    std::unique_ptr<CTextureFont> m_pTipFont;
    POINT m_Pointer{};
};
