#pragma once
// The screen on which a pilot is chosen, created or deleted before the game starts. It owns every
// piece of the select and creation screens (carousel, info panel, creation window, gear-type
// pictures, deletion window, message boxes, faces, the guide) and keeps the account's three pilot
// slots that the login handlers fill: a summary and a full record each.

#include "net/CharacterInfo.h"
#include "platform/D3DTypes.h"
#include "faces/SelectWindow.h"
#include "interface/MessageBoxManager.h"
#include "ui/UIWindow.h"
#include "windows/select/CharacterCreateWindow.h"
#include "windows/select/SelectScene.h"

#include <memory>
#include <string>
#include <vector>

class CCharacterDeleteWindow;
class CCharacterSelectWindow;
class CGameData;
class CGearTypeImages;
class CGraphicsOptionWindow;
class CSelectInfoWindow;
class CTextureFont;
class CUIImage;
class CUIImageCache;
inline CCharacterSelectWindow* g_pCharacterSelectWindow = nullptr;

constexpr int CREATE_NAME_SIZE = 260;
// The message box that asks for the name of the pilot to delete.
constexpr int SELECT_BOX_DELETE_PROMPT = 38;
constexpr int SELECT_BOX_DELETE_WRONG_NAME = 39;
constexpr int SELECT_BOX_BAD_NAME = 40;

class CCharacterSelectWindow : public CUIWindow, public ISelectWindow
{
public:
    CCharacterSelectWindow();
    ~CCharacterSelectWindow() override;

    // Opens "select.tex" and makes every piece of the screen; a missing picture is left out.
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    // By the game state: the select screen (3) or the creation screen (4); the cursor always.
    void Render() override;
    void Tick() override;
    // 2 when a piece of the screen consumed the message, else 1.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The account's pilots: a summary and a full record per slot. A negative index ends the
    // program; an index past the slots is ignored.
    void SetSlot(int index, CHARACTER_SUMMARY summary) override;
    // Into the slot whose summary carries the record's character number; 0 when none does.
    int StoreCharacterInfo(CHARACTER_INFO character) override;
    // Zeroes the slot's record.
    void ClearSlot(int index) override;
    // The carousel's current index.
    int GetSelectedSlot() const override;
    // -1 when there is none.
    int FindFirstOccupiedSlot() const override;
    int FindFreeSlot() const override;
    int CountOccupiedSlots() const;
    const char* GetSlotName(int index) const;
    // The slot's summary; an empty one for an index out of range.
    const CHARACTER_SUMMARY& GetSlotSummary(int index) const;
    // The selected slot's record; an empty record for an index out of range.
    const CHARACTER_INFO& GetSelectedRecord() const;
    void SelectCarouselSlot(int index) override;
    // Zeroes the records and asks the field server for the selected pilot's record again.
    void RequestCharacter() override;
    // Asks for a pilot's full record the way the carousel does, waiting for the answer.
    void WriteGetCharacter(uint32_t characterNumber);

    // Deletion: the prompt box of accounts without a secondary password, or the deletion window.
    void AskDeleteCharacter();
    void OpenDeleteWindow();
    int IsDeleteWindowOpen() const;
    // The deletion answer and the field error path pass 0, which closes the deletion window.
    void SetDeleteResult(int visible) override;
    // The confirmation of the name prompt: sends the deletion of the pilot in the prompt's slot
    // when the typed name matches.
    void ConfirmDeletePrompt(const char* typedName, int slot) override;
    void KeepCharacter() override { m_bDeleteRequest = 0; }
    void RejectCreation() override;
    // The deletion window's request: the selected pilot with the password's digest text.
    void SendDeleteWithDigest(const char* digest);
    void OpenGraphicsOptions();
    void SetCreateGearType(int gearBit);
    void ShowMessageBox(const char* text, int boxType);
    void ResetGuideFade();
    // The colour the guide's portrait is drawn with: its alpha carries the fade.
    D3DCOLOR GetGuideColour() const { return m_dwGuideColour; }
    // The pulsing mark of a request awaiting its answer (nothing for a negative phase).
    void RenderWaitMark(float phase) override;
    // The carousel's turn hides the creation tips and restarts the gear-type pictures.
    void HideCreateTips();
    void RestartGearTypeImages();

    // Game start: the chosen pilot goes to the loading screen, or a new pilot is offered the
    // tutorial first. SkipTutorial ends the prologue that the skip button played.
    void StartGame();
    void SkipTutorial() override;
    // 1 when every pilot's record is on the tutorial map (also with no pilots).
    int AreAllOnTutorialMap() const;
    bool IsTutorialPanelShown() const { return m_bTutorialPanelShown != 0; }

    // Places one candidate line's strip of the input method and frames it.
    void SetGaugePosition(int x, int y, int width, int shown) override;
    IMessageBoxes& MessageBoxes() override { return m_MessageBoxManager; }

    // The carousel's layouts and its effects (the carousel exists from the start).
    void ArrangeSlots(int mode) override;
    void ArrangeSlotsForState() override;
    void ReattachSlotEffects() override;

    // The creation screen's name, its wait for the answer and its tips.
    void SetCreateName(std::string_view name) override;
    void StopCreationWait() override;
    void ShowNameTakenTip() override;

    // The pilot name typed on the creation screen, and its length + 1 (0 while empty); the
    // application's text input writes it.
    char m_szCreateName[CREATE_NAME_SIZE] = {};
    int m_nCreateNameLength = 0;

    // The message boxes open over the select screen.
    CMessageBoxManager m_MessageBoxManager;

    std::unique_ptr<CSelectScene> m_pSelectScene;
    std::unique_ptr<CCharacterCreateWindow> m_pCreateWindow;
    std::unique_ptr<CSelectInfoWindow> m_pInfoWindow;
    std::unique_ptr<CGearTypeImages> m_pGearTypeImages;
    std::unique_ptr<CCharacterDeleteWindow> m_pDeleteWindow;
    std::unique_ptr<CGraphicsOptionWindow> m_pGraphicsOptionWindow;
    std::unique_ptr<CUIImageCache> m_pFaceCache;

    CHARACTER_SUMMARY m_Summaries[SELECT_SLOT_COUNT] = {};
    CHARACTER_INFO m_Records[SELECT_SLOT_COUNT] = {};

    int m_nCursorIndex = 0; // 1 while the mouse is over something clickable
    int m_nMouseX = 0, m_nMouseY = 0;
    int m_bDeleteRequest = 0; // a deletion prompt or window is up: no double-click start
    char m_szAutoStatCaption[64] = {};

private:
    void CreateImages();
    void ForEachImage(void (*step)(CUIImage&));
    std::unique_ptr<CUIImage> MakeImage(const char* name) const;
    void RenderSelectState();
    void RenderCreateState();
    void BuildGreetingLines();
    // The guide greets players without a pilot; on the creation screen only its portrait shows.
    void RenderGuide(int state);
    void RenderBalloon(int x, int y, int width, int height, int tail);
    void RenderGreetingText();
    void UpdateGuideFade(int state);
    void UpdateGearTypeCaption(int carouselIndex);
    void RenderGearTypeCaption();
    // The tutorial choice panel over the select screen.
    void RenderTutorialPanel();
    int OnTutorialPanelMessage(UINT msg);
    void RunEnterSequence(const CHARACTER_INFO& record, bool toLoadingScreen);

    std::unique_ptr<CGameData> m_pArchive;
    int m_bRestored = 0;

    std::unique_ptr<CUIImage> m_pCursors[2];
    std::unique_ptr<CUIImage> m_pWaitMarkBack, m_pWaitMarkPulse;
    std::unique_ptr<CUIImage> m_pTutorialPanel;
    std::unique_ptr<CUIImage> m_pStartButton[3], m_pSkipButton[3];
    std::unique_ptr<CUIImage> m_pGuidePortrait;
    std::unique_ptr<CUIImage> m_pGearCaptions[4]; // B, I, M, A
    std::unique_ptr<CUIImage> m_pBalloon[10];
    std::unique_ptr<CTextureFont> m_pFont;
    std::vector<std::string> m_GreetingLines;
    int m_bGreetingCued = 0;

    char m_szDeleteName[128] = {};

    int m_bTutorialPanelShown = 0;
    int m_bStartPressed = 0, m_bSkipPressed = 0;
    int m_nStartState = 0, m_nSkipState = 0; // 0 normal, 1 mouse over, 2 pressed

    int m_nSettledGearType = -1, m_nShownGearType = -1, m_nCuedGearType = -1;
    int m_nWipeCounter = 0;
    float m_fWipeTimer = 0.0f;
    int m_nWipePhase = 1; // 0 wiping out, 1 wiping in, 2 settled

    float m_fGuideRemaining = 2.0f;
    D3DCOLOR m_dwGuideColour = 0;
    int m_bGuideFadeActive = 1;
    float m_fGuideDuration = 2.0f;
    float m_fGuideDelay = 1.0f;
};
