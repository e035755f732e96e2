#pragma once
// The player's own music during the game, in place of the game's background music: a bar in the
// bottom-right corner with previous, play/pause, next, stop, list and minimize buttons and a
// volume bar, and above it a list panel with the play list (the mp3 files of one folder), the
// play mode and the selection. It plays through the sound manager's music player.

#include "faces/CityWindows.h"
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CScrollBar;
class CTextureFont;
class CUIImage;

constexpr int MUSIC_MODE_IN_ORDER = 0;
constexpr int MUSIC_MODE_REPEAT_LIST = 1;
constexpr int MUSIC_MODE_REPEAT_TRACK = 2;
constexpr int MUSIC_MODE_SHUFFLE = 3;

constexpr int MUSIC_PATH_SIZE = 260;
constexpr int MUSIC_LIST_ROWS = 9;
constexpr int MUSIC_VOLUME_STEPS = 50;

struct MUSIC_ENTRY
{
    char szFileName[MUSIC_PATH_SIZE];
    int32_t nNumber; // the ordinal among every item the folder search returned
};

class CMusicPlayerWindow : public CUIWindow, public IMusicPlayerWindow
{
public:
    enum BUTTON
    {
        BUTTON_PREVIOUS,
        BUTTON_PLAY,
        BUTTON_NEXT,
        BUTTON_STOP,
        BUTTON_LIST,
        BUTTON_MINIMIZE,
        BUTTON_COUNT,
    };

    CMusicPlayerWindow();
    ~CMusicPlayerWindow() override;

    // Makes the pictures, fonts and scroll bars once, as children that the scene node's forwarding
    // creates, restores, invalidates and deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    // Places the scroll bars at the screen's corner.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Shown, ticked and given input while the game main's music switch is on, the switch the
    // option window sets: it holds no shown state of its own that could disagree with it.
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;

    // While set, the game's music choice leaves the player's music alone.
    BOOL IsPlaying() const override { return m_bUserMusicActive; }
    // The list panel takes the Delete key, while the switch shows it: a list left open when the
    // option hid the player would take the key unseen.
    BOOL IsCapturingKeys() const override { return m_bListShown && IsShown(); }
    // The folder prompt's answer: the pattern, then a new list and shuffle order.
    void SearchPlayList(const std::string& pattern) override;
    void RemoveSelected() override;

    void LoadPlayList();
    void MakeRandomOrder();
    void PlayCurrent(int resume);
    // The name as a list row shows it: whole up to 37 bytes, else its first 35 bytes (whole
    // characters) and "..".
    static std::string ShortenName(const char* name);
    // The player's volume for a bar value: -10000 below 1, else the logarithmic scale (0 at 50).
    static long VolumeOf(int value);

    const std::vector<MUSIC_ENTRY>& GetPlayList() const { return m_vecPlayList; }
    const std::vector<int>& GetShuffleOrder() const { return m_vecShuffleOrder; }
    const char* GetPattern() const { return m_szPattern; }
    int GetCurrentNumber() const { return m_nCurrentNumber; }
    int GetSelectedNumber() const { return m_nSelectedNumber; }
    int GetPlayMode() const { return m_nPlayMode; }
    int IsRunning() const { return m_bRunning; }
    int IsStopped() const { return m_bStopped; }
    int IsIdle() const { return m_bIdle; }
    int IsListShown() const { return m_bListShown; }
    int IsExpanded() const { return m_bExpanded; }
    int GetButtonState(BUTTON button) const { return m_anButtonState[button]; }
    int64_t GetResumePosition() const { return m_llResumePosition; }
    CScrollBar* GetVolumeBar() const { return m_pVolumeBar; }
    CScrollBar* GetListBar() const { return m_pListBar; }

private:
    void RenderButtons();
    void RenderList();
    // Positions in the list: -1 when no entry has that number.
    int PositionOf(int number) const;
    int ButtonAt(int x, int y) const;
    void OnButtonUp(BUTTON button);
    void StopPlayer();
    void BringPlayerToFront() const;
    int* MusicVolume() const;

    CUIImage* m_pBackground = nullptr;
    CUIImage* m_pModeTabs[4] = {};
    // Per button (in BUTTON order, the list button by its two faces) the pictures of states 0..2.
    CUIImage* m_pButtonImages[BUTTON_COUNT + 1][3] = {};
    CUIImage* m_pListImage = nullptr;
    CUIImage* m_pMinimizedImage = nullptr;
    CUIImage* m_pSelectionImage = nullptr;
    CTextureFont* m_pLineFonts[MUSIC_LIST_ROWS] = {};
    CScrollBar* m_pVolumeBar = nullptr;
    int m_abButtonPressed[BUTTON_COUNT] = {};
    char m_szPattern[MUSIC_PATH_SIZE] = {};
    int64_t m_llResumePosition = 0;
    int m_anButtonState[BUTTON_COUNT] = {};
    int m_nCurrentNumber = 0;
    int m_nSelectedNumber = 0;
    int m_nPlayMode = MUSIC_MODE_REPEAT_LIST;
    int m_bRunning = 1;
    int m_bStopped = 0;
    std::vector<int> m_vecShuffleOrder;
    int m_bIdle = 1;
    int m_bListShown = 0;
    int m_bExpanded = 1;
    int m_bUserMusicActive = 0;
    std::vector<MUSIC_ENTRY> m_vecPlayList;
    CScrollBar* m_pListBar = nullptr;
    int m_bMayChooseFolder = 0;
};
