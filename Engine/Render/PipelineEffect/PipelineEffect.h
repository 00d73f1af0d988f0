#pragma once

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Render/PipelineEffect/PipelineEffectTypes.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

namespace Platform
{
class GfxEffect;
class GfxTexture;
} // namespace Platform

class Color;
class Matrix44;
class Texture;

// One effect: the compiled effect file of its id, the index of every well-known parameter and
// technique in it (none where the file lacks them), and the technique it draws with, the best one
// the device runs. A renderer gets the effect, sets per-draw values, then Begin, and for each pass
// BeginPass, per-object values, CommitChanges, draw, EndPass; finally End.
//
// A parameter the file does not declare is skipped without a word, so every renderer can set what
// it has. An effect that could not be loaded at all (no file and no usable fallback) begins with no
// passes and ignores its setters: nothing is drawn with it.
class PipelineEffect
{
public:
    PipelineEffect();
    ~PipelineEffect();
    PipelineEffect(const PipelineEffect&) = delete;
    PipelineEffect& operator=(const PipelineEffect&) = delete;

    void SetFileName(const wchar_t* fileName) { m_FileName = fileName; }
    const wchar_t* GetFileName() const { return m_FileName; }
    // The file found at the last load ("" before one was found).
    const wchar_t* GetFilePath() const { return m_FilePath; }
    void SetFilePath(const wchar_t* path) { m_FilePath = path; }

    void Begin();
    int GetNumPasses() const;
    void BeginPass(int pass);
    void CommitChanges();
    void EndPass();
    void End();
    bool IsStarted() const { return m_IsStarted; }
    bool IsWithinPass() const { return m_IsWithinPass; }
    bool HasChangesToCommit() const { return m_HasChangesToCommit; }

    void SetFloat(PipelineEffectParam::Enum param, float value);
    void SetMatrix(PipelineEffectParam::Enum param, const Matrix44& matrix);
    void SetColor(PipelineEffectParam::Enum param, const Color& color);
    // A null texture binds none.
    void SetTexture(PipelineEffectParam::Enum param, const Texture* pTexture);
    void SetTexture(PipelineEffectParam::Enum param, Platform::GfxTexture* pTexture);
    void SetFloatArray(PipelineEffectParam::Enum param, const float* pValues, int count);
    void SetVector3(PipelineEffectParam::Enum param, float x, float y, float z);
    // 16 four-float values of "sampleWeights" and 16 two-float values of "sampleOffsets".
    void SetSampleWeights(const float (*pWeights)[4]);
    void SetSampleOffsets(const float (*pOffsets)[2]);
    bool HasParameter(PipelineEffectParam::Enum param) const;

    bool HasTechnique(PipelineEffectTechnique::Enum technique) const;
    bool HasValidTechnique() const { return m_CurrentTechnique != PipelineEffectTechnique::Invalid; }
    PipelineEffectTechnique::Enum GetCurrentTechnique() const { return m_CurrentTechnique; }
    void SetTechnique(PipelineEffectTechnique::Enum technique);
    // The current technique's name as the file gives it ("" without one).
    const wchar_t* GetCurrentTechniqueName() const;

    // For the effect system only: the compiled effect, and taking one (null releases the indices).
    Platform::GfxEffect* ForPipelineEffectSystem_GetD3DXEffectPtr() const { return m_pD3DXEffect; }
    void ForPipelineEffectSystem_SetD3DXEffect(Platform::GfxEffect* pEffect);

private:
    // The effect's index of the parameter, or -1 (then nothing is set).
    int GetHandle(PipelineEffectParam::Enum param) const;
    void MarkChanged() { m_HasChangesToCommit = true; }

    FixedString<256> m_FileName;
    int m_NumPasses = -1;
    bool m_IsStarted = false;
    bool m_IsWithinPass = false;
    bool m_HasChangesToCommit = false;
    FixedArray<int, PipelineEffectParam::Count> m_ParamHandleArray;
    FixedArray<int, PipelineEffectTechnique::Count> m_TechniqueHandleArray;
    PipelineEffectTechnique::Enum m_CurrentTechnique = PipelineEffectTechnique::Invalid;
    Platform::GfxEffect* m_pD3DXEffect = nullptr;
    FixedString<256> m_FilePath;
    mutable FixedString<64> m_TechniqueName;
};

} // namespace Yarv
