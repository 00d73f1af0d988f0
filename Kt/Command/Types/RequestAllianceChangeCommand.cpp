/*
 * Changes the pacts between two players and lets the UI show an offer change ahead of the
 * simulation. Execute, Predict and RevertPrediction all start from GetRequester, which validates
 * the payload and the sender, so they accept the same commands. Execute works on the simulation's
 * state, while Predict adds one pending value that RevertPrediction later takes away.
 */
#include "Kt/Command/Types/RequestAllianceChangeCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

RequestAllianceChangeCommand::RequestAllianceChangeCommand() : Command(CommandID::REQUEST_ALLIANCE_CHANGE) {}

void RequestAllianceChangeCommand::Load(Archive& archive)
{
    CommandPayload::ReadEnum(archive, L"action", action);
    CommandPayload::ReadPlayerIndex(archive, L"requesterPlayerIndex", requesterPlayerIndex);
    CommandPayload::ReadPlayerIndex(archive, L"requesteePlayerIndex", requesteePlayerIndex);
    CommandPayload::ReadEnum(archive, L"allianceType", allianceType);
    archive.ReadBool(L"isOffering", isOffering);
}

void RequestAllianceChangeCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"action", action);
    CommandPayload::WritePlayerIndex(archive, L"requesterPlayerIndex", requesterPlayerIndex);
    CommandPayload::WritePlayerIndex(archive, L"requesteePlayerIndex", requesteePlayerIndex);
    archive.WriteInt(L"allianceType", allianceType);
    archive.WriteBool(L"isOffering", isOffering);
}

IPlayer* RequestAllianceChangeCommand::GetRequester(Galaxy* galaxy) const
{
    // The callers cast allianceType to the enum and use the requestee's index with no further
    // check, so both ranges are settled here.
    if (galaxy == nullptr || allianceType < 0 || allianceType >= AllianceType::Count ||
        !PlayerSystem::IsNormalPlayerIndex(requesteePlayerIndex))
    {
        return nullptr;
    }
    // A player changes only its own offers.
    if (requesterPlayerIndex != GetSenderPlayerIndex())
    {
        LOG(L"RequestAllianceChangeCommand: player %d changes the offers of player %d: skipped.\n",
            GetSenderPlayerIndex(), requesterPlayerIndex);
        return nullptr;
    }
    // Matching the sender doesn't prove the index is in range, so it is checked before the lookup.
    Entity* const pRequester = PlayerSystem::IsNormalPlayerIndex(requesterPlayerIndex)
                                   ? galaxy->GetPlayerSystem().GetNormalPlayer(requesterPlayerIndex)
                                   : nullptr;
    return pRequester != nullptr ? pRequester->GetIPlayerPtr() : nullptr;
}

void RequestAllianceChangeCommand::Execute(Galaxy* galaxy)
{
    IPlayer* const pRequester = GetRequester(galaxy);
    if (pRequester == nullptr)
    {
        return;
    }
    const auto type = static_cast<AllianceType::Enum>(allianceType);
    if (action == ACTION_CHANGE_OFFER)
    {
        // isOffering only takes part in the permission check. The new state is the opposite of
        // what is held now: a held type is dropped and a missing one is offered, so two such
        // commands in a row, both allowed, cancel out.
        if (pRequester->CanChangeAlliance(requesteePlayerIndex, type, UISimulationContext::Simulation, isOffering) ==
            CanChangeAllianceResult::Allowed)
        {
            pRequester->ChangeAlliance(requesteePlayerIndex, type,
                                       !pRequester->HasAllianceTypeWith(requesteePlayerIndex, type));
        }
    }
    else if (action == ACTION_BREAK_OFF)
    {
        // An action that is neither of the two constants falls through both branches and does
        // nothing.
        if (pRequester->CanGoToWar(requesteePlayerIndex))
        {
            pRequester->GoToWar(requesteePlayerIndex);
        }
    }
}

void RequestAllianceChangeCommand::Predict(Galaxy* galaxy)
{
    IPlayer* const pRequester = GetRequester(galaxy);
    // Breaking off pacts isn't predicted, so it shows only once Execute has run.
    if (pRequester == nullptr || action != ACTION_CHANGE_OFFER)
    {
        return;
    }
    const auto type = static_cast<AllianceType::Enum>(allianceType);
    UISimulationValue<bool>* const pPending = pRequester->GetPendingAlliedValues(requesteePlayerIndex, type);
    if (pPending == nullptr)
    {
        return;
    }
    // Both questions are asked in the UI context, unlike in Execute, which asks about the
    // simulation.
    const bool isHeld = pRequester->HasAllianceTypeWith(requesteePlayerIndex, type, UISimulationContext::UI);
    const bool mayChange = pRequester->CanChangeAlliance(requesteePlayerIndex, type, UISimulationContext::UI,
                                                         isOffering) == CanChangeAllianceResult::Allowed;
    // A value is added even when the change isn't allowed, because RevertPrediction removes one
    // per command and would otherwise take away another command's entry. With nothing held, an
    // allowed change adds true and a refused one adds false, which leaves the display as it was.
    pPending->AddPending(mayChange ? !isHeld : isHeld);
}

void RequestAllianceChangeCommand::RevertPrediction(Galaxy* galaxy)
{
    IPlayer* const pRequester = GetRequester(galaxy);
    // These conditions must match those in Predict, so that an entry is removed only for a command
    // that could have added one.
    if (pRequester == nullptr || action != ACTION_CHANGE_OFFER)
    {
        return;
    }
    UISimulationValue<bool>* const pPending =
        pRequester->GetPendingAlliedValues(requesteePlayerIndex, static_cast<AllianceType::Enum>(allianceType));
    if (pPending != nullptr)
    {
        // Takes the earliest entry, not the one this command added, so predictions have to be
        // reverted in the order they were made.
        pPending->RemoveOldest();
    }
}

} // namespace Yarv
