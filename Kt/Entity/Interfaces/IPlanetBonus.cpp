/*
 * Holds the data side of planet bonuses. The definition names its archive keys in one function and
 * answers lookups by bonus type, while each bonus adds a single value of its own, the stage at
 * which it is uncovered. That stage is drawn from the range in the definition, so the definition
 * has to be loaded before the draw, and afterwards it travels through Read and Write.
 */
#include "Kt/Entity/Interfaces/IPlanetBonus.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"

#include <string>

namespace Yarv
{

void IPlanetBonusDefinition::Fields(ArchiveFields& fields)
{
    fields.Int(L"minUpgradeLevelNeeded", minUpgradeLevelNeeded);
    fields.Int(L"maxUpgradeLevelNeeded", maxUpgradeLevelNeeded);
    fields.Text(L"nameStringID", nameStringID);
    fields.Text(L"descStringID", descStringID);
    for (int i = 0; i < PlanetBonusFloatType::Count; ++i)
    {
        const std::wstring label =
            std::wstring(L"floatBonus:") + PlanetBonusFloatType::ToString(static_cast<PlanetBonusFloatType::Enum>(i));
        fields.Float(label.c_str(), floatBonuses[i]);
    }
    for (int i = 0; i < PlanetBonusIntType::Count; ++i)
    {
        const std::wstring label =
            std::wstring(L"intBonus:") + PlanetBonusIntType::ToString(static_cast<PlanetBonusIntType::Enum>(i));
        // Passed through a local int and copied back, so a value the call puts there reaches the
        // int32_t array.
        int value = intBonuses[i];
        fields.Int(label.c_str(), value);
        intBonuses[i] = value;
    }
}

void IPlanetBonusDefinition::Load(Archive& archive)
{
    FieldsArchivable<IPlanetBonusDefinition>::Load(archive);
    ASSERT(minUpgradeLevelNeeded <= maxUpgradeLevelNeeded);
}

float IPlanetBonusDefinition::GetFloatBonus(PlanetBonusFloatType::Enum type) const
{
    // An enum variable can hold a value outside its list, so the index is tested before it reaches
    // the array; a bad one is reported and counts as no bonus.
    if (type < 0 || type >= PlanetBonusFloatType::Count)
    {
        ASSERT(false);
        return 0.0f;
    }
    return floatBonuses[type];
}

int IPlanetBonusDefinition::GetIntBonus(PlanetBonusIntType::Enum type) const
{
    if (type < 0 || type >= PlanetBonusIntType::Count)
    {
        ASSERT(false);
        return 0;
    }
    return intBonuses[type];
}

void IPlanetBonus::ChooseUpgradeLevelNeeded(RandomStream& stream)
{
    m_UpgradeLevelNeeded = stream.GetInt(m_Definition.minUpgradeLevelNeeded, m_Definition.maxUpgradeLevelNeeded);
}

void IPlanetBonus::Read(Archive& archive)
{
    // Only the drawn stage is stored, since the definition is a reference bound at construction.
    archive.ReadInt(L"upgradeLevelNeeded", m_UpgradeLevelNeeded);
}

void IPlanetBonus::Write(Archive& archive) const
{
    archive.WriteInt(L"upgradeLevelNeeded", m_UpgradeLevelNeeded);
}

} // namespace Yarv
