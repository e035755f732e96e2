#pragma once
// The operator's guide: the operator's portrait at the lower right with a speech balloon or the
// training area's board. It speaks the tutorial's instructions and results and greets new pilots;
// its buttons drive the tutorial's phases.

#include "core/SceneNode.h"
#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <string_view>

class CGameDataEntry;
class COperatorWindow;
class CTutorialGuideBoard;
class CTutorialGuideMenu;
class CUIImage;

class CTutorialGuide : public CSceneNode
{
public:
    static constexpr int PAGE_COUNT = 8;

    explicit CTutorialGuide(COperatorWindow& owner);
    ~CTutorialGuide() override;

    // The portraits, the balloon and the board are children, made by the init and restored and
    // invalidated through the scene node's forwarding; the delete releases them.
    HRESULT InitDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // The pages 1 to 8 (their texts are the guide's own; page 4 shows the given one).
    void ShowWelcomePage();
    void ShowSuccessPage();
    void ShowFailurePage();
    void ShowTextPage(const char* text);
    void ShowRewardPage();
    void ShowCityWelcomePage(int page);
    void ShowLessonsLockedPage();
    int GetPage() const { return m_nPage; }
    int GetSubPage() const { return m_nSubPage; }
    int IsClosing() const { return m_bClosing; }
    D3DCOLOR GetPortraitColour() const { return m_dwPortraitColour; }
    // The fade that closes the guide once the free-map voice has ended.
    void CloseAfterDelay();

    CGameDataEntry* FindImage(std::string_view name) const;
    void QueueVoice(const char* key);
    // Button actions of the balloon and the board.
    void OnStartClicked();
    void OnCloseClicked();
    void OnNextClicked();
    void OnLessonMenuClicked();
    void ShowFaqHint();

    const CTutorialGuideMenu* GetBalloon() const { return m_pBalloon; }
    const CTutorialGuideBoard* GetBoard() const { return m_pBoard; }
    CTutorialGuideBoard* GetBoard() { return m_pBoard; }
    CTutorialGuideMenu* GetBalloon() { return m_pBalloon; }

private:
    void OpenPage(const char* text, int page);
    void ShowPage(const char* text, int page);
    void Close();
    void OnEscape();
    void ReadNation();

    COperatorWindow& m_Owner;
    CUIImage* m_pPortraits[4] = {}; // nation + 2 x variant
    int m_nNation = 0;  // 1 for an A.N.I pilot
    int m_nVariant = 1; // 0 while the tutorial runs
    int m_nPage = 0;
    int m_nSubPage = 0; // page 1: 0 balloon, 1 board
    CTutorialGuideMenu* m_pBalloon = nullptr;
    CTutorialGuideBoard* m_pBoard = nullptr;
    float m_fFadeTime = 1.0f;
    D3DCOLOR m_dwPortraitColour = 0xFFFFFFFF;
    int m_bClosing = 0;
};
