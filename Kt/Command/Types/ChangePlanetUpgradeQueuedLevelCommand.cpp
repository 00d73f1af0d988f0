#include "Kt/Command/Types/ChangePlanetUpgradeQueuedLevelCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

ChangePlanetUpgradeQueuedLevelCommand::ChangePlanetUpgradeQueuedLevelCommand()
    : Command(CommandID::CHANGE_PLANET_UPGRADE_QUEUED_LEVEL)
{
}

void ChangePlanetUpgradeQueuedLevelCommand::Load(Archive& archive)
{
    archive.ReadInt(L"planetID", planetID);
    CommandPayload::ReadEnum(archive, L"pathType", pathType);
    archive.ReadBool(L"doIncrease", doIncrease);
}

void ChangePlanetUpgradeQueuedLevelCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"planetID", planetID);
    archive.WriteInt(L"pathType", pathType);
    archive.WriteBool(L"doIncrease", doIncrease);
}

// The sender queues and cancels stages only at a planet of its own, and pays or is refunded itself.
void ChangePlanetUpgradeQueuedLevelCommand::Execute(Galaxy* galaxy)
{
    Entity* const pPlanet =
        galaxy != nullptr ? CommandEntities::GetSenderOwnedEntity(*galaxy, *this, planetID) : nullptr;
    if (pPlanet == nullptr)
    {
        return;
    }
    IPlanet* const pIPlanet = pPlanet->GetIPlanetPtr();
    if (pIPlanet == nullptr)
    {
        LOG(L"ChangePlanetUpgradeQueuedLevelCommand: entity %d is no planet: ignored.\n", planetID);
        return;
    }
    if (pathType < 0 || pathType >= PlanetUpgradePathType::Count)
    {
        LOG(L"ChangePlanetUpgradeQueuedLevelCommand: no upgrade path %d: dropped.\n", pathType);
        return;
    }
    PlanetUpgradePath* const pPath =
        pIPlanet->GetPlanetUpgrade().GetPath(static_cast<PlanetUpgradePathType::Enum>(pathType));
    if (pPath == nullptr)
    {
        return;
    }
    if (doIncrease)
    {
        if (pPath->CanQueueNextStage(false, UISimulationContext::Simulation))
        {
            pPath->QueueNextStage();
        }
    }
    else if (pPath->GetQueuedStageCount(UISimulationContext::Simulation) > 0)
    {
        pPath->CancelQueue(GetSenderPlayerIndex());
    }
}

} // namespace Yarv
