#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedLoopVector.h"

#include <cstdint>
#include <memory>

namespace Yarv
{

class PlayerStats;
class PlayerSystem;

// The statistics the statistics screen draws per player. Values and names are a file vocabulary.
namespace GameStatType
{

enum Enum : int32_t
{
    Invalid = -1,
    CreditIncomeRate = 0,
    FrigateEnvoyBuilt = 86,
    OverallCulturePercentage = 130,
    UserActions = 146,
    Count = 147,
};

// Null, after a report, outside the kinds.
const wchar_t* ToString(Enum type);
Enum FromString(const wchar_t* name);
// "IDS_GameStat_" and the name; FrigateEnvoyBuilt has none (null after a report).
const wchar_t* GetTextID(Enum type);

} // namespace GameStatType

// The recorder behind the statistics screen: once every 60 seconds of game time it takes a sample
// of every seated normal player's values from the statistics the player keeps, holds the last 500
// samples, and tracks each statistic's lowest and highest value for the graphs' scales.
//
// A save holds the short form (the newest sample); its ".stats" companion the full form. Both are
// outside input: a sample ring whose header does not fit is refused whole.
class GameStats
{
public:
    static constexpr int MAX_SAMPLE_COUNT = 500;
    static constexpr int SAMPLE_INTERVAL_SECONDS = 60;
    static constexpr int SAMPLE_PERIOD_TICKS = SAMPLE_INTERVAL_SECONDS * 100;
    static constexpr int CATEGORY_COUNT = 9;
    static constexpr int NORMAL_PLAYER_COUNT = 10;

    class StatValues : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        float values[GameStatType::Count] = {};
    };

    class StatValuesForPlayers : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        StatValues players[NORMAL_PLAYER_COUNT];
    };

    GameStats();
    ~GameStats();
    GameStats(const GameStats&) = delete;
    GameStats& operator=(const GameStats&) = delete;

    // A game starts: no samples, extremes back to their start.
    void Reset();
    // Every simulation tick; samples on the ticks the interval divides.
    void Update(PlayerSystem& players, int tick);
    // One sample now, whatever the tick.
    void TakeSample(PlayerSystem& players);
    // The simulation stops: with keepStats and the setting "SavePlayerStats", every seated
    // player's newest values go to a dated ".stats" file in the statistics folder.
    void OnSimulationStopped(bool keepStats, const PlayerSystem& players) const;
    // The file itself; false when it could not be written.
    bool WritePlayerStatsFile(const wchar_t* path, const PlayerSystem& players) const;

    int GetSampleCount() const { return m_pSamples->Size(); }
    float GetSampleValue(int sampleIndex, int playerIndex, GameStatType::Enum type) const;
    float GetMostRecentValue(int playerIndex, GameStatType::Enum type) const;
    float GetMinValue(GameStatType::Enum type) const;
    float GetMaxValue(GameStatType::Enum type) const;
    float GetFirstSampleTime() const { return m_FirstSampleTime; }
    int GetSampleInterval() const { return SAMPLE_INTERVAL_SECONDS; }
    int GetSampledSpan() const { return GetSampleCount() * SAMPLE_INTERVAL_SECONDS; }
    // The kinds a page of the statistics screen lists, in order; none outside the pages.
    static const GameStatType::Enum* GetStatKindsOfCategory(int category, int& count);

    // The values of one player's statistics at a sample.
    static void FillPlayerValues(const PlayerStats& stats, StatValues& values);

    // Inside a save: "firstSampleTime" and "mostRecentStats". Loading takes the sample into the
    // extremes only.
    void SaveMostRecent(Archive& archive) const;
    void LoadMostRecent(Archive& archive);
    // The companion file: "firstSampleTime", "minSampledStats", "maxSampledStats", "sampledStats".
    void SaveAll(Archive& archive) const;
    void LoadAll(Archive& archive);

private:
    using SampleRing = FixedLoopVector<StatValuesForPlayers, MAX_SAMPLE_COUNT>;

    void ResetExtremes();
    void TakeIntoExtremes(const StatValuesForPlayers& sample);

    float m_FirstSampleTime = 0.0f;
    // About 3 MB held in one place for the recorder's life; sampling allocates nothing.
    std::unique_ptr<SampleRing> m_pSamples;
    StatValues m_MinSampledStats;
    StatValues m_MaxSampledStats;
    // Where a sample is put together before it joins the ring (6 kB, so not on the stack).
    StatValuesForPlayers m_Scratch;
};

} // namespace Yarv
