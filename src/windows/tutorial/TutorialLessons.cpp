// The eleven lessons: what each step sets up, what it tests and what follows. Every step runs the
// common phases; only what differs per step is here.
#include "windows/tutorial/Tutorial.h"

#include "data/ItemStore.h"
#include "engine/Camera.h"
#include "engine/MapScene.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/InterfaceManager.h"
#include "faces/ItemWindows.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"
#include "windows/tutorial/TutorialInternal.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// The operator's instruction of every lesson step, by voice key ("\\y" switches the colour).
struct TUTORIAL_LESSON_TEXT
{
    // Compared with the name built from lesson and step, and also handed out as the voice key.
    const char* key;
    const char* text;
};
// Entries are found by comparing keys, so their order is free, but a new lesson step needs an
// entry whose key matches its numbers exactly.
constexpr TUTORIAL_LESSON_TEXT kTutorialLessonTexts[] = {
    {"op_tuto_1-1",
     "这次教程是使用鼠标操作战机的说明.首先使用鼠标通过前方的传送门吧."},
    {"op_tuto_1-2",
     "你成功做到直线飞行了.这次战机往左边飞行.为了往左边飞行需要将鼠标往\\y左边\\y移动.但是快速移动鼠标会很难控制战机,所以要慢慢移动到目标地点."},
    {"op_tuto_1-3",
     "这次讲讲怎么往右边移动. 将鼠标往\\y右边\\y移动,通过右边的传送门."},
    {"op_tuto_1-4",
     "这次讲讲怎么提高高度. 将鼠标往\\y前边\\y移动,通过上面的传送门."},
    {"op_tuto_1-5",
     "这次讲讲怎么降低高度. 将鼠标往\\y后边\\y移动,通过下面的传送门."},
    {"op_tuto_1-6",
     "这次讲讲战机着陆的方法.可以在各个地图的补给商店补充子弹,能量,燃料等.可以按\\yC\\y键着陆.现在去跑道按\\yC\\y键着陆吧."},
    {"op_tuto_1-7",
     "这次讲讲怎么在地面移动.用键盘的\\yW,S,A,D\\y键移动到前方的目的地."},
    {"op_tuto_2-1",
     "这次讲讲减速和悬停的方法.按住\\yS\\y键可以以战机的最低速度飞行.要不要联系一下?按住\\yS\\y键用最低速度飞行\\y3秒\\y."},
    {"op_tuto_2-2",
     "你成功做到用最低速度飞行.这次悬停一下战机.飞行时用按\\yB\\y键后\\y确认\\y以后就可以停止.在悬停状态可以使用道具栏及其他选项. 用\\yB\\y键试试悬停吧."},
    {"op_tuto_2-3",
     "这次将从悬停的状态移动战机.停止时按\\yW\\y键时战机就可以移动了.按\\yW\\y试试移动战机吧."},
    {"op_tuto_3-1",
     "这次讲讲用左右移动躲避攻击的操作.飞行中按\\yA\\y键会往左侧身,按\\yD\\y键会往右侧身躲避轻型武器.按\\yA\\y键和和\\yD\\y键试试吧."},
    {"op_tuto_3-2",
     "这次是对用于躲避导弹的旋转机动说明.双击两次\\yA\\y键会往左旋转,按两次\\yD\\y键会往右旋转.旋转时会消耗\\y3SP\\y.试试左旋转和右旋转吧."},
    {"op_tuto_4-1",
     "这次是关于推进器使用的教程.按住\\y空格\\y会使用推进器.使用推进器是左上角的推进器能量表会慢慢较少。能量表耗尽的时候就不能使用推进器了.请使用推进器\\y5秒\\y以上."},
    {"op_tuto_5-1",
     "这次是关于锁定目标和解除锁定目标的教程.当怪物进入白色圆圈时会自动\\y锁定\\y. 请锁定前方的怪物."},
    {"op_tuto_5-2",
     "你已经成功锁定目标了. 这次联系一下解除锁定.当敌人到后面不能攻击的时候可以用\\yShift\\y键解除锁定，锁定其他目标.因为是实战中经常使用的按键请多联系."},
    {"op_tuto_6-1",
     "这次是关于装配道具的说明.首先左边有战机装备栏.先装配轻型武器和重型武器.可以用鼠标\\y左键双击\\y装配的方法和按住鼠标左键\\y拖动\\y到战机装配栏的方法.请装配一下道具."},
    {"op_tuto_7-1",
     "这次是关于使用轻型武器的教程.通过左侧的轻型武器信息可以查看武器名称,弹药数量,过热状态.连续发射到过热时会无法使用轻型武器.基本武器发射是\\y鼠标左键\\y. 请发射\\y5秒\\y以上."},
    {"op_tuto_8-1",
     "这次是关于重型武器的使用说明。通过左侧的重型武器信息查看武器名称，攻击速度，弹药数量。请\\y点击鼠标\\y可以发射导弹。"},
    {"op_tuto_9-1",
     "这次是关于射击训练的教程.使用轻型武器和重型武器击落前方的两个怪物吧."},
    {"op_tuto_10-1",
     "这次教程是实战之前的模拟训练.如果能完成这次教程会有奖励.第一个目标是\\y训练用轰炸机\\y."},
    {"op_tuto_10-2",
     "你成功击落了训练用轰炸机.这次训练是击落\\yM战机类型的训练用战斗机\\y. M机的特点是防御高,试试能不能一次击落.加油!!"},
    {"op_tuto_10-3",
     "这次击落的战机是和前两个战机不同,是击落地面型\\yA型训练用地面战机\\y的训练.鼠标操作时多想想鼠标前后移动."},
    {"op_tuto_10-4",
     "这次是击落机动性最强的\\yI型训练用战斗机\\y的训练.因为飞行速度太快,所以很有难度.击落训练用战斗机以后所有新手指南都会结束. 加油!!"},
};

constexpr D3DVECTOR kTutorialStartPosition{4800.0f, 1480.0f, 7520.0f};
// Indexed by step - 1. Seen from the start position, which faces down the z axis, the first gate
// is 2520 units ahead, the next two lie 1900 to either side, the fourth is 990 higher and the
// fifth 1080 lower.
constexpr D3DVECTOR kTutorialLessonOneGates[5] = {{4800.0f, 1450.0f, 5000.0f},
                                          {6700.0f, 1450.0f, 5970.0f},
                                          {2900.0f, 1450.0f, 5970.0f},
                                          {4800.0f, 2470.0f, 5880.0f},
                                          {4800.0f, 400.0f, 5880.0f}};
constexpr D3DVECTOR kTutorialLandingStart{8240.0f, 400.0f, 2560.0f};
// Serves two steps: the gate shown for the landing, and the point that the ground step has to
// reach.
constexpr D3DVECTOR kTutorialRunwayGate{4617.0f, 10.0f, 2550.0f};
constexpr D3DVECTOR kTutorialGroundStart{5580.0f, 40.0f, 2580.0f};
constexpr float kTutorialGroundGoalRadius = 80.0f;
constexpr int32_t kTutorialLockOnTarget = 2005100;
// One target for each step of lesson 10, indexed by step - 1.
constexpr int32_t kTutorialFinalTargets[4] = {2055100, 2055000, 2054900, 2055200};
constexpr float kTutorialFinalStepThreeHeight = 80.0f;
constexpr int kTutorialSlowFlightKey = 31; // S
constexpr uint32_t kTutorialBodyBit = 0x100;
constexpr int kTutorialLandedState = 5;
constexpr int kTutorialLightWeaponPosition = 2, kTutorialHeavyWeaponPosition = 4;
// How many seconds the ok or fail picture stands before the result phase.
constexpr float kTutorialPhaseWait = 3.0f;

// Gives the horizontal direction at unit length: (3, 7, 4) becomes (0.6, 0, 0.8). A vector
// pointing straight up or down has no such direction and comes back as zero, which avoids a
// division by zero.
D3DXVECTOR3 FlatTutorialVector(D3DXVECTOR3 v)
{
    v.y = 0.0f;
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    return length > 0.0f ? D3DXVECTOR3{v.x / length, 0.0f, v.z / length} : v;
}

void AttachTutorialCamera()
{
    if (g_pCamera) g_pCamera->AttachToMyGear();
}

void RefreshTutorialObjects()
{
    if (g_pMapScene) g_pMapScene->UpdateVisibleObjects();
}

// Sets only the throttle. The speed is a separate value, so setups that want the craft moving also
// call one of the two speed helpers below.
void HoldTutorialEngine()
{
    if (g_pMyGear) g_pMyGear->Flight().SetThrottle(THROTTLE_CRUISE);
}

void SetTutorialMinimumSpeed()
{
    if (g_pMyGear) g_pMyGear->Flight().SetSpeed(g_pMyGear->Equipment().GetMinSpeed());
}

void SetTutorialStandardSpeed()
{
    if (g_pMyGear) g_pMyGear->Flight().SetSpeed(g_pMyGear->Equipment().GetCruiseSpeed());
}

// Setups turn the free cursor on while the instruction stands; StartPlay turns it off for the
// steps that are flown.
void FreeTutorialCursor(bool on)
{
    if (!g_pMyGear) return;
    if (on)
        g_pMyGear->Input().EnterFreeCursorMode();
    else
        g_pMyGear->Input().LeaveFreeCursorMode();
}

void TutorialBodyConditionOn()
{
    if (!g_pMyGear) return;
    const uint64_t condition = g_pMyGear->GetBodyCondition();
    // Setup frames call this repeatedly, so a bit already set ends it early. Otherwise the 64-bit
    // condition is passed as low and high halves with the other bits kept.
    if (condition & kTutorialBodyBit) return;
    g_pMyGear->ChangeBodyCondition(static_cast<uint32_t>(condition) | kTutorialBodyBit,
                                   static_cast<uint32_t>(condition >> 32));
}

// Moves the craft at once and stops it. Heading and movement direction are set together so that it
// does not go on along its old path. The speed ends at 0, so a step that needs speed must set it
// after this call.
void PlaceTutorialCraft(const D3DVECTOR& at, const D3DXVECTOR3& forward)
{
    if (!g_pMyGear) return;
    g_pMyGear->SetPosition({at.x, at.y, at.z});
    g_pMyGear->SetForward(forward);
    g_pMyGear->Flight().SetMoveDir(forward);
    g_pMyGear->SetUp({0.0f, 1.0f, 0.0f});
    g_pMyGear->Flight().ClearTurnRates();
    g_pMyGear->Flight().SetSpeed(0.0f);
}

bool TutorialGearWorn(int position)
{
    // Without an item store nothing counts as worn, so the equipping goal cannot be met by
    // accident.
    return g_pItemStore && g_pItemStore->GetItemAtPosition(position) != nullptr;
}

// The steps that hold the engine at normal on every setup frame.
bool TutorialHoldsEngine(int lesson, int step)
{
    return (lesson == 1 && step <= 5) || (lesson == 2 && step >= 2) || lesson == 6;
}
} // namespace

// In lesson 0 only the key is written, and for a step without an entry neither buffer is touched.
// The caller must therefore have put valid strings into both beforehand.
void CTutorial::GetLessonText(char* text, size_t textSize, char* key, size_t keySize) const
{
    if (m_nLesson == 0)
    {
        std::snprintf(key, keySize, "op_tuto_main");
        return;
    }
    char wanted[32];
    std::snprintf(wanted, sizeof(wanted), "op_tuto_%d-%d", m_nLesson, m_nStep);
    for (const TUTORIAL_LESSON_TEXT& entry : kTutorialLessonTexts)
        if (std::strcmp(entry.key, wanted) == 0)
        {
            std::snprintf(key, keySize, "%s", entry.key);
            std::snprintf(text, textSize, "%s", entry.text);
            return;
        }
}

// Brings the craft's frame and then the world objects up to date; setups use it after moving the
// craft, and a time of 0 updates without advancing.
void CTutorial::StepCraft(float t)
{
    if (g_pMyGear) g_pMyGear->Flight().RebuildFrame(t);
    AppTickWorldObjects(t);
}

void CTutorial::ResetCraftToStart(float t)
{
    if (!g_pMyGear) return;
    PlaceTutorialCraft(kTutorialStartPosition, {0.0f, 0.0f, -1.0f});
    StepCraft(t);
    TutorialBodyConditionOn();
    g_pMyGear->Flight().SetThrottle(THROTTLE_CRUISE);
    g_pMyGear->SetUnitState(0);
    // Zeroed again after the step and the throttle change, so the craft stands still here whatever
    // those did. Setups that need a speed set it after this reset.
    g_pMyGear->Flight().SetSpeed(0.0f);
}

// Places the target relative to the craft's level heading, so a climb or dive does not change the
// distance; shiftX moves it along the world's x axis instead. From the start position, 1500
// forward with a shift of -400 gives (4400, 1480, 6020). This only sends a request and adds
// nothing to the scene itself.
void CTutorial::SummonTarget(int32_t monster, float forward, float side, bool groundLevel, float shiftX)
{
    if (!g_pMyGear) return;
    const D3DXVECTOR3 ahead = FlatTutorialVector(g_pMyGear->GetForward());
    const D3DXVECTOR3 across = FlatTutorialVector(g_pMyGear->GetSide());
    D3DXVECTOR3 at = g_pMyGear->GetPosition() + ahead * forward + across * side;
    at.x += shiftX;
    if (groundLevel) at.y = 20.0f;
    FieldRequests::Send(g_pFieldSocketManager,
                        FieldRequests::MonsterSummonMonster(g_pMyGear->Pilot().ClientIndex(), monster, at));
}

// Sends one delete request for each monster now in the scene and leaves the map itself alone.
// Targets summoned after this call are therefore not covered, which is why setups delete before
// they summon.
void CTutorial::DeleteTutorialMonsters()
{
    if (g_pScene)
        for (const auto& [key, monster] : g_pScene->m_Monsters)
        {
            if (!monster) continue;
            const uint16_t index = monster->GetClientIndex();
            FieldRequests::Send(g_pFieldSocketManager, FieldRequests::MonsterTutorialMonsterDelete(index));
        }
    // Cleared even without a scene, so lesson 9 starts counting its kills from zero.
    m_nTargetsDestroyed = 0;
}

void CTutorial::TickMonsters()
{
    if (!g_pScene) return;
    for (const auto& [key, monster] : g_pScene->m_Monsters)
        if (monster) monster->Tick();
}

void CTutorial::SendLessonComplete()
{
    // The field server is given the lesson times 100, so lesson 7 is reported as 700.
    const int32_t lessonId = m_nLesson * 100;
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::TutorialComplete(lessonId));
}

void CTutorial::RunLesson(float t)
{
    // These are the lessons that summon targets. The monsters are ticked before the step runs, so
    // its goal test comes after their update.
    if (m_nLesson == 5 || m_nLesson == 9 || m_nLesson == 10) TickMonsters();
    // The application leaves the interface out while the tutorial runs: the menu and these
    // lessons tick it themselves.
    if (m_nLesson == 6 || m_nLesson == 9 || m_nLesson == 10) TickInterface();
    // The lesson menu cannot be reached from the pause panel while the pilot equips.
    if (m_nLesson == 6) m_anPauseRowState[2] = 2;
    // The step is checked here because the code below uses it as a table index; a lesson or step
    // out of range does nothing.
    if (m_nLesson == 0)
        RunLesson0(t);
    else if (m_nLesson <= LESSON_COUNT && m_nStep >= 1 && m_nStep <= kStepCount[m_nLesson])
        RunStep(t);
}

void CTutorial::RunLesson0(float t)
{
    // The opening runs once, while the timer is still 0; later frames wait for the item list. The
    // start request and the loan of tutorial items go out together, and m_bStartSent keeps them
    // from being repeated.
    if (m_fPhaseTimer == 0.0f)
    {
        if (g_pCamera) g_pCamera->SetViewMode(0);
        m_nImageMode = 0;
        if (g_pMyGear) g_pMyGear->Landing().SetSteeringModeKeepingSkills(1);
        FreeTutorialCursor(true);
        m_bFlightControl = 1;
        StepCraft(t);
        if (IInterfaceManager* manager = faces::InterfaceManager()) manager->StartScreenFade(1, 3.0f, 0);
        ShowLessonText();
    }
    else if (!m_bStartSent && IsAppItemListReceived())
    {
        FieldRequests::Send(g_pFieldSocketManager, FieldRequests::TutorialStart());
        if (g_pItemStore) g_pItemStore->BeginTutorialLoan();
        m_bStartSent = 1;
    }
    TickInterface();
    m_fCountdown = 0.0f;
    m_fPhaseTimer += t;
}

void CTutorial::TickInterface()
{
    if (IInterfaceManager* manager = faces::InterfaceManager()) manager->TickWindows();
}

// Runs one frame of the step's phase. Play leads to complete or failed, both lead to the result
// after the wait, and next moves on. Setup and result have no exit of their own here: they last
// until the phase is changed from outside, as by the guide's buttons.
void CTutorial::RunStep(float t)
{
    // Copied because the phase, the step and the lesson can change during the frame; the last line
    // compares against these values.
    const int lesson = m_nLesson, step = m_nStep, phase = m_nPhase;
    // A phase's first frame is the one whose timer is exactly 0. The timer advances only at the
    // end of the frame, so the one-time work of each phase hangs on this test.
    const bool firstFrame = m_fPhaseTimer == 0.0f;
    switch (m_nPhase)
    {
    case PHASE_SETUP:
        if (firstFrame) SetupStep(t);
        TutorialBodyConditionOn();
        if (TutorialHoldsEngine(lesson, step)) HoldTutorialEngine();
        break;
    case PHASE_PLAY:
    {
        if (firstFrame) StartPlay(t);
        // Lessons 9 and 10 test their goal from the first frame; the others begin on the second,
        // after StartPlay has taken effect.
        if (!firstFrame || lesson == 9 || lesson == 10)
        {
            bool failed = false;
            // Success is looked at first, so failure counts only when the goal was not met in the
            // same frame.
            if (TestStepGoal(t, failed))
            {
                AfterStepSuccess();
                SetPhase(PHASE_COMPLETE);
            }
            else if (failed)
                SetPhase(PHASE_FAILED);
        }
        break;
    }
    case PHASE_COMPLETE:
        if (firstFrame)
        {
            AppStopVoice();
            ShowInstructionImage(m_pImages ? m_pImages->ok.get() : nullptr);
            m_bStepSucceeded = 1;
            // Only the lesson's last step reports it, and the first-frame branch keeps that to one
            // report.
            if (step == kStepCount[lesson]) SendLessonComplete();
        }
        else if (m_fPhaseTimer > kTutorialPhaseWait)
            SetPhase(PHASE_RESULT);
        break;
    case PHASE_RESULT:
        if (firstFrame) ShowStepResult();
        if (lesson == 7) DeleteTutorialMonsters();
        break;
    case PHASE_NEXT:
        // The frame repeats while the next lesson is refused.
        NextStep();
        return;
    case PHASE_FAILED:
        if (firstFrame)
        {
            ShowInstructionImage(m_pImages ? m_pImages->fail.get() : nullptr);
            m_bStepSucceeded = 0;
        }
        else if (m_fPhaseTimer > kTutorialPhaseWait)
            SetPhase(PHASE_RESULT);
        break;
    default:
        return;
    }
    // A changed phase must keep its fresh timer. Adding t to it would make the timer non-zero, and
    // the new phase would miss its first-frame work.
    if (m_nLesson == lesson && m_nStep == step && m_nPhase == phase) m_fPhaseTimer += t;
}

void CTutorial::SetupStep(float t)
{
    const int lesson = m_nLesson, step = m_nStep;
    StepCraft(t);
    ShowInstructionImage(StepImage(false));
    m_bFlightControl = 1;
    CMyGear* craft = g_pMyGear;
    // The case is lesson x 10 + step, with the five gate steps sharing 11: lesson 1 step 4 gives
    // 11, lesson 1 step 6 gives 16 and lesson 10 step 3 gives 103. StartPlay and TestStepGoal
    // build the same number, so a new step has to be added to all three.
    switch (lesson * 10 + (lesson == 1 && step <= 5 ? 1 : step))
    {
    case 11: // fly through the step's gate
    {
        ResetCraftToStart(t);
        DeleteTutorialMonsters();
        RefreshTutorialObjects();
        // Old gates are switched off before the new one goes on, so the step shows a single gate.
        // Its position must come from the same table entry that TestStepGoal looks up.
        DeactivateAllGates();
        const D3DVECTOR& gate = kTutorialLessonOneGates[step - 1];
        ActivateGate(gate.x, gate.y, gate.z);
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        SetTutorialMinimumSpeed();
        m_abHint[HINT_MOUSE] = 1;
        break;
    }
    case 16: // landing on the runway
        PlaceTutorialCraft(kTutorialLandingStart, {-1.0f, 0.0f, 0.0f});
        // Passes a whole new condition without kTutorialBodyBit; RunStep checks for that bit after
        // the setup and adds it.
        if (craft) craft->ChangeBodyCondition(0, 4);
        m_abHint[HINT_C] = 1;
        RefreshTutorialObjects();
        DeactivateAllGates();
        ActivateGate(kTutorialRunwayGate.x, kTutorialRunwayGate.y, kTutorialRunwayGate.z);
        HoldTutorialEngine();
        SetTutorialMinimumSpeed();
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        break;
    case 17: // moving on the ground
        PlaceTutorialCraft(kTutorialGroundStart, {-1.0f, 0.0f, 0.0f});
        m_abHint[HINT_W] = m_abHint[HINT_A] = m_abHint[HINT_S] = m_abHint[HINT_D] = 1;
        if (craft) craft->Landing().BeginLanding(0);
        // The cursor is taken back already in the setup, so StartPlay leaves this step out.
        FreeTutorialCursor(false);
        RefreshTutorialObjects();
        SetTutorialMinimumSpeed();
        break;
    case 21: // slow flight
        RefreshTutorialObjects();
        ResetCraftToStart(t);
        DeleteTutorialMonsters();
        // The two values run in opposite directions: the hold time decides the goal and the
        // countdown mirrors what is left of it.
        m_fCountdown = 3.0f;
        m_fHoldTime = 0.0f;
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        HoldTutorialEngine();
        SetTutorialMinimumSpeed();
        m_abHint[HINT_S] = 1;
        break;
    case 22: // hover
    case 23: // resume from the hover
        // Overrides the flight control set above, so the craft cannot be resumed while the
        // instruction stands; StartPlay gives it back.
        if (step == 3) m_bFlightControl = 0;
        RefreshTutorialObjects();
        ResetCraftToStart(t);
        HoldTutorialEngine();
        SetTutorialMinimumSpeed();
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        m_abHint[step == 2 ? HINT_B : HINT_W] = 1;
        break;
    case 31: // sidesteps
        RefreshTutorialObjects();
        ResetCraftToStart(t);
        DeleteTutorialMonsters();
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        m_abHint[HINT_A] = m_abHint[HINT_D] = 1;
        break;
    case 32: // rolls within 20 seconds
        RefreshTutorialObjects();
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        ResetCraftToStart(t);
        m_fCountdown = 20.0f;
        m_abHint[HINT_A] = m_abHint[HINT_D] = 1;
        break;
    case 41: // booster for 5 seconds
        RefreshTutorialObjects();
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        DeleteTutorialMonsters();
        ResetCraftToStart(t);
        m_fCountdown = 5.0f;
        m_abHint[HINT_SPACE] = 1;
        break;
    case 51: // lock on
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        ResetCraftToStart(t);
        DeleteTutorialMonsters();
        // The world shift puts this target 400 to one side of the flight path, and the next step's
        // 400 to the other.
        SummonTarget(kTutorialLockOnTarget, 1500.0f, 0.0f, false, -400.0f);
        HoldTutorialEngine();
        SetTutorialStandardSpeed();
        break;
    case 52: // unlock
        ResetCraftToStart(t);
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        SummonTarget(kTutorialLockOnTarget, 1500.0f, 0.0f, false, 400.0f);
        m_abHint[HINT_SHIFT] = 1;
        break;
    case 61: // equip both weapons
        FreeTutorialCursor(true);
        DeleteTutorialMonsters();
        RefreshTutorialObjects();
        ResetCraftToStart(t);
        if (g_pItemStore)
        {
            // Both weapons are taken off first, since the goal is to have both positions filled
            // and would otherwise be met at once.
            g_pItemStore->UnequipToInventory(kTutorialLightWeaponPosition);
            g_pItemStore->UnequipToInventory(kTutorialHeavyWeaponPosition);
        }
        if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>())
        {
            // Rebuilt after the unequipping, so the windows list the weapons that were just moved
            // to the inventory.
            items->RebuildInventory();
            items->ShowItemWindows();
        }
        if (IHudWindows* main = faces::Hud()) main->OpenInventory(0, 1);
        SetTutorialMinimumSpeed();
        m_abHint[HINT_LBUTTON] = 1;
        break;
    case 71: // light weapon for 5 seconds
        m_fCountdown = 5.0f;
        DeleteTutorialMonsters();
        ResetCraftToStart(t);
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        m_abHint[HINT_LBUTTON] = 1;
        break;
    case 81: // heavy weapon: three shots within 10 seconds
        m_fCountdown = 10.0f;
        ResetCraftToStart(t);
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        DeleteTutorialMonsters();
        m_abHint[HINT_RBUTTON] = 1;
        break;
    case 91: // shooting practice
        ResetCraftToStart(t);
        DeleteTutorialMonsters();
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        m_bTargetHudAllowed = 1;
        // Five targets at 1700, 2200, 2700, 3200 and 3700 ahead, alternately 200 to either side.
        // They are requested after the delete above, which therefore concerns only older ones.
        for (int k = 0; k < 5; ++k)
            SummonTarget(kTutorialLockOnTarget, 1700.0f + 500.0f * static_cast<float>(k), k % 2 == 0 ? 200.0f : -200.0f,
                         false);
        HoldTutorialEngine();
        SetTutorialStandardSpeed();
        m_abHint[HINT_LBUTTON] = m_abHint[HINT_RBUTTON] = 1;
        break;
    case 101: // the final exercise, one target a step
    case 102:
    case 103:
    case 104:
        ResetCraftToStart(t);
        m_nTargetsDestroyed = 0;
        FreeTutorialCursor(true);
        AttachTutorialCamera();
        m_bTargetHudAllowed = 1;
        DeleteTutorialMonsters();
        if (step == 3 && craft)
        {
            // The third target stands on the ground at height 20, so the craft is brought down to
            // 80 instead of the usual 1480. The extra step follows because the reset above already
            // updated the frame at the old height.
            craft->SetPosition({kTutorialStartPosition.x, kTutorialFinalStepThreeHeight, kTutorialStartPosition.z});
            StepCraft(t);
        }
        HoldTutorialEngine();
        SetTutorialStandardSpeed();
        break;
    default:
        break;
    }
    ShowLessonText();
}

void CTutorial::StartPlay(float t)
{
    const int lesson = m_nLesson, step = m_nStep;
    CMyGear* craft = g_pMyGear;
    if (craft)
    {
        craft->Input().CenterCursor();
        // Drops fire presses made before play. Lesson 7 measures its firing time by the primary
        // latch, and a stale one would start the count.
        craft->Input().SetFireLatches(0, 0);
    }
    if (lesson != 6) StartHelpTicker();
    ShowSuccessImage(StepImage(true));
    // Every step frees the cursor but the ground step, the hover's resume and the equipping.
    const bool frees = !(lesson == 1 && step == 7) && !(lesson == 2 && step == 3) && lesson != 6;
    if (frees) FreeTutorialCursor(false);
    // The landing step and lessons 2 to 4 take the hold off the craft's input; the others keep it.
    if (craft && ((lesson == 1 && step == 6) || (lesson >= 2 && lesson <= 4))) craft->Flight().SetHold(0);
    switch (lesson * 10 + (lesson == 1 && step <= 5 ? 1 : step))
    {
    case 11:
    case 17:
    case 23:
    case 32:
    case 71:
        // The hover's resume gets back the flight control that its setup took away; for the others
        // SetupStep has already turned it on.
        m_bFlightControl = 1;
        break;
    case 21:
        if (craft) craft->Landing().SetSteeringModeKeepingSkills(1);
        break;
    case 31:
        // Sidesteps made before play must not count towards the goal.
        m_bLeftSidestepDone = m_bRightSidestepDone = 0;
        break;
    case 41:
        m_bLeftRollDone = m_bRightRollDone = 0;
        break;
    case 51:
        StepCraft(t);
        m_bTargetHudAllowed = 1;
        m_bFlightControl = 1;
        break;
    case 52:
        StepCraft(t);
        break;
    case 101:
    case 102:
    case 103:
    case 104:
        // The target comes only now, not in the setup, so there is nothing to fight while the
        // instruction is read. Step 3 asks for the ground height.
        SummonTarget(kTutorialFinalTargets[step - 1], 1700.0f, 200.0f, step == 3);
        m_abHint[HINT_LBUTTON] = m_abHint[HINT_RBUTTON] = 1;
        break;
    default:
        break;
    }
    // Kept outside the switch because step 32 shares its case with steps that have no rolls to
    // forget.
    if (lesson == 3 && step == 2) m_bLeftRollDone = m_bRightRollDone = 0;
}

// Besides testing, this advances the hold and countdown timers and switches off finished hints, so
// it must run no more than once a frame. Only the rolls and the heavy weapon can set failed; the
// other steps wait without a limit.
bool CTutorial::TestStepGoal(float t, bool& failed)
{
    const CMyGear* craft = g_pMyGear;
    switch (m_nLesson * 10 + (m_nLesson == 1 && m_nStep <= 5 ? 1 : m_nStep))
    {
    case 11:
    {
        const D3DVECTOR& gate = kTutorialLessonOneGates[m_nStep - 1];
        // The step is done once its gate is no longer active; the gate is found by the exact
        // position that SetupStep activated.
        return IsGateActive(gate.x, gate.y, gate.z) == 0;
    }
    case 16:
        return craft && craft->GetUnitState() == kTutorialLandedState;
    case 17:
    {
        if (!craft) return false;
        const D3DXVECTOR3& at = craft->GetPosition();
        const float dx = at.x - kTutorialRunwayGate.x, dy = at.y - kTutorialRunwayGate.y, dz = at.z - kTutorialRunwayGate.z;
        // Height counts in the distance as well. The craft starts about 963 units away and has to
        // come within 80.
        return std::sqrt(dx * dx + dy * dy + dz * dz) < kTutorialGroundGoalRadius;
    }
    case 21:
        if (AppIsKeyDown(kTutorialSlowFlightKey))
        {
            if (g_pMyGear) g_pMyGear->Flight().UpdateThrottle(t, THROTTLE_BRAKE);
            m_fHoldTime += t;
            m_fCountdown -= t;
        }
        else
        {
            // Letting go of the key starts the hold again: 2 seconds, a release and 2 more seconds
            // do not reach the goal.
            m_fHoldTime = 0.0f;
            m_fCountdown = 3.0f;
        }
        return m_fHoldTime >= 3.0f;
    case 22:
        return craft && craft->Input().IsControlSuspended();
    case 23:
        // The reverse of the step before. The control must still be suspended when play begins, or
        // the step would succeed at once.
        return craft && !craft->Input().IsControlSuspended();
    case 31:
        if (m_bLeftSidestepDone) m_abHint[HINT_A] = 0;
        if (m_bRightSidestepDone) m_abHint[HINT_D] = 0;
        return m_bLeftSidestepDone && m_bRightSidestepDone;
    case 32:
        if (m_bLeftRollDone) m_abHint[HINT_A] = 0;
        if (m_bRightRollDone) m_abHint[HINT_D] = 0;
        // Checked before the time is taken off, so a roll completed on the last frame still wins.
        if (m_bLeftRollDone && m_bRightRollDone) return true;
        m_fCountdown -= t;
        failed = m_fCountdown <= 0.0f;
        return false;
    case 41:
        // The 5 seconds must be unbroken, since any frame without the booster sets the countdown
        // back to 5. The light weapon's firing time below works the same way.
        if (craft && craft->Flight().GetThrottle() == THROTTLE_BOOSTER)
            m_fCountdown -= t;
        else
            m_fCountdown = 5.0f;
        return m_fCountdown <= 0.0f;
    case 51:
        return craft && craft->Targeting().GetLockedTargetIndex() != 0;
    case 52:
        // Met as soon as nothing is locked, so the step depends on the lock carried over from the
        // step before.
        return craft && craft->Targeting().GetLockedTargetIndex() == 0;
    case 61:
        return TutorialGearWorn(kTutorialLightWeaponPosition) && TutorialGearWorn(kTutorialHeavyWeaponPosition);
    case 71:
        if (craft && craft->Input().IsFirePrimaryLatched())
        {
            m_bTargetHudAllowed = 0;
            m_fCountdown -= t;
        }
        else
            m_fCountdown = 5.0f;
        return m_fCountdown <= 0.0f;
    case 81:
        if (m_nHeavyWeaponShots > 2) return true;
        // The frame that brings the countdown to 0 or below only subtracts, and failure follows on
        // the next one. A third shot counted in between still wins.
        if (m_fCountdown > 0.0f)
            m_fCountdown -= t;
        else
            failed = true;
        return false;
    case 91:
        // Two of the five summoned targets are enough, and downing more at once also counts.
        return m_nTargetsDestroyed >= 2;
    case 101:
    case 102:
    case 103:
    case 104:
        return m_nTargetsDestroyed == 1;
    default:
        return false;
    }
}

void CTutorial::AfterStepSuccess()
{
    // The setups only switch hints on, so they are cleared here; otherwise this step's keys would
    // still show during the next.
    std::fill(std::begin(m_abHint), std::end(m_abHint), 0);
    const int lesson = m_nLesson, step = m_nStep;
    // The landing, ground, hover and roll steps drop their image and the craft's state timer.
    const bool settles = (lesson == 1 && step >= 6) || (lesson == 2 && step >= 2) || (lesson == 3 && step == 2);
    if (settles) m_nImageMode = 0;
    if (g_pMyGear && (settles || lesson == 3)) g_pMyGear->ResetStateTimers();
    if (lesson == 2 && step == 1)
    {
        StepCraft(0.0f);
        m_fCountdown = 0.0f;
    }
    if ((lesson == 3 && step == 2) || lesson == 5) m_bFlightControl = 0;
    if (lesson == 5) m_bTargetHudAllowed = 0;
    if (lesson == 6)
        if (IHudWindows* main = faces::Hud()) main->OpenInventory(1, 0);
}

// Takes one of three ways: the next step of this lesson, the end of the tutorial after the last
// lesson, or the first step of the next lesson.
void CTutorial::NextStep()
{
    if (m_nStep < kStepCount[m_nLesson])
    {
        ++m_nStep;
        SetPhase(PHASE_SETUP);
        m_nImageMode = 0;
        if (m_nLesson == 10) m_fCountdown = 0.0f;
        return;
    }
    if (m_nLesson == LESSON_COUNT)
    {
        Finish();
        return;
    }
    const int lesson = m_nLesson;
    StartLesson(lesson + 1, 1);
    // A refusal is recognised by the lesson number not having moved. The phase is left as it is,
    // so RunStep tries again on the next frame.
    if (m_nLesson == lesson) return; // refused: lesson 10 waits for the others
    // Tests the lesson just finished, not the new one, so it applies from the change from 5 to 6
    // onwards.
    if (lesson >= 5)
    {
        SetPhase(PHASE_SETUP);
        m_fCountdown = 0.0f;
        m_nImageMode = 0;
    }
}
