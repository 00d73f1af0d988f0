/*
 * Switches automatic use on or off for a list of abilities. Predict queues the wanted state on
 * each ability so it can show before the command executes, RevertPrediction removes it, and
 * Execute sets the real state after checking owner and availability. Entries are handled one by
 * one, so an unusable ID does not stop the others.
 */
#include "Kt/Command/Types/SetAbilityAutoCastCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

SetAbilityAutoCastCommand::SetAbilityAutoCastCommand() : Command(CommandID::SET_ABILITY_AUTO_CAST) {}

void SetAbilityAutoCastCommand::Load(Archive& archive)
{
    // The list's count key and entry key must match those in Save.
    CommandPayload::ReadEntityIds(archive, L"abilityEntityIDCount", L"abilityEntityID", abilityEntityIDs);
    archive.ReadBool(L"isAutoCastEnabled", isAutoCastEnabled);
}

void SetAbilityAutoCastCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"abilityEntityIDCount", L"abilityEntityID", abilityEntityIDs);
    archive.WriteBool(L"isAutoCastEnabled", isAutoCastEnabled);
}

namespace
{

// The ability part of a listed entity; null for a missing entity, and logged for one without it
// (the ids come from a peer).
IAbility* FindAbility(Galaxy* galaxy, int32_t entityID, bool isLogged)
{
    // A null galaxy is treated like a missing entity, so the three callers need no check of their
    // own.
    Entity* const pEntity = galaxy != nullptr ? galaxy->GetEntityByID(entityID) : nullptr;
    if (pEntity == nullptr)
    {
        return nullptr;
    }
    IAbility* const pAbility = pEntity->GetIAbilityPtr();
    if (pAbility == nullptr && isLogged)
    {
        LOG(L"SetAbilityAutoCastCommand: entity %d is no ability: ignored.\n", entityID);
    }
    return pAbility;
}

} // namespace

void SetAbilityAutoCastCommand::Execute(Galaxy* galaxy)
{
    for (auto it = abilityEntityIDs.Begin(); it != abilityEntityIDs.End(); ++it)
    {
        // Logging is on only here; Predict and RevertPrediction pass false, which keeps one bad ID
        // from being reported up to three times.
        IAbility* const pAbility = FindAbility(galaxy, *it, true);
        if (pAbility == nullptr)
        {
            continue;
        }
        // Ownership is taken from the entity that holds the ability, not from the ability entity
        // itself.
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(pAbility->GetOwner()) != GetSenderPlayerIndex())
        {
            LOG(L"SetAbilityAutoCastCommand: player %d switches ability %d of an entity it does not own: ignored.\n",
                GetSenderPlayerIndex(), *it);
            continue;
        }
        // Asked after the ownership test, so a sender learns nothing in the log about abilities of
        // others beyond the refusal.
        if (!pAbility->IsAutoCastAvailable())
        {
            LOG(L"SetAbilityAutoCastCommand: ability %d has no automatic use: ignored.\n", *it);
            continue;
        }
        pAbility->SetAutoCastEnabled(isAutoCastEnabled);
    }
}

void SetAbilityAutoCastCommand::Predict(Galaxy* galaxy)
{
    for (auto it = abilityEntityIDs.Begin(); it != abilityEntityIDs.End(); ++it)
    {
        if (IAbility* const pAbility = FindAbility(galaxy, *it, false))
        {
            // One entry is queued per listed ID, with no test of ownership or availability, and
            // RevertPrediction walks the same list with the same lookup to remove one each.
            pAbility->GetPendingAutoCast().AddPending(isAutoCastEnabled);
        }
    }
}

void SetAbilityAutoCastCommand::RevertPrediction(Galaxy* galaxy)
{
    for (auto it = abilityEntityIDs.Begin(); it != abilityEntityIDs.End(); ++it)
    {
        if (IAbility* const pAbility = FindAbility(galaxy, *it, false))
        {
            // The oldest entry goes first: after switching on and then off, reverting the first
            // command leaves the pending "off" in place.
            pAbility->GetPendingAutoCast().RemoveOldest();
        }
    }
}

} // namespace Yarv
