#include "Kt/Render/PostProcess.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Math.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"

namespace Yarv
{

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
    const int sideTaps = (BLUR_TAP_COUNT - 1) / 2;
    for (int i = 0; i <= sideTaps; ++i)
    {
        offsets[i] = static_cast<float>(i) * tu;
        const float weight = multiplier * GaussianWeight(static_cast<float>(i), 0.0f, deviation);
        weights[i][0] = weight;
        weights[i][1] = weight;
        weights[i][2] = weight;
        weights[i][3] = 1.0f;
    }
    for (int i = sideTaps + 1; i < BLUR_TAP_COUNT; ++i)
    {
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
    PipelineEffect* const pFinal = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::POST_PROCESS_FINAL);
    // Placeholder: the scene and bloom-source render targets are made on device changes here, with
    // the post-process drawing; until then no frame draws through the glow.
    return pFinal != nullptr && pFinal->HasValidTechnique() && m_HasSceneTextures;
}

} // namespace Yarv
