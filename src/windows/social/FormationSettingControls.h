#pragma once
// The settings a formation is made with and changed by, as both its forms show them (the creation
// window and the own-formation page): the title, password and level boxes, and the experience,
// item and shape lists. Each form places them by its own table; the boxes take the keyboard and
// the input method as edit boxes do, and every list opens below its head.

#include "core/GbkText.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CDropDownList;
class CEditBox;
class CImeEditBox;
class CNumberEditBox;
class CPasswordEditBox;
class CUIWindow;

class CFormationSettingControls
{
public:
    enum BOX
    {
        BOX_NONE = -1,
        BOX_TITLE,
        BOX_PASSWORD,
        BOX_MIN_LEVEL,
        BOX_MAX_LEVEL,
    };
    enum LIST
    {
        LIST_NONE = -1,
        LIST_EXPERIENCE,
        LIST_ITEMS,
        LIST_SHAPE,
    };
    static constexpr int PASSWORD_LIMIT = 4;
    static constexpr size_t TITLE_LIMIT = 19;
    static constexpr size_t LEVEL_DIGITS = 3;

    // Each box's place from the form's corner and its width; each list's head from the corner.
    struct BOX_PLACE
    {
        int dx, dy, width;
    };
    struct LIST_PLACE
    {
        int dx, dy;
    };
    struct LAYOUT
    {
        BOX_PLACE boxes[4];
        LIST_PLACE lists[3];
    };

    explicit CFormationSettingControls(const LAYOUT& layout);
    ~CFormationSettingControls();

    // The lists' pictures from the form's interface archive; the boxes' fonts.
    void InitDeviceObjects(const CUIWindow& archiveOwner);
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    // The lists go with their pictures; the boxes keep their texts, but a typed password does not
    // outlive the controls.
    void DeleteDeviceObjects();
    void Place(int x, int y);

    // The box with the keyboard, BOX_NONE when none has it.
    int GetFocusBox() const;
    std::string GetBoxText(int box) const;
    void SetBoxText(int box, const std::string& text);
    // A level box's decimal value, read from at most its first five characters; 0 when empty or
    // not a number.
    int32_t GetLevel(int box) const;
    // At most four characters and the terminator; the rest of `out` zero.
    void GetPassword(char* out, int size) const;
    // Joining without a password: the box gives up the keyboard and its text goes.
    void ClearPassword();
    // The title commits its text; every box gives up the keyboard.
    void EndTextEntry();
    // What the title box shows: the title, and while it has the keyboard the input method's
    // composition and the caret where the cursor stands.
    std::string GetTitleShown() const;

    // A list's chosen entry; a choice the list does not have shows as its first.
    int GetChoice(int list) const;
    void SetChoice(int list, int choice);
    bool IsListOpen(int list) const;
    // The first open list, LIST_NONE when all are closed.
    int GetOpenList() const;

    // WM_KEYDOWN to the password box (only while joining needs a password), then to the level
    // boxes; otherwise, like the text messages, to the title box. UI_MESSAGE_CONSUMED when taken.
    int OnKeyMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool passwordOpen);
    int OnTextMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // A press on a box ends the entry everywhere and gives that box the keyboard; the password
    // box only while joining needs a password. False when no box was hit.
    bool PressBox(POINT at, bool passwordOpen);
    // The list's answer to a press (DROPDOWN_ITEM_CHOSEN, DROPDOWN_OPENED, DROPDOWN_CLOSED), -1
    // when it missed, which closes it.
    int PressList(int list, POINT at);
    // The experience list, then the item list: the one that takes the press closes the other.
    // LIST_NONE when neither took it.
    int PressDistributionLists(POINT at);
    void HoverLists(POINT at);

    // The closed distribution list first, the open one over it.
    void RenderDistributionLists();
    void RenderShapeList();
    void TickPasswordBox();
    // The password and level boxes, then the title box with its caret running.
    void RenderBoxes();

private:
    CEditBox* Box(int box) const;

    const LAYOUT& m_Layout;
    // The title's 20-byte buffer: 19 bytes and the terminator.
    std::unique_ptr<CImeEditBox> m_pTitleBox;
    GBK_TYPING m_TitleTyping = GBK_TYPING::ANY;
    std::unique_ptr<CPasswordEditBox> m_pPasswordBox;
    std::unique_ptr<CNumberEditBox> m_pLevelBoxes[2]; // minimum, maximum
    std::unique_ptr<CDropDownList> m_pLists[3];       // experience, items, shape
    int m_nChoices[3] = {};
};
