#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Kt/Render/Effect/ExplosionEffectDef.h"

namespace Yarv
{

class Archive;
class Entity;

// What a sub-explosion shows and plays. The simulation only says what happens; a game with a window
// installs a presenter, a headless game has none and stays silent. A presenter draws whatever chance
// it needs (a surface point) from the presentation's random stream and never changes simulation
// state.
class ExplosionPresenter
{
public:
    virtual ~ExplosionPresenter() = default;

    // A one-shot particle burst attached to the entity, kept even where no camera sees it.
    virtual void PlayExplosionParticles(Entity& owner, const wchar_t* particleSystemName,
                                        SubExplosionLocation::Enum location) = 0;
    virtual void ShakeCamera(Entity& owner, float maxSize, float strength, float duration) = 0;
    // An empty name plays nothing.
    virtual void PlaySoundAtEntity(Entity& owner, const wchar_t* soundID) = 0;
};

namespace ExplosionPresentation
{

// Null (the default) for a headless game.
void SetPresenter(ExplosionPresenter* pPresenter);
ExplosionPresenter* GetPresenter();

} // namespace ExplosionPresentation

// The death explosion of one entity. The definition is chosen once, when the entity is created, from
// the simulation's random stream; the explosion then runs in the entity's death update, tick by tick,
// and is saved and summed with its entity. Its sub-explosions only reach the presenter.
//
// An explosion without a definition (a missing or empty group) fires nothing, never ends and keeps
// the mesh visible: the entity must not wait for it (IDamage releases such an entity at once).
class ExplosionEffect
{
public:
    ExplosionEffect() = default;
    virtual ~ExplosionEffect() = default;
    ExplosionEffect(const ExplosionEffect&) = delete;
    ExplosionEffect& operator=(const ExplosionEffect&) = delete;

    // Once, at the entity's creation: binds the group and the owner and picks the definition.
    void SetUp(const ExplosionEffectDefGroupRef* pGroupRef, Entity* pOwner);
    // At death with death effects.
    void Start();
    // Advances by dt seconds and fires the sub-explosions whose play time falls in [elapsed,
    // elapsed + dt); true in the one update whose interval holds the total play time.
    bool Update(float dt);

    bool IsStarted() const { return m_IsStarted; }
    bool IsFinished() const;
    bool IsMeshVisible() const;
    // Null when there is none; looked up through the reference each time (a reload may change it).
    ExplosionEffectDef* GetCurrentDefinition() const;
    int GetDefinitionIndex() const { return m_DefinitionIndex; }
    float GetTotalTimeElapsed() const { return m_TotalTimeElapsed; }
    CheckSum GetCheckSumValue() const;

    // "defIndex", "isStarted", "totalTimeElapsed".
    void Load(Archive& archive);
    void Save(Archive& archive) const;

private:
    void Trigger(ExplosionEffectDef::SubExplosionDef& subExplosion) const;

    Entity* m_pOwner = nullptr;
    const ExplosionEffectDefGroupRef* m_pGroupRef = nullptr;
    int m_DefinitionIndex = -1;
    bool m_IsStarted = false;
    float m_TotalTimeElapsed = 0.0f;
};

} // namespace Yarv
