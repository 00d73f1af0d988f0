#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Kt/Core/AchievementType.h"
#include "Kt/Entity/EntityDefName.h"

#include <cstdint>

namespace Yarv
{

// What the achievements are measured against and how they are shown, read from the data file
// "AchievementsDef.AchievementsDef" in the "GameInfo" folder of the data search path. The game
// only reads it: Save asserts.
//
// Without the file (or a key of it) the thresholds stay out of reach and the names empty, so that
// missing data never hands out an achievement: only the checks that need no threshold and no race
// name can complete then.
class AchievementsDef final : public Archivable
{
public:
    static constexpr const wchar_t* FILE_NAME = L"AchievementsDef.AchievementsDef";
    static constexpr const wchar_t* DATA_FOLDER = L"GameInfo";
    static constexpr int TEXT_SIZE = 256;
    // What an unread threshold holds: no count or total of a game reaches it.
    static constexpr int32_t UNREACHED_COUNT = 2147483647;
    static constexpr float UNREACHED_AMOUNT = 3.0e38f;

    // How one achievement is shown: the string ids of its name and description (the description
    // takes the threshold as its one "%s"), and the name of its icon's brush.
    class AchievementsUIInfo final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        FixedString<TEXT_SIZE> name;
        FixedString<TEXT_SIZE> desc;
        FixedString<TEXT_SIZE> icon;
    };

    // One block per achievement, in value order, each under the achievement's name.
    class AchievementsUIInfoArray final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        const AchievementsUIInfo& operator[](int type) const { return m_Infos[type]; }

    private:
        FixedArray<AchievementsUIInfo, AchievementType::Count> m_Infos;
    };

    // Finds the file through the data search path and reads it; false, silently, without one.
    bool LoadFile();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The race definitions whose players earn the race's own achievements.
    EntityDefName techName;
    EntityDefName psiName;
    EntityDefName phaseName;
    // The planet definition of a pirate base.
    EntityDefName pirateBaseName;
    // Squads alive at one time, more than this.
    int32_t squadsBuilt = UNREACHED_COUNT;
    int32_t questsCompleted = UNREACHED_COUNT;
    // Resources given to other players, in all.
    float giveAmountCredits = UNREACHED_AMOUNT;
    float giveAmountMetal = UNREACHED_AMOUNT;
    float giveAmountCrystal = UNREACHED_AMOUNT;
    // The empire's population.
    float population = UNREACHED_AMOUNT;
    // Income totals of the game: planet tax credits, trade credits, extracted metal and crystal, and
    // refined metal and crystal together.
    float taxIncome = UNREACHED_AMOUNT;
    float tradeIncome = UNREACHED_AMOUNT;
    float metalIncome = UNREACHED_AMOUNT;
    float crystalIncome = UNREACHED_AMOUNT;
    float refineryIncome = UNREACHED_AMOUNT;
    // The player's share of the culture on all phase lanes, a fraction 0..1.
    float galaxyCulturePerc = UNREACHED_AMOUNT;
    float planetBombingDamage = UNREACHED_AMOUNT;
    // Enemies destroyed; pirates must be more than the count, the others at least as many.
    int32_t frigatesKilled = UNREACHED_COUNT;
    int32_t capitalShipsKilled = UNREACHED_COUNT;
    int32_t modulesKilled = UNREACHED_COUNT;
    int32_t fightersKilled = UNREACHED_COUNT;
    int32_t piratesKilled = UNREACHED_COUNT;
    // Market and bounty totals of the game.
    float metalBought = UNREACHED_AMOUNT;
    float metalSoldToMarket = UNREACHED_AMOUNT;
    float crystalBought = UNREACHED_AMOUNT;
    float crystalSoldToMarket = UNREACHED_AMOUNT;
    float creditsFromSellingToPlayers = UNREACHED_AMOUNT;
    float bountyIncreased = UNREACHED_AMOUNT;
    // Planets owned at one time.
    int32_t planetsColonized = UNREACHED_COUNT;
    int32_t tradeShipsKilled = UNREACHED_COUNT;
    int32_t refineryShipsKilled = UNREACHED_COUNT;
    int32_t moduleConstructorShipsKilled = UNREACHED_COUNT;
    AchievementsUIInfoArray uiInfo;
};

} // namespace Yarv
