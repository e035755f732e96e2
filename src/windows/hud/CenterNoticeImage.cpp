#include "windows/hud/CenterNoticeImage.h"

#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "faces/WindowServices.h"
#include "faces/UiServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "ui/UIImage.h"

namespace
{
constexpr const char* kCenterNoticeNames[CCenterNoticeImage::NOTICE_COUNT] = {"toimg0", "toimg1", "outmiss",
                                                                               "outfly"};
} // namespace

CCenterNoticeImage::CCenterNoticeImage() : m_Pictures(CWindowPictures::AddTo(*this)) {}

CCenterNoticeImage::~CCenterNoticeImage() = default;

HRESULT CCenterNoticeImage::InitDeviceObjects()
{
    for (int i = 0; i < NOTICE_COUNT; ++i) m_Pictures.Add(m_pNoticeImages[i], kCenterNoticeNames[i]);
    return S_OK;
}

void CCenterNoticeImage::Show(int index, int actionOnEnd, const CQuestInfo* quest, int x, int y, int fadeMode,
                              float period, float hold)
{
    if (index < 0 || index >= NOTICE_COUNT) return;
    // Only the quest notices may cut a running notice short.
    if (m_bShow && index != 0 && index != 1) return;
    if (IMissionWindows* missions = faces::Missions(); missions && (index == 0 || index == 1))
        missions->StopCountdown();
    // The completion notice takes the pilot out of a building once it blocks the world.
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>(); city && index == 0)
        city->SetLeaveWhenBlocked(actionOnEnd);
    m_nIndex = index;
    m_bActionOnEnd = actionOnEnd;
    m_pQuest = quest;
    m_nFadeMode = fadeMode;
    m_fPeriod = period;
    m_fHold = hold;
    m_nX = x;
    m_nY = y;
    if (x == 0 && y == 0)
    {
        const CUIImage* picture = m_pNoticeImages[index];
        const int width = picture ? picture->GetImgWidth() : 0, height = picture ? picture->GetImgHeight() : 0;
        m_nX = static_cast<int>(GetAppBackBufferWidth()) / 2 - width / 2;
        m_nY = static_cast<int>(GetAppBackBufferHeight()) / 3 - height / 2;
    }
    m_bShow = 1;
}

void CCenterNoticeImage::Render()
{
    if (!m_bShow || m_nIndex < 0) return;
    CUIImage* picture = m_pNoticeImages[m_nIndex];
    if (!picture) return;
    picture->SetColor(m_dwColor);
    DrawImageAt(picture, static_cast<float>(m_nX), static_cast<float>(m_nY));
}

void CCenterNoticeImage::Tick()
{
    if (!m_bShow) return;
    if (const IHudWindows* main = faces::Hud())
        m_dwColor = main->GetBlinkColor(m_fElapsed, m_nFadeMode, m_fPeriod, m_fHold);
    m_fElapsed += GetAppElapsedTime();
    if (m_fElapsed <= m_fPeriod) return;
    m_bShow = 0;
    m_fElapsed = 0.0f;
    if (m_bActionOnEnd) RunEndAction();
}

void CCenterNoticeImage::RunEndAction()
{
    if (m_nIndex == 0)
    {
        // Notice 0 shows that a quest in progress can now be completed, so its end asks for that
        // success (the first completable quest, else the one handed over), as the application's
        // quest completion has it. Starting the next available quest here, as the notice's own
        // end action is worded, would open a new quest over the one left unfinished.
        AppRequestQuestCompletion(m_pQuest);
        return;
    }
    if (m_nIndex != 1) return;
    // Giving up: the first quest in progress, nothing without one.
    const CQuestInfo* quest = g_pQuestManager ? g_pQuestManager->GetFirstProgressQuest() : nullptr;
    if (!quest || !g_pFieldSocketManager) return;
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::QuestDiscardQuest(quest->QUEST_INDEX));
}
