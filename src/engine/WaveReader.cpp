/*
 * Finds the format and sample bytes inside a WAV image, and serves samples already in memory to
 * callers that fill buffers. Neither half copies the samples up front: the finder's result points
 * into the file bytes passed in, and OpenMemory stores only the pointer it gets, so that memory
 * must outlive its use. OpenMemory must come before Read.
 */
#include "engine/WaveReader.h"

#include "platform/ByteReader.h"
#include "platform/DebugOut.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kRiffHeaderSize = 12;
constexpr int kChunksSearched = 5;
} // namespace

HRESULT CWaveReader::OpenMemory(const BYTE* data, DWORD size, const WAVEFORMATEX* format, DWORD mode)
{
    m_Format = format ? *format : WAVEFORMATEX{};
    m_pData = data;
    m_pRead = data;
    m_nSize = size;
    m_bFromMemory = TRUE;
    return mode == WAVEFILE_READ ? S_OK : E_NOTIMPL;
}

HRESULT CWaveReader::Read(BYTE* destination, DWORD wanted, DWORD* read)
{
    if (!m_pData) return CO_E_NOTINITIALIZED;
    const DWORD left = m_nSize - DWORD(m_pRead - m_pData);
    // A request past the end is shortened: with 100 bytes left and 150 wanted, 100 are copied and
    // reported.
    const DWORD count = std::min(wanted, left);
    std::memcpy(destination, m_pRead, count);
    if (read) *read = count;
    return S_OK;
}

bool FindWaveFormatAndData(const BYTE* file, size_t size, WAVEFORMATEX& format, const BYTE*& samples,
                           DWORD& sampleBytes)
{
    format = {};
    samples = nullptr;
    sampleBytes = 0;
    orv::ByteReader reader(file, size);
    // Skips 12 + 4 = 16 bytes, so the next read is the format chunk's size.
    reader.skip(kRiffHeaderSize + 4); // RIFF header and the format chunk's identifier
    const uint32_t formatSize = reader.read<uint32_t>();
    const std::span<const uint8_t> formatChunk = reader.take(formatSize);
    if (!reader.ok())
    {
        DbgOut("sound: a WAV file of %zu bytes has no whole format chunk", size);
        return false;
    }
    // A 16-byte format chunk leaves cbSize at the zero set above; a longer one is cut at the
    // struct's size.
    std::memcpy(&format, formatChunk.data(), std::min(formatChunk.size(), sizeof(WAVEFORMATEX)));
    for (int i = 0; i < kChunksSearched && reader.remaining() > 0; ++i)
    {
        char id[4];
        reader.readBytes(id, sizeof(id));
        const uint32_t chunkSize = reader.read<uint32_t>();
        const std::span<const uint8_t> content = reader.take(chunkSize);
        // One test after take covers the identifier, the size and the content.
        if (!reader.ok())
        {
            DbgOut("sound: a WAV chunk of %u bytes runs past the end of its file", chunkSize);
            return false;
        }
        if (std::memcmp(id, "data", 4) == 0)
        {
            samples = content.data();
            sampleBytes = chunkSize;
            return true;
        }
    }
    return false;
}
