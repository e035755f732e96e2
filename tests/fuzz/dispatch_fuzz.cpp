// Feeds random bodies of every field and IM message type through the dispatchers of a running
// application with its world set up: own craft and pilot on foot, the select window with its
// pilots, the game main with its windows, a loading screen and the arena records. The game state
// and the arena state come from the input too, so that the handlers' branches of each are reached.
#include "app/ClientApplication.h"
#include "engine/MapLoadThread.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/DispatchTable.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "interface/Interface.h"
#include "windows/hud/GameMain.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/MyGear.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace
{
constexpr int kStates[] = {GAME_STATE_SELECT, GAME_STATE_LOADING, GAME_STATE_FIELD, GAME_STATE_SHOP,
                           GAME_STATE_CITY};

CClientApplication& World()
{
    static CClientApplication* app = []
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ORV_DEVICE", "null", 1);
        setenv("ORV_SOUND", "none", 1);
        const std::filesystem::path content = std::filesystem::temp_directory_path() / "dispatch_fuzz_content";
        std::filesystem::create_directories(content);
        orv::SetContentDir(content.string());
        orv::SetDebugLineHook([](std::string_view) {});
        orv::SetMessageBoxHook([](std::string_view, std::string_view, UINT) { return IDOK; });
        auto* made = new CClientApplication();
        LAUNCHER_FIELDS fields;
        std::strcpy(fields.szFieldServerIP, "127.0.0.1");
        fields.nFieldServerPort = 1; // nothing listens: the connects fail, and nothing is pumped
        std::strcpy(fields.szIMServerIP, "127.0.0.1");
        fields.nIMServerPort = 1;
        std::strcpy(fields.szAccountName, "fuzz");
        made->SetLauncherFields(fields);
        if (FAILED(made->Create())) std::abort();
        static CGameMain gameMain;
        return made;
    }();
    return *app;
}

// Puts back what earlier inputs took away, so that every input meets the same world.
void Refill(CClientApplication& app)
{
    if (g_pInterface)
    {
        g_pInterface->CreateSelectWindow();
        if (!g_pInterface->GetLoadingScreen()) g_pInterface->InitLoadingScreen();
        if (!g_pInterface->GetCityWindow()) g_pInterface->CreateCityWindow();
        g_pInterface->CreateGameWindows();
    }
    if (g_pCharacterSelectWindow && !g_pCharacterSelectWindow->m_pSelectScene)
        g_pCharacterSelectWindow->m_pSelectScene = std::make_unique<CSelectScene>();
    if (g_pMyGear) g_pMyGear->Pilot().Record().ClientIndex = 0x0102;
    app.GetHandlers().ArenaSwitch().GetMainServerCharacter()->ClientIndex = 0x0102;
    app.GetHandlers().ArenaSwitch().GetArenaCharacter()->ClientIndex = 0x0033;
    app.GetHandlers().Requests().ClearRequestLock();
}

// The fuzzer chooses bodies, not addresses: an arena server's address stays on the loopback.
void KeepArenaLocal(uint16_t type, std::vector<uint8_t>& body)
{
    if (type != T_FC_CONNECT_ARENASERVER_INFO || body.size() < sizeof(ARENA_SERVER_INFO)) return;
    ARENA_SERVER_INFO info;
    std::memcpy(&info, body.data(), sizeof(info));
    info.FieldPort = info.IMPort = 1;
    std::strcpy(info.FieldAddress, "127.0.0.1");
    std::strcpy(info.IMAddress, "127.0.0.1");
    std::memcpy(body.data(), &info, sizeof(info));
}

// A warp to another field server connects to the body's address: it stays on the loopback too.
void KeepWarpLocal(uint16_t type, std::vector<uint8_t>& body)
{
    constexpr size_t kAddress = 4, kPort = 20;
    if (type != T_FC_EVENT_WARP || body.size() < kPort + 4) return;
    std::memset(body.data() + kAddress, 0, kPort - kAddress);
    std::memcpy(body.data() + kAddress, "127.0.0.1", 9);
    const uint32_t port = 1 + (body[kPort] & 1); // the launcher's port, or another
    std::memcpy(body.data() + kPort, &port, sizeof(port));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    CClientApplication& app = World();
    Refill(app);
    const bool im = data[0] & 1;
    const std::span<const DISPATCH_ENTRY> table = im ? IMDispatchTable() : FieldDispatchTable();
    const DISPATCH_ENTRY& entry = table[((data[0] >> 2) << 8 | data[1]) % table.size()];
    app.ChangeGameState(kStates[(data[2] & 0x0F) % std::size(kStates)]);
    app.GetHandlers().ArenaSwitch().SetArenaState((data[2] >> 4) % 7);

    std::vector<uint8_t> whole{static_cast<uint8_t>(entry.type), static_cast<uint8_t>(entry.type >> 8)};
    whole.insert(whole.end(), data + 3, data + size);
    std::vector<uint8_t> body(whole.begin() + 2, whole.end());
    KeepArenaLocal(entry.type, body);
    KeepWarpLocal(entry.type, body);
    std::copy(body.begin(), body.end(), whole.begin() + 2);
    const RECEIVED_MESSAGE message{entry.type, whole, std::span(whole).subspan(2),
                                   (data[0] & 2) ? (im ? WM_ARENA_IM_SOCKET_NOTIFY : WM_ARENA_FIELD_SOCKET_NOTIFY)
                                                 : (im ? WM_IM_SOCKET_NOTIFY : WM_FIELD_SOCKET_NOTIFY)};
    if (im)
        app.GetHandlers().Connection().DispatchIMMessage(message);
    else
        app.GetHandlers().Connection().DispatchFieldMessage(message);

    // A game start's map load ends within the input: no worker may outlive it (or the process).
    while (app.GetMapLoadThread() && app.GetMapLoadThread()->IsRunning()) std::this_thread::yield();
    // The notifications and closes the handlers posted are not for this harness.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }
    return 0;
}
