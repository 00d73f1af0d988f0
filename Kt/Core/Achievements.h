#pragma once

#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/File/FilePath.h"
#include "Kt/Core/AchievementType.h"
#include "Kt/Core/GameEvent.h"

namespace Yarv
{

class AchievementsDef;
class Entity;
class EntityDefName;
class Galaxy;
class GameEventSystem;
class IPlayer;

// The achievements of the person at this machine: one flag per achievement, kept across games in
// the per-user file "achievements.achievements" (folder "Setting"), judged against the thresholds
// of the data file "AchievementsDef.AchievementsDef".
//
// Only the local player is judged, and only in a game that qualifies (AreAchievementsEnabled): a
// started game with a local normal player, no preview and no tutorial, at least two seated
// players on different teams, and no record playing back. Most achievements are checked on the
// ticks that are multiples of CHECK_TICK_PERIOD, a few when the local player wins. Completing one
// raises an "AchievementCompleted" notice and writes the file at once; a flag is never cleared.
//
// Achievements read the game and never change it: nothing here is saved with a game or summed in
// a checksum, and every machine of a multiplayer game judges only its own player.
class Achievements
{
public:
    static constexpr const wchar_t* FILE_NAME = L"achievements.achievements";
    static constexpr int FILE_VERSION = 8;
    static constexpr int CHECK_TICK_PERIOD = 500;
    // A capital ship's experience level (0-based) that counts as the highest.
    static constexpr int MAX_CAPITAL_SHIP_LEVEL = 9;
    // The fleet research level (rounded down) at which the slots count as maxed.
    static constexpr int MAX_SLOT_LEVEL = 8;
    // The statistics of the player's PlayerStats that the checks read.
    static constexpr int POPULATION_STAT = 11;
    static constexpr int PLANET_BOMBING_DAMAGE_STAT = 13;
    static constexpr int QUESTS_COMPLETED_STAT = 42;

    // One achievement's flag, stored as one boolean line under the achievement's name.
    class AchievementInfo final : public SingleLineArchivable
    {
    public:
        // A value that is no boolean leaves the flag as it was.
        void Read(const wchar_t* label, Archive& archive) override;
        void Write(const wchar_t* label, Archive& archive) const override;

        bool achieved = false;
    };

    // What the achievements read of the game around them; none of it is ever changed.
    class Environment
    {
    public:
        virtual ~Environment() = default;
        virtual bool IsSimulationStarted() const = 0;
        // The person at this machine watches a record: nothing is earned.
        virtual bool IsPlayingBackRecord() const = 0;
        virtual Galaxy& GetGalaxy() const = 0;
        // Where the notice of a completed achievement goes; null for nowhere.
        virtual GameEventSystem* GetGameEventSystem() const = 0;
    };

    Achievements();
    ~Achievements();
    Achievements(const Achievements&) = delete;
    Achievements& operator=(const Achievements&) = delete;

    // Without an environment nothing is judged: the flags only answer the front end.
    void SetEnvironment(const Environment* pEnvironment) { m_pEnvironment = pEnvironment; }

    // Reads the definition file (nothing when there is none) and the per-user file (a missing, old
    // or damaged one is written anew), then finds the race and pirate base definitions.
    void StartUp();
    // Once per update step of a started simulation, before its ticks run.
    void Update();
    // Every player that wins; only the local player earns anything.
    void OnPlayerWon(const Entity& player);
    void Complete(AchievementType::Enum type);
    bool AreAchievementsEnabled() const;

    // The front end's queries.
    bool IsAchieved(AchievementType::Enum type) const;
    const wchar_t* GetName(AchievementType::Enum type) const;
    // The description's text with the threshold the achievement is measured against, if any.
    GameEvent::Text GetDescription(AchievementType::Enum type) const;
    // The name of the icon's brush.
    const wchar_t* GetIcon(AchievementType::Enum type) const;
    float GetCompletedFraction() const;

    const AchievementsDef& GetDef() const { return *m_pDef; }
    // The per-user file, empty without a per-user folder; known once started.
    const FilePath& GetFilePath() const { return m_FilePath; }

private:
    class AchievementsVersionedFileArchive;

    static bool IsValid(AchievementType::Enum type);
    // The local player of a qualifying game, else null.
    const IPlayer* GetJudgedPlayer() const;
    // Of three race achievements (tech, psi, phase), the one of the player's race.
    void CompleteForRace(const IPlayer& player, AchievementType::Enum tech, AchievementType::Enum psi,
                         AchievementType::Enum phase);
    void RunPeriodicChecks(const IPlayer& player);
    void CheckResearch(const IPlayer& player);
    void CheckFleet(const IPlayer& player);
    void CheckPacts(const IPlayer& player);
    void CheckEconomy(const IPlayer& player);
    void CheckKills(const IPlayer& player);
    void CheckPlanets(const IPlayer& player);
    void CheckMarket(const IPlayer& player);
    // The threshold of the achievement's check as the description shows it; empty for none.
    void FormatThreshold(AchievementType::Enum type, wchar_t* buffer, int bufferSize) const;
    void Save();

    AchievementsDef* m_pDef;
    FixedArray<AchievementInfo, AchievementType::Count> m_Infos;
    const Environment* m_pEnvironment = nullptr;
    FilePath m_FilePath;
};

} // namespace Yarv
