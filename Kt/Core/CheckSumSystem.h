#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/File/FilePath.h"
#include "Engine/String/FixedString.h"
#include "Kt/Core/SyncErrorInfo.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class CommandSystem;
class File;
class Galaxy;

// Proves that every machine of a lockstep game computes the same simulation. Once per tick the
// state's checksum is cached at a fixed frequency (at the detail of the setting
// "CalculateCheckSumDetail": 0 nothing, 1 the random stream, 2 and 3 also the galaxy); clients
// report it to the host every 100 ticks, and when two reports of a period differ the host sends a
// sync error command, at whose tick every machine writes a snapshot of its state. A sync log of
// per-tick breakdowns and periodic or event snapshots help developers find where machines part.
//
// Reports come from peers: one is taken only for a tick between 0 and the host's own, on a
// multiple of 100 (the command system has already bound it to the player of its connection).
class CheckSumSystem
{
public:
    // The game state that checksums and snapshots read. The defaults stand for a game without a
    // galaxy checksum, saves or HUD until those systems answer here.
    class Source
    {
    public:
        virtual ~Source() = default;
        // The simulation random stream's current state value.
        virtual int32_t GetRandomStreamState() const { return 0; }
        virtual CheckSum GetGalaxyCheckSum(const Galaxy* galaxy, bool isFull) const { return CheckSum(); }
        // The four totals of the galaxy's breakdown, in its order.
        virtual void GetGalaxyCheckSumBreakdown(const Galaxy* galaxy, CheckSum (&totals)[4]) const {}
        // The galaxy's per-system and per-entity lines of a snapshot.
        virtual void PrintGalaxyCheckSum(const Galaxy* galaxy, File& file) const {}
        // The body of a saved game, without machine-local state.
        virtual void SaveGameBody(const Galaxy* galaxy, Archive& archive) const {}
        virtual int GetActivePlayerIndex() const { return 0; }
        virtual bool IsPlayingBackRecord() const { return false; }
        // Another instance of the program was running at start-up.
        virtual bool IsSecondInstance() const { return false; }
        virtual void PostHudNotice(const wchar_t* text) const {}
        // The last tick a peer can have reached: no report may name a later one.
        virtual int32_t GetLastReportableTick() const;
    };

    static constexpr int REPORT_PERIOD = 100;

    CheckSumSystem();
    ~CheckSumSystem();
    CheckSumSystem(const CheckSumSystem&) = delete;
    CheckSumSystem& operator=(const CheckSumSystem&) = delete;

    // Not owned; null restores the defaults.
    void SetSource(const Source* source);
    // Where sync error commands are sent from (the host's).
    void SetCommandSystem(CommandSystem* commandSystem) { m_pCommandSystem = commandSystem; }

    // Once per tick, forced false; true when the checksum was due and computed.
    bool CacheCheckSum(const Galaxy* galaxy, bool isForced);
    int32_t GetCachedCheckSum() const { return m_CachedCheckSum; }
    void SaveTickSnapshot(const Galaxy* galaxy);
    void LogTick(const Galaxy* galaxy);
    void SaveEventSnapshot(const wchar_t* name, const wchar_t* event, const Galaxy* galaxy);

    // On the host, from each client's report. False when the report was refused.
    bool ReportClientCheckSum(int32_t tick, int32_t playerIndex, int32_t checkSum);
    // On every machine at the sync error command's tick.
    void OnSyncErrorDetected(const SyncErrorInfo& info, const Galaxy* galaxy);
    const SyncErrorInfo& GetSyncErrorInfo() const { return m_SyncErrorInfo; }
    int GetReportedCheckSumCount() const { return m_ReportedCheckSums.Size(); }
    int32_t GetReportedCheckSum(int index) const { return m_ReportedCheckSums[index]; }

    void OpenSyncLog();
    bool IsSyncLogOpen() const { return m_pSyncLog != nullptr; }
    void WriteToSyncLog(const wchar_t* line);
    void Reset();

    // The snapshot file of a name: the per-user "Checksum" folder, the name and ".txt".
    static FilePath GetSnapshotPath(const wchar_t* name);

private:
    void WriteSnapshot(const wchar_t* name, const Galaxy* galaxy, const SyncErrorInfo* info) const;
    void CloseSyncLog();

    int32_t m_CachedCheckSum = 0;
    SyncErrorInfo m_SyncErrorInfo;
    DynamicVector<int32_t, 1> m_ReportedCheckSums;
    int32_t m_FirstReporter = -1;
    File* m_pSyncLog = nullptr;

    const Source* m_pSource;
    Source m_DefaultSource;
    CommandSystem* m_pCommandSystem = nullptr;
};

} // namespace Yarv
