/*
 * Builds DDS and TGA images in memory, so that tests can write them out as texture files. Both
 * builders append to one growing byte vector, header first and pixels after it, so the order of
 * the calls is the file layout. DDS pixels are filler that tells the levels apart, while TGA
 * pixels come from the caller.
 */
#pragma once

#include "Engine/Platform/GfxTypes.h"

#include <cstdint>
#include <vector>

namespace Yarv::Testing
{

// Writes the low byte first whatever the host's own order: 0x20534444 goes out as 44 53 44 20.
inline void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

inline void PutU16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// What a DDS file holds besides its pixels.
struct DdsLayout
{
    // Tests fill this struct by position, as in {DXT1, 512, 512, 1, false, 0}, so the order of the
    // fields matters.
    Platform::GfxFormat format = Platform::GfxFormat::A8R8G8B8;
    int width = 4;
    int height = 4;
    int levelCount = 1;
    bool isCube = false;
    // Zero means no volume; above zero it is the slice count of the largest level.
    int volumeDepth = 0;
};

// A DDS file whose every level is filled with the byte of its level number (face * 16 + level for a
// cube).
inline std::vector<uint8_t> MakeDds(const DdsLayout& layout)
{
    using Platform::GfxFormat;
    std::vector<uint8_t> bytes;
    PutU32(bytes, 0x20534444u); // "DDS "
    // The header size without the magic: 31 words, being 7 up to the level count, 11 reserved, 8
    // of pixel format and 5 at the end. Adding or dropping a word below breaks this sum.
    PutU32(bytes, 124);
    PutU32(bytes, 0x1007u | (layout.levelCount > 1 ? 0x20000u : 0u) | (layout.volumeDepth > 0 ? 0x800000u : 0u));
    PutU32(bytes, static_cast<uint32_t>(layout.height));
    PutU32(bytes, static_cast<uint32_t>(layout.width));
    PutU32(bytes, 0);
    PutU32(bytes, static_cast<uint32_t>(layout.volumeDepth));
    PutU32(bytes, static_cast<uint32_t>(layout.levelCount));
    for (int i = 0; i < 11; ++i)
    {
        PutU32(bytes, 0);
    }
    // The pixel format.
    PutU32(bytes, 32);
    const bool isBlock = Platform::IsCompressedFormat(layout.format);
    // Block formats are named by a four-character code and leave bits and masks at zero; the
    // others are described by their masks.
    uint32_t flags = isBlock ? 0x4u : 0x40u;
    uint32_t fourCC = 0;
    uint32_t bits = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    switch (layout.format)
    {
        case GfxFormat::DXT1:
            fourCC = 0x31545844u;
            break;
        case GfxFormat::DXT3:
            fourCC = 0x33545844u;
            break;
        case GfxFormat::DXT5:
            fourCC = 0x35545844u;
            break;
        case GfxFormat::R5G6B5:
            bits = 16;
            masks[0] = 0xF800u;
            masks[1] = 0x07E0u;
            masks[2] = 0x001Fu;
            break;
        case GfxFormat::X8R8G8B8:
            bits = 32;
            masks[0] = 0x00FF0000u;
            masks[1] = 0x0000FF00u;
            masks[2] = 0x000000FFu;
            break;
        // A format without its own case is described as 32 bits with alpha.
        default:
            bits = 32;
            flags |= 0x1u;
            masks[0] = 0x00FF0000u;
            masks[1] = 0x0000FF00u;
            masks[2] = 0x000000FFu;
            masks[3] = 0xFF000000u;
            break;
    }
    PutU32(bytes, flags);
    PutU32(bytes, fourCC);
    PutU32(bytes, bits);
    for (uint32_t mask : masks)
    {
        PutU32(bytes, mask);
    }
    PutU32(bytes, 0x1000u | (layout.levelCount > 1 ? 0x400008u : 0u));
    // The cube bit 0x200 together with the six face bits 0xFC00.
    PutU32(bytes, layout.isCube ? 0xFE00u : (layout.volumeDepth > 0 ? 0x200000u : 0u));
    PutU32(bytes, 0);
    PutU32(bytes, 0);
    PutU32(bytes, 0);
    const int faces = layout.isCube ? 6 : 1;
    // A face's whole chain of levels comes before the next face, as DDS stores them.
    for (int face = 0; face < faces; ++face)
    {
        for (int level = 0; level < layout.levelCount; ++level)
        {
            const int width = Platform::GetMipExtent(layout.width, level);
            const int height = Platform::GetMipExtent(layout.height, level);
            const int depth = layout.volumeDepth > 0 ? Platform::GetMipExtent(layout.volumeDepth, level) : 1;
            const size_t size = Platform::GetSurfaceByteSize(layout.format, width, height) * static_cast<size_t>(depth);
            // Face 2, level 3 is filled with 35.
            bytes.insert(bytes.end(), size, static_cast<uint8_t>(face * 16 + level));
        }
    }
    return bytes;
}

// A true-colour TGA of the ARGB pixels given top row first, stored bottom row first as the format
// does by default, 24 or 32 bits, plain or packed in runs.
inline std::vector<uint8_t> MakeTga(int width, int height, int bitsPerPixel, bool isRunLength,
                                    const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> bytes = {0, 0, static_cast<uint8_t>(isRunLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutU16(bytes, static_cast<uint16_t>(width));
    PutU16(bytes, static_cast<uint16_t>(height));
    bytes.push_back(static_cast<uint8_t>(bitsPerPixel));
    // The low bits give the alpha depth; the clear origin bit means bottom row first, which the
    // loop below must match.
    bytes.push_back(static_cast<uint8_t>(bitsPerPixel == 32 ? 8 : 0));
    auto putPixel = [&](uint32_t argb)
    {
        // Blue, green, red, then alpha: 0x80FF0000 becomes 00 00 FF 80, or 00 00 FF at 24 bits.
        bytes.push_back(static_cast<uint8_t>(argb));
        bytes.push_back(static_cast<uint8_t>(argb >> 8));
        bytes.push_back(static_cast<uint8_t>(argb >> 16));
        if (bitsPerPixel == 32)
        {
            bytes.push_back(static_cast<uint8_t>(argb >> 24));
        }
    };
    for (int y = height - 1; y >= 0; --y)
    {
        // The caller must supply width * height pixels.
        const uint32_t* pRow = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (!isRunLength)
        {
            for (int x = 0; x < width; ++x)
            {
                putPixel(pRow[x]);
            }
            continue;
        }
        // One run per row when the row is one colour, else raw packets of one pixel.
        bool isUniform = true;
        for (int x = 1; x < width; ++x)
        {
            isUniform = isUniform && pRow[x] == pRow[0];
        }
        if (isUniform)
        {
            // The top bit marks a run and the low seven hold its length less one, so 16 pixels
            // give 0x8F. This needs a width of 1 to 128.
            bytes.push_back(static_cast<uint8_t>(0x80 | (width - 1)));
            putPixel(pRow[0]);
        }
        else
        {
            for (int x = 0; x < width; ++x)
            {
                // A zero header is a raw packet of one pixel.
                bytes.push_back(0);
                putPixel(pRow[x]);
            }
        }
    }
    return bytes;
}

} // namespace Yarv::Testing
