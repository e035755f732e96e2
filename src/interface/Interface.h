#pragma once
// The interface manager: owns the windows that live outside one game state's own tree, routes
// ticks, drawing and window messages to the windows of the current game state (in the field by
// window layer), keeps the settings files and the joystick mapping, and offers small services to
// the handlers, windows and world objects.

#include "data/GameData.h"
#include "core/SceneNode.h"
#include "faces/InterfaceManager.h"
#include "platform/D3DTypes.h"
#include "platform/Types.h"
#include "interface/WindowList.h"
#include "ui/UiPosition.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDateTime;
class CGameDataEntry;
class IGameWindowSet;
class ISelectWindow;
class CLoadingScreen;
class COtherGear;
class CScreenFade;
class CSettingsFile;
class CUIImageCache;
class IArenaOverlay;
class IBazaarWindow;
class ICenterNoticeImage;
class IChannelWindow;
class ICityWindow;
class INationWindow;
class IOperatorWindow;
class IRespawnNotice;
class ITargetHud;
class CUIImageSequence;
class CUIMapNameCache;
class CUIWindow;
struct ITEM_INFO;
struct JOYSTICK_OPTION;
struct SYSTEM_OPTION;

class CInterface;
inline CInterface* g_pInterface = nullptr;


// The in-game window layers, back (rank 0) to front (rank 25) in their first order.
enum UI_LAYER
{
    UI_LAYER_CENTER_NOTICE = 0,
    UI_LAYER_MESSAGE_BOXES = 1,
    UI_LAYER_GAME_MAIN = 2,
    UI_LAYER_SYSTEM_MESSAGES = 3,
    UI_LAYER_BAZAAR = 4,
    UI_LAYER_CITY = 5,
    UI_LAYER_MISSION = 6,
    UI_LAYER_RADAR = 7,
    UI_LAYER_MUSIC_PLAYER = 8,
    UI_LAYER_TIMED_ITEMS = 9,
    UI_LAYER_FAQ = 11,
    UI_LAYER_VOICE_MENU = 12,
    UI_LAYER_ITEM_AT_CURSOR = 13,
    UI_LAYER_PLAYER_MENU = 15,
    UI_LAYER_CHAT_MENU = 16,
    UI_LAYER_WINDOWS = 17,
    UI_LAYER_JOYSTICK_SETUP = 18,
    UI_LAYER_COMMUNITY = 19,
    UI_LAYER_INVENTORY = 20,
    UI_LAYER_CHARACTER_INFO = 21,
    UI_LAYER_VOICE_OPTIONS = 22,
    UI_LAYER_CHAT_MACRO = 23,
    UI_LAYER_WAR_DECLARATION = 24,
    UI_LAYER_RANKING = 25,
};
constexpr int UI_LAYER_COUNT = 26;

// Settings and option files, in the content folder.
constexpr const char* SETUP_INFO_FILE_NAME = "setupinfo.ver";
constexpr const char* OPTION_FILE_NAME = "option.sys";

// The joystick's inputs that bindings name (0..39), the actions an input triggers and the pairs
// of a key-map row.
constexpr int JOYSTICK_BINDING_COUNT = 40;
constexpr int JOYSTICK_NAMED_INPUTS = 36;
constexpr int JOYSTICK_ACTIONS_PER_INPUT = 5;

// One input's bindings: the input (-1 when the key file does not name it) and its actions.
struct JOYSTICK_BINDING
{
    int32_t nInput;
    int32_t nActions[JOYSTICK_ACTIONS_PER_INPUT]; // -1: none
};
static_assert(sizeof(JOYSTICK_BINDING) == 24);

// A chat line kept while the in-game windows are rebuilt.
struct PENDING_CHAT_LINE
{
    std::unique_ptr<char[]> pText; // null: no line
    DWORD dwColour = 0;
    int nType = 0;
};
constexpr int PENDING_CHAT_LINE_COUNT = 200;

class CInterface : public CSceneNode, public IInterfaceManager
{
public:
    CInterface();
    ~CInterface() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Tick() override;
    void Render() override;
    // 2 consumed, 1 not, 0 refused while requests may not be sent (all but mouse moves).
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Window sets (InterfaceWindows.cpp): each create makes the window and makes its device
    // objects, each delete deletes them and the window; restore and invalidate pass on.
    void CreateGameWindows();
    void RestoreGameWindows();
    void InvalidateGameWindows();
    // keepOverlay 1 keeps the arena overlay across a server switch.
    void DeleteGameWindows(int keepOverlay);
    void CreateCityWindow();
    void RestoreCityWindow();
    void InvalidateCityWindow();
    void DeleteCityWindow();
    void CreateSelectWindow();
    void RestoreSelectWindow();
    void InvalidateSelectWindow();
    void DeleteSelectWindow();
    void CreateChannelWindow();
    void RestoreChannelWindow();
    void InvalidateChannelWindow();
    void DeleteChannelWindow();
    void InitLoadingScreen();
    void RestoreLoadingScreen();
    void InvalidateLoadingScreen();
    void DeleteLoadingScreen();
    // Runs the pictures of the archive as game state 10; at their end the state comes back and
    // the action (1..4) runs. E_FAIL, with the end run at once, when the archive cannot be used.
    HRESULT CreateImageSequence(const char* archiveName, uint8_t action, int32_t value1, int32_t value2);
    void RestoreImageSequence();
    void ReleaseImageSequence();
    void EndImageSequence();

    // Settings files (InterfaceSettings.cpp).
    // Reads "setupinfo.ver", the joystick options and "option.sys" into the records that the
    // application allocated; 1 when "option.sys" was read, 0 when its defaults were written.
    int LoadSettings();
    void WriteDefaultSettings(const char* fileName);
    // Game option switch 0..12; a missing key is written with its default.
    int GetGameOption(int index);
    void SetGameOption(int index, int value);
    static const char* GetGameOptionKey(int index);
    void GetInterfaceRect(float* x, float* y, float* w, float* h, float* gameW, float* gameH, float* chatW,
                          float* chatH);
    void LoadGameOptions(int32_t* table);
    void StoreGameOptions(const int32_t* table);
    void SaveGameOptions();
    int GetSpeakerOption() override;
    void SetSpeakerOption(int value);
    int GetOperatorOption() override;
    void SetOperatorOption(int value);
    static void SetDefaultOptions(SYSTEM_OPTION* option, int graphicsClass);
    // Brings the two volumes of a record read from disk within their ranges; clears the x mirror.
    static void ClampSystemOption(SYSTEM_OPTION* option);
    // "option.sys" as read from disk: only a whole record of exactly its size, clamped; false
    // (and `option` untouched) for anything else.
    static bool ReadSystemOption(std::string_view bytes, SYSTEM_OPTION* option);
    // "setupinfo.ver", then "option.sys"; 0 when "option.sys" could not be written (the old file
    // stays whole).
    int SaveOptionFile() override;
    // Asks the server for the quick slots (received 0) and reads the character's "%u.env".
    int LoadQuickSlots(int received);
    void ResetCharacterEnv();
    // Sends the quick-slot bar's assignments; 1 when sent.
    int SaveQuickSlots();
    // Leaving a building: the items the craft wore when the shop was entered are put on again over
    // its try-ons, and the try-ons are dropped.
    void UseQuickSlotItems();

    // Joystick options and mapping (InterfaceJoystick.cpp).
    void LoadJoystickOptions(JOYSTICK_OPTION* option) override;
    void StoreJoystickOptions(const JOYSTICK_OPTION* option);
    void LoadJoystickKeys(const char* fileName);
    static void ParseJoystickKeys(const CSettingsFile& store, JOYSTICK_BINDING* bindings);
    static void SetDefaultJoystickBindings(JOYSTICK_BINDING* bindings);
    // The key table in use: JOYSTICK_BINDING_COUNT rows.
    const JOYSTICK_BINDING* GetJoystickBindings() const { return m_pJoystickBindings.get(); }
    void WriteDefaultJoystickKeys(const char* fileName);
    void BuildJoystickKeyMap();
    JOYSTICK_KEY GetJoystickKey(int action, int slot) const override;
    // The binding of input 0..39, which the joystick setup window edits; null outside.
    JOYSTICK_BINDING* GetShortcutRecord(int input);
    // The joystick setup is applied: a plain file name in the program's folder, else nothing.
    void SetJoystickOption(const char* keyFileName, const JOYSTICK_OPTION* option, const JOYSTICK_BINDING* bindings);
    // 1 when the joystick holds the keyboard key (DIK) bound to it.
    int MapJoystickToControl(int key);
    int WasJoystickKeyPressed(int key);
    int IsJoystickActionDown(int action) override;
    static const char* GetJoystickInputName(int input);

    // Window layers and in-game input (InterfaceLayers.cpp).
    void InitWindowLayers();
    // The one list of the in-game windows, in the order the screen offers input to them and draws them.
    CWindowList& GetWindowList() { return m_WindowList; }
    void BringToFront(int layer);
    // The layer in front; -1 when none.
    int GetTopWindow() const;
    int GetLayerRank(int layer) const;
    int DispatchGameMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void RenderWindowLayers();
    void RenderWindowLayersCleanView();
    // On a city map, in their stacking order: the message boxes, and outside the buildings the
    // game main's panel windows.
    int DispatchCityWindows(UINT msg, WPARAM wParam, LPARAM lParam);
    void RenderCityWindows();
    void RenderGameOverlays();
    void RenderMapNameBanner();
    int IsAdminCleanView() const { return m_bAdminCleanView; }
    void SetAdminCleanView(int on) { m_bAdminCleanView = on; }
    int IsFullInterface() const override { return m_bFullInterface; }
    // The in-game main interface sets it from game option 8 when it is built.
    void SetFullInterface(int on) { m_bFullInterface = on; }

    // Personal shops, the fallback picture and the city's buildings (InterfaceBazaar.cpp).
    // The server confirmed the own shop skill of that definition: sell (parameter 163) or buy
    // (164) shop, in game state 8.
    void OpenBazaarOwnerWindow(const ITEM_INFO& skill);
    // The list of the visited shop arrived: the open window takes it, else one is opened.
    void OpenBazaarVisitorWindow();
    // Ends the own shop's skill when one runs; otherwise (flag 1: the visited shop's sign goes)
    // closes the window.
    void CloseBazaar(int flag) override;
    // The own shop's skills in use are marked ended: the next CloseBazaar closes the window.
    void MarkShopSkillsEnded();
    void ClosePersonalShop() override { CloseBazaarWindow(); }
    void CloseBazaarWindow();
    void DestroyBazaarWindow();
    // The other craft's personal shop becomes the visited one; with the send flag its item list is
    // requested (1). A craft without a shop gives 0.
    int RequestBazaarItemList(COtherGear& gear, int send) override;
    // After a personal-shop error: the visited shop's list again, or the window closes when the
    // craft has gone.
    void ReopenVisitedBazaar();
    // A trade request was accepted: the open shop window is asked to be left.
    void RequestBazaarLeave();
    IBazaarWindow* GetBazaarWindow() const;
    // What the personal-shop window was last opened as: the own shop's mode (1 sells, 2 buys, 0
    // neither) and the visited shop's type.
    int GetBazaarOwnerMode() const { return m_nBazaarOwnerMode; }
    int GetBazaarVisitedType() const { return m_nBazaarVisitedType; }
    // Keeps a copy of the select screen's placeholder picture, once.
    void SetFallbackImage(const CGameDataEntry& entry);
    // The placeholder for a picture missing from the select or interface archive: privileged
    // pilots see the kept copy and a notice, everybody else nothing.
    CGameDataEntry* GetFallbackImage(std::string_view name);
    void SetGameMainBuildingKind(int kind);
    int IsTakeoffBlocked() const;
    // The open nation building's strategic-point (Update) or mothership (Refresh) war results are
    // emptied and asked for again; nothing while another building or none is open.
    void UpdateCityNpcWindow() override;
    void RefreshCityNpcWindow();

    // Services (InterfaceServices.cpp).
    void StartShutdownCountdown();
    // Shows the personal-shop item of the pilot's skill list in the character window; 1 also
    // refreshes the visited shop.
    void OpenSpecialItemWindow(int refresh);
    void TickShutdownCountdown();
    void RunImageSequenceAction(uint8_t action, const int32_t values[2]);
    void SendTutorialEnd() override;
    void SaveChatLines();
    void FlushPendingMessages();
    const PENDING_CHAT_LINE& GetPendingChatLine(int index) const { return m_PendingLines[index]; }
    void ShowOperatorMessage(int on, int kind, int data);
    void ShowMissionOperatorMessage(int kind);
    int OperatorWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void SetOperatorEnabled(int on);
    // The opening guide's voice-over "py_ctm_llpx1" has finished: the guide closes after a delay and
    // the missions for the level are offered.
    void OnTutorialGuideDone();
    // The announcer's war notices as the handlers hand them over (nothing without the announcer).
    // A strategic point of a nation's map (influence number 1000 to 2999) counting down to `until`.
    void ShowOperatorAnnouncement(const char* text, uint16_t map, uint16_t influence, const CDateTime& until);
    void RemoveWarMonsterRecord(uint16_t map);
    // Outpost wars and the bonus-stat notice: one text.
    void ForwardToOperatorWindow(const char* text);
    // A finished mission's rewards: the reward value, the bonus points and (item, count) pairs.
    void OpenOperatorList(int32_t value, uint8_t points, std::span<const std::pair<int32_t, int32_t>> pairs);
    // The own nation's declaration changed: the declared time (year 0 when given up), the give-up
    // flag and the changes left.
    void ShowDeclarationNotice(const CDateTime& time, uint32_t giveUp, uint8_t remaining);
    // A nation's warship appeared (side 10: the first nation's) with the hours and minutes left.
    void ShowNationWarNotice(uint8_t side, int hours, int minutes);
    void ShowElectionInfo(std::span<const std::string> texts);
    int HasWarRecords() const;
    int IsArenaServer() const;
    int IsInBuilding() const override;
    // The pilots' face pictures ("charicon.tex"); null before the game windows exist.
    CUIImageCache* GetFaceCache() const { return m_pCharIconCache.get(); }
    int IsArenaFlagSet(int bit) const;
    int IsArenaInfoReady() const;
    // A picture of the select window's archive; null without the window or the picture.
    CGameDataEntry* FindSelectImage(std::string_view name) const override;
    bool IsInterfaceShown() const override;
    void TickWindows() override { Tick(); }
    void StartScreenFade(int mode, float seconds, D3DCOLOR colour) override;
    float GetScreenFadeAlpha() const override;
    bool PlayImageSequence(const char* archiveName, uint8_t action) override;

    // The game's windows, as their families hand them out; null where they do not exist.
    ITargetHud* GetTargetHud() const override;
    ICityWindow* GetCityWindow() const override;
    IChannelWindow* GetChannelWindow() const;
    IArenaOverlay* GetArenaOverlay() const override;
    IOperatorWindow* GetOperatorWindow() const;
    IRespawnNotice* GetRespawnNotice() const;
    ICenterNoticeImage* GetCenterNotice() const;
    // The select screen as a window, and as its face; null outside the select states.
    CUIWindow* GetSelectWindow() const { return m_pSelectWindow.get(); }
    ISelectWindow* GetSelectScreen() const { return m_pSelectScreen; }
    CLoadingScreen* GetLoadingScreen() const { return m_pLoadingScreen.get(); }
    CUIImageSequence* GetImageSequence() const { return m_pImageSequence.get(); }
    CUIMapNameCache* GetMapNameCache() const { return m_pMapNameCache.get(); }
    CSettingsFile* GetSetupInfo() const { return m_pSetupInfo.get(); }
    CSettingsFile* GetJoystickKeyFile() const { return m_pJoystickKeyFile.get(); }
    const D3DLIGHT9& GetSelectLight(int index) const { return m_SelectLights[index]; }

    // The application's fade of the whole screen, made with the device objects.
    std::unique_ptr<CScreenFade> m_pScreenFade;
    // Shows the privileged pilots' information overlay; no chat command switches it, so the overlay
    // stays off.
    BOOL m_bShowInformation = FALSE;
    // 1 while the game interface is shown (the option window's "interhide" entry sets it). The
    // second flag is never set. Map-object labels are drawn only while it is shown and not hidden.
    BOOL m_bInterfaceShown = TRUE;
    BOOL m_bInterfaceHidden = FALSE;
    BOOL IsInterfaceHidden() const { return m_bInterfaceHidden; }

private:
    // The nation building's window while that building is the open one.
    INationWindow* OpenNationBuildingWindow() const;
    void RenderField();
    void RenderCity();
    void TickField();
    void TickCity();
    void TickMapNameBanner();
    void DrawMapNameBanner();
    void RenderAimCursor();
    void RegisterWindows();
    void RebuildLayerLevels();
    void RenderLayers(bool cleanView);
    int HandleHotKeys(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
    int OfferMissionWindow(UINT msg, WPARAM wParam, LPARAM lParam);
    // The row of the key map that stands for the keyboard key; -1 for other keys.
    static int KeyActionRow(int key);
    bool IsJoystickUsable() const;
    bool HoldsKeyInSlot(int row, int slot) const;

    // Made before the windows and gone after them: they take their entries out as they go.
    CWindowList m_WindowList;
    // The game's windows, bound as their families while the interface exists.
    std::unique_ptr<IGameWindowSet> m_pWindows;
    std::unique_ptr<CUIImageCache> m_pCharIconCache;
    std::unique_ptr<CUIMapNameCache> m_pMapNameCache;
    int m_bFullInterface = 1;
    std::unique_ptr<CUIWindow> m_pSelectWindow;
    ISelectWindow* m_pSelectScreen = nullptr;
    D3DLIGHT9 m_SelectLights[2] = {};
    std::unique_ptr<CLoadingScreen> m_pLoadingScreen;
    std::unique_ptr<CUIImageSequence> m_pImageSequence;
    std::unique_ptr<CSettingsFile> m_pSetupInfo;
    std::unique_ptr<CSettingsFile> m_pJoystickKeyFile;
    JOYSTICK_KEY m_JoystickKeyMap[JOYSTICK_BINDING_COUNT][JOYSTICK_KEY_PAIRS];
    std::unique_ptr<JOYSTICK_BINDING[]> m_pJoystickBindings;
    // Rank of each layer (25 in front); the dispatch order is the ranks read front first.
    std::array<int, UI_LAYER_COUNT> m_LayerRanks{};
    std::array<int, UI_LAYER_COUNT> m_LayerLevels{}; // layers by dispatch level, level 0 in front
    int m_bAdminCleanView = 0;
    // The countdown's last steps ran (they run once even while the landing cannot start).
    bool m_bShutdownStepsDone = false;
    std::array<PENDING_CHAT_LINE, PENDING_CHAT_LINE_COUNT> m_PendingLines;
    std::unique_ptr<CGameDataEntry> m_pFallbackImage;
    int m_nBazaarOwnerMode = 0;
    int m_nBazaarVisitedType = 0;
};
