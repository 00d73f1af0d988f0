#pragma once

#include "Engine/Core/StartableSystem.h"

namespace Yarv
{

// Started by the core's start chain once the graphics device exists, stopped by its reverse chain.
class Prim3D : public StartableSystem
{
public:
    bool Setup();
    void ShutDown();
};

extern Prim3D g_Prim3D;

} // namespace Yarv
