#pragma once

#include "Engine/Platform/GfxTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Effects: named parameters, techniques of passes, each pass a set of render states and a vertex
// and a fragment program. The engine compiles its effect files into a GfxEffectDesc whose programs
// are finished GLSL 3.30 sources; the OpenGL device compiles and links them, the null device only
// keeps the description. Parameter values live in the effect (or, for shared parameters, in the
// pool the effect was made with) and reach the programs when a pass begins and at every commit.
//
// The contract between the sources and the device:
// - vertex inputs at fixed locations: in_Position (0, vec4: xyz with w 1, or x, y, z, rhw of a
//   pixel already on screen), in_Normal (1), in_Diffuse (2) and in_Specular (3) as vec4 colours,
//   in_TexCoord0 (4), in_TexCoord1 (5) and in_Tangent (6); parts the vertex layout lacks read as (0, 0, 0, 1);
// - every parameter is a uniform of its name; a texture parameter is a sampler, and a sampler
//   without a texture reads white;
// - matrices are uploaded as stored (row-major, for row vectors): GLSL multiplies v * M;
// - uniforms the device sets at every draw when a program declares them: yarv_Viewport (vec4:
//   x, y, width and height of the viewport in pixels from the top-left corner), yarv_AlphaFunc
//   (int, a GfxCompare) and yarv_AlphaRef (float, 0..1) of the alpha test, and yarv_FlipY (float,
//   1 while a render target is drawn into, else 0: the vertex program turns its clip-space y over
//   so that the target's rows run top first, as every texture's do).

namespace Yarv::Platform
{

class GfxDevice;
class GfxTexture;

namespace GfxAttribute
{
constexpr int POSITION = 0;
constexpr int NORMAL = 1;
constexpr int DIFFUSE = 2;
constexpr int SPECULAR = 3;
constexpr int TEXCOORD0 = 4;
constexpr int TEXCOORD1 = 5;
constexpr int TANGENT = 6;
constexpr int COUNT = 6;
} // namespace GfxAttribute

enum class GfxParameterType
{
    FLOAT,
    VEC2,
    VEC3,
    VEC4,
    MAT4,
    INT,
    BOOL,
    SAMPLER_2D,
    SAMPLER_CUBE,
    SAMPLER_3D,
};

bool IsSamplerType(GfxParameterType type);
// Floats of one element of the type (0 for samplers).
int GetParameterComponentCount(GfxParameterType type);

struct GfxParameterDesc
{
    std::string name;
    GfxParameterType type = GfxParameterType::FLOAT;
    int arraySize = 0; // 0: not an array
    bool isShared = false;
    GfxSamplerState sampler;
    std::vector<float> initialValue;

    int GetFloatCount() const { return GetParameterComponentCount(type) * (arraySize > 0 ? arraySize : 1); }
};

enum class GfxStateField
{
    ALPHA_BLEND_ENABLE,
    SRC_BLEND,
    DEST_BLEND,
    Z_ENABLE,
    Z_WRITE_ENABLE,
    Z_FUNC,
    CULL_MODE,
    FILL_MODE,
    ALPHA_TEST_ENABLE,
    ALPHA_FUNC,
    ALPHA_REF,
    COLOR_WRITE_MASK,
    POINT_SIZE,
};

struct GfxStateAssignment
{
    GfxStateField field = GfxStateField::ALPHA_BLEND_ENABLE;
    int intValue = 0;
    float floatValue = 0.0f;
};

void ApplyStateAssignment(GfxRenderState& state, const GfxStateAssignment& assignment);

struct GfxPassDesc
{
    std::vector<GfxStateAssignment> states;
    std::string vertexSource;
    std::string fragmentSource;
};

struct GfxTechniqueDesc
{
    std::string name;
    std::vector<GfxPassDesc> passes;
};

struct GfxEffectDesc
{
    std::string name;
    std::vector<GfxParameterDesc> parameters;
    std::vector<GfxTechniqueDesc> techniques;
};

// A parameter's value: its floats, or the texture of a sampler. The version grows with each change
// so that a device uploads only what changed.
struct GfxParameterValue
{
    std::vector<float> floats;
    GfxTexture* pTexture = nullptr;
    uint32_t version = 1;
};

// The values of the parameters that effects declare shared: one per name for every effect made
// with the pool, so that a value set through one effect is seen by all.
class GfxEffectPool
{
public:
    explicit GfxEffectPool(GfxDevice& device) : m_Device(device) {}
    ~GfxEffectPool();
    GfxEffectPool(const GfxEffectPool&) = delete;
    GfxEffectPool& operator=(const GfxEffectPool&) = delete;

    // The slot of a name, made with floatCount zeros on first use.
    GfxParameterValue& GetSlot(const std::string& name, int floatCount);
    void ForgetTexture(GfxTexture* pTexture);

private:
    GfxDevice& m_Device;
    std::map<std::string, GfxParameterValue> m_Slots;
};

class GfxEffect
{
public:
    virtual ~GfxEffect();
    GfxEffect(const GfxEffect&) = delete;
    GfxEffect& operator=(const GfxEffect&) = delete;

    const GfxEffectDesc& GetDesc() const { return m_Desc; }
    // The index of the parameter of that name, or -1.
    int FindParameter(const char* name) const;
    int GetTechniqueCount() const { return static_cast<int>(m_Desc.techniques.size()); }
    const char* GetTechniqueName(int technique) const;
    // Whether the technique can run on this device.
    virtual bool ValidateTechnique(int technique) = 0;
    bool SetTechnique(int technique);
    int GetTechnique() const { return m_Technique; }

    // Begins the current technique and gives its pass count; with saveState, End puts back the
    // device's render state as Begin found it, else the passes' states stay as the device's own.
    bool Begin(int& passCount, bool saveState);
    bool BeginPass(int pass);
    // Hands the values set since the pass began to its programs.
    bool CommitChanges();
    bool EndPass();
    bool End();
    bool IsBegun() const { return m_IsBegun; }
    int GetCurrentPass() const { return m_Pass; }

    bool SetFloats(int parameter, const float* pValues, int count);
    bool SetTexture(int parameter, GfxTexture* pTexture);
    const GfxParameterValue& GetValue(int parameter) const;
    void ForgetTexture(GfxTexture* pTexture);

protected:
    GfxEffect(GfxDevice& device, const GfxEffectDesc& desc, GfxEffectPool* pPool);

    // Binds the pass's programs and hands them every value (a pass begins) or the changed ones.
    virtual void ApplyPass(int technique, int pass) = 0;
    virtual void Commit(int technique, int pass) = 0;

    GfxParameterValue& GetMutableValue(int parameter);

    GfxDevice& m_Device;
    GfxEffectDesc m_Desc;
    GfxEffectPool* m_pPool;

private:
    std::vector<GfxParameterValue> m_Values;
    std::vector<GfxParameterValue*> m_pSharedValues;
    int m_Technique = -1;
    int m_Pass = -1;
    bool m_IsBegun = false;
    bool m_IsStateSaved = false;
    GfxRenderState m_SavedState;
};

} // namespace Yarv::Platform
