// Built in place of the SDL2, OpenGL and gateway backends when the program is made without them
// (YARV_WITH_SDL off): a build for machines that only ever run headless, such as the determinism
// runner built for other processors, links none of those libraries. Each backend answers as one
// whose device is not there: no window opens, no graphics device is made, no font or PNG picture is
// read, no gateway maps a port, no sound card opens and no Ogg Vorbis file is decoded.

#include "Engine/Platform/Audio.h"
#include "Engine/Platform/FontRasterizer.h"
#include "Engine/Platform/GfxAdapters.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Platform/ImagePng.h"
#include "Engine/Platform/PortMapping.h"
#include "Engine/Platform/WindowBackend_local.h"

namespace Yarv::Platform
{

WindowBackend* CreateSdlWindowBackend()
{
    return nullptr;
}

// Never asked for: without a window backend the program never runs on SDL.
GfxAdapters* CreateSdlGfxAdapters()
{
    return CreateNullGfxAdapters();
}

GfxDevice* CreateGLGfxDevice(WindowHandle, const GfxPresentParameters&)
{
    return nullptr;
}

FontFace* FontFace::Open(const char*, int, std::string& error)
{
    error = "this build reads no fonts";
    return nullptr;
}

FontFace::~FontFace() = default;

int FontFace::GetAdvance(uint32_t)
{
    return 0;
}

bool FontFace::RenderGlyph(uint32_t, GlyphBitmap&)
{
    return false;
}

bool FindInstalledFontFile(const char*, std::string&)
{
    return false;
}

bool DecodePngImage(const uint8_t*, size_t, GfxImage&, std::string& error)
{
    error = "this build reads no PNG pictures";
    return false;
}

bool EncodePngImage(const GfxImage&, std::vector<uint8_t>&)
{
    return false;
}

namespace PortMapping
{

Result AddTcpMapping(int, const char*, int)
{
    return Result::NOT_AVAILABLE;
}

bool RemoveTcpMapping(int)
{
    return false;
}

} // namespace PortMapping

int DecodeVorbis(const uint8_t*, size_t, AudioClip&)
{
    return AudioError::FILE_FORMAT;
}

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int, std::string& errorText)
{
    errorText = "this build opens no sound card";
    return nullptr;
}

} // namespace Yarv::Platform
