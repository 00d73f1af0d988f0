/*
 * Holds a request to launch or dock squads, addressed to carriers or to the squads themselves.
 */
#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Launches or docks squads of one type.
class LaunchOrDockSquadCommand : public Command
{
public:
    LaunchOrDockSquadCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;

    EntityIDList entityIDs;
    // Selects among a carrier's squads; it has no effect on a listed entity that is itself a
    // squad.
    int32_t squadTypeIndex = -1;
    bool isLaunch = false;
    bool m_stopAllOrders = true;
};

} // namespace Yarv
