#pragma once
// The voice program: a child process steered through a private channel (one end of a socket
// pair, its descriptor 3) instead of window messages between programs. Each message is a frame of
// the packed number, the payload size and the payload, in both directions. What the child sends
// arrives as WM_COPYDATA at the notify window with the child's handle as wParam, so that nothing
// but the channel can claim to be the voice program; when the child goes, the notify window gets
// WM_VOICE_CHILD_GONE with that handle.

#include "platform/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv
{
constexpr UINT WM_VOICE_CHILD_GONE = WM_USER + 0x70;
// The largest payload either side may send; a bigger frame ends the channel.
constexpr uint32_t VOICE_PAYLOAD_MAX = 256;
// The descriptor on which the child finds its end of the channel.
constexpr int VOICE_CHANNEL_FD = 3;

// Starts the program with the arguments (never through a shell); null when it cannot start.
HWND StartVoiceChild(const std::string& path, const std::vector<std::string>& arguments, HWND notifyWindow);
// Takes a channel end whose peer is already running (tests fork their own child).
HWND AttachVoiceChannel(int fd, HWND notifyWindow);
// False when the child is unknown or gone, or the payload too big.
bool SendToVoiceChild(HWND child, uintptr_t data, const void* payload, uint32_t size);
// Closes the channel; the child sees its end close.
void CloseVoiceChild(HWND child);

// One frame on a channel descriptor (also the stand-in voice program's side): false on a broken
// channel or a payload over the limit.
bool WriteVoiceFrame(int fd, uint32_t data, const void* payload, uint32_t size);
// Blocks for the next frame; false when the channel closed or sent a bad frame.
bool ReadVoiceFrame(int fd, uint32_t& data, std::vector<uint8_t>& payload);
} // namespace orv
