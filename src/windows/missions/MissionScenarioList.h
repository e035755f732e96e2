#pragma once
// The collapsible quest list of the mission master window: header rows with a picture that open
// and close, and text rows (one quest each) that can be selected, in a column with a step scroll
// bar. The master window fills it, lays it out, draws it and hands it the mouse.

#include "ui/UIWindow.h"

#include <memory>
#include <string>
#include <vector>

class CStepScrollBar;
class CTextureFont;
class CUIImage;

class CMissionScenarioList : public CUIWindow
{
public:
    struct ROW
    {
        std::unique_ptr<CUIImage> pPicture; // header rows only
        float fX = 0, fY = -100, fWidth = 1, fHeight = 1;
        int nGroup = 0;
        int nId = 0; // 0 for a header row
        int bVisible = 0;
        int bExpanded = 0;
        uint32_t dwColour = 0;
        std::string strText; // at most 255 bytes
        int nParent = 0;
        int bTopLevel = 0;
    };

    CMissionScenarioList();
    ~CMissionScenarioList() override;

    void Init(int visibleRows);
    void SetImages(const char* collapsed, const char* expanded, const char* bullet, const char* selection);
    void SetLayout(float x, float y, float textIndent, float bulletOffset, float trackX, float trackY, float width,
                   float height);
    void AddHeader(int parent, int group, const char* image, int topLevel);
    void AddItem(int parent, int group, int id, const char* text, uint32_t colour);
    void Clear();
    void SetExpanded(int expanded, int group, int topLevel, int parent);
    void ShowSubHeaders(int visible, int parent);
    void Select(int group, int id);
    void RestoreRows();
    void Layout();
    int CountVisible() const;

    int OnLButtonDown(int x, int y, int& group, int& id);
    int OnLButtonUp(int x, int y);
    int OnMouseMove(int x, int y);
    int OnWheel(int x, int y, WPARAM wParam, LPARAM lParam);

    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;

    const std::vector<std::unique_ptr<ROW>>& GetRows() const { return m_Rows; }
    int GetScrollPosition() const;
    void SetScrollPosition(int step);
    int GetSelectedGroup() const { return m_nSelectedGroup; }
    int GetSelectedId() const { return m_nSelectedId; }

private:
    // Calls f for every row the layout places: visible and past the scroll position.
    template <class F>
    void ForEachShown(F&& f);
    void SetScrollToVisible();

    std::vector<std::unique_ptr<ROW>> m_Rows;
    std::unique_ptr<CUIImage> m_pCollapsed, m_pExpanded;
    int m_nCollapsedWidth = 0, m_nCollapsedHeight = 0, m_nExpandedWidth = 0, m_nExpandedHeight = 0;
    std::unique_ptr<CUIImage> m_pBullet;
    int m_nBulletWidth = 0, m_nBulletHeight = 0;
    std::unique_ptr<CUIImage> m_pSelection;
    std::unique_ptr<CStepScrollBar> m_pScrollBar;
    int m_nVisibleRows = 100;
    // One font per drawn row: a texture font redraws its texture whenever its text changes.
    std::vector<std::unique_ptr<CTextureFont>> m_RowFonts;
    float m_fX = 0, m_fY = 0, m_fWidth = 1, m_fHeight = 1;
    float m_fTextIndent = 0, m_fBulletOffset = 0, m_fTrackX = 0, m_fTrackY = 0;
    int m_nSelectedGroup = -1, m_nSelectedId = -1;
};
