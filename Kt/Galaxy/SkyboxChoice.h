#pragma once

#include "Engine/String/FixedString.h"

namespace Yarv
{

class RandomStream;

// The skybox a star system is drawn in: the mesh drawn around it and the mesh whose light
// properties its entities use. Chosen when the star is set up; only the look depends on it, but a
// galaxy being generated chooses with the simulation's stream, so the choice always takes exactly
// one draw there whatever the machine's skybox settings are.
struct SkyboxChoice
{
    FixedString<256> meshName;
    FixedString<256> meshNameForProperties;

    // The candidates are the coloured names (when useColored), then the deep-space names (when
    // useDeepSpace); one is drawn. Without a candidate the star draws no mesh and takes its light
    // from the first deep-space name; on the simulation stream one number is drawn all the same.
    static SkyboxChoice Choose(const FixedString<256>* coloredNames, int coloredCount,
                               const FixedString<256>* deepSpaceNames, int deepSpaceCount, bool useColored,
                               bool useDeepSpace, RandomStream& stream, bool isSimulationStream);
};

} // namespace Yarv
