/*
 * Connects the engine's sound and music systems to the running game, and plays sounds at places in
 * the galaxy. Start-up registers three file-level objects, through which those systems and the
 * explosion presentation call back into the game; shutdown withdraws them. Each position to be
 * played is first turned into the main camera's frame, with the camera at the origin, so its
 * length is the distance to the listener. An entity's lasting sound is driven by repeated update
 * calls that start, move or stop it. The music callbacks read the camera, the players and the
 * orbit bodies to weigh the forces at a place.
 */
#include "Kt/Sound/GameSound.h"

#include "Engine/Core/Core.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICannonShell.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Sound/EntitySound.h"
#include "Kt/Sound/MusicSystem.h"
#include "Kt/Window/Support/HUD.h"

#include <algorithm>

namespace Yarv
{

namespace
{

// A galaxy counts only once it has started up. The order of the two tests matters, as the galaxy
// is fetched only after the game says it has one.
bool HasGalaxy()
{
    return g_Game.HasGalaxy() && g_Game.GetGalaxy().IsStartedUp();
}

// Lets the sound system ask about the game's state; without a started galaxy the game counts as
// not paused and no positions are updated.
class Hooks : public SoundSystemHooks
{
public:
    bool IsGamePaused() const override { return HasGalaxy() && g_Game.IsPaused(); }
    void UpdateSoundPositions() override
    {
        // The work is skipped when nothing is drawn and the audio is silent, since nobody could
        // notice the result.
        if (HasGalaxy() && GameSound::IsAnyoneListening())
        {
            g_Game.GetGalaxy().GetCombatSystems().soundPositions.Update(g_TimeSystem.GetUpdateCount());
        }
    }
};

// Answers the music system's questions about the game. Without a started galaxy the answers are
// neutral ones, such as -1 for a player or null for a place.
class Environment : public MusicEnvironment
{
public:
    double GetGameTime() const override { return g_TimeSystem.GetGameSeconds(); }
    int GetActivePlayerIndex() const override
    {
        return HasGalaxy() ? g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex() : -1;
    }
    void GetRaceList(int playerIndex, RaceList list, std::vector<std::wstring>& names) const override
    {
        // Cleared ahead of the early returns, so a caller never sees names left from an earlier
        // call; an unknown player yields an empty list.
        names.clear();
        if (!HasGalaxy() || playerIndex < 0)
        {
            return;
        }
        const Entity* pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetAnyPlayer(playerIndex);
        const IPlayer* pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        if (pIPlayer == nullptr)
        {
            return;
        }
        const PlayerDataDef::MusicThemeData& music = pIPlayer->GetDef().data.musicThemeData;
        // Any list other than themes and scare themes falls through to the announcements.
        const DynamicVector<std::wstring, 1>& source = list == RaceList::Themes        ? music.musicThemes
                                                       : list == RaceList::ScareThemes ? music.scareThemes
                                                                                       : music.announcements;
        for (int i = 0; i < source.Size(); ++i)
        {
            names.push_back(source[i]);
        }
    }
    // The gravity well at the camera's focus while the camera is near it, close enough and the
    // active player sees it; deep space otherwise.
    const Entity* GetLocation() const override
    {
        if (!HasGalaxy())
        {
            return nullptr;
        }
        const Galaxy& galaxy = g_Game.GetGalaxy();
        const Entity* pBody = g_UserInterface.GetReferenceOrbitBody();
        // The body is tested for null first because the later tests use it, and an active player
        // must exist before visibility is asked on that player's behalf.
        if (pBody == nullptr || !g_UserInterface.IsCameraNearOrbitBody(pBody) ||
            galaxy.GetPlayerSystem().GetActivePlayer() == nullptr ||
            !galaxy.GetSensorSystem().IsEntityVisibleToActivePlayer(*pBody))
        {
            return nullptr;
        }
        const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
        const float distance =
            GalaxyPosition::DifferenceBySector(camera.GetPosition(), ISpatial::GetEntityPosition(pBody)).GetLength();
        // The bound is exclusive: at exactly 200000 the camera is already in deep space.
        return distance < MAX_LOCATION_DISTANCE ? pBody : nullptr;
    }
    bool IsGameOverShown(bool& hasWon) const override { return g_HUD.IsGameOverShown(hasWon); }
    int GetFollowedCannonShellOwner() const override
    {
        // Gives the owner only while the camera follows a cannon shell; following anything else,
        // or nothing, gives -1.
        const Entity* pFollowed = GetFollowedEntity();
        return pFollowed != nullptr && pFollowed->GetICannonShellPtr() != nullptr
                   ? IPlayerOwned::GetEntityPlayerOwnerIndex(pFollowed)
                   : -1;
    }
    float GetCameraZoomDistance() const override
    {
        return HasGalaxy() ? g_CameraSystem.GetMainCameraController().GetDistanceToTarget() : 20000.0f;
    }
    float GetCameraZoomSpeed() const override
    {
        return HasGalaxy() ? g_CameraSystem.GetMainCameraController().GetZoomSpeed() : 0.0f;
    }
    void ComputeLocationTargets(const Entity& location, MusicLocationScore& score) const override
    {
        // The score is both input and output. Its scarePlayer is passed to the scoring before the
        // result replaces the whole struct, so the caller must have set that field beforehand.
        score = MusicSystem::ScoreLocation(CountLocation(location), score.scarePlayer);
    }

private:
    static constexpr float MAX_LOCATION_DISTANCE = 200000.0f;

    static const Entity* GetFollowedEntity()
    {
        return HasGalaxy() ? g_CameraSystem.GetMainCameraController().GetZoomTarget() : nullptr;
    }

    // How much of the fleet an entity stands for: its supply slots (twice a tactical module's).
    static float GetSupplyWeight(const EntityList& entities)
    {
        // A frigate of 5 slots, a tactical module of 3 and one squad give 5 + 6 + 2 = 13. The
        // tests form one chain, so an entity is counted once, by the first interface that matches.
        float weight = 0.0f;
        for (auto it = entities.Begin(); it != entities.End(); ++it)
        {
            const Entity* pEntity = *it;
            if (const IFrigate* pFrigate = pEntity->GetIFrigatePtr())
            {
                weight += pFrigate->GetDefinition().slotCount;
            }
            else if (const ICapitalShip* pCapitalShip = pEntity->GetICapitalShipPtr())
            {
                weight += pCapitalShip->GetDefinition().slotCount;
            }
            else if (const IPlanetModule* pModule = pEntity->GetIPlanetModulePtr())
            {
                const IPlanetModuleDefinition& definition = pModule->GetDefinition();
                // Modules of any other slot type add nothing, however many slots they take.
                weight += definition.planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical
                              ? 2.0f * definition.planetUpgradeSlotCount
                              : 0.0f;
            }
            else if (pEntity->GetISquadPtr() != nullptr)
            {
                // A squad has a flat weight, whatever its size.
                weight += 2.0f;
            }
        }
        return weight;
    }

    static MusicLocationCounts CountLocation(const Entity& location)
    {
        // These untouched defaults are the answer when the place is not an orbit body, there is no
        // active player, or that player has no record of the place.
        MusicLocationCounts counts;
        const IOrbitBody* pBody = location.GetIOrbitBodyPtr();
        const PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
        const int activeIndex = players.GetActivePlayerIndex();
        const Entity* pActive = players.GetActivePlayer();
        const PlayerOrbitBodyInfo* pInfo = pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(activeIndex) : nullptr;
        if (pInfo == nullptr || pActive == nullptr || pActive->GetIPlayerPtr() == nullptr)
        {
            return counts;
        }
        const IPlayer& player = *pActive->GetIPlayerPtr();
        counts.ownSupply = GetSupplyWeight(pInfo->GetOwnedChildren());
        counts.friendlySupply = GetSupplyWeight(pInfo->GetAttackableFriendlyChildren());
        counts.enemySupply = GetSupplyWeight(pInfo->GetAttackableEnemyChildren());
        const PlayerEconomyShipSlots& slots = player.GetShipSlots();
        // Taken from the player as a whole, unlike the three supplies above, which cover this
        // place alone.
        counts.supplySlotsUsedByShips = slots.supplySlotsUsedByFrigates + slots.supplySlotsUsedByCapitalShips;
        counts.isOwnedByActivePlayer = IPlayerOwned::GetEntityPlayerOwnerIndex(&location) == activeIndex;
        counts.activePlayerPlanetCount = player.GetOwnedPlanets().Size();
        counts.fighterZoom = GetFighterZoom(location);
        counts.strongestEnemy = GetStrongestEnemy(location, activeIndex);
        counts.passingFraction = GetPassingFraction(pInfo->GetAttackableEnemyChildren());
        counts.weaponEffectCount = g_EffectSystem.GetLiveWeaponEffectCount();
        const EntityList& friends = pInfo->GetAttackableFriendlyChildren();
        // The flag is part of the loop condition, so the search ends at the first friend found
        // damaged.
        for (auto it = friends.Begin(); it != friends.End() && !counts.isFriendlyDamagedRecently; ++it)
        {
            const IDamage* pDamage = (*it)->GetIDamagePtr();
            counts.isFriendlyDamagedRecently = pDamage != nullptr && pDamage->WasDamagedRecently();
        }
        return counts;
    }

    // 1 while the camera follows a fighter or squad of the place from 200 or nearer, down to 0 at 2000.
    static float GetFighterZoom(const Entity& location)
    {
        const Entity* pFollowed = GetFollowedEntity();
        // Following a fighter at another place does not count here, so the followed entity's own
        // orbit body is compared with the location.
        if (pFollowed == nullptr || (pFollowed->GetIFighterPtr() == nullptr && pFollowed->GetISquadPtr() == nullptr) ||
            IChild::GetEntityOrbitBody(pFollowed) != &location)
        {
            return 0.0f;
        }
        const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
        const float distance =
            GalaxyPosition::DifferenceBySector(camera.GetPosition(), ISpatial::GetEntityPosition(pFollowed))
                .GetLength();
        // At 1100 this gives 1 - 900 / 1800 = 0.5. Nearer than 200 the maximum holds the
        // difference at 0, so the result never rises above 1.
        return distance < 2000.0f ? 1.0f - std::max(distance - 200.0f, 0.0f) / 1800.0f : 0.0f;
    }

    // The player not at peace with the active one (by its own view) with the most supply at the
    // place; the first on a tie, -1 when none has any.
    static int GetStrongestEnemy(const Entity& location, int activeIndex)
    {
        const PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
        // Used below without a null test: the caller, CountLocation, has already returned if the
        // location is not an orbit body.
        const IOrbitBody* pBody = location.GetIOrbitBodyPtr();
        int strongest = -1;
        float strongestWeight = 0.0f;
        for (int index = 0; index < players.GetPlayerCount(); ++index)
        {
            // The active player is turned into null here and then skipped by the test below,
            // together with indices that have no player.
            const Entity* pPlayer = index != activeIndex ? players.GetAnyPlayer(index) : nullptr;
            const IPlayer* pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
            const PlayerOrbitBodyInfo* pInfo = pBody->GetPlayerOrbitBodyInfo(index);
            if (pIPlayer == nullptr || pInfo == nullptr || pIPlayer->IsAtPeaceWith(activeIndex))
            {
                continue;
            }
            const float weight = GetSupplyWeight(pInfo->GetOwnedChildren());
            // Starting from zero with a strict comparison keeps the lower index on a tie and
            // leaves -1 when every candidate weighs nothing.
            if (weight > strongestWeight)
            {
                strongest = index;
                strongestWeight = weight;
            }
        }
        return strongest;
    }

    // Of the enemies whose order targets an entity, where both lie in gravity wells: the share whose
    // target is in another well. Enemies passing through lower the danger.
    static float GetPassingFraction(const EntityList& enemies)
    {
        int here = 0;
        int elsewhere = 0;
        for (auto it = enemies.Begin(); it != enemies.End(); ++it)
        {
            const IOrder* pOrder = (*it)->GetIOrderPtr();
            const IOrder::OrderSegment* pSegment = pOrder != nullptr ? pOrder->GetCurrentOrderSegment() : nullptr;
            const Entity* pTarget = pSegment != nullptr ? pSegment->m_target : nullptr;
            const Entity* pUnitBody = IChild::GetEntityOrbitBody(*it);
            const Entity* pTargetBody = pTarget != nullptr ? IChild::GetEntityOrbitBody(pTarget) : nullptr;
            // Enemies without an order, a target or a well on either side enter neither count, so
            // idle ones do not dilute the share.
            if (pUnitBody == nullptr || pTargetBody == nullptr)
            {
                continue;
            }
            here += pTargetBody == pUnitBody ? 1 : 0;
            elsewhere += pTargetBody != pUnitBody ? 1 : 0;
        }
        // Three enemies with targets here and one with a target elsewhere give 1 / 4 = 0.25. With
        // nobody counted the answer is 0, which also avoids dividing by zero.
        return here + elsewhere > 0 ? static_cast<float>(elsewhere) / static_cast<float>(here + elsewhere) : 0.0f;
    }
};

// Serves games without a presenter of their own: particles and camera shake are dropped, and only
// the sound is passed on.
class ExplosionSounds : public ExplosionPresenter
{
public:
    void PlayExplosionParticles(Entity&, const wchar_t*, SubExplosionLocation::Enum) override {}
    void ShakeCamera(Entity&, float, float, float) override {}
    void PlaySoundAtEntity(Entity& owner, const wchar_t* soundID) override
    {
        GameSound::PlaySoundAtEntity(owner, soundID);
    }
};

// The systems are given plain pointers to these objects, so they have static storage and stay
// valid between start-up and shutdown.
Hooks s_Hooks;
Environment s_Environment;
ExplosionSounds s_ExplosionSounds;

} // namespace

// Call this after any other explosion presenter has been installed, because one that is already
// there is kept.
void GameSound::StartUp()
{
    g_SoundSystem.SetHooks(&s_Hooks);
    g_MusicSystem.SetEnvironment(&s_Environment);
    // A game with a window has installed its own presenter by now (bursts, shake and sound); any
    // other game's explosions only play their sounds.
    if (ExplosionPresentation::GetPresenter() == nullptr)
    {
        ExplosionPresentation::SetPresenter(&s_ExplosionSounds);
    }
}

void GameSound::ShutDown()
{
    // Only the presenter installed here is removed; one that belongs to somebody else stays in
    // place.
    if (ExplosionPresentation::GetPresenter() == &s_ExplosionSounds)
    {
        ExplosionPresentation::SetPresenter(nullptr);
    }
    // The contexts are cleared while the environment is still set, so the music system has no
    // contexts left when it loses its source of answers.
    g_MusicSystem.ClearContexts();
    g_MusicSystem.SetEnvironment(nullptr);
    g_SoundSystem.SetHooks(nullptr);
}

bool GameSound::IsAnyoneListening()
{
    // Drawing alone is enough, even with silent audio.
    return g_Core.IsDrawing() || !g_AudioSystem.IsSilent();
}

// Fails when the main camera is disabled, leaving the result untouched, or when the computed
// vector is not finite. In the second case the result has been written, so callers must check the
// return value before using it.
bool GameSound::ToListenerFrame(const GalaxyPosition& position, Vector3& result)
{
    if (!g_CameraSystem.IsCameraEnabled(CameraID::MainView))
    {
        return false;
    }
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    // The camera's rotation has its axes as rows; its inverse takes a galaxy direction into them.
    result = GalaxyPosition::Difference(camera.GetPosition(), position) * camera.GetInverseRotation();
    return result.IsFinite();
}

bool GameSound::EntitySoundPosition(const Entity& entity, Vector3& result)
{
    return ToListenerFrame(ISpatial::GetEntityPosition(&entity), result);
}

// Plays once from where the entity is now; nothing here moves the sound afterwards if the entity
// or the camera moves. A missing name or a position that cannot be computed means no sound,
// without an error.
void GameSound::PlaySoundAtEntity(const Entity& entity, const wchar_t* name)
{
    Vector3 position;
    if (name == nullptr || name[0] == 0 || !EntitySoundPosition(entity, position))
    {
        return;
    }
    g_SoundSystem.PlaySound3D(name, position);
}

// The same for a place that needs no entity.
void GameSound::PlaySoundAtPosition(const GalaxyPosition& position, const wchar_t* name)
{
    Vector3 listenerPosition;
    if (name == nullptr || name[0] == 0 || !ToListenerFrame(position, listenerPosition))
    {
        return;
    }
    g_SoundSystem.PlaySound3D(name, listenerPosition);
}

// Needs calling again and again while the sound should be heard. The position is relative to the
// camera, so even an entity that stands still needs updates when the camera moves. The same call
// starts the sound again once it comes back within its threshold.
void GameSound::UpdateEntitySound(const Entity& entity, EntitySound& sound)
{
    if (!sound.HasName())
    {
        return;
    }
    Sound3D& instance = sound.GetSound();
    // Both tests are needed, as a sound that has ended may still hold its channel.
    const bool isPlaying = sound.HasChannel() && instance.IsPlaying();
    // The entry is found afresh at each start: reloaded sound data replaces the old entries.
    SoundData* pData = isPlaying ? instance.GetSoundData() : g_SoundSystem.FindSoundData(sound.GetName());
    Vector3 position;
    // The order matters: the entry must exist before it is questioned, and the position must be
    // filled in before its length is compared with the threshold.
    if (pData == nullptr || !pData->Is3D() || !EntitySoundPosition(entity, position) ||
        !pData->IsWithinThreshold(position.GetLength()))
    {
        if (sound.HasChannel())
        {
            // Stops at once, without the fade that StopEntitySound uses.
            g_SoundSystem.StopSound(instance);
        }
        return;
    }
    if (isPlaying)
    {
        instance.SetPosition(position);
        return;
    }
    if (sound.HasChannel())
    {
        // Its channel has ended (a sound that does not loop): it starts again.
        g_SoundSystem.StopSound(instance);
    }
    // Entry and position are set before the start, so the sound begins at the right place instead
    // of at an old one.
    instance.SetSoundData(pData);
    instance.SetPosition(position);
    g_SoundSystem.StartSound(instance);
}

void GameSound::StopEntitySound(EntitySound& sound)
{
    if (sound.HasChannel())
    {
        // The instance must outlive the fade: destroying the EntitySound meanwhile stops the sound
        // outright.
        g_SoundSystem.StopSoundWithFadeOut(sound.GetSound());
    }
}

} // namespace Yarv
