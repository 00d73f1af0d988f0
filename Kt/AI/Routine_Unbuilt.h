#pragma once

#include "Kt/AI/Routine.h"

namespace Yarv
{

// Stands in for a routine whose behaviour is not built yet (attack, bomb, explore, use an ability,
// envoy espionage, the fighters' attack): it finishes as soon as it starts, with one log line, so
// that the order it serves completes at the unit's next fast update instead of staying forever.
class Routine_Unbuilt : public Routine
{
public:
    Routine_Unbuilt(Entity* pThisEntity, const wchar_t* pRoutineName)
        : Routine(pThisEntity), m_pRoutineName(pRoutineName)
    {
    }

    void Update(float dt) override { Finish(); }

protected:
    void OnStart() override;
    void OnFinish() override {}

private:
    const wchar_t* const m_pRoutineName;
};

} // namespace Yarv
