/*
 * Turns the bytes of DDS, TGA and PNG images into a GfxImage, and holds the pixel work done on
 * such images afterwards: DXT decoding, conversion to A8R8G8B8, mip building and dropping levels
 * from either end of a chain. ReadFileBytes loads a file, then Read or ReadInfo tries DDS first,
 * PNG second and TGA last, because the TGA header carries no magic and is judged by its field
 * values alone. The DDS and TGA readers do all header and size checks before they allocate, and
 * assign the caller's image only once the whole decode has succeeded. Colours travel between the
 * helpers as one 32-bit ARGB value, which WriteU32 stores as the bytes blue, green, red, alpha.
 * The functions keep no state between calls.
 */
#include "Engine/Render/Texture/ImageFile.h"

#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/ImagePng.h"

#include <cstdio>
#include <cstring>

namespace Yarv
{

using Platform::GfxFormat;
using Platform::GfxImage;
using Platform::GfxTextureType;

namespace
{

// The 256 MiB limit is tested by ReadFileBytes before it sizes its buffer, so a larger file is
// refused without being read.
constexpr size_t MAX_FILE_BYTES = 256u * 1024u * 1024u;

// Builds the value byte by byte, so it gives the same result on any host byte order and needs no
// alignment. The casts come before the shifts because a byte shifted left by 24 as a signed int
// could overflow. Nothing checks the length here: the caller must have four readable bytes at p.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The lowest byte goes first, so an ARGB value lands in memory as blue, green, red, alpha, the
// layout of A8R8G8B8 levels. The target needs no alignment.
void WriteU32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

// Packs the first character into the lowest byte, which matches what ReadU32 returns for the same
// four characters in a file: "DXT1" becomes 0x31545844. It is constexpr so that the codes can
// serve as case labels, and the casts to uint8_t keep a negative char from spreading its sign
// bits.
constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// The DDS header, as the file lays it out after its magic.
namespace Dds
{
constexpr uint32_t MAGIC = MakeFourCC('D', 'D', 'S', ' ');
// Counts the header without the four magic bytes before it, so the pixel data starts at byte 4 +
// 124 = 128.
constexpr size_t HEADER_SIZE = 124;
constexpr uint32_t FLAG_MIPMAPCOUNT = 0x20000;
constexpr uint32_t FLAG_DEPTH = 0x800000;
constexpr uint32_t PF_ALPHAPIXELS = 0x1;
constexpr uint32_t PF_ALPHA = 0x2;
constexpr uint32_t PF_FOURCC = 0x4;
constexpr uint32_t PF_RGB = 0x40;
constexpr uint32_t PF_LUMINANCE = 0x20000;
constexpr uint32_t CAPS2_CUBEMAP = 0x200;
// Six bits, one for each cube face. ReadDds demands all of them.
constexpr uint32_t CAPS2_CUBEMAP_ALLFACES = 0xFC00;
constexpr uint32_t CAPS2_VOLUME = 0x200000;
} // namespace Dds

// Maps the pixel format block of a DDS header to a GfxFormat, or UNKNOWN, which ReadDds refuses. A
// four-character code wins over everything else, then RGB, luminance and alpha are tried in that
// order. RGB layouts must match the bit count and all three colour masks exactly.
GfxFormat GetDdsFormat(uint32_t flags, uint32_t fourCC, uint32_t bitCount, uint32_t rMask, uint32_t gMask,
                       uint32_t bMask, uint32_t aMask)
{
    if ((flags & Dds::PF_FOURCC) != 0)
    {
        switch (fourCC)
        {
            case MakeFourCC('D', 'X', 'T', '1'):
                return GfxFormat::DXT1;
            case MakeFourCC('D', 'X', 'T', '2'):
                return GfxFormat::DXT2;
            case MakeFourCC('D', 'X', 'T', '3'):
                return GfxFormat::DXT3;
            case MakeFourCC('D', 'X', 'T', '4'):
                return GfxFormat::DXT4;
            case MakeFourCC('D', 'X', 'T', '5'):
                return GfxFormat::DXT5;
            default:
                return GfxFormat::UNKNOWN;
        }
    }
    const bool hasAlpha = (flags & Dds::PF_ALPHAPIXELS) != 0;
    if ((flags & Dds::PF_RGB) != 0)
    {
        if (bitCount == 32 && rMask == 0x00FF0000u && gMask == 0x0000FF00u && bMask == 0x000000FFu)
        {
            // The alpha format needs both the flag and the expected mask. If either is missing the
            // pixels still load, but as the X variant, whose top bits are ignored. The other
            // layouts with alpha bits follow the same rule.
            return hasAlpha && aMask == 0xFF000000u ? GfxFormat::A8R8G8B8 : GfxFormat::X8R8G8B8;
        }
        if (bitCount == 32 && rMask == 0x000000FFu && gMask == 0x0000FF00u && bMask == 0x00FF0000u)
        {
            return hasAlpha && aMask == 0xFF000000u ? GfxFormat::A8B8G8R8 : GfxFormat::X8B8G8R8;
        }
        if (bitCount == 24 && rMask == 0xFF0000u && gMask == 0x00FF00u && bMask == 0x0000FFu)
        {
            return GfxFormat::R8G8B8;
        }
        if (bitCount == 16 && rMask == 0xF800u && gMask == 0x07E0u && bMask == 0x001Fu)
        {
            return GfxFormat::R5G6B5;
        }
        if (bitCount == 16 && rMask == 0x7C00u && gMask == 0x03E0u && bMask == 0x001Fu)
        {
            return hasAlpha && aMask == 0x8000u ? GfxFormat::A1R5G5B5 : GfxFormat::X1R5G5B5;
        }
        if (bitCount == 16 && rMask == 0x0F00u && gMask == 0x00F0u && bMask == 0x000Fu)
        {
            return hasAlpha && aMask == 0xF000u ? GfxFormat::A4R4G4B4 : GfxFormat::X4R4G4B4;
        }
        return GfxFormat::UNKNOWN;
    }
    if ((flags & Dds::PF_LUMINANCE) != 0 && bitCount == 8)
    {
        return GfxFormat::L8;
    }
    if ((flags & Dds::PF_ALPHA) != 0 && bitCount == 8)
    {
        return GfxFormat::A8;
    }
    return GfxFormat::UNKNOWN;
}

// Sums the bytes of the whole mip chain for one face and multiplies by the face count. A 4x4
// A8R8G8B8 image with 3 levels takes 64 + 16 + 4 = 84 bytes, and as a cube 6 * 84 = 504. Depth
// shrinks per level only for volumes; for other types it counts as 1.
size_t GetImageByteSize(const ImageFile::Info& info, int faceCount)
{
    size_t total = 0;
    for (int level = 0; level < info.levelCount; ++level)
    {
        const int depth = info.type == GfxTextureType::VOLUME ? Platform::GetMipExtent(info.depth, level) : 1;
        total += Platform::GetSurfaceByteSize(info.format, Platform::GetMipExtent(info.width, level),
                                              Platform::GetMipExtent(info.height, level)) *
                 static_cast<size_t>(depth);
    }
    return total * static_cast<size_t>(faceCount);
}

uint32_t Expand(uint32_t value, int bits)
{
    // A channel of n bits scaled to 8, the top bits repeated into the low ones.
    const uint32_t max = (1u << bits) - 1u;
    // Adding max / 2 before the division rounds to the nearest value instead of down. With 5 bits,
    // 0 stays 0, 31 gives 255, and 3 gives (765 + 15) / 31 = 25. The width must be at least 1, or
    // max would be zero and the division would fail.
    return (value * 255u + max / 2u) / max;
}

// Each argument must already lie in 0..255, since nothing is masked and a larger value would spill
// into the channel above.
uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t Rgb565ToArgb(uint16_t value)
{
    return PackArgb(255, Expand((value >> 11) & 31u, 5), Expand((value >> 5) & 63u, 6), Expand(value & 31u, 5));
}

} // namespace

namespace ImageFile
{

// Checks the header, then either reports it through pInfoOnly or copies out the pixels. When
// pInfoOnly is given, the image is left alone and no pixel memory is allocated. On failure neither
// output is written.
bool ReadDds(const uint8_t* pBytes, size_t size, GfxImage& image, Info* pInfoOnly)
{
    if (pBytes == nullptr || size < 4 + Dds::HEADER_SIZE || ReadU32(pBytes) != Dds::MAGIC)
    {
        return false;
    }
    // The offsets below count from the byte after the magic, so they are 4 less than the position
    // in the file. The pixel format block sits at 72 and its own fields are read relative to that.
    const uint8_t* pHeader = pBytes + 4;
    if (ReadU32(pHeader) != Dds::HEADER_SIZE)
    {
        return false;
    }
    const uint32_t flags = ReadU32(pHeader + 4);
    Info info;
    // A size beyond the int range is turned into 0, which the range test further down refuses.
    // Cast directly it could come out negative.
    info.height = static_cast<int>(ReadU32(pHeader + 8) > 0x7FFFFFFFu ? 0 : ReadU32(pHeader + 8));
    info.width = static_cast<int>(ReadU32(pHeader + 12) > 0x7FFFFFFFu ? 0 : ReadU32(pHeader + 12));
    const uint32_t depth = ReadU32(pHeader + 20);
    const uint32_t mipMapCount = ReadU32(pHeader + 24);
    const uint8_t* pPixelFormat = pHeader + 72;
    const uint32_t caps2 = ReadU32(pHeader + 108);
    info.format = GetDdsFormat(ReadU32(pPixelFormat + 4), ReadU32(pPixelFormat + 8), ReadU32(pPixelFormat + 12),
                               ReadU32(pPixelFormat + 16), ReadU32(pPixelFormat + 20), ReadU32(pPixelFormat + 24),
                               ReadU32(pPixelFormat + 28));
    if (info.format == GfxFormat::UNKNOWN || info.width <= 0 || info.height <= 0 || info.width > MAX_EXTENT ||
        info.height > MAX_EXTENT)
    {
        return false;
    }
    int faceCount = 1;
    if ((caps2 & Dds::CAPS2_CUBEMAP) != 0)
    {
        // Only whole cubes: a cube of fewer faces has nothing for the missing ones.
        if ((caps2 & Dds::CAPS2_CUBEMAP_ALLFACES) != Dds::CAPS2_CUBEMAP_ALLFACES || info.width != info.height)
        {
            return false;
        }
        info.type = GfxTextureType::CUBE;
        faceCount = 6;
    }
    else if ((caps2 & Dds::CAPS2_VOLUME) != 0 && (flags & Dds::FLAG_DEPTH) != 0)
    {
        // Depth is compared while still unsigned, so a huge value cannot turn negative in the cast
        // below and slip under the limit. A volume flag without the depth flag never gets here,
        // and the image is then read as a plain 2D texture.
        if (depth == 0 || depth > static_cast<uint32_t>(MAX_VOLUME_DEPTH))
        {
            return false;
        }
        info.type = GfxTextureType::VOLUME;
        info.depth = static_cast<int>(depth);
    }
    const int fullChain =
        Platform::GetFullMipLevelCount(info.width, info.height, info.type == GfxTextureType::VOLUME ? info.depth : 1);
    // Compared before narrowing: a count past the int range would otherwise turn negative.
    if ((flags & Dds::FLAG_MIPMAPCOUNT) != 0 && mipMapCount > static_cast<uint32_t>(fullChain))
    {
        return false;
    }
    // A header that sets the mip flag but gives a count of 0 is taken to hold just the base level,
    // the same as one without the flag.
    info.levelCount = (flags & Dds::FLAG_MIPMAPCOUNT) != 0 && mipMapCount > 0 ? static_cast<int>(mipMapCount) : 1;
    const size_t available = size - 4 - Dds::HEADER_SIZE;
    // This test covers every read in the copy loop below, which has no bounds checks of its own.
    // Extra bytes after the last level are accepted and ignored.
    if (GetImageByteSize(info, faceCount) > available)
    {
        return false;
    }
    if (pInfoOnly != nullptr)
    {
        *pInfoOnly = info;
        return true;
    }

    GfxImage result;
    result.type = info.type;
    result.format = info.format;
    result.width = info.width;
    result.height = info.height;
    result.depth = info.depth;
    result.levelCount = info.levelCount;
    result.faceCount = faceCount;
    result.Allocate();
    const uint8_t* pData = pBytes + 4 + Dds::HEADER_SIZE;
    // The data is stored face by face, and within each face from the largest level to the
    // smallest. The loops must keep this nesting, because pData only moves forward by the size of
    // each level.
    for (int face = 0; face < faceCount; ++face)
    {
        for (int level = 0; level < info.levelCount; ++level)
        {
            std::vector<uint8_t>& bytes = result.GetLevel(face, level);
            std::memcpy(bytes.data(), pData, bytes.size());
            pData += bytes.size();
        }
    }
    image = std::move(result);
    return true;
}

// Reads true-colour images (types 2 and 10) and grey ones (3 and 11), where 10 and 11 are
// run-length packed. The result is always a single level of 32-bit pixels, whatever the depth in
// the file. As with ReadDds, pInfoOnly stops the work after the header checks, so a header can be
// reported as good even though its packed data later fails to decode.
bool ReadTga(const uint8_t* pBytes, size_t size, GfxImage& image, Info* pInfoOnly)
{
    constexpr size_t HEADER_SIZE = 18;
    if (pBytes == nullptr || size < HEADER_SIZE)
    {
        return false;
    }
    const int idLength = pBytes[0];
    const int colorMapType = pBytes[1];
    const int imageType = pBytes[2];
    const int colorMapLength = ReadU16(pBytes + 5);
    const int colorMapEntryBits = pBytes[7];
    const int width = ReadU16(pBytes + 12);
    const int height = ReadU16(pBytes + 14);
    const int pixelDepth = pBytes[16];
    const int descriptor = pBytes[17];
    const bool isRunLength = imageType == 10 || imageType == 11;
    const bool isGrey = imageType == 3 || imageType == 11;
    if ((imageType != 2 && imageType != 3 && imageType != 10 && imageType != 11) || colorMapType > 1 || width <= 0 ||
        height <= 0 || width > MAX_EXTENT || height > MAX_EXTENT)
    {
        return false;
    }
    // Grey images must have 8 bits per pixel, and colour images 16, 24 or 32. Later code relies on
    // this: pixelDepth / 8 is then exact and toArgb has a case for each depth.
    if (isGrey ? pixelDepth != 8 : (pixelDepth != 16 && pixelDepth != 24 && pixelDepth != 32))
    {
        return false;
    }
    // The low four bits of the descriptor give the number of alpha bits. They decide only for
    // 16-bit pixels, where the top bit may be unused; 32-bit pixels count as having alpha
    // regardless.
    const bool hasAlpha = pixelDepth == 32 || (pixelDepth == 16 && (descriptor & 0x0F) > 0);
    Info info;
    info.format = hasAlpha ? GfxFormat::A8R8G8B8 : GfxFormat::X8R8G8B8;
    info.width = width;
    info.height = height;
    info.levelCount = 1;
    size_t offset = HEADER_SIZE + static_cast<size_t>(idLength);
    if (colorMapType == 1)
    {
        // A colour map may be present even though these image types do not use it, so its bytes
        // are stepped over. The entry size rounds up to whole bytes: 15 bits take (15 + 7) / 8 =
        // 2.
        offset += static_cast<size_t>(colorMapLength) * static_cast<size_t>((colorMapEntryBits + 7) / 8);
    }
    if (offset > size)
    {
        return false;
    }
    const size_t pixelBytes = static_cast<size_t>(pixelDepth / 8);
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Every packet holds at least one pixel's bytes, so a file shorter than this cannot be whole.
    if (!isRunLength && pixelCount * pixelBytes > size - offset)
    {
        return false;
    }
    // The best a packed file can do is 128 pixels from one header byte plus one pixel. A 256x256
    // image at 24 bits has 65536 pixels, so it needs at least 512 packets of 4 bytes, 2048 in all.
    // Testing this first avoids allocating a large pixel array for data that could never fill it.
    if (isRunLength && (size - offset) / (pixelBytes + 1) * 128 < pixelCount)
    {
        return false;
    }
    if (pInfoOnly != nullptr)
    {
        *pInfoOnly = info;
        return true;
    }

    // Converts one stored pixel to ARGB. Colour bytes lie in the file as blue, green, red and then
    // alpha, hence the reversed indices. Depths without usable alpha get 255, so the result is
    // opaque.
    auto toArgb = [&](const uint8_t* p) -> uint32_t
    {
        switch (pixelDepth)
        {
            case 8:
                return PackArgb(255, p[0], p[0], p[0]);
            case 16:
            {
                const uint16_t value = ReadU16(p);
                return PackArgb(hasAlpha ? ((value & 0x8000u) != 0 ? 255u : 0u) : 255u, Expand((value >> 10) & 31u, 5),
                                Expand((value >> 5) & 31u, 5), Expand(value & 31u, 5));
            }
            case 24:
                return PackArgb(255, p[2], p[1], p[0]);
            default:
                return PackArgb(p[3], p[2], p[1], p[0]);
        }
    };

    std::vector<uint32_t> pixels(pixelCount);
    const uint8_t* pData = pBytes + offset;
    const uint8_t* pEnd = pBytes + size;
    if (!isRunLength)
    {
        for (size_t i = 0; i < pixelCount; ++i)
        {
            pixels[i] = toArgb(pData + i * pixelBytes);
        }
    }
    else
    {
        size_t written = 0;
        while (written < pixelCount)
        {
            if (pData >= pEnd)
            {
                return false;
            }
            // One byte heads each packet: the low seven bits hold the pixel count less one, and
            // the top bit tells a run from literal pixels. 0x83 means the next pixel repeated 4
            // times, while 0x03 means 4 separate pixels follow.
            const int header = *pData++;
            const size_t count = static_cast<size_t>((header & 0x7F) + 1);
            // A packet may run across the end of a row, since pixels are filled as one long list,
            // but not past the end of the image. This keeps both write loops below within the
            // array.
            if (count > pixelCount - written)
            {
                return false;
            }
            if ((header & 0x80) != 0)
            {
                if (static_cast<size_t>(pEnd - pData) < pixelBytes)
                {
                    return false;
                }
                const uint32_t value = toArgb(pData);
                pData += pixelBytes;
                for (size_t i = 0; i < count; ++i)
                {
                    pixels[written++] = value;
                }
            }
            else
            {
                if (static_cast<size_t>(pEnd - pData) < pixelBytes * count)
                {
                    return false;
                }
                for (size_t i = 0; i < count; ++i)
                {
                    pixels[written++] = toArgb(pData);
                    pData += pixelBytes;
                }
            }
        }
    }

    GfxImage result;
    result.format = info.format;
    result.width = width;
    result.height = height;
    result.levelCount = 1;
    result.Allocate();
    uint8_t* pOut = result.GetLevel(0, 0).data();
    const bool isTopFirst = (descriptor & 0x20) != 0;
    const bool isRightFirst = (descriptor & 0x10) != 0;
    for (int y = 0; y < height; ++y)
    {
        // Output rows go from the top down, while the file starts at the bottom row unless the
        // descriptor says otherwise. For a bottom-first image 4 rows high, output row 0 comes from
        // stored row 3. Columns are mirrored in the same way when the file runs from right to
        // left.
        const int sourceRow = isTopFirst ? y : height - 1 - y;
        for (int x = 0; x < width; ++x)
        {
            const int sourceColumn = isRightFirst ? width - 1 - x : x;
            WriteU32(pOut, pixels[static_cast<size_t>(sourceRow) * static_cast<size_t>(width) +
                                  static_cast<size_t>(sourceColumn)]);
            pOut += 4;
        }
    }
    image = std::move(result);
    return true;
}

// Finds size, format and level count without decoding pixels, trying the formats in the same order
// as Read. The format given for PNG and TGA is the one after decoding, not the layout in the file.
bool ReadInfo(const uint8_t* pBytes, size_t size, Info& info)
{
    // Only fills the parameter: both readers return before touching the image when they are given
    // an Info.
    GfxImage unused;
    if (ReadDds(pBytes, size, unused, &info))
    {
        return true;
    }
    // The 24 bytes cover the 8-byte signature, the chunk's length and type, and the width and
    // height that follow. Once the signature matches, a bad header ends the search with false and
    // TGA is not tried.
    if (size >= 24 && pBytes[0] == 0x89 && pBytes[1] == 'P' && pBytes[2] == 'N' && pBytes[3] == 'G')
    {
        // The PNG's header chunk comes first (the reader refuses a file where it does not): width
        // and height big-endian at 16 and 20.
        static const uint8_t HEADER_CHUNK[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        if (memcmp(pBytes + 8, HEADER_CHUNK, sizeof(HEADER_CHUNK)) != 0)
        {
            return false;
        }
        auto readBig = [&](size_t at)
        {
            return (static_cast<uint32_t>(pBytes[at]) << 24) | (static_cast<uint32_t>(pBytes[at + 1]) << 16) |
                   (static_cast<uint32_t>(pBytes[at + 2]) << 8) | pBytes[at + 3];
        };
        const uint32_t width = readBig(16);
        const uint32_t height = readBig(20);
        if (width == 0 || height == 0 || width > static_cast<uint32_t>(MAX_EXTENT) ||
            height > static_cast<uint32_t>(MAX_EXTENT))
        {
            return false;
        }
        info = Info();
        info.format = GfxFormat::A8R8G8B8;
        info.width = static_cast<int>(width);
        info.height = static_cast<int>(height);
        info.levelCount = 1;
        return true;
    }
    return ReadTga(pBytes, size, unused, &info);
}

// A failed DDS or PNG does not get misread as TGA. PNG returns its own result directly, and a
// broken DDS falls through to ReadTga, where its second byte, 'D' or 68, is refused as a colour
// map type above 1.
bool Read(const uint8_t* pBytes, size_t size, GfxImage& image)
{
    if (ReadDds(pBytes, size, image, nullptr))
    {
        return true;
    }
    if (size >= 8 && pBytes[0] == 0x89 && pBytes[1] == 'P')
    {
        // The decoder's message is dropped here, so the caller learns only that the read failed.
        std::string error;
        return Platform::DecodePngImage(pBytes, size, image, error);
    }
    return ReadTga(pBytes, size, image, nullptr);
}

// Returns true only if the entire file was read; an empty file counts as success with no bytes.
// After a short read the vector has already been resized, so its contents mean nothing when the
// result is false.
bool ReadFileBytes(const wchar_t* path, std::vector<uint8_t>& bytes)
{
    FILE* pFile = Platform::OpenFileStream(path, "rb");
    if (pFile == nullptr)
    {
        return false;
    }
    bool isRead = false;
    if (fseek(pFile, 0, SEEK_END) == 0)
    {
        const long length = ftell(pFile);
        // ftell reports failure as -1, so the sign is tested before the cast to size_t, which
        // would turn it into a huge length.
        if (length >= 0 && static_cast<size_t>(length) <= MAX_FILE_BYTES && fseek(pFile, 0, SEEK_SET) == 0)
        {
            bytes.resize(static_cast<size_t>(length));
            isRead = bytes.empty() || fread(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
        }
    }
    fclose(pFile);
    return isRead;
}

// Writes an uncompressed 24-bit BMP from top-down ARGB pixels; alpha is dropped. The whole file is
// built in memory first, then written in one call.
bool WriteBmp(const wchar_t* path, const uint32_t* pPixels, int width, int height)
{
    if (pPixels == nullptr || width <= 0 || height <= 0 || width > 65535 || height > 65535)
    {
        return false;
    }
    // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes, and (15 + 3) &
    // ~3 gives 16. The padding is zero because the buffer was filled with zeros.
    const size_t rowSize = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    const size_t imageSize = rowSize * static_cast<size_t>(height);
    std::vector<uint8_t> bytes(54 + imageSize, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    WriteU32(&bytes[2], static_cast<uint32_t>(bytes.size()));
    // The pixels begin after a 14-byte file header and a 40-byte info header, 54 bytes together.
    // Header fields not set here stay zero from the fill, among them the compression field, where
    // zero means plain pixels.
    WriteU32(&bytes[10], 54);
    WriteU32(&bytes[14], 40);
    WriteU32(&bytes[18], static_cast<uint32_t>(width));
    // A positive height tells readers that the rows are stored bottom first, which is why the loop
    // below flips them.
    WriteU32(&bytes[22], static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    WriteU32(&bytes[34], static_cast<uint32_t>(imageSize));
    WriteU32(&bytes[38], 2835);
    WriteU32(&bytes[42], 2835);
    // Rows run from the bottom in the file.
    for (int y = 0; y < height; ++y)
    {
        uint8_t* pRow = &bytes[54 + rowSize * static_cast<size_t>(height - 1 - y)];
        const uint32_t* pSource = pPixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
        {
            pRow[x * 3 + 0] = static_cast<uint8_t>(pSource[x]);
            pRow[x * 3 + 1] = static_cast<uint8_t>(pSource[x] >> 8);
            pRow[x * 3 + 2] = static_cast<uint8_t>(pSource[x] >> 16);
        }
    }
    FILE* pFile = Platform::OpenFileStream(path, "wb");
    if (pFile == nullptr)
    {
        return false;
    }
    const bool isWritten = fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a failed write.
    // Its result matters too, as buffered bytes may only reach the disk, or fail to, at that
    // point.
    return fclose(pFile) == 0 && isWritten;
}

// Decodes one 4x4 block into 16 ARGB pixels, row by row from the top left. The block must be 8
// bytes long for DXT1 and 16 for the other DXT formats, which put 8 bytes of alpha before the
// colour part. DXT2 and DXT4 go through the same steps as DXT3 and DXT5, so colours premultiplied
// by alpha stay that way.
void DecodeDxtBlock(GfxFormat format, const uint8_t* pBlock, uint32_t* pPixels)
{
    const bool isDxt1 = format == GfxFormat::DXT1;
    const uint8_t* pColor = isDxt1 ? pBlock : pBlock + 8;
    const uint16_t c0 = ReadU16(pColor);
    const uint16_t c1 = ReadU16(pColor + 2);
    uint32_t colors[4];
    colors[0] = Rgb565ToArgb(c0);
    colors[1] = Rgb565ToArgb(c1);
    auto channel = [](uint32_t color, int shift) { return (color >> shift) & 255u; };
    auto mix = [&](uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t divisor)
    {
        return PackArgb(255, (channel(a, 16) * wa + channel(b, 16) * wb) / divisor,
                        (channel(a, 8) * wa + channel(b, 8) * wb) / divisor,
                        (channel(a, 0) * wa + channel(b, 0) * wb) / divisor);
    };
    // In DXT1 the order of the two raw 16-bit end colours selects the mode. The first greater than
    // the second gives two blends at thirds: channels 255 and 0 yield 170 and 85. Otherwise there
    // is one halfway blend and a transparent entry. The other formats carry their own alpha and
    // always use four colours, so the comparison must not apply to them.
    if (!isDxt1 || c0 > c1)
    {
        colors[2] = mix(colors[0], colors[1], 2, 1, 3);
        colors[3] = mix(colors[0], colors[1], 1, 2, 3);
    }
    else
    {
        colors[2] = mix(colors[0], colors[1], 1, 1, 2);
        colors[3] = 0; // transparent black
    }
    const uint32_t indices = ReadU32(pColor + 4);
    for (int i = 0; i < 16; ++i)
    {
        // Each pixel takes two bits, the first pixel in the lowest ones.
        pPixels[i] = colors[(indices >> (2 * i)) & 3u];
    }
    if (format == GfxFormat::DXT2 || format == GfxFormat::DXT3)
    {
        for (int i = 0; i < 16; ++i)
        {
            // Explicit alpha has four bits per pixel, the low half of each byte first. Pixel 5
            // uses the high half of byte 2, and a stored 8 becomes (8 * 255 + 7) / 15 = 136.
            const uint32_t alpha = Expand((pBlock[i / 2] >> ((i % 2) * 4)) & 15u, 4);
            pPixels[i] = (pPixels[i] & 0x00FFFFFFu) | (alpha << 24);
        }
    }
    else if (format == GfxFormat::DXT4 || format == GfxFormat::DXT5)
    {
        const uint32_t a0 = pBlock[0];
        const uint32_t a1 = pBlock[1];
        uint32_t alphas[8];
        alphas[0] = a0;
        alphas[1] = a1;
        // The order of the two end alphas selects the table. With 200 and 60, six steps are
        // blended in between, the first being (6 * 200 + 60) / 7 = 180. With 50 and 100 there are
        // only four, starting at (4 * 50 + 100) / 5 = 60, and the last two entries become fully
        // transparent and fully opaque.
        if (a0 > a1)
        {
            for (uint32_t k = 1; k < 7; ++k)
            {
                alphas[k + 1] = ((7 - k) * a0 + k * a1) / 7;
            }
        }
        else
        {
            for (uint32_t k = 1; k < 5; ++k)
            {
                alphas[k + 1] = ((5 - k) * a0 + k * a1) / 5;
            }
            alphas[6] = 0;
            alphas[7] = 255;
        }
        // Sixteen 3-bit indices fill 48 bits and cross byte borders, so the six bytes are joined
        // into one 64-bit value before they are picked apart.
        uint64_t bits = 0;
        for (int k = 0; k < 6; ++k)
        {
            bits |= static_cast<uint64_t>(pBlock[2 + k]) << (8 * k);
        }
        for (int i = 0; i < 16; ++i)
        {
            const uint32_t alpha = alphas[(bits >> (3 * i)) & 7u];
            pPixels[i] = (pPixels[i] & 0x00FFFFFFu) | (alpha << 24);
        }
    }
}

namespace
{

// Converts one mip level, all depth slices included, to tightly packed A8R8G8B8. It returns false
// for a format it has no case for. The source must hold depth slices of the size
// GetSurfaceByteSize gives, as that is the step from slice to slice.
bool ConvertLevel(GfxFormat format, const std::vector<uint8_t>& source, int width, int height, int depth,
                  std::vector<uint8_t>& out)
{
    out.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(depth) * 4, 0);
    const size_t sliceSource = Platform::GetSurfaceByteSize(format, width, height);
    for (int slice = 0; slice < depth; ++slice)
    {
        const uint8_t* pSlice = source.data() + sliceSource * static_cast<size_t>(slice);
        uint8_t* pOutSlice =
            out.data() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4 * static_cast<size_t>(slice);
        if (Platform::IsCompressedFormat(format))
        {
            const size_t blockBytes = format == GfxFormat::DXT1 ? 8 : 16;
            // Partial blocks at the right and bottom edges are stored whole, so the counts round
            // up: a width of 5 takes (5 + 3) / 4 = 2 blocks.
            const int blocksWide = (width + 3) / 4;
            const int blocksHigh = (height + 3) / 4;
            for (int by = 0; by < blocksHigh; ++by)
            {
                for (int bx = 0; bx < blocksWide; ++bx)
                {
                    uint32_t pixels[16];
                    DecodeDxtBlock(
                        format,
                        pSlice + (static_cast<size_t>(by) * static_cast<size_t>(blocksWide) + static_cast<size_t>(bx)) *
                                     blockBytes,
                        pixels);
                    for (int py = 0; py < 4; ++py)
                    {
                        for (int px = 0; px < 4; ++px)
                        {
                            const int x = bx * 4 + px;
                            const int y = by * 4 + py;
                            // Drops the padding pixels of edge blocks. At width 5 the second block
                            // covers columns 4 to 7 and only column 4 is kept; the others would
                            // land in the next row or past the buffer.
                            if (x < width && y < height)
                            {
                                WriteU32(pOutSlice + (static_cast<size_t>(y) * static_cast<size_t>(width) +
                                                      static_cast<size_t>(x)) *
                                                         4,
                                         pixels[py * 4 + px]);
                            }
                        }
                    }
                }
            }
            continue;
        }
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        for (size_t i = 0; i < count; ++i)
        {
            uint32_t argb = 0;
            switch (format)
            {
                case GfxFormat::A8R8G8B8:
                    argb = ReadU32(pSlice + i * 4);
                    break;
                case GfxFormat::X8R8G8B8:
                    // The top byte of an X format has no defined meaning, so it is forced to 255.
                    // Kept as it is, it would act as alpha after the conversion.
                    argb = ReadU32(pSlice + i * 4) | 0xFF000000u;
                    break;
                case GfxFormat::A8B8G8R8:
                case GfxFormat::X8B8G8R8:
                {
                    const uint8_t* p = pSlice + i * 4;
                    // Here red is the first byte in memory and blue the third, the reverse of
                    // A8R8G8B8.
                    argb = PackArgb(format == GfxFormat::A8B8G8R8 ? p[3] : 255u, p[0], p[1], p[2]);
                    break;
                }
                case GfxFormat::R8G8B8:
                {
                    const uint8_t* p = pSlice + i * 3;
                    argb = PackArgb(255, p[2], p[1], p[0]);
                    break;
                }
                case GfxFormat::R5G6B5:
                    argb = Rgb565ToArgb(ReadU16(pSlice + i * 2));
                    break;
                case GfxFormat::A1R5G5B5:
                case GfxFormat::X1R5G5B5:
                {
                    const uint16_t value = ReadU16(pSlice + i * 2);
                    const uint32_t alpha = format == GfxFormat::A1R5G5B5 ? ((value & 0x8000u) != 0 ? 255u : 0u) : 255u;
                    argb = PackArgb(alpha, Expand((value >> 10) & 31u, 5), Expand((value >> 5) & 31u, 5),
                                    Expand(value & 31u, 5));
                    break;
                }
                case GfxFormat::A4R4G4B4:
                case GfxFormat::X4R4G4B4:
                {
                    const uint16_t value = ReadU16(pSlice + i * 2);
                    const uint32_t alpha = format == GfxFormat::A4R4G4B4 ? Expand((value >> 12) & 15u, 4) : 255u;
                    argb = PackArgb(alpha, Expand((value >> 8) & 15u, 4), Expand((value >> 4) & 15u, 4),
                                    Expand(value & 15u, 4));
                    break;
                }
                case GfxFormat::L8:
                    argb = PackArgb(255, pSlice[i], pSlice[i], pSlice[i]);
                    break;
                case GfxFormat::A8:
                    argb = PackArgb(pSlice[i], 0, 0, 0);
                    break;
                default:
                    return false;
            }
            WriteU32(pOutSlice + i * 4, argb);
        }
    }
    return true;
}

} // namespace

// Converts every face and level in a copy and moves it over the image at the end, so a format that
// cannot be converted leaves the image as it was. An image already in the target format returns at
// once.
bool ConvertToA8R8G8B8(GfxImage& image)
{
    if (image.format == GfxFormat::A8R8G8B8)
    {
        return true;
    }
    GfxImage result = image;
    result.format = GfxFormat::A8R8G8B8;
    for (int face = 0; face < image.faceCount; ++face)
    {
        for (int level = 0; level < image.levelCount; ++level)
        {
            if (!ConvertLevel(image.format, image.GetLevel(face, level), image.GetLevelWidth(level),
                              image.GetLevelHeight(level), image.GetLevelDepth(level), result.GetLevel(face, level)))
            {
                return false;
            }
        }
    }
    image = std::move(result);
    return true;
}

// Builds the missing levels by averaging 2x2 pixels of the level above. Images in other formats,
// with levels of their own or with depth are left unchanged and no error is reported. Compressed
// images must therefore go through ConvertToA8R8G8B8 first.
void GenerateMipChain(GfxImage& image)
{
    if ((image.format != GfxFormat::A8R8G8B8 && image.format != GfxFormat::X8R8G8B8) || image.levelCount != 1 ||
        image.type == GfxTextureType::VOLUME)
    {
        return;
    }
    const int levelCount = Platform::GetFullMipLevelCount(image.width, image.height);
    if (levelCount == 1)
    {
        return;
    }
    GfxImage result = image;
    result.levelCount = levelCount;
    result.Allocate();
    for (int face = 0; face < image.faceCount; ++face)
    {
        result.GetLevel(face, 0) = image.GetLevel(face, 0);
        // Levels must be built in rising order, since each one reads the level just finished.
        for (int level = 1; level < levelCount; ++level)
        {
            const std::vector<uint8_t>& source = result.GetLevel(face, level - 1);
            std::vector<uint8_t>& target = result.GetLevel(face, level);
            const int sourceWidth = result.GetLevelWidth(level - 1);
            const int sourceHeight = result.GetLevelHeight(level - 1);
            const int width = result.GetLevelWidth(level);
            const int height = result.GetLevelHeight(level);
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    uint32_t sums[4] = {0, 0, 0, 0};
                    int count = 0;
                    for (int dy = 0; dy < 2; ++dy)
                    {
                        for (int dx = 0; dx < 2; ++dx)
                        {
                            const int sx = x * 2 + dx;
                            const int sy = y * 2 + dy;
                            // Once a side has shrunk to 1 pixel, the second sample along it would
                            // lie outside the source. It is left out and the sum is divided by the
                            // samples actually taken, 2 instead of 4.
                            if (sx >= sourceWidth || sy >= sourceHeight)
                            {
                                continue;
                            }
                            const uint8_t* p = &source[(static_cast<size_t>(sy) * static_cast<size_t>(sourceWidth) +
                                                        static_cast<size_t>(sx)) *
                                                       4];
                            for (int c = 0; c < 4; ++c)
                            {
                                sums[c] += p[c];
                            }
                            ++count;
                        }
                    }
                    uint8_t* p =
                        &target[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                    for (int c = 0; c < 4; ++c)
                    {
                        // Half the count is added to round to nearest: the bytes 10, 11, 12 and 14
                        // sum to 47, and (47 + 2) / 4 gives 12. All four bytes are averaged alike,
                        // so colour is not weighted by alpha.
                        p[c] = static_cast<uint8_t>((sums[c] + static_cast<uint32_t>(count / 2)) /
                                                    static_cast<uint32_t>(count));
                    }
                }
            }
        }
    }
    image = std::move(result);
}

// Keeps the largest levelCount levels of each face and drops the smaller ones; the image size
// stays the same. A count below 1, or one that would drop nothing, changes nothing.
void KeepLevels(GfxImage& image, int levelCount)
{
    if (levelCount < 1 || levelCount >= image.levelCount)
    {
        return;
    }
    std::vector<std::vector<uint8_t>> levels;
    for (int face = 0; face < image.faceCount; ++face)
    {
        for (int level = 0; level < levelCount; ++level)
        {
            levels.push_back(std::move(image.GetLevel(face, level)));
        }
    }
    // The count and the list change together and only after the loops, which still read the old
    // layout. The new list keeps the same order, all levels of one face before the next.
    image.levelCount = levelCount;
    image.levels = std::move(levels);
}

// Drops the largest levels, so a smaller one becomes the base and the image size shrinks with it.
// At least one level is kept: asked to skip 9 of 5 levels, it skips 4. Zero or a negative number
// does nothing.
void SkipLevels(GfxImage& image, int skippedLevels)
{
    if (skippedLevels > image.levelCount - 1)
    {
        skippedLevels = image.levelCount - 1;
    }
    if (skippedLevels <= 0)
    {
        return;
    }
    std::vector<std::vector<uint8_t>> levels;
    const int levelCount = image.levelCount - skippedLevels;
    for (int face = 0; face < image.faceCount; ++face)
    {
        for (int level = skippedLevels; level < image.levelCount; ++level)
        {
            levels.push_back(std::move(image.GetLevel(face, level)));
        }
    }
    // The new base size is worked out from the old one, so it must match the first level kept
    // above. Depth follows only for volumes, as mips of other types do not shrink in depth.
    image.width = Platform::GetMipExtent(image.width, skippedLevels);
    image.height = Platform::GetMipExtent(image.height, skippedLevels);
    if (image.type == GfxTextureType::VOLUME)
    {
        image.depth = Platform::GetMipExtent(image.depth, skippedLevels);
    }
    image.levelCount = levelCount;
    image.levels = std::move(levels);
}

} // namespace ImageFile

} // namespace Yarv
