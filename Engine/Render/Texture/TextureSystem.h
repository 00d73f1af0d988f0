#pragma once

#include "Engine/Core/StartableSystem.h"

namespace Yarv
{

// Started by the core's start chain once the graphics device exists, stopped by its reverse chain.
class TextureSystem : public StartableSystem
{
public:
    bool Setup();
    void ShutDown();
    // Every device texture is made again, as after a device reset.
    void ReloadTextures();
};

extern TextureSystem g_TextureSystem;

} // namespace Yarv
