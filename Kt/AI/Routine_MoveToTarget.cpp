/*
 * Finishes the order once the unit's move segments run out, or at once without a move interface.
 */
#include "Kt/AI/Routine_MoveToTarget.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMove.h"

namespace Yarv
{

void Routine_MoveToTarget::Update(float dt)
{
    const IMove* const pMove = GetThisEntity()->GetIMovePtr();
    if (pMove == nullptr || pMove->IsSegmentListEmpty())
    {
        Finish();
    }
}

} // namespace Yarv
