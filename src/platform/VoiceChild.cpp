/*
 * Runs one helper process over a socket pair and turns its byte stream into window messages.
 * StartVoiceChild spawns the program and passes its own end to AttachVoiceChannel, which makes the
 * record and installs Poll as a pump hook. Poll then gathers bytes, cuts them into frames and
 * sends each to the notify window. The channel ends either in CloseVoiceChild, at the caller's
 * wish, or in Drop, which also posts WM_VOICE_CHILD_GONE. Both take the record out of g_Child,
 * after which its handle is no longer found.
 */
#include "platform/VoiceChild.h"

#include "platform/ChildProgram.h"
#include "platform/PumpHooks.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
struct VOICE_CHILD
{
    int fd = -1;
    pid_t pid = 0; // 0 when the child is not ours to reap
    HWND notify = nullptr;
    std::vector<uint8_t> received; // bytes of a frame not yet whole
};

// One voice program at a time; its handle is the address of its record.
std::unique_ptr<VOICE_CHILD> g_Child;

HWND HandleOf(const VOICE_CHILD* child)
{
    return reinterpret_cast<HWND>(const_cast<VOICE_CHILD*>(child));
}

// Compares addresses without reading through the handle, so one whose record is already freed just
// yields null.
VOICE_CHILD* Find(HWND handle)
{
    return g_Child && HandleOf(g_Child.get()) == handle ? g_Child.get() : nullptr;
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size)
    {
        // A stream socket may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
        // write to a closed peer into an error instead of a SIGPIPE that would end the process.
        const ssize_t written = send(fd, bytes, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void Poll();

void Drop()
{
    // Emptying g_Child first makes the handle unknown at once. The record itself lives to the end
    // of this function, because its descriptor, pid and address are still needed below.
    std::unique_ptr<VOICE_CHILD> child = std::move(g_Child);
    orv::RemovePumpHook(Poll);
    if (!child) return;
    close(child->fd);
    if (child->pid > 0) waitpid(child->pid, nullptr, WNOHANG);
    PostMessage(child->notify, orv::WM_VOICE_CHILD_GONE, reinterpret_cast<WPARAM>(HandleOf(child.get())), 0);
}

// Hands over the whole frames that arrived; a closed channel or a bad frame drops the child.
void Poll()
{
    VOICE_CHILD* child = g_Child.get();
    if (!child) return;
    uint8_t buffer[512];
    for (;;)
    {
        pollfd ready{child->fd, POLLIN, 0};
        // The zero timeout keeps the message pump from waiting on a silent child.
        if (poll(&ready, 1, 0) <= 0) return;
        const ssize_t got = recv(child->fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got <= 0) return Drop();
        child->received.insert(child->received.end(), buffer, buffer + got);
        // One read may hold several frames or part of one. With a payload of 5 bytes a frame is
        // whole at 13; any bytes beyond that stay for the next round.
        while (child->received.size() >= 8)
        {
            uint32_t data = 0, size = 0;
            std::memcpy(&data, child->received.data(), 4);
            std::memcpy(&size, child->received.data() + 4, 4);
            // Checked before the payload is awaited, so a huge announced size cannot make the
            // buffer grow.
            if (size > orv::VOICE_PAYLOAD_MAX) return Drop();
            if (child->received.size() < 8 + size) break;
            // The payload gets its own copy because the handler may close the child, which frees
            // the record and its buffer.
            std::vector<uint8_t> payload(child->received.begin() + 8, child->received.begin() + 8 + size);
            child->received.erase(child->received.begin(), child->received.begin() + 8 + size);
            COPYDATASTRUCT copy{data, size, payload.empty() ? nullptr : payload.data()};
            const HWND handle = HandleOf(child);
            SendMessage(child->notify, WM_COPYDATA, reinterpret_cast<WPARAM>(handle), reinterpret_cast<LPARAM>(&copy));
            child = Find(handle); // the handler may have closed it
            if (!child) return;
        }
    }
}
} // namespace

namespace orv
{
HWND AttachVoiceChannel(int fd, HWND notifyWindow)
{
    // The earlier child is closed quietly: its notify window gets no WM_VOICE_CHILD_GONE.
    if (g_Child) CloseVoiceChild(HandleOf(g_Child.get()));
    g_Child = std::make_unique<VOICE_CHILD>();
    g_Child->fd = fd;
    g_Child->notify = notifyWindow;
    AddPumpHook(Poll);
    return HandleOf(g_Child.get());
}

HWND StartVoiceChild(const std::string& path, const std::vector<std::string>& arguments, HWND notifyWindow)
{
    // With a hook installed no channel exists, so the caller gets null even though the start was
    // passed on.
    if (HasChildProgramHook())
    {
        StartChildProgram(path, arguments);
        return nullptr;
    }
    if (access(path.c_str(), X_OK) != 0) return nullptr;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both ends are close-on-exec; the copy that dup2 makes under the agreed number is what
    // survives into the program.
    posix_spawn_file_actions_adddup2(&actions, ends[1], VOICE_CHANNEL_FD);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up the child's end, or its own copy would keep the channel open and the
    // child's exit would never show as a closed channel.
    close(ends[1]);
    if (failed)
    {
        close(ends[0]);
        return nullptr;
    }
    const HWND handle = AttachVoiceChannel(ends[0], notifyWindow);
    // Set only now because attaching creates a fresh record with pid 0.
    g_Child->pid = pid;
    return handle;
}

bool SendToVoiceChild(HWND child, uintptr_t data, const void* payload, uint32_t size)
{
    VOICE_CHILD* known = Find(child);
    if (!known || size > VOICE_PAYLOAD_MAX) return false;
    return WriteVoiceFrame(known->fd, static_cast<uint32_t>(data), payload, size);
}

void CloseVoiceChild(HWND child)
{
    // A second close, or one after Drop, ends here. No gone message follows a close, since the
    // caller asked for it.
    if (!Find(child)) return;
    RemovePumpHook(Poll);
    std::unique_ptr<VOICE_CHILD> closing = std::move(g_Child);
    close(closing->fd);
    if (closing->pid > 0) waitpid(closing->pid, nullptr, WNOHANG);
}

bool WriteVoiceFrame(int fd, uint32_t data, const void* payload, uint32_t size)
{
    if (size > VOICE_PAYLOAD_MAX) return false;
    // Header and payload go out from one buffer; the size check above is what keeps the copy
    // within it.
    uint8_t frame[8 + VOICE_PAYLOAD_MAX];
    std::memcpy(frame, &data, 4);
    std::memcpy(frame + 4, &size, 4);
    if (size) std::memcpy(frame + 8, payload, size);
    return WriteAll(fd, frame, 8 + size);
}

bool ReadVoiceFrame(int fd, uint32_t& data, std::vector<uint8_t>& payload)
{
    auto readAll = [fd](void* out, size_t size)
    {
        auto* bytes = static_cast<uint8_t*>(out);
        while (size)
        {
            const ssize_t got = recv(fd, bytes, size, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            bytes += got;
            size -= static_cast<size_t>(got);
        }
        return true;
    };
    uint32_t size = 0;
    // The size is checked before the resize, so the stream cannot dictate a large allocation. An
    // empty frame ends after its 8 header bytes.
    if (!readAll(&data, 4) || !readAll(&size, 4) || size > VOICE_PAYLOAD_MAX) return false;
    payload.resize(size);
    return size == 0 || readAll(payload.data(), size);
}
} // namespace orv
