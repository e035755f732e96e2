// The small services of the application: screen places, the chat filter over coloured text, the
// use-item effects and the war-point messages.
#include "ClientTestSupport.h"

#include "app/ChatTextFilter.h"
#include "app/WarPointGain.h"
#include "core/WordFilter.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "core/SceneNode.h"
#include "handlers/ServerHandlers.h"
#include "handlers/TradeHandlers.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/NullBackend.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "support/EffectFixture.h"
#include "support/FakeWindows.h"
#include "support/SceneNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

TEST(ClientServices, ScreenPlacesEffectsAndFilterOfARunningClient)
{
    ClientEnvironment environment;
    // Effect sets for the use-item effect and the world effect, each showing one sprite.
    orv::test::EffectFixture effects;
    effects.AddPart("99000001", EFFECT_KIND_SPRITE, effectwriter::MakeSprite("", 4, 1.0f));
    effectwriter::CConditionSetWriter sprite;
    sprite.AddGroup(2);
    sprite.AddEntry(EFFECT_KIND_SPRITE, "99000001.eff");
    effects.AddSet("07813010", sprite);
    effects.AddSet("01100040", sprite);
    effects.WriteInto(orv::ContentDir());
    auto app = std::make_unique<CTestApplication>();
    ASSERT_EQ(app->Create(), S_OK);

    // The look-at point lies at the screen centre, at the eye's distance in depth.
    g_pCamera->m_D3DCamera.SetViewParams(D3DXVECTOR3(10.0f, 50.0f, -90.0f), D3DXVECTOR3(10.0f, 50.0f, 10.0f),
                                         D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    g_pCamera->m_D3DCamera.SetProjParams(1.0471976f, 4.0f / 3.0f, 1.0f, 100000.0f);
    int x = -1, y = -1, depth = -1;
    app->WorldToScreen(10.0f, 50.0f, 10.0f, 1024, 768, x, y, depth);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
    EXPECT_EQ(depth, 100);
    // Up in the world is up on the screen, right is right.
    app->WorldToScreen(20.0f, 60.0f, 10.0f, 1024, 768, x, y, depth);
    EXPECT_GT(x, 512);
    EXPECT_LT(y, 384);
    const D3DVECTOR view = app->GetCameraViewDirection();
    EXPECT_FLOAT_EQ(view.z, 1.0f);
    EXPECT_FLOAT_EQ(CClientApplication::Distance2D(0.0f, 0.0f, 3.0f, 4.0f), 5.0f);

    // Only the listed use items show an effect; its instance follows the own craft.
    CSceneNode* worldEffects = app->GetWorldEffectNode();
    ASSERT_NE(worldEffects, nullptr);
    const int before = CountChildren(worldEffects);
    app->PlayItemUseEffect(7004825);
    app->PlayItemUseEffect(7004880);
    EXPECT_EQ(CountChildren(worldEffects), before);
    app->PlayItemUseEffect(7004840);
    ASSERT_EQ(CountChildren(worldEffects), before + 1);
    const auto* shown = static_cast<const CEffectInstance*>(worldEffects->m_pChild);
    EXPECT_EQ(shown->GetEffectNumber(), 7813010);
    EXPECT_EQ(shown->m_pParent, g_pMyGear);
    ASSERT_TRUE(shown->IsValid());
    EXPECT_TRUE(shown->GetEffectSet()->IsAnyGroupRunning());

    // A world effect stands at its point facing along the first three values with the last three
    // as up; a number without an effect set is dropped; clearing ends all.
    const float values[6] = {0, 0, 2, 0, 3, 0};
    app->AddWorldEffect(1100040, 1.0f, 2.0f, 3.0f, values);
    app->AddWorldEffect(0, 1.0f, 2.0f, 3.0f, values);
    ASSERT_EQ(CountChildren(worldEffects), before + 2);
    const auto* placed = static_cast<const CEffectInstance*>(worldEffects->m_pChild);
    EXPECT_EQ(placed->GetPosition(), D3DXVECTOR3(1.0f, 2.0f, 3.0f));
    const D3DXMATRIX& world = placed->GetWorldMatrix();
    EXPECT_NEAR(world._22, 1.0f, 1e-5f) << "the up vector is normalised into the second row";
    EXPECT_NEAR(std::abs(world._33), 1.0f, 1e-5f) << "the facing lies along z";
    EXPECT_EQ(world._41, 1.0f);
    app->ClearWorldEffects();
    for (const CSceneNode* child = worldEffects->m_pChild; child; child = child->m_pNext)
        EXPECT_EQ(child->m_bAlive, 0);

    // Without the chat filter option the text stays as it is.
    char text[] = "\\r坏话\\r ok";
    int pos = -1, length = -1;
    app->FilterChatText(text, pos, length);
    EXPECT_STREQ(text, "\\r坏话\\r ok");
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(length, 0);

    SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
}

TEST(ClientServices, ColouredChatTextIsMaskedAndStrippedOnlyOnAMatch)
{
    CWordFilter filter;
    filter.AddWord("坏话");
    filter.AddWord("BAD");
    struct Case
    {
        const char* Text;
        const char* Expected;
        int Pos;
        int Length;
    };
    const Case cases[] = {
        {"hi \\r坏话\\r!", "hi ****!", 3, 4},
        {"\\ybad\\y, \\gbad", "***, ***", 0, 3},
        {"\\rclean\\r text", "\\rclean\\r text", 0, 0},
        // A backslash before another letter goes too; the letter stays.
        {"a\\zbad", "az***", 2, 3},
        // The second byte of a double-byte character may be a backslash; it is not a code.
        {"\x95\\rbad", "\x95\\r***", 3, 3},
    };
    for (const Case& c : cases)
    {
        char text[CHAT_FILTER_TEXT_SIZE];
        std::strcpy(text, c.Text);
        int pos = -1, length = -1;
        FilterColoredChatText(filter, text, pos, length);
        EXPECT_STREQ(text, c.Expected) << c.Text;
        EXPECT_EQ(pos, c.Pos) << c.Text;
        EXPECT_EQ(length, c.Length) << c.Text;
    }

    // Too long for the work text once uncoloured: left alone.
    std::string longText = "bad" + std::string(250, 'x');
    std::vector<char> buffer(longText.begin(), longText.end());
    buffer.push_back('\0');
    int pos = -1, length = -1;
    FilterColoredChatText(filter, buffer.data(), pos, length);
    EXPECT_EQ(std::string(buffer.data()), longText);
    EXPECT_EQ(length, 0);
}

TEST(ClientServices, WarPointGainTexts)
{
    EXPECT_EQ(FormatWarPointGain('!', 100, 12445), "\\y个人战斗中贡献获得[12,345]SPI。");
    EXPECT_EQ(FormatWarPointGain('"', 0, 7), "\\y领袖战争中贡献获得[7]SPI。");
    EXPECT_EQ(FormatWarPointGain('!', 50, 50), "");
    EXPECT_EQ(FormatWarPointGain('!', 60, 50), "");
    EXPECT_EQ(FormatWarPointGain('#', 0, 5), "");
}

TEST(ClientServices, InputMethodOverlayLines)
{
    ClientEnvironment environment;
    auto app = std::make_unique<CTestApplication>();
    ASSERT_EQ(app->Create(), S_OK);
    ASSERT_NE(app->GetImeFont(11), nullptr);
    std::optional<CFakeWindows> windows{std::in_place};
    g_nTextInputOwner = 0;

    // Twelve candidates give eleven lines, each 15 higher with its own font over its own strip.
    g_ImeContext.m_Candidates.clear();
    for (int i = 0; i < 12; ++i) g_ImeContext.m_Candidates.push_back(i == 0 ? "甲" : "x");
    EXPECT_EQ(app->DrawImeCandidates(200, 500), 0);
    const CTextureFont& first = *app->GetImeFont(0);
    EXPECT_EQ(first.GetLastY(), 497);
    EXPECT_EQ(first.GetLastX(), 200);
    EXPECT_EQ(first.GetLastColor(), 0xDEDEDEu);
    EXPECT_STREQ(first.GetText(), "1. 甲");
    const CTextureFont& last = *app->GetImeFont(10);
    EXPECT_EQ(last.GetLastY(), 497 - 150);
    EXPECT_STREQ(last.GetText(), "11. x");
    EXPECT_STREQ(app->GetImeFont(11)->GetText(), "");
    std::vector<FACE_CALL> gauges = TakeFaceCalls();
    std::erase_if(gauges, [](const FACE_CALL& call) { return call.name != "IHudWindows::SetGaugePosition"; });
    ASSERT_EQ(gauges.size(), 11u);
    EXPECT_EQ(gauges.back().args.at(1), "347");
    EXPECT_EQ(gauges.back().args.at(2), "26"); // "11. x": 5 characters, less one, 6.5 each

    // A reading text is drawn alone with the eleventh font.
    auto* backend = dynamic_cast<orv::NullBackend*>(&static_cast<orv::Device*>(app->GetDevice())->Backend());
    ASSERT_NE(backend, nullptr);
    app->SetImeReading("pin", 3);
    backend->draws.clear();
    EXPECT_EQ(app->DrawImeCandidates(200, 500), 1);
    EXPECT_EQ(backend->draws.size(), 1u);
    EXPECT_STREQ(app->GetImeFont(10)->GetText(), "pin");
    EXPECT_EQ(app->GetImeFont(10)->GetLastY(), 497);
    app->SetImeReading(std::string(256, 'a').c_str(), 256); // too long: the old one stays
    app->DrawImeCandidates(0, 0);
    EXPECT_STREQ(app->GetImeFont(10)->GetText(), "pin");

    // The language name shows for 30 s of frame time.
    const D3DSURFACE_DESC& buffer = app->GetBackBufferDesc();
    app->SetImeLanguageName("拼音", 4);
    app->UpdateFrameTime();
    orv::AdvanceClock(1000);
    app->UpdateFrameTime();
    backend->draws.clear();
    app->DrawImeLanguageName();
    ASSERT_EQ(backend->draws.size(), 1u);
    EXPECT_STREQ(app->GetImeFont(11)->GetText(), "拼音");
    EXPECT_EQ(app->GetImeFont(11)->GetLastX(), static_cast<int>(buffer.Width) / 2 - 101);
    EXPECT_EQ(app->GetImeFont(11)->GetLastY(), static_cast<int>(buffer.Height) - 70);
    orv::AdvanceClock(29000);
    app->UpdateFrameTime();
    app->DrawImeLanguageName();
    EXPECT_EQ(backend->draws.size(), 1u);

    // Clearing the chat input cancels the composition and empties the typed texts.
    g_ImeContext.m_strComposition = "ni";
    g_ImeContext.m_strTypedText = "ab";
    g_ImeContext.m_bComposing = TRUE;
    g_ImeContext.m_Candidates = {"你"};
    std::strcpy(app->GetTextInput().m_szBuffer, "hello");
    app->GetTextInput().m_nLength = 5;
    app->ClearChatInput();
    EXPECT_FALSE(g_ImeContext.m_bComposing);
    EXPECT_EQ(g_ImeContext.m_strComposition, "");
    EXPECT_EQ(g_ImeContext.m_strTypedText, "");
    EXPECT_STREQ(app->GetTextInput().m_szBuffer, "");
    EXPECT_EQ(app->GetTextInput().m_nLength, 0);
    EXPECT_TRUE(g_ImeContext.m_Candidates.empty());
    // With nothing typed a composition just starting is left alone.
    g_ImeContext.m_bComposing = TRUE;
    app->ClearChatInput();
    EXPECT_TRUE(g_ImeContext.m_bComposing);

    // The fakes hand the application's windows back before the close deletes them.
    windows.reset();
    SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
}

TEST(ClientServices, SwitchesAndTheRunningQuestOfAClient)
{
    ClientEnvironment environment;
    auto app = std::make_unique<CTestApplication>();
    ASSERT_EQ(app->Create(), S_OK);
    std::optional<CFakeWindows> windows{std::in_place};

    windows->social.communityWindowFace = nullptr;
    EXPECT_FALSE(app->IsSubWindowMode1()) << "no community window";
    windows->social.communityWindowFace = &windows->social.communityWindow;
    SetFaceAnswer("ICommunityWindow::GetOwnGuildRank", 0);
    EXPECT_FALSE(app->IsSubWindowMode1());
    SetFaceAnswer("ICommunityWindow::GetOwnGuildRank", 1);
    EXPECT_TRUE(app->IsSubWindowMode1());

    const uint8_t notify[] = {0x78, 0x56, 0x34, 0x12, 0xFF};
    app->GetHandlers().Trade().FieldSocketTradeOkTradeNotify(T_FC_TRADE_OK_TRADE_NOTIFY, notify,
                                                             3); // too short
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "ITradeWindow::OnTradeConfirmed"), 0);
    app->GetHandlers().Trade().FieldSocketTradeOkTradeNotify(T_FC_TRADE_OK_TRADE_NOTIFY, notify,
                                                             sizeof(notify));
    const std::string confirmed = "ITradeWindow::OnTradeConfirmed(" + std::to_string(0x12345678u) + ")";
    EXPECT_EQ(TakeFaceCallTexts(), std::vector<std::string>{confirmed});

    ASSERT_NE(g_pMyGear, nullptr);
    EXPECT_FALSE(app->HasOwnLeaderFlag());
    g_pMyGear->Pilot().Record().Race = RACE_LEADER;
    EXPECT_TRUE(app->HasOwnLeaderFlag());
    g_pMyGear->SetPosition(D3DVECTOR{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(app->GetPlayerPosition().z, 3.0f);
    ASSERT_NE(g_pCityPilot, nullptr);
    g_pCityPilot->m_vPos = D3DVECTOR{7.0f, 8.0f, 9.0f};
    app->SetCityMode(TRUE);
    EXPECT_EQ(app->GetPlayerPosition().z, 9.0f);
    app->SetCityMode(FALSE);
    EXPECT_FALSE(app->IsEventBonusOn());
    app->SetEventBonus(2);
    EXPECT_TRUE(app->IsEventBonusOn());

    // The running quest counts once the pilot stands on its map; the fallback is asked otherwise.
    ASSERT_NE(g_pQuestManager, nullptr);
    g_pQuestManager->CompileQuestTexts({"\n", "quest(77) { BASIC_INFO { QUEST_INDEX = 77; }; COMPLETION_REQ "
                                              "{ C_REQ_MEET_MAP_AREA = AREA 3001; }; };\n"});
    CHARACTER_QUEST running{};
    running.QuestIndex = 77;
    running.QuestState = QUEST_STATE_IN_PROGRESS;
    g_pQuestManager->AddCharacterQuest(running);
    EXPECT_EQ(app->FindCompletableQuest(0), nullptr);
    g_pMyGear->Pilot().Record().MapIndex = 3001;
    const CQuestInfo* quest = app->FindCompletableQuest(0);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->QUEST_INDEX, 77);

    // The fakes hand the application's windows back before the close deletes them: bound again
    // afterwards, they would be left bound to the next test once gone.
    windows.reset();
    SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
}
