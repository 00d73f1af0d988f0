/*
 * These tests write explosion data as text to a temporary folder, load it through the engine's
 * archives into the global g_ExplosionEffectSystem, and then drive ExplosionEffect objects against
 * it in small time steps. A recording presenter stands in for the real presentation and turns each
 * request into a line of text that a test can compare. The system, the installed presenter and the
 * deterministic random stream are global, so the fixture and the tests clear or restore what they
 * change. The order within a test matters: data is loaded first, then an effect is set up with a
 * group reference and an owner, and only then is it started or given a saved state.
 */
#include "Kt/Render/Effect/ExplosionEffect.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Render/Effect/ExplosionEffectSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// Load and Save do nothing, so the owning entity needs no data file of its own.
class ExplosionOwnerDef : public EntityDef
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

class ExplosionOwner : public Entity
{
public:
    explicit ExplosionOwner(const EntityDef& def) : Entity(def) {}
};

// Everything the sub-explosions ask of the presentation, tagged with the update that asked.
class RecordingExplosionPresenter : public ExplosionPresenter
{
public:
    // The entity is not part of the recorded text. Flash at the centre becomes "particles Flash
    // Center".
    void PlayExplosionParticles(Entity&, const wchar_t* particleSystemName,
                                SubExplosionLocation::Enum location) override
    {
        Record(std::wstring(L"particles ") + particleSystemName + L" " + SubExplosionLocation::ToString(location));
    }
    void ShakeCamera(Entity&, float maxSize, float strength, float duration) override
    {
        // Strength and duration are scaled by ten before the cast to int, because the cast drops
        // the fraction and a strength of 0.5 would otherwise read 0. Size 100, strength 0.5 and
        // duration 1.0 give "shake 100 5 10". Differences below a tenth are lost: 0.57 also reads
        // 5.
        Record(L"shake " + std::to_wstring(static_cast<int>(maxSize)) + L" " +
               std::to_wstring(static_cast<int>(strength * 10.0f)) + L" " +
               std::to_wstring(static_cast<int>(duration * 10.0f)));
    }
    void PlaySoundAtEntity(Entity&, const wchar_t* soundID) override
    {
        // A request with an empty ID leaves no event. The ID must not be null, since its first
        // character is read unconditionally.
        if (soundID[0] != L'\0')
        {
            Record(std::wstring(L"sound ") + soundID);
        }
    }

    struct Event
    {
        int update;
        std::wstring text;
    };
    // Stays -1 until a test numbers its updates. It must be set before each update, because Record
    // stamps events with the value it finds at the time of the call.
    int update = -1;
    std::vector<Event> events;

private:
    void Record(const std::wstring& text) { events.push_back({update, text}); }
};

void WriteText(const std::string& path, const char* text)
{
    // Binary mode writes the line ends exactly as they stand in the literal on every platform. The
    // stream closes when the function returns, so the text is complete before an archive opens the
    // file.
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// "Timed": a two-second explosion whose hull disappears after one second, with sub-explosions at
// 0, twice at 0.5 (file order: an effect with a shake, then a sound), a sound whose shake has no
// strength at 1.0 and one of no type at 1.5. "Three" holds three alternatives. "Crowded" lists 13
// sub-explosions, one more than a definition keeps; "Last" follows it.
const char* const EXPLOSION_DATA = R"(TXT
explosionEffectGroupCount 4
explosionEffectGroup
	groupName "Timed"
	explosionEffectDefCount 1
	explosionEffectDef
		totalPlayTime 2.000000
		makeMeshInvisibleTime 1.000000
		subExplosionCount 5
		subExplosion
			type "Effect"
			playTime 0.000000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			location "Center"
			particleSystemName "Flash"
			explosionSounds
				soundCount 1
				sound "BangA"
		subExplosion
			type "Effect"
			playTime 0.500000
			cameraShakeMaxSize 100.000000
			cameraShakeStrength 0.500000
			cameraShakeDuration 1.000000
			location "Surface"
			particleSystemName "Fire"
			explosionSounds
				soundCount 0
		subExplosion
			type "Sound"
			playTime 0.500000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 1
				sound "BangB"
		subExplosion
			type "Sound"
			playTime 1.000000
			cameraShakeMaxSize 100.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 1.000000
			explosionSounds
				soundCount 1
				sound "BangC"
		subExplosion
			type "Invalid"
			playTime 1.500000
			cameraShakeMaxSize 100.000000
			cameraShakeStrength 0.500000
			cameraShakeDuration 1.000000
			explosionSounds
				soundCount 1
				sound "BangD"
explosionEffectGroup
	groupName "Three"
	explosionEffectDefCount 3
	explosionEffectDef
		totalPlayTime 1.500000
		makeMeshInvisibleTime 0.500000
		subExplosionCount 0
	explosionEffectDef
		totalPlayTime 2.500000
		makeMeshInvisibleTime 0.500000
		subExplosionCount 0
	explosionEffectDef
		totalPlayTime 3.500000
		makeMeshInvisibleTime 0.500000
		subExplosionCount 0
explosionEffectGroup
	groupName "Crowded"
	explosionEffectDefCount 1
	explosionEffectDef
		totalPlayTime 3.000000
		makeMeshInvisibleTime 1.000000
		subExplosionCount 13
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 0.100000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 0.200000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 0.300000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 0.400000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 0.500000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 0.600000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 0.700000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 0.800000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 0.900000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 1.000000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 1.100000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 1.200000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 0
)"
                                   R"(		subExplosion
			type "Sound"
			playTime 1.300000
			cameraShakeMaxSize 0.000000
			cameraShakeStrength 0.000000
			cameraShakeDuration 0.000000
			explosionSounds
				soundCount 1
				sound "Surplus"
explosionEffectGroup
	groupName "Last"
	explosionEffectDefCount 2
	explosionEffectDef
		totalPlayTime 1.500000
		makeMeshInvisibleTime 0.500000
		subExplosionCount 0
	explosionEffectDef
		totalPlayTime 1.500000
		makeMeshInvisibleTime 0.500000
		subExplosionCount 0
)";

// "Three" after a reload that left it two alternatives.
const char* const RELOADED_DATA = R"(TXT
explosionEffectGroupCount 1
explosionEffectGroup
	groupName "Three"
	explosionEffectDefCount 2
	explosionEffectDef
		totalPlayTime 1.500000
		makeMeshInvisibleTime 0.500000
		subExplosionCount 0
	explosionEffectDef
		totalPlayTime 2.500000
		makeMeshInvisibleTime 0.500000
		subExplosionCount 0
)";

// The game's explosion data, read from a file of the test's; the presenter records.
class ExplosionEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Groups left in the global system by an earlier test would otherwise be found by name
        // here.
        g_ExplosionEffectSystem.Clear();
        ExplosionPresentation::SetPresenter(&m_Presenter);
    }
    void TearDown() override
    {
        // The system holds a raw pointer to a member of this fixture, so it is taken out before
        // the fixture is destroyed.
        ExplosionPresentation::SetPresenter(nullptr);
        g_ExplosionEffectSystem.Clear();
    }

    // The reports raised while reading (the "Crowded" group raises one).
    std::vector<std::wstring> LoadData(const char* text)
    {
        // Created before the read so that it is in place when the reports are raised. The
        // expressions are returned by value and outlive it.
        Testing::ExpectedReports reports;
        ReadData(text);
        return reports.GetExpressions();
    }

    // Returns void because the ASSERT macros contain a plain return. A failed assertion therefore
    // leaves only this function, and the calling test runs on.
    void ReadData(const char* text)
    {
        const std::string path = m_Folder.GetPath() + "/Explosions.ExplosionData";
        // The path is the same for each load in a test, and opening the stream truncates the file,
        // so a second load replaces the first text completely.
        WriteText(path, text);
        FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(path).c_str(), false);
        ASSERT_NE(pArchive, nullptr);
        g_ExplosionEffectSystem.Load(*pArchive);
        // Asked after the whole load, while the archive is still open, so a failure at any point
        // of the read shows here.
        EXPECT_FALSE(pArchive->HasFailed());
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    }

    // The state keys as a save holds them.
    void LoadState(ExplosionEffect& effect, const char* text)
    {
        const std::string path = m_Folder.GetPath() + "/state.txt";
        WriteText(path, text);
        FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(path).c_str(), false);
        ASSERT_NE(pArchive, nullptr);
        // Callers set the effect up first. The state text holds only the index, the started flag
        // and the elapsed time, so the group has to come from SetUp.
        effect.Load(*pArchive);
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    }

    static ExplosionEffectDefGroupRef MakeRef(const wchar_t* name)
    {
        ExplosionEffectDefGroupRef ref;
        ref.groupName = name;
        return ref;
    }

    Testing::TemporaryFolder m_Folder;
    RecordingExplosionPresenter m_Presenter;
    // Declared before m_Owner because members are built in declaration order and the owner's
    // constructor takes this definition. Destruction runs in reverse, so the definition also
    // outlives the owner.
    ExplosionOwnerDef m_OwnerDef;
    ExplosionOwner m_Owner{m_OwnerDef};
};

// One run of "Timed" at the tick's length: what fires in which update, which update reports the end,
// and what the entity sees (mesh, finished) before and after each moment of the definition.
TEST_F(ExplosionEffectTest, SubExplosionsFireInTheUpdateWhoseIntervalHoldsThemAndTheEndIsReportedOnce)
{
    LoadData(EXPLOSION_DATA);
    // SetUp takes the address of the reference, so it is a named local declared before the effect
    // and outlives it.
    const ExplosionEffectDefGroupRef ref = MakeRef(L"Timed");
    ExplosionEffect effect;
    effect.SetUp(&ref, &m_Owner);
    ASSERT_NE(effect.GetCurrentDefinition(), nullptr);

    // Before the start nothing plays, however long it is updated.
    EXPECT_FALSE(effect.Update(5.0f));
    // Five seconds is more than the two-second play time, so if time ran before Start, events, a
    // hidden mesh or an end would show in these checks.
    EXPECT_TRUE(m_Presenter.events.empty());
    EXPECT_TRUE(effect.IsMeshVisible());
    EXPECT_FALSE(effect.IsFinished());

    effect.Start();
    EXPECT_TRUE(m_Presenter.events.empty()) << "nothing fires at the start itself";

    struct Interval
    {
        // Elapsed time before and after one update.
        float t0, t1;
    };
    std::vector<Interval> intervals;
    std::vector<int> endingUpdates;
    int firstInvisible = -1;
    int firstFinished = -1;
    // 300 steps of 0.01 make about three seconds, one second past the end, which leaves room for a
    // second end report or a late event to show up.
    for (int update = 0; update < 300; ++update)
    {
        m_Presenter.update = update;
        // The bounds are read from the effect rather than computed as update * 0.01, because 0.01f
        // is not exact and the summed time drifts. The update that holds 0.5 need not be number
        // 50.
        const float t0 = effect.GetTotalTimeElapsed();
        if (effect.Update(0.01f))
        {
            endingUpdates.push_back(update);
        }
        // One entry per update, so an event's update number is also the index of its interval.
        intervals.push_back({t0, effect.GetTotalTimeElapsed()});
        if (firstInvisible < 0 && !effect.IsMeshVisible())
        {
            firstInvisible = update;
        }
        if (firstFinished < 0 && effect.IsFinished())
        {
            firstFinished = update;
        }
    }

    // An assertion rather than an expectation, since the next line reads the first element.
    ASSERT_EQ(endingUpdates.size(), 1u);
    const Interval end = intervals[endingUpdates[0]];
    EXPECT_TRUE(end.t0 <= 2.0f && 2.0f < end.t1) << end.t0 << " " << end.t1;
    // The two conditions differ at the boundary: IsFinished holds at exactly 2.0, as the state
    // table in the next test shows, while the end is reported once the elapsed time has passed
    // 2.0.
    EXPECT_EQ(firstFinished, endingUpdates[0]);
    // The bounds are closed on the other side than for events. Visibility is asked after the
    // update, and the mesh is hidden as soon as the elapsed time reaches 1.0, so an update ending
    // exactly there already hides it.
    const Interval hide = intervals[firstInvisible];
    EXPECT_TRUE(hide.t0 < 1.0f && 1.0f <= hide.t1) << hide.t0 << " " << hide.t1;

    const struct
    {
        float playTime;
        std::vector<std::wstring> texts;
    } expected[] = {
        {0.0f, {L"particles Flash Center", L"sound BangA"}},
        // Same play time: file order within one update; the effect's shake comes before its sound.
        {0.5f, {L"particles Fire Surface", L"shake 100 5 10", L"sound BangB"}},
        // A shake without strength shakes nothing; the sound still plays.
        {1.0f, {L"sound BangC"}},
        // A sub-explosion of no type does nothing at all.
        {1.5f, {}},
    };
    // Runs on across all the rows, so the events must match in their overall order and not just
    // within one play time.
    size_t next = 0;
    for (const auto& e : expected)
    {
        for (const std::wstring& text : e.texts)
        {
            ASSERT_LT(next, m_Presenter.events.size()) << e.playTime;
            const RecordingExplosionPresenter::Event& event = m_Presenter.events[next++];
            EXPECT_EQ(event.text, text) << e.playTime;
            // Play times count from the lower bound, inclusive, to the upper, exclusive. That is
            // how a sub-explosion at 0.0 fires in the first update, and why one on a boundary
            // belongs to a single interval.
            const Interval interval = intervals[event.update];
            EXPECT_TRUE(interval.t0 <= e.playTime && e.playTime < interval.t1)
                << e.playTime << " fired in [" << interval.t0 << ", " << interval.t1 << ")";
        }
    }
    // Nothing may be left over after the six expected events. This is what tests the 1.5 row,
    // whose empty list makes the inner loop run zero times.
    EXPECT_EQ(next, m_Presenter.events.size());
    // The checksum is built from the definition's total play time, not from the roughly three
    // seconds that were simulated.
    EXPECT_EQ(effect.GetCheckSumValue().GetValue(), CheckSum::FromFloat(2.0f).GetValue());
}

// What an explosion answers in each state, "Timed" hiding the hull at 1 s and ending at 2 s.
TEST_F(ExplosionEffectTest, MeshVisibilityAndTheEndFollowTheElapsedTime)
{
    LoadData(EXPLOSION_DATA);
    const ExplosionEffectDefGroupRef ref = MakeRef(L"Timed");
    // The first row is past both limits but not started, so the flag outweighs the time. The pairs
    // 0.99 and 1.0, and 1.99 and 2.0, fix both limits as inclusive.
    const struct
    {
        const char* state;
        bool isMeshVisible;
        bool isFinished;
    } cases[] = {
        {"TXT\ndefIndex 0\nisStarted FALSE\ntotalTimeElapsed 3.000000\n", true, false},
        {"TXT\ndefIndex 0\nisStarted TRUE\ntotalTimeElapsed 0.000000\n", true, false},
        {"TXT\ndefIndex 0\nisStarted TRUE\ntotalTimeElapsed 0.990000\n", true, false},
        {"TXT\ndefIndex 0\nisStarted TRUE\ntotalTimeElapsed 1.000000\n", false, false},
        {"TXT\ndefIndex 0\nisStarted TRUE\ntotalTimeElapsed 1.990000\n", false, false},
        {"TXT\ndefIndex 0\nisStarted TRUE\ntotalTimeElapsed 2.000000\n", false, true},
        // No definition: never finished, never hidden.
        {"TXT\ndefIndex -1\nisStarted TRUE\ntotalTimeElapsed 5.000000\n", true, false},
    };
    for (const auto& c : cases)
    {
        ExplosionEffect effect;
        effect.SetUp(&ref, &m_Owner);
        // Loaded after SetUp so that the row's index replaces the one chosen there.
        LoadState(effect, c.state);
        EXPECT_EQ(effect.IsMeshVisible(), c.isMeshVisible) << c.state;
        EXPECT_EQ(effect.IsFinished(), c.isFinished) << c.state;
    }
}

// A group name the data lacks is reported at the set-up; the explosion then plays nothing, never
// ends and never hides its entity. An empty name is no explosion and no report.
TEST_F(ExplosionEffectTest, AMissingGroupIsReportedAndItsExplosionNeverEnds)
{
    LoadData(EXPLOSION_DATA);
    const ExplosionEffectDefGroupRef missing = MakeRef(L"Nowhere");
    ExplosionEffect effect;
    {
        // The inner scope ends this recorder before the next one begins, so the set-up's report is
        // compared on its own.
        Testing::ExpectedReports reports;
        effect.SetUp(&missing, &m_Owner);
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"ExplosionEffectGroup 'Nowhere' not found."}));
    }
    // Takes the reports that later calls on the missing group may raise; their content is not
    // compared.
    Testing::ExpectedReports lookups;
    // -1 means no definition, the same value the state table uses for that case.
    EXPECT_EQ(effect.GetDefinitionIndex(), -1);
    effect.Start();
    // 500 steps of 0.01 make five seconds, longer than the longest explosion in the data, which
    // lasts 3.5.
    for (int i = 0; i < 500; ++i)
    {
        EXPECT_FALSE(effect.Update(0.01f));
    }
    EXPECT_FALSE(effect.IsFinished());
    EXPECT_TRUE(effect.IsMeshVisible());
    EXPECT_EQ(effect.GetCheckSumValue().GetValue(), 0);
    EXPECT_TRUE(m_Presenter.events.empty());

    const ExplosionEffectDefGroupRef none = MakeRef(L"");
    ExplosionEffect silent;
    Testing::ExpectedReports noReports;
    silent.SetUp(&none, &m_Owner);
    EXPECT_EQ(noReports.GetCount(), 0);
    EXPECT_EQ(silent.GetCurrentDefinition(), nullptr);
}

// Thirteen sub-explosions: one report, the first twelve kept, the surplus block read past so that
// the group after it loads whole.
TEST_F(ExplosionEffectTest, SubExplosionsPastTwelveAreReportedOnceAndDropped)
{
    EXPECT_EQ(LoadData(EXPLOSION_DATA),
              (std::vector<std::wstring>{L"subExplosionCount exceeds the maximum allowed. 13 requested but only 12 "
                                         L"allowed. If a larger number is needed bug a programmer!\r\n"}));
    ExplosionEffectDefGroup* const pCrowded = g_ExplosionEffectSystem.FindGroup(L"Crowded");
    ASSERT_NE(pCrowded, nullptr);
    ASSERT_EQ(pCrowded->definitions[0].subExplosions.Size(), 12);
    // Play times rise by 0.1 per block, so index 11 holds 1.2. Had the last twelve been kept
    // instead of the first, it would hold 1.3.
    EXPECT_FLOAT_EQ(pCrowded->definitions[0].subExplosions[11].playTime, 1.2f);
    ExplosionEffectDefGroup* const pLast = g_ExplosionEffectSystem.FindGroup(L"Last");
    ASSERT_NE(pLast, nullptr);
    // Both definitions are there only if reading resumed exactly behind the thirteenth block.
    EXPECT_EQ(pLast->definitions.Size(), 2);
    EXPECT_EQ(g_ExplosionEffectSystem.FindGroup(L"last"), nullptr) << "names are case-sensitive";
}

// The alternative is drawn from the simulation's stream, in range, and a save keeps it with the
// time elapsed; after a reload the index wraps over the group's new size.
TEST_F(ExplosionEffectTest, TheChosenAlternativeSurvivesASaveAndWrapsAfterAReload)
{
    LoadData(EXPLOSION_DATA);
    const ExplosionEffectDefGroupRef ref = MakeRef(L"Three");
    // A reference, so the assignments from the copy below rewind the simulation's own stream.
    RandomStream& stream = g_Core.GetDeterministicRandomStream();
    const RandomStream before = stream;
    ExplosionEffect drawn;
    drawn.SetUp(&ref, &m_Owner);
    RandomStream expected = before;
    // Replaying the draw on a copy of the earlier state gives the index SetUp must have chosen,
    // between 0 and 2, without fixing a number in the test.
    EXPECT_EQ(drawn.GetDefinitionIndex(), expected.GetIndex(3));
    // Puts the shared stream back as the test found it; the same is done after each later SetUp.
    stream = before;

    drawn.Start();
    // 70 steps make about 0.7 seconds, less than the shortest alternative's 1.5, so the save
    // happens in mid-play whichever one was drawn.
    for (int i = 0; i < 70; ++i)
    {
        drawn.Update(0.01f);
    }
    const std::string path = m_Folder.GetPath() + "/saved.txt";
    FileArchive* pWriter =
        g_Core.GetFileArchiveSystem().OpenForWrite(Testing::ToWide(path).c_str(), FileArchiveSystem::KIND_TEXT, true);
    ASSERT_NE(pWriter, nullptr);
    drawn.Save(*pWriter);
    // Closed before the file is opened for reading, so that all of the state has been written.
    g_Core.GetFileArchiveSystem().CloseArchive(pWriter);
    ExplosionEffect loaded;
    loaded.SetUp(&ref, &m_Owner);
    stream = before;
    FileArchive* pReader = g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(path).c_str(), true);
    ASSERT_NE(pReader, nullptr);
    loaded.Load(*pReader);
    g_Core.GetFileArchiveSystem().CloseArchive(pReader);
    EXPECT_EQ(loaded.GetDefinitionIndex(), drawn.GetDefinitionIndex());
    EXPECT_TRUE(loaded.IsStarted());
    // Compared exactly, so the elapsed time must come back from the text file as the same float.
    EXPECT_EQ(loaded.GetTotalTimeElapsed(), drawn.GetTotalTimeElapsed());
    EXPECT_EQ(loaded.GetCheckSumValue().GetValue(), drawn.GetCheckSumValue().GetValue());

    ExplosionEffect wrapped;
    wrapped.SetUp(&ref, &m_Owner);
    stream = before;
    LoadState(wrapped, "TXT\ndefIndex 5\nisStarted TRUE\ntotalTimeElapsed 0.000000\n");
    // Index 5 in a group of three wraps to 5 % 3 = 2, the third alternative, which lasts 3.5
    // seconds.
    EXPECT_FLOAT_EQ(wrapped.GetCurrentDefinition()->totalPlayTime, 3.5f);
    // Removes the old "Three" so that only the reloaded one can be found. The effect is not set up
    // again and has to reach the new group by itself.
    g_ExplosionEffectSystem.Clear();
    EXPECT_TRUE(LoadData(RELOADED_DATA).empty());
    ASSERT_NE(wrapped.GetCurrentDefinition(), nullptr);
    // 5 % 2 = 1 picks the second alternative, 2.5 seconds. The effect must therefore keep the raw
    // index 5 and wrap it at each lookup: had it stored the wrapped 2, then 2 % 2 = 0 would give
    // 1.5.
    EXPECT_FLOAT_EQ(wrapped.GetCurrentDefinition()->totalPlayTime, 2.5f);
    // The checksum follows the definition now in use, even though the elapsed time is still zero.
    EXPECT_EQ(wrapped.GetCheckSumValue().GetValue(), CheckSum::FromFloat(2.5f).GetValue());
}

} // namespace
} // namespace Yarv
