#include "Engine/Render/Texture/ImageFile.h"
#include "Engine/Platform/ImagePng.h"
#include "Tests/Engine/Render/Texture/ImageTestSupport.h"
#include "Tests/Support/ReportRecorder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Yarv
{

using Platform::GfxFormat;
using Platform::GfxImage;
using Platform::GfxTextureType;

namespace
{

uint32_t PixelAt(const GfxImage& image, int level, int x, int y)
{
    const std::vector<uint8_t>& bytes = image.GetLevel(0, level);
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(image.GetLevelWidth(level)) + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

} // namespace

// The layouts a DDS file may have: the format, the levels (each its own size), cube faces and
// volume slices, as the header says.
TEST(ImageFileTest, DdsLayouts)
{
    const struct
    {
        Testing::DdsLayout layout;
        GfxTextureType type;
        int faceCount;
        size_t level1Bytes;
    } cases[] = {
        {{GfxFormat::A8R8G8B8, 8, 4, 4, false, 0}, GfxTextureType::TEXTURE_2D, 1, 4 * 2 * 4},
        {{GfxFormat::X8R8G8B8, 8, 8, 1, false, 0}, GfxTextureType::TEXTURE_2D, 1, 0},
        {{GfxFormat::R5G6B5, 4, 4, 3, false, 0}, GfxTextureType::TEXTURE_2D, 1, 2 * 2 * 2},
        // Blocks of 4 x 4: a 2 x 2 level still takes one whole block.
        {{GfxFormat::DXT1, 16, 8, 5, false, 0}, GfxTextureType::TEXTURE_2D, 1, 2 * 1 * 8},
        {{GfxFormat::DXT5, 8, 8, 4, false, 0}, GfxTextureType::TEXTURE_2D, 1, 1 * 16},
        {{GfxFormat::DXT3, 4, 4, 1, true, 0}, GfxTextureType::CUBE, 6, 0},
        {{GfxFormat::A8R8G8B8, 4, 4, 2, false, 4}, GfxTextureType::VOLUME, 1, 2 * 2 * 2 * 4},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(static_cast<int>(test.layout.format));
        const std::vector<uint8_t> bytes = Testing::MakeDds(test.layout);
        GfxImage image;
        ASSERT_TRUE(ImageFile::Read(bytes.data(), bytes.size(), image));
        EXPECT_EQ(image.format, test.layout.format);
        EXPECT_EQ(image.type, test.type);
        EXPECT_EQ(image.width, test.layout.width);
        EXPECT_EQ(image.height, test.layout.height);
        EXPECT_EQ(image.levelCount, test.layout.levelCount);
        EXPECT_EQ(image.faceCount, test.faceCount);
        if (test.layout.levelCount > 1)
        {
            EXPECT_EQ(image.GetLevel(0, 1).size(), test.level1Bytes);
            EXPECT_EQ(image.GetLevel(0, 1)[0], 1);
        }
        EXPECT_EQ(image.GetLevel(test.faceCount - 1, 0)[0], (test.faceCount - 1) * 16);
        ImageFile::Info info;
        ASSERT_TRUE(ImageFile::ReadInfo(bytes.data(), bytes.size(), info));
        EXPECT_EQ(info.levelCount, test.layout.levelCount);
        EXPECT_EQ(info.width, test.layout.width);
    }
}

// A file that does not hold what its header says, or says something impossible, is refused.
TEST(ImageFileTest, DamagedDdsFilesAreRefused)
{
    std::vector<uint8_t> bytes = Testing::MakeDds({GfxFormat::A8R8G8B8, 8, 8, 4, false, 0});
    GfxImage image;
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(ImageFile::Read(cut.data(), cut.size(), image));
    // More levels than a chain of 8 x 8 has.
    EXPECT_FALSE(ImageFile::ReadDds(Testing::MakeDds({GfxFormat::A8R8G8B8, 8, 8, 5, false, 0}).data(),
                                    Testing::MakeDds({GfxFormat::A8R8G8B8, 8, 8, 5, false, 0}).size(), image, nullptr));
    // A cube of unequal sides.
    const std::vector<uint8_t> cube = Testing::MakeDds({GfxFormat::A8R8G8B8, 8, 4, 1, true, 0});
    EXPECT_FALSE(ImageFile::Read(cube.data(), cube.size(), image));
    // A level count past the int range, which once turned negative and passed the chain's check.
    std::vector<uint8_t> wrapped = Testing::MakeDds({GfxFormat::A8R8G8B8, 8, 8, 4, false, 0});
    wrapped[4 + 24 + 3] = 0xFF;
    EXPECT_FALSE(ImageFile::Read(wrapped.data(), wrapped.size(), image));
    // A size beyond the limit, before anything is allocated for it.
    bytes[16] = 0x00;
    bytes[17] = 0x00;
    bytes[18] = 0x01;
    EXPECT_FALSE(ImageFile::Read(bytes.data(), bytes.size(), image));
    EXPECT_FALSE(ImageFile::Read(bytes.data(), 10, image));
}

// DXT blocks decode to their colours: two end colours of 5:6:5 and the two between them, and for
// DXT5 eight alpha steps between two end values.
TEST(ImageFileTest, DxtBlocksDecode)
{
    // Red and blue ends; the pixels take indices 0, 1, 2 and 3 in turn.
    const uint8_t dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    uint32_t pixels[16];
    ImageFile::DecodeDxtBlock(GfxFormat::DXT1, dxt1, pixels);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0xFF0000FFu);
    EXPECT_EQ(pixels[2], 0xFFAA0055u); // (2 * 255 + 0) / 3, (0 + 255) / 3
    EXPECT_EQ(pixels[3], 0xFF5500AAu);
    // With the first end not above the second, index 3 is transparent black and 2 the midpoint.
    const uint8_t dxt1Alpha[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4};
    ImageFile::DecodeDxtBlock(GfxFormat::DXT1, dxt1Alpha, pixels);
    EXPECT_EQ(pixels[2], 0xFF7F007Fu);
    EXPECT_EQ(pixels[3], 0x00000000u);

    // Alpha 255 to 0 in seven steps: index 0 is 255, 1 is 0, 2 is (6 * 255) / 7. Three bits per
    // pixel: 0x88 gives the first pixels the indices 0, 1 and 2.
    uint8_t dxt5[16] = {255, 0, 0x88, 0, 0, 0, 0, 0};
    std::copy(dxt1, dxt1 + 8, dxt5 + 8);
    ImageFile::DecodeDxtBlock(GfxFormat::DXT5, dxt5, pixels);
    EXPECT_EQ(pixels[0] >> 24, 255u);
    EXPECT_EQ(pixels[1] >> 24, 0u);
    EXPECT_EQ(pixels[2] >> 24, 218u);
    EXPECT_EQ(pixels[3] >> 24, 255u);

    // Four bits of alpha per pixel in DXT3.
    uint8_t dxt3[16] = {0xF0, 0x80};
    std::copy(dxt1, dxt1 + 8, dxt3 + 8);
    ImageFile::DecodeDxtBlock(GfxFormat::DXT3, dxt3, pixels);
    EXPECT_EQ(pixels[0] >> 24, 0u);
    EXPECT_EQ(pixels[1] >> 24, 255u);
    EXPECT_EQ(pixels[2] >> 24, 0u);
    EXPECT_EQ(pixels[3] >> 24, 136u);
}

TEST(ImageFileTest, TgaFilesPlainAndPacked)
{
    const std::vector<uint32_t> pixels = {0xFF102030u, 0xFF405060u, 0x80708090u, 0x80708090u};
    const struct
    {
        int bits;
        bool isRunLength;
        GfxFormat format;
    } cases[] = {
        {32, false, GfxFormat::A8R8G8B8},
        {32, true, GfxFormat::A8R8G8B8},
        {24, false, GfxFormat::X8R8G8B8},
        {24, true, GfxFormat::X8R8G8B8},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.bits * 10 + (test.isRunLength ? 1 : 0));
        const std::vector<uint8_t> bytes = Testing::MakeTga(2, 2, test.bits, test.isRunLength, pixels);
        GfxImage image;
        ASSERT_TRUE(ImageFile::Read(bytes.data(), bytes.size(), image));
        EXPECT_EQ(image.format, test.format);
        const uint32_t alphaMask = test.bits == 32 ? 0 : 0xFF000000u;
        // Stored bottom row first, read top row first.
        EXPECT_EQ(PixelAt(image, 0, 0, 0), pixels[0] | alphaMask);
        EXPECT_EQ(PixelAt(image, 0, 1, 0), pixels[1] | alphaMask);
        EXPECT_EQ(PixelAt(image, 0, 0, 1), pixels[2] | alphaMask);
        // A run that claims more pixels than the picture holds is refused.
        std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
        EXPECT_FALSE(ImageFile::Read(cut.data(), cut.size(), image));
    }
}

TEST(ImageFileTest, PngRoundTrip)
{
    GfxImage image;
    image.format = GfxFormat::A8R8G8B8;
    image.width = 3;
    image.height = 2;
    image.levelCount = 1;
    image.Allocate();
    for (size_t i = 0; i < image.GetLevel(0, 0).size(); ++i)
    {
        image.GetLevel(0, 0)[i] = static_cast<uint8_t>(i * 10);
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Platform::EncodePngImage(image, bytes));
    GfxImage decoded;
    ASSERT_TRUE(ImageFile::Read(bytes.data(), bytes.size(), decoded));
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.height, 2);
    EXPECT_EQ(decoded.GetLevel(0, 0), image.GetLevel(0, 0));
    ImageFile::Info info;
    ASSERT_TRUE(ImageFile::ReadInfo(bytes.data(), bytes.size(), info));
    EXPECT_EQ(info.width, 3);
    std::string error;
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(Platform::DecodePngImage(bytes.data(), bytes.size(), decoded, error));
    EXPECT_FALSE(error.empty());
}

// A chunk before the header chunk: the size check and the full read agree in refusing the file
// (otherwise the size would be read from the other chunk's bytes, and the picture from the header).
TEST(ImageFileTest, APngWhoseHeaderChunkIsNotFirstIsRefusedByBothReaders)
{
    GfxImage image;
    image.format = GfxFormat::A8R8G8B8;
    image.width = 3;
    image.height = 2;
    image.levelCount = 1;
    image.Allocate();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Platform::EncodePngImage(image, bytes));
    // An ancillary chunk of our own name ("zzZz"), 8 bytes of data holding a size of 9 x 9, and
    // its CRC, right after the signature.
    const uint8_t chunk[] = {0, 0, 0, 8, 'z', 'z', 'Z', 'z', 0, 0, 0, 9, 0, 0, 0, 9, 0x12, 0x34, 0x56, 0x78};
    bytes.insert(bytes.begin() + 8, std::begin(chunk), std::end(chunk));
    ImageFile::Info info;
    EXPECT_FALSE(ImageFile::ReadInfo(bytes.data(), bytes.size(), info));
    GfxImage decoded;
    EXPECT_FALSE(ImageFile::Read(bytes.data(), bytes.size(), decoded));
}

// Each level averages the 2 x 2 texels above it; a level of odd width averages what there is.
TEST(ImageFileTest, MipChainsAndSkippedLevels)
{
    GfxImage image;
    image.format = GfxFormat::A8R8G8B8;
    image.width = 4;
    image.height = 2;
    image.levelCount = 1;
    image.Allocate();
    const uint8_t reds[8] = {0, 100, 200, 200, 100, 100, 0, 40};
    for (int i = 0; i < 8; ++i)
    {
        image.GetLevel(0, 0)[static_cast<size_t>(i) * 4 + 2] = reds[i];
    }
    ImageFile::GenerateMipChain(image);
    ASSERT_EQ(image.levelCount, 3);
    EXPECT_EQ((PixelAt(image, 1, 0, 0) >> 16) & 255u, 75u);  // (0 + 100 + 100 + 100) / 4
    EXPECT_EQ((PixelAt(image, 1, 1, 0) >> 16) & 255u, 110u); // (200 + 200 + 0 + 40) / 4
    EXPECT_EQ((PixelAt(image, 2, 0, 0) >> 16) & 255u, 93u);  // (75 + 110 + 1) / 2, rounded

    ImageFile::SkipLevels(image, 1);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.levelCount, 2);
    EXPECT_EQ((PixelAt(image, 0, 0, 0) >> 16) & 255u, 75u);
    // The last level is never dropped.
    ImageFile::SkipLevels(image, 9);
    EXPECT_EQ(image.levelCount, 1);
    EXPECT_EQ(image.width, 1);
}

TEST(ImageFileTest, ConvertsEveryFormatToArgb)
{
    const std::vector<uint8_t> bytes = Testing::MakeDds({GfxFormat::R5G6B5, 4, 4, 2, false, 0});
    GfxImage image;
    ASSERT_TRUE(ImageFile::Read(bytes.data(), bytes.size(), image));
    ASSERT_TRUE(ImageFile::ConvertToA8R8G8B8(image));
    EXPECT_EQ(image.format, GfxFormat::A8R8G8B8);
    EXPECT_EQ(image.levelCount, 2);
    // Level 1 is filled with 0x0101: red 0, green 8 of 63, blue 1 of 31.
    EXPECT_EQ(PixelAt(image, 1, 0, 0), 0xFF002008u);
}

TEST(ImageFileTest, ScreenshotBitmaps)
{
    Testing::TemporaryFolder folder;
    const std::wstring path = folder.GetWidePath() + L"/shot.bmp";
    const uint32_t pixels[6] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu, 0xFF000000u, 0xFF123456u};
    ASSERT_TRUE(ImageFile::WriteBmp(path.c_str(), pixels, 3, 2));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ImageFile::ReadFileBytes(path.c_str(), bytes));
    // Rows of 3 pixels padded to 12 bytes, the bottom row first.
    ASSERT_EQ(bytes.size(), 54u + 12u * 2u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[54], 0xFF);      // white's blue, first of the bottom row
    EXPECT_EQ(bytes[54 + 12], 0xFF); // blue's blue, first of the top row
    EXPECT_EQ(bytes[54 + 12 + 1], 0x00);
}

} // namespace Yarv
