#pragma once
// The FAQ: the questions and answers of "FAQ_MAIN.txt" and "FAQ_SUB.txt", searchable by a word
// of the question, with the chosen question's answer wrapped below the list.

#include "faces/CityWindows.h"
#include "ui/UIWindow.h"

#include <string>
#include <vector>

class CScrollBar;
class CTextureFont;
class CUIImage;

constexpr int FAQ_WINDOW_WIDTH = 418;
constexpr int FAQ_WINDOW_HEIGHT = 512;
constexpr size_t FAQ_TEXT_SIZE = 1024;
constexpr int FAQ_VISIBLE_LINES = 8;

struct FAQ_ENTRY
{
    std::string Question; // for a list row, the row's text
    std::string Answer;
};

// Reads one FAQ file into the entries: "Q:" lines give the pending question, the next "A:" line
// its answer. A file that does not open adds nothing.
void LoadFaqFile(const char* path, std::vector<FAQ_ENTRY>& entries);
// The same from the file's text.
void ParseFaqText(std::string_view text, std::vector<FAQ_ENTRY>& entries);

class CFaqWindow : public CUIWindow, public IFaqWindow
{
public:
    CFaqWindow();
    ~CFaqWindow() override;

    // Makes the fonts, scroll bars and pictures once, as children that the scene node's forwarding
    // creates, restores, invalidates and deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    // Places the list by the restored pictures.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return m_bShown; }
    void SetShown(BOOL shown) override { m_bShown = shown; }
    // The header follows the own pilot's nation.
    void RefreshPrivilege() override { UpdateInfluence(); }
    void UpdateInfluence();

    void BuildInitialList();
    void Search(const std::string& word);
    void ChooseRow(int row);
    const std::vector<FAQ_ENTRY>& GetEntries() const { return m_Entries; }
    const std::vector<FAQ_ENTRY>& GetRows() const { return m_Rows; }
    const std::vector<std::string>& GetAnswerLines() const { return m_AnswerLines; }
    const std::string& GetSearchText() const { return m_strSearch; }
    int GetChosenRow() const { return m_nChosenRow; }
    // The header drawn: 0 "Faq_oper1", 1 "Faq_oper2" (an A.N.I pilot).
    int GetHeader() const { return m_nHeader; }
    int GetSearchButtonState() const { return m_nSearchButtonState; }
    BOOL IsSearchActive() const { return m_bSearchActive; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    void AddRows(const FAQ_ENTRY& entry, int number);
    void RunSearch();
    void ResetTextInput();
    void Close();
    void Deactivate();
    void AttachIme();

    std::vector<FAQ_ENTRY> m_Entries;
    std::vector<FAQ_ENTRY> m_Rows;
    std::vector<std::string> m_AnswerLines;
    std::string m_strSearch;
    int m_bSearchActive = 0;
    BOOL m_bShown = FALSE;
    CTextureFont* m_pSearchFont = nullptr;
    CTextureFont* m_pAnswerFonts[FAQ_VISIBLE_LINES] = {};
    CTextureFont* m_pRowFonts[FAQ_VISIBLE_LINES] = {};
    CUIImage* m_pBackground = nullptr;
    CUIImage* m_pHeaders[2] = {};
    CUIImage* m_pSearchLabel = nullptr;
    CUIImage* m_pResultLabel = nullptr;
    CUIImage* m_pHighlight = nullptr;
    CUIImage* m_pSearchButton[4] = {};
    int m_nHeader = 0;
    CScrollBar* m_pListBar = nullptr;
    CScrollBar* m_pAnswerBar = nullptr;
    int m_nX = 0, m_nY = 0;
    int m_nChosenRow = -1;
    int m_nSearchButtonState = 0;
    int m_bDragging = 0;
    POINT m_DragPointer{}, m_DragWindow{};
    int m_bLoaded = 0;
};
