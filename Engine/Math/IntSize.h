#pragma once

namespace Yarv
{

// A size in whole units (pixels, texels, cells): width then height.
struct IntSize
{
    int width = 0;
    int height = 0;

    bool operator==(const IntSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const IntSize& other) const { return !(*this == other); }
};

} // namespace Yarv
