/*
 * Plays one sound file through a DirectShow filter graph. Open replaces the current graph with a
 * new one and starts it, and the other calls then act on the interfaces taken from it. Update has
 * to be called repeatedly while the file plays, because the position fields change and a looping
 * file restarts only there. A null m_pGraph is how the methods tell that no graph exists.
 */
#include "engine/Mp3Player.h"

#include "platform/DirectShow.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace
{
template <class Interface>
void ReleaseInterface(Interface*& pointer)
{
    if (pointer) pointer->Release();
    pointer = nullptr;
}
} // namespace

CMp3Player::~CMp3Player()
{
    ReleaseGraph();
}

HRESULT CMp3Player::Open(const char* path)
{
    const std::u16string wide = orv::GbkToUtf16(path ? path : "");
    // A longer path is cut to 1023 UTF-16 units, which leaves room for the terminator.
    const size_t length = std::min<size_t>(wide.size(), MP3_PLAYER_PATH_SIZE - 1);
    std::copy_n(wide.begin(), length, m_wszFile);
    m_wszFile[length] = u'\0';

    // The old interfaces go first, since the calls below overwrite the pointers that own them.
    ReleaseGraph();
    if (FAILED(CreateFilterGraph(&m_pGraph))) return E_FAIL;
    m_pGraph->QueryInterface(&m_pAudio);
    m_pGraph->QueryInterface(&m_pControl);
    m_pGraph->QueryInterface(&m_pEvent);
    m_pGraph->QueryInterface(&m_pSeeking);
    if (m_pGraph->RenderFile(m_wszFile, nullptr) != S_OK) return E_FAIL;
    m_pSeeking->SetRate(1.0);
    m_pControl->Run();
    return S_OK;
}

HRESULT CMp3Player::SetVolumeAndRun(LONG volume)
{
    if (!m_pGraph) return E_FAIL;
    if (m_pAudio) m_pAudio->put_Volume(volume);
    if (m_pControl) m_pControl->Run();
    return S_OK;
}

HRESULT CMp3Player::SetVolume(LONG volume)
{
    if (!m_pGraph) return E_FAIL;
    if (m_pAudio) return m_pAudio->put_Volume(volume);
    return S_OK;
}

HRESULT CMp3Player::Stop()
{
    if (!m_pGraph) return S_OK;
    if (m_pControl) m_pControl->Stop();
    if (m_pSeeking)
    {
        REFERENCE_TIME start = 0;
        m_pSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    }
    return S_OK;
}

HRESULT CMp3Player::Update(DWORD positionLow, DWORD positionHigh)
{
    if (!m_pGraph || !m_pSeeking) return E_FAIL;
    m_pSeeking->GetCurrentPosition(&m_nPosition);
    m_pSeeking->GetStopPosition(&m_nStop);
    m_bPlaying = m_nPosition != m_nStop;
    // The halves join into 100 ns units: high 1 and low 0 give 4294967296, about 429 seconds. Zero
    // means no seek.
    REFERENCE_TIME wanted = int64_t((uint64_t(positionHigh) << 32) | positionLow);
    if (wanted != 0)
    {
        m_nPosition = wanted;
        m_pSeeking->SetPositions(&wanted, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    }
    if (m_bLoop == TRUE && m_nPosition >= m_nStop)
    {
        REFERENCE_TIME start = 0;
        m_pSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    }
    return S_OK;
}

void CMp3Player::ReleaseGraph()
{
    if (m_pControl) m_pControl->Stop();
    ReleaseInterface(m_pControl);
    ReleaseInterface(m_pSeeking);
    ReleaseInterface(m_pAudio);
    ReleaseInterface(m_pEvent);
    ReleaseInterface(m_pGraph);
}
