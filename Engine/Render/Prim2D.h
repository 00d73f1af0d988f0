#pragma once

#include "Engine/Core/StartableSystem.h"

namespace Yarv
{

// Started by the core's start chain once the graphics device exists, stopped by its reverse chain.
class Prim2D : public StartableSystem
{
public:
    bool Setup();
    void ShutDown();
};

extern Prim2D g_Prim2D;

} // namespace Yarv
