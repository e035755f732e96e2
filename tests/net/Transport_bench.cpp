// A recorded stream of mixed field messages through reassembly, deciphering, splitting and
// queueing, beside a plain copy of the same bytes in the same reads.
#include "core/Settings.h"
#include "net/FieldWinSocket.h"
#include "net/MessageTypes.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// 4 << 20 is 4,194,304 bytes. It is a lower bound: the stream grows by whole packets until it
// reaches this size, and then gets one more.
constexpr size_t kStreamBytes = 4 << 20;
constexpr int kReadSize = SIZE_MAX_PACKET;

// Builds one message, the type low byte first and then a body of one repeated byte.
std::vector<uint8_t> Message(uint16_t type, size_t bodyLength, uint8_t fill)
{
    std::vector<uint8_t> message(2 + bodyLength, fill);
    message[0] = static_cast<uint8_t>(type);
    message[1] = static_cast<uint8_t>(type >> 8);
    return message;
}

// What a field server sends in play: moves, attacks, state changes, chat and lists.
std::vector<std::vector<uint8_t>> MessageMix()
{
    std::vector<std::vector<uint8_t>> mix = {
        Message(T_FC_MOVE_OK, 22, 1),
        Message(T_FC_MONSTER_MOVE_OK, 16, 2),
        Message(T_FC_BATTLE_ATTACK_OK, 40, 3),
        Message(T_FC_CHARACTER_CHANGE_CURRENTHP, 8, 4),
        Message(T_FC_STORE_INSERT_ITEM, 104, 5),
        Message(T_FC_MONSTER_HIDE, 2, 6),
        Message(T_FC_INFO_GET_ITEM_INFO_OK, 232, 7),
    };
    std::vector<uint8_t> chat = Message(T_FC_CHAT_MAP, 21 + 40, 'a');
    // Offset 20 in the body, after the two type bytes, holds the text length. It must agree with
    // the 40 characters added to the 21 fixed bytes above.
    chat[2 + 20] = 40;
    mix.push_back(chat);
    std::vector<uint8_t> list = Message(T_FC_CITY_GET_BUILDING_LIST_OK, 4 + 8 * 12, 0);
    // The count of 12 matches the twelve 8-byte entries that the body was sized for.
    list[2] = 12;
    mix.push_back(list);
    return mix;
}

// Built on the first call and shared by both benchmarks, so they work on identical bytes and the
// encoding is done only once.
const std::vector<uint8_t>& RecordedStream()
{
    static const std::vector<uint8_t> stream = []
    {
        const PACKET_KEY& key = GetClientSettings().packetKey;
        std::vector<std::vector<uint8_t>> mix = MessageMix();
        std::vector<uint8_t> all, body;
        uint8_t sequence = 10;
        size_t next = 0;
        // Enciphers the collected messages as one packet, appends it to the stream and moves on to
        // the next sequence byte. The stream length takes the place of a clock tick, which varies
        // the input to the key offset but keeps the stream the same from run to run.
        auto flush = [&]
        {
            PACKET_RECORD record;
            EncodePacket(record, body.data(), static_cast<int>(body.size()), 1, sequence,
                         KeyOffsetForTick(static_cast<uint32_t>(all.size())), key);
            all.insert(all.end(), record.packet, record.packet + record.length);
            sequence = NextSequenceByte(sequence);
            body.clear();
        };
        while (all.size() < kStreamBytes)
        {
            const std::vector<uint8_t>& message = mix[next++ % mix.size()];
            // Closing the packet before a message that would not fit keeps every message whole
            // within one packet.
            if (body.size() + message.size() > SIZE_MAX_PACKET_BODY) flush();
            body.insert(body.end(), message.begin(), message.end());
        }
        // The loop ends with at least one message still in body, because its last step is an
        // insert.
        flush();
        return all;
    }();
    return stream;
}

void BM_ReceiveStream(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = RecordedStream();
    CFieldWinSocket socket(nullptr, 0, 0); // no window: no socket, no notifications
    size_t messages = 0;
    for (auto _ : state)
    {
        socket.Close(); // a new connection: the first packet starts the sequence
        // Reads are cut at a fixed size without regard to where packets end, so a packet can be
        // spread over two reads.
        for (size_t at = 0; at < stream.size(); at += kReadSize)
        {
            const int n = static_cast<int>(std::min<size_t>(kReadSize, stream.size() - at));
            if (!socket.ProcessReceivedBytes(stream.data() + at, n)) state.SkipWithError("stream refused");
            // Emptying the queue after each read puts the cost of taking messages out into the
            // measured time and keeps the queue from growing over the stream.
            CMessage::Ptr message;
            while (socket.ReadMessage(message)) ++messages;
        }
    }
    benchmark::DoNotOptimize(messages);
    // Both benchmarks count the same bytes per iteration, so their throughput figures can be
    // compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReceiveStream)->Unit(benchmark::kMillisecond);

// The baseline: the same stream in the same read sizes, with nothing done but the copy.
void BM_MemcpySameReads(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = RecordedStream();
    std::vector<uint8_t> buffer(kReadSize);
    for (auto _ : state)
    {
        for (size_t at = 0; at < stream.size(); at += kReadSize)
        {
            std::memcpy(buffer.data(), stream.data() + at, std::min<size_t>(kReadSize, stream.size() - at));
            // Makes the compiler treat the buffer as read, so it cannot drop copies whose result
            // is not used.
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_MemcpySameReads)->Unit(benchmark::kMillisecond);
} // namespace
