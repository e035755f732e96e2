/*
 * Shows the guide: a portrait with a speech balloon, or with a board once the welcome page's start
 * button is clicked. The page number decides the text, which buttons act and where input goes, and
 * page 0 draws nothing. The page methods go through OpenPage, which cancels a running fade, and
 * ShowPage, which places the balloon for the tutorial or for the normal game. Button handlers pass
 * the choice to the mission windows and close the box through the owning operator window.
 */
#include "windows/tutorial/TutorialGuide.h"

#include "platform/Messages.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "windows/tutorial/OperatorWindow.h"
#include "windows/tutorial/TutorialGuideMenu.h"
#include "world/MyGear.h"

#include <cstdio>
#include <memory>

namespace
{
// Indexed by nation + 2 * variant: the first pair is used while the tutorial runs, the second pair
// outside it.
constexpr const char* kGuidePortraits[4] = {"npcvcu", "npcani", "npcvcu_v", "npcani_v"};
constexpr uint8_t kGuideNationAni = 0x04;
constexpr WPARAM kGuideEscape = 27;

constexpr const char* kGuideWelcomeText = "欢迎来到斯卡俑兵训练所.各位在选择势力之前会从这里执行任务.如果想仔细了解这个地方请按开始按钮.";
constexpr const char* kGuideSuccessText = "恭喜你.如果要继续下一个教程,请点击\\y下一步\\y.";
constexpr const char* kGuideFailureText = "是不是有点困难啊? 如果要重新开始请点击\\y下一步\\y.祝你好运.";
constexpr const char* kGuideRewardText =
    "不错呀,看来你做飞行员很有潜力啊. \\y训练奖励\\y已经支付了.那现在就准备翱翔吧.";
constexpr const char* kGuideCityBcuText =
    "欢迎您来到\\y本杰明\\y. 这里是以后大家要居住的势力城.从现在开始冲突过程中会受到伤害,锁定怪物时也不会出现发射相关界面.请多加小心.";
constexpr const char* kGuideCityAniText =
    "欢迎来到\\y艾林顿\\y. 以后由我伴随大家,我叫\\y摩尼卡\\y. 从现在开始冲突过程中会受到伤害,锁定怪物时也不会出现发射相关界面.请多加小心";
constexpr const char* kGuideLockedText = "为了开始最后教程,需要完成所有教程.";
constexpr const char* kGuideFaqHintText =
    "指导员的说明对你成为飞行员有帮助吗?如果有问题随时可以找我提问,想呼出我请按右下端的FAQ按钮.我会尽全力帮助你,直到你成为正式的飞行员…….";

bool GuideTutorialRuns()
{
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    return tutorial && tutorial->IsRunning();
}

} // namespace

CTutorialGuide::CTutorialGuide(COperatorWindow& owner) : m_Owner(owner) {}

// The children go with the node, each invalidated on its way out.
CTutorialGuide::~CTutorialGuide() = default;

// Starts by deleting what an earlier call made, so a repeated init doesn't leave a second set of
// children behind.
HRESULT CTutorialGuide::InitDeviceObjects()
{
    DeleteDeviceObjects();
    // A portrait that can't be made leaves its slot null, and Render then draws the page without
    // it.
    for (int i = 0; i < 4; ++i)
        if (std::unique_ptr<CUIImage> portrait = MakeImage(FindImage(kGuidePortraits[i])))
            m_pPortraits[i] = static_cast<CUIImage*>(AddChild(portrait.release()));
    ReadNation();
    m_pBalloon = AddNewChild<CTutorialGuideMenu>(*this);
    m_pBalloon->InitDeviceObjects();
    m_pBoard = AddNewChild<CTutorialGuideBoard>(*this);
    m_pBoard->InitDeviceObjects();
    return S_OK;
}

// The pointers below are only borrowed from the child list, so they must be cleared once the
// children are gone; the drawing and input code tests them for null.
HRESULT CTutorialGuide::DeleteDeviceObjects()
{
    CSceneNode::DeleteDeviceObjects();
    while (m_pChild) RemoveChild(m_pChild);
    for (CUIImage*& portrait : m_pPortraits) portrait = nullptr;
    m_pBalloon = nullptr;
    m_pBoard = nullptr;
    return S_OK;
}

CGameDataEntry* CTutorialGuide::FindImage(std::string_view name) const
{
    return m_Owner.FindImage(name);
}

void CTutorialGuide::QueueVoice(const char* key)
{
    AppQueueVoice(key, nullptr);
}

// Gives 1 when the craft's pilot has the nation bit and 0 otherwise, also when there is no craft
// yet.
void CTutorialGuide::ReadNation()
{
    m_nNation = g_pMyGear && (g_pMyGear->Pilot().InfluenceType() & kGuideNationAni) ? 1 : 0;
}

void CTutorialGuide::OpenPage(const char* text, int page)
{
    // Without this a fade begun for the previous page would go on and close the new one.
    m_bClosing = 0;
    m_fFadeTime = 1.0f;
    m_dwPortraitColour = 0xFFFFFFFF;
    m_nSubPage = 0;
    ShowPage(text, page);
}

// Only places and fills the balloon. The fade and the sub-page are left alone, so callers set
// those first.
void CTutorialGuide::ShowPage(const char* text, int page)
{
    m_nPage = page;
    const int w = static_cast<int>(GetAppBackBufferWidth()), h = static_cast<int>(GetAppBackBufferHeight());
    m_nVariant = 1;
    // Offsets are taken from the right and bottom edges. On a 1024 by 768 screen the anchor is
    // (919, 283) in the normal game and (999, 323) in the tutorial, where the balloon is also
    // narrower.
    int width = 384, anchorX = w - 105, anchorY = h - 485, tail = 276;
    if (GuideTutorialRuns())
    {
        width = 302;
        anchorX = w - 25;
        anchorY = h - 445;
        tail = 112;
        m_nVariant = 0;
    }
    ReadNation();
    if (m_pBalloon) m_pBalloon->SetPage(anchorX, anchorY, tail, text, width, page);
}

void CTutorialGuide::ShowWelcomePage()
{
    OpenPage(kGuideWelcomeText, 1);
    QueueVoice("op_map_free1");
}

void CTutorialGuide::ShowSuccessPage()
{
    OpenPage(kGuideSuccessText, 2);
}

void CTutorialGuide::ShowFailurePage()
{
    OpenPage(kGuideFailureText, 3);
}

void CTutorialGuide::ShowTextPage(const char* text)
{
    // A null text leaves the page that is showing as it is.
    if (!text) return;
    OpenPage(text, 4);
}

void CTutorialGuide::ShowRewardPage()
{
    OpenPage(kGuideRewardText, 5);
}

// Page 6 selects the first city's text and any other number the second. The number is kept as the
// page, so the close button can report which welcome it was.
void CTutorialGuide::ShowCityWelcomePage(int page)
{
    OpenPage(page == 6 ? kGuideCityBcuText : kGuideCityAniText, page);
}

void CTutorialGuide::ShowLessonsLockedPage()
{
    OpenPage(kGuideLockedText, 8);
}

// Only starts the fade; Tick runs the time down from 1.0 and does the closing.
void CTutorialGuide::CloseAfterDelay()
{
    m_bClosing = 1;
    m_fFadeTime = 1.0f;
}

void CTutorialGuide::Render()
{
    if (m_nPage == 0) return;
    const int w = static_cast<int>(GetAppBackBufferWidth()), h = static_cast<int>(GetAppBackBufferHeight());
    // Nation 1 outside the tutorial gives 1 + 2 * 1 = 3, the last portrait.
    if (CUIImage* portrait = m_pPortraits[m_nNation + 2 * m_nVariant])
    {
        portrait->SetColor(m_dwPortraitColour);
        const bool lesson = GuideTutorialRuns();
        DrawImageAt(portrait, static_cast<float>(lesson ? w - 208 : w - 224),
                    static_cast<float>(lesson ? h - 401 : h - 441));
    }
    if (m_nPage == 1 && m_nSubPage == 1)
    {
        if (m_pBoard) m_pBoard->Render();
    }
    else if (m_pBalloon)
        m_pBalloon->Render();
}

void CTutorialGuide::Tick()
{
    if (m_nPage == 0 || !m_bClosing) return;
    if (m_fFadeTime >= 0.0f) m_fFadeTime -= GetAppElapsedTime();
    // Closing returns before the colour is worked out, so a negative time is never turned into an
    // alpha value.
    if (m_fFadeTime < 0.0f)
    {
        Close();
        return;
    }
    const IHudWindows* main = faces::Hud();
    // Without the HUD the alpha simply follows the time: 0.5 * 255 is cut to 127, giving
    // 0x7FFFFFFF.
    m_dwPortraitColour = main ? main->GetBlinkColor(m_fFadeTime, 2, 1.0f, 0.0f)
                              : (static_cast<D3DCOLOR>(m_fFadeTime * 255.0f) << 24) | 0x00FFFFFF;
}

void CTutorialGuide::Close()
{
    m_bClosing = 0;
    m_dwPortraitColour = 0;
    m_nSubPage = 0;
    // The page number is cleared only after this call, so it still holds the closing page while
    // the owner runs.
    m_Owner.ShowOperator(0, 0, 0);
    m_nPage = 0;
}

int CTutorialGuide::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Must match the test in Render, so that clicks go to the box that is drawn.
    const bool board = m_nPage == 1 && m_nSubPage == 1;
    switch (msg)
    {
    case WM_KEYDOWN:
        // Escape closes page 1 only, which includes the FAQ hint because that is stored as page 1.
        // Other pages let the key through.
        if (wParam != kGuideEscape || m_nPage != 1) return 1;
        OnEscape();
        return 2;
    case WM_MOUSEMOVE:
        if (board && m_pBoard)
            m_pBoard->OnMouseMove();
        else if (m_pBalloon)
            m_pBalloon->OnMouseMove();
        return 1;
    case WM_LBUTTONDOWN:
        if (board) return m_pBoard ? m_pBoard->OnLButtonDown(lParam) : 1;
        return m_pBalloon ? m_pBalloon->OnLButtonDown(lParam) : 1;
    case WM_LBUTTONUP:
        if (board) return m_pBoard ? m_pBoard->OnLButtonUp(lParam) : 1;
        return m_pBalloon ? m_pBalloon->OnLButtonUp(lParam) : 1;
    default:
        return 1;
    }
}

// Sub-page 1 swaps the balloon for the board in both drawing and input.
void CTutorialGuide::OnStartClicked()
{
    m_nPage = 1;
    m_nSubPage = 1;
    QueueVoice("op_map_free2");
}

void CTutorialGuide::OnNextClicked()
{
    // Pages 2 to 5 belong to a lesson. Page 3, the failure, repeats the step; the other three move
    // on to the next phase.
    if (m_nPage < 2 || m_nPage > 5) return;
    if (IMissionWindows* missions = faces::Missions())
    {
        if (m_nPage == 3)
            missions->TutorialRestartPhase();
        else
            missions->TutorialNextPhase();
    }
    m_Owner.ShowOperator(0, 0, 0);
}

void CTutorialGuide::OnLessonMenuClicked()
{
    if (m_nPage != 2 && m_nPage != 3 && m_nPage != 4 && m_nPage != 8) return;
    if (IMissionWindows* missions = faces::Missions()) missions->TutorialLessonMenu();
    m_Owner.ShowOperator(0, 0, 0);
}

// The owner decides by page number what closing means, so nothing is changed here.
void CTutorialGuide::OnCloseClicked()
{
    m_Owner.OnGuideKind(m_nPage);
}

// Leaving the welcome early also cuts its voice short and offers the missions for the pilot's
// level at once; without a craft there is no level, and that part is skipped.
void CTutorialGuide::OnEscape()
{
    m_Owner.ShowOperator(0, 0, 0);
    AppStopVoice();
    if (IMissionWindows* missions = faces::Missions(); missions && g_pMyGear)
        missions->RefreshAvailableMissions(g_pMyGear->Pilot().Level(), -1);
    m_nPage = 0;
}

void CTutorialGuide::ShowFaqHint()
{
    m_bClosing = 0;
    m_fFadeTime = 1.0f;
    m_dwPortraitColour = 0xFFFFFFFF;
    m_nSubPage = 0;
    // The hint keeps page 1 but shows no button.
    ShowPage(kGuideFaqHintText, 0);
    // ShowPage has just stored 0, which Render and Tick take as nothing to show, so the page is
    // set again afterwards. Sub-page 0 keeps the balloon in use rather than the board.
    m_nPage = 1;
    if (IHudWindows* main = faces::Hud()) main->BlinkFaqButton(1);
}
