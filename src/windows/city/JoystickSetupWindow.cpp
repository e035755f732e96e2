/*
 * Lets the player bind joystick inputs to actions in a scrolling grid, and choose the device, the
 * sensitivity, the two on/off options and a key file. Showing the window with a position copies
 * the configuration in use into m_Working and m_Keys; the controls edit these copies, and
 * ApplySettings or SaveAs hands them to g_pInterface. Changing the device is the exception, since
 * it reloads the joystick at once. A grid row is a table row minus the scroll position, so the
 * cells must be refreshed whenever the table or that position changes. Mouse messages reach the
 * controls through WndProc, and Layout places them again after a move.
 */
#include "windows/city/JoystickSetupWindow.h"

#include "engine/Joystick.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "platform/ContentPath.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/DropDownList.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/OptionSubWindow.h"
#include "ui/ScrollBars.h"
#include "ui/SettingsFile.h"
#include "ui/TextureFont.h"
#include "ui/ToggleButtons.h"
#include "ui/UIImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace
{
constexpr int kJoystickTitleHeight = 20;
// Layout steps the columns by 138 and the rows by 26, so a cell of 132 by 15 leaves a gap of 6
// across and 11 down. A larger cell needs larger steps there.
constexpr int kJoystickCellWidth = 132;
constexpr int kJoystickCellHeight = 15;
constexpr int kJoystickButtonSound = 55;
constexpr int kJoystickSaveAsBox = 128;
constexpr DWORD kJoystickNameColour = 0xDEDEDE;
constexpr const char* kJoystickSaveAsQuestion = "请输入文件名称(40Byte因内)";
constexpr const char* kJoystickKeyFileSuffix = ".joy";

// Indexed by action number, so the order is part of the key table's meaning. An action added to
// the count without a text here would leave a null pointer in the array.
constexpr const char* kJoystickActionTexts[JOYSTICK_ACTION_COUNT] = {
    "鼠标(上)",     "鼠标(下)",     "鼠标(左)",     "鼠标(右)",     "方向转换(前)", "方向转换(后)",
    "方向转换(左)", "方向转换(右)", "自我使用技能", "发射轻型武器", "发射重型武器", "目标锁定/接触",
    "使用推进器",   "战机悬停",     "离着陆",       "后视",         "参与编队飞行", "变更技能栏",
    "技能栏1",      "技能栏2",      "技能栏3",      "技能栏4",      "技能栏5",      "技能栏6",
    "技能栏7",      "技能栏8",      "技能栏9",      "技能栏10",     "接受",         "拒绝",
};

POINT JoystickPoint(LPARAM lParam)
{
    // The casts keep the sign: a pointer left of or above the origin arrives as 0xFFFF for -1, and
    // would read as 65535 without them. WndProc sends the wheel's cursor position through the same
    // adjustment, so both compare with the same layout.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    return point;
}

void JoystickSound()
{
    if (CSoundManager* sound = GetAppSoundManager())
        sound->PlayEffectSound(kJoystickButtonSound, D3DVECTOR{}, FALSE);
}

// Compares the tail without regard to case, so "PAD.JOY" counts. The name must be longer than the
// suffix, which leaves out a file called just ".joy".
bool EndsWithJoy(const std::string& name)
{
    const size_t suffix = std::strlen(kJoystickKeyFileSuffix);
    return name.size() > suffix && strcasecmp(name.c_str() + name.size() - suffix, kJoystickKeyFileSuffix) == 0;
}

void ClearJoystickKeyTable(JoystickKeyTable& keys)
{
    // -1 means no input and no action; 0 would not do, because it is a real action number. The
    // five values are written out, so a row with more action slots would start its extra ones at
    // 0.
    for (JOYSTICK_BINDING& row : keys)
        row = {-1, {-1, -1, -1, -1, -1}};
}
} // namespace

const char* JoystickActionText(int action)
{
    // A number outside the table gives an empty text, so callers may pass the -1 of an empty slot.
    return action >= 0 && action < JOYSTICK_ACTION_COUNT ? kJoystickActionTexts[action] : "";
}

bool IsJoystickKeyFileBaseName(const std::string& name)
{
    // Refuses an empty name, a leading dot and ".." anywhere, then tests the name as it will stand
    // on disk, with the suffix added. "pad" is therefore judged as "pad.joy".
    return !name.empty() && name.find('.') != 0 && name.find("..") == std::string::npos &&
           orv::IsSafeFileName(name + kJoystickKeyFileSuffix);
}

CJoystickSetupWindow::CJoystickSetupWindow() : m_pKeyFile(std::make_unique<CSettingsFile>())
{
    ClearJoystickKeyTable(m_Keys);
}

CJoystickSetupWindow::~CJoystickSetupWindow()
{
    // The qualified call names this class's own version; virtual dispatch from a destructor would
    // not reach a derived one anyway.
    CJoystickSetupWindow::DeleteDeviceObjects();
}

// Builds the controls from scratch, but leaves the device list empty: FillDeviceList runs when the
// window is shown with a position.
HRESULT CJoystickSetupWindow::InitDeviceObjects()
{
    m_pBackground = MakeImage(FindImage("jobk"));
    m_pHighlight = MakeImage(FindImage("joblk"));
    m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 512, 32, 0, 0);
    m_pFont->InitDeviceObjects(GetAppDevice());
    for (auto& check : m_pChecks)
    {
        check = std::make_unique<CCheckBox>();
        check->SetGameData(GetGameData());
        check->Create("radio_b", "radio_a");
    }
    for (auto& row : m_pCells)
        for (auto& cell : row)
        {
            cell = std::make_unique<COptionSubWindow>();
            cell->SetGameData(GetGameData());
            cell->Create(0, 0, kJoystickCellWidth, kJoystickCellHeight, "jcar", "jcbk", "jcsel", "c_scrlb");
            // The blank entry comes first, so an action's place in the list is its number plus
            // one: action 0 is entry 1. RefreshCells adds this one and OnCellClick takes it off
            // again.
            cell->AddEntry(-1, " ", nullptr, 1);
            for (int action = 0; action < JOYSTICK_ACTION_COUNT; ++action)
                cell->AddEntry(action, kJoystickActionTexts[action], nullptr, 1);
        }
    for (auto* list : {&m_pSensitivityList, &m_pKeyFileList, &m_pDeviceList})
    {
        *list = std::make_unique<CDropDownList>("cbarena", "cbarenab");
        (*list)->SetGameData(GetGameData());
        (*list)->InitDeviceObjects();
    }
    m_pDeviceList->SetTextClipping(1);
    const auto makeButton = [](const char* prefix) {
        auto button = std::make_unique<CUIImageButton>();
        button->LoadImages(prefix);
        return button;
    };
    m_pApplyButton = makeButton("josbtn");
    m_pCloseButton = makeButton("shnpc06");
    m_pSaveAsButton = makeButton("jonsbtn");
    m_pScrollBar = std::make_unique<CStepScrollBar>();
    m_pScrollBar->SetGameData(GetGameData());
    m_pScrollBar->Create(JOYSTICK_GRID_ROWS, "c_scrlb");
    char text[32];
    // The list shows -2 to 2, while m_Working keeps the entry's index from 0 to 4. Index 3
    // therefore reads as "1".
    for (int value = -2; value <= 2; ++value)
    {
        std::snprintf(text, sizeof(text), "%d", value);
        m_pSensitivityList->AddItem(text);
    }
    // The stored word is clamped because it comes from the settings and has to name one of the
    // five entries.
    m_pSensitivityList->SetSelected(std::clamp(m_Working.nOptionWord, 0, 4));
    m_pSensitivityList->UpdateSelected();
    FillKeyFileList();
    return S_OK;
}

HRESULT CJoystickSetupWindow::RestoreDeviceObjects()
{
    for (CUIImage* image : {m_pBackground.get(), m_pHighlight.get()})
        if (image) image->RestoreDeviceObjects();
    // The picture's size is read after its restore. If it has no width, the former size stays, so
    // the hit tests in WndProc keep a usable frame.
    if (m_pBackground && m_pBackground->GetImgWidth() > 0)
    {
        m_nWidth = m_pBackground->GetImgWidth();
        m_nHeight = m_pBackground->GetImgHeight();
    }
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    for (auto& check : m_pChecks)
        if (check) check->RestoreDeviceObjects();
    for (auto& row : m_pCells)
        for (auto& cell : row)
            if (cell) cell->RestoreDeviceObjects();
    for (CUIWindow* control : {static_cast<CUIWindow*>(m_pSensitivityList.get()),
                               static_cast<CUIWindow*>(m_pKeyFileList.get()), static_cast<CUIWindow*>(m_pDeviceList.get()),
                               static_cast<CUIWindow*>(m_pApplyButton.get()), static_cast<CUIWindow*>(m_pCloseButton.get()),
                               static_cast<CUIWindow*>(m_pSaveAsButton.get()), static_cast<CUIWindow*>(m_pScrollBar.get())})
        if (control) control->RestoreDeviceObjects();
    // Comes last, when the controls have been restored, and puts them at the current window
    // position.
    Layout();
    return S_OK;
}

HRESULT CJoystickSetupWindow::InvalidateDeviceObjects()
{
    for (CUIImage* image : {m_pBackground.get(), m_pHighlight.get()})
        if (image) image->InvalidateDeviceObjects();
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    for (auto& check : m_pChecks)
        if (check) check->InvalidateDeviceObjects();
    for (auto& row : m_pCells)
        for (auto& cell : row)
            if (cell) cell->InvalidateDeviceObjects();
    for (CUIWindow* control : {static_cast<CUIWindow*>(m_pSensitivityList.get()),
                               static_cast<CUIWindow*>(m_pKeyFileList.get()), static_cast<CUIWindow*>(m_pDeviceList.get()),
                               static_cast<CUIWindow*>(m_pApplyButton.get()), static_cast<CUIWindow*>(m_pCloseButton.get()),
                               static_cast<CUIWindow*>(m_pSaveAsButton.get()), static_cast<CUIWindow*>(m_pScrollBar.get())})
        if (control) control->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CJoystickSetupWindow::DeleteDeviceObjects()
{
    // Invalidation has to run while the objects still exist. The null tests here and there let the
    // whole method run again after an earlier delete, as the destructor may do. m_Working and
    // m_Keys are not touched.
    InvalidateDeviceObjects();
    m_pBackground.reset();
    m_pHighlight.reset();
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    for (auto& check : m_pChecks)
        if (check)
        {
            check->DeleteDeviceObjects();
            check.reset();
        }
    for (auto& row : m_pCells)
        for (auto& cell : row)
            if (cell)
            {
                cell->DeleteDeviceObjects();
                cell.reset();
            }
    for (auto* list : {&m_pSensitivityList, &m_pKeyFileList, &m_pDeviceList})
        if (*list)
        {
            (*list)->DeleteDeviceObjects();
            list->reset();
        }
    for (auto* button : {&m_pApplyButton, &m_pCloseButton, &m_pSaveAsButton})
        if (*button)
        {
            (*button)->DeleteDeviceObjects();
            button->reset();
        }
    if (m_pScrollBar) m_pScrollBar->DeleteDeviceObjects();
    m_pScrollBar.reset();
    return S_OK;
}

// Rebuilds the list from the folder's ".joy" files and selects the one named in m_Working. That
// name must be set before the call; without a match the blank entry stays selected.
void CJoystickSetupWindow::FillKeyFileList()
{
    if (!m_pKeyFileList) return;
    m_pKeyFileList->ClearItems();
    // Entry 0 is the empty name and stands for no key file. SelectKeyFile leaves the table alone
    // for it, and ApplySettings stores it as an empty file name.
    m_pKeyFileList->AddItem("");
    std::vector<std::string> names;
    std::error_code error;
    // An empty content folder name means the current directory.
    const std::filesystem::path folder = orv::ContentDir().empty() ? "." : orv::ContentDir();
    // With the error code given, a folder that cannot be opened yields no files instead of an
    // exception, and the list then holds just the blank entry.
    for (const auto& file : std::filesystem::directory_iterator(folder, error))
    {
        if (!file.is_regular_file(error)) continue;
        const std::string name = file.path().filename().string();
        if (EndsWithJoy(name)) names.push_back(name);
    }
    // The system's order is no order; sorted, the list reads the same on every run.
    std::sort(names.begin(), names.end());
    int selected = 0;
    for (const std::string& name : names)
    {
        const int count = m_pKeyFileList->AddItem(name.c_str());
        // AddItem's result is used as the new number of entries, so the entry just added is one
        // less: the first file after the blank one returns 2 and is entry 1.
        if (strcasecmp(name.c_str(), m_Working.szKeyFileName) == 0) selected = count - 1;
    }
    m_pKeyFileList->SetSelected(selected);
    m_pKeyFileList->UpdateSelected();
}

void CJoystickSetupWindow::FillDeviceList()
{
    if (!m_pDeviceList) return;
    m_pDeviceList->ClearItems();
    // The blank entry 0 stands for no device. It holds a space, not an empty text, so code that
    // stores the choice must test the index and not copy this text.
    m_pDeviceList->AddItem(" ");
    int selected = 0;
    for (int i = 0; i < GetAppJoystickDeviceCount(); ++i)
    {
        const int count = m_pDeviceList->AddItem(GetAppJoystickDeviceName(i));
        // The empty-name test keeps a device that reports no name from being taken for the stored
        // choice when none is stored.
        if (m_Working.szDeviceName[0] && strcasecmp(GetAppJoystickDeviceName(i), m_Working.szDeviceName) == 0)
            selected = count - 1;
    }
    m_pDeviceList->SetSelected(selected);
    m_pDeviceList->UpdateSelected();
}

// The result includes the blank entry, so its indices agree with GetSelectedKeyFile. Before the
// controls are made it is empty.
std::vector<std::string> CJoystickSetupWindow::GetKeyFileEntries() const
{
    std::vector<std::string> entries;
    for (int i = 0; m_pKeyFileList && i < m_pKeyFileList->GetItemCount(); ++i)
        entries.emplace_back(m_pKeyFileList->GetItem(i));
    return entries;
}

int CJoystickSetupWindow::GetSelectedKeyFile() const
{
    return m_pKeyFileList ? m_pKeyFileList->GetSelected() : 0;
}

void CJoystickSetupWindow::RefreshChecks()
{
    // The four boxes are made and deleted together, so the first answers for all. Each pair shows
    // one flag and its opposite, which keeps exactly one box of a pair checked.
    if (!m_pChecks[0]) return;
    m_pChecks[0]->SetChecked(m_Working.bJoystickEnabled != 0);
    m_pChecks[1]->SetChecked(m_Working.bJoystickEnabled == 0);
    m_pChecks[2]->SetChecked(m_Working.bForceFeedbackEnabled != 0);
    m_pChecks[3]->SetChecked(m_Working.bForceFeedbackEnabled == 0);
}

int CJoystickSetupWindow::RowCount() const
{
    // Without a joystick the count equals the visible rows, which leaves nothing to scroll to.
    // With one, it is the run of assignments up to the first missing one, at most the size of the
    // table.
    if (!GetAppJoystickDevice()) return JOYSTICK_GRID_ROWS;
    int count = 0;
    while (count < JOYSTICK_BINDING_COUNT && GetJoystickAssignment(count)) ++count;
    return count;
}

int CJoystickSetupWindow::GetScrollPosition() const
{
    return m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
}

void CJoystickSetupWindow::RefreshScrollRange()
{
    if (m_pScrollBar) m_pScrollBar->SetRange(RowCount());
}

void CJoystickSetupWindow::CloseCells()
{
    for (auto& row : m_pCells)
        for (auto& cell : row)
            if (cell) cell->ShowWindow(0);
    // The open cell is remembered by its place in the grid, not in the table, so it must be
    // forgotten whenever the rows scroll.
    m_nOpenRow = m_nOpenColumn = -1;
}

// Copies the visible part of m_Keys into the cells. It closes an open list first, so call it when
// the table or the scroll position has changed and not on each frame.
void CJoystickSetupWindow::RefreshCells()
{
    CloseCells();
    const bool joystick = GetAppJoystickDevice() != nullptr;
    const int first = GetScrollPosition();
    for (int r = 0; r < JOYSTICK_GRID_ROWS; ++r)
        for (int c = 0; c < JOYSTICK_GRID_COLUMNS; ++c)
        {
            const int row = first + r;
            // With the scroll position at 3, grid row 2 shows m_Keys[5]. Without a joystick, or
            // past the end of the table, the cell is blank.
            const int action = joystick && row < JOYSTICK_BINDING_COUNT ? m_Keys[row].nActions[c] : -1;
            // Action 4 selects entry 5. An empty slot or a number outside the action list selects
            // the blank entry 0.
            if (m_pCells[r][c]) m_pCells[r][c]->SetSelection(action >= 0 && action < JOYSTICK_ACTION_COUNT ? action + 1 : 0);
        }
}

void CJoystickSetupWindow::Layout()
{
    const int x = m_nX, y = m_nY;
    // The first two boxes are the pair for the joystick, the last two the pair for force feedback,
    // in the order that RefreshChecks and WndProc expect.
    const POINT checks[4] = {{x + 245, y + 32}, {x + 315, y + 32}, {x + 245, y + 72}, {x + 315, y + 72}};
    for (int i = 0; i < 4; ++i)
        if (m_pChecks[i]) m_pChecks[i]->SetPosition(static_cast<float>(checks[i].x), static_cast<float>(checks[i].y), 60);
    struct ListPlace
    {
        CDropDownList* list;
        int top;
    };
    for (const ListPlace& place : {ListPlace{m_pDeviceList.get(), 49}, ListPlace{m_pSensitivityList.get(), 89},
                                   ListPlace{m_pKeyFileList.get(), 109}})
        if (place.list)
        {
            // The opened list starts 17 below its button's top, which is exactly the button's
            // height, so the two touch.
            place.list->SetButtonRect(x + 244, y + place.top, 110, 17);
            place.list->SetListRect(x + 244, y + place.top + 17, 110, 13);
            place.list->SetItemRect(x + 250, y + place.top + 17, 110, 13);
        }
    if (m_pApplyButton) m_pApplyButton->SetBtnPosition(static_cast<float>(x + 322), static_cast<float>(y + 437));
    if (m_pCloseButton) m_pCloseButton->SetBtnPosition(static_cast<float>(x + 388), static_cast<float>(y + 437));
    if (m_pSaveAsButton) m_pSaveAsButton->SetBtnPosition(static_cast<float>(x + 454), static_cast<float>(y + 437));
    if (m_pScrollBar)
    {
        m_pScrollBar->SetTrack(static_cast<float>(x + 813), static_cast<float>(y + 176), 11, 210);
        m_pScrollBar->SetWheelArea(x + 23, y + 146, x + 843, y + 446);
        m_pScrollBar->SetThumbArea(x + 802, y + 176, x + 834, y + 476);
    }
    for (int r = 0; r < JOYSTICK_GRID_ROWS; ++r)
        for (int c = 0; c < JOYSTICK_GRID_COLUMNS; ++c)
            if (m_pCells[r][c]) m_pCells[r][c]->SetPosition(x + 122 + 138 * c, y + 173 + 26 * r);
}

void CJoystickSetupWindow::SetShown(BOOL shown)
{
    if (!shown)
        ShowWindow(0);
    else
        ShowWindow(1, static_cast<int>(GetAppBackBufferWidth()) / 2 - 427,
                   static_cast<int>(GetAppBackBufferHeight()) / 2 - 213);
}

// Changes visibility alone: position and working copies stay as they are, and hiding also closes
// an open cell.
void CJoystickSetupWindow::ShowWindow(int show)
{
    m_bShown = show ? TRUE : FALSE;
    if (!show) CloseCells();
}

// Showing starts a fresh edit: changes that were not applied are replaced by the configuration in
// use.
void CJoystickSetupWindow::ShowWindow(int show, int x, int y)
{
    m_bShown = show ? TRUE : FALSE;
    if (!show) return;
    m_nX = x;
    m_nY = y;
    // The copies come before the lists are filled, because both lists pick their selected entry by
    // the names in m_Working.
    if (g_pJoystickOption) m_Working = *g_pJoystickOption;
    if (const JOYSTICK_BINDING* keys = g_pInterface ? g_pInterface->GetJoystickBindings() : nullptr)
        std::copy(keys, keys + JOYSTICK_BINDING_COUNT, m_Keys.begin());
    if (m_pSensitivityList)
    {
        m_pSensitivityList->SetSelected(std::clamp(m_Working.nOptionWord, 0, 4));
        m_pSensitivityList->UpdateSelected();
    }
    FillKeyFileList();
    FillDeviceList();
    RefreshChecks();
    Layout();
    // The range is set before the cells are filled, since they read the scroll position, which
    // depends on it.
    RefreshScrollRange();
    RefreshCells();
}

void CJoystickSetupWindow::SetSensitivity(int index)
{
    // Takes the list index, 0 to 4, not the number shown: index 0 stands for -2.
    m_Working.nOptionWord = std::clamp(index, 0, 4);
}

// Loads the chosen file's bindings into the working table alone. The file name is not stored here;
// ApplySettings takes it from the list's selection.
void CJoystickSetupWindow::SelectKeyFile(int entry)
{
    if (!m_pKeyFileList) return;
    m_pKeyFileList->SetSelected(entry);
    m_pKeyFileList->UpdateSelected();
    const std::string name = m_pKeyFileList->GetItem(entry);
    if (name.empty()) return;
    // Both the parsed settings and the table are emptied first, so bindings of the previous file
    // cannot remain where the new one has none.
    m_pKeyFile->Clear();
    ClearJoystickKeyTable(m_Keys);
    // A file that does not open leaves the table empty; showing the window again brings the
    // configuration in use back.
    if (m_pKeyFile->Load(name.c_str())) CInterface::ParseJoystickKeys(*m_pKeyFile, m_Keys.data());
    RefreshScrollRange();
    RefreshCells();
}

// Actions below JOYSTICK_SINGLE_USE_ACTIONS may stand in one slot of the whole table; the others
// and the blank may repeat. The row is a grid row, the search covers rows scrolled out of view
// too.
bool CJoystickSetupWindow::IsActionEnabled(int row, int column, int action) const
{
    if (action < 0 || action >= JOYSTICK_SINGLE_USE_ACTIONS) return true;
    const int tableRow = GetScrollPosition() + row;
    for (int r = 0; r < JOYSTICK_BINDING_COUNT; ++r)
        for (int c = 0; c < JOYSTICK_ACTIONS_PER_INPUT; ++c)
            if ((r != tableRow || c != column) && m_Keys[r].nActions[c] == action) return false;
    return true;
}

// Hides the actions that are taken elsewhere. It runs just before a cell opens, because any
// earlier choice may have changed what is free.
void CJoystickSetupWindow::PrepareCellEntries(int row, int column)
{
    COptionSubWindow* cell = m_pCells[row][column].get();
    if (!cell) return;
    for (int action = 0; action < JOYSTICK_ACTION_COUNT; ++action)
        cell->SetEntryVisible(action, IsActionEnabled(row, column, action) ? 1 : 0);
}

void CJoystickSetupWindow::ChooseCellAction(int row, int column, int action)
{
    const int tableRow = GetScrollPosition() + row;
    // The grid row is turned into a table row before the check: scroll position 4 and grid row 1
    // edit m_Keys[5].
    if (tableRow < 0 || tableRow >= JOYSTICK_BINDING_COUNT || column < 0 || column >= JOYSTICK_GRID_COLUMNS) return;
    if (action >= 0 && !IsActionEnabled(row, column, action)) return;
    JOYSTICK_BINDING& binding = m_Keys[tableRow];
    binding.nActions[column] = action < 0 ? -1 : action;
    // A row that had no input gets its own index as input, so a binding made in an empty table
    // refers to the row it was made in.
    if (binding.nInput < 0) binding.nInput = tableRow;
    // Emptying a cell empties the cells to its right: actions fill a row from the left.
    if (action < 0)
        for (int c = column + 1; c < JOYSTICK_GRID_COLUMNS; ++c)
            binding.nActions[c] = -1;
    // The cells are filled from the table again, so those emptied to the right show blank as well.
    RefreshCells();
}

// Offers the click to the cells from first to last, the reverse of Render's order, so an open list
// gets it before the cells it covers.
int CJoystickSetupWindow::OnCellClick(int x, int y)
{
    for (int r = 0; r < JOYSTICK_GRID_ROWS; ++r)
        for (int c = 0; c < JOYSTICK_GRID_COLUMNS; ++c)
        {
            COptionSubWindow* cell = m_pCells[r][c].get();
            if (!cell) continue;
            // A cell takes clicks once its left neighbour holds an action, which keeps a row
            // filled from the left without gaps.
            if (c > 0 && m_pCells[r][c - 1] && m_pCells[r][c - 1]->GetSelection() <= 0) continue;
            switch (cell->OnLButtonDown(x, y))
            {
            case OPTION_VALUE_LINE_CLOSED:
                PrepareCellEntries(r, c);
                // Closing comes before opening: CloseCells hides all cells and resets the open
                // position, so afterwards it would undo the lines below.
                CloseCells();
                cell->ShowWindow(1);
                m_nOpenRow = r;
                m_nOpenColumn = c;
                return UI_MESSAGE_CONSUMED;
            case OPTION_VALUE_LINE_OPEN:
                CloseCells();
                return UI_MESSAGE_CONSUMED;
            case OPTION_ENTRY_CHOSEN:
                CloseCells();
                // The blank entry 0 becomes -1 and empties the slot; entry 5 becomes action 4.
                ChooseCellAction(r, c, cell->GetSelection() - 1);
                return UI_MESSAGE_CONSUMED;
            case OPTION_THUMB_TAKEN:
                return UI_MESSAGE_CONSUMED;
            default:
                break;
            }
        }
    return UI_MESSAGE_NOT_CONSUMED;
}

void CJoystickSetupWindow::OnDeviceChanged(int entry)
{
    // The blank entry does not unload the joystick here; ApplySettings stores it as no device.
    if (entry <= 0 || !m_pDeviceList) return;
    const char* name = m_pDeviceList->GetItem(entry);
    if (strcasecmp(name, m_Working.szDeviceName) == 0) return;
    std::snprintf(m_Working.szDeviceName, sizeof(m_Working.szDeviceName), "%s", name);
    // The change takes effect at once, without waiting for the apply button. The bindings are then
    // fetched again, which replaces edits not yet applied, and the range follows the new device's
    // number of inputs.
    ReloadAppJoystick(m_Working.szDeviceName);
    if (const JOYSTICK_BINDING* keys = g_pInterface ? g_pInterface->GetJoystickBindings() : nullptr)
        std::copy(keys, keys + JOYSTICK_BINDING_COUNT, m_Keys.begin());
    RefreshScrollRange();
    RefreshCells();
}

void CJoystickSetupWindow::ApplySettings()
{
    if (m_pKeyFileList)
        std::snprintf(m_Working.szKeyFileName, sizeof(m_Working.szKeyFileName), "%s",
                      m_pKeyFileList->GetItem(m_pKeyFileList->GetSelected()));
    if (m_pDeviceList)
    {
        const int device = m_pDeviceList->GetSelected();
        // Entry 0 is stored as an empty name, because its text is a space that would otherwise
        // pass for a device name.
        std::snprintf(m_Working.szDeviceName, sizeof(m_Working.szDeviceName), "%s",
                      device > 0 ? m_pDeviceList->GetItem(device) : "");
    }
    // Options and table go over together, and the window stays open for further changes.
    if (g_pInterface) g_pInterface->SetJoystickOption(m_Working.szKeyFileName, &m_Working, m_Keys.data());
}

// Just asks for the name; storing under that name is done by SaveAs.
void CJoystickSetupWindow::PromptSaveAs()
{
    if (IHudWindows* main = faces::Hud())
        if (IMessageBoxes* boxes = main->MessageBoxes()) boxes->AddMessageBox(kJoystickSaveAsQuestion, kJoystickSaveAsBox);
}

void CJoystickSetupWindow::SaveAs(const char* name)
{
    const std::string base = name ? name : "";
    // The typed name becomes a file of the content folder: a plain name only.
    if (!IsJoystickKeyFileBaseName(base)) return;
    // "pad" is stored as "pad.joy". snprintf cuts a name that is too long for the field and still
    // ends it with a zero.
    std::snprintf(m_Working.szKeyFileName, sizeof(m_Working.szKeyFileName), "%s%s", base.c_str(),
                  kJoystickKeyFileSuffix);
    if (m_pDeviceList)
    {
        const int device = m_pDeviceList->GetSelected();
        std::snprintf(m_Working.szDeviceName, sizeof(m_Working.szDeviceName), "%s",
                      device > 0 ? m_pDeviceList->GetItem(device) : "");
    }
    if (g_pInterface) g_pInterface->SetJoystickOption(m_Working.szKeyFileName, &m_Working, m_Keys.data());
    // The folder is read again after the option has been handed over, so that a file created by
    // then is listed and, by its name in m_Working, selected.
    FillKeyFileList();
}

// The grid scrolls to the first input the player is pressing, so that it shows what it binds.
void CJoystickSetupWindow::FollowActiveInput()
{
    // Runs on each drawn frame. The first matching row wins when several inputs are held.
    CJoystick* joystick = GetAppJoystickDevice();
    if (!joystick || !m_pScrollBar) return;
    for (int row = 0; row < JOYSTICK_BINDING_COUNT; ++row)
    {
        const JOYSTICK_ASSIGNMENT* assignment = GetJoystickAssignment(row);
        if (!assignment || joystick->GetState(assignment->nInput) != assignment->nValue) continue;
        // The last position still fills the grid: with 30 rows and 10 visible, row 25 would give
        // position 20. The max keeps the upper bound from going below 0, which std::clamp does not
        // allow.
        const int position = std::clamp(row, 0, std::max(0, RowCount() - JOYSTICK_GRID_ROWS));
        // The cells are refreshed on a real move alone. Otherwise holding an input would close an
        // open cell on each frame, as RefreshCells closes them.
        if (position != m_pScrollBar->GetPosition())
        {
            m_pScrollBar->SetPosition(position);
            RefreshCells();
        }
        return;
    }
}

void CJoystickSetupWindow::Render()
{
    if (!m_bShown) return;
    DrawImageAt(m_pBackground.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
    // Scrolls before the grid is drawn, so names, highlights and cells of this frame share one
    // position.
    FollowActiveInput();
    for (auto& check : m_pChecks)
        if (check) check->Render();
    // An open list waits until the grid is drawn: a long device or key-file list drops over the top
    // rows of cells, which would otherwise cover its entries.
    CDropDownList* open = nullptr;
    for (CDropDownList* list : {m_pKeyFileList.get(), m_pSensitivityList.get(), m_pDeviceList.get()})
    {
        if (!list) continue;
        if (list->IsOpen() && !open)
            open = list;
        else
            list->Render();
    }
    for (CUIImageButton* button : {m_pApplyButton.get(), m_pCloseButton.get(), m_pSaveAsButton.get()})
        if (button) button->Render();
    if (m_pScrollBar) m_pScrollBar->Render();
    CJoystick* joystick = GetAppJoystickDevice();
    const int first = GetScrollPosition();
    // Without a joystick no names are drawn. The index is a table row, scroll position plus grid
    // row, the same that RefreshCells uses.
    for (int r = 0; r < JOYSTICK_GRID_ROWS && joystick; ++r)
        if (const JOYSTICK_ASSIGNMENT* assignment = GetJoystickAssignment(first + r))
        {
            if (joystick->GetState(assignment->nInput) == assignment->nValue)
                DrawImageAt(m_pHighlight.get(), static_cast<float>(m_nX + 48), static_cast<float>(m_nY + 173 + 26 * r));
            if (m_pFont)
                m_pFont->DrawText(static_cast<float>(m_nX + 51), static_cast<float>(m_nY + 173 + 26 * r),
                                  kJoystickNameColour, assignment->szName);
        }
    // Cells from the last to the first, so that an open list lies above the cells below it.
    for (int r = JOYSTICK_GRID_ROWS - 1; r >= 0; --r)
        for (int c = JOYSTICK_GRID_COLUMNS - 1; c >= 0; --c)
        {
            COptionSubWindow* cell = m_pCells[r][c].get();
            if (!cell) continue;
            cell->Render();
        }
    if (open) open->Render();
}

int CJoystickSetupWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bShown) return UI_MESSAGE_NOT_CONSUMED;
    if (msg == WM_KEYDOWN)
    {
        // Escape hides the window and drops the unapplied edits, as the next showing loads the
        // configuration again. Other keys pass on.
        if (wParam != VK_ESCAPE) return UI_MESSAGE_NOT_CONSUMED;
        ShowWindow(0);
        return UI_MESSAGE_CONSUMED;
    }
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP && msg != WM_MOUSEWHEEL)
        return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = JoystickPoint(lParam);
    const int x = point.x, y = point.y;
    // A press on the frame's edge is outside; a release there still counts as inside.
    const bool inside = x >= m_nX && x <= m_nX + m_nWidth && y >= m_nY && y <= m_nY + m_nHeight;
    const bool strictlyInside = x > m_nX && x < m_nX + m_nWidth && y > m_nY && y < m_nY + m_nHeight;
    CUIImageButton* buttons[3] = {m_pApplyButton.get(), m_pCloseButton.get(), m_pSaveAsButton.get()};
    switch (msg)
    {
    case WM_MOUSEWHEEL:
    {
        // The wheel takes the pointer from the cursor, not from lParam, whose position for this
        // message is not relative to the window as it is for the others.
        POINT cursor{};
        GetCursorPos(&cursor);
        AdjustUiPosition(&cursor);
        // An open cell has the first claim on the wheel, so its list scrolls instead of the grid,
        // whose refresh would close it.
        if (m_nOpenRow >= 0 && m_nOpenColumn >= 0 && m_pCells[m_nOpenRow][m_nOpenColumn] &&
            m_pCells[m_nOpenRow][m_nOpenColumn]->OnWheel(cursor.x, cursor.y, wParam, lParam))
            return UI_MESSAGE_CONSUMED;
        if (m_pScrollBar && m_pScrollBar->IsInWheelArea(cursor.x, cursor.y))
        {
            const int before = m_pScrollBar->GetPosition();
            // The high word is a signed step: 0xFF88 must become -120 to turn the other way.
            m_pScrollBar->OnWheel(static_cast<int16_t>(HIWORD(wParam)));
            if (m_pScrollBar->GetPosition() != before) RefreshCells();
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_MOUSEMOVE:
        if (m_bDragging)
        {
            // The grab point stays under the pointer: pressed at 130 with the window at 100 the
            // offset is 30, and moving to 150 puts the window at 120. Layout must follow, since
            // the controls keep absolute positions.
            m_nX = x - m_nDragX;
            m_nY = y - m_nDragY;
            Layout();
            return UI_MESSAGE_CONSUMED;
        }
        for (auto& row : m_pCells)
            for (auto& cell : row)
                if (cell && cell->OnMouseMove(x, y)) return UI_MESSAGE_CONSUMED;
        for (CDropDownList* list : {m_pKeyFileList.get(), m_pSensitivityList.get(), m_pDeviceList.get()})
            if (list) list->OnMouseMove(x, y);
        for (CUIImageButton* button : buttons)
            if (button) button->OnMouseMove(x, y);
        if (m_bThumbHeld && m_pScrollBar)
        {
            // Leaving the thumb area lets go of the thumb; it has to be pressed again to scroll
            // on.
            if (!m_pScrollBar->IsInThumbArea(x, y))
            {
                m_bThumbHeld = 0;
                return UI_MESSAGE_NOT_CONSUMED;
            }
            const int before = m_pScrollBar->GetPosition();
            m_pScrollBar->DragThumb(0, y);
            if (m_pScrollBar->GetPosition() != before) RefreshCells();
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        if (m_bDragging) return UI_MESSAGE_CONSUMED;
        // The lists and cells come before the frame test, so an opened list can take a click even
        // where it reaches past the frame. The drop-down lists go before the cells because Render
        // draws an open one over them.
        if (m_pDeviceList && m_pDeviceList->OnClick(x, y) == DROPDOWN_ITEM_CHOSEN)
        {
            OnDeviceChanged(m_pDeviceList->GetSelected());
            return UI_MESSAGE_CONSUMED;
        }
        if (m_pSensitivityList && m_pSensitivityList->OnClick(x, y) == DROPDOWN_ITEM_CHOSEN)
        {
            SetSensitivity(m_pSensitivityList->GetSelected());
            return UI_MESSAGE_CONSUMED;
        }
        if (m_pKeyFileList && m_pKeyFileList->OnClick(x, y) == DROPDOWN_ITEM_CHOSEN)
        {
            SelectKeyFile(m_pKeyFileList->GetSelected());
            return UI_MESSAGE_CONSUMED;
        }
        if (OnCellClick(x, y) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        if (!strictlyInside) return UI_MESSAGE_NOT_CONSUMED;
        // A press in the top strip, 1 to 19 below the window's top, starts a drag; the offset
        // taken here is what each mouse move subtracts.
        if (y < m_nY + kJoystickTitleHeight)
        {
            m_bDragging = 1;
            m_nDragX = x - m_nX;
            m_nDragY = y - m_nY;
            return UI_MESSAGE_CONSUMED;
        }
        // The boxes change the working flags, not themselves; RefreshChecks then sets both of a
        // pair, so a click on a checked box leaves it checked.
        if (m_pChecks[0] && m_pChecks[0]->HitTest(x, y)) m_Working.bJoystickEnabled = 1;
        if (m_pChecks[1] && m_pChecks[1]->HitTest(x, y)) m_Working.bJoystickEnabled = 0;
        if (m_pChecks[2] && m_pChecks[2]->HitTest(x, y)) m_Working.bForceFeedbackEnabled = 1;
        if (m_pChecks[3] && m_pChecks[3]->HitTest(x, y)) m_Working.bForceFeedbackEnabled = 0;
        RefreshChecks();
        // The press just prepares the buttons; their action follows on release.
        for (CUIImageButton* button : buttons)
            if (button) button->OnLButtonDown(x, y);
        if (m_pScrollBar && m_pScrollBar->HitThumb(x, y)) m_bThumbHeld = 1;
        return UI_MESSAGE_CONSUMED;
    }
    default:
        // The message filter above leaves the button release as the sole case here. The cells hear
        // of it wherever the pointer is.
        for (auto& row : m_pCells)
            for (auto& cell : row)
                if (cell) cell->OnLButtonUp(x, y);
        // The thumb and the drag end before the frame test, because the pointer may have left the
        // window while the button was held.
        if (m_bThumbHeld)
        {
            m_bThumbHeld = 0;
            return UI_MESSAGE_CONSUMED;
        }
        if (m_bDragging)
        {
            m_bDragging = 0;
            return UI_MESSAGE_CONSUMED;
        }
        if (!inside) return UI_MESSAGE_NOT_CONSUMED;
        // The chain lets at most one button act for a release. Each plays the sound after its
        // action, so closing is heard although the window is already hidden.
        if (m_pApplyButton && m_pApplyButton->OnLButtonUp(x, y))
        {
            ApplySettings();
            JoystickSound();
        }
        else if (m_pCloseButton && m_pCloseButton->OnLButtonUp(x, y))
        {
            ShowWindow(0);
            JoystickSound();
        }
        else if (m_pSaveAsButton && m_pSaveAsButton->OnLButtonUp(x, y))
        {
            PromptSaveAs();
            JoystickSound();
        }
        return UI_MESSAGE_CONSUMED;
    }
}
