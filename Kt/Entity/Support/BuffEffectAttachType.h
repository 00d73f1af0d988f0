#pragma once

#include "Engine/Archive/Archivable.h"

namespace Yarv
{

// Where on an entity a buff's visual effect sits. Written by name in definition files; -1 is none.
namespace BuffEffectAttachType
{

enum Enum
{
    Invalid = -1,
    Above,
    Aura,
    Center,
    Ability,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace BuffEffectAttachType

// The mesh points of buff effects are kept per attach point: Above, Aura and Center, then one per
// ability slot.
constexpr int BuffEffectAttachPointCount = 8;

class BuffEffectAttachInfo : public Archivable
{
public:
    BuffEffectAttachInfo() = default;
    explicit BuffEffectAttachInfo(BuffEffectAttachType::Enum type);
    // The mesh point of the ability in the slot.
    static BuffEffectAttachInfo ForAbility(int abilityIndex);
    static BuffEffectAttachInfo FromAttachPointIndex(int index);
    virtual ~BuffEffectAttachInfo() = default;

    int GetAttachPointIndex() const;
    // "Above", "Aura", "Center" or "Ability-<slot>"; null for none.
    const wchar_t* GetName() const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool operator==(const BuffEffectAttachInfo& other) const
    {
        return attachType == other.attachType && abilityIndex == other.abilityIndex;
    }

    BuffEffectAttachType::Enum attachType = BuffEffectAttachType::Invalid;
    int abilityIndex = -1;
};

} // namespace Yarv
