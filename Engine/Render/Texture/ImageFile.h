#pragma once

#include "Engine/Platform/GfxTypes.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

// The picture files the game reads and writes: DDS (uncompressed, DXT1, DXT3 and DXT5; 2D, cube and
// volume, with their mip chains), TGA (true colour and grey, plain or run-length packed) and PNG;
// BMP for screenshots. Every reader takes outside input: sizes are checked against limits and
// against the bytes present before anything is allocated, and a damaged file fails cleanly.
namespace ImageFile
{

constexpr int MAX_EXTENT = 8192;
constexpr int MAX_VOLUME_DEPTH = 1024;

struct Info
{
    Platform::GfxTextureType type = Platform::GfxTextureType::TEXTURE_2D;
    Platform::GfxFormat format = Platform::GfxFormat::UNKNOWN;
    int width = 0;
    int height = 0;
    int depth = 1;
    int levelCount = 0;
};

// The picture's header only.
bool ReadInfo(const uint8_t* pBytes, size_t size, Info& info);
// The whole picture, in the file's own format (TGA and PNG become A8R8G8B8 or X8R8G8B8).
bool Read(const uint8_t* pBytes, size_t size, Platform::GfxImage& image);

bool ReadDds(const uint8_t* pBytes, size_t size, Platform::GfxImage& image, Info* pInfoOnly);
bool ReadTga(const uint8_t* pBytes, size_t size, Platform::GfxImage& image, Info* pInfoOnly);

// The file's bytes, or false when it cannot be read (a file above 256 MB is refused).
bool ReadFileBytes(const wchar_t* path, std::vector<uint8_t>& bytes);

// Writes 32-bit ARGB pixels (top row first) as a 24-bit BMP file.
bool WriteBmp(const wchar_t* path, const uint32_t* pPixels, int width, int height);

// The picture in A8R8G8B8, every face and level converted (DXT blocks decoded). False for a format
// it cannot convert.
bool ConvertToA8R8G8B8(Platform::GfxImage& image);
// A full chain of levels, each the 2x2 box average of the one above, for a picture of one level in
// A8R8G8B8 or X8R8G8B8 (others are left as they are).
void GenerateMipChain(Platform::GfxImage& image);
// Keeps only the first levelCount levels.
void KeepLevels(Platform::GfxImage& image, int levelCount);
// Drops the largest levels (never the last one).
void SkipLevels(Platform::GfxImage& image, int skippedLevels);

// A DXT block of 4x4 pixels as 16 ARGB words, row by row.
void DecodeDxtBlock(Platform::GfxFormat format, const uint8_t* pBlock, uint32_t* pPixels);

} // namespace ImageFile

} // namespace Yarv
