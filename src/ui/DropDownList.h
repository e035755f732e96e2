#pragma once
// A button showing the chosen text that opens a list of up to 24 short texts below it. The owner
// passes the mouse to OnClick and OnMouseMove and acts on their results.

#include "ui/UIWindow.h"

class CTextureFont;
class CUIImage;

constexpr int DROPDOWN_MAX_ITEMS = 24;
constexpr int DROPDOWN_TEXT_SIZE = 512;
// The closed button shows at most this many bytes of the chosen entry, terminator included.
constexpr int DROPDOWN_SHOWN_TEXT_SIZE = 16;

enum DROPDOWN_BUTTON_STATE
{
    DROPDOWN_BUTTON_OVER = 0,
    DROPDOWN_BUTTON_PRESSED = 1,
    DROPDOWN_BUTTON_DISABLED = 2,
    DROPDOWN_BUTTON_NORMAL = 3,
};

// OnClick results.
constexpr int DROPDOWN_ITEM_CHOSEN = 1;
constexpr int DROPDOWN_OPENED = 2;
constexpr int DROPDOWN_CLOSED = 3;

class CDropDownList : public CUIWindow
{
public:
    // The button pictures are "<buttonPrefix>0" to "<buttonPrefix>3" by state; the background is
    // drawn behind each entry of the open list.
    CDropDownList(const char* buttonPrefix, const char* backgroundName);
    ~CDropDownList() override;

    // Pictures from the interface archive, or the character-select archive. The pictures and the
    // font are made once, as children that the scene node's forwarding restores, invalidates and
    // deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    HRESULT InitSelectDeviceObjects();
    void Render() override;

    void SetButtonRect(int x, int y, int width, int height);
    // Also places the entry backgrounds there.
    void SetListRect(int x, int y, int width, int entryHeight);
    void SetItemRect(int x, int y, int width, int entryHeight);
    void SetTextClipping(int clip) { m_bClipTexts = clip; }

    // Returns the new count; past 24 entries the text goes to a hidden slot and the count stays.
    int AddItem(const char* text);
    // "" for an index out of range.
    const char* GetItem(int index) const;
    int GetItemCount() const { return m_nCount; }
    void ClearItems();
    // Returns the previous index.
    int SetSelected(int index);
    int GetSelected() const { return m_nSelected; }
    // The closed button's text from the selected entry; returns -1.
    int UpdateSelected();
    const char* GetShownText() const { return m_szShown; }

    void Disable() { m_nButtonState = DROPDOWN_BUTTON_DISABLED; }
    void Enable() { m_nButtonState = DROPDOWN_BUTTON_NORMAL; }
    int GetButtonState() const { return m_nButtonState; }
    int IsOpen() const { return m_bOpen; }
    void SetOpen(int open) { m_bOpen = open; }

    // DROPDOWN_ITEM_CHOSEN, DROPDOWN_OPENED, DROPDOWN_CLOSED, or -1 for a click elsewhere (which
    // closes the list) or while disabled.
    int OnClick(int x, int y);
    // Over or normal button picture; returns -1.
    int OnMouseMove(int x, int y);
    int OnDisabledClick(int x, int y);

private:
    HRESULT MakeDeviceObjects(CGameDataEntry* (*find)(std::string_view));
    void DrawCentred(const char* text, int left, int width, int y, DWORD colour);

    int m_nSelected = 0;
    int m_nCount = 0;
    int m_bClipTexts = 0;
    int m_bOpen = 0;
    int m_nButtonState = DROPDOWN_BUTTON_NORMAL;
    int m_nButtonX = 0, m_nButtonY = 0, m_nButtonWidth = 0, m_nButtonHeight = 0;
    int m_nListX = 0, m_nListY = 0, m_nListWidth = 0, m_nEntryHeight = 0;
    CUIImage* m_pButtonImages[4] = {};
    CUIImage* m_pEntryBackground = nullptr;
    CTextureFont* m_pFont = nullptr;
    char m_szItems[DROPDOWN_MAX_ITEMS + 1][DROPDOWN_TEXT_SIZE] = {};
    char m_szButtonPrefix[DROPDOWN_TEXT_SIZE] = {};
    char m_szBackgroundName[DROPDOWN_TEXT_SIZE] = {};
    char m_szShown[DROPDOWN_TEXT_SIZE] = {};
    int m_nItemAreaX = 0, m_nItemAreaY = 0, m_nItemAreaWidth = 0, m_nItemAreaHeight = 0;
};
