// The stand-in voice program: started by the client with its channel on descriptor 3.
#include "platform/VoiceChild.h"
#include "voicestandin/VoiceStandIn.h"

int main()
{
    return RunVoiceStandIn(orv::VOICE_CHANNEL_FD);
}
