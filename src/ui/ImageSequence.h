#pragma once
// A timed slide show from an archive of its own: each picture fades in after a hold, stays, and
// fades out, while two sounds of the archive play; Escape skips it when allowed. The interface
// runs it as a game state of its own and carries out its finishing action afterwards.

#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CGameData;
class CUIImage;

#pragma pack(push, 1)
// The "info" entry: this header, then the entry records.
struct IMAGESEQUENCE_HEADER
{
    int32_t nCount;
    int32_t nTotalSeconds; // the sequence ends when its running time passes it
    char szSound1[16];     // entry names, NUL-padded (a full field has no NUL)
    char szSound2[16];
    int32_t nReserved;
};
struct IMAGESEQUENCE_ENTRY
{
    int32_t nReserved;
    char szPicture[16]; // empty: the entry keeps the last picture
    float fHold;        // seconds before the fade-in
    float fShowTime;    // seconds of the entry's time at which the fade-out starts
};
#pragma pack(pop)
static_assert(sizeof(IMAGESEQUENCE_HEADER) == 44);
static_assert(offsetof(IMAGESEQUENCE_HEADER, szSound2) == 24);
static_assert(sizeof(IMAGESEQUENCE_ENTRY) == 28);
static_assert(offsetof(IMAGESEQUENCE_ENTRY, fHold) == 20);

// The sound numbers the sequence's two sounds play as.
constexpr int32_t IMAGESEQUENCE_SOUND1 = 5001;
constexpr int32_t IMAGESEQUENCE_SOUND2 = 5002;

class CUIImageSequence
{
public:
    CUIImageSequence();
    virtual ~CUIImageSequence();
    CUIImageSequence(const CUIImageSequence&) = delete;
    CUIImageSequence& operator=(const CUIImageSequence&) = delete;

    // A given pair becomes the finishing data.
    void SetParams(const int32_t* finishingData, int finishingAction, int skippable);
    // Opens the archive of the texture folder and reads its "info": 0, or E_FAIL without one.
    HRESULT Load(const char* archiveName);
    // First picture and both sounds: 0, or E_FAIL without entries.
    virtual HRESULT Start();
    // Steps by the frame's seconds: 1 while running, 0 once ended or skipped.
    int Tick(float elapsed);
    // Escape while skippable ends the sequence at the next tick. Returns 1.
    int OnKey(UINT msg, WPARAM wParam, LPARAM lParam);
    // The picture scaled from 1024 x 768 to the screen.
    virtual HRESULT RestoreDeviceObjects();
    // Deletes the picture and stops and forgets both sounds.
    virtual void Stop();
    virtual HRESULT InvalidateDeviceObjects();
    virtual void Render();

    int GetCurrentIndex() const { return m_nCurrent; }
    size_t GetEntryCount() const { return m_Entries.size(); }
    D3DCOLOR GetColor() const { return m_dwColor; }
    CUIImage* GetCurrentImage() const { return m_pImage.get(); }

    int m_nSavedGameState = 0;
    int32_t m_nFinishingData[2] = {};
    int m_nFinishingAction = 0;
    int m_bSkippable = 0;

private:
    // Moves to the next entry's picture; false when the sequence has run out of entries or time.
    bool Advance();
    std::string_view EntryName(const char (&field)[16]) const;
    void PlaySound(const char (&name)[16], int32_t number);

    int m_nCurrent = -1;
    std::vector<IMAGESEQUENCE_ENTRY> m_Entries;
    IMAGESEQUENCE_HEADER m_Header{};
    std::unique_ptr<CGameData> m_pArchive;
    std::unique_ptr<CUIImage> m_pImage;
    D3DCOLOR m_dwColor = 0x00FFFFFF;
    float m_fTimeInEntry = 0.0f;
    float m_fHold = 0.0f;
    float m_fRunningTime = 0.0f;
    float m_fFadeStart = 0.0f;
    float m_fFadeEnd = 1.5f;
    float m_fFadeMiddle = 0.75f;
    float m_fFadeClock = 0.0f;
    int m_bSkipRequested = 0;
};
