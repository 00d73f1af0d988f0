/*
 * Queues the next stage of one upgrade path of a planet, or cancels a queued one, and predicts the
 * result on the sending machine. Execute checks ownership, kind of entity and path number before
 * it asks the path in the simulation context. Predict asks the same questions in the UI context
 * and records a pending stage count on the path and pending resources on the local player, which
 * RevertPrediction removes again, oldest first.
 */
#include "Kt/Command/Types/ChangePlanetUpgradeQueuedLevelCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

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
    // Tested before the cast, since pathType is a plain integer from the payload: valid numbers
    // run from 0 to Count - 1, so Count itself is dropped.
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
        // The simulation has the last word here, so a stage that Predict showed as queued can
        // still be refused, without a message.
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

namespace
{

// The path the command names, for the prediction on the sending machine (its own command, so not
// checked against a sender); null for a planet or path that is not there.
PlanetUpgradePath* FindPredictedPath(Galaxy& galaxy, int32_t planetID, int32_t pathType)
{
    Entity* const pPlanet = galaxy.GetEntityByID(planetID);
    IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    // Fails quietly where Execute logs, so the same bad payload is not reported by each prediction
    // and revert as well.
    if (pIPlanet == nullptr || pathType < 0 || pathType >= PlanetUpgradePathType::Count)
    {
        return nullptr;
    }
    return pIPlanet->GetPlanetUpgrade().GetPath(static_cast<PlanetUpgradePathType::Enum>(pathType));
}

} // namespace

void ChangePlanetUpgradeQueuedLevelCommand::Predict(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    PlanetUpgradePath* const pPath = FindPredictedPath(*galaxy, planetID, pathType);
    // These stay as they are when nothing can be queued or cancelled, and are still recorded
    // below. RevertPrediction removes one entry whatever happened here, so each prediction must
    // leave one, even if it changes nothing.
    int change = 0;
    Price resources;
    if (pPath != nullptr)
    {
        if (doIncrease && pPath->CanQueueNextStage(false, UISimulationContext::UI))
        {
            change = 1;
            // The factor -1 turns the price into a charge: 300 credits and 50 metal become -300
            // and -50. A cancel records the last queued stage's price with its sign kept, as a
            // gain.
            resources = Price(pPath->GetNextStagePrice(UISimulationContext::UI), -1.0f);
        }
        else if (!doIncrease && pPath->GetQueuedStageCount(UISimulationContext::UI) > 0)
        {
            change = -1;
            resources = pPath->GetLastQueuedStagePrice(UISimulationContext::UI);
        }
        pPath->GetPendingQueuedStageCount().AddPending(change);
    }
    // Outside the path test on purpose: the player gets an entry even without a path, because the
    // revert removes one from the player in that case too.
    if (IPlayer* const pActive = CommandEntities::GetLocalPlayer(*galaxy))
    {
        pActive->AddPendingResources(resources);
    }
}

void ChangePlanetUpgradeQueuedLevelCommand::RevertPrediction(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    // Path and player are handled separately, as in Predict, so that a missing path does not leave
    // the player's entry behind.
    if (PlanetUpgradePath* const pPath = FindPredictedPath(*galaxy, planetID, pathType))
    {
        pPath->GetPendingQueuedStageCount().RemoveOldest();
    }
    if (IPlayer* const pActive = CommandEntities::GetLocalPlayer(*galaxy))
    {
        pActive->RemoveOldestPendingResources();
    }
}

} // namespace Yarv
