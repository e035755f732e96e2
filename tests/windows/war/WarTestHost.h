/*
 * Lets a war window run without a server, a HUD or a real pilot. What the window sends, says or
 * plays is appended to public vectors in the order it happens, and what it asks is answered from
 * public fields that the test sets beforehand. A request lock, once taken, makes CanSendRequest
 * refuse until the test calls Reply.
 */
#pragma once
// What the war window tests share: a host that records what the windows send and say instead of
// reaching an application, and an application object that only gives the screen size.

#include "app/ClientApplication.h"
#include "net/CharacterInfo.h"
#include "windows/war/WarWindowHost.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace war_test
{

// Compared member by member. An expected value written as {type, body} leaves both flags false, so
// a request sent by another route does not match it.
struct SENT
{
    uint16_t type;
    std::vector<uint8_t> body;
    bool im = false;
    // Written with the checked write, which follows the pilot into the arena.
    bool checked = false;
    bool operator==(const SENT&) const = default;
};

class CRecordingWarHost : public IWarWindowHost
{
public:
    // B.C.U is the nation unless a test changes it.
    CRecordingWarHost() : m_Scoped(*this) { own.InfluenceType = 2; }

    void SendField(const CRequest& request) override
    {
        Record(request.Type, request.Data(), request.Length(), false);
    }
    void SendIm(const CRequest& request) override
    {
        Record(request.Type, request.Data(), request.Length(), true);
    }
    void SendChecked(const CRequest& request, bool im) override
    {
        Record(request.Type, request.Data(), request.Length(), im);
        // Record has just appended the entry, so back() is this request.
        sent.back().checked = true;
    }
    bool LockRequest(const MULTI_LOCK_INFO& lock) override
    {
        // One lock at a time, with type 0 meaning free: a second request is refused and the first
        // lock stays as it was.
        if (locked.lockedType != 0) return false;
        locked = lock;
        return true;
    }
    int CanSendRequest() override { return locked.lockedType == 0 && requestsAllowed; }
    int IsWarInProgress() override { return warInProgress; }
    int IsWarInfoShown() override { return warInfoShown; }
    uint16_t ArenaClientIndex() override { return clientIndex; }
    void RequestReturnFromArena(int) override { ++returns; }
    // With flags of 0b1000, bit 3 gives 1 and the other bits 0.
    int IsArenaFlagSet(int bit) override { return (arenaFlags >> bit) & 1; }
    const CHARACTER_INFO* OwnCharacter() override { return &own; }
    void AddMessage(const char* text, uint32_t colour, int) override
    {
        lines.push_back(text);
        colours.push_back(colour);
    }
    void AddMessageBox(const char* text, int type, int32_t param1, int32_t param2) override
    {
        // Boxes are only noted, so HasMessageBox keeps finding a type until the test clears the
        // list.
        boxes.push_back({text, type, param1, param2});
    }
    int HasMessageBox(int type) override
    {
        for (const BOX& box : boxes)
            if (box.type == type) return 1;
        return 0;
    }
    void PlaySound(int number) override { sounds.push_back(number); }
    float ElapsedTime() override { return frame; }
    int HasMap(uint16_t map) override { return map != missingMap; }
    void AnnounceMothership(uint8_t side, int hours, int minutes) override
    {
        announced.push_back({side, hours, minutes});
    }
    void ShowInfluenceMark(int shown) override { markShown.push_back(shown); }
    int IsGuildCommander() override { return guildCommander; }

    // Releases the lock as the awaited reply would.
    void Reply() { locked = {}; }

    struct BOX
    {
        std::string text;
        int type;
        int32_t param1, param2;
    };

    std::vector<SENT> sent;
    std::vector<std::string> lines;
    std::vector<uint32_t> colours;
    std::vector<BOX> boxes;
    std::vector<int> sounds;
    MULTI_LOCK_INFO locked;
    CHARACTER_INFO own{};
    int requestsAllowed = 1;
    int warInProgress = 0;
    int warInfoShown = 0;
    int arenaFlags = 0;
    int returns = 0;
    uint16_t clientIndex = 0x1234;
    float frame = 0.0f;
    uint16_t missingMap = 0;
    int guildCommander = 0;
    std::vector<std::array<int, 3>> announced; // side, hours, minutes
    std::vector<int> markShown;

private:
    // Copies the bytes, so an entry does not depend on the request after the call. A null body is
    // kept as an empty one, whatever its size.
    void Record(uint16_t type, const void* body, int size, bool im)
    {
        const auto* bytes = static_cast<const uint8_t*>(body);
        sent.push_back({type, bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>{}, im});
    }
    // Declared last, so it is made after the fields above and destroyed before them.
    CScopedWarHost m_Scoped;
};

// The back buffer's size is all a war window asks of the application.
class CScreenApp : public CClientApplication
{
public:
    explicit CScreenApp(UINT width = 1024, UINT height = 768)
    {
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
    }
};

// x goes into the low word and y into the high one, as in a mouse message: (30, 50) gives
// 0x0032001E.
inline LPARAM WarAt(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

} // namespace war_test
