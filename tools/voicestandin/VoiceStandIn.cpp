/*
 * Sends one window notice, then reads a frame at a time and answers from its command code alone,
 * remembering nothing between requests.
 */
#include "voicestandin/VoiceStandIn.h"

#include "net/VoiceProtocol.h"
#include "platform/VoiceChild.h"

#include <vector>

using namespace voice;

namespace
{
bool Notify(int channel, uint8_t code, uint8_t subCode = 0, int16_t value = 0)
{
    // The whole notice fits in the packed 32-bit word, so the frame carries no payload.
    return orv::WriteVoiceFrame(channel, static_cast<uint32_t>(PackVoiceData(code, subCode, value)), nullptr, 0);
}
} // namespace

int RunVoiceStandIn(int channel)
{
    if (!Notify(channel, kNotifyWindow)) return 1;
    uint32_t data = 0;
    std::vector<uint8_t> payload;
    while (orv::ReadVoiceFrame(channel, data, payload))
    {
        switch (VoiceCode(data))
        {
        case kCommandQuit: return 0;
        case kCommandSetUp: Notify(channel, kNotifyReady); break;
        case kCommandConnect: Notify(channel, kNotifyStatus, kOneToOne, 3); break; // the call runs
        // Both kinds of group get the same notice, so the reply does not tell which was opened.
        case kCommandOpenFormation:
        case kCommandOpenGuild: Notify(channel, kNotifyGroupOpened); break;
        case 0xA2:
        case 0xA3: Notify(channel, kNotifyGroupJoined); break;
        default: break; // hang-ups, push-to-talk and volume need no answer
        }
    }
    // A read that returns false ends the loop with status 0, just as quit does.
    return 0;
}
