#pragma once

#include "Engine/Core/StartableSystem.h"

namespace Yarv
{

// Started by the core's start chain once the graphics device exists, stopped by its reverse chain.
class FontSystem : public StartableSystem
{
public:
    bool Setup();
    void ShutDown();
};

extern FontSystem g_FontSystem;

} // namespace Yarv
