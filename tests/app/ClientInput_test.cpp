// Input injected through the platform reaches the state's handlers: the flight, the city view and
// the creation screen's name field, which keeps the name within its limit.
#include "ClientServerFixture.h"
#include "support/TutorialStandIn.h"

#include "engine/Camera.h"
#include "net/MessageTypes.h"
#include "platform/InputTranslate.h"
#include "support/EffectFixture.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/CityPilot.h"
#include "world/Scene.h"
#include "world/MyGearInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// Asks for presence and not for equality, since one input may bring several messages, such as a
// key press with its release.
bool Has(const std::vector<UINT>& messages, UINT msg)
{
    return std::find(messages.begin(), messages.end(), msg) != messages.end();
}

struct InputRecordingPilot : CCityPilot
{
    std::vector<UINT> messages;
    int OnWindowMessage(UINT msg, WPARAM, LPARAM) override
    {
        messages.push_back(msg);
        return 1;
    }
};

struct InputRecordingTutorial : CTutorialStandIn
{
    std::vector<UINT> messages;
    int WndProc(UINT msg, WPARAM, LPARAM) override
    {
        messages.push_back(msg);
        return 1;
    }
};

// The camera's state tells which of its wheel operations ran: a zoom away from the user lengthens
// the follow distance, a select-scene move away from the centre widens the eye's radius and keeps
// looking at the centre (the field view looks elsewhere).
const D3DXVECTOR3 kSelectCentre(2400.0f, 19.0f, 2400.0f);
// The distance is taken in space, height included. From the select view's eye at (2475, 42, 2400)
// the offset is (75, 23, 0) and the radius about 78.4.
float SelectRadius(const CCamera& camera)
{
    const D3DXVECTOR3 offset = camera.m_vEye - kSelectCentre;
    return D3DXVec3Length(&offset);
}
// Gives each case the same camera to start from. The select view is set last, as it places the eye
// that SelectRadius measures.
void PrepareCamera(CCamera& camera)
{
    camera.SetTarget(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f), 0.24153847f, 30.0f);
    camera.SetSelectScreenView();
}

// The frame's own pointer position, which only a mouse move that no handler consumed updates.
struct FramePeek : CTestApplication
{
    // Reaches a protected member without a FramePeek object. Naming it through the derived class
    // satisfies the access rule, and the pointer to member has the type of the class that declares
    // it, so it can be applied to a plain CTestApplication.
    static POINT Cursor(CTestApplication& app) { return app.*(&FramePeek::m_ptAdjustedCursor); }
};

enum class Input
{
    KeyUp,
    WheelAway,
    MouseMove,
    CityWheel,
    Composition,
};

struct RoutingCase
{
    const char* name;
    int state;
    int tutorialMode;
    int worldRelease;
    BOOL mouseLook;
    int unitState;
    Input input;
    UINT message; // what the world's handlers should see
    bool craftGets;
    bool tutorialGets;
    int zooms;
    int selectMoves;
    // Measured for MouseMove alone, by the frame's pointer position. For the other inputs the
    // result is set to true without a look, so their rows must hold true.
    bool reachesFrame; // not consumed: the frame's own handling runs
};

// Neighbouring rows often differ in one setting. With the tutorial in mode 1 a key reaches the
// craft if worldRelease is 1 and stops at the tutorial if it is 0. In flight the craft sees the
// wheel either way, but the camera zooms only with mouse look on or in unit state 5. In the city
// the same wheel moves the select camera without a zoom, even with mouse look on, and in LOADING
// neither craft nor camera gets it.
const RoutingCase kRoutingCases[] = {
    {"flight key to the craft", GAME_STATE_FIELD, 0, 1, FALSE, 0, Input::KeyUp, WM_KEYDOWN, true, false, 0, 0,
     true},
    {"shop key to the craft", GAME_STATE_SHOP, 0, 1, FALSE, 0, Input::KeyUp, WM_KEYDOWN, true, false, 0, 0,
     true},
    {"tutorial holding the world", GAME_STATE_FIELD, 1, 0, FALSE, 0, Input::KeyUp, WM_KEYDOWN, false, true, 0,
     0, true},
    {"tutorial letting the world run", GAME_STATE_FIELD, 1, 1, FALSE, 0, Input::KeyUp, WM_KEYDOWN, true, true,
     0, 0, true},
    {"wheel without mouse look", GAME_STATE_FIELD, 0, 1, FALSE, 0, Input::WheelAway, WM_MOUSEWHEEL, true,
     false, 0, 0, true},
    {"wheel with mouse look zooms", GAME_STATE_FIELD, 0, 1, TRUE, 0, Input::WheelAway, WM_MOUSEWHEEL, true,
     false, 1, 0, true},
    {"wheel while observing zooms", GAME_STATE_SHOP, 0, 1, FALSE, 5, Input::WheelAway, WM_MOUSEWHEEL, true,
     false, 1, 0, true},
    {"flight pointer reaches the frame", GAME_STATE_FIELD, 0, 1, FALSE, 0, Input::MouseMove, WM_MOUSEMOVE,
     true, false, 0, 0, true},
    {"city wheel moves the select camera", GAME_STATE_CITY, 0, 1, TRUE, 0, Input::CityWheel, WM_MOUSEWHEEL,
     true, false, 0, 1, true},
    {"city key to the craft", GAME_STATE_CITY, 0, 1, FALSE, 0, Input::KeyUp, WM_KEYDOWN, true, false, 0, 0,
     true},
    {"select screen keeps keys from the world", GAME_STATE_SELECT, 0, 1, FALSE, 0, Input::KeyUp, WM_KEYDOWN,
     false, false, 0, 0, true},
    {"creation screen keeps keys from the world", GAME_STATE_CREATE, 0, 1, FALSE, 0, Input::KeyUp, WM_KEYDOWN,
     false, false, 0, 0, true},
    {"composition outside the chat line stays from the world", GAME_STATE_FIELD, 0, 1, FALSE, 0,
     Input::Composition, WM_IME_COMPOSITION, false, false, 0, 0, true},
    {"loading keeps the wheel from the camera", GAME_STATE_LOADING, 0, 1, TRUE, 0, Input::WheelAway,
     WM_MOUSEWHEEL, false, false, 0, 0, true},
};

void InjectInput(Input input, int step)
{
    switch (input)
    {
    case Input::KeyUp:
        orv::InjectKey("Up", orv::KeyAction::Down);
        orv::InjectKey("Up", orv::KeyAction::Up);
        break;
    case Input::WheelAway:
    case Input::CityWheel:
        orv::InjectMouseWheel(1);
        break;
    case Input::Composition:
        orv::InjectTextEditing("ni");
        break;
    case Input::MouseMove:
        // The step shifts the target, so the pointer lands at a new place: the pointer row has
        // index 7 and goes to (47, 37). A move to the old position could not be told from one that
        // was consumed.
        orv::InjectMouseMove(40 + step, 30 + step);
        break;
    }
}

// Replaces the world's objects with recorders for the run, and puts the application's back.
class WorldRecorders
{
public:
    // Call it once before Restore: a second call would save the recorders themselves and lose the
    // application's objects. The globals then point into this object, so Restore has to run while
    // it still exists.
    void Install()
    {
        m_pSavedGear = g_pMyGear;
        m_pSavedPilot = g_pCityPilot;
        m_pSavedCamera = g_pCamera;
        g_pMyGear = &gear;
        g_pCityPilot = &pilot;
        m_pTutorialBinding = std::make_unique<ScopedTutorial>(tutorial);
        g_pCamera = &camera;
    }
    void Restore()
    {
        g_pMyGear = m_pSavedGear;
        g_pCityPilot = m_pSavedPilot;
        m_pTutorialBinding.reset();
        g_pCamera = m_pSavedCamera;
    }
    void Clear()
    {
        gear.messages.clear();
        pilot.messages.clear();
        tutorial.messages.clear();
        // The camera is put back before its values are noted, so a zoom or move from the case
        // before does not count.
        PrepareCamera(camera);
        m_fBack = camera.m_fBack;
        m_fSelectRadius = SelectRadius(camera);
    }

    KeyRecordingGear gear;
    InputRecordingPilot pilot;
    InputRecordingTutorial tutorial;
    CCamera camera;
    float m_fBack = 0.0f;         // at the start of a case
    float m_fSelectRadius = 0.0f; // at the start of a case

private:
    CMyGear* m_pSavedGear = nullptr;
    CCityPilot* m_pSavedPilot = nullptr;
    std::unique_ptr<ScopedTutorial> m_pTutorialBinding;
    CCamera* m_pSavedCamera = nullptr;
};

// Copies of what the recorders held after one case. The recorders are cleared for the next case,
// and the checks run after the application has ended.
struct RoutingResult
{
    std::vector<UINT> craft;
    std::vector<UINT> pilot;
    std::vector<UINT> tutorial;
    size_t zooms = 0;
    int zoomSign = 0;
    size_t selectMoves = 0;
    bool reachedFrame = false;
};
} // namespace

TEST_F(ClientAgainstServer, InputReachesTheHandlersOfTheGameState)
{
    WorldRecorders recorders;
    std::vector<RoutingResult> results;
    constexpr size_t kCaseCount = std::size(kRoutingCases);
    POINT cursorBefore{};
    RunCases(
        kCaseCount,
        [&](CTestApplication& app, size_t index)
        {
            // Done inside the first case and not before the run, because the application's own
            // objects must exist to be saved.
            if (index == 0) recorders.Install();
            const RoutingCase& routing = kRoutingCases[index];
            app.ChangeGameState(routing.state);
            // Comes after the state change, whose enter work may touch the camera or bring
            // messages of its own.
            recorders.Clear();
            recorders.tutorial.mode = routing.tutorialMode;
            recorders.tutorial.worldRelease = routing.worldRelease;
            recorders.camera.m_bMouseLook = routing.mouseLook;
            recorders.gear.m_nUnitState = routing.unitState;
            cursorBefore = FramePeek::Cursor(app);
            InjectInput(routing.input, static_cast<int>(index));
        },
        [&](CTestApplication& app, size_t index)
        {
            const RoutingCase& routing = kRoutingCases[index];
            RoutingResult result;
            result.craft = recorders.gear.messages;
            result.pilot = recorders.pilot.messages;
            result.tutorial = recorders.tutorial.messages;
            const float back = recorders.camera.m_fBack;
            // A change in either direction counts as a zoom; the sign is kept apart so that the
            // check can tell a wheel that zooms the wrong way.
            result.zooms = back != recorders.m_fBack ? 1 : 0;
            result.zoomSign = back > recorders.m_fBack ? 1 : (back < recorders.m_fBack ? -1 : 0);
            const D3DXVECTOR3 lookAt = recorders.camera.m_D3DCamera.GetLookatPt() - kSelectCentre;
            // The radius alone is not enough, since another camera operation could also carry the
            // eye away from the centre. Requiring the look-at point to lie exactly on the centre
            // rules out the field view.
            result.selectMoves =
                D3DXVec3Length(&lookAt) == 0.0f && SelectRadius(recorders.camera) > recorders.m_fSelectRadius
                    ? 1
                    : 0;
            const POINT cursor = FramePeek::Cursor(app);
            result.reachedFrame =
                routing.input != Input::MouseMove || cursor.x != cursorBefore.x || cursor.y != cursorBefore.y;
            results.push_back(std::move(result));
        },
        [&](CTestApplication&) { recorders.Restore(); });
    ASSERT_FALSE(timedOut);
    ASSERT_EQ(results.size(), kCaseCount);
    for (size_t i = 0; i < kCaseCount; ++i)
    {
        const RoutingCase& routing = kRoutingCases[i];
        const RoutingResult& result = results[i];
        SCOPED_TRACE(routing.name);
        EXPECT_EQ(Has(result.craft, routing.message), routing.craftGets);
        EXPECT_EQ(Has(result.tutorial, routing.message), routing.tutorialGets);
        EXPECT_TRUE(result.pilot.empty()) << "the walking pilot takes input only in city mode";
        EXPECT_EQ(result.zooms, static_cast<size_t>(routing.zooms));
        if (routing.zooms > 0)
        {
            EXPECT_EQ(result.zoomSign, 1) << "the wheel rolled away from the user";
        }
        EXPECT_EQ(result.selectMoves, static_cast<size_t>(routing.selectMoves));
        EXPECT_EQ(result.reachedFrame, routing.reachesFrame);
    }
}

TEST_F(ClientAgainstServer, RightButtonDragTurnsTheCityCamera)
{
    WorldRecorders recorders;
    int frame = 0;
    float elapsed = 0.0f;
    D3DXVECTOR3 eye{};
    Run(
        [&](CTestApplication& app)
        {
            if (frame == 0)
            {
                recorders.Install();
                recorders.camera.SetSelectScreenView(); // eye (2475, 42, 2400)
                app.ChangeGameState(GAME_STATE_CITY);
                elapsed = app.GetFrameElapsedTime(); // what the messages below see
                orv::InjectMouseMove(90, 90);        // no drag yet: nothing turns
                orv::InjectMouseButton(orv::MouseButton::Right, true, 100, 100, 1000);
                orv::InjectMouseMove(110, 95);
                orv::InjectMouseMove(112, 99);
                orv::InjectMouseButton(orv::MouseButton::Right, false, 112, 99, 1100);
                // This move after the release must leave the camera alone: if it still turned, the
                // eye's height and angle below would not match.
                orv::InjectMouseMove(150, 150);
            }
            else if (frame == 2)
            {
                // Read two frames later, when the messages injected in frame 0 have been handled.
                // The application then gets its own objects back before it closes.
                eye = recorders.camera.m_vEye;
                recorders.Restore();
                Close(app);
            }
            ++frame;
        });
    ASSERT_FALSE(timedOut);
    ASSERT_GT(elapsed, 0.0f);
    // Steps (10, -5) and then (2, 4), each from the last position: the eye rises by -1 x 0.5 and
    // turns about the centre by the frame time x 12 x 0.2.
    EXPECT_NEAR(eye.y, 41.5f, 1e-4f);
    // The frame time may be a fraction of a millisecond, so the angle is taken from the sideways
    // offset: an arc cosine near 1 has no float resolution at that size.
    const float turned = std::atan2(std::fabs(eye.z - 2400.0f), eye.x - 2400.0f);
    EXPECT_NEAR(turned, elapsed * 12.0f * 0.2f, 1e-4f);
    // Height is left out, since the drag changes it; 75 is the start's 2475 - 2400.
    EXPECT_NEAR(std::hypot(eye.x - 2400.0f, eye.z - 2400.0f), 75.0f, 1e-3f) << "the turn keeps the distance";
}

namespace
{
struct NameCase
{
    const char* name;
    const char* typed; // GBK
    const char* composition;
    int state;
    const char* expectedTyped;
    const char* expectedComposition;
    const char* expectedName;
    // The bytes of the name plus one for the terminator. A Chinese character takes two bytes in
    // GBK, so ab张 gives 2 + 2 + 1 = 5. The 9 in two rows is the value set before the case, which
    // is expected to stay.
    int expectedLength;
};

// The limit is 14 bytes. In the second row the typed text takes 8, so 6 are left and three of the
// four composed characters fit. In the third, 3 bytes leave 11: five characters take 10, and the
// last byte stays unused rather than hold half a character. Sixteen typed letters are themselves
// cut to 14 and the composition is emptied. A line break ends the name but stays in the typed
// text.
const NameCase kNameCases[] = {
    {"short name", "ab", "张", GAME_STATE_CREATE, "ab", "张", "ab张", 5},
    {"composition cut to the limit", "张三李四", "王五六七", GAME_STATE_CREATE, "张三李四", "王五六",
     "张三李四王五六", 15},
    {"no half character", "abc", "张三李四王五", GAME_STATE_CREATE, "abc", "张三李四王", "abc张三李四王", 14},
    {"typed text alone too long", "abcdefghijklmnop", "张", GAME_STATE_CREATE, "abcdefghijklmn", "",
     "abcdefghijklmn", 15},
    {"first line only", "ab\ncd", "", GAME_STATE_CREATE, "ab\ncd", "", "ab", 3},
    {"empty name clears the field", "", "", GAME_STATE_CREATE, "", "", "", 9},
    {"outside creation nothing is cut", "张三李四", "王五六七", GAME_STATE_SELECT, "张三李四", "王五六七",
     "old", 9},
};
} // namespace

TEST_F(ClientAgainstServer, NameInputKeepsTheNameWithinItsLimit)
{
    struct Outcome
    {
        std::string typed, composition, name;
        int length = 0;
        int owner = 0;
    };
    std::vector<Outcome> outcomes;
    CCharacterSelectWindow* select = nullptr; // the interface's
    RunCases(
        std::size(kNameCases),
        [&](CTestApplication& app, size_t index)
        {
            const NameCase& nameCase = kNameCases[index];
            app.ChangeGameState(nameCase.state);
            select = g_pCharacterSelectWindow;
            ASSERT_NE(select, nullptr);
            // Marks that tell a written value from an untouched one: the row outside creation
            // expects the name old, the length 9 and the owner 0 to survive.
            std::strcpy(select->m_szCreateName, "old");
            select->m_nCreateNameLength = 9;
            g_nTextInputOwner = 0;
            g_ImeContext.m_strTypedText = nameCase.typed;
            g_ImeContext.m_strComposition = nameCase.composition;
            // A notice of the input method that changes no text.
            PostMessage(app.GetWindow(), WM_IME_NOTIFY, 0, 0);
        },
        [&](CTestApplication&, size_t)
        {
            outcomes.push_back({g_ImeContext.m_strTypedText, g_ImeContext.m_strComposition,
                                select->m_szCreateName, select->m_nCreateNameLength, g_nTextInputOwner});
        });
    // The context is global, so it is emptied before the assertions, which leave the test early
    // when they fail.
    g_ImeContext.m_strTypedText.clear();
    g_ImeContext.m_strComposition.clear();
    ASSERT_FALSE(timedOut);
    ASSERT_EQ(outcomes.size(), std::size(kNameCases));
    for (size_t i = 0; i < outcomes.size(); ++i)
    {
        const NameCase& nameCase = kNameCases[i];
        SCOPED_TRACE(nameCase.name);
        EXPECT_EQ(outcomes[i].typed, nameCase.expectedTyped);
        EXPECT_EQ(outcomes[i].composition, nameCase.expectedComposition);
        EXPECT_EQ(outcomes[i].name, nameCase.expectedName);
        EXPECT_EQ(outcomes[i].length, nameCase.expectedLength);
        EXPECT_EQ(outcomes[i].owner, nameCase.state == GAME_STATE_CREATE ? 4 : 0);
    }
}

namespace
{
struct AdminDeleteCase
{
    const char* name;
    uint16_t accountType;
    bool arm;     // keypad minus before the clicks
    int releases; // left-button clicks at the pointer
    int expectedCalls;
};

const AdminDeleteCase kAdminDeleteCases[] = {
    {"administrator deletes at the pointer", RACE_OPERATION, true, 1, 1},
    {"game master deletes at the pointer", RACE_GAMEMASTER, true, 1, 1},
    {"ordinary pilot cannot arm", 0, true, 1, 0},
    {"leader cannot arm", RACE_LEADER, true, 1, 0},
    {"release without arming does nothing", RACE_OPERATION, false, 1, 0},
    {"one release uses up the arming", RACE_OPERATION, true, 2, 1},
};
} // namespace

TEST_F(ClientAgainstServer, KeypadMinusArmsTheOperatorsDropItemRemoval)
{
    // Each case has one dropped item of its own key under the pointer's (x, z) = (120, 340), shown
    // with the default effect of items without a record.
    orv::test::EffectFixture effects;
    effects.AddSet("01200016", effectwriter::CConditionSetWriter{});
    effects.WriteInto(environment.Dir());
    // One key per case, 100 for the first and 105 for the last, so a request names the case that
    // sent it.
    auto itemKey = [](size_t index) { return static_cast<int32_t>(100 + index); };
    RunCases(
        std::size(kAdminDeleteCases),
        [&](CTestApplication& app, size_t index)
        {
            const AdminDeleteCase& c = kAdminDeleteCases[index];
            app.ChangeGameState(GAME_STATE_FIELD);
            g_pMyGear->Pilot().Record().Race = c.accountType;
            // Items of earlier cases lie at the same spot and are removed first; otherwise a click
            // could pick one of those.
            CSceneNode* items = g_pScene->m_pDropItems;
            while (items->m_pChild) items->RemoveChild(items->m_pChild);
            // Builds the item's record by hand: key at byte 0, item number at 4, three 16-bit
            // coordinates at 16, and zeros elsewhere.
            std::vector<uint8_t> show(24);
            const int32_t key = itemKey(index), itemNumber = 7000100;
            const int16_t position[3] = {120, 5, 340};
            std::memcpy(show.data(), &key, 4);
            std::memcpy(show.data() + 4, &itemNumber, 4);
            std::memcpy(show.data() + 16, position, 6);
            g_pScene->AddDropItem(show.data(), show.size());
            if (c.arm)
            {
                orv::InjectKey("Keypad -", orv::KeyAction::Down);
                orv::InjectKey("Keypad -", orv::KeyAction::Up);
            }
            for (int i = 0; i < c.releases; ++i)
            {
                // Gives each click its own time, at least 1000 after the one before: case 4 clicks
                // at 26000, case 5 at 30000 and 31000. The factor 4 keeps the cases apart as long
                // as none has more than four clicks.
                const uint32_t time = 10000 + 1000 * static_cast<uint32_t>(index * 4 + i);
                orv::InjectMouseButton(orv::MouseButton::Left, true, 120, 340, time);
                orv::InjectMouseButton(orv::MouseButton::Left, false, 120, 340, time + 10);
            }
        },
        [&](CTestApplication&, size_t) { g_pMyGear->Pilot().Record().Race = 0; });
    ASSERT_FALSE(timedOut);
    // Once the server has logged the close, the requests sent ahead of it have arrived, so the
    // list read below is complete.
    ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
    std::vector<std::vector<uint8_t>> expected;
    for (size_t i = 0; i < std::size(kAdminDeleteCases); ++i)
        for (int call = 0; call < kAdminDeleteCases[i].expectedCalls; ++call)
        {
            std::vector<uint8_t> body(12);
            const int32_t key = itemKey(i);
            const int16_t position[3] = {120, 5, 340};
            std::memcpy(body.data(), &key, 4);
            std::memcpy(body.data() + 4, position, 6);
            expected.push_back(body);
        }
    // Compares number, order and content at once. The keys 100, 101 and 105 are expected, the last
    // one once although that case clicks twice.
    EXPECT_EQ(Bodies(T_FC_ITEM_DELETE_ITEM_ADMIN), expected) << "one request per armed operator's click";
}

namespace
{
// Slots 0, 1, 3, 4 and 9 hold partners; slot 3 a name of the full 20 bytes without a terminator.
void FillWhisperRing(CMyGear& gear)
{
    // Zeroed first, because the slots left out (2 and 5 to 8) must read as empty.
    std::memset(gear.Input().RecentWhisperNames(), 0, sizeof(gear.Input().RecentWhisperNames()));
    std::strcpy(gear.Input().RecentWhisperNames()[0], "alpha");
    std::strcpy(gear.Input().RecentWhisperNames()[1], "张三");
    // Copied by size, as strcpy would write its terminator into slot 4. That slot is filled next,
    // so a reader that runs past the 20 bytes would bring its text into the line and be noticed.
    std::memcpy(gear.Input().RecentWhisperNames()[3], "abcdefghijklmnopqrst", RECENT_WHISPER_NAME_SIZE);
    std::memcpy(gear.Input().RecentWhisperNames()[4], "next slot", 10);
    std::strcpy(gear.Input().RecentWhisperNames()[9], "omega");
}

struct WhisperCase
{
    const char* name;
    int cursor;
    const char* key;
    bool textInputActive;
    const char* text;
    int expectedCursor;
    const char* expectedText;
};

// Up adds one to the cursor and Down takes one off, round a ring of ten. The step is taken only if
// the slot it leads to holds a name: from 1 Up meets the empty slot 2, from 9 Down the empty slot
// 8, and cursor and text both stay. A step replaces the whole line, so in the first row the hi
// typed after omega is gone as well.
const WhisperCase kWhisperCases[] = {
    {"up goes to the next partner", 0, "Up", true, "\"omega hi", 1, "\"张三"},
    {"down goes to the previous partner", 1, "Down", true, "\"", 0, "\"alpha"},
    {"up wraps from 9 to 0", 9, "Up", true, "\"", 0, "\"alpha"},
    {"down wraps from 0 to 9", 0, "Down", true, "\"", 9, "\"omega"},
    {"an empty slot stops the step", 1, "Up", true, "\"x", 1, "\"x"},
    {"an empty slot stops going down too", 9, "Down", true, "\"x", 9, "\"x"},
    {"a name of the full 20 bytes", 4, "Down", true, "\"", 3, "\"abcdefghijklmnopqrst"},
    {"none shown yet: up starts at the first slot", RECENT_WHISPER_NONE, "Up", true, "\"", 0, "\"alpha"},
    {"none shown yet: down starts at the last slot", RECENT_WHISPER_NONE, "Down", true, "\"", 9, "\"omega"},
    {"text without the quote is left alone", 0, "Up", true, "hello", 0, "hello"},
    {"inactive text input is left alone", 0, "Up", false, "\"x", 0, "\"x"},
};
} // namespace

TEST_F(ClientAgainstServer, UpAndDownRecallRecentWhisperPartnersOnAWhisperLine)
{
    struct Outcome
    {
        int cursor;
        std::string text;
        int length;
    };
    std::vector<Outcome> outcomes;
    RunCases(
        std::size(kWhisperCases),
        [&](CTestApplication& app, size_t index)
        {
            const WhisperCase& c = kWhisperCases[index];
            CTextInput& input = app.GetTextInput();
            app.ChangeGameState(GAME_STATE_FIELD);
            app.SetTextInputActive(c.textInputActive, FALSE);
            FillWhisperRing(*g_pMyGear);
            g_pMyGear->Input().RecentWhisperCursor() = static_cast<BYTE>(c.cursor);
            // Buffer and length are written directly, bypassing the typing, so the two have to be
            // kept in agreement here.
            std::strcpy(input.GetBuffer(), c.text);
            input.m_nLength = static_cast<int>(std::strlen(c.text));
            orv::InjectKey(c.key, orv::KeyAction::Down);
            orv::InjectKey(c.key, orv::KeyAction::Up);
        },
        [&](CTestApplication& app, size_t)
        {
            CTextInput& input = app.GetTextInput();
            outcomes.push_back(
                {g_pMyGear->Input().RecentWhisperCursor(), input.GetBuffer(), input.m_nLength});
        },
        [&](CTestApplication& app) { app.SetTextInputActive(FALSE, FALSE); });
    ASSERT_FALSE(timedOut);
    ASSERT_EQ(outcomes.size(), std::size(kWhisperCases));
    for (size_t i = 0; i < outcomes.size(); ++i)
    {
        const WhisperCase& c = kWhisperCases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomes[i].cursor, c.expectedCursor);
        EXPECT_EQ(outcomes[i].text, c.expectedText);
        EXPECT_EQ(outcomes[i].length, static_cast<int>(std::strlen(c.expectedText)));
    }
}
