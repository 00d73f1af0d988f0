/*
 * Runs a capital ship's progress: experience, levels bought with credits, and the ability points
 * both bring. AddExperience and SetExperienceLevel meet in LevelUp, which settles queued
 * purchases, rescales hull, shields and antimatter to the new maxima and hands out points.
 * ChangeQueuedPurchasedLevel takes payment and fills the queue, a single timer trains its front
 * entry, and PeriodicUpdate turns a completed entry into a level. Experience is a running total
 * that is not reset at a level, and the level plus the queue must stay below
 * MAX_NUM_EXPERIENCE_LEVELS; the purchase steps keep this and Load checks it.
 */
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IChangeMesh.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Sound/GameSound.h"
#include "Kt/Window/Support/HUD.h"

#include <algorithm>
#include <cmath>

namespace Yarv
{

// The text lengths use TEXT_SIZE throughout. Save mirrors the labels and their order, including
// their mixed capitals, so a label changed here must be changed there too.
void ICapitalShipDefinition::Load(Archive& archive)
{
    archive.ReadString(L"mainViewIcon", mainViewIcon.GetText(), TEXT_SIZE);
    archive.ReadBlock(L"basePrice", basePrice);
    archive.ReadFloat(L"slotCount", slotCount);
    archive.ReadFloat(L"BuildTime", buildTime);
    archive.ReadBlock(L"MaxHullPoints", maxHullPoints);
    archive.ReadBlock(L"MaxShieldPoints", maxShieldPoints);
    archive.ReadBlock(L"HullPointRestoreRate", hullPointRestoreRate);
    archive.ReadBlock(L"ShieldPointRestoreRate", shieldPointRestoreRate);
    archive.ReadBlock(L"ArmorPointsFromExperience", armorPointsFromExperience);
    archive.ReadBlock(L"maxMitigation", maxMitigation);
    archive.ReadBlock(L"MaxAntiMatter", maxAntiMatter);
    archive.ReadBlock(L"AntiMatterRestoreRate", antiMatterRestoreRate);
    archive.ReadBlock(L"CultureProtectRate", cultureProtectRate);
    archive.ReadString(L"NameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.ReadString(L"DescriptionStringID", descriptionStringID.GetText(), TEXT_SIZE);
    archive.ReadString(L"picture", picture.GetText(), TEXT_SIZE);
    archive.ReadBlock(L"Prerequisites", prerequisites);
    // The two enums go through their ToString names and not plain numbers, so renaming a value
    // changes what a data file has to say.
    ArchiveEnum::Read(archive, L"roleType", roleType, CapitalShipRoleType::Count, &CapitalShipRoleType::ToString);
    ArchiveEnum::Read(archive, L"statCountType", statCountType, PlayerEntityCountType::Count,
                      &PlayerEntityCountType::ToString);
}

void ICapitalShipDefinition::Save(Archive& archive) const
{
    archive.WriteString(L"mainViewIcon", mainViewIcon.GetText(), TEXT_SIZE);
    archive.WriteBlock(L"basePrice", basePrice);
    archive.WriteFloat(L"slotCount", slotCount);
    archive.WriteFloat(L"BuildTime", buildTime);
    archive.WriteBlock(L"MaxHullPoints", maxHullPoints);
    archive.WriteBlock(L"MaxShieldPoints", maxShieldPoints);
    archive.WriteBlock(L"HullPointRestoreRate", hullPointRestoreRate);
    archive.WriteBlock(L"ShieldPointRestoreRate", shieldPointRestoreRate);
    archive.WriteBlock(L"ArmorPointsFromExperience", armorPointsFromExperience);
    archive.WriteBlock(L"maxMitigation", maxMitigation);
    archive.WriteBlock(L"MaxAntiMatter", maxAntiMatter);
    archive.WriteBlock(L"AntiMatterRestoreRate", antiMatterRestoreRate);
    archive.WriteBlock(L"CultureProtectRate", cultureProtectRate);
    archive.WriteString(L"NameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.WriteString(L"DescriptionStringID", descriptionStringID.GetText(), TEXT_SIZE);
    archive.WriteString(L"picture", picture.GetText(), TEXT_SIZE);
    archive.WriteBlock(L"Prerequisites", prerequisites);
    ArchiveEnum::Write(archive, L"roleType", roleType, &CapitalShipRoleType::ToString);
    ArchiveEnum::Write(archive, L"statCountType", statCountType, &PlayerEntityCountType::ToString);
}

namespace
{

// Row n describes the step from level n to n + 1: the total experience it needs and its full
// price. The clamp lets callers pass one level past the top, or one below 0, and still get a valid
// row.
const GameplayConstantsSystem::CapitalShipData::PerExperienceLevelData& GetCapitalShipLevelRow(int level)
{
    const auto& data = g_GameplayConstantsSystem.GetCapitalShipData();
    const int row = std::clamp(level, 0, ICapitalShip::MAX_NUM_EXPERIENCE_LEVELS - 1);
    return data.levels[row];
}

// Null for a ship without an owner; callers then skip payments, refunds and statistics.
IPlayer* GetCapitalShipOwnerPlayer(const Entity* pShip)
{
    Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(pShip);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// Null while the ship is in no galaxy. Level changes still go through then, just without
// statistics and messages.
PlayerSystem* GetCapitalShipPlayerSystem(const Entity* pShip)
{
    Galaxy* const pGalaxy = pShip->GetGalaxy();
    return pGalaxy != nullptr ? &pGalaxy->GetPlayerSystem() : nullptr;
}

// Refusals of the ship's own tests reach only the local player's screen.
void RaiseCapitalShipRefusal(const Entity* pShip, GameEventType::Enum type, const wchar_t* textID)
{
    if (const PlayerSystem* pPlayers = GetCapitalShipPlayerSystem(pShip))
    {
        pPlayers->RaiseGameEvent(type, textID);
    }
}

Entity* GetCapitalShipAbility(const Entity* pShip, int abilityIndex)
{
    const IAbilityContainer* pContainer = pShip->GetIAbilityContainerPtr();
    return pContainer != nullptr ? pContainer->GetAbility(abilityIndex) : nullptr;
}

} // namespace

float ICapitalShip::GetExperienceNeededForNextLevel() const
{
    return GetCapitalShipLevelRow(m_ExperienceLevel).experienceNeededForNextLevel;
}

// Can gain several levels from one amount, but calls LevelUp once for them together. A ship at the
// top level returns before anything is counted or stored.
void ICapitalShip::AddExperience(float amount)
{
    if (m_ExperienceLevel >= MAX_NUM_EXPERIENCE_LEVELS - 1)
    {
        return;
    }
    if (PlayerSystem* pPlayers = GetCapitalShipPlayerSystem(GetOwner()))
    {
        PlayerStats::AddToEntityOwnerMiscStat(*pPlayers, *GetOwner(), 20, amount);
    }
    // Must be taken before the points are added. Once they reach the threshold,
    // GetLevelPurchasePrice gives 0 for the current level, and a refund based on it would return
    // nothing.
    const float priceBefore = GetLevelPurchasePrice(m_ExperienceLevel);
    m_ExperiencePoints += amount;
    int level = m_ExperienceLevel;
    // The rows hold running totals, so points are compared and not spent. With thresholds of 100,
    // 250 and 450, a ship at level 0 with 290 points passes 100 and 250, stops at 450 and ends at
    // level 2.
    while (level < MAX_NUM_EXPERIENCE_LEVELS - 1 &&
           GetCapitalShipLevelRow(level).experienceNeededForNextLevel <= m_ExperiencePoints)
    {
        ++level;
    }
    if (level > m_ExperienceLevel)
    {
        LevelUp(level, false, priceBefore);
    }
}

// Sets a level directly; it can only rise. The tests after the asserts refuse a bad level even
// where asserts do nothing.
void ICapitalShip::SetExperienceLevel(int level, bool isPurchased)
{
    ASSERT_TEXT(level > m_ExperienceLevel, L"level > m_ExperienceLevel");
    ASSERT_TEXT(level < MAX_NUM_EXPERIENCE_LEVELS, L"level < GameConstants::MAX_NUM_EXPERIENCE_LEVELS");
    if (level <= m_ExperienceLevel || level >= MAX_NUM_EXPERIENCE_LEVELS)
    {
        return;
    }
    LevelUp(level, isPurchased, GetLevelPurchasePrice(m_ExperienceLevel));
    // Lifts the total to the least that the new level stands for, so the next price and the next
    // threshold count from there. With a first threshold of 100 and a second of 250, a ship bought
    // up to level 2 gets 250. It comes after the price above is taken, since at 250 points the
    // price of level 1 would already be 0.
    m_ExperiencePoints = GetCapitalShipLevelRow(level - 1).experienceNeededForNextLevel;
}

// Common path for earned and bought levels. currentLevelPrice is the price of the level being
// left, taken by the caller before its experience changed. The fractions of hull, shields and
// antimatter have to be read before m_ExperienceLevel is set and applied after it, because the
// maxima follow the level.
void ICapitalShip::LevelUp(int level, bool isPurchased, float currentLevelPrice)
{
    ASSERT_TEXT(m_ExperienceLevel < level, L"m_ExperienceLevel < level");
    const int gained = level - m_ExperienceLevel;
    PlayerSystem* const pPlayers = GetCapitalShipPlayerSystem(GetOwner());
    if (isPurchased && pPlayers != nullptr)
    {
        PlayerStats::AddToEntityOwnerMiscStat(*pPlayers, *GetOwner(), 21, static_cast<float>(gained));
    }
    // Each level gained uses up one queued purchase, however it was gained, so level plus queue
    // does not grow while the queue lasts. With two queued and one level earned, one purchase
    // remains.
    for (int i = 0; i < gained && GetIsPurchasingNextLevel(UISimulationContext::Simulation); ++i)
    {
        CompleteQueuedPurchase(currentLevelPrice);
    }
    IAntiMatterPool* const pAntiMatter = GetOwner()->GetIAntiMatterPoolPtr();
    const float antiMatterFraction = pAntiMatter != nullptr ? pAntiMatter->GetAntiMatterFraction() : 0.0f;
    // The new maxima keep the share of hull and shields the ship had.
    IDamage* const pDamage = GetOwner()->GetIDamagePtr();
    const float maxHullBefore = pDamage != nullptr ? pDamage->GetMaxHullPoints() : 0.0f;
    const float maxShieldsBefore = pDamage != nullptr ? pDamage->GetMaxShieldPoints() : 0.0f;
    // A maximum of 0 gives a fraction of 1, so a ship that gets its first shields with this level
    // starts with them full.
    const float hullFraction = maxHullBefore > 0.0f ? pDamage->GetCurrentHullPoints() / maxHullBefore : 1.0f;
    const float shieldFraction = maxShieldsBefore > 0.0f ? pDamage->GetCurrentShieldPoints() / maxShieldsBefore : 1.0f;
    // The turning point of the method: what is read above belongs to the old level, what is read
    // below to the new one.
    m_ExperienceLevel = level;
    // A ship whose definition gives no hull keeps what it has rather than dying of the rescaling.
    if (pDamage != nullptr && !IDamage::IsEntityDead(GetOwner()) && maxHullBefore > 0.0f &&
        pDamage->GetMaxHullPoints() > 0.0f)
    {
        // A hull of 600 out of 1000 is a fraction of 0.6, and a new maximum of 1200 sets it to
        // 720. A dead ship is skipped, so a level gained at that moment cannot bring hull back.
        pDamage->SetCurrentHullPoints(hullFraction * pDamage->GetMaxHullPoints());
        // A negative maximum counts as 0, which keeps the shields from being set below nothing.
        pDamage->SetCurrentShieldPoints(shieldFraction * std::max(pDamage->GetMaxShieldPoints(), 0.0f));
    }
    // One ability point for each level, so a jump of two levels brings two.
    m_UnspentAbilityPoints += gained;
    // Announced just to the local player who owns the ship. The test for 0 or more keeps an
    // ownerless ship at -1 from matching a local player index of -1.
    if (pPlayers != nullptr &&
        IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner()) == pPlayers->GetActivePlayerIndex() &&
        pPlayers->GetActivePlayerIndex() >= 0)
    {
        pPlayers->RaiseGameEvent(
            GameEvent(GameEventType::CapitalShipLevelUp,
                      GameEventText::Format(L"IDS_GAMEMESSAGE_CAPITALSHIPLEVELEDUP",
                                            GameEventText::EntityName(GetOwner()), GetDisplayedExperienceLevel())
                          .GetText(),
                      GetOwner()));
    }
    if (pAntiMatter != nullptr)
    {
        // The pool is moved by a difference, up or down. With 50 of 200 the fraction is 0.25; a
        // new maximum of 240 makes the target 60, and 10 is added.
        const float target = antiMatterFraction * pAntiMatter->GetMaxAntiMatter();
        const float current = pAntiMatter->GetCurrentAntiMatter();
        if (target > current)
        {
            pAntiMatter->AddAntiMatter(target - current);
        }
        else if (target < current)
        {
            pAntiMatter->RemoveAntiMatter(current - target);
        }
    }
    GameSound::PlaySoundAtEntity(*GetOwner(),
                                 g_GameplayConstantsSystem.GetCapitalShipData().levelUpEffectSoundID.GetText());
    if (BuffPresenter* pPresenter = BuffPresentation::GetPresenter())
    {
        pPresenter->PlayEntityEffect(*GetOwner(),
                                     g_GameplayConstantsSystem.GetCapitalShipData().levelUpEffectName.GetText(),
                                     GalaxyPositionOffset(), GalaxyOrientation(), false);
    }
}

// Takes the front entry off the queue. When PeriodicUpdate brought the level the progress is 1 and
// nothing is refunded; when experience overtook the training, the unused part is paid back.
void ICapitalShip::CompleteQueuedPurchase(float currentLevelPrice)
{
    ASSERT_TEXT(GetIsPurchasingNextLevel(UISimulationContext::Simulation),
                L"GetIsPurchasingNextLevel(UISimulationContext::Simulation)");
    const float progress = GetPurchaseProgress();
    if (progress < 1.0f)
    {
        // The level came from experience first: what the training had not used goes back, at the
        // level's price as it stood before the experience that made it (after it, the price has
        // fallen to nothing and the player would lose what was paid).
        if (IPlayer* pPlayer = GetCapitalShipOwnerPlayer(GetOwner()))
        {
            pPlayer->RefundPrice(GetOwner(), Price(currentLevelPrice, 0.0f, 0.0f), progress);
        }
    }
    // The next entry starts training now, with the full time ahead of it. Starting the timer on an
    // empty queue has no effect, as GetPurchaseProgress answers 0 then and the next purchase
    // starts it again.
    m_QueuedPurchasedLevels = std::max(0, m_QueuedPurchasedLevels - 1);
    m_PurchaseNextLevelTimer.Start();
}

// The first failed test decides both the answer and the message: maximum level, then the ship's
// level, then unspent points. The ability's level and the points are read for the given context,
// while the ship's level is the current one.
CanIncreaseAbilityLevelStatus::Enum
ICapitalShip::GetCanIncreaseAbilityLevelStatus(int abilityIndex, bool isMessageShown, UISimulationContext context) const
{
    const Entity* const pAbilityEntity = GetCapitalShipAbility(GetOwner(), abilityIndex);
    const IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
    ASSERT_TEXT(pAbility != nullptr, L"ability != NULL");
    // An empty slot is answered as if its ability were at its maximum, so callers treat it as one
    // that cannot be raised.
    if (pAbility == nullptr)
    {
        return CanIncreaseAbilityLevelStatus::ALREADY_MAX_LEVEL;
    }
    if (pAbility->IsMaxLevel(context))
    {
        if (isMessageShown)
        {
            RaiseCapitalShipRefusal(GetOwner(), GameEventType::AbilityUpgradeAlreadyMaxLevel,
                                    L"IDS_GAMEMESSAGE_ABILITYUPGRADEALREADYMAXLEVEL");
        }
        return CanIncreaseAbilityLevelStatus::ALREADY_MAX_LEVEL;
    }
    if (pAbility->GetRequiredExperienceLevelForNextLevel(context) > m_ExperienceLevel)
    {
        if (isMessageShown)
        {
            RaiseCapitalShipRefusal(GetOwner(), GameEventType::AbilityUpgradeRequiresHigherLevel,
                                    L"IDS_GAMEMESSAGE_ABILITYUPGRADEREQUIRESHIGHERLEVEL");
        }
        return CanIncreaseAbilityLevelStatus::REQUIRES_HIGHER_LEVEL;
    }
    if (GetUnspentAbilityPoints(context) <= 0)
    {
        if (isMessageShown)
        {
            RaiseCapitalShipRefusal(GetOwner(), GameEventType::AbilityUpgradeNoUnspentPoints,
                                    L"IDS_GAMEMESSAGE_ABILITYUPGRADENOUNSPENTPOINTS");
        }
        return CanIncreaseAbilityLevelStatus::NO_UNSPENT_POINTS;
    }
    return CanIncreaseAbilityLevelStatus::CAN_INCREASE;
}

// Tests again in the simulation context, since an order given earlier may no longer be valid when
// it arrives. Nothing is changed on refusal.
void ICapitalShip::IncreaseAbilityLevel(int abilityIndex)
{
    const bool canIncrease = GetCanIncreaseAbilityLevelStatus(abilityIndex, false, UISimulationContext::Simulation) ==
                             CanIncreaseAbilityLevelStatus::CAN_INCREASE;
    ASSERT_TEXT(canIncrease, L"GetCanIncreaseAbilityLevelStatus(abilityIndex, false, UISimulationContext::Simulation) "
                             L"== CanIncreaseAbilityLevelStatus::CAN_INCREASE");
    if (!canIncrease)
    {
        return;
    }
    Entity* const pAbilityEntity = GetCapitalShipAbility(GetOwner(), abilityIndex);
    pAbilityEntity->GetIAbilityPtr()->IncreaseLevel();
    // Paid after the ability has risen; the test above guarantees at least one point, so the count
    // ends at 0 or more.
    --m_UnspentAbilityPoints;
    ASSERT_TEXT(m_UnspentAbilityPoints >= 0, L"m_UnspentAbilityPoints >= 0");
    g_HUD.OnAbilityPointsChanged(*GetOwner());
    IPlayer* const pPlayer = GetCapitalShipOwnerPlayer(GetOwner());
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    if (pPlayer != nullptr && pEntitySystem != nullptr && pAbilityEntity->GetEntityDef() != nullptr)
    {
        // The statistic is kept by the definition's place in the manifest. A name that is not
        // found gives a negative index and is not counted.
        const int index = pEntitySystem->FindManifestIndex(pAbilityEntity->GetEntityDef()->GetName().GetText());
        if (index >= 0)
        {
            pPlayer->GetPlayerStats().AddAbilityLeveled(index);
        }
    }
}

// Spends one point per call. An ultimate ability that can be raised wins at once; otherwise the
// ability with the highest level does, so points gather in one ability before they spread.
void ICapitalShip::SpendAbilityPointAutomatically(bool turnsOnAutoCast)
{
    int chosenSlot = -1;
    int chosenLevel = 0;
    for (int slot = 0; slot < IAbilityContainer::GetNumAbilities(); ++slot)
    {
        const Entity* const pAbilityEntity = GetCapitalShipAbility(GetOwner(), slot);
        const IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
        if (pAbility == nullptr || GetCanIncreaseAbilityLevelStatus(slot, false, UISimulationContext::Simulation) !=
                                       CanIncreaseAbilityLevelStatus::CAN_INCREASE)
        {
            continue;
        }
        if (pAbility->GetDefinition().m_isUltimateAbility)
        {
            chosenSlot = slot;
            break;
        }
        const int level = pAbility->GetLevel(UISimulationContext::Simulation);
        // The test for an empty choice lets the first candidate in whatever its level; without it,
        // an ability below level 1 would never be taken. Ties go to the lower slot: levels of 1, 2
        // and 2 choose the second slot.
        if (chosenSlot < 0 || level > chosenLevel)
        {
            chosenSlot = slot;
            chosenLevel = level;
        }
    }
    if (chosenSlot < 0)
    {
        return;
    }
    IAbility* const pChosen = GetCapitalShipAbility(GetOwner(), chosenSlot)->GetIAbilityPtr();
    IncreaseAbilityLevel(chosenSlot);
    // Ability levels count from 0, so a level of 0 right after the increase means the ability has
    // just been learned. Auto-cast is therefore switched on once, and a player who turns it off
    // later is not overruled by further points.
    if (turnsOnAutoCast && pChosen->GetLevel(UISimulationContext::Simulation) == 0 && pChosen->IsAutoCastAvailable() &&
        !pChosen->IsAutoCastEnabled(UISimulationContext::Simulation))
    {
        pChosen->SetAutoCastEnabled(true);
    }
}

// Tests the level first, then level plus queue, then the money, so that the message names the
// nearest obstacle. A ship without an owner is refused silently.
bool ICapitalShip::CanPurchaseNextLevel(bool isMessageShown, UISimulationContext context) const
{
    const IPlayer* const pPlayer = GetCapitalShipOwnerPlayer(GetOwner());
    if (pPlayer == nullptr)
    {
        return false;
    }
    // Rounded down before the AI bonus is added: a modifier of 2.7 allows level 2, and a bonus is
    // counted from there.
    float cap = std::floor(pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipMaxTrainableLevel));
    const PlayerSystem* const pPlayers = GetCapitalShipPlayerSystem(GetOwner());
    // The setup has slots for normal players only, so the index is checked before GetSlot is
    // asked.
    if (pPlayer->IsPlayerAIControlled() && pPlayers != nullptr && pPlayer->GetIndex() >= 0 &&
        pPlayer->GetIndex() < PlayerSystem::NORMAL_PLAYER_COUNT)
    {
        cap += GetAICapitalShipLevelBonus(pPlayers->GetStartPlayerSetup().GetSlot(pPlayer->GetIndex()).aiDifficulty);
    }
    // The limit is applied while the cap is still a float, so a very large modifier is cut down
    // before it becomes an integer.
    const int levelCap = static_cast<int>(std::min(cap, static_cast<float>(MAX_NUM_EXPERIENCE_LEVELS - 1)));
    if (m_ExperienceLevel >= levelCap)
    {
        if (isMessageShown)
        {
            RaiseCapitalShipRefusal(GetOwner(), GameEventType::ShipUpgradeAlreadyMaxLevel,
                                    L"IDS_GAMEMESSAGE_SHIPUPGRADEALREADYMAXLEVEL");
        }
        return false;
    }
    // Queued levels count as reached. With a cap of 4, a ship at level 2 with two queued is
    // refused here, while a ship at level 4 is refused above with the other message.
    if (m_ExperienceLevel + GetQueuedPurchasedLevels(context) >= levelCap)
    {
        if (isMessageShown)
        {
            RaiseCapitalShipRefusal(GetOwner(), GameEventType::ShipUpgradeAlreadyQueuedMaxLevel,
                                    L"IDS_GAMEMESSAGE_SHIPUPGRADEALREADYQUEUEDMAXLEVEL");
        }
        return false;
    }
    return pPlayer->CanMakePurchase(Price(GetNextPurchasePrice(context), 0.0f, 0.0f), isMessageShown, context);
}

// Adds one paid level to the end of the queue, or takes the last one off and pays it back.
void ICapitalShip::ChangeQueuedPurchasedLevel(bool isIncrease)
{
    IPlayer* const pPlayer = GetCapitalShipOwnerPlayer(GetOwner());
    if (isIncrease)
    {
        const Price price(GetNextPurchasePrice(UISimulationContext::Simulation), 0.0f, 0.0f);
        const bool canPay =
            pPlayer != nullptr && pPlayer->CanMakePurchase(price, false, UISimulationContext::Simulation);
        ASSERT_TEXT(canPay, L"m_pThisEntity->GetIPlayerOwnedPtr()->GetPlayer()->GetIPlayerPtr()->CanMakePurchase("
                            L"purchasePrice, false, UISimulationContext::Simulation)");
        const bool hasRoom = m_ExperienceLevel + m_QueuedPurchasedLevels < MAX_NUM_EXPERIENCE_LEVELS - 1;
        ASSERT_TEXT(hasRoom, L"m_ExperienceLevel + m_QueuedPurchasedLevels < GameConstants::MAX_NUM_EXPERIENCE_LEVELS");
        // MakePurchase stands last in the condition, so nothing is paid unless the other tests
        // have passed, and the queue grows only after the payment has succeeded.
        if (!canPay || !hasRoom || !pPlayer->MakePurchase(price, ResourceChangeContext::LostToCapitalShipLevelPurchase))
        {
            return;
        }
        ++m_QueuedPurchasedLevels;
        // Only the first entry starts the timer. Restarting it for later ones would throw away the
        // training already done; they wait until CompleteQueuedPurchase starts it for them.
        if (m_QueuedPurchasedLevels == 1)
        {
            m_PurchaseNextLevelTimer.Start();
        }
        return;
    }
    if (m_QueuedPurchasedLevels <= 0)
    {
        return;
    }
    // The last entry is in training only when it is the sole one. With two or more queued it has
    // not begun, so a fraction of 0 is used and its price goes back whole.
    const float usedFraction = m_QueuedPurchasedLevels == 1 ? GetPurchaseProgress() : 0.0f;
    if (pPlayer != nullptr)
    {
        // The price is asked for before the queue shrinks, because GetLastQueuedPurchasePrice
        // finds the entry from the queue's length.
        pPlayer->RefundPrice(GetOwner(), Price(GetLastQueuedPurchasePrice(UISimulationContext::Simulation), 0.0f, 0.0f),
                             usedFraction);
    }
    --m_QueuedPurchasedLevels;
    ASSERT_TEXT(m_QueuedPurchasedLevels >= 0, L"m_QueuedPurchasedLevels >= 0");
}

float ICapitalShip::GetLevelPurchasePrice(int level) const
{
    const float price = GetCapitalShipLevelRow(level).upgradePriceForNextLevel;
    // Levels further on have no experience gathered towards them, so they cost their full price.
    if (level != m_ExperienceLevel)
    {
        return price;
    }
    // The experience already gathered towards the next level makes it cheaper.
    float progress = 0.0f;
    // Level 0 has no row before it, so its span starts at 0 points.
    if (m_ExperienceLevel == 0)
    {
        const float needed = GetCapitalShipLevelRow(0).experienceNeededForNextLevel;
        progress = needed > 0.0f ? m_ExperiencePoints / needed : 0.0f;
    }
    else
    {
        // With thresholds of 100 and 250, a ship at level 1 with 160 points has done 60 of 150, a
        // progress of 0.4, so a price of 1000 falls to 600.
        const float start = GetCapitalShipLevelRow(m_ExperienceLevel - 1).experienceNeededForNextLevel;
        const float span = GetCapitalShipLevelRow(m_ExperienceLevel).experienceNeededForNextLevel - start;
        progress = span > 0.0f ? (m_ExperiencePoints - start) / span : 0.0f;
    }
    // The clamp keeps the price between 0 and the full price, even with points beyond the
    // threshold.
    return price * (1.0f - std::clamp(progress, 0.0f, 1.0f));
}

float ICapitalShip::GetNextPurchasePrice(UISimulationContext context) const
{
    // Prices the level after those already queued: a ship at level 2 with one queued pays for the
    // step from 3 to 4, without any discount for experience.
    return GetLevelPurchasePrice(m_ExperienceLevel + GetQueuedPurchasedLevels(context));
}

float ICapitalShip::GetLastQueuedPurchasePrice(UISimulationContext context) const
{
    // Steps back to the last entry paid for. With an empty queue the result is the price for the
    // current level.
    return GetLevelPurchasePrice(m_ExperienceLevel + std::max(GetQueuedPurchasedLevels(context) - 1, 0));
}

// Share of the training time that the front entry has used, from 0 to 1. An empty queue answers 0
// whatever the timer holds.
float ICapitalShip::GetPurchaseProgress() const
{
    if (m_QueuedPurchasedLevels <= 0)
    {
        return 0.0f;
    }
    // Placeholder: the developer option that makes purchases instant answers 1 here, with the debug menu.
    const float time = g_GameplayConstantsSystem.GetCapitalShipData().purchaseNextLevelTime;
    // Without a training time a purchase is complete at once; this also avoids dividing by 0.
    if (time <= 0.0f)
    {
        return 1.0f;
    }
    return std::min(m_PurchaseNextLevelTimer.GetElapsedTime() / time, 1.0f);
}

// Strictly highest: an equal level elsewhere in the list answers false. Null entries, the ship
// itself and entities that are not capital ships are passed over, so an empty list answers true.
bool ICapitalShip::IsHighestLevelInList(const Entity* const* ships, int count) const
{
    for (int i = 0; i < count; ++i)
    {
        const Entity* const pOther = ships[i];
        if (pOther == nullptr || pOther == GetOwner() || pOther->GetICapitalShipPtr() == nullptr)
        {
            continue;
        }
        if (pOther->GetICapitalShipPtr()->GetExperienceLevel() >= m_ExperienceLevel)
        {
            return false;
        }
    }
    return true;
}

// Meant to run once for a new ship, since each call adds another ability point. The owner is set
// first because gaining it sets up the ship's combat parts, and the filling below relies on their
// maxima.
void ICapitalShip::InitializeBuiltShip(int ownerPlayerIndex)
{
    if (IPlayerOwned* pOwned = GetOwner()->GetIPlayerOwnedPtr())
    {
        // The second argument is true when the ship had no owner until now. It is worked out
        // before the call changes the index.
        pOwned->SetPlayerIndex(ownerPlayerIndex, pOwned->GetPlayerIndex() == -1);
    }
    // Hull and shields start full: the ship's combat set-up fills them as it gains its first owner.
    if (IDamage* pDamage = GetOwner()->GetIDamagePtr())
    {
        pDamage->RestoreHullAndShields();
    }
    if (IAntiMatterPool* pAntiMatter = GetOwner()->GetIAntiMatterPoolPtr())
    {
        // Adds exactly what is missing, so a pool that is already full gets 0.
        pAntiMatter->AddAntiMatter(pAntiMatter->GetMaxAntiMatter() - pAntiMatter->GetCurrentAntiMatter());
    }
    m_ExperienceLevel = std::max(m_ExperienceLevel, 0);
    // Gives the ship a point to spend before it has gained any level.
    m_UnspentAbilityPoints += 1;
    // The abilities came with the entity, and the attacker, the weapon banks and the mesh were set
    // up when the ship gained its first owner.
}

void ICapitalShip::PeriodicUpdate()
{
    if (IScuttle* const pScuttle = GetOwner()->GetIScuttlePtr())
    {
        pScuttle->UpdateScuttle();
    }
    // Research finished since the last update may call for another hull.
    if (IChangeMesh<10>* pChangeMesh = GetOwner()->GetIChangeMeshCapitalShipPtr())
    {
        pChangeMesh->UpdateMesh(*GetOwner());
    }
    // At most one level per call. The level-up restarts the timer, so a second queued level needs
    // its own full training time. The test against the top level keeps SetExperienceLevel from
    // being asked for a level that does not exist.
    if (m_QueuedPurchasedLevels > 0 && GetPurchaseProgress() >= 1.0f &&
        m_ExperienceLevel < MAX_NUM_EXPERIENCE_LEVELS - 1)
    {
        SetExperienceLevel(m_ExperienceLevel + 1, true);
    }
}

// The values are read first and judged together. At the top level, for example, the queue has to
// be empty; anything else marks the archive as failed.
void ICapitalShip::Load(Archive& archive)
{
    archive.ReadFloat(L"ExperiencePoints", m_ExperiencePoints);
    archive.ReadInt(L"ExperienceLevel", m_ExperienceLevel);
    archive.ReadInt(L"UnspentAbilityPoints", m_UnspentAbilityPoints);
    archive.ReadInt(L"QueuedPurchasedLevels", m_QueuedPurchasedLevels);
    archive.ReadBlock(L"PurchaseNextLevelTimer", m_PurchaseNextLevelTimer);
    archive.ReadBool(L"m_isKing", m_IsKing);
    archive.ReadBool(L"m_IsAutoSpendAbilityPointsEnabled", m_IsAutoSpendAbilityPointsEnabled);
    // A save from elsewhere may hold anything: keep the level and the queue inside what a ship can reach.
    if (m_ExperienceLevel < 0 || m_ExperienceLevel >= MAX_NUM_EXPERIENCE_LEVELS || m_QueuedPurchasedLevels < 0 ||
        m_ExperienceLevel + m_QueuedPurchasedLevels >= MAX_NUM_EXPERIENCE_LEVELS || m_UnspentAbilityPoints < 0)
    {
        archive.SetFailed();
    }
}

void ICapitalShip::Save(Archive& archive) const
{
    archive.WriteFloat(L"ExperiencePoints", m_ExperiencePoints);
    archive.WriteInt(L"ExperienceLevel", m_ExperienceLevel);
    archive.WriteInt(L"UnspentAbilityPoints", m_UnspentAbilityPoints);
    archive.WriteInt(L"QueuedPurchasedLevels", m_QueuedPurchasedLevels);
    archive.WriteBlock(L"PurchaseNextLevelTimer", m_PurchaseNextLevelTimer);
    archive.WriteBool(L"m_isKing", m_IsKing);
    archive.WriteBool(L"m_IsAutoSpendAbilityPointsEnabled", m_IsAutoSpendAbilityPointsEnabled);
}

// Covers the same fields as Save, so machines that differ in any of them can be told apart. A new
// saved field belongs in both, and in PrintCheckSum.
CheckSum ICapitalShip::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromFloat(m_ExperiencePoints);
    sum += CheckSum(m_ExperienceLevel);
    sum += CheckSum(m_UnspentAbilityPoints);
    sum += CheckSum(m_QueuedPurchasedLevels);
    sum += CheckSum::FromTimer(m_PurchaseNextLevelTimer);
    sum += CheckSum::FromBool(m_IsKing);
    sum += CheckSum::FromBool(m_IsAutoSpendAbilityPointsEnabled);
    return sum;
}

// Prints the terms of GetCheckSum one by one, so two logs show which field differs. The points and
// the timer appear as their checksum values, not as readable amounts.
void ICapitalShip::PrintCheckSum(File& file) const
{
    file.Printf(L"ExP:%d ExL:%d UAP:%d QPL:%d PNLT:%d IK:%d IASAP:%d\n",
                CheckSum::FromFloat(m_ExperiencePoints).GetValue(), m_ExperienceLevel, m_UnspentAbilityPoints,
                m_QueuedPurchasedLevels, CheckSum::FromTimer(m_PurchaseNextLevelTimer).GetValue(), m_IsKing ? 1 : 0,
                m_IsAutoSpendAbilityPointsEnabled ? 1 : 0);
}

} // namespace Yarv
