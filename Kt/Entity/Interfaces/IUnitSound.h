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

// The unit sound part of an entity. For now it knows only its owner; its state and operations come
// with the unit sound behaviour.
class IUnitSound : public EntityInterface
{
public:
    explicit IUnitSound(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
