// The mission master's sounds in the running client: it opens with sound 80 and closes with 88
// only when its caller asks for them. Closing every window with the master already closed is
// silent, the master a finished quest of end type 0 brings up comes without a sound, and the
// menu's mission button opens and closes it with its sounds.
#include "app/WholeClientFixture.h"

#include "data/QuestManager.h"
#include "engine/SoundManager.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/hud/GameMain.h"
#include "windows/missions/MissionWindow.h"
#include "windows/missions/MissionWindows.h"

namespace
{
constexpr int32_t kOpenSound = 80, kCloseSound = 88;
constexpr int32_t kDeliveryQuest = 90;

bool MasterShown()
{
    const CMissionWindow* missions = CMissionWindows::Bound() ? CMissionWindows::Bound()->GetMissionWindow() : nullptr;
    return missions && missions->IsMasterShown();
}

// A sound has been played once it has its set of buffers.
bool Played(CPictureApplication& app, int32_t sound)
{
    return app.GetSoundManager() && app.GetSoundManager()->FindSoundSet(sound) != nullptr;
}
} // namespace

class MissionMasterSoundRun : public WholeClient
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
        unsetenv("ORV_DEVICE");
    }
};

TEST_F(MissionMasterSoundRun, TheMasterSoundsOnlyWhenItsCallerAsks)
{
    bool silentBefore = false, closingAllSounded = true, questSounded = true, toggleOpenSounded = false,
         toggleCloseSounded = false;
    size_t done = 0;
    const int result = Play(
        {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
         Until([](CPictureApplication& app) { return FieldSettled(app) && g_pGameMain; }),
         Do(
             [&](CPictureApplication& app)
             {
                 FreezeGameTime();
                 silentBefore = !Played(app, kOpenSound) && !Played(app, kCloseSound) && !MasterShown();
                 g_pGameMain->CloseAllWindows();
             }),
         Frames(2),
         Do(
             [&](CPictureApplication& app)
             {
                 closingAllSounded = Played(app, kCloseSound);
                 // A quest of end type 0 in progress, which the server reports done.
                 g_pQuestManager->CompileQuestTexts(
                     {"# no shared definitions\n",
                      "quest(90) { BASIC_INFO { QUEST_INDEX = 90; QUEST_NAME = '送信'; QUEST_KIND = 0; }; };\n"});
                 CHARACTER_QUEST running{};
                 running.QuestIndex = kDeliveryQuest;
                 running.QuestState = QUEST_STATE_IN_PROGRESS;
                 g_pQuestManager->AddCharacterQuest(running);
                 orv::ByteWriter message;
                 message.write(T_FC_QUEST_REQUEST_SUCCESS_RESULT).write(kDeliveryQuest).write(uint32_t{1});
                 message.pad(4).write(int32_t{0}).write(uint8_t{0}).pad(3).write(uint32_t{0});
                 server->SendPacket(ServerChannel::Field, message.release());
             }),
         Until([](CPictureApplication&) { return g_pQuestManager->IsQuestCompleted(kDeliveryQuest); }),
         Do(
             [&](CPictureApplication& app)
             {
                 questSounded = Played(app, kOpenSound);
                 faces::Missions()->ToggleMissionMaster(); // the menu's mission button
             }),
         Until([](CPictureApplication&) { return MasterShown(); }),
         Do(
             [&](CPictureApplication& app)
             {
                 toggleOpenSounded = Played(app, kOpenSound);
                 faces::Missions()->ToggleMissionMaster();
             }),
         Until([](CPictureApplication&) { return !MasterShown(); }),
         Do([&](CPictureApplication& app) { toggleCloseSounded = Played(app, kCloseSound); })},
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(silentBefore);
    EXPECT_FALSE(closingAllSounded) << "no sound 88 for a master that was closed";
    EXPECT_FALSE(questSounded) << "the finished quest opens the master without sound 80";
    EXPECT_TRUE(toggleOpenSounded) << "the menu's mission button opens it with sound 80";
    EXPECT_TRUE(toggleCloseSounded) << "and closes it with sound 88";
}
