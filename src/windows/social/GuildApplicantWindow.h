#pragma once
// The guild's recruiting window: the guild's introduction that searching pilots read, edited and
// published or withdrawn; the pilots who applied, with the introduction each wrote, accepted or
// refused. Which pilots may open it is the guild page's choice, what each request may do the
// server's.

#include "faces/SocialWindows.h"
#include "windows/social/PageFonts.h"
#include "windows/social/SocialImages.h"
#include "windows/social/SocialScrollThumb.h"

#include <cstdint>
#include <memory>
#include <vector>

class CEditBox;
class CMultiLineEditBox;
class CUIWindow;
class IChatWindowHost;

// "B", "M", "A" or "I" for a single craft-type bit of the low 16 bits, " " for any other value.
const char* GetUnitKindLetter(uint32_t unitKind);

class CGuildApplicantWindow
{
public:
    static constexpr int ROWS = 5;
    static constexpr int INTRODUCTION_LINES = 13;
    static constexpr int APPLICANT_LINES = 5;

    struct APPLICANT
    {
        uint32_t CharacterNumber = 0;
        char Name[41] = {};
        char UnitLetter[21] = {};
        uint16_t UnitKind = 0;
        char Level[20] = {};
    };

    // The click on an applicant asks the community window for that applicant's introduction.
    using INTRODUCTION_REQUEST = void (*)(void* owner, uint32_t characterNumber);

    CGuildApplicantWindow(void* owner, INTRODUCTION_REQUEST request, IChatWindowHost* host = nullptr);
    ~CGuildApplicantWindow();

    void InitDeviceObjects(const CUIWindow& archiveOwner, int ownerX);
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    void DeleteDeviceObjects();
    void Render();
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    void ShowWindow(int show, int ownerX = 0);
    bool IsShown() const { return m_bShown; }
    void RequestApplicants();
    void AddApplicant(const GUILD_APPLICANT& applicant);
    void SendGetIntroduction();
    void SetIntroduction(const std::string& text);
    // The 542-byte answer; the applicant's text is the 512 bytes from offset 30.
    void SetApplicantIntroduction(std::span<const uint8_t> body);
    void RemoveApplicant(uint32_t characterNumber);
    void SelectApplicant(int index);
    void Publish();
    void Withdraw();
    void AcceptSelected();
    void RefuseSelected();

    const std::vector<APPLICANT>& GetApplicants() const { return m_Applicants; }
    int GetSelected() const { return m_nSelected; }
    int GetListScroll() const { return m_nListScroll; }
    POINT GetPosition() const { return {m_nX, m_nY}; }
    CMultiLineEditBox* IntroductionBox() const { return m_pIntroductionBox.get(); }
    CEditBox* ApplicantBox() const { return m_pApplicantBox.get(); }

private:
    IChatWindowHost& Host() const { return *m_pHost; }
    void PlaceControls();
    // The last scroll positions of the guild's introduction, the applicant's and the list.
    int IntroductionSteps() const { return m_nIntroductionLines - INTRODUCTION_LINES; }
    int ApplicantSteps() const { return m_nApplicantLines - APPLICANT_LINES; }
    int ListSteps() const { return static_cast<int>(m_Applicants.size()) - ROWS; }
    // The held thumb follows the mouse; true when one did.
    bool FollowThumbs(int px, int py);
    // The guild's introduction box gives up the keyboard, keeping what was typed.
    void EndIntroductionEntry();
    // The applicant under the point, -1 for none.
    int HitApplicantRow(int px, int py) const;

    void* m_pOwner;
    INTRODUCTION_REQUEST m_RequestIntroduction;
    IChatWindowHost* m_pHost;
    bool m_bDragging = false;
    bool m_bShown = false;
    int m_nX = 0;
    int m_nY = 0;
    int m_nDragX = 0;
    int m_nDragY = 0;
    int m_nSelected = -1;
    int m_nListScroll = 0;
    int m_nIntroductionScroll = 0;
    int m_nIntroductionLines = INTRODUCTION_LINES;
    int m_nApplicantScroll = 0;
    int m_nApplicantLines = APPLICANT_LINES;
    SOCIAL_BUTTON m_PublishButton{{"Oapp3", "Oapp1", "Oapp0", "Oapp2"}};
    SOCIAL_BUTTON m_WithdrawButton{{"ocancel3", "ocancel1", "ocancel0", "ocancel2"}};
    SOCIAL_BUTTON m_AcceptButton{{"c_acc3", "c_acc1", "c_acc0", "c_acc2"}};
    SOCIAL_BUTTON m_RefuseButton{{"c_ref3", "c_ref1", "c_ref0", "c_ref2"}};
    SOCIAL_BUTTON m_CloseButton{{"xclose3", "xclose1", "xclose0", "xclose2"}};
    SOCIAL_SCROLL_THUMB m_IntroductionThumb;
    SOCIAL_SCROLL_THUMB m_ApplicantThumb;
    SOCIAL_SCROLL_THUMB m_ListThumb;
    std::unique_ptr<CMultiLineEditBox> m_pIntroductionBox;
    std::unique_ptr<CEditBox> m_pApplicantBox;
    std::vector<APPLICANT> m_Applicants;
    std::unique_ptr<CSocialImages> m_pImages;
    CPageFonts m_Fonts{9, 128, 32};
};
