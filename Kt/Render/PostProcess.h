#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/File/FilePath.h"

#include <cstdint>

namespace Yarv
{

// The numbers of the glow: the blur kernel's scale and spread, and how much each kind of drawing
// is brightened while the bloom source is drawn (the normal scene always uses 1).
class PostProcessData : public FieldsArchivable<PostProcessData>
{
public:
    void Fields(ArchiveFields& fields);

    float gaussianMultiplier = 0.0f;
    float gaussianStdDev = 0.0f;
    float particleColorMultiplier = 0.0f;
    float beamColorMultiplier = 0.0f;
    float shipColorMultiplier = 0.0f;
    float asteroidColorMultiplier = 0.0f;
    float planetCoronaColorMultiplier = 0.0f;
    float starCoronaColorMultiplier = 0.0f;
    float skyboxColorMultiplier = 0.0f;
    float skyboxIntensityThreshold = 0.0f;
};

// The sampling kernels of the glow: the bloom source is reduced to an eighth with a 13-tap
// Gaussian, then blurred along each axis with 15 taps.
namespace PostProcessKernel
{

constexpr int SAMPLE_COUNT = 16;
constexpr int DOWN_SAMPLE_TAP_COUNT = 13;
constexpr int BLUR_TAP_COUNT = 15;

float GaussianWeight(float x, float y, float deviation);
// Offsets in texels of a width × height target; the weights sum to the multiplier.
void ComputeDownSampleKernel(uint32_t width, uint32_t height, float (&offsets)[SAMPLE_COUNT][2],
                             float (&weights)[SAMPLE_COUNT][4], float multiplier);
// Tap 0 at the centre, 1..7 to one side, 8..14 mirroring them. Not normalised: the weights sum to
// the multiplier times the share of the Gaussian that falls on the taps.
void ComputeBlurKernel(uint32_t size, float (&offsets)[BLUR_TAP_COUNT], float (&weights)[SAMPLE_COUNT][4],
                       float deviation, float multiplier);

} // namespace PostProcessKernel

// The main view's glow: its data, and whether a frame draws its scene through it.
class PostProcess
{
public:
    static constexpr const wchar_t* DATA_FOLDER = L"GameInfo";
    static constexpr const wchar_t* DATA_FILE_NAME = L"PostProcessData.postprocessdata";

    // A missing or unreadable file leaves the data as it was, unreported.
    void LoadData();
    static bool FindDataFile(FilePath& path);
    const PostProcessData& GetData() const { return m_Data; }

    // The setting is on, the final effect can run and the scene textures exist; otherwise the
    // frame draws its scene once, directly into the back buffer.
    bool IsEnabled() const;

private:
    PostProcessData m_Data;
    bool m_HasSceneTextures = false;
};

extern PostProcess g_PostProcess;

} // namespace Yarv
