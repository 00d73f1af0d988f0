/*
 * Draws one skybox name with equal chance from two lists laid end to end, and falls back to a
 * fixed choice when neither supplies a candidate.
 */
#include "Kt/Galaxy/SkyboxChoice.h"

#include "Engine/Math/RandomStream.h"

namespace Yarv
{

SkyboxChoice SkyboxChoice::Choose(const FixedString<256>* coloredNames, int coloredCount,
                                  const FixedString<256>* deepSpaceNames, int deepSpaceCount, bool useColored,
                                  bool useDeepSpace, RandomStream& stream, bool isSimulationStream)
{
    // A list that is switched off or empty counts as 0 and drops out of the range.
    const int usedColored = useColored && coloredCount > 0 ? coloredCount : 0;
    const int usedDeepSpace = useDeepSpace && deepSpaceCount > 0 ? deepSpaceCount : 0;
    const int candidateCount = usedColored + usedDeepSpace;
    SkyboxChoice choice;
    if (candidateCount > 0)
    {
        const int index = stream.GetInt(0, candidateCount - 1);
        // With 3 coloured and 2 deep-space names, index 4 gives deepSpaceNames[1].
        const FixedString<256>& name = index < usedColored ? coloredNames[index] : deepSpaceNames[index - usedColored];
        choice.meshName = name;
        choice.meshNameForProperties = name;
        return choice;
    }
    if (isSimulationStream)
    {
        stream.GetUnitFloat();
    }
    if (deepSpaceCount > 0)
    {
        // Applies even when useDeepSpace is false.
        choice.meshNameForProperties = deepSpaceNames[0];
    }
    return choice;
}

} // namespace Yarv
