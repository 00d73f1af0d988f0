/*
 * Adds a glow to the main view by drawing the scene twice through a callback, once normally and
 * once as the bloom source, then shrinking and blurring the second image and combining both. The
 * device callbacks own the graphics objects: OnCreateDevice decides whether the texture format is
 * usable, OnResetDevice builds quads and targets, and OnLostDevice frees them. IsEnabled turns
 * that state and the user's setting into one answer, which callers need before Render. Within a
 * frame the passes must run in order, as each one samples the target filled before it.
 */
#include "Kt/Render/PostProcess.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Math.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/RenderToTextureHelper.h"
#include "Engine/Render/Texture/TextureSystem.h"

#include <cstring>

namespace Yarv
{

// These strings are the field names used when the data file is read, so renaming one here breaks
// its match with existing files.
void PostProcessData::Fields(ArchiveFields& fields)
{
    fields.Float(L"gaussianMultiplier", gaussianMultiplier);
    fields.Float(L"gaussianStdDev", gaussianStdDev);
    fields.Float(L"particleColorMultiplier", particleColorMultiplier);
    fields.Float(L"beamColorMultiplier", beamColorMultiplier);
    fields.Float(L"shipColorMultiplier", shipColorMultiplier);
    fields.Float(L"asteroidColorMultiplier", asteroidColorMultiplier);
    fields.Float(L"planetCoronaColorMultiplier", planetCoronaColorMultiplier);
    fields.Float(L"starCoronaColorMultiplier", starCoronaColorMultiplier);
    fields.Float(L"skyboxColorMultiplier", skyboxColorMultiplier);
    fields.Float(L"skyboxIntensityThreshold", skyboxIntensityThreshold);
}

namespace PostProcessKernel
{

// The exponent uses both coordinates, but the divisor is that of a one-dimensional Gaussian, so
// the values form a true density only along one axis. With deviation 1 the centre gives about
// 0.399 and (1, 0) about 0.242. The deviation must not be zero, as the variance is a divisor.
float GaussianWeight(float x, float y, float deviation)
{
    const float pi = 3.1415927f;
    const float variance = deviation * deviation;
    return Math::Exp(-(x * x + y * y) / (2.0f * variance)) / Math::Sqrt(2.0f * pi * variance);
}

void ComputeDownSampleKernel(uint32_t width, uint32_t height, float (&offsets)[SAMPLE_COUNT][2],
                             float (&weights)[SAMPLE_COUNT][4], float multiplier)
{
    const float tu = 1.0f / static_cast<float>(width);
    const float tv = 1.0f / static_cast<float>(height);
    float total = 0.0f;
    int tap = 0;
    for (int x = -2; x <= 2; ++x)
    {
        for (int y = -2; y <= 2; ++y)
        {
            // Of the 5 × 5 grid this keeps a diamond with rows of 1, 3, 5, 3 and 1 taps, which
            // makes 13. The remaining entries of the arrays are not written, so the caller has to
            // zero them.
            if (Math::Abs(x) + Math::Abs(y) > 2)
            {
                continue;
            }
            offsets[tap][0] = static_cast<float>(x) * tu;
            offsets[tap][1] = static_cast<float>(y) * tv;
            const float weight = GaussianWeight(static_cast<float>(x), static_cast<float>(y), 1.0f);
            for (float& component : weights[tap])
            {
                component = weight;
            }
            total += weight;
            ++tap;
        }
    }
    // The raw weights sum to about 2.17, so they are divided by their total before the multiplier
    // is applied. The centre tap goes from 0.399 to about 0.184, and with a multiplier of 1 a flat
    // colour keeps its brightness.
    const float scale = 1.0f / total;
    for (int i = 0; i < tap; ++i)
    {
        for (float& component : weights[i])
        {
            component = component * scale * multiplier;
        }
    }
}

void ComputeBlurKernel(uint32_t size, float (&offsets)[BLUR_TAP_COUNT], float (&weights)[SAMPLE_COUNT][4],
                       float deviation, float multiplier)
{
    const float tu = 1.0f / static_cast<float>(size);
    // 15 taps leave (15 - 1) / 2 = 7 on each side of the centre.
    const int sideTaps = (BLUR_TAP_COUNT - 1) / 2;
    for (int i = 0; i <= sideTaps; ++i)
    {
        offsets[i] = static_cast<float>(i) * tu;
        const float weight = multiplier * GaussianWeight(static_cast<float>(i), 0.0f, deviation);
        weights[i][0] = weight;
        weights[i][1] = weight;
        weights[i][2] = weight;
        // The multiplier and the Gaussian act on the first three components only; the fourth is
        // fixed at 1 for each tap.
        weights[i][3] = 1.0f;
    }
    for (int i = sideTaps + 1; i < BLUR_TAP_COUNT; ++i)
    {
        // Entry 8 mirrors entry 1 and entry 14 mirrors entry 7; the centre has no twin. Entry 15
        // of the weights is left untouched.
        offsets[i] = -offsets[i - sideTaps];
        for (int component = 0; component < 4; ++component)
        {
            weights[i][component] = weights[i - sideTaps][component];
        }
    }
}

} // namespace PostProcessKernel

PostProcess g_PostProcess;

bool PostProcess::FindDataFile(FilePath& path)
{
    return g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, DATA_FILE_NAME, false);
}

void PostProcess::LoadData()
{
    FilePath path;
    if (!FindDataFile(path))
    {
        return;
    }
    // Reading goes into a copy, so a read that fails partway cannot leave m_Data half changed.
    PostProcessData data = m_Data;
    if (g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), data))
    {
        m_Data = data;
    }
}

bool PostProcess::IsEnabled() const
{
    if (!Settings::IsSetup() || !Settings::GetBool(SettingIndex::IsPostProcessSceneEnabled))
    {
        return false;
    }
    // Only the two scene targets are tested here, because Render and RenderBloom dereference them
    // without a check of their own. A target can exist as a helper and still lack its render
    // target, hence the double test.
    PipelineEffect* const pFinal = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::POST_PROCESS_FINAL);
    const auto isMade = [this](Target target)
    { return m_Targets[target] != nullptr && m_Targets[target]->GetRenderTarget() != nullptr; };
    return pFinal != nullptr && pFinal->HasValidTechnique() && isMade(SCENE_SRC) && isMade(BLOOM_SCENE_SRC);
}

void PostProcess::Register()
{
    // A second call does nothing, so the callback is not added twice. With no D3D9 object the flag
    // stays false and a later call can still register.
    if (m_IsRegistered || g_Core.GetD3D9() == nullptr)
    {
        return;
    }
    m_IsRegistered = true;
    g_Core.GetD3D9()->AddDeviceChangeCallback(this);
}

void PostProcess::Unregister()
{
    if (!m_IsRegistered)
    {
        return;
    }
    // The flag is cleared even if the D3D9 object is already gone, so a later Register starts
    // afresh.
    m_IsRegistered = false;
    if (g_Core.GetD3D9() != nullptr)
    {
        g_Core.GetD3D9()->RemoveDeviceChangeCallback(this);
    }
}

void PostProcess::OnCreateDevice()
{
    // The answer is worked out afresh for each device and read by OnResetDevice. When it is false
    // no targets are made, which in turn makes IsEnabled false and leaves the frame without the
    // glow.
    m_IsFormatSupported = false;
    Platform::GfxDevice* const pDevice = g_Core.GetD3D9()->GetDevice();
    if (pDevice != nullptr && pDevice->SupportsTextureFormat(Platform::GfxFormat::A8R8G8B8))
    {
        m_IsFormatSupported = true;
    }
    if (!m_IsFormatSupported)
    {
        LOG(L"Current device does *not* support a PostProcess texture format.\n");
    }
}

// Nothing is left to free here: the quads and targets are released in OnLostDevice.
void PostProcess::OnDestroyDevice() {}

void PostProcess::OnResetDevice()
{
    Platform::GfxDevice* const pDevice = g_Core.GetD3D9()->GetDevice();
    if (pDevice == nullptr)
    {
        return;
    }
    const D3D9SurfaceDesc& backBuffer = g_Core.GetD3D9()->GetBackBufferDesc();
    // The quads do not depend on the texture format, so they are built before the format test.
    for (int quad = 0; quad < QUAD_COUNT; ++quad)
    {
        CreateQuad(*pDevice, static_cast<Quad>(quad), static_cast<int>(backBuffer.width),
                   static_cast<int>(backBuffer.height));
    }
    if (!m_IsFormatSupported)
    {
        return;
    }
    for (int target = 0; target < TARGET_COUNT; ++target)
    {
        // The slot has to be empty, so OnLostDevice must run between two resets; otherwise the old
        // target would be overwritten and leaked.
        ASSERT(m_Targets[target] == nullptr);
        RenderToTextureHelper::Params params;
        params.widthDivisor = TARGET_DIVISORS[target];
        params.heightDivisor = TARGET_DIVISORS[target];
        params.m_Format = Platform::GfxFormat::A8R8G8B8;
        // The scene is drawn straight into its texture (in place of a copy of the back buffer
        // afterwards), so it has a depth buffer like the game's; the bloom source has a 16-bit one
        // of its own.
        if (target == SCENE_SRC)
        {
            params.m_HasDepthStencil = true;
            params.m_DepthStencilFormat = Platform::GfxFormat::D24S8;
        }
        else if (target == BLOOM_SCENE_SRC)
        {
            params.m_HasDepthStencil = true;
            params.m_DepthStencilFormat = Platform::GfxFormat::D16;
        }
        m_Targets[target] = g_TextureSystem.CreateRenderToTextureHelper(params);
    }
}

void PostProcess::OnLostDevice()
{
    // The loops take references to the pointers so that the array slots themselves become null,
    // which the asserts in OnResetDevice and CreateQuad rely on.
    for (Platform::GfxBuffer*& pQuad : m_Quads)
    {
        delete pQuad;
        pQuad = nullptr;
    }
    for (RenderToTextureHelper*& pTarget : m_Targets)
    {
        if (pTarget != nullptr)
        {
            g_TextureSystem.DestroyRenderToTextureHelper(pTarget);
            pTarget = nullptr;
        }
    }
}

void PostProcess::FillQuad(RenderToTextureVertex (&vertices)[4], int width, int height)
{
    // For a 160 × 90 target the corners run from -0.5 to 159.5 and from -0.5 to 89.5. Pixel 0 then
    // samples at u = 0.5 / 160, the centre of the first texel.
    const float right = static_cast<float>(width) - 0.5f;
    const float bottom = static_cast<float>(height) - 0.5f;
    vertices[0] = {-0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 0.0f};
    vertices[1] = {right, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f};
    vertices[2] = {-0.5f, bottom, 0.0f, 1.0f, 0.0f, 1.0f};
    vertices[3] = {right, bottom, 0.0f, 1.0f, 1.0f, 1.0f};
}

void PostProcess::CreateQuad(Platform::GfxDevice& device, Quad quad, int backBufferWidth, int backBufferHeight)
{
    ASSERT(m_Quads[quad] == nullptr);
    Platform::GfxBuffer* const pBuffer =
        device.CreateBuffer(Platform::GfxBufferKind::VERTEX, sizeof(RenderToTextureVertex) * 4);
    m_Quads[quad] = pBuffer;
    // A failed creation leaves the slot null, and DrawQuad then draws nothing.
    if (pBuffer == nullptr)
    {
        return;
    }
    RenderToTextureVertex vertices[4];
    // The division is between integers and rounds down: a back buffer 1366 wide gives an
    // eighth-size quad of 170 pixels.
    FillQuad(vertices, backBufferWidth / QUAD_DIVISORS[quad], backBufferHeight / QUAD_DIVISORS[quad]);
    void* const pData = pBuffer->Lock(0, sizeof(vertices), true);
    if (pData != nullptr)
    {
        memcpy(pData, vertices, sizeof(vertices));
        pBuffer->Unlock();
    }
}

void PostProcess::DrawQuad(Platform::GfxDevice& device, Quad quad)
{
    if (m_Quads[quad] == nullptr)
    {
        return;
    }
    device.SetStreamSource(m_Quads[quad], sizeof(RenderToTextureVertex));
    // XYZRHW marks the positions as already in screen space, so no transform is applied and the
    // quad must match the size of the target it is drawn to.
    device.SetVertexFormat(Platform::GfxVertexFormat::XYZRHW | Platform::GfxVertexFormat::TEX1);
    device.DrawPrimitive(Platform::GfxPrimitiveType::TRIANGLE_STRIP, 0, 2);
}

void PostProcess::Render(PostProcessRenderSceneCallback& callback)
{
    ASSERT_TEXT(IsEnabled(), L"IsEnabled()");
    Platform::GfxDevice* const pDevice = g_Core.GetD3D9()->GetDevice();
    // The test is repeated as an early return because the scene targets are dereferenced below.
    if (pDevice == nullptr || !IsEnabled())
    {
        return;
    }
    RenderToTextureHelper& scene = *m_Targets[SCENE_SRC];
    if (scene.BeginScene())
    {
        pDevice->Clear(Platform::GfxClearFlag::TARGET | Platform::GfxClearFlag::ZBUFFER |
                           Platform::GfxClearFlag::STENCIL,
                       0xFF000000u, 1.0f, 0);
        // The callback draws only between BeginScene and EndScene, so its output lands in the
        // scene texture. It runs again with true in RenderBloom, so it must be able to draw the
        // same frame twice.
        callback.Render(false);
        scene.EndScene();
    }
    RenderBloom(*pDevice, callback);
    RenderFinal(*pDevice);
}

void PostProcess::RenderBloom(Platform::GfxDevice& device, PostProcessRenderSceneCallback& callback)
{
    RenderToTextureHelper& source = *m_Targets[BLOOM_SCENE_SRC];
    if (source.BeginScene())
    {
        // No stencil flag here, unlike the normal scene: this target's D16 depth buffer has no
        // stencil part.
        device.Clear(Platform::GfxClearFlag::TARGET | Platform::GfxClearFlag::ZBUFFER, 0xFF000000u, 1.0f, 0);
        callback.Render(true);
        source.EndScene();
    }
    PipelineEffect* const pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::POST_PROCESS_BLOOM);
    RenderToTextureHelper* const pDownSample = m_Targets[BLOOM_DOWN_SAMPLE];
    RenderToTextureHelper* const pBlurH = m_Targets[BLOOM_BLUR_H];
    RenderToTextureHelper* const pBlurV = m_Targets[BLOOM_BLUR_V];
    if (pEffect == nullptr || pDownSample == nullptr || pBlurH == nullptr || pBlurV == nullptr)
    {
        return;
    }
    // Entries past a kernel's taps are zero.
    float offsets[PostProcessKernel::SAMPLE_COUNT][2] = {};
    float weights[PostProcessKernel::SAMPLE_COUNT][4] = {};
    // The lambda captures offsets and weights by reference, so both must hold the right kernel
    // before each call. All three targets it draws to have divisor 8, which is why it can use the
    // eighth-size quad throughout.
    const auto runPass =
        [&](RenderToTextureHelper& target, const RenderToTextureHelper& input, int pass, bool isCleared)
    {
        if (!target.BeginScene())
        {
            return;
        }
        if (isCleared)
        {
            device.Clear(Platform::GfxClearFlag::TARGET, 0xFF000000u, 1.0f, 0);
        }
        pEffect->SetTexture(PipelineEffectParam::inputTexture, &input.GetTexture());
        pEffect->SetSampleOffsets(offsets);
        pEffect->SetSampleWeights(weights);
        // The parameters are committed before the pass begins so that the draw uses this pass's
        // texture and kernel.
        pEffect->CommitChanges();
        pEffect->BeginPass(pass);
        DrawQuad(device, QUAD_EIGHTH);
        pEffect->EndPass();
        target.EndScene();
    };

    pEffect->Begin();
    // The texel size is the reduced target's, not the full-size source's.
    PostProcessKernel::ComputeDownSampleKernel(static_cast<uint32_t>(pDownSample->GetWidth()),
                                               static_cast<uint32_t>(pDownSample->GetHeight()), offsets, weights, 1.0f);
    // For a 1280-wide source the reduced target is 160 wide, so one tap step covers 8 source
    // pixels and the diamond reaches 16 pixels to each side.
    runPass(*pDownSample, source, 0, true);

    float blurOffsets[PostProcessKernel::BLUR_TAP_COUNT] = {};
    memset(offsets, 0, sizeof(offsets));
    memset(weights, 0, sizeof(weights));
    PostProcessKernel::ComputeBlurKernel(static_cast<uint32_t>(pDownSample->GetWidth()), blurOffsets, weights,
                                         m_Data.gaussianStdDev, m_Data.gaussianMultiplier);
    // The blur kernel has one offset per tap; it is spread into the x column here and into the y
    // column for the second pass, with the other column set to zero.
    for (int i = 0; i < PostProcessKernel::BLUR_TAP_COUNT; ++i)
    {
        offsets[i][0] = blurOffsets[i];
        offsets[i][1] = 0.0f;
    }
    // Blurring one axis after the other takes 15 + 15 taps per pixel, where a square kernel of the
    // same reach would need 225.
    runPass(*pBlurH, *pDownSample, 1, false);

    // The weights come out the same as for the horizontal pass, but the offsets use the height: on
    // a 160 × 90 target the step is 1/90 instead of 1/160. The multiplier is in the weights of
    // both passes, so it takes effect twice; 1.5 amounts to 2.25.
    PostProcessKernel::ComputeBlurKernel(static_cast<uint32_t>(pDownSample->GetHeight()), blurOffsets, weights,
                                         m_Data.gaussianStdDev, m_Data.gaussianMultiplier);
    for (int i = 0; i < PostProcessKernel::BLUR_TAP_COUNT; ++i)
    {
        offsets[i][0] = 0.0f;
        offsets[i][1] = blurOffsets[i];
    }
    runPass(*pBlurV, *pBlurH, 2, false);
    pEffect->End();
}

// Runs after RenderBloom, since it samples the vertical blur target as the finished bloom. It
// begins no target of its own and draws to whichever one is current once the earlier passes have
// ended theirs.
void PostProcess::RenderFinal(Platform::GfxDevice& device)
{
    PipelineEffect* const pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::POST_PROCESS_FINAL);
    if (pEffect == nullptr)
    {
        return;
    }
    pEffect->Begin();
    pEffect->SetTexture(PipelineEffectParam::g_sceneTexture, &m_Targets[SCENE_SRC]->GetTexture());
    pEffect->SetTexture(PipelineEffectParam::bloomTexture, &m_Targets[BLOOM_BLUR_V]->GetTexture());
    pEffect->CommitChanges();
    pEffect->BeginPass(0);
    DrawQuad(device, QUAD_FULL);
    pEffect->EndPass();
    pEffect->End();
}

} // namespace Yarv
