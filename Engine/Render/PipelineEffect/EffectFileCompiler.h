#pragma once

#include "Engine/Platform/GfxEffect.h"

#include <string>

namespace Yarv
{

// Compiles the game's effect files (".fx", our own format, written down in docs/EffectFiles.md)
// into an effect description whose passes hold finished GLSL 3.30 programs. An effect file declares
// its parameters (HLSL-like types, textures with their sampling), the values it passes from the
// vertex to the pixel stage, shared code, and techniques of passes; each pass sets render states
// and gives the bodies of its vertex and pixel programs. The compiler wraps the bodies into whole
// programs: inputs, uniforms, the conversion of the engine's clip depth (0..w) to OpenGL's, the
// alpha test, and #line marks so that a driver's message points into the effect file.
//
// A file is outside input (mods ship their own): every construct is checked, the sizes bounded,
// and a fault gives "<file>(<line>): error: <message>" lines instead of an effect.
namespace EffectFileCompiler
{

constexpr size_t MAX_FILE_SIZE = 1024 * 1024;
constexpr int MAX_PARAMETERS = 256;
constexpr int MAX_ARRAY_SIZE = 256;
constexpr int MAX_TECHNIQUES = 16;
constexpr int MAX_PASSES = 16;

// False with the messages in errors.
bool Compile(const std::string& fileName, const std::string& text, Platform::GfxEffectDesc& desc, std::string& errors);

} // namespace EffectFileCompiler

} // namespace Yarv
