/*
 * Runs the envoy's espionage as a small state machine that is stepped from outside.
 * SetTargetPlanet has to come before StartEspionage, which picks the first leg; UpdateEspionage
 * then cycles through the trip out, the change of allegiance and the trip home, taking an empty
 * move list as arrival. Before each step it asks the espionage ability whether the planet may
 * still be targeted, and ends the work if not. Whether the envoy has been home since its last
 * visit is remembered across orders and saves.
 */
#include "Kt/Entity/Interfaces/IEnvoy.h"

#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetContext.h"

namespace Yarv
{

namespace
{

// How close to a planet the envoy stops, as a share of its reach distance.
constexpr float ENVOY_REACH_FRACTION = 0.35f;

// Indexed by the value of State, so the order must match the enum, and a new state before Count
// needs its name here.
const wchar_t* const ENVOY_STATE_NAMES[] = {L"GoingToTargetPlanet", L"DecreasingPlanetsAllegiance",
                                            L"ReturningToHomeworld"};

} // namespace

void IEnvoyDef::Load(Archive& archive)
{
    archive.ReadFloat(L"allegianceDecreasePerRoundtrip", allegianceDecreasePerRoundtrip);
}

void IEnvoyDef::Save(Archive& archive) const
{
    archive.WriteFloat(L"allegianceDecreasePerRoundtrip", allegianceDecreasePerRoundtrip);
}

const wchar_t* IEnvoy::ToString(State value)
{
    // Invalid is -1 and has no entry in the table, so it is answered before the index is formed.
    // ReturningToHomeworld is 2 and gives the third name; Count itself, 3, fails the range test
    // and gives null.
    if (value == State::Invalid)
    {
        return L"Invalid";
    }
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(State::Count))
    {
        ASSERT(false);
        return nullptr;
    }
    return ENVOY_STATE_NAMES[index];
}

void IEnvoy::StartEspionage()
{
    // An envoy that was called off after a visit still owes the trip home. It makes that first, so
    // that giving the order again does not bring a second allegiance change without the journey
    // between.
    if (m_HasReturnedToHomeworld)
    {
        // A null target is not caught here: the state changes all the same, and the next
        // UpdateEspionage finds the target invalid and stops.
        MoveToEntity(m_pTargetPlanet);
        m_State = State::GoingToTargetPlanet;
        return;
    }
    if (Entity* const pHome = GetEnvoyHomePlanet())
    {
        MoveToEntity(pHome);
        m_State = State::ReturningToHomeworld;
        return;
    }
    FinishEspionage();
}

void IEnvoy::UpdateEspionage()
{
    // The test for Invalid makes the event go out once per espionage: the state is set to Invalid
    // here, so later calls skip the block. The switch below then does nothing for that state.
    if (m_State != State::Invalid && !IsTargetPlanetStillValid())
    {
        m_State = State::Invalid;
        FinishEspionage();
        PlanetContext::RaiseFocusedGameEvent(*GetOwner(), IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner()),
                                             GameEventType::EnvoyTargetPlanetIsNowInvalid,
                                             L"IDS_GAMEMESSAGE_ENVOYTARGETPLANETISNOWINVALID");
    }
    const IMove* const pMove = GetOwner()->GetIMovePtr();
    // An entity without a move part counts as arrived, so the states still advance.
    const bool isMoveDone = pMove == nullptr || pMove->IsSegmentListEmpty();
    switch (m_State)
    {
        case State::GoingToTargetPlanet:
            if (isMoveDone)
            {
                // Arrival only changes the state; the allegiance changes in the next call, after
                // the target has been tested again.
                m_State = State::DecreasingPlanetsAllegiance;
            }
            break;
        case State::DecreasingPlanetsAllegiance:
            // Cleared as the visit takes effect, so an order given from here on starts with the
            // trip home.
            m_HasReturnedToHomeworld = false;
            if (m_pTargetPlanet != nullptr)
            {
                if (IPlanet* const pPlanet = m_pTargetPlanet->GetIPlanetPtr())
                {
                    pPlanet->AdjustAllegiance(m_Def.allegianceDecreasePerRoundtrip);
                }
                // The mark goes to the player who owns the planet at this moment, which need not
                // be the owner at the start of the trip. An unowned planet marks nobody.
                if (Entity* const pVictim = IPlayerOwned::GetEntityPlayerOwner(m_pTargetPlanet))
                {
                    if (IPlayer* const pPlayer = pVictim->GetIPlayerPtr())
                    {
                        pPlayer->SetHasBeenVictimOfEnvoyEspionage();
                    }
                }
            }
            if (Entity* const pHome = GetEnvoyHomePlanet())
            {
                MoveToEntity(pHome);
                m_State = State::ReturningToHomeworld;
            }
            else
            {
                FinishEspionage();
            }
            break;
        case State::ReturningToHomeworld:
            if (isMoveDone)
            {
                // Set only once the envoy is home, which completes the round trip and lets the
                // next visit count.
                m_HasReturnedToHomeworld = true;
                MoveToEntity(m_pTargetPlanet);
                m_State = State::GoingToTargetPlanet;
            }
            break;
        default:
            break;
    }
}

void IEnvoy::FinishEspionage()
{
    if (IMove* const pMove = GetOwner()->GetIMovePtr())
    {
        pMove->Stop();
    }
}

void IEnvoy::MoveToEntity(Entity* pEntity)
{
    IMove* const pMove = GetOwner()->GetIMovePtr();
    if (pMove == nullptr || pEntity == nullptr)
    {
        return;
    }
    // With a reach distance of 1000 the envoy is sent to within 350 of the entity.
    pMove->MoveToTarget(false, pEntity, true, ENVOY_REACH_FRACTION * pMove->GetReachDistance(pEntity));
}

// Looked up anew for each trip home, so a change of the envoy's owner or of the player's home
// planet takes effect at the next one. Null when there is no owning player or no home planet.
Entity* IEnvoy::GetEnvoyHomePlanet() const
{
    const Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(GetOwner());
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    return pIPlayer != nullptr ? pIPlayer->GetHomePlanet() : nullptr;
}

bool IEnvoy::IsTargetPlanetStillValid() const
{
    const IAbilityContainer* const pAbilities = GetOwner()->GetIAbilityContainerPtr();
    const Entity* const pAbility = pAbilities != nullptr ? pAbilities->GetAbility(ESPIONAGE_ABILITY_SLOT) : nullptr;
    const IAbility* const pIAbility = pAbility != nullptr ? pAbility->GetIAbilityPtr() : nullptr;
    // A missing ability container, ability or target counts as invalid, so an envoy that loses its
    // espionage ability also stops.
    return pIAbility != nullptr && m_pTargetPlanet != nullptr &&
           pIAbility->CanTargetEntity(m_pTargetPlanet, true, true, false, true);
}

void IEnvoy::Load(Archive& archive)
{
    // Only the fields come back here; no move is ordered, and the next UpdateEspionage goes on
    // from the saved state.
    ArchivableEntityPtr targetPlanet(&m_pTargetPlanet);
    archive.ReadSingleLine(L"targetPlanet", targetPlanet);
    ArchiveEnum::Read(archive, L"state", m_State, static_cast<int>(State::Count), &IEnvoy::ToString);
    archive.ReadBool(L"hasReturnedToHomeworld", m_HasReturnedToHomeworld);
}

void IEnvoy::Save(Archive& archive) const
{
    archive.WriteSingleLine(L"targetPlanet", ArchivableEntityPtr(static_cast<Entity* const*>(&m_pTargetPlanet)));
    ArchiveEnum::Write(archive, L"state", m_State, &IEnvoy::ToString);
    archive.WriteBool(L"hasReturnedToHomeworld", m_HasReturnedToHomeworld);
}

CheckSum IEnvoy::GetCheckSum() const
{
    return CheckSum(static_cast<int32_t>(m_State)) + CheckSum::FromBool(m_HasReturnedToHomeworld) +
           CheckSum::FromEntity(m_pTargetPlanet);
}

} // namespace Yarv
