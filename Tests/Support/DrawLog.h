#pragma once

#include "Engine/Platform/GfxDevice.h"

namespace Yarv::Testing
{

// The primitives the device drew with the effect since its draw log was last cleared.
inline int CountDrawnPrimitives(const Platform::GfxDevice& device, const char* effectName)
{
    int primitives = 0;
    for (const Platform::GfxDrawRecord& record : device.GetDrawLog())
    {
        primitives += record.effectName == effectName ? record.primitiveCount : 0;
    }
    return primitives;
}

} // namespace Yarv::Testing
