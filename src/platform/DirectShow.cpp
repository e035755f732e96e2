/*
 * Plays one mp3 per graph by decoding blocks into an output stream, with all positions kept
 * internally as frame numbers. RenderFile must succeed before running or seeking; after that Run
 * starts the stream and Pump, called from the message pump and from position queries, tops up its
 * queue. Without a stream nothing is decoded and the clock alone moves the position. The control,
 * event, seeking and audio interfaces are members of the graph that forward to it and share its
 * reference count. A global list of graphs lets one pump hook serve them all.
 */
#include "platform/DirectShow.h"

#include "platform/Clock.h"
#include "platform/ContentPath.h"
#include "platform/PumpHooks.h"
#include "platform/SoundOutput.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace
{
// When empty, RenderFile uses the mpg123 decoder. A change affects only files rendered afterwards.
orv::Mp3DecoderFactory g_DecoderFactory;

constexpr int64_t kUnitsPerSecond = 10000000; // 100 ns units

class CFilterGraph;
// Graphs enter in their constructor and leave in their destructor. PumpMp3Graphs walks this list,
// so no graph may be created or destroyed during that walk.
std::vector<CFilterGraph*> g_Graphs;

// One object answers for every interface of the graph, as the system's filter graph does.
class CFilterGraph final : public IGraphBuilder
{
public:
    CFilterGraph()
    {
        // The first graph installs the shared pump hook, which is why the list is tested before
        // this graph joins it; the destructor removes the hook once the list is empty again.
        if (g_Graphs.empty()) orv::AddPumpHook(&orv::PumpMp3Graphs);
        g_Graphs.push_back(this);
    }

    HRESULT RenderFile(const char16_t* file, const char16_t*) override
    {
        if (!file) return E_INVALIDARG;
        // A graph plays one file for its whole life. A failed open leaves m_pDecoder empty, so
        // another file can still be tried.
        if (m_pDecoder) return VFW_E_CANNOT_RENDER;
        auto decoder = g_DecoderFactory ? g_DecoderFactory() : orv::CreateMpg123Decoder();
        const std::string path = orv::ResolveContentPath(orv::Utf16ToUtf8(file));
        if (!decoder || !decoder->Open(path)) return VFW_E_NOT_FOUND;
        m_pDecoder = std::move(decoder);
        // The decoder may answer -1 for an unknown length. Raising it to 0 keeps the upper bounds
        // of the clamps in SetPositions from falling below their lower bound.
        m_nLength = std::max<int64_t>(m_pDecoder->GetLength(), 0);
        m_nStop = m_nLength;
        // A missing output is no failure: m_pStream stays null and the position follows the clock.
        if (orv::sound::OpenChosenOutput()) m_pStream = orv::sound::CreateStream();
        // The volume may have been set before the file was rendered, so the remembered value is
        // applied to the new stream.
        if (m_pStream) orv::sound::SetStreamGain(m_pStream, m_nVolume);
        return S_OK;
    }

    HRESULT QueryInterface(IMediaControl** out) override { return Hand(out, &m_Control); }
    HRESULT QueryInterface(IMediaEvent** out) override { return Hand(out, &m_Event); }
    HRESULT QueryInterface(IMediaSeeking** out) override { return Hand(out, &m_Seeking); }
    HRESULT QueryInterface(IBasicAudio** out) override { return Hand(out, &m_Audio); }

    // Keeps the output queue full while the graph runs.
    void Pump()
    {
        // A stream exists only after a decoder was opened, so this test also covers the decoder.
        if (!m_pStream || !m_bRunning) return;
        const int channels = m_pDecoder->GetChannels();
        // A block holds a quarter of a second, for example 11025 frames at 44100 Hz.
        const size_t blockFrames = size_t(m_pDecoder->GetRate() / 4);
        std::vector<int16_t> block(blockFrames * size_t(channels));
        int free = orv::sound::GetFreeStreamBlocks(m_pStream);
        while (free-- > 0 && m_nDecoded < m_nStop)
        {
            // The last block is cut short so that decoding never passes the stop position.
            const size_t wanted = size_t(std::min<int64_t>(int64_t(blockFrames), m_nStop - m_nDecoded));
            const size_t frames = m_pDecoder->Read(block.data(), wanted);
            if (frames == 0)
            {
                // The file is shorter than its scan said: it ends here.
                m_nLength = m_nStop = m_nDecoded;
                break;
            }
            orv::sound::QueueStreamBlock(m_pStream, block.data(), frames, channels, m_pDecoder->GetRate());
            m_nDecoded += int64_t(frames);
        }
    }

    int64_t CurrentFrame()
    {
        // The position is the start of the run plus what has been played since: frames reported by
        // the stream, or elapsed milliseconds times the rate. At 44100 Hz, 1500 ms add 66150
        // frames. A halted graph without a stream stays at m_nBase.
        int64_t frame = m_nBase;
        if (m_pStream)
            frame += orv::sound::GetStreamPlayedFrames(m_pStream);
        else if (m_bRunning && m_pDecoder)
            frame += int64_t(timeGetTime() - m_nRunStart) * m_pDecoder->GetRate() / 1000;
        return std::min(frame, m_nStop);
    }

    HRESULT Run()
    {
        if (!m_pDecoder) return VFW_E_NOT_FOUND;
        if (m_bRunning) return S_OK;
        // The flag must be set before Pump, which does nothing for a halted graph. The queue is
        // then filled before the stream starts.
        m_bRunning = true;
        m_nRunStart = timeGetTime();
        if (m_pStream)
        {
            Pump();
            orv::sound::PlayStream(m_pStream);
        }
        return S_OK;
    }

    HRESULT Halt()
    {
        if (!m_pDecoder) return S_OK;
        if (!m_bRunning) return S_OK;
        // The position is taken while m_bRunning is still true, because without a stream
        // CurrentFrame adds the elapsed time only then. It becomes the base from which the next
        // Run continues.
        MoveTo(CurrentFrame());
        m_bRunning = false;
        return S_OK;
    }

    HRESULT SetPositions(REFERENCE_TIME* current, DWORD currentFlags, REFERENCE_TIME* stop, DWORD stopFlags)
    {
        if (!m_pDecoder) return VFW_E_NOT_FOUND;
        const long rate = m_pDecoder->GetRate();
        // The stop position is handled first, so a start position given in the same call is
        // limited by the new stop. Times convert to frames: 25000000 units are 2.5 s, or 110250
        // frames at 44100 Hz.
        if (stop && (stopFlags & AM_SEEKING_AbsolutePositioning))
            m_nStop = std::clamp<int64_t>(*stop * rate / kUnitsPerSecond, 0, m_nLength);
        if (current && (currentFlags & AM_SEEKING_AbsolutePositioning))
        {
            MoveTo(std::clamp<int64_t>(*current * rate / kUnitsPerSecond, 0, m_nStop));
            m_nRunStart = timeGetTime();
            // MoveTo has emptied the queue, so a running stream must be refilled and started
            // again. A halted graph waits for Run.
            if (m_pStream && m_bRunning)
            {
                Pump();
                orv::sound::PlayStream(m_pStream);
            }
        }
        return S_OK;
    }

    HRESULT GetPosition(REFERENCE_TIME* out, int64_t frame) const
    {
        if (!out) return E_INVALIDARG;
        if (!m_pDecoder) return VFW_E_NOT_FOUND;
        *out = frame * kUnitsPerSecond / m_pDecoder->GetRate();
        return S_OK;
    }

    int64_t m_nStop = 0;
    LONG m_nVolume = 0;
    orv::sound::Stream* m_pStream = nullptr;

private:
    ~CFilterGraph() override
    {
        // The stream is destroyed before the output it plays on. A stream pointer that is set
        // shows that this graph opened the output and has to close it.
        orv::sound::DestroyStream(m_pStream);
        if (m_pStream) orv::sound::CloseOutput();
        g_Graphs.erase(std::find(g_Graphs.begin(), g_Graphs.end(), this));
        if (g_Graphs.empty()) orv::RemovePumpHook(&orv::PumpMp3Graphs);
    }

    // The next play starts at frame; what was queued is dropped.
    void MoveTo(int64_t frame)
    {
        // Base and decode position move together with the decoder, so that counting played frames
        // from m_nBase matches what is queued next.
        m_nBase = frame;
        m_nDecoded = frame;
        m_pDecoder->Seek(frame);
        if (m_pStream) orv::sound::ClearStream(m_pStream);
    }

    // The type_identity_t keeps part out of template deduction: Interface comes from out alone,
    // and a pointer to the derived part converts to it. The AddRef gives the caller a reference of
    // its own to release.
    template <class Interface>
    HRESULT Hand(Interface** out, std::type_identity_t<Interface>* part)
    {
        if (!out) return E_INVALIDARG;
        part->AddRef();
        *out = part;
        return S_OK;
    }

    // The graph's interfaces live inside it and count on its behalf.
    template <class Interface>
    class CPart : public Interface
    {
    public:
        explicit CPart(CFilterGraph* graph) : m_pGraph(graph) {}
        // Counting on the graph keeps it alive as long as a caller holds any one of its
        // interfaces, even after releasing the IGraphBuilder pointer.
        DWORD AddRef() override { return m_pGraph->AddRef(); }
        DWORD Release() override { return m_pGraph->Release(); }

    protected:
        CFilterGraph* m_pGraph;
    };

    class CControl final : public CPart<IMediaControl>
    {
    public:
        using CPart::CPart;
        HRESULT Run() override { return m_pGraph->Run(); }
        // Pause and Stop do the same here: both keep the current position, and going back to the
        // start takes a SetPositions call.
        HRESULT Pause() override { return m_pGraph->Halt(); }
        HRESULT Stop() override { return m_pGraph->Halt(); }
    };
    class CEvent final : public CPart<IMediaEvent>
    {
    public:
        using CPart::CPart;
        HRESULT IsComplete(BOOL* complete) override
        {
            if (!complete) return E_INVALIDARG;
            *complete = m_pGraph->m_pDecoder && m_pGraph->CurrentFrame() >= m_pGraph->m_nStop;
            return S_OK;
        }
    };
    class CSeeking final : public CPart<IMediaSeeking>
    {
    public:
        using CPart::CPart;
        HRESULT GetCurrentPosition(REFERENCE_TIME* position) override
        {
            // Pumping first lets a caller that polls the position keep the queue filled too, and
            // lets an early end of the file correct the stop position before it is used.
            m_pGraph->Pump();
            return m_pGraph->GetPosition(position, m_pGraph->CurrentFrame());
        }
        HRESULT GetStopPosition(REFERENCE_TIME* position) override
        {
            return m_pGraph->GetPosition(position, m_pGraph->m_nStop);
        }
        HRESULT SetPositions(REFERENCE_TIME* current, DWORD currentFlags, REFERENCE_TIME* stop,
                             DWORD stopFlags) override
        {
            return m_pGraph->SetPositions(current, currentFlags, stop, stopFlags);
        }
        // Playback has one speed, so only a rate of exactly 1.0 is accepted.
        HRESULT SetRate(double rate) override { return rate == 1.0 ? S_OK : E_INVALIDARG; }
    };
    class CAudio final : public CPart<IBasicAudio>
    {
    public:
        using CPart::CPart;
        HRESULT put_Volume(LONG volume) override
        {
            if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return E_INVALIDARG;
            // The value is stored even without a stream, so get_Volume reports it and RenderFile
            // can apply it later.
            m_pGraph->m_nVolume = volume;
            if (m_pGraph->m_pStream) orv::sound::SetStreamGain(m_pGraph->m_pStream, volume);
            return S_OK;
        }
        HRESULT get_Volume(LONG* volume) override
        {
            if (!volume) return E_INVALIDARG;
            *volume = m_pGraph->m_nVolume;
            return S_OK;
        }
    };

    std::unique_ptr<orv::IMp3Decoder> m_pDecoder;
    int64_t m_nLength = 0;
    int64_t m_nBase = 0;    // frame where the current run started
    int64_t m_nDecoded = 0; // next frame to decode
    bool m_bRunning = false;
    DWORD m_nRunStart = 0;
    CControl m_Control{this};
    CEvent m_Event{this};
    CSeeking m_Seeking{this};
    CAudio m_Audio{this};
};
} // namespace

HRESULT CreateFilterGraph(IGraphBuilder** out)
{
    if (!out) return E_INVALIDARG;
    *out = new CFilterGraph;
    return S_OK;
}

namespace orv
{
void SetMp3DecoderFactory(Mp3DecoderFactory factory)
{
    g_DecoderFactory = std::move(factory);
}

void PumpMp3Graphs()
{
    for (CFilterGraph* graph : g_Graphs) graph->Pump();
}
} // namespace orv
