#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Support/WeaponEffects.h"

namespace Yarv
{

class ExplosionEffectSystem;

// What a sub-explosion shows: only a sound (with its shake), or a particle burst as well. Written by
// name; -1 is none.
namespace SubExplosionType
{

enum Enum
{
    Invalid = -1,
    Sound,
    Effect,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace SubExplosionType

// Where a particle burst sits on its entity: at the centre, or at a random point of the mesh's
// surface (the point is chosen by the presentation, never by the simulation).
namespace SubExplosionLocation
{

enum Enum
{
    Invalid = -1,
    Center,
    Surface,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace SubExplosionLocation

// One alternative of an explosion group: when, after the explosion started, each sub-explosion fires,
// when the entity's mesh disappears, and when the whole explosion has played (the entity is then
// released). Read-only data: saving a definition is a fault.
class ExplosionEffectDef final : public Archivable
{
public:
    static constexpr int MAX_SUB_EXPLOSIONS = 12;

    class SubExplosionDef final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        SubExplosionType::Enum type = SubExplosionType::Invalid;
        // Seconds after the explosion's start.
        float playTime = 0.0f;
        // Read for Effect sub-explosions only.
        SubExplosionLocation::Enum location = SubExplosionLocation::Center;
        // The particle definition's name; read for Effect sub-explosions only.
        FixedString<256> particleSystemName;
        // Played one per sub-explosion, in turn ("soundCount", "sound"). The turn is presentation state.
        WeaponEffectsDef::SoundList explosionSounds;
        // A shake is asked for when the maximum size is above 0 and the strength is not 0; the
        // duration in seconds.
        float cameraShakeMaxSize = 0.0f;
        float cameraShakeStrength = 0.0f;
        float cameraShakeDuration = 0.0f;
    };

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Seconds from the start until the explosion has played.
    float totalPlayTime = 0.0f;
    // Seconds from the start until the entity's mesh is no longer drawn.
    float makeMeshInvisibleTime = 0.0f;
    // In file order; a longer list is reported and cut to the first twelve.
    FixedVector<SubExplosionDef, MAX_SUB_EXPLOSIONS> subExplosions;
};

// A named set of alternative explosions; each explosion of the group plays one of them.
class ExplosionEffectDefGroup final : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<256> groupName;
    DynamicVector<ExplosionEffectDef, 1> definitions;
};

// An entity definition's "ExplosionName": the group's name, one line, and the group it names, looked
// up again whenever the explosion data was cleared (a reload) since the last look.
class ExplosionEffectDefGroupRef final : public SingleLineArchivable
{
public:
    void Read(const wchar_t* label, Archive& archive) override;
    void Write(const wchar_t* label, Archive& archive) const override;

    // The group from the system, or null. A name the loaded data lacks is reported at every look
    // (the next look tries again). An empty name (an entity without an explosion) and a system that
    // was never loaded (a tool or a test without the game's data) answer null silently.
    ExplosionEffectDefGroup* Get(ExplosionEffectSystem& system) const;
    ExplosionEffectDefGroup* Get() const;

    FixedString<256> groupName;

private:
    mutable ExplosionEffectDefGroup* m_pCachedGroup = nullptr;
    mutable int m_CachedGeneration = -1;
};

} // namespace Yarv
