#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Yarv
{

class Entity;
class PlayerSystem;

// The sixteen rankings: four categories, each combining three measured rankings.
namespace PlayerRankingType
{
enum Enum : int32_t
{
    Military,
    Civilian,
    Economy,
    Diplomacy,
    CapitalShip,
    Fleet,
    TacticalModule,
    Culture,
    PlanetsOwned,
    Research,
    CreditIncome,
    MetalIncome,
    CrystalIncome,
    Relationship,
    DiplomaticPoints,
    EnvoyBonuses,
    Count
};
constexpr int CATEGORY_COUNT = 4;
constexpr int COMPONENTS_PER_CATEGORY = 3;
} // namespace PlayerRankingType

// Where one player stands against the other playing normal players. The galaxy re-ranks everybody
// every 50 s of game time; between passes the places stand still. Places are dense: tied values
// share a place and the next lower value takes the next one.
class PlayerRanking : public Archivable
{
public:
    class PlayerRankingInfo : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        float value = 0.0f;
        int32_t number = 0;
        int32_t lowestNumber = 0;
    };

    // Null for any other value.
    static const wchar_t* GetNameStringID(PlayerRankingType::Enum type);
    // The three components of a category, in their order; empty for anything else.
    static void GetCategoryComponents(PlayerRankingType::Enum category,
                                      std::vector<PlayerRankingType::Enum>& components);
    static bool IsCategory(PlayerRankingType::Enum type)
    {
        return type >= 0 && type < PlayerRankingType::CATEGORY_COUNT;
    }

    float GetValue(PlayerRankingType::Enum type) const { return m_Infos[type].value; }
    void SetValue(PlayerRankingType::Enum type, float value) { m_Infos[type].value = value; }
    int GetNumber(PlayerRankingType::Enum type) const { return m_Infos[type].number; }
    void SetNumber(PlayerRankingType::Enum type, int number) { m_Infos[type].number = number; }
    int GetLowestNumber(PlayerRankingType::Enum type) const { return m_Infos[type].lowestNumber; }
    void SetLowestNumber(PlayerRankingType::Enum type, int number) { m_Infos[type].lowestNumber = number; }
    // 1 for the best place, 0 for the last.
    float GetFraction(PlayerRankingType::Enum type) const;
    // The place, or the string table's "no place" text when everybody ranked shares the first.
    std::wstring GetNumberText(PlayerRankingType::Enum type) const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    CheckSum GetCheckSum() const;

private:
    FixedArray<PlayerRankingInfo, PlayerRankingType::Count> m_Infos;
};

// One ranking pass over the playing normal players: build it from the player system and run it.
class PlayerRankingUpdate
{
public:
    explicit PlayerRankingUpdate(PlayerSystem& players);
    void Run();

    static float ComputeValue(PlayerRankingType::Enum type, const Entity& player, int levels, int maxLevels);

private:
    struct ResearchProgress
    {
        int32_t maxLevels = 0;
        int32_t levels = 0;
    };

    void ComputeResearchProgress();
    void AssignNumbers(PlayerRankingType::Enum type);

    PlayerSystem& m_Players;
    std::vector<Entity*> m_Ranked;
    ResearchProgress m_Progress[10];
};

} // namespace Yarv
