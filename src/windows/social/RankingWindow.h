#pragma once
// The world rankings: three tables (level, fame, PvP) in two scopes, ten pilots a page and ten
// pages, filtered by craft type, with the pilot's own rank in scope 0. Built on a draggable
// framed window with a close button.

#include "faces/Window.h"
#include "ui/UIWindow.h"
#include "windows/social/SocialImages.h"

#include <memory>

class CDropDownList;
class CTextureFont;
class CWorldRankManager;

class CRankingWindowBase : public CUIWindow
{
public:
    CRankingWindowBase();
    ~CRankingWindowBase() override;

    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Background (none: no background) and the close button.
    virtual void CreateFrame(const char* backgroundName);
    virtual int IsInside(int px, int py) const;
    virtual int IsShownFlag() const { return m_bShown; }
    virtual int IsInTitleBar(int px, int py) const;
    // With a position the window moves there.
    virtual void Show(int flag, const POINT* position = nullptr);
    virtual void SetSize(int width, int height);
    virtual void GetPosition(int& x, int& y) const;
    virtual void LayoutChildren(int width, int height);

protected:
    CSocialImages& Images() { return *m_pImages; }
    const char* m_pszBackground = nullptr;
    int m_bShown = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_bDragging = 0;
    int m_nDragOffsetX = 0;
    int m_nDragOffsetY = 0;
    int m_nWidth = 1;
    int m_nHeight = 1;
    SOCIAL_BUTTON m_CloseButton;
    std::unique_ptr<CSocialImages> m_pImages;
};

class CRankingWindow : public CRankingWindowBase, public IWindow
{
public:
    static constexpr int ROWS = 10;
    static constexpr int PAGES = 10;
    static constexpr DWORD REQUEST_SPACING_MS = 300;

    // A null manager is the application's.
    explicit CRankingWindow(CWorldRankManager* ranks = nullptr);
    ~CRankingWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return m_bShown; }
    void SetShown(BOOL shown) override { Show(shown); }

    // Opening is refused (0) within 300 ms of the last accepted request.
    void Show(int flag, const POINT* position = nullptr) override;
    int Open();
    void LayoutChildren(int width, int height) override;
    void SelectTable(int table);
    void RequestPage();
    bool CanRequest();
    void ResetSelection();

    int GetScope() const { return m_nScope; }
    int GetTable() const { return m_nTable; }
    int GetPage() const { return m_nPage; }
    int GetFilterEntry() const;
    int IsTabPressed(int table) const { return m_TabButtons[table].pressed; }

private:
    CWorldRankManager* Ranks() const;
    int ScopeBackgroundWidth();
    int ScopeBackgroundHeight();
    void DrawCentred(CTextureFont& font, int centreX, int y, DWORD colour, const char* text);
    void RenderRows();
    int OnPress(int px, int py);

    CWorldRankManager* m_pRanks;
    int m_nScope = 0;
    SOCIAL_BUTTON m_TabButtons[3];
    int m_nTable = 0;
    int m_nPressedTab = -1;
    std::unique_ptr<CTextureFont> m_pOwnRankFont;
    std::unique_ptr<CTextureFont> m_pCellFonts[ROWS][10];
    std::unique_ptr<CTextureFont> m_pPageFonts[PAGES];
    int m_nPage = 0;
    DWORD m_dwLastRequest = 0;
    bool m_bRequested = false;
    std::unique_ptr<CDropDownList> m_pFilter;
};
