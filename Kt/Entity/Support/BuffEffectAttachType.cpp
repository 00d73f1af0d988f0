/*
 * Describes where a buff effect attaches and converts that between three forms: a type with an
 * ability slot, a flat index, and archive fields. The flat index puts the fixed points first and
 * the ability slots after them, so both index conversions rely on Ability being the last enum
 * value before Count.
 */
#include "Kt/Entity/Support/BuffEffectAttachType.h"

#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"

namespace Yarv
{

namespace
{

// With the three fixed points this makes 3 + 5 = 8, which must stay equal to
// BuffEffectAttachPointCount.
constexpr int MAX_ABILITY_SLOTS = 5;

const wchar_t* const ATTACH_TYPE_NAMES[BuffEffectAttachType::Count] = {L"Above", L"Aura", L"Center", L"Ability"};

} // namespace

const wchar_t* BuffEffectAttachType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, ATTACH_TYPE_NAMES);
}

// Ability is refused because abilityIndex stays -1 here; the flat index would then be 3 - 1 = 2,
// the same as Center. ForAbility sets both fields together.
BuffEffectAttachInfo::BuffEffectAttachInfo(BuffEffectAttachType::Enum type) : attachType(type)
{
    ASSERT_TEXT(attachType != BuffEffectAttachType::Ability, L"attachType != BuffEffectAttachType::Ability");
}

BuffEffectAttachInfo BuffEffectAttachInfo::ForAbility(int abilityIndex)
{
    ASSERT_TEXT(abilityIndex >= 0, L"abilityIndex >= 0");
    ASSERT_TEXT(abilityIndex < MAX_ABILITY_SLOTS, L"abilityIndex < IAbilityContainerDef::MaxNumAbilities");
    BuffEffectAttachInfo info;
    info.attachType = BuffEffectAttachType::Ability;
    info.abilityIndex = abilityIndex;
    return info;
}

// Inverse of GetAttachPointIndex: index 1 becomes Aura, while index 5 becomes Ability with slot 5
// - 3 = 2.
BuffEffectAttachInfo BuffEffectAttachInfo::FromAttachPointIndex(int index)
{
    if (index >= BuffEffectAttachType::Ability)
    {
        return ForAbility(index - BuffEffectAttachType::Ability);
    }
    BuffEffectAttachInfo info;
    info.attachType = static_cast<BuffEffectAttachType::Enum>(index);
    return info;
}

int BuffEffectAttachInfo::GetAttachPointIndex() const
{
    // Slots 0 to 4 map to 3 to 7. An info without a type gives -1, so a caller must rule that out
    // before using the result as an array index.
    const int index = attachType == BuffEffectAttachType::Ability ? BuffEffectAttachType::Ability + abilityIndex
                                                                  : static_cast<int>(attachType);
    ASSERT_TEXT(index < BuffEffectAttachPointCount, L"index < BuffEffectAttachPointCount");
    return index;
}

const wchar_t* BuffEffectAttachInfo::GetName() const
{
    switch (attachType)
    {
        case BuffEffectAttachType::Above:
        case BuffEffectAttachType::Aura:
        case BuffEffectAttachType::Center:
            return BuffEffectAttachType::ToString(attachType);
        case BuffEffectAttachType::Ability:
            return String::FormatStatic(L"Ability-%d", abilityIndex);
        default:
            ASSERT(false);
            return nullptr;
    }
}

void BuffEffectAttachInfo::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"attachType", attachType, BuffEffectAttachType::Count, &BuffEffectAttachType::ToString);
    // The type has to be read first, as it decides whether a slot field follows. Save writes under
    // the same condition, and the two must change together.
    if (attachType == BuffEffectAttachType::Ability)
    {
        archive.ReadInt(L"abilityIndex", abilityIndex);
    }
}

void BuffEffectAttachInfo::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"attachType", attachType, &BuffEffectAttachType::ToString);
    if (attachType == BuffEffectAttachType::Ability)
    {
        archive.WriteInt(L"abilityIndex", abilityIndex);
    }
}

} // namespace Yarv
