// The device objects of the application: created and restored when the device is made or reset,
// invalidated and deleted when it is reset or released, each in the application's order.
#include "app/ClientApplication.h"

#include "app/AppSteps.h"
#include "data/QuestManager.h"
#include "engine/EffectManager.h"
#include "engine/GlowEffect.h"
#include "engine/ModelSet.h"
#include "engine/Scene.h"
#include "engine/SoundManager.h"
#include "ui/Interface.h"
#include "ui/MessageList.h"
#include "ui/TextureFont.h"
#include "windows/hud/FadingImageOverlay.h"
#include "windows/war/Tutorial.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"

#include <cstring>

using orv::DeleteDevice;
using orv::DeleteObject;
using orv::InitDevice;
using orv::RestoreDevice;

namespace
{

// Takes the application's graphics objects through four stages: init, restore, invalidate and
// delete. Restore and invalidate form a pair around a device reset, and the death tint's vertex
// buffer lives exactly between them; init and delete bracket the life of the device itself. Many
// steps are announced by name through NoteAppStep before they run. m_bDeviceObjectsRestored is set
// as the last act of restoring and cleared as the first act of invalidating, so it is true only
// while the whole set is usable.
void Note(std::string_view step)
{
    orv::NoteAppStep(step);
}

// The member order must match D3DFVF_DEATH_TINT: position first, then diffuse colour. Three floats
// and one D3DCOLOR make the 16 bytes asserted below; padding or an extra member would make the
// device misread the vertices.
struct DEATH_TINT_VERTEX
{
    float x, y, z;
    D3DCOLOR color;
};
static_assert(sizeof(DEATH_TINT_VERTEX) == 16);
constexpr DWORD D3DFVF_DEATH_TINT = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// In ARGB order: alpha 0x77 is 119 of 255, a little under half opaque, over full red.
constexpr D3DCOLOR kDeathTintColor = 0x77FF0000;

} // namespace

HRESULT CClientApplication::InitDeviceObjects()
{
    // Set before anything is created, so code that reads the global during the steps below finds
    // the new device.
    g_pD3DDevice = m_pd3dDevice;

    Note("create fading overlay");
    CreateFadingOverlay(2, 2.0f, 0);

    Note("create CEffectManager");
    // Created without a null test, so this relies on DeleteDeviceObjects having deleted the
    // previous manager.
    m_pEffectManager = new CEffectManager();
    InitDevice(m_pEffectManager, "init CEffectManager");

    if (m_pDefaultFont)
    {
        Note("init default font");
        m_pDefaultFont->InitDeviceObjects(m_pd3dDevice);
    }
    InitDevice(m_pUnitModelSet, "init CUnitModelSet");
    InitDevice(m_pPilotModelSet, "init CPilotModelSet");
    InitDevice(m_pMyGear, "init CMyGear");
    InitDevice(m_pCityPilot, "init CCityPilot");
    if (m_pInterface)
    {
        Note("create select window");
        m_pInterface->CreateSelectWindow();
    }
    InitDevice(m_pMessageList, "init CMessageList");
    // Created once and not deleted by DeleteDeviceObjects, so when the device is made again the
    // manager is kept and the digest is not computed a second time.
    if (m_pQuestManager == nullptr)
    {
        Note("create CQuestManager");
        m_pQuestManager = new CQuestManager();
        ComputeQuestFileDigest(*m_pQuestManager);
    }

    InitDevice(m_pInterface, "init CInterface");
    m_pd3dDevice->ShowCursor(FALSE);

    InitDevice(m_pGlowEffect, "init CGlowEffect");
    // The same running test guards the tutorial in all four stages; one that starts after this
    // point does not get its device objects here.
    if (m_pTutorial && m_pTutorial->IsRunning()) InitDevice(m_pTutorial, "init CTutorial");

    Note("create overlay fonts");
    // The loop variable is a reference to the slot, so a new font is stored in the array itself.
    // Slots already filled keep their font and only receive the device.
    for (CTextureFont*& font : m_pImeFonts)
    {
        if (font == nullptr) font = new CTextureFont(m_strFontFaceName.c_str(), 9, 4, 1, 1024, 32, 0, 0);
        font->InitDeviceObjects(m_pd3dDevice);
    }
    return S_OK;
}

HRESULT CClientApplication::RestoreDeviceObjects()
{
    RestoreDevice(m_pFadingOverlay, "restore fading overlay");
    if (m_pScene) m_pScene->SetupLight();

    Note("create death tint");
    // The one step whose failure stops the restore: everything below it stays unrestored and
    // m_bDeviceObjectsRestored is not set.
    if (FAILED(CreateDeathTint())) return E_FAIL;

    RestoreDevice(m_pEffectManager, "restore CEffectManager");
    RestoreDevice(m_pScene, "restore CScene");

    RestoreDevice(m_pDefaultFont, "restore default font");
    RestoreDevice(m_pUnitModelSet, "restore CUnitModelSet");
    RestoreDevice(m_pPilotModelSet, "restore CPilotModelSet");
    RestoreDevice(m_pMyGear, "restore CMyGear");
    RestoreDevice(m_pCityPilot, "restore CCityPilot");
    // The null test has to be made here, because RestoreWindowsOfState uses m_pInterface without
    // checking it.
    if (m_pInterface) RestoreWindowsOfState();
    RestoreDevice(m_pMessageList, "restore CMessageList");

    RestoreDevice(m_pInterface, "restore CInterface");

    if (m_pGlowEffect)
    {
        // Both flags are forced on before the glow effect is restored, whatever they held before;
        // InvalidateDeviceObjects switches off only the blur.
        m_pGlowEffect->m_bGlowEnabled = TRUE;
        m_pGlowEffect->m_bBlurEnabled = TRUE;
    }
    RestoreDevice(m_pGlowEffect, "restore CGlowEffect");
    if (m_pTutorial && m_pTutorial->IsRunning()) RestoreDevice(m_pTutorial, "restore CTutorial");
    Note("restore overlay fonts");
    for (CTextureFont* font : m_pImeFonts)
        if (font) font->RestoreDeviceObjects();

    m_bDeviceObjectsRestored = TRUE;
    return S_OK;
}

// Chooses by game state which windows get their device objects back, so states outside the two
// groups restore none here. The general restore of m_pInterface follows in the caller whatever the
// state.
void CClientApplication::RestoreWindowsOfState()
{
    switch (m_nGameState)
    {
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
        Note("restore select window");
        m_pInterface->RestoreSelectWindow();
        break;
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
    case GAME_STATE_CITY:
    case GAME_STATE_IMAGE_SEQUENCE:
        Note("restore game windows");
        m_pInterface->RestoreGameWindows();
        m_pInterface->RestoreCityWindow();
        // The image sequence comes on top of the game and city windows, not in place of them.
        if (m_nGameState == GAME_STATE_IMAGE_SEQUENCE) m_pInterface->RestoreImageSequence();
        break;
    default:
        break;
    }
}

// Writes one coloured quad of four 16-byte vertices, 64 bytes in all, into a new buffer. The
// pointer in m_pDeathTintVB is overwritten, so InvalidateDeviceObjects must have released the old
// buffer first.
HRESULT CClientApplication::CreateDeathTint()
{
    const UINT size = 4 * sizeof(DEATH_TINT_VERTEX);
    if (FAILED(m_pd3dDevice->CreateVertexBuffer(size, 0, D3DFVF_DEATH_TINT, D3DPOOL_MANAGED, &m_pDeathTintVB,
                                                nullptr)))
        return E_FAIL;
    void* data = nullptr;
    if (FAILED(m_pDeathTintVB->Lock(0, 0, &data, 0))) return E_FAIL;
    // Half the quad's width: a creation width of 1440 still gives 1.5, while 1680 gives 1.7 and so
    // a quad 3.4 wide and 3.0 high.
    const float w = m_dwCreationWidth > 1440 ? 1.7f : 1.5f;
    const DEATH_TINT_VERTEX vertices[4] = {
        {-w, -1.5f, 0.0f, kDeathTintColor},
        {-w, 1.5f, 0.0f, kDeathTintColor},
        {w, -1.5f, 0.0f, kDeathTintColor},
        {w, 1.5f, 0.0f, kDeathTintColor},
    };
    memcpy(data, vertices, sizeof(vertices));
    m_pDeathTintVB->Unlock();
    return S_OK;
}

HRESULT CClientApplication::InvalidateDeviceObjects()
{
    m_bDeviceObjectsRestored = FALSE;
    Note("invalidate fading overlay");
    if (m_pFadingOverlay) m_pFadingOverlay->InvalidateDeviceObjects();

    Note("invalidate default font");
    if (m_pDefaultFont) m_pDefaultFont->InvalidateDeviceObjects();
    Note("invalidate CUnitModelSet");
    if (m_pUnitModelSet) m_pUnitModelSet->InvalidateDeviceObjects();
    Note("invalidate CPilotModelSet");
    if (m_pPilotModelSet) m_pPilotModelSet->InvalidateDeviceObjects();
    Note("invalidate CMyGear");
    if (m_pMyGear) m_pMyGear->InvalidateDeviceObjects();
    Note("invalidate CCityPilot");
    if (m_pCityPilot) m_pCityPilot->InvalidateDeviceObjects();
    Note("invalidate CMessageList");
    if (m_pMessageList) m_pMessageList->InvalidateDeviceObjects();
    Note("release death tint");
    if (m_pDeathTintVB)
    {
        // Released and cleared together, so a second invalidate finds nothing to release and the
        // next restore starts from an empty pointer.
        m_pDeathTintVB->Release();
        m_pDeathTintVB = nullptr;
    }
    Note("invalidate CEffectManager");
    if (m_pEffectManager) m_pEffectManager->InvalidateDeviceObjects();
    Note("invalidate CScene");
    if (m_pScene) m_pScene->InvalidateDeviceObjects();
    // Switched off before the interface and the glow effect lose their device objects; the next
    // restore turns it on again.
    if (m_pGlowEffect) m_pGlowEffect->m_bBlurEnabled = FALSE;
    Note("invalidate CInterface");
    if (m_pInterface) m_pInterface->InvalidateDeviceObjects();
    Note("invalidate CGlowEffect");
    if (m_pGlowEffect) m_pGlowEffect->InvalidateDeviceObjects();
    if (m_pTutorial && m_pTutorial->IsRunning())
    {
        Note("invalidate CTutorial");
        m_pTutorial->InvalidateDeviceObjects();
    }
    Note("invalidate overlay fonts");
    for (CTextureFont* font : m_pImeFonts)
        if (font) font->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CClientApplication::DeleteDeviceObjects()
{
    // Must come first, since the slots are saved through the interface, which is deleted further
    // down. The flag skips the save when it has already been done.
    if (!m_bQuickSlotsSaved && m_pInterface)
    {
        Note("save quick slots");
        m_pInterface->SaveQuickSlots();
    }
    DeleteFadingOverlay();

    DeleteDevice(m_pDefaultFont, "delete device objects of default font");
    DeleteDevice(m_pUnitModelSet, "delete device objects of CUnitModelSet");
    DeleteDevice(m_pPilotModelSet, "delete device objects of CPilotModelSet");
    DeleteDevice(m_pCityPilot, "delete device objects of CCityPilot");
    DeleteDevice(m_pMyGear, "delete device objects of CMyGear");

    // Device objects go before the object that owns them, as the pointer is still needed to reach
    // them. Scene, interface, effect manager, sound manager and overlay fonts are deleted
    // outright; the others only give up their device objects here. Of those deleted,
    // InitDeviceObjects creates only the effect manager and the fonts.
    DeleteDevice(m_pScene, "delete device objects of CScene");
    DeleteObject(m_pScene, "delete CScene");
    DeleteDevice(m_pMessageList, "delete device objects of CMessageList");

    DeleteDevice(m_pInterface, "delete device objects of CInterface");
    DeleteObject(m_pInterface, "delete CInterface");
    DeleteDevice(m_pEffectManager, "delete device objects of CEffectManager");
    DeleteObject(m_pEffectManager, "delete CEffectManager");
    if (m_pSoundManager) m_pSoundManager->Cleanup();
    DeleteObject(m_pSoundManager, "delete CSoundManager");
    DeleteDevice(m_pGlowEffect, "delete device objects of CGlowEffect");
    if (m_pTutorial && m_pTutorial->IsRunning())
        DeleteDevice(m_pTutorial, "delete device objects of CTutorial");
    for (CTextureFont*& font : m_pImeFonts)
    {
        DeleteDevice(font, "delete device objects of overlay font");
        DeleteObject(font, "delete overlay font");
    }
    return S_OK;
}
