/*
 * Runs a raid as a small state machine driven by UpdateMission. An update finishes the mission if
 * it has no ships or no target, then steps the state, then orders the ships: launch toward the
 * target, join one fleet there, hunt cargo, bomb. OnMissionStart records the target's owner as the
 * victim, and both the choice of a better planet on the way and IsWorthFighting compare against
 * that record. The steps after the switch read the target afresh, because the switch may have
 * replaced it.
 */
#include "Kt/Entity/Types/Mission_Raid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/AICommands.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Sound/MusicSystem.h"

#include <vector>

namespace Yarv
{

namespace
{

// Gives nullptr for a null well or one without an orbit body part, so callers can pass the target
// unchecked and test just the result.
const PlayerOrbitBodyInfo* GetRaidView(int playerIndex, const Entity* pWell)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    return pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
}

bool IsRaidShipAt(const Entity* pShip, const Entity* pWell)
{
    // A ship may have no orbit body, and without the null test it would count as being at a null
    // well.
    return pWell != nullptr && IChild::GetEntityOrbitBody(pShip) == pWell;
}

} // namespace

const wchar_t* RaidState::ToString(int value)
{
    // The names follow the enum's order, so ReturnToBase, value 2, is the third. Invalid is -1 and
    // fails the range test, giving nullptr.
    static const wchar_t* const NAMES[Count] = {L"MoveToTarget", L"Attack", L"ReturnToBase"};
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[value];
}

Mission_Raid::Mission_Raid(const Mission_RaidDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this, def.missionDefinition), IMissionRaid(this)
{
}

Mission_Raid::~Mission_Raid() = default;

void Mission_Raid::Load(Archive& archive)
{
    IMission::Load(archive);
    LoadRaid(archive);
    int32_t state = RaidState::Invalid;
    archive.ReadInt(L"state", state);
    // A stored value outside 0 to 2, such as 3, becomes Invalid, for which the switch in
    // UpdateMission takes no step.
    m_State = state >= RaidState::MoveToTarget && state < RaidState::Count ? static_cast<RaidState::Enum>(state)
                                                                           : RaidState::Invalid;
}

void Mission_Raid::Save(Archive& archive) const
{
    IMission::Save(archive);
    SaveRaid(archive);
    archive.WriteInt(L"state", m_State);
}

uint32_t Mission_Raid::GetCheckSum() const
{
    return (CheckSum(IMission::GetCheckSum()) + CheckSum(static_cast<int32_t>(m_State)) + GetRaidCheckSum()).GetBits();
}

void Mission_Raid::PrintCheckSum(File& file) const
{
    file.Printf(L"Mission_Raid:%d\n", static_cast<int32_t>(GetCheckSum()));
}

bool Mission_Raid::IsWorthFighting() const
{
    const PlayerOrbitBodyInfo* const pView = GetRaidView(GetPlayerOwnerIndex(), GetTarget());
    if (pView != nullptr && pView->GetAttackableEnemyChildren().Size() > 0)
    {
        return true;
    }
    // With no enemy in view the raid goes on only for bombing, and only while the planet still
    // belongs to the recorded victim. The null test comes first because the owner is read from the
    // target.
    if (GetTarget() == nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(GetTarget()) != GetTargetPlayerIndex())
    {
        return false;
    }
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        if (IFrigate::IsFrigateThatCanBomb(*it))
        {
            return true;
        }
    }
    return false;
}

void Mission_Raid::OnMissionStart()
{
    m_State = RaidState::MoveToTarget;
    SetTargetPlayerIndex(IPlayerOwned::GetEntityPlayerOwnerIndex(GetTarget()));
}

void Mission_Raid::OnMissionFinish()
{
    RemoveAllFromRoster();
    m_State = RaidState::Invalid;
}

void Mission_Raid::UpdateMission(float dt)
{
    static_cast<void>(dt);
    Galaxy* const pGalaxy = Entity::GetGalaxy();
    if (GetRoster().Size() == 0 || GetTarget() == nullptr)
    {
        // When the return step releases the ships, the mission ends here one update later. A
        // pirate quest also has its mark on the source player cleared.
        Finish();
        if (IsPirateQuest() && pGalaxy != nullptr)
        {
            pGalaxy->GetPirateRaidSystem().ClearIsDoingPirateQuest(GetSourcePlayerIndex());
        }
        return;
    }
    const int playerIndex = GetPlayerOwnerIndex();
    switch (m_State)
    {
        case RaidState::MoveToTarget:
            if (!IsPirateQuest())
            {
                // Ships are checked in roster order for being at another planet of the victim that
                // IsJuicyPlanet accepts. The first one found becomes the target, and the break
                // leaves just this loop. Pirate quests keep their target.
                for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
                {
                    Entity* const pWell = IChild::GetEntityOrbitBody(*it);
                    if (pWell != nullptr && pWell != GetTarget() &&
                        IPlayerOwned::GetEntityPlayerOwnerIndex(pWell) == GetTargetPlayerIndex() &&
                        pWell->GetIPlanetPtr() != nullptr &&
                        PirateRaidSystem::IsJuicyPlanet(*pWell, g_GameplayConstantsSystem.GetPirateRaidDef()))
                    {
                        SetTarget(pWell);
                        break;
                    }
                }
            }
            break;
        case RaidState::Attack:
            if (!IsWorthFighting())
            {
                m_State = RaidState::ReturnToBase;
                // The victim index stays as it was. If there is no return planet, the test after
                // the switch ends this update and the next one finishes the mission.
                SetTarget(GetReturnPlanet());
            }
            break;
        case RaidState::ReturnToBase:
        {
            bool isAllHome = true;
            for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End() && isAllHome; ++it)
            {
                isAllHome = IsRaidShipAt(*it, GetTarget());
            }
            if (isAllHome)
            {
                RemoveAllFromRoster();
            }
            break;
        }
        default:
            break;
    }
    if (GetRoster().Size() == 0 || GetTarget() == nullptr)
    {
        return;
    }
    // The copy is taken after the switch and used by the steps below, so a change to the live
    // roster cannot upset their loops.
    std::vector<Entity*> roster;
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        roster.push_back(*it);
    }
    // The raiders go in fleets, one at each well they are at, the leaders ordered first.
    Mission_AttackPlanet::LaunchShips(roster, GetTarget(), playerIndex, true);
    std::vector<Entity*> cargo;
    if (const PlayerOrbitBodyInfo* const pView = GetRaidView(playerIndex, GetTarget()))
    {
        for (EntityList::ConstIterator it = pView->GetAttackableEnemyChildren().Begin();
             it != pView->GetAttackableEnemyChildren().End(); ++it)
        {
            if (ICargoShip::IsEntityCargoShip(*it))
            {
                cargo.push_back(*it);
            }
        }
    }
    std::vector<Entity*> atTarget;
    for (Entity* const pShip : roster)
    {
        // The fleet part is tested here because the code below uses it without a check.
        if (IsRaidShipAt(pShip, GetTarget()) && pShip->GetIFleetMemberPtr() != nullptr)
        {
            atTarget.push_back(pShip);
        }
    }
    if (atTarget.size() > 1)
    {
        const Entity* const pFleet = atTarget.front()->GetIFleetMemberPtr()->GetFleet();
        // Three ships in fleets A, A and B, or a first ship with no fleet, give false, and the
        // whole group is formed into a fleet; a group already in one fleet is left alone.
        bool isOneFleet = pFleet != nullptr;
        for (const Entity* const pShip : atTarget)
        {
            isOneFleet = isOneFleet && pShip->GetIFleetMemberPtr()->GetFleet() == pFleet;
        }
        if (!isOneFleet)
        {
            AICommands::FormFleet(playerIndex, atTarget);
        }
    }
    const PlayerSystem* const pPlayers = pGalaxy != nullptr ? &pGalaxy->GetPlayerSystem() : nullptr;
    for (Entity* const pShip : roster)
    {
        if (!IsRaidShipAt(pShip, GetTarget()))
        {
            continue;
        }
        if (m_State != RaidState::Attack)
        {
            // Setting the state at once means the other ships of this pass skip the taunt and the
            // announcement.
            m_State = RaidState::Attack;
            if (pPlayers != nullptr &&
                IPlayerOwned::GetEntityPlayerOwnerIndex(GetTarget()) == pPlayers->GetActivePlayerIndex())
            {
                PlayerDiplomacyAI::SendTaunt(playerIndex, TauntType::PirateRaidStart, L"", *pPlayers);
                g_MusicSystem.QueueAnnouncement(playerIndex);
            }
        }
        if (!cargo.empty() && IFrigate::IsFrigateWithRole(pShip, FrigateRoleType::Raider))
        {
            const IAttacker* const pAttacker = pShip->GetIAttackerPtr();
            const Entity* const pCurrent = pAttacker != nullptr ? pAttacker->GetCurrentTarget() : nullptr;
            if (!ICargoShip::IsEntityCargoShip(pCurrent))
            {
                // Both bounds are included: with 4 cargo ships the draw is 0 to 3. The stream is
                // the shared deterministic one, so an added or dropped draw here shifts the
                // results of later draws.
                const int choice = g_Core.GetDeterministicRandomStream().GetInt(0, static_cast<int>(cargo.size()) - 1);
                AICommands::Attack(playerIndex, pShip, cargo[static_cast<size_t>(choice)]);
            }
        }
    }
    for (Entity* const pShip : roster)
    {
        // Bombing is ordered last, so a ship that was also sent after cargo ends with the planet
        // as its latest attack order.
        if (!IsRaidShipAt(pShip, GetTarget()) || !IFrigate::IsFrigateThatCanBomb(pShip))
        {
            continue;
        }
        const IBombPlanet* const pBomb = pShip->GetIBombPlanetPtr();
        if (pBomb->CanBombPlanet(GetTarget(), false, false) && pBomb->GetBombTarget() != GetTarget())
        {
            AICommands::Attack(playerIndex, pShip, GetTarget());
        }
    }
}

} // namespace Yarv
