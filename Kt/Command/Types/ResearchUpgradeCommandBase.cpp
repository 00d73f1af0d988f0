/*
 * Carries one queued or cancelled research level from the machine that asked for it into the
 * simulation. Predict shows the expected result at once as pending amounts on the subject and the
 * local player; Execute later makes the real change against simulation state, and RevertPrediction
 * takes the pending amounts off again. The command ID alone decides between buying and cancelling,
 * so the derived kinds share this payload. Pending amounts are removed oldest first, which means
 * each Predict must queue exactly what its RevertPrediction will remove.
 */
#include "Kt/Command/Types/ResearchUpgradeCommandBase.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

void ResearchUpgradeCommandBase::Load(Archive& archive)
{
    // The keys and their order mirror Save; a change to one must be made in the other.
    archive.ReadInt(L"PlayerIndex", playerIndex);
    CommandPayload::ReadDefName(archive, L"ResearchSubjectType", researchSubjectType);
}

void ResearchUpgradeCommandBase::Save(Archive& archive) const
{
    archive.WriteInt(L"PlayerIndex", playerIndex);
    archive.WriteSingleLine(L"ResearchSubjectType", researchSubjectType);
}

namespace
{

IResearchSubject* FindResearchSubject(const IPlayer& player, const EntityDefName& type)
{
    // The first subject whose definition has the name wins. Null means the player has no such
    // subject, and the callers test for it.
    const EntityList& subjects = player.GetResearchSubjects();
    for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End(); ++i)
    {
        if ((*i)->GetEntityDef()->GetName() == type)
        {
            return (*i)->GetIResearchSubjectPtr();
        }
    }
    return nullptr;
}

// The subject the command names, of the player it names, for the prediction on the sending
// machine: the command is this machine's own, so the payload is not checked against a sender.
IResearchSubject* FindPredictedSubject(Galaxy& galaxy, int32_t playerIndex, const EntityDefName& type)
{
    // The index comes straight from the payload, so it is range-checked before the lookup; -1, the
    // default, yields no subject.
    Entity* const pPlayer = PlayerSystem::IsNormalPlayerIndex(playerIndex)
                                ? galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)
                                : nullptr;
    return pPlayer != nullptr ? FindResearchSubject(*pPlayer->GetIPlayerPtr(), type) : nullptr;
}

} // namespace

void ResearchUpgradeCommandBase::Execute(Galaxy* galaxy)
{
    IPlayer* const pPlayer =
        galaxy != nullptr ? CommandEntities::GetSenderPlayer(*galaxy, *this, playerIndex) : nullptr;
    if (pPlayer == nullptr)
    {
        return;
    }
    IResearchSubject* const pSubject = FindResearchSubject(*pPlayer, researchSubjectType);
    // A peer may name anything: a subject the player does not have is dropped.
    if (pSubject == nullptr)
    {
        LOG(L"%s: player %d has no research subject %s: dropped.\n", CommandID::GetName(GetCommandId()), playerIndex,
            researchSubjectType.GetText());
        return;
    }
    if (GetCommandId() == CommandID::ADD_RESEARCH_UPGRADE)
    {
        // The status is asked again here, in the simulation context, because the state may have
        // changed since the player clicked. A level that can no longer be bought is left out
        // without a log line.
        if (pSubject->GetUpgradeStatus(false, false, UISimulationContext::Simulation) ==
            IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
        {
            pSubject->BuyUpgrade(true);
        }
    }
    else if (pSubject->IsUpgrading(UISimulationContext::Simulation))
    {
        // Reached only while something is being researched, so a second cancel of the same single
        // level does nothing.
        pSubject->CancelUpgrade();
    }
}

void ResearchUpgradeCommandBase::Predict(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    IResearchSubject* const pSubject = FindPredictedSubject(*galaxy, playerIndex, researchSubjectType);
    // Both values keep their defaults when nothing can be predicted.
    int levels = 0;
    Price change;
    if (pSubject != nullptr)
    {
        if (GetCommandId() == CommandID::ADD_RESEARCH_UPGRADE)
        {
            if (pSubject->GetUpgradeStatus(false, false, UISimulationContext::UI) ==
                IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
            {
                levels = 1;
                // The factor -1 turns the price into a deduction: a level costing 400 of a
                // resource is pending as -400. A cancel below adds the last queued level's price
                // as it stands.
                change = Price(pSubject->GetNextLevelPrice(UISimulationContext::UI), -1.0f);
            }
        }
        else if (pSubject->IsUpgrading(UISimulationContext::UI))
        {
            levels = -1;
            change = pSubject->GetLastQueuedLevelPrice(UISimulationContext::UI);
        }
        // Added even when levels is 0, since RevertPrediction removes one entry without knowing
        // whether the prediction had any effect. Skipping the empty entry would make it remove
        // that of a later command.
        pSubject->GetPendingQueuedLevels().AddPending(levels);
    }
    if (IPlayer* const pActive = CommandEntities::GetLocalPlayer(*galaxy))
    {
        // Queued even without a subject, for the same pairing: RevertPrediction takes one entry
        // off the local player regardless.
        pActive->AddPendingResources(change);
    }
}

void ResearchUpgradeCommandBase::RevertPrediction(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    if (IResearchSubject* const pSubject = FindPredictedSubject(*galaxy, playerIndex, researchSubjectType))
    {
        // The oldest entry belongs to the command sent first, so with two levels pending the later
        // one stays visible.
        pSubject->GetPendingQueuedLevels().RemoveOldest();
    }
    if (IPlayer* const pActive = CommandEntities::GetLocalPlayer(*galaxy))
    {
        pActive->RemoveOldestPendingResources();
    }
}

} // namespace Yarv
