#pragma once

#include "Engine/Platform/GfxTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// PNG pictures through libpng. A file is outside input: its size is checked against a limit before
// anything is allocated, and a damaged file fails cleanly.

namespace Yarv::Platform
{

// The largest width or height read.
constexpr int MAX_PNG_EXTENT = 8192;

// Reads the bytes of a PNG file as one level of A8R8G8B8 (any PNG colour type and depth is
// converted). False with the reason when the file is not a readable PNG.
bool DecodePngImage(const uint8_t* pBytes, size_t size, GfxImage& image, std::string& error);

// Writes level 0 of an A8R8G8B8 or X8R8G8B8 picture as a PNG file's bytes (with alpha only for
// A8R8G8B8).
bool EncodePngImage(const GfxImage& image, std::vector<uint8_t>& bytes);

} // namespace Yarv::Platform
