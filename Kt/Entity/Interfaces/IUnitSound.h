#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/UnitSoundType.h"

namespace Yarv
{

// The sounds a unit of the type may speak at each moment, up to six each; one is picked at random
// when the moment comes.
class IUnitSoundDefinition : public Archivable
{
public:
    static constexpr int MAX_SOUNDS = 6;
    static constexpr int TEXT_SIZE = 256;
    using SoundsVector = FixedVector<FixedString<TEXT_SIZE>, MAX_SOUNDS>;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    const SoundsVector& GetSounds(UnitSoundType::Enum type) const { return m_Sounds[type]; }

    FixedArray<SoundsVector, UnitSoundType::Count> m_Sounds;
};

// The unit sound part of an entity: the voice it speaks for the local player when it is selected,
// ordered, built or starts a jump. One of the moment's sounds is picked from the presentation's
// random stream, never the same one twice in a row; nothing here touches simulation state.
class IUnitSound : public EntityInterface
{
public:
    IUnitSound(Entity* pOwner, const IUnitSoundDefinition* pDefinition)
        : EntityInterface(pOwner), m_pDefinition(pDefinition)
    {
    }

    // Presentation only: the last pick is remembered, nothing the simulation sees changes.
    void PlayUnitSound(UnitSoundType::Enum type) const;
    // The entity's voice for the moment, when it has one and belongs to the player at this screen.
    static void PlayForLocalPlayer(const Entity* pEntity, UnitSoundType::Enum type);
    int GetLastIndex() const { return m_LastIndex; }

private:
    const IUnitSoundDefinition* m_pDefinition;
    mutable int m_LastIndex = -1;
    mutable UnitSoundType::Enum m_LastType = UnitSoundType::Invalid;
};

} // namespace Yarv
