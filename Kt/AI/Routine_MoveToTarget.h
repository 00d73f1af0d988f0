#pragma once

#include "Kt/AI/Routine.h"

namespace Yarv
{

// Serves every order that is only a movement (move with a tolerance or to an offset, forced
// hyperspace, leaving a gravity well, retreat). Starting the order planned the move; the routine
// only notices that the unit has no move segments left.
class Routine_MoveToTarget : public Routine
{
public:
    explicit Routine_MoveToTarget(Entity* pThisEntity) : Routine(pThisEntity) {}

    void Update(float dt) override;

protected:
    void OnStart() override {}
    void OnFinish() override {}
};

} // namespace Yarv
