/*
 * Builds a star base out of a constructor ship, runs it from tick to tick and answers for the
 * combined effect of its upgrades. CreateFromConstructor creates the entity and SetupFromCreator
 * gives it owner, place, upgrades, name and weapons, after which the constructor is killed. The
 * upgrades are galaxy entities of their own, held in m_Upgrades: CreateUpgrades or Read fills the
 * list, the queries walk it, and ReleaseUpgrades gives the entities back. Update finishes the
 * construction first and then advances one upgrade at a time.
 */
#include "Kt/Entity/Interfaces/IStarBase.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IAutoRotate.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChangeMesh.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Interfaces/ITradePort.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerSystem.h"

#include <limits>

namespace Yarv
{

namespace
{

void ReadStarBaseText(Archive& archive, const wchar_t* label, std::wstring& text)
{
    // The buffer starts zeroed, so a read that stores nothing leaves an empty text.
    wchar_t buffer[IStarBaseDef::STRING_SIZE] = {};
    archive.ReadString(label, buffer, IStarBaseDef::STRING_SIZE);
    text = buffer;
}

void WriteStarBaseText(Archive& archive, const wchar_t* label, const std::wstring& text)
{
    archive.WriteString(label, text.c_str(), IStarBaseDef::STRING_SIZE);
}

// Takes null as no upgrade, because a list entry stays null between Read and the fix-up of its
// entity.
IStarBaseUpgrade* GetStarBaseUpgradePart(Entity* pUpgrade)
{
    return pUpgrade != nullptr ? pUpgrade->GetIStarBaseUpgradePtr() : nullptr;
}

} // namespace

// Must read the same labels in the same order as Save writes them.
void IStarBaseDef::Load(Archive& archive)
{
    ReadStarBaseText(archive, L"mainViewIcon", mainViewIcon);
    archive.ReadFloat(L"experiencePointsForDestroying", experiencePointsForDestroying);
    ReadStarBaseText(archive, L"nameStringID", nameStringID);
    ReadStarBaseText(archive, L"picture", picture);
    ArchiveEnum::Read(archive, L"statCountType", statCountType, PlayerEntityCountType::Count,
                      &PlayerEntityCountType::ToString);
    archive.ReadSingleLine(L"creationSourceAbility", creationSourceAbility);
    archive.ReadInt(L"maxUpgradeLevelCount", maxUpgradeLevelCount);
    ArchiveArray::Read(archive, L"UpgradeTypeCount", L"UpgradeType", upgradeTypes);
    archive.ReadBlock(L"researchPrerequisites", researchPrerequisites);
}

void IStarBaseDef::Save(Archive& archive) const
{
    WriteStarBaseText(archive, L"mainViewIcon", mainViewIcon);
    archive.WriteFloat(L"experiencePointsForDestroying", experiencePointsForDestroying);
    WriteStarBaseText(archive, L"nameStringID", nameStringID);
    WriteStarBaseText(archive, L"picture", picture);
    ArchiveEnum::Write(archive, L"statCountType", statCountType, &PlayerEntityCountType::ToString);
    archive.WriteSingleLine(L"creationSourceAbility", creationSourceAbility);
    archive.WriteInt(L"maxUpgradeLevelCount", maxUpgradeLevelCount);
    ArchiveArray::Write(archive, L"UpgradeTypeCount", L"UpgradeType", upgradeTypes);
    archive.WriteBlock(L"researchPrerequisites", researchPrerequisites);
}

// Returns null when there is no galaxy or player, the type is not one of the player's star bases,
// it has no definition, or the created entity has no star base part. The constructor is still
// untouched at each of these exits, so a refusal does not cost the player the ship.
Entity* IStarBase::CreateFromConstructor(Entity& constructor, const EntityDefName& starBaseType)
{
    Galaxy* const pGalaxy = constructor.GetGalaxy();
    const IPlayer* const pPlayer = PlanetContext::GetOwnerPlayer(constructor);
    if (pGalaxy == nullptr || pPlayer == nullptr)
    {
        return nullptr;
    }
    const EntityDefNameDynamicVector& allStarBases = pPlayer->GetDef().entities.GetStarBases();
    bool isRaceStarBase = false;
    for (int i = 0; i < allStarBases.Size(); ++i)
    {
        isRaceStarBase = isRaceStarBase || allStarBases[i] == starBaseType;
    }
    ASSERT_TEXT(isRaceStarBase, L"allStarBases.Find(def.entityTypeToCreate) != allStarBases.ConstEnd()");
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    // The assertion reports a foreign type, and this test also turns it down where assertions do
    // not stop the run. The definition is looked up first so that the galaxy is not asked to
    // create an unknown type.
    if (!isRaceStarBase || pEntitySystem == nullptr || pEntitySystem->GetEntityDef(starBaseType) == nullptr)
    {
        return nullptr;
    }
    Entity* const pStarBase = pGalaxy->CreateEntity(starBaseType);
    IStarBase* const pPart = pStarBase->GetIStarBasePtr();
    if (pPart == nullptr)
    {
        ASSERT_TEXT(false, L"starBase->GetIStarBasePtr() != NULL");
        // The entity already exists in the galaxy at this point and must be given back, or it
        // would stay there without a star base part.
        pGalaxy->ReleaseEntity(pStarBase);
        return nullptr;
    }
    pPart->SetupFromCreator(constructor);
    // Killed after the setup, which still reads the constructor's owner, orbit body and placement.
    if (IDamage* pDamage = constructor.GetIDamagePtr())
    {
        pDamage->Kill(false);
    }
    // A new star base sees and is seen at once, not at the next sensor pass.
    pGalaxy->GetSensorSystem().UpdateDetection();
    PlayerStats::CountCreatedEntity(pGalaxy->GetPlayerSystem(), *pStarBase);
    return pStarBase;
}

// Copies what the star base takes over from its creator. Parts that the entity lacks are skipped.
// The owner comes first because later steps look up the star base's own player, as the naming
// does.
void IStarBase::SetupFromCreator(Entity& creator)
{
    Entity* const pStarBase = GetOwner();
    if (IPlayerOwned* pOwned = pStarBase->GetIPlayerOwnedPtr())
    {
        pOwned->SetPlayerIndex(IPlayerOwned::GetEntityPlayerOwnerIndex(&creator), true);
    }
    if (IAbilityContainer* pAbilities = pStarBase->GetIAbilityContainerPtr())
    {
        pAbilities->CreateAbilities(true);
    }
    if (IChild* pChild = pStarBase->GetIChildPtr())
    {
        // The star base becomes a child of the body the creator orbits, not of the creator, which
        // is about to be killed.
        pChild->SetParent(IChild::GetEntityOrbitBody(&creator));
    }
    if (ISpatialModification* pPlace = pStarBase->GetISpatialModificationPtr())
    {
        pPlace->SetSpatialBasis(ISpatial::GetEntityBasis(&creator));
    }
    CreateUpgrades();
    IPlayer* const pOwner = PlanetContext::GetOwnerPlayer(*pStarBase);
    if (pOwner != nullptr && pStarBase->GetINamePtr() != nullptr)
    {
        const int nameIndex = pOwner->GetNextStarBaseNameIndex();
        // The string's id, not its text: each machine shows it in its own language.
        const wchar_t* const name = nameIndex != -1 ? g_StringSystem.GetIDByIndex(nameIndex) : nullptr;
        // An index of -1 or an id that cannot be found leaves the name as it was.
        if (name != nullptr)
        {
            pStarBase->GetINamePtr()->SetName(name);
        }
    }
    if (IChangeMesh<25>* pChangeMesh = pStarBase->GetIChangeMeshStarBasePtr())
    {
        pChangeMesh->UpdateMesh(*pStarBase);
    }
    // Placeholder: the empire window adds a star base of the local player, with the HUD.
    if (IWeaponOwner* pWeapons = pStarBase->GetIWeaponOwnerPtr())
    {
        pWeapons->CreateWeapons(true);
    }
    if (IAttacker* pAttacker = pStarBase->GetIAttackerPtr())
    {
        // Keeps the attack part from moving the star base toward a target.
        pAttacker->SetCanMoveToAttack(false);
    }
}

// Fills the list once. If it already has entries, from an earlier call or from Read, nothing is
// added, since a second set would double the upgrade effects.
void IStarBase::CreateUpgrades()
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    ASSERT_TEXT(m_Upgrades.Size() == 0, L"starBaseUpgrades.Size() == 0");
    if (pGalaxy == nullptr || m_Upgrades.Size() > 0)
    {
        return;
    }
    for (int i = 0; i < m_Def.upgradeTypes.Size(); ++i)
    {
        const EntityDefName& name = m_Def.upgradeTypes[i];
        const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
        if (!name.IsValid() || pEntitySystem == nullptr || pEntitySystem->GetEntityDef(name) == nullptr)
        {
            // A skipped type leaves no gap. If the second of three types has no definition, the
            // third one's upgrade sits at index 1, so an index into m_Upgrades need not match the
            // index into upgradeTypes.
            continue;
        }
        Entity* const pUpgrade = pGalaxy->CreateEntity(name);
        IStarBaseUpgrade* const pPart = GetStarBaseUpgradePart(pUpgrade);
        if (pPart == nullptr)
        {
            ASSERT_TEXT(false, L"upgrade->GetIStarBaseUpgradePtr() != NULL");
            pGalaxy->ReleaseEntity(pUpgrade);
            continue;
        }
        // The upgrade learns its star base before it joins the list, so the queries and updates
        // that walk the list meet linked upgrades.
        pPart->SetStarBase(GetOwner());
        m_Upgrades.PushBack(pUpgrade);
    }
}

// The order matters: mesh, construction and scuttling run even on an unfinished star base, while
// upgrades, trade and turning wait for the construction to end.
void IStarBase::Update(float elapsed)
{
    Entity* const pStarBase = GetOwner();
    if (IChangeMesh<25>* pChangeMesh = pStarBase->GetIChangeMeshStarBasePtr())
    {
        pChangeMesh->UpdateMesh(*pStarBase);
    }
    IBuildOverTime* const pBuild = pStarBase->GetIBuildOverTimePtr();
    if (pBuild != nullptr && !pBuild->IsConstructionFinished())
    {
        pBuild->UpdateConstruction(elapsed);
    }
    if (IScuttle* pScuttle = pStarBase->GetIScuttlePtr())
    {
        pScuttle->UpdateScuttle();
    }
    // Asked again because UpdateConstruction may have finished the work just now. In that case the
    // rest of the update runs in the same tick.
    if (pBuild != nullptr && !pBuild->IsConstructionFinished())
    {
        return;
    }
    AdvanceUpgrades(elapsed);
    Entity* const pWell = IChild::GetEntityOrbitBody(pStarBase);
    if (ITradePort* pTradePort = pStarBase->GetITradePortPtr())
    {
        pTradePort->UpdateCargoShips(pWell);
    }
    IAutoRotate* const pRotate = pStarBase->GetIAutoRotatePtr();
    const IOrder* const pOrder = pStarBase->GetIOrderPtr();
    // Turning relative to the orbit body is for an idle star base. While there is an order, the
    // facing is left to it.
    if (pRotate != nullptr && pWell != nullptr && pRotate->GetAutoRotateDef().angularSpeed > 0.0f &&
        (pOrder == nullptr || !pOrder->HasOrder()))
    {
        pRotate->UpdateFacing(pStarBase, pWell, elapsed);
    }
}

void IStarBase::AdvanceUpgrades(float elapsed)
{
    // Only the upgrade whose waiting stage was bought first builds: one stage at a time, in the
    // order they were bought.
    IStarBaseUpgrade* pEarliest = nullptr;
    float earliest = std::numeric_limits<float>::max();
    for (int i = 0; i < m_Upgrades.Size(); ++i)
    {
        IStarBaseUpgrade* const pPart = GetStarBaseUpgradePart(m_Upgrades[i]);
        // Counts in the simulation context, without purchases the local player has made but the
        // simulation has not yet executed. Otherwise machines could choose different upgrades to
        // build.
        if (pPart == nullptr || pPart->GetQueuedStageCount(UISimulationContext::Simulation) <= 0)
        {
            continue;
        }
        const float queuedTime = pPart->GetFirstQueuedTime();
        // With waiting stages bought at times 40 and 25, the one from 25 builds. The strict
        // comparison gives equal times to the upgrade with the lower index.
        if (queuedTime < earliest)
        {
            earliest = queuedTime;
            pEarliest = pPart;
        }
    }
    if (pEarliest != nullptr)
    {
        pEarliest->Update(elapsed);
    }
}

// An index outside the list gives null, and so does an entry that is still waiting for its fix-up.
Entity* IStarBase::GetUpgrade(int index) const
{
    return index >= 0 && index < m_Upgrades.Size() ? m_Upgrades[index] : nullptr;
}

// Adds up the stages reached, plus the waiting ones on request. Upgrades at stages 2, 1 and 0 with
// one stage waiting on the last give 3 without the queue and 4 with it. The context matters only
// when the queue is included.
int IStarBase::GetUsedUpgradeLevels(bool isQueuedIncluded, UISimulationContext context) const
{
    int used = 0;
    for (int i = 0; i < m_Upgrades.Size(); ++i)
    {
        if (const IStarBaseUpgrade* pPart = GetStarBaseUpgradePart(m_Upgrades[i]))
        {
            used += pPart->GetCurrentStage() + (isQueuedIncluded ? pPart->GetQueuedStageCount(context) : 0);
        }
    }
    return used;
}

float IStarBase::GetUpgradePropertyValue(StarBaseUpgradePropertyType::Enum type, bool isProjected) const
{
    // Mitigation is a share of the damage stopped: two upgrades do not stop more than the best one.
    const bool isMaximum = type == StarBaseUpgradePropertyType::MaxShieldMitigation;
    float result = 0.0f;
    for (int i = 0; i < m_Upgrades.Size(); ++i)
    {
        if (const IStarBaseUpgrade* pPart = GetStarBaseUpgradePart(m_Upgrades[i]))
        {
            const float value = pPart->GetPropertyValue(type, isProjected);
            // Values of 0.05 and 0.10 give 0.10 for mitigation and 0.15 for the other properties.
            // As the result starts at zero, the maximum cannot fall below zero, while a sum can.
            result = isMaximum ? (value > result ? value : result) : result + value;
        }
    }
    return result;
}

// One upgrade with the property is enough, and the search stops there. No upgrades means false.
bool IStarBase::HasUpgradeBoolProperty(StarBaseUpgradeBoolPropertyType::Enum type) const
{
    for (int i = 0; i < m_Upgrades.Size(); ++i)
    {
        const IStarBaseUpgrade* pPart = GetStarBaseUpgradePart(m_Upgrades[i]);
        if (pPart != nullptr && pPart->GetBoolProperty(type))
        {
            return true;
        }
    }
    return false;
}

// The worth of the star base is the cost of the ability that created it plus the value its
// upgrades report. A cost of 2000 with upgrades worth 500 and 700 in the same resource comes to
// 3200.
Price IStarBase::GetTotalPrice() const
{
    Price total;
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const Entity* const pAbility = m_Def.creationSourceAbility.IsValid() && pEntitySystem != nullptr
                                       ? pEntitySystem->GetEntityRef(m_Def.creationSourceAbility)
                                       : nullptr;
    const IAbility* const pIAbility = pAbility != nullptr ? pAbility->GetIAbilityPtr() : nullptr;
    // An ability paid for in some other way adds nothing, and neither does a missing one. The
    // total is then that of the upgrades.
    if (pIAbility != nullptr && pIAbility->GetDefinition().m_useCostType == IAbilityDef::UseCostType::Resources)
    {
        total.Add(pIAbility->GetDefinition().m_resourceCost);
    }
    for (int i = 0; i < m_Upgrades.Size(); ++i)
    {
        if (const IStarBaseUpgrade* pPart = GetStarBaseUpgradePart(m_Upgrades[i]))
        {
            total.Add(pPart->GetValue());
        }
    }
    return total;
}

// Chooses the scalar by who holds the orbit body: nobody, a friend or an enemy.
float IStarBase::GetBuildTimeScalar() const
{
    const GameplayConstantsSystem::StarBaseData& data = g_GameplayConstantsSystem.GetStarBaseData();
    const Entity* const pStarBase = GetOwner();
    const Entity* const pWell = IChild::GetEntityOrbitBody(pStarBase);
    const int wellOwner = pWell != nullptr ? IPlayerOwned::GetEntityPlayerOwnerIndex(pWell) : -1;
    // A star counts as neutral even when it has an owner, so this test must come before the
    // comparison of owners.
    if (pWell == nullptr || wellOwner == -1 || pWell->GetIStarPtr() != nullptr)
    {
        return data.neutralOrbitBodyBuildTimeScalar;
    }
    const IPlayer* const pOwner = PlanetContext::GetOwnerPlayer(*pStarBase);
    // The player's own orbit body and that of a player at peace with them are treated alike.
    if (pOwner != nullptr && (pOwner->GetIndex() == wellOwner || pOwner->IsAtPeaceWith(wellOwner)))
    {
        return data.friendlyOrbitBodyBuildTimeScalar;
    }
    // Research shortens the time by division, as its modifier is a rate: a scalar of 2.0 with a
    // multiplier of 1.25 becomes 1.6. Without an owner there is no research to apply and the plain
    // scalar is used.
    return pOwner != nullptr ? data.enemyOrbitBodyBuildTimeScalar /
                                   pOwner->GetResearchFloatModifierMultiplier(
                                       ResearchFloatModifierType::StarBaseBuildRateAtEnemyOrbitBodyAdjustment)
                             : data.enemyOrbitBodyBuildTimeScalar;
}

// Gives the upgrade entities back to the galaxy and empties the list, so a second call releases
// nothing twice. Without a galaxy the list is just emptied.
void IStarBase::ReleaseUpgrades()
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    for (int i = 0; i < m_Upgrades.Size(); ++i)
    {
        if (pGalaxy != nullptr && m_Upgrades[i] != nullptr)
        {
            pGalaxy->ReleaseEntity(m_Upgrades[i]);
        }
    }
    m_Upgrades.Clear();
}

void IStarBase::Read(Archive& archive)
{
    m_Upgrades.Clear();
    const int count = ArchiveArray::ReadCount(archive, L"starBaseUpgradeCount");
    // A failed archive ends the loop, so a damaged count does not keep it running.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        int entityID = -1;
        archive.ReadInt(L"starBaseUpgrade", entityID);
        // Entries beyond the capacity are still read, which keeps the archive in step for whatever
        // follows, and then dropped. With two too many, both are read and the excess is reported
        // once, at the first of them.
        if (m_Upgrades.Size() < MAX_UPGRADES)
        {
            Entity** ppSlot = m_Upgrades.PushBack(nullptr);
            // The entity may not be loaded yet, so the slot's address is registered and filled in
            // later. Until then the list must not be cleared or rearranged, or the fix-up would
            // write to the wrong place.
            EntityArchive::RequestFixup(ppSlot, entityID);
        }
        else if (i == MAX_UPGRADES)
        {
            ArchiveArray::ReportExceeded(L"starBaseUpgradeCount", count, MAX_UPGRADES);
        }
    }
}

// Stores entity ids rather than the upgrades themselves. Read turns the ids back into pointers,
// and the count must come first.
void IStarBase::Write(Archive& archive) const
{
    archive.WriteInt(L"starBaseUpgradeCount", m_Upgrades.Size());
    for (int i = 0; i < m_Upgrades.Size(); ++i)
    {
        archive.WriteInt(L"starBaseUpgrade", EntityReferences::GetEntityID(m_Upgrades[i]));
    }
}

uint32_t IStarBase::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < m_Upgrades.Size(); ++i)
    {
        sum += CheckSum::FromEntity(m_Upgrades[i]);
    }
    // Hands out the raw bits of the sum, from which PrintCheckSum builds a CheckSum again before
    // taking its printable value.
    return sum.GetBits();
}

void IStarBase::PrintCheckSum(File& file) const
{
    file.Printf(L"ISB:%d\n", CheckSum(GetCheckSum()).GetValue());
}

// Lets callers ask about any entity: null and entities that are not star bases give 0. The value
// is the current one, not the projected one.
float IStarBase::GetEntityUpgradePropertyValue(const Entity* pEntity, StarBaseUpgradePropertyType::Enum type)
{
    const IStarBase* const pStarBase = pEntity != nullptr ? pEntity->GetIStarBasePtr() : nullptr;
    return pStarBase != nullptr ? pStarBase->GetUpgradePropertyValue(type, false) : 0.0f;
}

} // namespace Yarv
