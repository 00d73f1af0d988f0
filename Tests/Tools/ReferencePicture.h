#pragma once

// What the tools that compare a drawn frame with a committed picture share: reports that fail the
// run, writing a frame as a PNG file, and the comparison within a tolerance.
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Platform/ImagePng.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Texture/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Yarv::ReferencePicture
{

// A pixel differs when a channel is off by more than this; the frame matches while few pixels do.
constexpr int CHANNEL_TOLERANCE = 24;
constexpr double MAX_DIFFERING_SHARE = 0.005;

// Reports go to the standard error stream, and any of them fails the run.
class FailingBoxes : public ShowErrorBoxCallback
{
public:
    int ShowErrorBox(const wchar_t* title, const wchar_t* text) override
    {
        fprintf(stderr, "%ls: %ls\n", title, text);
        ++count;
        return RESULT_SKIP;
    }
    int count = 0;
};

inline bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height)
{
    Platform::GfxImage image;
    image.format = Platform::GfxFormat::X8R8G8B8;
    image.width = width;
    image.height = height;
    image.levelCount = 1;
    image.Allocate();
    memcpy(image.GetLevel(0, 0).data(), pixels.data(), pixels.size() * 4);
    std::vector<uint8_t> bytes;
    if (!Platform::EncodePngImage(image, bytes))
    {
        return false;
    }
    FILE* pFile = fopen(path.c_str(), "wb");
    if (pFile == nullptr)
    {
        return false;
    }
    const bool isWritten = fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    return fclose(pFile) == 0 && isWritten;
}

// 0 when the frame matches the picture: at most maxDifferingShare of its pixels off by more than
// channelTolerance in a channel, and a mean difference of at most 2; a tolerance of 0 asks for every
// pixel to be the same. On a mismatch the frame is written beside the picture as
// "<name>.actual.png".
inline int Compare(const std::string& referencePath, const std::vector<uint32_t>& pixels, int width, int height,
                   int channelTolerance = CHANNEL_TOLERANCE, double maxDifferingShare = MAX_DIFFERING_SHARE)
{
    std::vector<uint8_t> bytes;
    wchar_t widePath[4096];
    Platform::Utf8ToWide(widePath, 4096, referencePath.c_str());
    Platform::GfxImage reference;
    if (!ImageFile::ReadFileBytes(widePath, bytes) || !ImageFile::Read(bytes.data(), bytes.size(), reference) ||
        !ImageFile::ConvertToA8R8G8B8(reference))
    {
        fprintf(stderr, "FAIL: the reference %s cannot be read\n", referencePath.c_str());
        return 1;
    }
    if (reference.width != width || reference.height != height)
    {
        fprintf(stderr, "FAIL: the frame is %dx%d, the reference %dx%d\n", width, height, reference.width,
                reference.height);
        return 1;
    }
    const std::vector<uint8_t>& expected = reference.GetLevel(0, 0);
    int differing = 0;
    long long totalDifference = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const uint32_t actual = pixels[i];
        int largest = 0;
        for (int channel = 0; channel < 3; ++channel)
        {
            const int a = static_cast<int>((actual >> (8 * channel)) & 255u);
            const int e = expected[i * 4 + static_cast<size_t>(channel)];
            const int difference = a > e ? a - e : e - a;
            largest = difference > largest ? difference : largest;
            totalDifference += difference;
        }
        differing += largest > channelTolerance ? 1 : 0;
    }
    const double share = static_cast<double>(differing) / static_cast<double>(pixels.size());
    const double mean = static_cast<double>(totalDifference) / static_cast<double>(pixels.size() * 3);
    printf("%d of %zu pixels differ by more than %d, mean difference %.3f\n", differing, pixels.size(),
           channelTolerance, mean);
    if (share > maxDifferingShare || mean > 2.0 || (channelTolerance == 0 && differing > 0))
    {
        const std::string actualPath = referencePath.substr(0, referencePath.rfind('.')) + ".actual.png";
        WritePng(actualPath, pixels, width, height);
        fprintf(stderr, "FAIL: the frame differs from %s (written to %s)\n", referencePath.c_str(), actualPath.c_str());
        return 1;
    }
    return 0;
}

// Reads the frame just drawn back from the device and compares it with the picture, or with isUpdate
// writes it as the picture anew. Null when the frame matches or was written; else what went wrong.
inline const char* CheckFrame(const std::string& path, bool isUpdate)
{
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    if (!g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(pixels, width, height))
    {
        return "the frame could not be read back";
    }
    if (isUpdate)
    {
        if (!WritePng(path, pixels, width, height))
        {
            return "the picture could not be written";
        }
        printf("written: %s\n", path.c_str());
        return nullptr;
    }
    return Compare(path, pixels, width, height) == 0 ? nullptr : "the screen differs from its picture";
}

// As CheckFrame, for one area of the frame alone (a bar, a card).
inline const char* CheckArea(const std::string& path, const Rectangle& area, bool isUpdate)
{
    std::vector<uint32_t> frame;
    int width = 0;
    int height = 0;
    if (!g_Core.GetD3D9()->GetDevice()->ReadBackBuffer(frame, width, height))
    {
        return "the frame could not be read back";
    }
    const int areaWidth = area.m_Right - area.m_Left;
    const int areaHeight = area.m_Bottom - area.m_Top;
    if (area.m_Left < 0 || area.m_Top < 0 || area.m_Right > width || area.m_Bottom > height || areaWidth <= 0 ||
        areaHeight <= 0)
    {
        printf("the area %d, %d, %d, %d lies outside the %dx%d frame\n", area.m_Left, area.m_Top, area.m_Right,
               area.m_Bottom, width, height);
        return "the area lies outside the frame";
    }
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(areaWidth) * static_cast<size_t>(areaHeight));
    for (int y = area.m_Top; y < area.m_Bottom; ++y)
    {
        const auto row = frame.begin() + static_cast<std::ptrdiff_t>(y) * width;
        pixels.insert(pixels.end(), row + area.m_Left, row + area.m_Right);
    }
    if (isUpdate)
    {
        if (!WritePng(path, pixels, areaWidth, areaHeight))
        {
            return "the picture could not be written";
        }
        printf("written: %s\n", path.c_str());
        return nullptr;
    }
    return Compare(path, pixels, areaWidth, areaHeight) == 0 ? nullptr : "the area differs from its picture";
}

} // namespace Yarv::ReferencePicture
