// The game-state switch with the enter work of each state, and the interface's screen fade that
// the switch starts and clears.
#include "app/ClientApplication.h"

#include "engine/SoundManager.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "faces/SelectWindow.h"
#include "interface/Interface.h"
#include "ui/ScreenFade.h"
#include "ui/TextInput.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

namespace
{
constexpr float kClosingSequenceSeconds = 247.0f;
constexpr float kScreenFadeSeconds = 1.0f;
constexpr int kFadeIn = 1;

bool IsWorldState(int state)
{
    return state == GAME_STATE_FIELD || state == GAME_STATE_SHOP || state == GAME_STATE_CITY;
}

// The player's own music keeps playing through every state change but these (the music switch also
// lists 13 and 16, which no code enters).
bool EndsPlayersMusic(int state)
{
    switch (state)
    {
    case GAME_STATE_IMAGE_SEQUENCE:
    case GAME_STATE_QUIT:
    case GAME_STATE_FINALE:
    case GAME_STATE_CLOSE:
        return true;
    default:
        return false;
    }
}

bool IsPlayersMusicPlaying()
{
    const IMusicPlayerWindow* player = faces::Window<&ICityWindows::MusicPlayerWindow>();
    return player && player->IsPlaying();
}

CScreenFade* GetScreenFade(CInterface* pInterface)
{
    return pInterface ? pInterface->m_pScreenFade.get() : nullptr;
}
} // namespace

void CClientApplication::ChangeGameState(int state, BOOL keepInputMethod)
{
    if (state == GAME_STATE_SELECT || state == GAME_STATE_CREATE)
        GetTextInput().EnableIme(TRUE);
    else if (state == GAME_STATE_FIELD && !keepInputMethod)
        GetTextInput().EnableIme(FALSE);

    if (!IsWorldState(m_nGameState) && IsWorldState(state) && g_pScene) g_pScene->CollectNearbyObjects();

    // The sound manager reads the state being left, so the choice comes before the switch.
    if (m_pSoundManager && (!IsPlayersMusicPlaying() || EndsPlayersMusic(state)))
        m_pSoundManager->SelectBgm(state);

    EnterGameState(state, m_nGameState);
    m_nGameState = state;
}

void CClientApplication::EnterGameState(int state, int oldState)
{
    switch (state)
    {
    case GAME_STATE_SELECT:
        StartScreenFade();
        if (ISelectWindow* select = faces::SelectWindow()) select->ArrangeSlotsForState();
        break;
    case GAME_STATE_LOADING:
        // Only on the way into loading, not at every switch: a switch into a shop, a cinema or the
        // city keeps the landing flag and the waiting requests about craft in view, while a new
        // map starts without them.
        if (g_pMyGear) g_pMyGear->ResetStateTimers();
        ClearScreenFade();
        if (m_pInterface) m_pInterface->ShowOperatorMessage(0, 0, 0);
        break;
    case GAME_STATE_FIELD:
        // Without the game main the prologue stays asked for until the next entry. The tutorial
        // map shows its own introduction instead of the prologue's operator message.
        if (ITutorial* tutorial = GetTutorial(); tutorial && tutorial->GetPlayPrologue() && g_pMyGear &&
                                                 g_pMyGear->Pilot().MapIndex() != TUTORIAL_MAP_NUMBER &&
                                                 faces::Hud() && faces::Missions())
        {
            faces::Missions()->ShowFirstOperatorMessage();
            tutorial->SetPlayPrologue(0);
        }
        if (IOutpostStatusWindow* outpost = faces::Window<&IHudWindows::OutpostStatusWindow>())
            outpost->Reset();
        if (oldState != GAME_STATE_FIELD && oldState != GAME_STATE_SHOP &&
            oldState != GAME_STATE_IMAGE_SEQUENCE)
            StartScreenFade();
        break;
    case GAME_STATE_CITY:
        if (g_pMyGear)
        {
            if (g_pMyGear->GetPrimaryAttack()) g_pMyGear->GetPrimaryAttack()->StopToggle();
            if (g_pMyGear->GetSecondaryAttack()) g_pMyGear->GetSecondaryAttack()->StopToggle();
            if (g_pMyGear->GetSkillManager())
            {
                g_pMyGear->GetSkillManager()->CancelAllSkills();
                g_pMyGear->GetSkillManager()->ClearUsingFlag();
            }
        }
        StartScreenFade();
        break;
    case GAME_STATE_QUIT:
        ClearScreenFade();
        if (m_bClosingSequence) CreateFadingOverlay(3, kClosingSequenceSeconds, 1);
        break;
    default:
        ClearScreenFade();
        break;
    }
}

void CClientApplication::StartScreenFade()
{
    if (CScreenFade* fade = GetScreenFade(m_pInterface)) fade->SetFade(kFadeIn, kScreenFadeSeconds, 0);
}

void CClientApplication::ClearScreenFade()
{
    if (CScreenFade* fade = GetScreenFade(m_pInterface)) fade->Clear();
}

void CClientApplication::TickScreenFade(float elapsed)
{
    if (CScreenFade* fade = GetScreenFade(m_pInterface)) fade->Tick(elapsed);
}

void CClientApplication::RenderScreenFade()
{
    if (CScreenFade* fade = GetScreenFade(m_pInterface)) fade->Render(m_pd3dDevice);
}

float CClientApplication::GetScreenFadeAlpha() const
{
    const CScreenFade* fade = GetScreenFade(m_pInterface);
    return fade ? fade->GetAlpha() : 0.0f;
}
