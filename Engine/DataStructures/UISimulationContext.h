#pragma once

namespace Yarv
{

// Who asks for a value that the local player's commands predict: the simulation reads the plain
// value, the user interface the value with the predictions applied.
enum class UISimulationContext
{
    Simulation = 0,
    UI = 1,
};

namespace UISimulation
{

// The game answers whether the interface must show the plain values for now (a debug switch, a
// host migration in progress). Without a query installed it never must.
void SetForceSimulationValuesQuery(bool (*pShouldForceSimulationValues)());
bool AreSimulationValuesForced();

} // namespace UISimulation

} // namespace Yarv
