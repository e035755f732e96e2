#pragma once
// The byte layouts of the effect archives: the condition sets of "objectInfo.inf" and the four
// part records of "effectInfo.inf". Records are copied whole into the effect objects, so the
// drawing and the update read the same bytes under the names below.

#include <cstddef>
#include <cstdint>

// Kinds of effect parts, as the entry records and the effect-info entries name them.
enum EFFECT_KIND : int32_t
{
    EFFECT_KIND_OBJECT = 0,
    EFFECT_KIND_SPRITE = 1,
    EFFECT_KIND_PARTICLE = 2,
    EFFECT_KIND_TRACE = 3,
};

// Names in the records are 20 bytes and not always terminated.
constexpr size_t EFFECT_NAME_SIZE = 20;
// Texture and sub-effect tables hold this many names.
constexpr int EFFECT_NAME_TABLE_SIZE = 20;

#pragma pack(push, 1)

// --- objectInfo.inf ------------------------------------------------------------------------

struct OBJECTINFO_HEADER
{
    uint8_t Reserved[20];
    int32_t nGroupCount; // 0 or less: a set without groups
};

struct CONDITION_GROUP_RECORD
{
    uint64_t nKey; // the one body-condition bit of the group
    uint8_t Reserved8[36];
    int32_t nEntryCount;
    float fRangeStart; // the group value's range; (0, 0) is none
    float fRangeEnd;
    int32_t bAnimate; // the value advances each tick
    int32_t bHold;    // the value stays at the range end, and the group runs until it gets there
    float fRate;      // value units per second
    char szSound[EFFECT_NAME_SIZE];
};

struct EFFECT_ENTRY_RECORD
{
    int32_t nKind;
    char szEffectName[EFFECT_NAME_SIZE]; // "06400125.eff"
    float vPosition[3];                  // in the group's frame
    float vTarget[3];                    // the entry faces from its position towards it
    float vUp[3];
    float fDelay; // seconds before the part is first ticked
    // Object effects face the camera while it is set; mesh objects also step their spin angle.
    int32_t bBillboard;
    float fBillboardAngle;
    float fSpinStep;     // radians per spin interval
    float fSpinInterval; // seconds; above 0 also adds a billboard object's own spin angle
    float fStartAngle[2];
    int32_t bFollowRotation; // particles turn and move with the group
    int32_t nFacingMode;     // 1: billboard objects turn about the vertical only
};

// --- effectInfo.inf ------------------------------------------------------------------------

struct EFFECTINFO_HEADER
{
    int32_t nReserved[2];
    int32_t nKind; // which record follows
};

struct OBJECT_EFFECT_RECORD
{
    char szEffectName[EFFECT_NAME_SIZE]; // empty: nothing is drawn
    // An archive of the effect folder. 20 bytes, as the drawing reads the record, whose size float
    // lies at 40: read as 24 bytes for the update, a name of 20 letters would take in the size.
    char szModelName[EFFECT_NAME_SIZE];
    float fSize;
    int32_t nAnimationMode; // 0 value only, 1 frames only, 2 both
    float fFrameInterval;
    float fValueRate;
    uint8_t Reserved56[4];
    int32_t bDepthTest; // also: the part goes on the draw list
    float fColor[4];
    float fColorChange[4]; // per second, divided by 50
    float fColorDelay;
    int32_t bAlphaBlend; // 0: drawn at once when visible
    int32_t nSrcBlend;
    int32_t nDestBlend;
    int32_t nColorOp;
    int32_t bSecondStage;
    uint8_t Reserved120[12];
    int32_t nColorOp1;
    int32_t bFrameLoop;
    float fRangeStart;
    float fRangeEnd;
    int32_t bHold;
    int32_t nReboundCount; // -1: for ever
    int32_t bUnlit;
    int32_t bAlphaTest;
    int32_t nAlphaRef;
    int32_t bDepthWrite;
};

struct SPRITE_EFFECT_RECORD
{
    char szEffectName[EFFECT_NAME_SIZE];
    int32_t nGridCode; // 0 2x2, 1 4x2, 2 4x4, 3 2x1, 4 the full quad
    float fSize;       // the quad's scale and the culling radius
    float fFrameInterval;
    uint8_t Reserved32[4];
    int32_t bDepthTest;
    float fColor[4];
    float fColorChange[4];
    float fColorDelay;
    int32_t bAlphaBlend;
    char szTexture[EFFECT_NAME_SIZE];
    int32_t nSrcBlend;
    int32_t nDestBlend;
    int32_t nColorOp;
    int32_t bAlphaBlend2;
    char szTexture2[EFFECT_NAME_SIZE]; // empty: no second layer
    int32_t nSrcBlend2;
    int32_t nDestBlend2;
    int32_t nColorOp2;
    int32_t nReboundCount;
    int32_t bDepthWrite;
};

struct PARTICLE_EFFECT_RECORD
{
    char szEffectName[EFFECT_NAME_SIZE];
    int32_t bRepeat;
    float fRepeatPeriod; // 0 or less with the repeat flag: emit for ever
    float fRepeatCountdown;
    int32_t nDestBlend; // of billboard particles
    int32_t nSrcBlend;
    int32_t nPerBurst;
    float fBurstInterval;
    float fBurstCountdown;
    float fGravity;
    float fEmitDuration;
    float fEmitTimeLeft;
    float fLifetime;
    float fStartColor[4];
    float fColorChange[4];
    float vEmitPoint[3];
    float vAcceleration[3];
    float fSizeChange;
    float fFixedSize;
    float fSizeRange[2];
    float fUpdateInterval;
    int32_t nSizeMode; // 0 random size, 1 size steps with the frames, 2 frames step only in sequence
    float fUpdateCountdown;
    float vBaseVelocity[3];
    float vShape[3];
    int32_t bSquare;
    float fRadialSpeed;
    float fVelocityJitter;
    float fShapeRadius;
    float fOrbitAngle; // radians per step; 0: no orbit
    float fFrameInterval;
    int32_t nShape;        // 0 point, 1 ring or square, 2 cube, 3 box
    int32_t nFrameMode;    // 0 random, 1 sequential
    int32_t nParticleKind; // 0 mesh object, 1 plain billboard, 2 trace
    float fRingAngleStep;
    // The number of frames; the drawing reads the same word as "one texture for all particles"
    // when it is 1.
    int32_t nFrameCount;
    char szNames[EFFECT_NAME_TABLE_SIZE][EFFECT_NAME_SIZE]; // per frame: texture or sub-effect
    int32_t nTrailCount;
    int32_t bDepthTest;
    float fColorDelay;
    int32_t nReboundCount; // shared by every particle of the system
    int32_t nOrientation;  // 0 along the motion, 1 the entry's facing, 2 random, 3 the camera's view
    uint8_t Reserved640[4];
    // Mesh particles keep their facing; the drawing reads the same word as its facing mode.
    int32_t bFixedFacing;
    int32_t bDepthWrite;
};

struct TRACE_EFFECT_RECORD
{
    char szEffectName[EFFECT_NAME_SIZE];
    uint8_t Reserved20[8];
    int32_t nSegmentCount; // ring capacity
    float fSegmentPeriod;
    float fHalfWidth;
    int32_t nTextureFrameCount;
    float fTextureFrameInterval;
    char szTextures[EFFECT_NAME_TABLE_SIZE][EFFECT_NAME_SIZE];
    uint8_t Reserved448[4];
    int32_t bAlphaBlend;
    int32_t nSrcBlend;
    int32_t nDestBlend;
    int32_t nColorOp;
    int32_t bDepthTest;
    int32_t bDepthWrite;
};

#pragma pack(pop)

static_assert(sizeof(OBJECTINFO_HEADER) == 24 && offsetof(OBJECTINFO_HEADER, nGroupCount) == 20);
static_assert(sizeof(CONDITION_GROUP_RECORD) == 88);
static_assert(offsetof(CONDITION_GROUP_RECORD, nEntryCount) == 44 &&
              offsetof(CONDITION_GROUP_RECORD, fRate) == 64 && offsetof(CONDITION_GROUP_RECORD, szSound) == 68);
static_assert(sizeof(EFFECT_ENTRY_RECORD) == 96);
static_assert(offsetof(EFFECT_ENTRY_RECORD, vPosition) == 24 && offsetof(EFFECT_ENTRY_RECORD, fDelay) == 60 &&
              offsetof(EFFECT_ENTRY_RECORD, fSpinStep) == 72 && offsetof(EFFECT_ENTRY_RECORD, fStartAngle) == 80 &&
              offsetof(EFFECT_ENTRY_RECORD, nFacingMode) == 92);
static_assert(sizeof(EFFECTINFO_HEADER) == 12);
static_assert(sizeof(OBJECT_EFFECT_RECORD) == 172);
static_assert(offsetof(OBJECT_EFFECT_RECORD, fSize) == 40 && offsetof(OBJECT_EFFECT_RECORD, bDepthTest) == 60 &&
              offsetof(OBJECT_EFFECT_RECORD, bAlphaBlend) == 100 && offsetof(OBJECT_EFFECT_RECORD, nColorOp1) == 132 &&
              offsetof(OBJECT_EFFECT_RECORD, bFrameLoop) == 136 && offsetof(OBJECT_EFFECT_RECORD, bUnlit) == 156 &&
              offsetof(OBJECT_EFFECT_RECORD, bDepthWrite) == 168);
static_assert(sizeof(SPRITE_EFFECT_RECORD) == 156);
static_assert(offsetof(SPRITE_EFFECT_RECORD, bDepthTest) == 36 && offsetof(SPRITE_EFFECT_RECORD, szTexture) == 80 &&
              offsetof(SPRITE_EFFECT_RECORD, szTexture2) == 116 &&
              offsetof(SPRITE_EFFECT_RECORD, nReboundCount) == 148);
static_assert(sizeof(PARTICLE_EFFECT_RECORD) == 652);
static_assert(offsetof(PARTICLE_EFFECT_RECORD, nPerBurst) == 40 && offsetof(PARTICLE_EFFECT_RECORD, fLifetime) == 64 &&
              offsetof(PARTICLE_EFFECT_RECORD, vBaseVelocity) == 152 &&
              offsetof(PARTICLE_EFFECT_RECORD, nShape) == 200 && offsetof(PARTICLE_EFFECT_RECORD, szNames) == 220 &&
              offsetof(PARTICLE_EFFECT_RECORD, nTrailCount) == 620 &&
              offsetof(PARTICLE_EFFECT_RECORD, nOrientation) == 636 &&
              offsetof(PARTICLE_EFFECT_RECORD, bFixedFacing) == 644);
static_assert(sizeof(TRACE_EFFECT_RECORD) == 476);
static_assert(offsetof(TRACE_EFFECT_RECORD, nSegmentCount) == 28 &&
              offsetof(TRACE_EFFECT_RECORD, szTextures) == 48 && offsetof(TRACE_EFFECT_RECORD, bAlphaBlend) == 452 &&
              offsetof(TRACE_EFFECT_RECORD, bDepthTest) == 468);

// The record size of a part kind, 0 for any other kind.
constexpr size_t EffectRecordSize(int32_t kind)
{
    switch (kind)
    {
    case EFFECT_KIND_OBJECT: return sizeof(OBJECT_EFFECT_RECORD);
    case EFFECT_KIND_SPRITE: return sizeof(SPRITE_EFFECT_RECORD);
    case EFFECT_KIND_PARTICLE: return sizeof(PARTICLE_EFFECT_RECORD);
    case EFFECT_KIND_TRACE: return sizeof(TRACE_EFFECT_RECORD);
    default: return 0;
    }
}
