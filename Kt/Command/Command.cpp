#include "Kt/Command/Command.h"

#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

void Command::Execute(Galaxy* galaxy)
{
    // Stands for the gameplay of the kind, which arrives with its own systems.
    LOG(L"CommandSystem: %s received and dropped: its execution is not built yet.\n", CommandID::GetName(m_CommandId));
}

} // namespace Yarv
