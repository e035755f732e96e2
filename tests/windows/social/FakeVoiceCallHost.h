/*
 * Plays the game's side of a voice call for the control under test. The call state is the one
 * value that goes both ways: what the control sets is what it reads back, so a sequence of steps
 * can run through. The other setters leave their last value for the test, and commands, boxes,
 * volumes and cleared marks are collected in lists.
 */
#pragma once
// A voice-call host for tests: the call state, the volume, the formation's leader mode and the
// guild's commander are fields the test sets; what the control asks for is recorded in order.

#include "windows/social/VoiceOptionsPanel.h"

#include <string>
#include <vector>

class CFakeVoiceCallHost : public IVoiceCallHost
{
public:
    int VoiceCallState() const override { return callState; }
    // Sets the state and the pending mark together, while SetVoiceCallState changes the state and
    // leaves the pending mark as it was.
    void SetVoiceCall(int state, int isPending) override
    {
        callState = state;
        pending = isPending;
    }
    void SetVoiceCallState(int state) override { callState = state; }
    void SetVoiceGroupKind(int kind) override { groupKind = kind; }
    uint32_t VoiceCallNumber() const override { return callNumber; }
    void SendVoiceProgramCommand(uint8_t command, uint8_t subKind) override
    {
        // Packs both bytes into one number, the command in the low byte and the sub kind above it:
        // command 5 with sub kind 2 gives 5 | 512 = 517.
        commands.push_back(command | subKind << 8);
    }
    void OpenCallBox(const char* text, int type, int seconds) override
    {
        // boxes and boxSeconds are filled in step, so equal indices belong to the same box.
        boxes.push_back({type, text});
        boxSeconds.push_back(seconds);
    }
    int VoiceVolume() const override { return volume; }
    // Leaves `volume` unchanged, so VoiceVolume() goes on giving the test's value after a send.
    void SendVoiceVolume(int value) override { sentVolumes.push_back(value); }
    void SetInterfaceVoiceMode(int mode) override { interfaceMode = mode; }
    void SetVoiceChatActive(int on) override { voiceActive = on; }
    void SetFormationCall(bool on) override { formationCall = on; }
    int FormationLeaderVoiceMode() const override { return leaderVoiceMode; }
    // Shares its list with the guild's marks, so the order of the two clearings can be checked.
    void ClearFormationVoiceMarks() override { marksCleared.push_back("formation"); }
    void SetGuildCall(bool on) override { guildCall = on; }
    bool IsGuildCommanderInCall() const override { return commanderInCall; }
    void ClearGuildVoiceMarks() override { marksCleared.push_back("guild"); }
    int LastSeenHasGuild() const override { return hasGuild; }
    void BringToFront() override { ++raised; }

    int callState = 0;
    int pending = 0;
    int groupKind = 0;
    uint32_t callNumber = 0;
    int volume = 100;
    int interfaceMode = 0;
    int voiceActive = 1;
    // Has no getter in this class; CFakeChatHost reads it, and guildCall likewise, to answer its
    // own flag queries.
    bool formationCall = false;
    int leaderVoiceMode = 201;
    bool guildCall = false;
    bool commanderInCall = false;
    int hasGuild = 1;
    int raised = 0;
    std::vector<uint32_t> commands;
    std::vector<std::pair<int, std::string>> boxes;
    std::vector<int> boxSeconds;
    std::vector<int> sentVolumes;
    std::vector<std::string> marksCleared;
};
