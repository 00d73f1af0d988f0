/*
 * Logs the unit's name with the routine name given at construction, then finishes within OnStart.
 */
#include "Kt/AI/Routine_Unbuilt.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"

namespace Yarv
{

void Routine_Unbuilt::OnStart()
{
    LOG(L"OrderAI: %s has no %s routine yet: its order completes.\n", GetThisEntity()->GetDebugName().GetText(),
        m_pRoutineName);
    Finish();
}

} // namespace Yarv
