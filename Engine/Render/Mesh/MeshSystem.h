#pragma once

#include "Engine/Core/StartableSystem.h"

namespace Yarv
{

// Started by the core's start chain once the graphics device exists, stopped by its reverse chain.
class MeshSystem : public StartableSystem
{
public:
    bool Setup();
    void ShutDown();
};

extern MeshSystem g_MeshSystem;

} // namespace Yarv
