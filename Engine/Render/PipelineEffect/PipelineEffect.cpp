/*
 * Keeps a table from the engine's parameter and technique enums to the indices of the loaded
 * effect, and forwards drawing calls through it. Attaching an effect fills both tables by name and
 * picks a technique; attaching null sets every entry to -1. Setters look up the index, pass on
 * plain floats or a texture, and raise a flag that CommitChanges lowers. Begin, BeginPass, EndPass
 * and End track their state even when there is nothing to draw, so callers run the same sequence
 * either way.
 */
#include "Engine/Render/PipelineEffect/PipelineEffect.h"

#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectXAssert.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Platform/GfxEffect.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Texture/Texture.h"

namespace Yarv
{

PipelineEffect::PipelineEffect()
{
    // Index 0 is a valid handle, so both tables must be filled with -1 before any lookup;
    // attaching null does that.
    ForPipelineEffectSystem_SetD3DXEffect(nullptr);
}

// The effect is not deleted here. Its owner must first attach null, which clears both the pointer
// and the current technique that these asserts test.
PipelineEffect::~PipelineEffect()
{
    ASSERT_TEXT(m_pD3DXEffect == NULL, L"m_pD3DXEffect == NULL");
    ASSERT_TEXT(m_CurrentTechnique == PipelineEffectTechnique::Invalid,
                L"m_CurrentTechnique == PipelineEffectTechnique::Invalid");
}

void PipelineEffect::Begin()
{
    ASSERT_TEXT(!m_IsStarted, L"! m_IsStarted");
    // Stays 0 without an effect or technique, so a caller's pass loop runs zero times and EndPass
    // and End skip the effect.
    m_NumPasses = 0;
    if (m_pD3DXEffect != nullptr && HasValidTechnique())
    {
        int passCount = 0;
        DX_VERIFY(m_pD3DXEffect->Begin(passCount, true), L"m_pD3DXEffect->Begin(&m_NumPasses, 0)");
        m_NumPasses = passCount;
    }
    m_IsStarted = true;
}

int PipelineEffect::GetNumPasses() const
{
    ASSERT_TEXT(m_IsStarted, L"m_IsStarted");
    return m_NumPasses;
}

void PipelineEffect::BeginPass(int pass)
{
    ASSERT_TEXT(m_IsStarted, L"m_IsStarted");
    ASSERT_TEXT(!m_IsWithinPass, L"! m_IsWithinPass");
    if (m_pD3DXEffect != nullptr && pass >= 0 && pass < m_NumPasses)
    {
        DX_VERIFY(m_pD3DXEffect->BeginPass(pass), L"m_pD3DXEffect->BeginPass(ToUInt(pass))");
    }
    m_IsWithinPass = true;
}

// BeginPass leaves the flag alone, so values set before the pass also need a commit before
// EndPass, whose assert fails while the flag is up.
void PipelineEffect::CommitChanges()
{
    if (m_pD3DXEffect != nullptr && m_IsWithinPass)
    {
        DX_VERIFY(m_pD3DXEffect->CommitChanges(), L"m_pD3DXEffect->CommitChanges()");
    }
    m_HasChangesToCommit = false;
}

void PipelineEffect::EndPass()
{
    ASSERT_TEXT(m_IsWithinPass, L"m_IsWithinPass");
    ASSERT_TEXT(!m_HasChangesToCommit, L"! m_HasChangesToCommit");
    if (m_pD3DXEffect != nullptr && m_NumPasses > 0)
    {
        DX_VERIFY(m_pD3DXEffect->EndPass(), L"m_pD3DXEffect->EndPass()");
    }
    m_IsWithinPass = false;
}

void PipelineEffect::End()
{
    if (m_pD3DXEffect != nullptr && m_NumPasses > 0)
    {
        DX_VERIFY(m_pD3DXEffect->End(), L"m_pD3DXEffect->End()");
    }
    ASSERT_TEXT(m_IsStarted, L"m_IsStarted");
    m_IsStarted = false;
}

// A result of 0 or more implies that an effect is attached, which is why the setters use
// m_pD3DXEffect without testing it again.
int PipelineEffect::GetHandle(PipelineEffectParam::Enum param) const
{
    if (m_pD3DXEffect == nullptr || param < 0 || param >= PipelineEffectParam::Count)
    {
        return -1;
    }
    return m_ParamHandleArray[param];
}

bool PipelineEffect::HasParameter(PipelineEffectParam::Enum param) const
{
    return GetHandle(param) >= 0;
}

void PipelineEffect::SetFloat(PipelineEffectParam::Enum param, float value)
{
    SetFloatArray(param, &value, 1);
}

void PipelineEffect::SetMatrix(PipelineEffectParam::Enum param, const Matrix44& matrix)
{
    const int handle = GetHandle(param);
    if (handle < 0)
    {
        return;
    }
    float values[16];
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // Flattened row by row: matrix(1, 2) lands in values[6].
            values[row * 4 + column] = matrix(row, column);
        }
    }
    DX_VERIFY(m_pD3DXEffect->SetFloats(handle, values, 16), L"m_pD3DXEffect->SetMatrix");
    MarkChanged();
}

void PipelineEffect::SetColor(PipelineEffectParam::Enum param, const Color& color)
{
    const float values[4] = {color.r, color.g, color.b, color.a};
    SetFloatArray(param, values, 4);
}

void PipelineEffect::SetTexture(PipelineEffectParam::Enum param, const Texture* pTexture)
{
    // Null is passed on rather than skipped, so it replaces the texture set before.
    SetTexture(param, pTexture != nullptr ? pTexture->GetD3DTexture() : nullptr);
}

void PipelineEffect::SetTexture(PipelineEffectParam::Enum param, Platform::GfxTexture* pTexture)
{
    const int handle = GetHandle(param);
    if (handle < 0)
    {
        return;
    }
    DX_VERIFY(m_pD3DXEffect->SetTexture(handle, pTexture), L"m_pD3DXEffect->SetTexture");
    MarkChanged();
}

void PipelineEffect::SetFloatArray(PipelineEffectParam::Enum param, const float* pValues, int count)
{
    const int handle = GetHandle(param);
    if (handle < 0)
    {
        return;
    }
    DX_VERIFY(m_pD3DXEffect->SetFloats(handle, pValues, count), L"m_pD3DXEffect->SetFloatArray");
    MarkChanged();
}

void PipelineEffect::SetVector3(PipelineEffectParam::Enum param, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    SetFloatArray(param, values, 3);
}

// Reads 64 consecutive floats, so the caller's array must have at least 16 rows, even if fewer
// samples matter.
void PipelineEffect::SetSampleWeights(const float (*pWeights)[4])
{
    SetFloatArray(PipelineEffectParam::sampleWeights, &pWeights[0][0], 16 * 4);
}

void PipelineEffect::SetSampleOffsets(const float (*pOffsets)[2])
{
    SetFloatArray(PipelineEffectParam::sampleOffsets, &pOffsets[0][0], 16 * 2);
}

// The range tests come first, so a value outside the enum's range never indexes the table. A
// technique that failed validation counts as absent.
bool PipelineEffect::HasTechnique(PipelineEffectTechnique::Enum technique) const
{
    return technique >= 0 && technique < PipelineEffectTechnique::Count && m_TechniqueHandleArray[technique] >= 0;
}

void PipelineEffect::SetTechnique(PipelineEffectTechnique::Enum technique)
{
    ASSERT_TEXT(HasTechnique(technique), L"HasTechnique(technique)");
    if (!HasTechnique(technique))
    {
        return;
    }
    DX_VERIFY(m_pD3DXEffect->SetTechnique(m_TechniqueHandleArray[technique]),
              L"m_pD3DXEffect->SetTechnique(m_TechniqueHandleArray.At(technique))");
    m_CurrentTechnique = technique;
}

// The result points into a member that the next call overwrites, so copy it to keep it.
const wchar_t* PipelineEffect::GetCurrentTechniqueName() const
{
    m_TechniqueName = L"";
    if (m_pD3DXEffect == nullptr || !HasValidTechnique())
    {
        return m_TechniqueName;
    }
    const char* pName = m_pD3DXEffect->GetTechniqueName(m_pD3DXEffect->GetTechnique());
    wchar_t wide[64];
    int length = 0;
    // Stops at 63 characters to leave room for the terminator; longer names are cut.
    for (; pName[length] != 0 && length < 63; ++length)
    {
        // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes 233 instead of
        // a sign-extended value.
        wide[length] = static_cast<unsigned char>(pName[length]);
    }
    wide[length] = 0;
    m_TechniqueName = wide;
    return m_TechniqueName;
}

// Techniques are matched from the effect's side, so that names the engine does not know can be
// logged. Attach null before the effect is destroyed, since only the raw pointer is kept.
void PipelineEffect::ForPipelineEffectSystem_SetD3DXEffect(Platform::GfxEffect* pEffect)
{
    m_pD3DXEffect = pEffect;
    if (pEffect == nullptr)
    {
        for (int i = 0; i < PipelineEffectParam::Count; ++i)
        {
            m_ParamHandleArray[i] = -1;
        }
        for (int i = 0; i < PipelineEffectTechnique::Count; ++i)
        {
            m_TechniqueHandleArray[i] = -1;
        }
        m_CurrentTechnique = PipelineEffectTechnique::Invalid;
        return;
    }
    for (int i = 0; i < PipelineEffectParam::Count; ++i)
    {
        m_ParamHandleArray[i] =
            pEffect->FindParameter(PipelineEffectParam::ToString(static_cast<PipelineEffectParam::Enum>(i)));
    }
    for (int i = 0; i < PipelineEffectTechnique::Count; ++i)
    {
        // Cleared first because the loop below writes only entries that match and validate; others
        // would keep indices of the previous effect.
        m_TechniqueHandleArray[i] = -1;
    }
    for (int t = 0; t < pEffect->GetTechniqueCount(); ++t)
    {
        const char* pName = pEffect->GetTechniqueName(t);
        int match = -1;
        for (int i = 0; i < PipelineEffectTechnique::Count; ++i)
        {
            if (std::string(pName) == PipelineEffectTechnique::ToString(static_cast<PipelineEffectTechnique::Enum>(i)))
            {
                match = i;
            }
        }
        if (match < 0)
        {
            LOG(L"Unknown D3DX Effect Technique Name found in '%s':  '%S'\n", m_FileName.GetText(), pName);
            continue;
        }
        if (pEffect->ValidateTechnique(t))
        {
            // If two techniques share a name, the later one that validates wins.
            m_TechniqueHandleArray[match] = t;
        }
    }
    // The pixel shader technique is preferred, and the other is used only when the first is
    // missing or failed validation.
    if (HasTechnique(PipelineEffectTechnique::RenderWithPixelShader))
    {
        SetTechnique(PipelineEffectTechnique::RenderWithPixelShader);
    }
    else if (HasTechnique(PipelineEffectTechnique::RenderWithoutPixelShader))
    {
        SetTechnique(PipelineEffectTechnique::RenderWithoutPixelShader);
    }
}

} // namespace Yarv
