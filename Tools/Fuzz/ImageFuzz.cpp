// Fuzz target: the picture readers (DDS, TGA, PNG) and what the texture system does with a picture
// it accepted. See README.md for how to run it.

#include "Engine/Render/Texture/ImageFile.h"

using namespace Yarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFile::Info info;
    const bool hasInfo = ImageFile::ReadInfo(data, size, info);
    Platform::GfxImage image;
    if (!ImageFile::Read(data, size, image))
    {
        return 0;
    }
    // What the header promised is what was read.
    if (!hasInfo || info.width != image.width || info.height != image.height)
    {
        __builtin_trap();
    }
    // An accepted picture must be safe to convert, to give a chain and to cut down.
    Platform::GfxImage converted = image;
    if (ImageFile::ConvertToA8R8G8B8(converted))
    {
        Platform::GfxImage chained = converted;
        ImageFile::KeepLevels(chained, 1);
        ImageFile::GenerateMipChain(chained);
        ImageFile::SkipLevels(chained, 2);
    }
    ImageFile::SkipLevels(image, 1);
    ImageFile::KeepLevels(image, 1);
    return 0;
}
