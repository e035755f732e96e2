#pragma once
// What the friend and reject pages of the community window share: a list of rows with a selection
// and a scroll position, the add and delete buttons, the scroll thumb on its track, the page's
// pictures, and a font for each row's two columns plus one for the page's own line.

#include "platform/Types.h"
#include "windows/social/SocialImages.h"
#include "windows/social/SocialScrollThumb.h"

#include <memory>
#include <vector>

class CTextureFont;
class CUIWindow;
class IChatWindowHost;

// Where a list page puts its parts, relative to the community window's corner.
struct SOCIAL_LIST_LAYOUT
{
    int rows = 0;
    const char* background = nullptr;
    const char* selection = nullptr;
    int addButton[2] = {};
    int deleteButton[2] = {};
    int thumbX = 0;
    int thumbTop = 0;
    int thumbTravel = 0;
    int thumbGrab[4] = {}; // left, top, right, bottom
    int rowLeft = 0;       // the first row's text
    int rowTop = 0;
    int selectionLeft = 0; // the selection picture on the first row
    int selectionTop = 0;
    int wheelArea[4] = {}; // left, top, right, bottom; bounds included
};

class CSocialListPage
{
public:
    CSocialListPage(const CSocialListPage&) = delete;
    CSocialListPage& operator=(const CSocialListPage&) = delete;

    void InitDeviceObjects(const CUIWindow& archiveOwner);
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    void DeleteDeviceObjects();
    void UpdateLayout(int x, int y);

    int GetSelected() const { return m_nSelected; }
    int GetScroll() const { return m_nScroll; }

protected:
    static constexpr int ROW_HEIGHT = 17;

    // A null host is the running client's.
    CSocialListPage(IChatWindowHost* host, const SOCIAL_LIST_LAYOUT& layout);
    ~CSocialListPage();

    // The last scroll position the thumb and the wheel reach.
    virtual int ScrollSteps() const = 0;
    // The buttons' clicks, before the click sound.
    virtual void OnAddClicked() = 0;
    virtual void OnDeleteClicked() = 0;

    IChatWindowHost& Host() const { return *m_pHost; }
    // The background, the selection bar, the thumb and the buttons; the page writes its text on them.
    void DrawListFrame(int x, int y);
    // The pointer's moves, presses, releases and wheel over the list, the buttons and the thumb.
    int ListWndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    int RowAt(int px, int py) const;

    int m_nSelected = -1;
    int m_nScroll = 0;
    int m_nX = 0;
    int m_nY = 0;
    std::unique_ptr<CSocialImages> m_pImages;
    std::vector<std::unique_ptr<CTextureFont>> m_Fonts;

private:
    IChatWindowHost* m_pHost;
    SOCIAL_LIST_LAYOUT m_Layout;
    SOCIAL_BUTTON m_AddButton{{"Oapp3", "Oapp1", "Oapp0", "Oapp2"}};
    SOCIAL_BUTTON m_DeleteButton{{"ocancel3", "ocancel1", "ocancel0", "ocancel2"}};
    SOCIAL_SCROLL_THUMB m_Thumb;
};
