#pragma once
// The samples of one sound, read from memory into its buffers, and the finder of the format and
// the samples in a RIFF WAVE file.

#include "platform/DirectSound.h"

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr DWORD WAVEFILE_READ = 1;

class CWaveReader
{
public:
    virtual ~CWaveReader() = default;
    // mode WAVEFILE_READ: 0; other modes are not supported (E_NOTIMPL). The format is copied: the
    // caller's record does not outlive the set that refills its buffers from this reader.
    HRESULT OpenMemory(const BYTE* data, DWORD size, const WAVEFORMATEX* format, DWORD mode);
    // The reader keeps the samples it reads for as long as it lives.
    void KeepData(std::unique_ptr<BYTE[]> data) { m_pOwnedData = std::move(data); }
    void Rewind() { m_pRead = m_pData; }
    // Copies up to wanted bytes from the read position; the position stays, so every read after
    // a rewind starts at the beginning.
    HRESULT Read(BYTE* destination, DWORD wanted, DWORD* read);
    const WAVEFORMATEX& GetFormat() const { return m_Format; }
    DWORD GetSize() const { return m_nSize; }

private:
    WAVEFORMATEX m_Format{};
    std::unique_ptr<BYTE[]> m_pOwnedData;
    const BYTE* m_pData = nullptr;
    const BYTE* m_pRead = nullptr;
    DWORD m_nSize = 0;
    BOOL m_bFromMemory = FALSE;
};

// The format (the first 18 bytes of the format chunk, the rest zero) and the samples of the first
// "data" chunk among the five chunks after it. false when the file holds no such chunk or a
// chunk's size runs past the end of the file.
bool FindWaveFormatAndData(const BYTE* file, size_t size, WAVEFORMATEX& format, const BYTE*& samples,
                           DWORD& sampleBytes);
