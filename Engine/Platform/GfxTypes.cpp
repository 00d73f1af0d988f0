/*
 * Works out the numbers that images, vertex layouts and draws are built from: bits, row pitches
 * and byte sizes of surface formats, extents along a mip chain, vertex strides and vertex counts.
 * The size functions build on one another: the bits of a format give the pitch of a row, the pitch
 * times the rows gives a level, and GfxImage::Allocate sizes its buffers from that for every face
 * and level. Apart from Allocate, which refills the image's level list, the functions keep no
 * state, and sizes or counts of zero or less mostly yield 0 rather than an error.
 */
#include "Engine/Platform/GfxTypes.h"

namespace Yarv::Platform
{

// There is no default case, so a compiler that warns about unhandled enumerators can name a format
// added without a size. Such a format would give 0 here, and its surfaces would then get a pitch
// and byte size of 0.
int GetFormatBitsPerPixel(GfxFormat format)
{
    switch (format)
    {
        case GfxFormat::A32B32G32R32F:
            return 128;
        case GfxFormat::A16B16G16R16:
            return 64;
        case GfxFormat::A8R8G8B8:
        case GfxFormat::X8R8G8B8:
        case GfxFormat::A2B10G10R10:
        case GfxFormat::A8B8G8R8:
        case GfxFormat::X8B8G8R8:
        case GfxFormat::A2R10G10B10:
        case GfxFormat::D32:
        case GfxFormat::D24S8:
        case GfxFormat::D24X8:
        case GfxFormat::D24X4S4:
        case GfxFormat::D32F_LOCKABLE:
        case GfxFormat::D24FS8:
            return 32;
        case GfxFormat::R8G8B8:
            return 24;
        case GfxFormat::R5G6B5:
        case GfxFormat::X1R5G5B5:
        case GfxFormat::A1R5G5B5:
        case GfxFormat::A4R4G4B4:
        case GfxFormat::A8R3G3B2:
        case GfxFormat::X4R4G4B4:
        case GfxFormat::D16_LOCKABLE:
        case GfxFormat::D15S1:
        case GfxFormat::D16:
            return 16;
        case GfxFormat::R3G3B2:
        case GfxFormat::A8:
        case GfxFormat::L8:
            return 8;
        // A 4x4 block of these takes 16 bytes for 16 pixels, hence 8 bits on average; DXT1 packs
        // the block into 8 bytes, hence 4.
        case GfxFormat::DXT2:
        case GfxFormat::DXT3:
        case GfxFormat::DXT4:
        case GfxFormat::DXT5:
            return 8;
        case GfxFormat::DXT1:
            return 4;
        case GfxFormat::UNKNOWN:
        case GfxFormat::COUNT:
            break;
    }
    return 0;
}

bool IsDepthStencilFormat(GfxFormat format)
{
    switch (format)
    {
        case GfxFormat::D16_LOCKABLE:
        case GfxFormat::D32:
        case GfxFormat::D15S1:
        case GfxFormat::D24S8:
        case GfxFormat::D24X8:
        case GfxFormat::D24X4S4:
        case GfxFormat::D16:
        case GfxFormat::D32F_LOCKABLE:
        case GfxFormat::D24FS8:
            return true;
        default:
            return false;
    }
}

// Each format named here must also be in IsDepthStencilFormat. D24X8 is left out because its last
// 8 bits are padding.
bool HasStencilBits(GfxFormat format)
{
    return format == GfxFormat::D15S1 || format == GfxFormat::D24S8 || format == GfxFormat::D24X4S4 ||
           format == GfxFormat::D24FS8;
}

bool IsCompressedFormat(GfxFormat format)
{
    return format == GfxFormat::DXT1 || format == GfxFormat::DXT2 || format == GfxFormat::DXT3 ||
           format == GfxFormat::DXT4 || format == GfxFormat::DXT5;
}

size_t GetSurfacePitch(GfxFormat format, int width)
{
    if (width <= 0)
    {
        return 0;
    }
    // Block formats must branch off before the per-pixel formula, where DXT1's 4 bits divided by 8
    // would give 0 bytes. A DXT1 row 5 pixels wide needs (5 + 3) / 4 = 2 blocks, so 16 bytes.
    if (IsCompressedFormat(format))
    {
        const size_t blockBytes = format == GfxFormat::DXT1 ? 8 : 16;
        return static_cast<size_t>((width + 3) / 4) * blockBytes;
    }
    return static_cast<size_t>(width) * static_cast<size_t>(GetFormatBitsPerPixel(format) / 8);
}

size_t GetSurfaceByteSize(GfxFormat format, int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        return 0;
    }
    // The pitch of a block format covers four pixel rows, so rows are counted in blocks too: DXT1
    // at 5x5 is 2 block rows of 16 bytes, 32 in all.
    const size_t rows =
        IsCompressedFormat(format) ? static_cast<size_t>((height + 3) / 4) : static_cast<size_t>(height);
    return GetSurfacePitch(format, width) * rows;
}

// The largest extent decides, since the smaller ones stay at 1 once they get there. 256x64 halves
// eight times to reach 1 and so has 9 levels.
int GetFullMipLevelCount(int width, int height, int depth)
{
    int largest = width > height ? width : height;
    largest = depth > largest ? depth : largest;
    int levels = 1;
    while (largest > 1)
    {
        largest /= 2;
        ++levels;
    }
    return levels;
}

int GetMipExtent(int extent, int level)
{
    // Shifting a 32-bit int by its width or more is undefined, so levels from 31 up skip the shift
    // and end at 1. An extent of 64 at level 7 shifts to 0 and is also raised to 1.
    const int value = level < 31 ? extent >> level : 0;
    return value > 0 ? value : 1;
}

int GfxImage::GetLevelWidth(int level) const
{
    return GetMipExtent(width, level);
}

int GfxImage::GetLevelHeight(int level) const
{
    return GetMipExtent(height, level);
}

// The depth field counts for volumes alone; for other types a depth other than 1 has no effect on
// the sizes.
int GfxImage::GetLevelDepth(int level) const
{
    return type == GfxTextureType::VOLUME ? GetMipExtent(depth, level) : 1;
}

void GfxImage::Allocate()
{
    // Type, format, extents and both counts must be set before this. Replacing the whole list
    // drops earlier pixels, and GetLevel's index depends on levelCount, so changing that count
    // afterwards would mix up the faces.
    levels.assign(static_cast<size_t>(faceCount * levelCount), std::vector<uint8_t>());
    for (int face = 0; face < faceCount; ++face)
    {
        for (int level = 0; level < levelCount; ++level)
        {
            GetLevel(face, level)
                .assign(GetSurfaceByteSize(format, GetLevelWidth(level), GetLevelHeight(level)) *
                            static_cast<size_t>(GetLevelDepth(level)),
                        0);
        }
    }
}

// The position flags exclude each other, with XYZRHW winning if both are set. XYZ, NORMAL, DIFFUSE
// and TEX1 together give 12 + 12 + 4 + 8 = 36 bytes.
int GetVertexSize(uint32_t vertexFormat)
{
    int size = 0;
    if ((vertexFormat & GfxVertexFormat::XYZRHW) != 0)
    {
        size += 16;
    }
    else if ((vertexFormat & GfxVertexFormat::XYZ) != 0)
    {
        size += 12;
    }
    if ((vertexFormat & GfxVertexFormat::NORMAL) != 0)
    {
        size += 12;
    }
    if ((vertexFormat & GfxVertexFormat::TANGENT) != 0)
    {
        size += 12;
    }
    if ((vertexFormat & GfxVertexFormat::DIFFUSE) != 0)
    {
        size += 4;
    }
    if ((vertexFormat & GfxVertexFormat::SPECULAR) != 0)
    {
        size += 4;
    }
    // The masked bits are a number of coordinate pairs, not separate flags: TEX2 is 2 pairs or 16
    // bytes, and TEX1 combined with TEX2 would count as 3.
    size += static_cast<int>((vertexFormat & GfxVertexFormat::TEX_MASK) >> 8) * 8;
    return size;
}

int GetPrimitiveVertexCount(GfxPrimitiveType type, int primitiveCount)
{
    // Without this a strip of no primitives would still claim one or two vertices, because strips
    // add a constant: 3 triangles take 5 vertices as a strip but 9 as a list.
    if (primitiveCount <= 0)
    {
        return 0;
    }
    switch (type)
    {
        case GfxPrimitiveType::POINT_LIST:
            return primitiveCount;
        case GfxPrimitiveType::LINE_LIST:
            return primitiveCount * 2;
        case GfxPrimitiveType::LINE_STRIP:
            return primitiveCount + 1;
        case GfxPrimitiveType::TRIANGLE_LIST:
            return primitiveCount * 3;
        case GfxPrimitiveType::TRIANGLE_STRIP:
            return primitiveCount + 2;
    }
    return 0;
}

} // namespace Yarv::Platform
