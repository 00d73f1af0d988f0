/*
 * Carries one order over the command stream: build a number of modules of one type at a planet,
 * and toggle scuttling on a list of entities. Load and Save handle the fields in the same order,
 * which must stay so. Execute runs the build half first, tied to planetID, then the removal half,
 * which looks up each id on its own and so still works when no planet was found.
 */
#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerDefEntities.h"

namespace Yarv
{

AddRemovePlanetModuleCommand::AddRemovePlanetModuleCommand() : Command(CommandID::ADD_REMOVE_PLANET_MODULE) {}

void AddRemovePlanetModuleCommand::Load(Archive& archive)
{
    archive.ReadInt(L"planetID", planetID);
    archive.ReadBlock(L"pos", pos);
    CommandPayload::ReadDefName(archive, L"moduleType", moduleType);
    archive.ReadInt(L"resourceAsteroidID", resourceAsteroidID);
    archive.ReadInt(L"count", count);
    // HasFailed is asked first, so a stream that had already failed is not reported again as a bad
    // count. Counts of 0 and 64 pass; -1 and 65 fail the archive and leave the last two fields
    // unread.
    if (!archive.HasFailed() && (count < 0 || count > MAX_COUNT))
    {
        LOG(L"AddRemovePlanetModuleCommand: a count of %d modules cannot be right: dropped.\n", count);
        archive.SetFailed();
        return;
    }
    archive.ReadBool(L"assignPositions", assignPositions);
    CommandPayload::ReadEntityIds(archive, L"removeEntityIdCount", L"removeEntityId", removeEntityIds);
}

void AddRemovePlanetModuleCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"planetID", planetID);
    archive.WriteBlock(L"pos", pos);
    archive.WriteSingleLine(L"moduleType", moduleType);
    archive.WriteInt(L"resourceAsteroidID", resourceAsteroidID);
    archive.WriteInt(L"count", count);
    archive.WriteBool(L"assignPositions", assignPositions);
    CommandPayload::WriteEntityIds(archive, L"removeEntityIdCount", L"removeEntityId", removeEntityIds);
}

// Modules are built, and paid for, only at a planet the sender owns and only of a type its race
// builds; only the sender's own modules are scuttled. Everything else the payload names is skipped,
// but a build of another race's type drops the whole command.
void AddRemovePlanetModuleCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    // The race check is skipped for a count of 0, so a command that only removes needs no valid
    // moduleType.
    if (count > 0)
    {
        const IPlayer* const pSender = CommandEntities::GetSenderPlayer(*galaxy, *this, GetSenderPlayerIndex());
        if (pSender == nullptr || !CommandEntities::IsBuildableBySenderRace(
                                      *pSender, *this, &PlayerDefEntities::IsPlanetModuleBuildable, moduleType))
        {
            return;
        }
    }
    Entity* const pPlanet = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, planetID);
    IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    // Neither a missing planet nor an entity of another kind returns here, because the removals
    // below must still run.
    if (pPlanet != nullptr && pIPlanet == nullptr)
    {
        LOG(L"AddRemovePlanetModuleCommand: entity %d is no planet: ignored.\n", planetID);
    }
    if (pIPlanet != nullptr)
    {
        PlanetModules& modules = pIPlanet->modules;
        Entity* const pAsteroid = galaxy->GetEntityByID(resourceAsteroidID);
        for (int i = 0; i < count; ++i)
        {
            // Each round starts again from pos, so a position found for one module is not carried
            // to the next, and pos itself is tried when the search finds nothing.
            GalaxyPosition position = pos;
            if (assignPositions && modules.DoesModuleNeedPos(moduleType))
            {
                GalaxyPosition found;
                // The search draws on the deterministic random stream, so adding, dropping or
                // reordering calls here shifts what later users of that stream receive.
                if (BuildPlanetModulesAI::FindModulePosition(pPlanet, moduleType, g_Core.GetDeterministicRandomStream(),
                                                             found))
                {
                    position = found;
                }
            }
            // The status is asked anew for every module: with a count of 5 and three passing
            // checks, three modules are added and the other two rounds do nothing.
            if (modules.GetCanBuildModuleStatusAtPosition(moduleType, position, false, false, false, pAsteroid) ==
                CanBuildPlanetModuleStatus::CAN_BUILD)
            {
                modules.AddModule(position, pAsteroid, moduleType, false, false);
            }
        }
    }
    for (EntityIDList::ConstIterator i = removeEntityIds.Begin(); i != removeEntityIds.End(); ++i)
    {
        Entity* const pEntity = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i);
        IScuttle* const pScuttle = pEntity != nullptr ? pEntity->GetIScuttlePtr() : nullptr;
        if (pScuttle != nullptr)
        {
            pScuttle->ToggleScuttle();
        }
    }
}

} // namespace Yarv
