/*
 * Holds a squad's fighters together, ties them to a carrier or an illusion owner, and lets the
 * squad entity go once nothing is left of it. AddFighter and RemoveFighter keep the list, each
 * fighter's link back to the squad and its parent in step, while SetOwner changes the carrier.
 * UpdateParent works out from these where the squad hangs among the entities, and CheckRelease
 * releases it when it has neither carrier nor fighters. Loops that may kill or release fighters
 * run over a copy of the list, since a death may take the fighter out of the list itself.
 */
#include "Kt/Entity/Interfaces/ISquad.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStats.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"

#include <cmath>

namespace Yarv
{

namespace
{

// ToString hands these names to ArchiveEnum for reading as well as writing, so they are part of
// the archived form: renaming one changes what a definition must contain.
const wchar_t* const SQUAD_ROLE_NAMES[] = {L"Combat", L"Bomber", L"MineLayer"};

} // namespace

const wchar_t* SquadRoleType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, SQUAD_ROLE_NAMES);
}

// Save writes the same keys in the same order, so a new field belongs in both.
void ISquadDefinition::Load(Archive& archive)
{
    fighterEntityDef.Read(L"fighterEntityDef", archive);
    fighterIllusionEntityDef.Read(L"fighterIllusionEntityDef", archive);
    archive.ReadFloat(L"scuttleTime", scuttleTime);
    archive.ReadFloat(L"fighterConstructionTime", fighterConstructionTime);
    archive.ReadFloat(L"decayWithoutOwnerRate", decayWithoutOwnerRate);
    archive.ReadInt(L"baseMaxNumFighters", baseMaxNumFighters);
    ArchiveEnum::Read(archive, L"role", role, SquadRoleType::Count, &SquadRoleType::ToString);
    ArchiveEnum::Read(archive, L"statCountType", statCountType, PlayerEntityCountType::Count,
                      &PlayerEntityCountType::ToString);
    archive.ReadString(L"mainViewIcon", mainViewIcon.GetText(), TEXT_SIZE);
    archive.ReadString(L"picture", picture.GetText(), TEXT_SIZE);
    archive.ReadString(L"launchIcon", launchIcon.GetText(), TEXT_SIZE);
    archive.ReadString(L"dockIcon", dockIcon.GetText(), TEXT_SIZE);
    archive.ReadString(L"nameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.ReadString(L"descriptionStringID", descriptionStringID.GetText(), TEXT_SIZE);
    archive.ReadBlock(L"researchPrerequisites", researchPrerequisites);
}

void ISquadDefinition::Save(Archive& archive) const
{
    fighterEntityDef.Write(L"fighterEntityDef", archive);
    fighterIllusionEntityDef.Write(L"fighterIllusionEntityDef", archive);
    archive.WriteFloat(L"scuttleTime", scuttleTime);
    archive.WriteFloat(L"fighterConstructionTime", fighterConstructionTime);
    archive.WriteFloat(L"decayWithoutOwnerRate", decayWithoutOwnerRate);
    archive.WriteInt(L"baseMaxNumFighters", baseMaxNumFighters);
    ArchiveEnum::Write(archive, L"role", role, &SquadRoleType::ToString);
    ArchiveEnum::Write(archive, L"statCountType", statCountType, &PlayerEntityCountType::ToString);
    archive.WriteString(L"mainViewIcon", mainViewIcon.GetText(), TEXT_SIZE);
    archive.WriteString(L"picture", picture.GetText(), TEXT_SIZE);
    archive.WriteString(L"launchIcon", launchIcon.GetText(), TEXT_SIZE);
    archive.WriteString(L"dockIcon", dockIcon.GetText(), TEXT_SIZE);
    archive.WriteString(L"nameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.WriteString(L"descriptionStringID", descriptionStringID.GetText(), TEXT_SIZE);
    archive.WriteBlock(L"researchPrerequisites", researchPrerequisites);
}

ISquad::ISquad(Entity* pOwner, const ISquadDefinition* pDefinition)
    : EntityInterface(pOwner), m_pDefinition(pDefinition)
{
}

int ISquad::GetMaxNumFighters() const
{
    // Added up as a float so that a fractional bonus counts before rounding down: a base of 4 with
    // 1.5 extra is 5.5 and gives 5. Without a carrier the base stands alone, so the maximum can
    // drop when the carrier is lost.
    float count = static_cast<float>(m_pDefinition->baseMaxNumFighters);
    const ISquadOwner* const pHangar = m_pCarrier != nullptr ? m_pCarrier->GetISquadOwnerPtr() : nullptr;
    if (pHangar != nullptr)
    {
        count += pHangar->GetExtraFightersPerSquad();
    }
    return static_cast<int>(std::floor(count));
}

int ISquad::GetNumRealFighters() const
{
    int count = 0;
    for (EntityList::ConstIterator i = m_Fighters.Begin(); i != m_Fighters.End(); ++i)
    {
        const IFighter* const pFighter = (*i)->GetIFighterPtr();
        // An entity without a fighter part counts as not real, the same as an illusion.
        count += pFighter != nullptr && !pFighter->IsIllusion() ? 1 : 0;
    }
    return count;
}

Entity* ISquad::GetLeadFighter() const
{
    // The lead is whoever stands first in the list, so when it is removed the next one takes over
    // without further work.
    return m_Fighters.Size() > 0 ? *m_Fighters.Begin() : nullptr;
}

Entity* ISquad::GetFirstUndockedFighter() const
{
    for (EntityList::ConstIterator i = m_Fighters.Begin(); i != m_Fighters.End(); ++i)
    {
        const IFighter* const pFighter = (*i)->GetIFighterPtr();
        // Docked fighters are passed over. A null answer therefore means either an empty squad or
        // one that is wholly docked, and UpdateParent treats the two alike.
        if (pFighter != nullptr && !pFighter->IsDocked())
        {
            return *i;
        }
    }
    return nullptr;
}

float ISquad::GetCurrentHullPoints() const
{
    float total = 0.0f;
    for (EntityList::ConstIterator i = m_Fighters.Begin(); i != m_Fighters.End(); ++i)
    {
        const IDamage* const pDamage = (*i)->GetIDamagePtr();
        total += pDamage != nullptr ? pDamage->GetCurrentHullPoints() : 0.0f;
    }
    return total;
}

// Stands in for fighters the squad does not have at the moment, so that their maximum hull can be
// asked for. It is fetched for the squad's player, and callers must expect null.
const Entity* ISquad::GetFighterReference() const
{
    if (!m_pDefinition->fighterEntityDef.IsValid() || EntitySystem::GetActive() == nullptr)
    {
        return nullptr;
    }
    return EntitySystem::GetActive()->GetEntityRef(m_pDefinition->fighterEntityDef,
                                                   IPlayerOwned::GetEntityPlayerOwnerIndex(GetSquadEntity()));
}

float ISquad::GetTotalMaxHullPoints(const Galaxy* pGalaxy) const
{
    float total = 0.0f;
    for (EntityList::ConstIterator i = m_Fighters.Begin(); i != m_Fighters.End(); ++i)
    {
        const IDamage* const pDamage = (*i)->GetIDamagePtr();
        total += pDamage != nullptr ? pDamage->GetMaxHullPoints(pGalaxy) : 0.0f;
    }
    // Places still to be filled count at full hull, so losses lower the hull fraction. With 6
    // places and 4 undamaged fighters of 100 points, the total is 400 + 2 * 100 = 600 and the
    // fraction 400 / 600, about 0.67. Illusions fill places too, as the size of the list is used.
    // If the squad holds more than its maximum, the number is negative and nothing is added.
    const int missing = GetMaxNumFighters() - m_Fighters.Size();
    // An unknown fighter definition has no reference: its missing places count nothing.
    const Entity* const pReference = missing > 0 ? GetFighterReference() : nullptr;
    const IDamage* const pReferenceDamage = pReference != nullptr ? pReference->GetIDamagePtr() : nullptr;
    if (pReferenceDamage != nullptr)
    {
        total += static_cast<float>(missing) * pReferenceDamage->GetMaxHullPoints(pGalaxy);
    }
    return total;
}

float ISquad::GetHullFraction(const Galaxy* pGalaxy) const
{
    ASSERT_TEXT(pGalaxy != nullptr, L"galaxy != NULL");
    const float total = GetTotalMaxHullPoints(pGalaxy);
    // A squad with no hull to measure against counts as empty rather than dividing by zero.
    return total > 0.0f ? GetCurrentHullPoints() / total : 0.0f;
}

float ISquad::GetHullFraction() const
{
    return GetHullFraction(GetSquadEntity()->GetGalaxy());
}

float ISquad::GetSquadRadius() const
{
    const Entity* const pLead = GetLeadFighter();
    const IShipPhysics* const pPhysics = pLead != nullptr ? pLead->GetIShipPhysicsPtr() : nullptr;
    // Only a lead that flies through its goal widens the radius; a squad without a lead, or with
    // any other goal, keeps the base.
    if (pPhysics == nullptr || pPhysics->GetDestinationGoal() != DestinationGoal::GoThrough)
    {
        return BASE_SQUAD_RADIUS;
    }
    const float speed = CombatMoves::GetLinearVelocity(pLead).GetLength();
    // The speed is used as a length, with the base radius as the lower limit: a lead slower than
    // that changes nothing.
    return speed >= BASE_SQUAD_RADIUS ? speed : BASE_SQUAD_RADIUS;
}

float ISquad::GetMinZoomDistance() const
{
    const Entity* const pLead = GetLeadFighter();
    const IUserInterface* const pLeadInterface = pLead != nullptr ? pLead->GetIUserInterfacePtr() : nullptr;
    return pLeadInterface != nullptr ? pLeadInterface->GetMinZoomDistance() : GetSquadRadius();
}

void ISquad::SetOwner(Entity* pCarrier)
{
    // The carrier has to be given up before another is set: going straight from one to another
    // trips the first assertion, and clearing an empty link trips the second.
    if (pCarrier != nullptr)
    {
        ASSERT_TEXT(m_pCarrier == nullptr, L"m_owner == NULL");
    }
    else
    {
        ASSERT_TEXT(m_pCarrier != nullptr, L"m_owner != NULL");
    }
    // The link is set before the two calls because both read it. Clearing the carrier of a squad
    // without fighters releases the squad at once, with no killer to credit.
    m_pCarrier = pCarrier;
    UpdateParent();
    CheckRelease(nullptr);
}

void ISquad::AttachToOwner(Entity* pCarrier)
{
    // The order matters: the squad gets its carrier, then the carrier's player, and its abilities
    // are created last, when both are in place.
    SetOwner(pCarrier);
    if (IPlayerOwned* const pOwned = GetSquadEntity()->GetIPlayerOwnedPtr())
    {
        pOwned->SetPlayerIndex(IPlayerOwned::GetEntityPlayerOwnerIndex(pCarrier), true);
    }
    if (IAbilityContainer* const pAbilities = GetSquadEntity()->GetIAbilityContainerPtr())
    {
        pAbilities->CreateAbilities(true);
    }
}

void ISquad::SetIllusionOwner(Entity* pEntity)
{
    // This link only helps UpdateParent to find a gravity well. CheckRelease ignores it, so an
    // illusion owner does not keep an empty squad alive.
    m_pIllusionOwner = pEntity;
    UpdateParent();
}

void ISquad::AddFighter(Entity* pFighter)
{
    ASSERT_TEXT(!m_Fighters.Contains(pFighter), L"m_fighters.Find(fighter) == m_fighters.ConstEnd()");
    // The guard repeats the assertion in case the program runs on after it: a fighter listed twice
    // would count twice in the hull total and take up two places.
    if (pFighter == nullptr || m_Fighters.Contains(pFighter))
    {
        return;
    }
    // The squad's own parent is not worked out again here; the next Update does that.
    m_Fighters.PushBack(pFighter);
    if (IFighter* const pPart = pFighter->GetIFighterPtr())
    {
        pPart->SetSquad(GetSquadEntity());
    }
    if (IChild* const pChild = pFighter->GetIChildPtr())
    {
        pChild->SetParent(GetSquadEntity());
    }
    CountStat(IStats::NumFightersBuilt);
}

void ISquad::RemoveFighter(Entity* pFighter, Entity* pKiller)
{
    ASSERT_TEXT(m_Fighters.Contains(pFighter), L"m_fighters.Find(fighter) != m_fighters.ConstEnd()");
    if (!m_Fighters.Contains(pFighter))
    {
        return;
    }
    m_Fighters.Remove(pFighter);
    if (IFighter* const pPart = pFighter->GetIFighterPtr())
    {
        pPart->SetSquad(nullptr);
    }
    if (IChild* const pChild = pFighter->GetIChildPtr())
    {
        // The fighter moves up to the body the squad orbits, so it does not hang under a squad
        // that CheckRelease may release a moment later.
        pChild->SetParent(IChild::GetEntityOrbitBody(GetSquadEntity()));
    }
    CountStat(IStats::NumFightersLost);
    // Comes last, when the list is already shorter: removing the last fighter of a squad without a
    // carrier releases the squad and credits the killer.
    CheckRelease(pKiller);
}

void ISquad::DestroyAllFighters()
{
    // A copy, because Kill may lead back to RemoveFighter, which would change the list under the
    // iterator.
    const EntityList fighters = m_Fighters;
    for (EntityList::ConstIterator i = fighters.Begin(); i != fighters.End(); ++i)
    {
        if (IDamage* const pDamage = (*i)->GetIDamagePtr())
        {
            pDamage->Kill(true);
        }
        IFighter* const pPart = (*i)->GetIFighterPtr();
        // Covers fighters that still point at the squad after the kill, among them any without a
        // damage part.
        if (pPart != nullptr && pPart->GetSquad() != nullptr)
        {
            pPart->SetSquad(nullptr);
        }
    }
}

void ISquad::DockAllFighters()
{
    for (EntityList::ConstIterator i = m_Fighters.Begin(); i != m_Fighters.End(); ++i)
    {
        IFighter* const pPart = (*i)->GetIFighterPtr();
        if (pPart != nullptr && !pPart->IsDocked())
        {
            pPart->SetDocked(true);
        }
    }
    // With every fighter docked, this takes the squad out of its gravity well and out of the
    // selection.
    UpdateParent();
}

void ISquad::OnOwnerIndexChanged()
{
    // Reads the player from the squad entity, so the squad's own index must have changed before
    // this is called.
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(GetSquadEntity());
    for (EntityList::ConstIterator i = m_Fighters.Begin(); i != m_Fighters.End(); ++i)
    {
        if (IPlayerOwned* const pOwned = (*i)->GetIPlayerOwnedPtr())
        {
            pOwned->SetPlayerIndex(playerIndex, false);
        }
    }
}

// The fighters leave the galaxy with the squad: killed with their explosions in play, a scuttled
// squad's wings would outlive it for their death time and then find no squad to report to.
void ISquad::ReleaseSquad()
{
    Galaxy* const pGalaxy = GetSquadEntity()->GetGalaxy();
    const EntityList fighters = m_Fighters;
    // Emptied in one go rather than through RemoveFighter, so the fighters do not count as lost in
    // the stats and CheckRelease is not run halfway through.
    m_Fighters.Clear();
    for (EntityList::ConstIterator i = fighters.Begin(); i != fighters.End(); ++i)
    {
        IFighter* const pPart = (*i)->GetIFighterPtr();
        if (pPart != nullptr && pPart->GetSquad() != nullptr)
        {
            pPart->SetSquad(nullptr);
        }
        if (pGalaxy != nullptr)
        {
            pGalaxy->ReleaseEntity(*i);
        }
    }
    if (m_pCarrier != nullptr)
    {
        if (ISquadOwner* const pHangar = m_pCarrier->GetISquadOwnerPtr())
        {
            // The hangar is told while the carrier link still stands, as the link is the way to
            // reach it.
            pHangar->RemoveSquad(GetSquadEntity());
        }
    }
    // Set directly, because SetOwner would assert on a link that is already empty and would go on
    // to UpdateParent and CheckRelease.
    m_pCarrier = nullptr;
    m_pIllusionOwner = nullptr;
}

void ISquad::Update(float elapsed)
{
    if (IScuttle* const pScuttle = GetSquadEntity()->GetIScuttlePtr())
    {
        pScuttle->UpdateScuttle();
    }
    // Without a carrier, real fighters wither. The rate is a share of the maximum hull per unit of
    // elapsed time: 200 points at a rate of 0.1 over 0.5 lose 200 * 0.1 * 0.5 = 10. Illusions are
    // left out, as they end by expiring below.
    if (m_pCarrier == nullptr)
    {
        const EntityList fighters = m_Fighters;
        for (EntityList::ConstIterator i = fighters.Begin(); i != fighters.End(); ++i)
        {
            const IFighter* const pPart = (*i)->GetIFighterPtr();
            IDamage* const pDamage = (*i)->GetIDamagePtr();
            if (pPart == nullptr || pPart->IsIllusion() || pDamage == nullptr || pDamage->IsDead())
            {
                continue;
            }
            const float damage = pDamage->GetMaxHullPoints() * m_pDefinition->decayWithoutOwnerRate * elapsed;
            pDamage->SetCurrentHullPoints(pDamage->GetCurrentHullPoints() - damage);
        }
    }
    // Copied afresh, since the decay above may have cost the squad some fighters.
    const EntityList fighters = m_Fighters;
    for (EntityList::ConstIterator i = fighters.Begin(); i != fighters.End(); ++i)
    {
        const IFighter* const pPart = (*i)->GetIFighterPtr();
        IDamage* const pDamage = (*i)->GetIDamagePtr();
        if (pPart != nullptr && pPart->IsIllusionExpired() && pDamage != nullptr)
        {
            pDamage->Kill(false);
        }
    }
    // Runs at the end of each update, so launches, dockings and losses since the last one show in
    // where the squad hangs.
    UpdateParent();
}

void ISquad::UpdateLastKnownBasis()
{
    // A flying fighter is the best witness, then the carrier. With neither, the old basis stays,
    // which is what makes it the last known one.
    const Entity* pSource = GetFirstUndockedFighter();
    if (pSource == nullptr)
    {
        pSource = m_pCarrier;
    }
    if (pSource != nullptr)
    {
        // Squaring the axes up again keeps rounding errors in the source's rotation out of the
        // stored basis.
        m_LastKnownBasis.SetOrthonormalized(ISpatial::GetEntityBasis(pSource));
    }
}

void ISquad::UpdateParent()
{
    IChild* const pChild = GetSquadEntity()->GetIChildPtr();
    if (pChild == nullptr)
    {
        return;
    }
    if (GetFirstUndockedFighter() != nullptr)
    {
        const Entity* pAnchor = m_pCarrier != nullptr ? m_pCarrier : m_pIllusionOwner;
        // The squad follows its carrier's gravity well, or the illusion owner's if it has no
        // carrier. When the carrier moves to another well, the squad's parent changes with it at
        // the next call, even if the fighters are still on their way. With neither owner it stays
        // with the body it already orbits.
        pChild->SetParent(pAnchor != nullptr ? IChild::GetEntityOrbitBody(pAnchor) : pChild->GetOrbitBody());
        return;
    }
    // Nothing is flying, so the squad has no place of its own to be selected at. This runs at each
    // call while that lasts, not just at the moment of docking.
    g_Selection.Remove(GetSquadEntity());
    pChild->SetParent(nullptr);
}

void ISquad::CheckRelease(Entity* pKiller)
{
    Galaxy* const pGalaxy = GetSquadEntity()->GetGalaxy();
    // A carrier or a single fighter is enough to keep the squad. The last test stops a second call
    // from releasing the squad and counting its loss twice.
    if (m_pCarrier != nullptr || m_Fighters.Size() > 0 || pGalaxy == nullptr ||
        pGalaxy->IsEntityReleased(GetSquadEntity()))
    {
        return;
    }
    pGalaxy->ReleaseEntity(GetSquadEntity());
    // The squad entity is still read after its release, so this relies on ReleaseEntity leaving
    // the object in existence for now. The killer may be null, as it is when SetOwner leads here.
    PlayerStats::CountDestroyedEntity(pGalaxy->GetPlayerSystem(), *GetSquadEntity(), pKiller);
}

// The value passed must be one of IStats::StatType, as it is cast without a check. The event
// counts once for the squad and once for its carrier, if it has one at that moment.
void ISquad::CountStat(int statType)
{
    const IStats::StatType stat = static_cast<IStats::StatType>(statType);
    if (IStats* const pStats = GetSquadEntity()->GetIStatsPtr())
    {
        pStats->AddToStat(stat, 1.0f);
    }
    IStats* const pCarrierStats = m_pCarrier != nullptr ? m_pCarrier->GetIStatsPtr() : nullptr;
    if (pCarrierStats != nullptr)
    {
        pCarrierStats->AddToStat(stat, 1.0f);
    }
}

void ISquad::Load(Archive& archive)
{
    ArchivableEntityPtr(&m_pCarrier).Read(L"owner", archive);
    ArchivableEntityPtr(&m_pIllusionOwner).Read(L"illusionOwner", archive);
    // Cleared directly, since RemoveFighter would count losses and could release the squad. Only
    // the squad's side of the links is restored here: SetSquad is not called on the fighters.
    m_Fighters.Clear();
    ArchivableEntityPtrList<EntityList> fighters(&m_Fighters, L"numFighters");
    fighters.Load(archive);
    archive.ReadBlock(L"lastKnownBasis", m_LastKnownBasis);
    // The key differs from the member's name, and Save uses the same key; changing it on one side
    // alone would lose the progress.
    archive.ReadFloat(L"fighterConstructionPerc", m_FighterConstructionProgress);
}

void ISquad::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_pCarrier).Write(L"owner", archive);
    ArchivableEntityPtr(&m_pIllusionOwner).Write(L"illusionOwner", archive);
    const ArchivableEntityPtrList<EntityList> fighters(&m_Fighters, L"numFighters");
    fighters.Save(archive);
    archive.WriteBlock(L"lastKnownBasis", m_LastKnownBasis);
    archive.WriteFloat(L"fighterConstructionPerc", m_FighterConstructionProgress);
}

CheckSum ISquad::GetCheckSum() const
{
    // Covers the same five values that Save writes, so a new piece of saved state belongs in Load,
    // Save and here.
    return CheckSum::FromEntity(m_pCarrier) + CheckSum::FromEntity(m_pIllusionOwner) +
           CheckSum::FromEntityList(m_Fighters) + CheckSum::FromGalaxyBasis(m_LastKnownBasis) +
           CheckSum::FromFloat(m_FighterConstructionProgress);
}

} // namespace Yarv
