#include "Kt/Sound/GameSound.h"

#include "Engine/Sound/SoundSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Kt/Sound/MusicSystem.h"

namespace Yarv
{

namespace
{

bool HasGalaxy()
{
    return g_Game.HasGalaxy() && g_Game.GetGalaxy().IsStartedUp();
}

class Hooks : public SoundSystemHooks
{
public:
    bool IsGamePaused() const override { return HasGalaxy() && g_Game.IsPaused(); }
    void UpdateSoundPositions() override
    {
        if (HasGalaxy())
        {
            g_Game.GetGalaxy().GetCombatSystems().soundPositions.Update(g_TimeSystem.GetUpdateCount());
        }
    }
};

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
        const DynamicVector<std::wstring, 1>& source = list == RaceList::Themes        ? music.musicThemes
                                                       : list == RaceList::ScareThemes ? music.scareThemes
                                                                                       : music.announcements;
        for (int i = 0; i < source.Size(); ++i)
        {
            names.push_back(source[i]);
        }
    }
    // Placeholder: the orbit body nearest the camera's focus (and the battle around it) comes with
    // the in-game user interface's camera queries; until then the music hears deep space.
    const Entity* GetLocation() const override { return nullptr; }
    bool IsGameOverShown(bool& hasWon) const override
    {
        hasWon = false;
        return false;
    }
    int GetFollowedCannonShellOwner() const override { return -1; }
    float GetCameraZoomDistance() const override { return 20000.0f; }
    float GetCameraZoomSpeed() const override { return 0.0f; }
    void ComputeLocationTargets(const Entity&, float& action, float& emotion, int& scarePlayer) const override
    {
        action = 0.0f;
        emotion = -0.1f;
        scarePlayer = -1;
    }
};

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

Hooks s_Hooks;
Environment s_Environment;
ExplosionSounds s_ExplosionSounds;

} // namespace

void GameSound::StartUp()
{
    g_SoundSystem.SetHooks(&s_Hooks);
    g_MusicSystem.SetEnvironment(&s_Environment);
    // Placeholder: the particles and the camera shake of explosions join this presenter, with the
    // effects.
    if (ExplosionPresentation::GetPresenter() == nullptr)
    {
        ExplosionPresentation::SetPresenter(&s_ExplosionSounds);
    }
}

void GameSound::ShutDown()
{
    if (ExplosionPresentation::GetPresenter() == &s_ExplosionSounds)
    {
        ExplosionPresentation::SetPresenter(nullptr);
    }
    g_MusicSystem.ClearContexts();
    g_MusicSystem.SetEnvironment(nullptr);
    g_SoundSystem.SetHooks(nullptr);
}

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

void GameSound::PlaySoundAtEntity(const Entity& entity, const wchar_t* name)
{
    Vector3 position;
    if (name == nullptr || name[0] == 0 || !EntitySoundPosition(entity, position))
    {
        return;
    }
    g_SoundSystem.PlaySound3D(name, position);
}

} // namespace Yarv
