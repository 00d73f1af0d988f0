/*
 * Names the temperaments and spending kinds, and loads, saves and looks up the weight tables built
 * on them. The name arrays answer ToString and GetKindName and also serve as archive keys, so
 * changing a string changes the data format too. Load and Save walk the same keys in the same
 * order: one block per temperament, with one integer per spending kind inside it.
 */
#include "Kt/AI/PlayerAISharedDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"

namespace Yarv
{

namespace
{

constexpr const wchar_t* STYLE_NAMES[PlayerAIStyle::Count] = {L"Random", L"Aggressive", L"Defensive", L"Research",
                                                              L"Economic"};

// The position is the spending kind and the text its archive key, so entries must keep both order
// and spelling, UpgradePlanetInfastructure included.
constexpr const wchar_t* SPENDING_KIND_NAMES[PlayerAISharedDef::SPENDING_KIND_COUNT] = {
    L"BuildShip",
    L"BuildModuleTactical",
    L"BuildModuleCivilian",
    L"BuildModuleResearch",
    L"UpgradeResearch",
    L"UpgradePlanetArtifactLevel",
    L"UpgradePlanetPopulation",
    L"UpgradePlanetInfastructure",
    L"MaxBountyBidCount",
    L"UpgradeStarBase",
};

} // namespace

const wchar_t* PlayerAIStyle::ToString(Enum value)
{
    // Invalid is -1 and would index before the array, so it is answered ahead of the range test,
    // which asserts.
    if (value == Invalid)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return STYLE_NAMES[value];
}

const wchar_t* PlayerAISharedDef::StyleTable::GetKindName(int kind)
{
    if (kind < 0 || kind >= SPENDING_KIND_COUNT)
    {
        ASSERT(false);
        return nullptr;
    }
    return SPENDING_KIND_NAMES[kind];
}

void PlayerAISharedDef::StyleTable::Load(Archive& archive)
{
    for (int kind = 0; kind < SPENDING_KIND_COUNT; ++kind)
    {
        archive.ReadInt(SPENDING_KIND_NAMES[kind], weights[kind]);
    }
}

void PlayerAISharedDef::StyleTable::Save(Archive& archive) const
{
    for (int kind = 0; kind < SPENDING_KIND_COUNT; ++kind)
    {
        archive.WriteInt(SPENDING_KIND_NAMES[kind], weights[kind]);
    }
}

void PlayerAISharedDef::Load(Archive& archive)
{
    wchar_t key[64];
    // Starting at Aggressive leaves out Random, so four blocks are read, table-Aggressive to
    // table-Economic.
    for (int style = PlayerAIStyle::Aggressive; style < PlayerAIStyle::Count; ++style)
    {
        String::Format(key, L"table-%s", STYLE_NAMES[style]);
        archive.ReadBlock(key, tables[style]);
    }
}

void PlayerAISharedDef::Save(Archive& archive) const
{
    wchar_t key[64];
    for (int style = PlayerAIStyle::Aggressive; style < PlayerAIStyle::Count; ++style)
    {
        String::Format(key, L"table-%s", STYLE_NAMES[style]);
        archive.WriteBlock(key, tables[style]);
    }
}

const PlayerAISharedDef::StyleTable& PlayerAISharedDef::GetStyleTable(PlayerAIStyle::Enum style) const
{
    ASSERT_TEXT(style != PlayerAIStyle::Random, L"style != PlayerAIStyle::Random");
    // Random, Invalid and Count all fall back to Aggressive's table, which keeps the index inside
    // the array; only Random asserts.
    const bool isValid = style > PlayerAIStyle::Random && style < PlayerAIStyle::Count;
    return tables[isValid ? style : PlayerAIStyle::Aggressive];
}

} // namespace Yarv
