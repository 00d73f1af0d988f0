#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/DirectX/D3D9.h"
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

class RenderToTextureHelper;

namespace Platform
{
class GfxBuffer;
class GfxDevice;
} // namespace Platform

// A pixel already on screen with one texture coordinate: the corners of a full-target quad.
struct RenderToTextureVertex
{
    float x, y, z, rhw;
    float u, v;
};

// Draws the whole scene into the current render target: the normal scene, or the bloom source
// (the bloom variants of the effects with the glow's multipliers, without what must not glow).
class PostProcessRenderSceneCallback
{
public:
    virtual ~PostProcessRenderSceneCallback() = default;
    virtual void Render(bool isBloomSource) = 0;
};

// The main view's glow: the scene is drawn into a texture, its bloom source into another; the
// source is reduced to an eighth, blurred along each axis, and the final effect puts the scene and
// the blurred bloom on screen.
class PostProcess : public D3D9DeviceChangeCallback
{
public:
    static constexpr const wchar_t* DATA_FOLDER = L"GameInfo";
    static constexpr const wchar_t* DATA_FILE_NAME = L"PostProcessData.postprocessdata";

    // The textures, with the back buffer's size divided by TARGET_DIVISORS.
    enum Target
    {
        SCENE_SRC,
        SCENE_DST,
        BLOOM_SCENE_SRC,
        BLOOM_DOWN_SAMPLE,
        BLOOM_BLUR_H,
        BLOOM_BLUR_V,
        TARGET_COUNT
    };
    static constexpr int TARGET_DIVISORS[TARGET_COUNT] = {1, 4, 1, 8, 8, 8};
    enum Quad
    {
        QUAD_FULL,
        QUAD_QUARTER,
        QUAD_EIGHTH,
        QUAD_COUNT
    };
    static constexpr int QUAD_DIVISORS[QUAD_COUNT] = {1, 4, 8};

    PostProcess() = default;
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    // A missing or unreadable file leaves the data as it was, unreported.
    void LoadData();
    static bool FindDataFile(FilePath& path);
    const PostProcessData& GetData() const { return m_Data; }

    // The setting is on, the final effect can run and the scene textures exist; otherwise the
    // frame draws its scene once, directly into the back buffer.
    bool IsEnabled() const;

    // The game's set-up and shut-down: device objects are made while registered and a device exists.
    void Register();
    void Unregister();

    // The frame's scene with its glow, into the back buffer. Only while enabled.
    void Render(PostProcessRenderSceneCallback& callback);

    void OnCreateDevice() override;
    void OnDestroyDevice() override;
    void OnResetDevice() override;
    void OnLostDevice() override;

    // A quad over a target of width × height pixels, in strip order; the half-pixel shift puts each
    // texel centre on a pixel centre.
    static void FillQuad(RenderToTextureVertex (&vertices)[4], int width, int height);
    const RenderToTextureHelper* GetTarget(Target target) const { return m_Targets[target]; }
    bool HasQuads() const { return m_Quads[QUAD_FULL] != nullptr; }

private:
    void CreateQuad(Platform::GfxDevice& device, Quad quad, int backBufferWidth, int backBufferHeight);
    void DrawQuad(Platform::GfxDevice& device, Quad quad);
    void RenderBloom(Platform::GfxDevice& device, PostProcessRenderSceneCallback& callback);
    void RenderFinal(Platform::GfxDevice& device);

    PostProcessData m_Data;
    Platform::GfxBuffer* m_Quads[QUAD_COUNT] = {};
    bool m_IsFormatSupported = false;
    bool m_IsRegistered = false;
    RenderToTextureHelper* m_Targets[TARGET_COUNT] = {};
};

extern PostProcess g_PostProcess;

} // namespace Yarv
