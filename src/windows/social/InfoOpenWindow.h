#pragma once
// The information-open dialog of the community window: for each of five items of the own pilot's
// information, whether other pilots may see it, chosen in a left and a right group of radio pairs.
// The choices come from the own info option word each time the dialog opens; OK sends the new
// word, cancel and close forget them.

#include "platform/Types.h"
#include "ui/UIWindow.h"
#include "windows/social/SocialImages.h"

#include <array>
#include <cstdint>
#include <memory>

// What the dialog needs of its owner, the community window.
class IInfoOpenOwner
{
public:
    virtual ~IInfoOpenOwner() = default;
    virtual POINT GetPosition() const = 0;
    // The own pilot's info option word; 0 outside the game.
    virtual uint32_t OwnInfoOption() const = 0;
    // Sends the word under the request lock; it becomes the own word when the server confirms.
    virtual void SendInfoOption(uint32_t word) = 0;
    virtual void PlayClickSound() = 0;
};

class CInfoOpenWindow : public CUIWindow
{
public:
    static constexpr int ITEM_COUNT = 5;
    static constexpr int WIDTH = 471;
    static constexpr int HEIGHT = 238;
    static constexpr int TITLE_HEIGHT = 20;
    // The switch of a registered quest mentor, kept as it is by this dialog.
    static constexpr uint32_t SECRET_BIT = 0x2000;
    enum GROUP
    {
        GROUP_LEFT,
        GROUP_RIGHT,
    };

    explicit CInfoOpenWindow(IInfoOpenOwner& owner);
    ~CInfoOpenWindow() override;

    // Loads the pictures into the set, a child that the scene node's forwarding restores and
    // invalidates.
    HRESULT InitDeviceObjects() override;
    // Places the buttons by the restored pictures.
    HRESULT RestoreDeviceObjects() override;
    // Frees the pictures: the window neither draws nor takes messages until the next create.
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    // Only while visible: 2 consumed, 1 not.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Shows at x = screen width - 695 with the placement flag, else beside the community window,
    // with the choices read again from the own word; or hides.
    void Show(int show, int placement);
    bool IsVisible() const { return m_bVisible; }
    // The word the choices stand for: closed items set, the mentor switch copied from the own word.
    uint32_t BuildOptions() const;
    void SendOptions();

    // 1 open, 0 closed.
    int GetChoice(int group, int item) const { return m_nChoices[group][item]; }
    void SetChoice(int group, int item, int open) { m_nChoices[group][item] = open ? 1 : 0; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    void LoadChoices();
    void Layout();
    // The radio under the point: false when none; else its group, item and which of the pair (0 open).
    bool RadioAt(int px, int py, int& group, int& item, int& which);

    IInfoOpenOwner& m_Owner;
    bool m_bDragging = false;
    bool m_bVisible = false;
    int m_nX = 0;
    int m_nY = 0;
    int m_nAnchorX = 0;
    int m_nAnchorY = 0;
    SOCIAL_BUTTON m_CancelButton{{"lr_can3", "lr_can1", "lr_can0", "lr_can2"}};
    SOCIAL_BUTTON m_OkButton{{"lr_ok3", "lr_ok1", "lr_ok0", "lr_ok2"}};
    SOCIAL_BUTTON m_CloseButton{{"xclose3", "xclose1", "xclose0", "xclose2"}};
    std::array<std::array<int, ITEM_COUNT>, 2> m_nChoices{};
    CSocialImages* m_pImages = nullptr;
};
