/*
 * Keeps what a planet hides, a list of bonus entities and at most one artifact, both unlocked by
 * the level the planet has been explored to. Bonus sums are worked out afresh on each query from
 * the bonuses whose level is reached, so no total has to be kept up to date. The artifact record
 * instead stores its holder; discovery and owner changes both go through SetArtifactOwned and then
 * rebuild the player's research modifiers. Both records read the exploration level through the
 * planet's site module and announce finds as game events.
 */
#include "Kt/Entity/Support/PlanetBonuses.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IPlanetBonus.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

namespace
{

PlayerSystem* GetPlayerSystem(const Entity* pPlanet)
{
    Galaxy* const pGalaxy = pPlanet != nullptr ? pPlanet->GetGalaxy() : nullptr;
    return pGalaxy != nullptr ? &pGalaxy->GetPlayerSystem() : nullptr;
}

int GetPlanetOwnerIndex(const Entity* pPlanet)
{
    const IPlayerOwned* const pOwned = pPlanet != nullptr ? pPlanet->GetIPlayerOwnedPtr() : nullptr;
    return pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
}

} // namespace

PlanetBonuses::~PlanetBonuses()
{
    // Releasing goes through the planet's galaxy, so the planet entity must still be valid here;
    // with no galaxy the list is only emptied.
    Galaxy* const pGalaxy = m_pPlanet != nullptr ? m_pPlanet->GetGalaxy() : nullptr;
    if (pGalaxy != nullptr)
    {
        for (EntityList::ConstIterator i = m_Bonuses.Begin(); i != m_Bonuses.End(); ++i)
        {
            pGalaxy->ReleaseEntity(*i);
        }
    }
    m_Bonuses.Clear();
}

void PlanetBonuses::AddBonus(Entity* pBonus)
{
    // Null is reported and not stored, since the loops over the list dereference its entries
    // unchecked.
    ASSERT_TEXT(pBonus != nullptr && pBonus->GetIPlanetBonusPtr() != nullptr, L"bonus->GetIPlanetBonusPtr() != NULL");
    if (pBonus != nullptr)
    {
        m_Bonuses.PushBack(pBonus);
    }
}

// A bonus counts from its own level upwards: one that needs level 2 is off at stage 1 and on at
// stages 2 and 3. An entity without a bonus part is never active, which lets the two sums use that
// part without a null test.
bool PlanetBonuses::IsActive(const Entity& bonus) const
{
    const IPlanetBonus* const pBonus = bonus.GetIPlanetBonusPtr();
    return pBonus != nullptr &&
           pBonus->GetUpgradeLevelNeeded() <= m_Modules.GetSite().GetArtifactLevelStage(*m_pPlanet);
}

float PlanetBonuses::GetFloatBonusSum(PlanetBonusFloatType::Enum type) const
{
    float sum = 0.0f;
    for (EntityList::ConstIterator i = m_Bonuses.Begin(); i != m_Bonuses.End(); ++i)
    {
        if (IsActive(**i))
        {
            sum += (*i)->GetIPlanetBonusPtr()->GetFloatBonus(type);
        }
    }
    return sum;
}

// The bonuses are added before the conversion, so two of 0.1 convert as a single 0.2 and do not
// compound as two factors.
float PlanetBonuses::GetMultiplier(PlanetBonusFloatType::Enum type) const
{
    return ModifierToMultiplier(GetFloatBonusSum(type));
}

int PlanetBonuses::GetIntBonusSum(PlanetBonusIntType::Enum type) const
{
    int sum = 0;
    for (EntityList::ConstIterator i = m_Bonuses.Begin(); i != m_Bonuses.End(); ++i)
    {
        if (IsActive(**i))
        {
            sum += (*i)->GetIPlanetBonusPtr()->GetIntBonus(type);
        }
    }
    return sum;
}

// Matches the level exactly, unlike IsActive, so a bonus is found only by the call for its own
// level: a call with 3 says nothing of a bonus that needs 2. The result does not depend on whether
// anything was announced.
bool PlanetBonuses::OnArtifactLevelReached(int level)
{
    bool isFound = false;
    PlayerSystem* const pPlayers = GetPlayerSystem(m_pPlanet);
    const int ownerIndex = GetPlanetOwnerIndex(m_pPlanet);
    for (EntityList::ConstIterator i = m_Bonuses.Begin(); i != m_Bonuses.End(); ++i)
    {
        const IPlanetBonus* const pBonus = (*i)->GetIPlanetBonusPtr();
        if (pBonus == nullptr || pBonus->GetUpgradeLevelNeeded() != level)
        {
            continue;
        }
        isFound = true;
        // The active player index can be -1 as well, so without the test for -1 an unowned planet
        // would match on a machine with no local player.
        if (pPlayers != nullptr && ownerIndex != -1 && ownerIndex == pPlayers->GetActivePlayerIndex())
        {
            const wchar_t* const bonusName = GameEventText::Show(pBonus->GetDefinition().nameStringID.GetText());
            pPlayers->RaiseGameEvent(GameEvent(GameEventType::BonusDiscovered,
                                               GameEventText::Format(L"IDS_GAMEMESSAGE_BONUSDISCOVERED", bonusName,
                                                                     GameEventText::EntityName(m_pPlanet))
                                                   .GetText(),
                                               m_pPlanet));
        }
    }
    return isFound;
}

uint32_t PlanetBonuses::GetCheckSum() const
{
    return CheckSum::FromEntityList(m_Bonuses).GetBits();
}

void PlanetBonuses::Load(Archive& archive)
{
    m_Bonuses.Clear();
    ArchivableEntityPtrList<EntityList> bonuses(&m_Bonuses, L"bonusesCount");
    bonuses.Load(archive);
}

// Load wraps the list in the same way with the same count label; the two have to change together.
void PlanetBonuses::Save(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> bonuses(&m_Bonuses, L"bonusesCount");
    bonuses.Save(archive);
}

void PlanetArtifacts::SetArtifact(const EntityDefName& name, int level)
{
    if (HasArtifact())
    {
        LOG(L"*** Multiple artifacts added to the same planet. Extra artifacts will be ignored.\n");
        return;
    }
    m_ArtifactDefName = name;
    m_ArtifactLevel = level;
}

// Stays true as the player goes deeper: for an artifact at level 3, a player who reached 3 or 5
// has discovered it and one who reached 2 has not. It asks about exploration only, not about who
// holds the artifact.
bool PlanetArtifacts::HasPlayerDiscoveredArtifact(int playerIndex) const
{
    return playerIndex != -1 && HasArtifact() &&
           m_Modules.GetSite().GetHighestArtifactLevelReached(*m_pPlanet, playerIndex) >= m_ArtifactLevel;
}

const EntityDefName& PlanetArtifacts::GetArtifactDefName() const
{
    ASSERT(HasArtifact());
    return m_ArtifactDefName;
}

bool PlanetArtifacts::TryDiscover(int playerIndex, bool force)
{
    if (playerIndex == -1 || !HasArtifact())
    {
        return false;
    }
    // Equality makes discovery happen at one level: with the artifact at 3, a call at 3 goes on
    // while calls at 2 or 4 return false, so deeper levels do not announce it again. Forcing skips
    // only this test; SetArtifactOwned still applies its own conditions.
    if (!force && m_Modules.GetSite().GetHighestArtifactLevelReached(*m_pPlanet, playerIndex) != m_ArtifactLevel)
    {
        return false;
    }
    // The holder changes before the rebuild, so that the modifier tables are made from the new
    // ownership.
    SetArtifactOwned(playerIndex, true);
    RebuildResearchModifiers(playerIndex);
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const Entity* const pSubject = pEntitySystem != nullptr ? pEntitySystem->GetEntityRef(m_ArtifactDefName) : nullptr;
    PlayerSystem* const pPlayers = GetPlayerSystem(m_pPlanet);
    if (pSubject != nullptr && pPlayers != nullptr && pSubject->GetIResearchSubjectPtr() != nullptr)
    {
        const wchar_t* const planetName = GameEventText::EntityName(m_pPlanet);
        if (playerIndex == pPlayers->GetActivePlayerIndex())
        {
            const wchar_t* const artifactName =
                GameEventText::Show(pSubject->GetIResearchSubjectPtr()->GetDefinition().nameStringID);
            pPlayers->RaiseGameEvent(GameEvent(
                GameEventType::ArtifactDiscovered,
                GameEventText::Format(L"IDS_GAMEMESSAGE_ARTIFACTDISCOVERED", artifactName, planetName).GetText(),
                m_pPlanet));
        }
        else if (!m_HasArtifactBeenDiscoveredByAnyPlayer)
        {
            pPlayers->RaiseGameEvent(GameEvent(
                GameEventType::ArtifactDiscoveredOther,
                GameEventText::Format(L"IDS_GAMEMESSAGE_ARTIFACTDISCOVEREDOTHER", planetName).GetText(), m_pPlanet));
        }
    }
    PlanetContext::AddToMiscStat(*m_pPlanet, GetPlanetOwnerIndex(m_pPlanet),
                                 PlayerStats::ARTIFACT_RESEARCH_UPGRADES_DONE_STAT, 1.0f);
    // Set after the notices because the branch for other players tests it; set earlier, it would
    // silence the first notice that someone else found the artifact.
    m_HasArtifactBeenDiscoveredByAnyPlayer = true;
    return true;
}

void PlanetArtifacts::SetArtifactOwned(int playerIndex, bool isOwned)
{
    // The last test drops calls that would change nothing. With holder 2, taking for 2 and
    // releasing for 1 both return here, while releasing for 2 goes on.
    if (playerIndex == -1 || !HasArtifact() || (m_HolderIndex == playerIndex) == isOwned)
    {
        return;
    }
    if (isOwned)
    {
        // Only the planet's owner holds it, once it has explored the planet that deep.
        if (playerIndex != GetPlanetOwnerIndex(m_pPlanet) ||
            m_ArtifactLevel > m_Modules.GetSite().GetHighestArtifactLevelReached(*m_pPlanet, playerIndex))
        {
            return;
        }
        const int previousHolderIndex = m_HolderIndex;
        if (previousHolderIndex != -1)
        {
            // The old holder gives the artifact up first, or two players would count the same one.
            // The nested call releases, so it skips this block and cannot recurse again.
            SetArtifactOwned(previousHolderIndex, false);
            RebuildResearchModifiers(previousHolderIndex);
        }
    }
    // The record is updated before the subject is looked up, so it changes even when the player or
    // its subject is not found.
    m_HolderIndex = isOwned ? playerIndex : -1;
    IPlayer* const pPlayer = PlanetContext::GetPlayer(*m_pPlanet, playerIndex);
    Entity* const pSubject = pPlayer != nullptr ? pPlayer->FindSubjectByName(m_ArtifactDefName) : nullptr;
    if (IResearchSubject* const pIResearchSubject = pSubject != nullptr ? pSubject->GetIResearchSubjectPtr() : nullptr)
    {
        pIResearchSubject->OnArtifactOwnershipChanged(isOwned);
    }
}

void PlanetArtifacts::RebuildResearchModifiers(int playerIndex) const
{
    if (IPlayer* const pPlayer = PlanetContext::GetPlayer(*m_pPlanet, playerIndex))
    {
        pPlayer->RebuildModifierTables(false);
        pPlayer->RebuildModifierTables(true);
    }
}

// The planet must already report the new owner when this is called, since SetArtifactOwned
// compares against the planet's current owner. The new owner takes the artifact only if it has
// itself explored deep enough; otherwise the holder stays -1.
void PlanetArtifacts::OnPlanetOwnerChanged(int previousOwnerIndex, int newOwnerIndex)
{
    if (previousOwnerIndex != -1)
    {
        SetArtifactOwned(previousOwnerIndex, false);
        RebuildResearchModifiers(previousOwnerIndex);
    }
    if (newOwnerIndex != -1)
    {
        SetArtifactOwned(newOwnerIndex, true);
        RebuildResearchModifiers(newOwnerIndex);
    }
}

uint32_t PlanetArtifacts::GetCheckSum() const
{
    return (CheckSum::FromString(m_ArtifactDefName.GetText()) + CheckSum(m_ArtifactLevel) +
            CheckSum::FromBool(m_HasArtifactBeenDiscoveredByAnyPlayer))
        .GetBits();
}

void PlanetArtifacts::Load(Archive& archive)
{
    archive.ReadSingleLine(L"artifactDefName", m_ArtifactDefName);
    archive.ReadInt(L"artifactLevel", m_ArtifactLevel);
    archive.ReadBool(L"hasArtifactBeenDiscoveredByAnyPlayer", m_HasArtifactBeenDiscoveredByAnyPlayer);
    archive.ReadInt(L"holderIndex", m_HolderIndex);
    // Only a normal player holds an artifact, and only one that is there.
    if (m_HolderIndex < -1 || m_HolderIndex >= PlayerSystem::NORMAL_PLAYER_COUNT ||
        (m_HolderIndex != -1 && !HasArtifact()))
    {
        // The values already read stay in the members; only the archive is marked as failed.
        archive.SetFailed();
    }
}

void PlanetArtifacts::Save(Archive& archive) const
{
    archive.WriteSingleLine(L"artifactDefName", m_ArtifactDefName);
    archive.WriteInt(L"artifactLevel", m_ArtifactLevel);
    archive.WriteBool(L"hasArtifactBeenDiscoveredByAnyPlayer", m_HasArtifactBeenDiscoveredByAnyPlayer);
    archive.WriteInt(L"holderIndex", m_HolderIndex);
}

} // namespace Yarv
