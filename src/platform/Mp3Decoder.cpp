// The mpg123 decoder behind the music graphs.
#include "platform/DirectShow.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>

namespace orv
{
namespace
{
// Decodes an MP3 file to 16-bit samples through mpg123. Open must succeed before the other methods
// are used, and only once per object, because it stores a new handle in m_pHandle. The destructor
// frees the handle, also after an Open that failed halfway.
class CMpg123Decoder final : public IMp3Decoder
{
public:
    ~CMpg123Decoder() override
    {
        if (m_pHandle)
        {
            mpg123_close(m_pHandle);
            mpg123_delete(m_pHandle);
        }
    }

    bool Open(const std::string& path) override
    {
        // The library needs one initialisation per process before the first handle is made.
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        m_pHandle = mpg123_new(nullptr, nullptr);
        if (!m_pHandle) return false;
        mpg123_param(m_pHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Always 16-bit samples, whatever rate and channels the file has.
        mpg123_format_none(m_pHandle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(m_pHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open(m_pHandle, path.c_str()) != MPG123_OK) return false;
        int encoding = 0;
        // Reports the file's own rate and channels; the calls after it narrow the accepted output
        // to just that format, on which Read's frame size depends.
        if (mpg123_getformat(m_pHandle, &m_nRate, &m_nChannels, &encoding) != MPG123_OK) return false;
        mpg123_format_none(m_pHandle);
        mpg123_format(m_pHandle, m_nRate, m_nChannels, MPG123_ENC_SIGNED_16);
        // Walks the whole file once so that GetLength is exact rather than estimated.
        mpg123_scan(m_pHandle);
        return m_nRate > 0 && (m_nChannels == 1 || m_nChannels == 2);
    }
    int GetChannels() const override { return m_nChannels; }
    long GetRate() const override { return m_nRate; }
    int64_t GetLength() override
    {
        const off_t length = mpg123_length(m_pHandle);
        return length < 0 ? -1 : int64_t(length);
    }
    size_t Read(int16_t* out, size_t frames) override
    {
        // A frame is one sample for each channel, so stereo takes 4 bytes and 1000 frames take
        // 4000.
        const size_t frameBytes = size_t(m_nChannels) * 2;
        size_t total = 0;
        while (total < frames)
        {
            size_t done = 0;
            const int result =
                mpg123_read(m_pHandle, reinterpret_cast<unsigned char*>(out) + total * frameBytes,
                            (frames - total) * frameBytes, &done);
            // Counted before the result is checked, since the last read can deliver data along
            // with the end of the file. A total below frames means the end or an error.
            total += done / frameBytes;
            // Announces a format, not a failure, so reading goes on.
            if (result == MPG123_NEW_FORMAT) continue;
            if (result != MPG123_OK || done == 0) break;
        }
        return total;
    }
    bool Seek(int64_t frame) override { return mpg123_seek(m_pHandle, off_t(frame), SEEK_SET) >= 0; }

private:
    mpg123_handle* m_pHandle = nullptr;
    long m_nRate = 0;
    int m_nChannels = 0;
};
} // namespace

std::unique_ptr<IMp3Decoder> CreateMpg123Decoder()
{
    return std::make_unique<CMpg123Decoder>();
}
} // namespace orv
