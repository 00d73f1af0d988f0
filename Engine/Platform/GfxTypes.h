#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The value types of the graphics layer: surface formats, vertex layouts, primitive kinds, render
// states, viewports, display modes and the presentation record a device is made with. They follow
// the shapes the engine's device code was designed against, so that the code above keeps its
// vocabulary; the backends translate them.

namespace Yarv::Platform
{

enum class GfxFormat
{
    UNKNOWN,
    R8G8B8,
    A8R8G8B8,
    X8R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    R3G3B2,
    A8,
    A8R3G3B2,
    X4R4G4B4,
    A2B10G10R10,
    A8B8G8R8,
    X8B8G8R8,
    A2R10G10B10,
    A16B16G16R16,
    L8,
    A32B32G32R32F,
    D16_LOCKABLE,
    D32,
    D15S1,
    D24S8,
    D24X8,
    D24X4S4,
    D16,
    D32F_LOCKABLE,
    D24FS8,
    DXT1,
    DXT2,
    DXT3,
    DXT4,
    DXT5,
    COUNT
};

// Bits of one pixel (a block format gives its average), 0 for formats without a fixed size.
int GetFormatBitsPerPixel(GfxFormat format);
bool IsCompressedFormat(GfxFormat format);
// The formats of depth (and stencil) buffers, and those of them with stencil bits.
bool IsDepthStencilFormat(GfxFormat format);
bool HasStencilBits(GfxFormat format);
// Bytes of one level of a surface of that size (block formats round up to whole 4x4 blocks).
size_t GetSurfaceByteSize(GfxFormat format, int width, int height);
// Bytes of one row of pixels, or of one row of 4x4 blocks.
size_t GetSurfacePitch(GfxFormat format, int width);

enum class GfxTextureType
{
    TEXTURE_2D,
    CUBE,
    VOLUME,
};

// Levels of a full mip chain down to 1x1 (at least 1).
int GetFullMipLevelCount(int width, int height, int depth = 1);
// An extent (width, height or depth) at a mip level: halved per level, at least 1.
int GetMipExtent(int extent, int level);

// A picture in memory: one or six faces (a cube), each a chain of levels, each level the rows of
// every slice (a volume) one after the other, top row first.
struct GfxImage
{
    GfxTextureType type = GfxTextureType::TEXTURE_2D;
    GfxFormat format = GfxFormat::UNKNOWN;
    int width = 0;
    int height = 0;
    int depth = 1;
    int levelCount = 0;
    int faceCount = 1;
    // Index face * levelCount + level.
    std::vector<std::vector<uint8_t>> levels;

    int GetLevelWidth(int level) const;
    int GetLevelHeight(int level) const;
    int GetLevelDepth(int level) const;
    std::vector<uint8_t>& GetLevel(int face, int level)
    {
        return levels[static_cast<size_t>(face * levelCount + level)];
    }
    const std::vector<uint8_t>& GetLevel(int face, int level) const
    {
        return levels[static_cast<size_t>(face * levelCount + level)];
    }
    // Sizes the level list for the fields above, each level zeroed.
    void Allocate();
};

// The vertex layouts, as flags of the parts a vertex holds in this order: position (three floats,
// or four with a reciprocal w for pixels already on screen), normal (three floats), diffuse and
// specular colours (32-bit ARGB each), texture coordinate pairs.
namespace GfxVertexFormat
{
constexpr uint32_t XYZ = 0x002;
constexpr uint32_t XYZRHW = 0x004;
constexpr uint32_t NORMAL = 0x010;
constexpr uint32_t DIFFUSE = 0x040;
constexpr uint32_t SPECULAR = 0x080;
constexpr uint32_t TEX1 = 0x100;
constexpr uint32_t TEX2 = 0x200;
constexpr uint32_t TEX_MASK = 0xF00;
// Three floats right after the normal: the tangent of a mesh vertex.
constexpr uint32_t TANGENT = 0x10000;
} // namespace GfxVertexFormat

// Bytes of one vertex of the layout.
int GetVertexSize(uint32_t vertexFormat);

enum class GfxPrimitiveType
{
    POINT_LIST,
    LINE_LIST,
    LINE_STRIP,
    TRIANGLE_LIST,
    TRIANGLE_STRIP,
};

// Vertices drawn for that many primitives.
int GetPrimitiveVertexCount(GfxPrimitiveType type, int primitiveCount);

enum class GfxBlend
{
    ZERO,
    ONE,
    SRC_COLOR,
    INV_SRC_COLOR,
    SRC_ALPHA,
    INV_SRC_ALPHA,
    DEST_ALPHA,
    INV_DEST_ALPHA,
    DEST_COLOR,
    INV_DEST_COLOR,
};

enum class GfxCompare
{
    NEVER,
    LESS,
    EQUAL,
    LESS_EQUAL,
    GREATER,
    NOT_EQUAL,
    GREATER_EQUAL,
    ALWAYS,
};

enum class GfxCull
{
    NONE,
    CW,
    CCW,
};

enum class GfxFill
{
    SOLID,
    WIREFRAME,
};

// The fixed-function state a pass sets around its shaders. A device starts from these values.
struct GfxRenderState
{
    bool alphaBlendEnable = false;
    GfxBlend srcBlend = GfxBlend::ONE;
    GfxBlend destBlend = GfxBlend::ZERO;
    bool zEnable = true;
    bool zWriteEnable = true;
    GfxCompare zFunc = GfxCompare::LESS_EQUAL;
    GfxCull cullMode = GfxCull::CCW;
    GfxFill fillMode = GfxFill::SOLID;
    bool alphaTestEnable = false;
    GfxCompare alphaFunc = GfxCompare::ALWAYS;
    int alphaRef = 0;
    uint32_t colorWriteMask = 0xF;
    float pointSize = 1.0f;

    bool operator==(const GfxRenderState& other) const = default;
};

enum class GfxFilter
{
    NONE,
    POINT,
    LINEAR,
};

enum class GfxAddress
{
    WRAP,
    CLAMP,
    MIRROR,
};

struct GfxSamplerState
{
    GfxFilter minFilter = GfxFilter::LINEAR;
    GfxFilter magFilter = GfxFilter::LINEAR;
    GfxFilter mipFilter = GfxFilter::LINEAR;
    GfxAddress addressU = GfxAddress::WRAP;
    GfxAddress addressV = GfxAddress::WRAP;
    GfxAddress addressW = GfxAddress::WRAP;

    bool operator==(const GfxSamplerState& other) const = default;
};

// In pixels from the render target's top-left corner, with the depth range.
struct GfxViewport
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

enum class GfxDeviceType
{
    HAL = 1,
    REF = 2,
    SW = 3,
    NULLREF = 4,
};

namespace GfxBehavior
{
constexpr uint32_t FPU_PRESERVE = 0x00000002;
constexpr uint32_t MULTITHREADED = 0x00000004;
constexpr uint32_t PUREDEVICE = 0x00000010;
constexpr uint32_t SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr uint32_t HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr uint32_t MIXED_VERTEXPROCESSING = 0x00000080;
constexpr uint32_t DISABLE_DRIVER_MANAGEMENT = 0x00000100;
constexpr uint32_t ADAPTERGROUP_DEVICE = 0x00000200;
constexpr uint32_t DISABLE_DRIVER_MANAGEMENT_EX = 0x00000400;
constexpr uint32_t NOWINDOWCHANGES = 0x00000800;
} // namespace GfxBehavior

namespace GfxPresentInterval
{
constexpr uint32_t DEFAULT = 0x00000000;
constexpr uint32_t ONE = 0x00000001;
constexpr uint32_t TWO = 0x00000002;
constexpr uint32_t THREE = 0x00000004;
constexpr uint32_t FOUR = 0x00000008;
constexpr uint32_t IMMEDIATE = 0x80000000;
} // namespace GfxPresentInterval

enum class GfxSwapEffect
{
    NONE = 0,
    DISCARD = 1,
    FLIP = 2,
    COPY = 3,
};

namespace GfxPresentFlag
{
constexpr uint32_t DISCARD_DEPTHSTENCIL = 0x00000002;
}

// What the device presents into, in the order the engine's device code keeps it.
struct GfxPresentParameters
{
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    GfxFormat backBufferFormat = GfxFormat::UNKNOWN;
    uint32_t backBufferCount = 0;
    int multiSampleType = 0;
    uint32_t multiSampleQuality = 0;
    GfxSwapEffect swapEffect = GfxSwapEffect::NONE;
    void* deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    GfxFormat autoDepthStencilFormat = GfxFormat::UNKNOWN;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = 0;

    bool operator==(const GfxPresentParameters& other) const = default;
};

struct GfxDisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    GfxFormat format = GfxFormat::UNKNOWN;
};

} // namespace Yarv::Platform
