/*
 * Exercises the platform layer's system services against the real operating system: a lock tried
 * from forked processes, debug lines received on a Unix datagram socket, message boxes caught by a
 * hook or on stderr, GBK and UTF-8 conversion, and a critical section contested by a second
 * thread. The lock, the hook and the environment belong to the whole process, so the tests that
 * set them also undo them.
 */
#include "platform/CriticalSection.h"
#include "platform/DebugOut.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"

#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Whether a fresh process can take the lock; the answer is the child's exit code.
bool OtherProcessCanTake(const std::string& name)
{
    // The child exits with 1 when it got the lock and 0 when it did not. _exit skips the exit
    // handlers and buffered output copied from the test process. A child that crashes fails
    // WIFEXITED and counts as not having taken it.
    pid_t child = fork();
    if (child == 0) _exit(orv::AcquireSingleInstanceLock(name) ? 1 : 0);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}
} // namespace

TEST(SingleInstanceLock, ASecondProcessCannotTakeItWhileHeld)
{
    // The process id keeps test runs going on at the same time from competing for one name.
    std::string name = "OrvTest_" + std::to_string(getpid());
    ASSERT_TRUE(orv::AcquireSingleInstanceLock(name));
    EXPECT_TRUE(orv::AcquireSingleInstanceLock(name)) << "the holder may ask again";
    // The child is a forked copy of the holder, memory included, and must still be refused.
    EXPECT_FALSE(OtherProcessCanTake(name));
    orv::ReleaseSingleInstanceLock();
    EXPECT_TRUE(OtherProcessCanTake(name));
    EXPECT_FALSE(orv::AcquireSingleInstanceLock("../escape")) << "the name is a file name, never a path";
}

// A datagram socket keeps message borders, so each recv returns exactly one debug line and its
// length can be checked.
TEST(DebugOut, TheViewerGetsAtMost1023CharactersWithTheirTerminatingZero)
{
    ScratchDir dir;
    const std::string path = (dir.path() / "viewer.sock").string();
    ScopedEnv viewer("ORV_DEBUG_SOCKET", path.c_str());
    const int listener = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    // The socket must be bound before the first DbgOut, or the line would have no receiver.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const timeval patience{5, 0}; // a lost line fails the test instead of hanging it
    setsockopt(listener, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));

    const struct
    {
        std::string text;
        std::string sent;
    } cases[] = {
        {"Pre[A] Lock[B]", std::string("Pre[A] Lock[B]") + '\0'},
        {std::string(3000, 'x'), std::string(1023, 'x') + '\0'},
    };
    // The 3000 characters are cut to 1023 and a zero, 1024 bytes in all. The 4096-byte buffer
    // would also hold the uncut line, so a missing cut shows up as a difference.
    for (const auto& c : cases)
    {
        DbgOut("%s", c.text.c_str());
        char received[4096];
        const ssize_t length = recv(listener, received, sizeof(received), 0);
        ASSERT_GT(length, 0);
        // Building the string from the received length keeps the terminating zero in the
        // comparison.
        EXPECT_EQ(std::string(received, static_cast<size_t>(length)), c.sent);
    }
    close(listener);
}

TEST(MessageBox, GoesToTheHookOrToStderrWithoutADisplay)
{
    std::string text, caption;
    UINT type = 0;
    // The hook writes to this test's locals by reference, so it must be removed before they go out
    // of scope.
    orv::SetMessageBoxHook(
        [&](std::string_view t, std::string_view c, UINT kind)
        {
            text = t;
            caption = c;
            type = kind;
            return IDOK;
        });
    EXPECT_EQ(MessageBox(nullptr, "Not enough memory.", "Orvonline", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(text, "Not enough memory.");
    EXPECT_EQ(caption, "Orvonline");
    // MB_OK is zero, so only the icon flag is left in the type.
    EXPECT_EQ(type, MB_ICONERROR);

    // An empty hook sends the next box down the stderr route.
    orv::SetMessageBoxHook({});
    testing::internal::CaptureStderr();
    // GBK in, UTF-8 out: "你好"
    EXPECT_EQ(MessageBox(nullptr, "\xC4\xE3\xBA\xC3", "Orvonline", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Orvonline: \xE4\xBD\xA0\xE5\xA5\xBD\n");
}

TEST(TextCodec, GbkAndUtf8RoundTrip)
{
    // Five characters of two bytes in GBK take three bytes each in UTF-8, so 14 bytes become 19
    // and back.
    const std::string gbk = "Orv \xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7"; // "Orv 你好，世界"
    const std::string utf8 = "Orv \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C";
    EXPECT_EQ(orv::GbkToUtf8(gbk), utf8);
    EXPECT_EQ(orv::Utf8ToGbk(utf8), gbk);
    EXPECT_EQ(orv::GbkToUtf8(""), "");
}

TEST(TextCodec, BadInputBecomesQuestionMarks)
{
    struct Case
    {
        std::string input;
        bool fromGbk;
        std::string expected;
    };
    // A cut-off or unknown character becomes one question mark, even when several of its bytes are
    // present, and the ASCII after it survives. The literals are split where a following letter
    // would be read as part of the hex escape.
    const Case cases[] = {
        {"a\xC4", true, "a?"}, // lead byte cut off at the end
        {"\xFF"
         "b",
         true, "?b"},               // never a GBK byte
        {"x\xE4\xBD", false, "x?"}, // UTF-8 cut off
        {"\xC3\x28"
         "z",
         false, "?(z"},                     // broken UTF-8 sequence
        {"\xF0\x9F\x98\x80!", false, "?!"}, // an emoji GBK cannot hold
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fromGbk ? orv::GbkToUtf8(c.input) : orv::Utf8ToGbk(c.input), c.expected);
}

TEST(TextCodec, CharNextAndPrevStepOverDoubleByteCharacters)
{
    // The double-byte character fills offsets 1 and 2, b is at 3 and the terminator at 4.
    const char text[] = "a\xC4\xE3"
                        "b";
    EXPECT_EQ(CharNextA(text), text + 1);
    EXPECT_EQ(CharNextA(text + 1), text + 3);
    EXPECT_EQ(CharNextA(text + 4), text + 4) << "stays on the terminator";
    // Stepping back takes the string's start as well, since a byte alone does not tell whether it
    // is a trail byte: from 3 it must land on 1, not 2.
    EXPECT_EQ(CharPrevA(text, text + 3), text + 1);
    EXPECT_EQ(CharPrevA(text, text + 1), text);
    EXPECT_EQ(CharPrevA(text, text), text);
    const char cut[] = "\xC4";
    EXPECT_EQ(CharNextA(cut), cut + 1) << "a lead byte before the terminator is one byte";
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    {
        // A second entry by the same thread, which would hang here if the section were not
        // recursive.
        orv::CriticalSectionLock again(section);
        // Starts as true, so the test passes only if the other thread really ran and was refused.
        std::atomic<bool> otherGotIt{true};
        std::thread other(
            [&]
            {
                otherGotIt = TryEnterCriticalSection(&section);
                if (otherGotIt) LeaveCriticalSection(&section);
            });
        // Joined while both entries are still held, so the attempt cannot fall after the release.
        other.join();
        EXPECT_FALSE(otherGotIt);
    }
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
    EXPECT_NE(GetCurrentThreadId(), 0u);
}
