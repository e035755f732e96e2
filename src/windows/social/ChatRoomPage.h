#pragma once
// The chat room page of the community window: the IM server's open rooms, a room's members, the
// own room with its master's settings, and the two popups that create a room and show another
// room's members. The chat lines of a room travel through the chat window; this page only keeps
// rooms and memberships.

#include "faces/SocialWindows.h"
#include "windows/social/PageFonts.h"
#include "windows/social/SocialImages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDropDownList;
class CEditBox;
class CPasswordEditBox;
class CUIWindow;
class IChatWindowHost;

#pragma pack(push, 1)
struct CHATROOM_INFO
{
    uint32_t RoomNumber; // 0: no room
    int32_t MemberCount;
    uint32_t MasterNumber;
    char Name[34];
    uint8_t Padding[2];
    int32_t Locked;
    char Password[8]; // the page keeps four characters and a terminator
    int32_t MaxMember;
};
struct CHATROOM_LIST_ENTRY
{
    uint32_t RoomNumber;
    char Name[36];
    int32_t Locked;
    char MasterName[20];
    uint8_t MemberCount;
    uint8_t MaxMember;
    uint8_t Padding[2];
};
struct CHATROOM_MEMBER
{
    uint32_t CharacterNumber;
    char Name[20];
};
#pragma pack(pop)
static_assert(sizeof(CHATROOM_INFO) == 64 && offsetof(CHATROOM_INFO, Locked) == 48 &&
              offsetof(CHATROOM_INFO, MaxMember) == 60);
static_assert(sizeof(CHATROOM_LIST_ENTRY) == 68 && offsetof(CHATROOM_LIST_ENTRY, MemberCount) == 64);
static_assert(sizeof(CHATROOM_MEMBER) == 24);

class CChatRoomWindow : public IChatRoomWindow
{
public:
    static constexpr int LIST_ROWS = 12;
    static constexpr int MEMBER_ROWS = 9;
    static constexpr int INFO_ROWS = 7;
    static constexpr float LIST_GUARD_SECONDS = 0.5f;
    static constexpr int SIZES[6] = {2, 4, 8, 12, 16, 20};
    enum VIEW
    {
        VIEW_LIST = 1,
        VIEW_OWN_ROOM = 2,
    };

    // A null host is the running client's.
    explicit CChatRoomWindow(IChatWindowHost* host = nullptr);
    ~CChatRoomWindow() override;

    // The IM server's answers.
    void OnRoomCreated(std::span<const uint8_t> body) override;
    void SetRoomList(std::span<const uint8_t> body) override;
    void OnJoined(std::span<const uint8_t> body) override;
    void OnMemberLeft(std::span<const uint8_t> body) override;
    void OnMemberBanned(std::span<const uint8_t> body) override;
    void SetRoomName(std::span<const uint8_t> body) override;
    // The new master's record.
    void UpdateControls(std::span<const uint8_t> body) override;
    void OnPasswordChanged(std::span<const uint8_t> body) override;
    void SetMaxMember(std::span<const uint8_t> body) override;
    void SetMemberInfo(std::span<const uint8_t> body) override;
    void SetOtherMemberInfo(std::span<const uint8_t> body) override;
    void LeaveForArena() override;

    // Page operations of the community window.
    void InitDeviceObjects(const CUIWindow& archiveOwner, int x, int y);
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    void DeleteDeviceObjects();
    void UpdatePosition(int x, int y);
    void OnTabSelected() { UpdateControls(); }
    void Tick();
    void RenderPage(int x, int y);
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    void ShowPage(int view);
    void RequestRoomList(uint32_t start);
    void ApplyRoomSettings();
    void UpdateControls();
    // The index of a size among the six, -1 when absent.
    static int FindSizeIndex(int size);
    void OpenCreatePopup();
    // The creation popup's "createb".
    void CreateRoom();
    void CloseCreatePopup();
    void JoinSelectedRoom();

    int GetView() const { return m_nView; }
    const CHATROOM_INFO& GetOwnRoom() const { return m_OwnRoom; }
    const std::vector<CHATROOM_MEMBER>& GetOwnMembers() const { return m_OwnMembers; }
    const CHATROOM_INFO& GetOtherRoom() const { return m_OtherRoom; }
    const std::vector<CHATROOM_MEMBER>& GetOtherMembers() const { return m_OtherMembers; }
    const std::vector<CHATROOM_LIST_ENTRY>& GetRooms() const { return m_Rooms; }
    // Half a second after the page was made it may ask for the list.
    bool IsListGuardOver() const { return m_fListGuard >= LIST_GUARD_SECONDS; }
    int GetTotalRooms() const { return m_nTotalRooms; }
    int GetListScroll() const { return m_nListScroll; }
    int GetMemberScroll() const { return m_nMemberScroll; }
    int GetSelectedRow() const { return m_nSelected; }
    void SetSelectedRow(int row) { m_nSelected = row; }
    bool IsCreatePopupShown() const { return m_bCreateShown; }
    bool IsInfoPopupShown() const { return m_bInfoShown; }
    bool IsMaster() const;
    CEditBox* CreateNameBox() const { return m_pCreateNameBox.get(); }
    CPasswordEditBox* CreatePasswordBox() const { return m_pCreatePasswordBox.get(); }
    CEditBox* OwnNameBox() const { return m_pOwnNameBox.get(); }
    CPasswordEditBox* OwnPasswordBox() const { return m_pOwnPasswordBox.get(); }
    CDropDownList* CreateSizeList() const { return m_pCreateSizeList.get(); }
    CDropDownList* OwnSizeList() const { return m_pOwnSizeList.get(); }

private:
    enum BUTTON
    {
        BUTTON_ROOM_INFO,
        BUTTON_CREATE,
        BUTTON_ENTER,
        BUTTON_REFRESH,
        BUTTON_GIVE_MASTER,
        BUTTON_INVITE,
        BUTTON_BAN,
        BUTTON_LEAVE,
        BUTTON_APPLY,
        BUTTON_CANCEL,
        BUTTON_POPUP_CREATE,
        BUTTON_POPUP_CANCEL,
        BUTTON_INFO_CLOSE,
        BUTTON_COUNT,
    };
    IChatWindowHost& Host() const { return *m_pHost; }
    void PlaceControls();
    void ClearRoom();
    void ReleaseEditFocus();
    // The member a leave or ban names: the own room empties, or the member goes with its line.
    void RemoveMember(std::span<const uint8_t> body, bool banned);
    void ShowOwnRoomInBoxes();
    int GetSizeChoice(const CDropDownList* list) const;
    int ListProc(UINT msg, WPARAM wParam, int px, int py);
    int OwnRoomProc(UINT msg, WPARAM wParam, LPARAM lParam, int px, int py);
    int CreatePopupProc(UINT msg, WPARAM wParam, LPARAM lParam, int px, int py);
    int InfoPopupProc(UINT msg, int px, int py);
    void RenderList();
    void RenderOwnRoom();
    void RenderCreatePopup();
    void RenderInfoPopup();
    void ReportNoSelection();

    IChatWindowHost* m_pHost;
    int m_nX = 0;
    int m_nY = 0;
    int m_nView = VIEW_LIST;
    int m_nSelected = -1;
    float m_fListGuard = 0.0f;
    CHATROOM_INFO m_OtherRoom{};
    std::vector<CHATROOM_MEMBER> m_OtherMembers;
    CHATROOM_INFO m_OwnRoom{};
    std::vector<CHATROOM_MEMBER> m_OwnMembers;
    std::vector<CHATROOM_LIST_ENTRY> m_Rooms;
    int m_nTotalRooms = 0;
    int m_nListScroll = 0;
    int m_nMemberScroll = 0;
    int m_nMemberRange = 0;
    bool m_bCreateShown = false;
    int m_nCreateX = 0;
    int m_nCreateY = 0;
    bool m_bCreateChecked = false;
    bool m_bInfoShown = false;
    bool m_bInfoDragging = false;
    int m_nInfoX = 0;
    int m_nInfoY = 0;
    int m_nLastMouseX = 0;
    int m_nLastMouseY = 0;
    SOCIAL_BUTTON m_Buttons[BUTTON_COUNT];
    std::unique_ptr<CEditBox> m_pOwnNameBox;
    std::unique_ptr<CPasswordEditBox> m_pOwnPasswordBox;
    std::unique_ptr<CEditBox> m_pCreateNameBox;
    std::unique_ptr<CPasswordEditBox> m_pCreatePasswordBox;
    std::unique_ptr<CDropDownList> m_pOwnSizeList;
    std::unique_ptr<CDropDownList> m_pCreateSizeList;
    std::unique_ptr<CSocialImages> m_pImages;
    CPageFonts m_Fonts{9, 256, 32};
};
