#pragma once

#include "Engine/Core/StartableSystem.h"

namespace Yarv
{

// The localised string table of the chosen language.
class StringSystem : public StartableSystem
{
public:
    bool Setup();
    void ShutDown();
};

extern StringSystem g_StringSystem;

} // namespace Yarv
