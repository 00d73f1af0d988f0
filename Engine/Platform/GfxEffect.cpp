/*
 * Keeps an effect's parameter values and steps it through its techniques and passes, leaving the
 * drawing side to the virtual ApplyPass and Commit. Callers choose a technique, then call Begin,
 * BeginPass, EndPass and End in that order; calls out of order return false and change no effect
 * state. A pass reaches the device as a render state built from the current one plus the pass's
 * assignments. Parameter values live in the effect itself or, for shared parameters, in a pool
 * slot that several effects point to.
 */
#include "Engine/Platform/GfxEffect.h"

#include "Engine/Platform/GfxDevice.h"

#include <cstring>

namespace Yarv::Platform
{

bool IsSamplerType(GfxParameterType type)
{
    return type == GfxParameterType::SAMPLER_2D || type == GfxParameterType::SAMPLER_CUBE ||
           type == GfxParameterType::SAMPLER_3D;
}

// Samplers count as zero because they carry a texture pointer instead of floats.
int GetParameterComponentCount(GfxParameterType type)
{
    switch (type)
    {
        case GfxParameterType::FLOAT:
        case GfxParameterType::INT:
        case GfxParameterType::BOOL:
            return 1;
        case GfxParameterType::VEC2:
            return 2;
        case GfxParameterType::VEC3:
            return 3;
        case GfxParameterType::VEC4:
            return 4;
        case GfxParameterType::MAT4:
            return 16;
        case GfxParameterType::SAMPLER_2D:
        case GfxParameterType::SAMPLER_CUBE:
        case GfxParameterType::SAMPLER_3D:
            return 0;
    }
    return 0;
}

// Changes just the one field named by the assignment, so a list can be applied in sequence and a
// later entry for the same field wins. Switches treat any non-zero integer as on, and POINT_SIZE
// alone reads the float value.
void ApplyStateAssignment(GfxRenderState& state, const GfxStateAssignment& assignment)
{
    const int value = assignment.intValue;
    switch (assignment.field)
    {
        case GfxStateField::ALPHA_BLEND_ENABLE:
            state.alphaBlendEnable = value != 0;
            break;
        case GfxStateField::SRC_BLEND:
            state.srcBlend = static_cast<GfxBlend>(value);
            break;
        case GfxStateField::DEST_BLEND:
            state.destBlend = static_cast<GfxBlend>(value);
            break;
        case GfxStateField::Z_ENABLE:
            state.zEnable = value != 0;
            break;
        case GfxStateField::Z_WRITE_ENABLE:
            state.zWriteEnable = value != 0;
            break;
        case GfxStateField::Z_FUNC:
            state.zFunc = static_cast<GfxCompare>(value);
            break;
        case GfxStateField::CULL_MODE:
            state.cullMode = static_cast<GfxCull>(value);
            break;
        case GfxStateField::FILL_MODE:
            state.fillMode = static_cast<GfxFill>(value);
            break;
        case GfxStateField::ALPHA_TEST_ENABLE:
            state.alphaTestEnable = value != 0;
            break;
        case GfxStateField::ALPHA_FUNC:
            state.alphaFunc = static_cast<GfxCompare>(value);
            break;
        case GfxStateField::ALPHA_REF:
            state.alphaRef = value;
            break;
        case GfxStateField::COLOR_WRITE_MASK:
            state.colorWriteMask = static_cast<uint32_t>(value);
            break;
        case GfxStateField::POINT_SIZE:
            state.pointSize = assignment.floatValue;
            break;
    }
}

GfxEffectPool::~GfxEffectPool()
{
    m_Device.OnEffectPoolDestroyed(this);
}

// Creates the slot on first request and afterwards only lets it grow. If one effect asks for 4
// floats and another for 16, the slot ends with 16 and the first 4 are kept; asking for 4 again
// shrinks nothing. Effects hold on to the returned address, so a slot must stay in place while
// they use it.
GfxParameterValue& GfxEffectPool::GetSlot(const std::string& name, int floatCount)
{
    GfxParameterValue& slot = m_Slots[name];
    if (static_cast<int>(slot.floats.size()) < floatCount)
    {
        slot.floats.resize(static_cast<size_t>(floatCount), 0.0f);
    }
    return slot;
}

void GfxEffectPool::ForgetTexture(GfxTexture* pTexture)
{
    for (auto& entry : m_Slots)
    {
        if (entry.second.pTexture == pTexture)
        {
            entry.second.pTexture = nullptr;
            // The version rises with the value, as in the setters, so a cleared texture counts as
            // a change.
            ++entry.second.version;
        }
    }
}

GfxEffect::GfxEffect(GfxDevice& device, const GfxEffectDesc& desc, GfxEffectPool* pPool)
    : m_Device(device), m_Desc(desc), m_pPool(pPool)
{
    // Both arrays need their final size before the loop, since GetMutableValue indexes them.
    m_Values.resize(m_Desc.parameters.size());
    m_pSharedValues.assign(m_Desc.parameters.size(), nullptr);
    for (size_t i = 0; i < m_Desc.parameters.size(); ++i)
    {
        const GfxParameterDesc& parameter = m_Desc.parameters[i];
        const int floatCount = parameter.GetFloatCount();
        // A shared parameter without a pool falls back to the effect's own value.
        if (parameter.isShared && m_pPool != nullptr)
        {
            m_pSharedValues[i] = &m_pPool->GetSlot(parameter.name, floatCount);
        }
        GfxParameterValue& value = GetMutableValue(static_cast<int>(i));
        if (value.floats.size() < static_cast<size_t>(floatCount))
        {
            value.floats.resize(static_cast<size_t>(floatCount), 0.0f);
        }
        // Copies as many initial values as fit; two values for a new four-float parameter leave
        // the last two at 0. For a shared parameter this writes to the pool slot, so other effects
        // using that slot see the new values.
        for (size_t k = 0; k < parameter.initialValue.size() && k < value.floats.size(); ++k)
        {
            value.floats[k] = parameter.initialValue[k];
        }
    }
}

GfxEffect::~GfxEffect()
{
    m_Device.OnEffectDestroyed(this);
}

// Returns the index of the first exact match, or -1 for a null or unknown name. SetFloats and
// SetTexture refuse -1, so the result can be passed straight on.
int GfxEffect::FindParameter(const char* name) const
{
    if (name == nullptr)
    {
        return -1;
    }
    for (size_t i = 0; i < m_Desc.parameters.size(); ++i)
    {
        if (m_Desc.parameters[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An index out of range gives an empty string, never null. The pointer refers to the effect's own
// description and must not be used after the effect is gone.
const char* GfxEffect::GetTechniqueName(int technique) const
{
    if (technique < 0 || technique >= GetTechniqueCount())
    {
        return "";
    }
    return m_Desc.techniques[static_cast<size_t>(technique)].name.c_str();
}

bool GfxEffect::SetTechnique(int technique)
{
    // The technique is locked between Begin and End because BeginPass checks its pass index
    // against the current technique.
    if (technique < 0 || technique >= GetTechniqueCount() || m_IsBegun)
    {
        return false;
    }
    m_Technique = technique;
    return true;
}

bool GfxEffect::Begin(int& passCount, bool saveState)
{
    // Cleared first, so a caller that loops over passCount after a failed Begin runs no passes.
    passCount = 0;
    if (m_IsBegun || m_Technique < 0)
    {
        return false;
    }
    m_IsBegun = true;
    m_IsStateSaved = saveState;
    if (saveState)
    {
        m_SavedState = m_Device.GetRenderState();
    }
    passCount = static_cast<int>(m_Desc.techniques[static_cast<size_t>(m_Technique)].passes.size());
    return true;
}

bool GfxEffect::BeginPass(int pass)
{
    // A non-negative m_Pass means a pass is already open, and passes don't nest. The m_IsBegun
    // test must precede the subscript, because Begin is what rejects a negative technique.
    if (!m_IsBegun || m_Pass >= 0 || pass < 0 ||
        pass >= static_cast<int>(m_Desc.techniques[static_cast<size_t>(m_Technique)].passes.size()))
    {
        return false;
    }
    m_Pass = pass;
    // Starting from the device's current state means fields this pass doesn't assign carry over,
    // including those left by an earlier pass.
    GfxRenderState state = m_Device.GetRenderState();
    for (const GfxStateAssignment& assignment : m_Desc.techniques[static_cast<size_t>(m_Technique)].passes[pass].states)
    {
        ApplyStateAssignment(state, assignment);
    }
    m_Device.SetRenderState(state);
    m_Device.SetActivePass(this);
    ApplyPass(m_Technique, m_Pass);
    return true;
}

bool GfxEffect::CommitChanges()
{
    if (m_Pass < 0)
    {
        return false;
    }
    // Gives the backend the open pass again, so that values set since BeginPass can be taken up
    // without reopening it.
    Commit(m_Technique, m_Pass);
    return true;
}

bool GfxEffect::EndPass()
{
    if (m_Pass < 0)
    {
        return false;
    }
    m_Pass = -1;
    // If another effect has become active meanwhile, its registration is left alone.
    if (m_Device.GetActiveEffect() == this)
    {
        m_Device.SetActivePass(nullptr);
    }
    return true;
}

bool GfxEffect::End()
{
    if (!m_IsBegun)
    {
        return false;
    }
    // A pass left open is closed here, so m_Pass is back at -1 for the next Begin.
    if (m_Pass >= 0)
    {
        EndPass();
    }
    m_IsBegun = false;
    // When Begin was told not to save, the state set by the last pass stays on the device.
    if (m_IsStateSaved)
    {
        m_Device.SetRenderState(m_SavedState);
        m_IsStateSaved = false;
    }
    return true;
}

// The one place that chooses between pool slot and own value, so setters and readers agree. The
// index isn't checked here; callers must do it.
GfxParameterValue& GfxEffect::GetMutableValue(int parameter)
{
    GfxParameterValue* pShared = m_pSharedValues[static_cast<size_t>(parameter)];
    return pShared != nullptr ? *pShared : m_Values[static_cast<size_t>(parameter)];
}

const GfxParameterValue& GfxEffect::GetValue(int parameter) const
{
    return const_cast<GfxEffect*>(this)->GetMutableValue(parameter);
}

bool GfxEffect::SetFloats(int parameter, const float* pValues, int count)
{
    if (parameter < 0 || parameter >= static_cast<int>(m_Desc.parameters.size()) || pValues == nullptr || count < 0 ||
        IsSamplerType(m_Desc.parameters[static_cast<size_t>(parameter)].type))
    {
        return false;
    }
    GfxParameterValue& value = GetMutableValue(parameter);
    // Copies the smaller of the two sizes. With 16 floats stored, a count of 20 copies 16, and a
    // count of 3 leaves the last 13 as they were.
    const size_t copied =
        static_cast<size_t>(count) < value.floats.size() ? static_cast<size_t>(count) : value.floats.size();
    std::memcpy(value.floats.data(), pValues, copied * sizeof(float));
    ++value.version;
    return true;
}

// Accepts sampler parameters only, the reverse of SetFloats. A null texture is allowed and empties
// the parameter.
bool GfxEffect::SetTexture(int parameter, GfxTexture* pTexture)
{
    if (parameter < 0 || parameter >= static_cast<int>(m_Desc.parameters.size()) ||
        !IsSamplerType(m_Desc.parameters[static_cast<size_t>(parameter)].type))
    {
        return false;
    }
    GfxParameterValue& value = GetMutableValue(parameter);
    value.pTexture = pTexture;
    ++value.version;
    return true;
}

// Covers the effect's own values only; shared ones are cleared by the pool's method of the same
// name.
void GfxEffect::ForgetTexture(GfxTexture* pTexture)
{
    for (GfxParameterValue& value : m_Values)
    {
        if (value.pTexture == pTexture)
        {
            value.pTexture = nullptr;
            ++value.version;
        }
    }
}

} // namespace Yarv::Platform
