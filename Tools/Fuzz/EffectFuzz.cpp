// Fuzz target: the effect file compiler. See README.md for how to run it.

#include "Engine/Render/PipelineEffect/EffectFileCompiler.h"

#include <string>

using namespace Yarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Platform::GfxEffectDesc desc;
    std::string errors;
    if (EffectFileCompiler::Compile("Fuzz.fx", text, desc, errors))
    {
        // An accepted effect has a technique of passes with both programs, and names its faults
        // nowhere.
        if (desc.techniques.empty() || desc.techniques[0].passes.empty() ||
            desc.techniques[0].passes[0].vertexSource.empty() || !errors.empty())
        {
            __builtin_trap();
        }
    }
    else if (errors.empty())
    {
        __builtin_trap();
    }
    return 0;
}
