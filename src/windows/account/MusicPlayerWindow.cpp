/*
 * Draws an MP3 player bar in the lower right corner of the screen, with an optional play list
 * above it, and drives the sound manager's music player. A search pattern fills the list, mouse
 * input picks entries and buttons, and PlayCurrent opens the chosen track. Tick runs between
 * inputs: it passes volume changes on and starts the next track when the player is no longer
 * playing. Entries are identified by the number they got when the list was loaded, while the
 * shuffle order and the scroll bar work with list positions, so PositionOf translates between the
 * two.
 */
#include "windows/account/MusicPlayerWindow.h"

#include "core/GbkText.h"
#include "data/OptionRecords.h"
#include "data/RuleHelpers.h"
#include "engine/Mp3Player.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "platform/ContentPath.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/GameMainFace.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace
{
constexpr int kMusicWindowType = 8;
constexpr int kMusicFolderBox = 78;
constexpr int kMusicRemoveBox = 79;
constexpr const char* kMusicDefaultPattern = ".\\Music\\*.mp3";
constexpr const char* kMusicFolderPrompt = "请输入目录名字(C:/MP3/)";
// PlayCurrent cuts this many bytes off the end of the search pattern to get the folder, so a
// pattern has to end in a mask of exactly this length.
constexpr size_t kMusicWildcardLength = 5; // "*.mp3"
constexpr size_t kMusicShownBytes = 37;
// Two less than the shown limit, which leaves room for the ".." that ShortenName appends: 35 + 2 =
// 37.
constexpr size_t kMusicShortBytes = 35;
constexpr long kMusicSilent = -10000;
// A mask of three separate bits; the constructor accepts a pilot who has at least one of them.
constexpr uint16_t kMusicFolderRights = 0x80 | 0x100 | 0x800;

// The buttons' pictures by prefix and their places: x from the right edge; the list button shows
// "mp_sh" while the list is hidden and "mp_hi" while it is shown (the last row).
struct MUSIC_BUTTON_PLACE
{
    const char* prefix;
    int fromRight;
};
// The row index is the BUTTON value and also the first index of m_pButtonImages, so the rows have
// to stay in the order of that enum. The extra last row has no button of its own and shares the
// place of "mp_sh".
constexpr MUSIC_BUTTON_PLACE kMusicButtons[] = {
    {"mp_pr", 200}, {"mp_pl", 184}, {"mp_ne", 170}, {"mp_st", 156}, {"mp_sh", 26}, {"mp_mi", 13}, {"mp_hi", 26},
};
constexpr int kMusicButtonWidth = 9; // every bar button's zone: fromRight - 9 < W - x

// "*" and "?" against the name, without regard to case, as the folder search matched.
bool MusicNameMatches(const char* mask, const char* name)
{
    if (*mask == '\0') return *name == '\0';
    // The star either stands for nothing, and the rest of the mask is tried here, or swallows one
    // character and is tried again. For "*.mp3" against "a.mp3", ".mp3" fails on the "a", the star
    // takes it, and ".mp3" then matches the rest. This test comes before the check for an ended
    // name, so that a trailing star also matches nothing.
    if (*mask == '*') return MusicNameMatches(mask + 1, name) || (*name && MusicNameMatches(mask, name + 1));
    if (*name == '\0') return false;
    if (*mask != '?' && std::tolower(static_cast<unsigned char>(*mask)) != std::tolower(static_cast<unsigned char>(*name)))
        return false;
    return MusicNameMatches(mask + 1, name + 1);
}

struct MUSIC_FOUND
{
    std::string name;
    // Folders are reported too, because LoadPlayList counts them when it numbers the entries.
    bool directory;
};

// The folder search of a pattern ("<folder>\<mask>"): every matching item, in name order so that
// a list reads the same on every run.
std::vector<MUSIC_FOUND> FindMusicFiles(const std::string& pattern)
{
    // Both kinds of slash separate, and the last one counts: ".\Music\*.mp3" gives the folder
    // ".\Music" and the mask "*.mp3". A pattern without a slash searches the current folder.
    const size_t cut = pattern.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? "." : pattern.substr(0, cut);
    const std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    std::vector<MUSIC_FOUND> found;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty result instead of
    // an exception.
    for (const auto& item : std::filesystem::directory_iterator(orv::ResolveContentPath(folder), error))
    {
        const std::string name = item.path().filename().string();
        if (MusicNameMatches(mask.c_str(), name.c_str())) found.push_back({name, item.is_directory(error)});
    }
    // The comparison is by bytes, so upper case Latin letters come before lower case ones.
    std::sort(found.begin(), found.end(), [](const MUSIC_FOUND& a, const MUSIC_FOUND& b) { return a.name < b.name; });
    return found;
}

// Looked up anew on each use and null without a sound manager, so callers have to test the result.
CMp3Player* MusicPlayer()
{
    CSoundManager* sound = GetAppSoundManager();
    return sound ? sound->m_pBgmPlayer : nullptr;
}

// The signed casts keep coordinates left of or above the window negative. AdjustUiPosition then
// changes the point in place, and the hit tests of WndProc use only this adjusted point.
POINT MusicPoint(LPARAM lParam)
{
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    return point;
}
} // namespace

CMusicPlayerWindow::CMusicPlayerWindow()
{
    // Read once, here: a later change of the pilot's bits does not reach a window that already
    // exists.
    if (g_pMyGear && (g_pMyGear->Pilot().Race() & kMusicFolderRights)) m_bMayChooseFolder = 1;
}

// The pictures, fonts and scroll bars go with the window as its children.
CMusicPlayerWindow::~CMusicPlayerWindow() = default;

// The flag lives in the main face and not in this window; without a main face the player counts as
// hidden, and SetShown has no effect.
BOOL CMusicPlayerWindow::IsShown() const
{
    return g_pGameMainFace && g_pGameMainFace->IsMusicEnabled() == 1 ? TRUE : FALSE;
}

void CMusicPlayerWindow::SetShown(BOOL shown)
{
    if (g_pGameMainFace) g_pGameMainFace->SetMusicEnabled(shown ? 1 : 0);
}

// Points into the option record itself, so a write through it changes the option at once. Null
// while there is no option record.
int* CMusicPlayerWindow::MusicVolume() const
{
    return g_pSystemOption ? &g_pSystemOption->nMusicLevel : nullptr;
}

long CMusicPlayerWindow::VolumeOf(int value)
{
    // Values below 1 are answered here, so CalcLogScale gets only 1 and above.
    return value < 1 ? kMusicSilent : CalcLogScale(value);
}

HRESULT CMusicPlayerWindow::InitDeviceObjects()
{
    const auto picture = [this](CUIImage*& slot, const std::string& name)
    {
        // An existing child is reused and only gets its image data again, so a repeated call adds
        // no second set of children.
        if (!slot) slot = AddNewChild<CUIImage>();
        slot->SetImageData(FindImage(name));
    };
    picture(m_pBackground, "mp_bas");
    for (int mode = 0; mode < 4; ++mode) picture(m_pModeTabs[mode], "mp_tab" + std::to_string(mode));
    // Names are the prefix plus the state, such as "mp_pr0" to "mp_pr2"; the state is the value
    // kept in m_anButtonState: 0 normal, 1 under the pointer, 2 pressed.
    for (size_t button = 0; button < std::size(kMusicButtons); ++button)
        for (int state = 0; state < 3; ++state)
            picture(m_pButtonImages[button][state], kMusicButtons[button].prefix + std::to_string(state));
    picture(m_pListImage, "mp_lis");
    picture(m_pMinimizedImage, "mp_min");
    picture(m_pSelectionImage, "mp_sel");
    for (CTextureFont*& font : m_pLineFonts)
        if (!font) font = AddNewChild<CTextureFont>(GetAppFontFaceName(), 8, 0, 0, 256, 32, 0, 0);
    // Both bars are made together, so testing one of them covers both, and the volume bar can be
    // used below without a test.
    if (!m_pListBar)
    {
        const int width = static_cast<int>(GetAppBackBufferWidth()),
                  height = static_cast<int>(GetAppBackBufferHeight());
        m_pListBar =
            AddNewChild<CScrollBar>(0, width - 14, height - 164, 104, MUSIC_LIST_ROWS, 11, 30, "", 0);
        m_pVolumeBar = AddNewChild<CScrollBar>(0, width - 126, height - 31, 72, 1, 6, 8, "mp_vol", 1);
        for (CScrollBar* bar : {m_pListBar, m_pVolumeBar}) bar->SetGameData(GetGameData());
    }
    CUIWindow::InitDeviceObjects();
    m_pVolumeBar->SetItemCount(MUSIC_VOLUME_STEPS);
    // One above what the bar shows, so that the first Tick hands the volume to the player.
    if (int* volume = MusicVolume())
    {
        // The position is read back from the bar instead of reusing the option, so the comparison
        // in Tick holds even if the bar settled on another value. With the bar at 5 the option
        // holds 6 until Tick writes the 5 back.
        m_pVolumeBar->SetPosition(*volume);
        *volume = m_pVolumeBar->GetPosition() + 1;
    }
    return S_OK;
}

HRESULT CMusicPlayerWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    if (m_pListBar)
    {
        // The places are measured from the right and bottom edges, so they are worked out again
        // for the current back buffer size.
        m_pListBar->Move(width - 14, height - 164);
        m_pListBar->SetWheelArea(width - 252, height - 169, width - 4, height - 39);
    }
    if (m_pVolumeBar)
    {
        m_pVolumeBar->Move(width - 126, height - 31);
        m_pVolumeBar->SetWheelArea(width - 256, height - 37, width - 9, height + 16);
    }
    return S_OK;
}

// ---- the play list ----

void CMusicPlayerWindow::LoadPlayList()
{
    // Without a player the old list stays as it is.
    if (!MusicPlayer()) return;
    StopPlayer();
    m_vecPlayList.clear();
    // The pattern stays stored after the search, because PlayCurrent takes the folder of each
    // track from it.
    if (m_szPattern[0] == '\0') CopyGbkText(m_szPattern, sizeof(m_szPattern), kMusicDefaultPattern);
    int ordinal = 0;
    for (const MUSIC_FOUND& item : FindMusicFiles(m_szPattern))
    {
        // The number is taken before folders are skipped, so numbers can have gaps: a file, a
        // folder and a file give entries 0 and 2 at positions 0 and 1. Use PositionOf to get from
        // a number to an index.
        const int number = ordinal++;
        if (item.directory) continue;
        MUSIC_ENTRY entry{};
        CopyGbkText(entry.szFileName, sizeof(entry.szFileName), item.name);
        entry.nNumber = number;
        m_vecPlayList.push_back(entry);
    }
    // Also when the search found nothing: the emptied list keeps no scroll range and no current or
    // selected entry of the list it replaced.
    if (m_pListBar) m_pListBar->SetItemCount(static_cast<int>(m_vecPlayList.size()));
    m_nCurrentNumber = 0;
    m_nSelectedNumber = 0;
}

void CMusicPlayerWindow::SearchPlayList(const std::string& pattern)
{
    CopyGbkText(m_szPattern, sizeof(m_szPattern), pattern);
    LoadPlayList();
    // The shuffle order refers to positions in the list just replaced, and LoadPlayList does not
    // renew it, so it has to be made after loading.
    MakeRandomOrder();
    if (m_pListBar) m_pListBar->SetItemCount(static_cast<int>(m_vecPlayList.size()));
}

void CMusicPlayerWindow::MakeRandomOrder()
{
    m_vecShuffleOrder.clear();
    const int count = static_cast<int>(m_vecPlayList.size());
    // With fewer than two entries the order stays empty, and the shuffle mode in Tick then starts
    // nothing.
    if (count < 2) return;
    m_vecShuffleOrder.push_back(std::rand() % count);
    // Draws are repeated until each position is in the order exactly once. The loop ends because
    // there are as many different values of rand() % count to find as places to fill.
    while (static_cast<int>(m_vecShuffleOrder.size()) < count)
    {
        const int position = std::rand() % count;
        if (std::find(m_vecShuffleOrder.begin(), m_vecShuffleOrder.end(), position) == m_vecShuffleOrder.end())
            m_vecShuffleOrder.push_back(position);
    }
}

// The shuffle order holds list positions: a shorter list gets a new order, never a stale one.
void CMusicPlayerWindow::RemoveSelected()
{
    // Only the list entry goes, not the file on disk. The others keep their numbers: removing 1
    // from 0, 1, 2 leaves 0 and 2 at positions 0 and 1, so the current track is still found. If
    // the current track itself was removed, PositionOf gives -1 for it from then on.
    const auto removed = std::remove_if(m_vecPlayList.begin(), m_vecPlayList.end(),
                                        [&](const MUSIC_ENTRY& entry) { return entry.nNumber == m_nSelectedNumber; });
    if (removed == m_vecPlayList.end()) return;
    m_vecPlayList.erase(removed, m_vecPlayList.end());
    MakeRandomOrder();
    if (m_pListBar) m_pListBar->SetItemCount(static_cast<int>(m_vecPlayList.size()));
}

int CMusicPlayerWindow::PositionOf(int number) const
{
    for (size_t i = 0; i < m_vecPlayList.size(); ++i)
        if (m_vecPlayList[i].nNumber == number) return static_cast<int>(i);
    // A normal result, for instance after the current entry was removed; callers have to test it
    // before using it as an index.
    return -1;
}

std::string CMusicPlayerWindow::ShortenName(const char* name)
{
    // The limit keeps the count within a name field of MUSIC_PATH_SIZE bytes. Lengths are in
    // bytes, not characters: a name of 37 bytes is shown whole, one of 38 becomes at most 35 bytes
    // and "..".
    const size_t length = strnlen(name, MUSIC_PATH_SIZE);
    if (length <= kMusicShownBytes) return std::string(name, length);
    char piece[kMusicShortBytes + 1];
    CopyGbkText(piece, sizeof(piece), std::string_view(name, length));
    return std::string(piece) + "..";
}

// ---- playing ----

void CMusicPlayerWindow::StopPlayer()
{
    if (CMp3Player* player = MusicPlayer()) player->Stop();
}

void CMusicPlayerWindow::PlayCurrent(int resume)
{
    CMp3Player* player = MusicPlayer();
    CSoundManager* sound = GetAppSoundManager();
    if (!player || !sound) return;
    // Looping is off because Tick chooses what follows, and it does so only once m_bPlaying is
    // false.
    player->m_bLoop = FALSE;
    // The folder part of the pattern and the file name, joined only when both fit.
    char path[MUSIC_PATH_SIZE] = {};
    const int position = PositionOf(m_nCurrentNumber);
    const size_t patternLength = strnlen(m_szPattern, sizeof(m_szPattern));
    // ".\Music\*.mp3" without its last five bytes is ".\Music\", to which the file name is added.
    // When the entry is not in the list, the pattern is too short or the joined path does not fit,
    // the path stays empty.
    if (position >= 0 && patternLength >= kMusicWildcardLength)
    {
        const std::string joined = std::string(m_szPattern, patternLength - kMusicWildcardLength) +
                                   m_vecPlayList[static_cast<size_t>(position)].szFileName;
        if (joined.size() < sizeof(path)) std::memcpy(path, joined.c_str(), joined.size() + 1);
    }
    player->Stop();
    player->Open(path);
    const int* volume = MusicVolume();
    player->SetVolume(VolumeOf(volume ? *volume : MUSIC_VOLUME_STEPS));
    if (sound->m_bBgmStarted)
    {
        // The 64-bit position is handed over as its low and high halves: 5,000,000,000 is passed
        // as 705,032,704 and 1. Without resume the track starts at 0.
        if (resume)
            player->Update(static_cast<DWORD>(m_llResumePosition), static_cast<DWORD>(m_llResumePosition >> 32));
        else
            player->Update(0, 0);
    }
    sound->m_bBgmStarted = TRUE;
    player->m_bPlaying = TRUE;
    // The flags are set last; a cleared m_bIdle lets Tick go on to the next track.
    m_bUserMusicActive = 1;
    m_bIdle = 0;
}

void CMusicPlayerWindow::Tick()
{
    CMp3Player* player = MusicPlayer();
    if (!player) return;
    int* volume = MusicVolume();
    // The bar is the source and the option follows it, but only while the player is expanded. The
    // player is called only when the two differ, not on every Tick.
    if (m_bExpanded && m_pVolumeBar && volume && m_pVolumeBar->GetPosition() != *volume)
    {
        *volume = m_pVolumeBar->GetPosition();
        player->SetVolume(VolumeOf(*volume));
    }
    // Past this point the player is not playing and there is a list to choose from.
    if (m_bIdle || player->m_bPlaying || m_vecPlayList.empty()) return;
    const int count = static_cast<int>(m_vecPlayList.size());
    const int position = PositionOf(m_nCurrentNumber);
    switch (m_nPlayMode)
    {
    case MUSIC_MODE_IN_ORDER:
        // Stops after the last entry, and does not go on when the current entry is no longer in
        // the list.
        if (position >= 0 && position + 1 < count)
        {
            m_nCurrentNumber = m_vecPlayList[static_cast<size_t>(position + 1)].nNumber;
            PlayCurrent(0);
        }
        break;
    case MUSIC_MODE_REPEAT_LIST:
        // Goes back to the first entry after the last one, and also when the current entry was
        // removed: of three entries, position 2 and position -1 both lead to 0.
        m_nCurrentNumber = m_vecPlayList[position >= 0 && position + 1 < count ? static_cast<size_t>(position + 1) : 0].nNumber;
        PlayCurrent(0);
        break;
    case MUSIC_MODE_REPEAT_TRACK:
        if (position >= 0) PlayCurrent(0);
        break;
    default:
    {
        // Looks up the current position in the order and takes its successor, with the end leading
        // back to the start. In the order 2, 0, 1 position 0 is followed by 1, and 1 by 2.
        const auto at = std::find(m_vecShuffleOrder.begin(), m_vecShuffleOrder.end(), position);
        if (position < 0 || at == m_vecShuffleOrder.end()) break;
        const auto next = std::next(at) == m_vecShuffleOrder.end() ? m_vecShuffleOrder.begin() : std::next(at);
        // Guards the index below in case the order was made for a longer list.
        if (*next >= count) break;
        m_nCurrentNumber = m_vecPlayList[static_cast<size_t>(*next)].nNumber;
        PlayCurrent(0);
        break;
    }
    }
}

// ---- drawing ----

void CMusicPlayerWindow::RenderButtons()
{
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    for (int button = 0; button < BUTTON_COUNT; ++button)
    {
        // While the list is shown its button takes the pictures of the extra last row; its state
        // is still kept under BUTTON_LIST.
        const size_t row = button == BUTTON_LIST && m_bListShown ? static_cast<size_t>(BUTTON_COUNT) : static_cast<size_t>(button);
        const int state = std::clamp(m_anButtonState[button], 0, 2);
        DrawImageAt(m_pButtonImages[row][state], static_cast<float>(width - kMusicButtons[row].fromRight),
                    static_cast<float>(height - 37));
    }
}

void CMusicPlayerWindow::RenderList()
{
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    DrawImageAt(m_pListImage, static_cast<float>(width - 252), static_cast<float>(height - 186));
    DrawImageAt(m_pModeTabs[std::clamp(m_nPlayMode, 0, 3)], static_cast<float>(width - 252),
                static_cast<float>(height - 56));
    const int first = m_pListBar ? m_pListBar->GetPosition() : 0;
    for (int row = 0; row < MUSIC_LIST_ROWS; ++row)
    {
        // The bar's position is the list position of the top row, so row 2 with the bar at 5 shows
        // entry 7. Rows are 12 pixels apart.
        const size_t position = static_cast<size_t>(first + row);
        if (position >= m_vecPlayList.size()) break;
        const MUSIC_ENTRY& entry = m_vecPlayList[position];
        const bool selected = entry.nNumber == m_nSelectedNumber, current = entry.nNumber == m_nCurrentNumber;
        if (selected)
            DrawImageAt(m_pSelectionImage, static_cast<float>(width - 246),
                        static_cast<float>(height - 167 + 12 * row));
        // A selected entry that is not current keeps the ordinary colour and is marked only by the
        // picture behind it.
        const COLORREF colour = current && selected ? 0x808080 : current ? 0x00A8FF : 0x010101;
        if (m_pLineFonts[row])
            m_pLineFonts[row]->DrawText(static_cast<float>(width - 246), static_cast<float>(height - 169 + 12 * row), colour,
                                        ShortenName(entry.szFileName).c_str());
    }
}

void CMusicPlayerWindow::Render()
{
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    if (m_bExpanded)
    {
        DrawImageAt(m_pBackground, static_cast<float>(width - 251), static_cast<float>(height - 37));
        RenderButtons();
        if (m_pVolumeBar) m_pVolumeBar->Render();
    }
    else
        DrawImageAt(m_pMinimizedImage, static_cast<float>(width - 51), static_cast<float>(height - 37));
    // The list does not depend on the bar being expanded here; it disappears with it because the
    // minimize button clears both flags.
    if (m_bListShown)
    {
        RenderList();
        if (m_pListBar) m_pListBar->Render();
    }
}

// ---- input ----

int CMusicPlayerWindow::ButtonAt(int x, int y) const
{
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    // The edges are exclusive. In a back buffer of 800 by 600 the first button reacts to x from
    // 601 to 608 and y from 564 to 575.
    if (!(height - 37 < y && y < height - 24)) return -1;
    for (int button = 0; button < BUTTON_COUNT; ++button)
    {
        const int left = width - kMusicButtons[button].fromRight;
        if (left < x && x < left + kMusicButtonWidth) return button;
    }
    return -1;
}

void CMusicPlayerWindow::BringPlayerToFront() const
{
    if (g_pInterface) g_pInterface->BringToFront(kMusicWindowType);
}

void CMusicPlayerWindow::OnButtonUp(BUTTON button)
{
    const int count = static_cast<int>(m_vecPlayList.size());
    const int position = PositionOf(m_nCurrentNumber);
    switch (button)
    {
    case BUTTON_PREVIOUS:
        if (count == 0) break;
        // Cleared so that a position saved from another track is not used for this one.
        m_llResumePosition = 0;
        m_bRunning = 1;
        // Goes from the first entry to the last, and also there when the current entry is not in
        // the list: with five entries, positions 0 and -1 both lead to 4.
        m_nCurrentNumber = m_vecPlayList[static_cast<size_t>(position > 0 ? position - 1 : count - 1)].nNumber;
        PlayCurrent(0);
        break;
    // The order of the tests matters: an empty list first, then a stopped player, which starts the
    // selected entry and not the current one, then a running one, which pauses unless it is idle.
    // What remains is a paused player, which continues from the saved position, or from the start
    // when that is 0.
    case BUTTON_PLAY:
        if (count == 0)
        {
            if (CSoundManager* sound = GetAppSoundManager()) sound->m_bBgmStarted = FALSE;
            m_bStopped = 0;
        }
        else if (m_bStopped)
        {
            m_nCurrentNumber = m_nSelectedNumber;
            PlayCurrent(0);
            m_bStopped = 0;
        }
        else if (m_bRunning && m_bIdle)
            PlayCurrent(0);
        else if (m_bRunning)
        {
            if (CMp3Player* player = MusicPlayer())
            {
                // Read before Stop, so that nothing Stop does to the player's field can change the
                // saved position.
                const int64_t position100ns = player->m_nPosition;
                player->Stop();
                m_llResumePosition = position100ns;
            }
            m_bRunning = 0;
        }
        else
        {
            PlayCurrent(m_llResumePosition != 0 ? 1 : 0);
            m_bRunning = 1;
        }
        break;
    case BUTTON_NEXT:
        if (count == 0) break;
        m_bRunning = 1;
        m_llResumePosition = 0;
        m_nCurrentNumber = m_vecPlayList[static_cast<size_t>(position >= 0 && position + 1 < count ? position + 1 : 0)].nNumber;
        PlayCurrent(0);
        break;
    case BUTTON_STOP:
        StopPlayer();
        m_bStopped = 1;
        m_bUserMusicActive = 0;
        m_bIdle = 0;
        break;
    case BUTTON_LIST:
        m_bListShown = !m_bListShown;
        if (m_bListShown) BringPlayerToFront();
        break;
    default:
        m_bExpanded = 0;
        m_bListShown = 0;
        break;
    }
}

int CMusicPlayerWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_pVolumeBar && m_pListBar)
    {
        // The bars get each message before the window's own hit tests; a message one of them
        // consumes goes no further.
        if (m_pVolumeBar->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        {
            if (g_pInterface) g_pInterface->SaveOptionFile();
            return UI_MESSAGE_CONSUMED;
        }
        if (m_pListBar->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    }
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    const auto inList = [&](const POINT& p)
    { return width - 252 < p.x && p.x < width - 18 && height - 169 < p.y && p.y < height - 35; };
    // The list row under the point: -1 outside the rows.
    const auto rowAt = [&](const POINT& p)
    {
        // Edges belong to no row: at a height of 600 row 0 covers y 434 to 444, 445 gives -1, and
        // row 1 starts at 446.
        for (int row = 0; row < MUSIC_LIST_ROWS; ++row)
            if (height - 167 + 12 * row < p.y && p.y < height - 155 + 12 * row) return row;
        return -1;
    };
    const auto entryAtRow = [&](int row) -> const MUSIC_ENTRY*
    {
        const size_t position = static_cast<size_t>((m_pListBar ? m_pListBar->GetPosition() : 0) + row);
        // The row has to be tested as well as the position: with the bar at 5, row -1 would give
        // the valid position 4. Rows below the end of the list give null.
        return row >= 0 && position < m_vecPlayList.size() ? &m_vecPlayList[position] : nullptr;
    };
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        if (!m_bExpanded) return UI_MESSAGE_NOT_CONSUMED;
        const POINT point = MusicPoint(lParam);
        // The state is worked out anew on each move, so a pressed button goes back to 1 or 0 here,
        // while m_abButtonPressed keeps the press for the release.
        std::fill(std::begin(m_anButtonState), std::end(m_anButtonState), 0);
        if (const int button = ButtonAt(point.x, point.y); button >= 0) m_anButtonState[button] = 1;
        return m_bListShown && inList(point) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_KEYDOWN:
        if (wParam != VK_DELETE || !m_bListShown) return UI_MESSAGE_NOT_CONSUMED;
        // Only asks; the entry stays in the list at this point.
        if (IHudWindows* main = faces::Hud(); main && main->MessageBoxes())
            main->MessageBoxes()->AddMessageBox("要从播放列表里删除选择的曲目吗?", kMusicRemoveBox);
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // Clicks are taken only while steering is suspended; otherwise they are passed on
        // untouched.
        if (!g_pMyGear || !g_pMyGear->Input().IsSteeringSuspended()) return UI_MESSAGE_NOT_CONSUMED;
        const POINT point = MusicPoint(lParam);
        if (!m_bExpanded)
        {
            if (width - 51 < point.x && point.x < width - 4 && height - 37 < point.y && point.y < height - 24)
            {
                m_bExpanded = 1;
                return UI_MESSAGE_CONSUMED;
            }
            return UI_MESSAGE_NOT_CONSUMED;
        }
        std::fill(std::begin(m_abButtonPressed), std::end(m_abButtonPressed), 0);
        if (const int button = ButtonAt(point.x, point.y); button >= 0)
        {
            // The press only marks the button; its action runs in WM_LBUTTONUP if the release is
            // over the same button.
            m_abButtonPressed[button] = 1;
            m_anButtonState[button] = 2;
            return UI_MESSAGE_CONSUMED;
        }
        // The left part of the bar asks for a folder, for pilots with the right to it. The click
        // is not consumed by this and goes on to the tests below.
        if (m_bMayChooseFolder && width - 251 < point.x && point.x < width - 208 && height - 37 < point.y &&
            point.y < height - 24)
            if (IHudWindows* main = faces::Hud(); main && main->MessageBoxes())
                main->MessageBoxes()->AddMessageBox(kMusicFolderPrompt, kMusicFolderBox);
        if (!m_bListShown) return UI_MESSAGE_NOT_CONSUMED;
        // The tabs are 61 pixels apart and meet without a gap: at a width of 800 the first covers
        // x 549 to 609, the second 610 to 670. They lie inside the list's rectangle, so they have
        // to be tested before it.
        for (int mode = 0; mode < 4; ++mode)
            if (width - 252 + 61 * mode < point.x && point.x < width - 190 + 61 * mode && height - 56 < point.y &&
                point.y < height - 39)
            {
                m_nPlayMode = mode;
                // Each click on the shuffle tab draws a new order, even when the mode is already
                // on.
                if (mode == MUSIC_MODE_SHUFFLE) MakeRandomOrder();
                BringPlayerToFront();
                return UI_MESSAGE_CONSUMED;
            }
        if (!inList(point)) return UI_MESSAGE_NOT_CONSUMED;
        // A click between or below the entries keeps the selection but is still consumed.
        if (const MUSIC_ENTRY* entry = entryAtRow(rowAt(point))) m_nSelectedNumber = entry->nNumber;
        BringPlayerToFront();
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONDBLCLK:
    {
        const POINT point = MusicPoint(lParam);
        if (!m_bListShown || !inList(point)) return UI_MESSAGE_NOT_CONSUMED;
        // Without an entry under the pointer the current number stays, and the current track
        // starts again from the beginning.
        if (const MUSIC_ENTRY* entry = entryAtRow(rowAt(point))) m_nCurrentNumber = entry->nNumber;
        PlayCurrent(0);
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        if (!m_bExpanded) return UI_MESSAGE_NOT_CONSUMED;
        const POINT point = MusicPoint(lParam);
        // A release over a different button than the pressed one does nothing. The marks are
        // cleared either way, and the message is passed on even when a button has acted.
        if (const int button = ButtonAt(point.x, point.y); button >= 0 && m_abButtonPressed[button])
            OnButtonUp(static_cast<BUTTON>(button));
        std::fill(std::begin(m_abButtonPressed), std::end(m_abButtonPressed), 0);
        std::fill(std::begin(m_anButtonState), std::end(m_anButtonState), 0);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
