#pragma once
// The party recommendation page of the community window: up to five pilots the IM server
// recommends for the formation, each with a check box, and a name field; invitations go out
// through the formation page.

#include "faces/SocialWindows.h"
#include "windows/social/SocialPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CEditBox;
class CUIWindow;
class IChatWindowHost;

class CPartyRecommendWindow : public CSocialPage, public IPartyRecommendWindow
{
public:
    static constexpr int ROWS = 5;
    static constexpr size_t RECORD_SIZE = 24;
    using MEMBER_RECORD = std::array<uint8_t, RECORD_SIZE>;

    // Invitations go to the formation page.
    CPartyRecommendWindow(IFormationWindow& formation, IChatWindowHost* host = nullptr);
    ~CPartyRecommendWindow() override;

    void AddMember(std::span<const uint8_t> record) override;

    void InitDeviceObjects(const CUIWindow& archiveOwner);
    void Render();
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Showing places it beside the community window at ownerX and asks for a new list.
    void ShowWindow(int show, int ownerX = 0);
    void RequestList();
    void InviteTypedName();
    void InviteChecked();
    // The pilot's name of a record, cut at its terminator within the record.
    static std::string MemberName(const MEMBER_RECORD& record);

    const std::vector<MEMBER_RECORD>& GetMembers() const { return m_Members; }
    bool IsChecked(int row) const { return m_bChecked[row]; }
    CEditBox* NameBox() const { return m_pEditBox.get(); }

private:
    IChatWindowHost& Host() const { return *m_pHost; }
    void PlaceControls() override;
    int CheckBoxAt(int px, int py);

    IFormationWindow& m_Formation;
    IChatWindowHost* m_pHost;
    SOCIAL_BUTTON m_InviteNameButton{{"c_sbt03", "c_sbt01", "c_sbt00", "c_sbt02"}};
    SOCIAL_BUTTON m_RefreshButton{{"c_pr3", "c_pr1", "c_pr0", "c_pr2"}};
    SOCIAL_BUTTON m_InviteCheckedButton{{"c_sbt03", "c_sbt01", "c_sbt00", "c_sbt02"}};
    SOCIAL_BUTTON m_CloseButton{{"shnpc063", "shnpc061", "shnpc060", "shnpc062"}};
    std::vector<MEMBER_RECORD> m_Members;
    bool m_bChecked[ROWS] = {};
};
