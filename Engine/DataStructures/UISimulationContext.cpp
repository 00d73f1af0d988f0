/*
 * Holds one process-wide function pointer that is asked anew on every call, so the answer may
 * change between calls; installing null restores false.
 */
#include "Engine/DataStructures/UISimulationContext.h"

namespace Yarv::UISimulation
{

namespace
{

bool (*s_pShouldForceSimulationValues)() = nullptr;

} // namespace

void SetForceSimulationValuesQuery(bool (*pShouldForceSimulationValues)())
{
    s_pShouldForceSimulationValues = pShouldForceSimulationValues;
}

bool AreSimulationValuesForced()
{
    return s_pShouldForceSimulationValues != nullptr && s_pShouldForceSimulationValues();
}

} // namespace Yarv::UISimulation
