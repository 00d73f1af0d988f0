#include "Kt/Sound/MusicSystem.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Sound/SoundData.h"
#include "Tests/Engine/Sound/SoundTestFixture.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Yarv::Testing
{
namespace
{

// The game as the music sees it: a clock, a place, race lists, and targets per place.
class FakeMusicEnvironment : public MusicEnvironment
{
public:
    double GetGameTime() const override { return gameTime; }
    int GetActivePlayerIndex() const override { return 0; }
    void GetRaceList(int playerIndex, RaceList list, std::vector<std::wstring>& names) const override
    {
        names.clear();
        const wchar_t* race = playerIndex == 0 ? L"Halden" : L"Sorr";
        const wchar_t* suffixes[3][2] = {{L"Ambient0", L"Ambient1"}, {L"Battle0", nullptr}, {L"Announce0", nullptr}};
        for (const wchar_t* suffix : suffixes[static_cast<int>(list)])
        {
            if (suffix != nullptr)
            {
                names.push_back(std::wstring(L"Music_") + race + L"_" + suffix);
            }
        }
    }
    const Entity* GetLocation() const override { return location; }
    bool IsGameOverShown(bool& hasWon) const override
    {
        hasWon = false;
        return false;
    }
    int GetFollowedCannonShellOwner() const override { return -1; }
    float GetCameraZoomDistance() const override { return zoomDistance; }
    float GetCameraZoomSpeed() const override { return 0.0f; }
    void ComputeLocationTargets(const Entity&, MusicLocationScore& score) const override
    {
        score.actionTarget = locationAction;
        score.emotionTarget = locationEmotion;
        score.scarePlayer = -1;
    }

    double gameTime = 0.0;
    const Entity* location = nullptr;
    float locationAction = 0.0f;
    float locationEmotion = 0.0f;
    float zoomDistance = 20000.0f;
};

// Places the music can be at: never looked into, only told apart.
const Entity* Place(int index)
{
    static const char s_Places[8] = {};
    return reinterpret_cast<const Entity*>(&s_Places[index]);
}

class MusicSystemTest : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        g_MusicSystem.SetEnvironment(&m_Environment);
        g_MusicSystem.ReloadMusicData();
        g_MusicSystem.LeaveFrontEnd();
        g_MusicSystem.ResetForNewGame();
        g_MusicSystem.SetIsMusicAllowed(true);
        g_MusicSystem.SetLevels(0.0f, 0.0f);
        SettleLevels();
    }

    void TearDown() override
    {
        g_MusicSystem.GetMusicSound().Stop();
        g_MusicSystem.ClearContexts();
        g_MusicSystem.SetEnvironment(nullptr);
        g_MusicSystem.SetIsMusicAllowed(false);
        g_MusicSystem.EnterFrontEnd();
        SoundTest::TearDown();
    }

    // Music updates for the given seconds of game time (every fifth step acts).
    void Play(double seconds)
    {
        const int steps = static_cast<int>(seconds * 100.0 + 0.5);
        for (int i = 0; i < steps; ++i)
        {
            m_Environment.gameTime += 0.01;
            Step(1);
            g_MusicSystem.Update(++m_UpdateCount);
        }
    }

    const wchar_t* PlayingTrack() const
    {
        const SoundData* pData = g_MusicSystem.GetMusicSound().GetSoundData();
        return pData != nullptr && g_MusicSystem.GetMusicSound().IsPlaying() ? pData->GetName() : L"";
    }

    FakeMusicEnvironment m_Environment;
    int m_UpdateCount = 0;
};

TEST_F(MusicSystemTest, NothingPlaysBeforeFourSecondsAndTheFirstTrackIsTheRacesOwn)
{
    Play(3.9);
    EXPECT_STREQ(PlayingTrack(), L"");
    Play(0.2);
    const std::wstring first = PlayingTrack();
    EXPECT_TRUE(first == L"Music_Halden_Ambient0" || first == L"Music_Halden_Ambient1") << first;
    // Deep space with nothing around: action 0, emotion -0.1.
    ASSERT_NE(g_MusicSystem.GetCurrentContext(), nullptr);
    EXPECT_EQ(g_MusicSystem.GetCurrentContext()->location, nullptr);
    EXPECT_FLOAT_EQ(g_MusicSystem.GetAction(), 0.0f);
    EXPECT_FLOAT_EQ(g_MusicSystem.GetEmotion(), -0.1f);
}

TEST_F(MusicSystemTest, CandidatesAreScoredByDistanceFromTheLevelsAndByHowLatelyTheyWereHeard)
{
    // At action 0 and emotion -0.1, outside a new game: the race's two ambient themes and the generic
    // calm and tense themes fit; the battle themes do not. Never started, each carries the full
    // recency penalty of (1800 - (now + 1)) / 1800, about 1.
    const std::vector<MusicSystem::ValidMusic> valid = g_MusicSystem.BuildValidMusic(L"", 0.0f, -0.1f, true);
    std::map<std::wstring, float> scores;
    for (const MusicSystem::ValidMusic& music : valid)
    {
        scores[music.pData->GetName()] = music.score;
    }
    const double now = g_TimeSystem.GetRealTime();
    const float penalty = static_cast<float>((1800.0 - (now + 1.0)) / 1800.0);
    const std::map<std::wstring, float> expected = {
        {L"Music_Halden_Ambient0", 0.1f + 0.5f * 0.2f}, // action 0.1, emotion 0.1
        {L"Music_Halden_Ambient1", 0.3f + 0.5f * 0.1f}, // action 0.3, emotion -0.2
        {L"Music_Generic_Calm", 0.0f + 0.5f * 0.1f},    // action 0, emotion 0
        {L"Music_Generic_Tense", 0.4f + 0.5f * 0.2f},   // action 0.4, emotion -0.3
    };
    ASSERT_EQ(scores.size(), expected.size());
    for (const auto& [name, score] : expected)
    {
        ASSERT_EQ(scores.count(name), 1u) << std::string(name.begin(), name.end());
        EXPECT_NEAR(scores[name], penalty + score, 1e-4f) << std::string(name.begin(), name.end());
    }
    // A new game's first pick takes only the race's own.
    EXPECT_EQ(g_MusicSystem.BuildValidMusic(L"", 0.0f, -0.1f, false).size(), 2u);
    // The excluded name is left out.
    EXPECT_EQ(g_MusicSystem.BuildValidMusic(L"Music_Generic_Calm", 0.0f, -0.1f, true).size(), 3u);
}

TEST_F(MusicSystemTest, AnUnfitTrackStaysThirtySecondsUnlessThePlaceChanges)
{
    Play(4.1);
    const std::wstring first = PlayingTrack();
    ASSERT_FALSE(first.empty());
    // The camera comes to a place in battle: the calm track no longer fits, but the place changed,
    // so it goes at once (after its 1.5 s fade).
    m_Environment.location = Place(1);
    m_Environment.locationAction = 0.8f;
    m_Environment.locationEmotion = -0.5f;
    Play(2.0);
    const std::wstring battle = PlayingTrack();
    EXPECT_NE(battle, first);
    ASSERT_NE(g_SoundSystem.FindSoundData(battle.c_str()), nullptr);
    EXPECT_TRUE(g_MusicSystem.IsTrackValid(g_SoundSystem.FindSoundData(battle.c_str()), 0.8f, -0.5f));

    // At the same place the battle ends: the battle track is unfit now, yet stays for 30 s from its
    // start.
    m_Environment.locationAction = 0.0f;
    m_Environment.locationEmotion = 0.1f;
    Play(20.0);
    EXPECT_EQ(PlayingTrack(), battle);
    Play(12.0);
    EXPECT_NE(PlayingTrack(), battle);
}

TEST_F(MusicSystemTest, ATrackWithLessThanTwentySecondsLeftIsNotResumed)
{
    Play(4.1);
    // Played once, so that its length (32 s) is known.
    g_MusicSystem.PlayTrack(L"Music_Halden_Ambient0");
    Play(0.1);
    MusicSystem::MusicContext& current = const_cast<MusicSystem::MusicContext&>(*g_MusicSystem.GetCurrentContext());
    g_MusicSystem.SetLevels(0.1f, 0.1f);
    struct Case
    {
        float position;
        bool isResumed;
    };
    // 17 s in leaves 15: a new track from the start. 7 s in leaves 25: resumed where it was.
    const Case cases[] = {{17.0f, false}, {7.0f, true}};
    for (const Case& c : cases)
    {
        g_MusicSystem.StopMusic(0.0f);
        current.track = L"Music_Halden_Ambient0";
        current.position = c.position;
        current.isResume = false;
        g_MusicSystem.ChooseTrack(current);
        if (c.isResumed)
        {
            EXPECT_EQ(current.track, L"Music_Halden_Ambient0");
            EXPECT_EQ(current.position, c.position);
        }
        else
        {
            EXPECT_EQ(current.position, 0.0f);
        }
    }
}

TEST_F(MusicSystemTest, AtMostFiveContextsTheOldestGoesButNeverWhileTimeStandsStill)
{
    for (int place = 1; place <= 5; ++place)
    {
        m_Environment.location = Place(place);
        Play(0.05);
    }
    EXPECT_EQ(g_MusicSystem.GetContextCount(), 5);
    m_Environment.location = Place(6);
    Play(0.05);
    EXPECT_EQ(g_MusicSystem.GetContextCount(), 5);
    EXPECT_EQ(g_MusicSystem.GetCurrentContext()->location, Place(6));

    // The game is paused: game time stands still, every context was visited "now", none goes.
    g_MusicSystem.ClearContexts();
    for (int place = 1; place <= 6; ++place)
    {
        m_Environment.location = Place(place);
        for (int i = 0; i < 5; ++i)
        {
            Step(1);
            g_MusicSystem.Update(++m_UpdateCount);
        }
    }
    EXPECT_EQ(g_MusicSystem.GetContextCount(), 6);
}

TEST_F(MusicSystemTest, LoudnessFollowsBattleZoomAndDialogue)
{
    struct Case
    {
        float action;
        float distance;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 5000.0f, 0.7f * 255.0f},   // peace: the base at any distance
        {0.5f, 5000.0f, 255.0f},          // battle, zoomed in
        {0.5f, 3000.0f, 255.0f},          // closer still
        {0.5f, 12500.0f, 0.85f * 255.0f}, // half way out
        {0.5f, 40000.0f, 0.7f * 255.0f},  // far out
    };
    for (const Case& c : cases)
    {
        g_MusicSystem.SetLevels(c.action, 0.0f);
        m_Environment.zoomDistance = c.distance;
        EXPECT_NEAR(g_MusicSystem.GetBestVolume(), c.expected, 1e-3f) << c.action << " " << c.distance;
    }
    SoundData& line = AddEntry(L"TestLine", L"voice_halden_order.ogg", SoundDataType::Dialogue, 1);
    (void)line;
    g_SoundSystem.PlaySoundByName(L"TestLine");
    g_MusicSystem.SetLevels(0.0f, 0.0f);
    EXPECT_NEAR(g_MusicSystem.GetBestVolume(), 0.4f * 255.0f, 1e-3f);
    Settings::SetBool(SettingIndex::ChangeMusicVolumeInBattle, false);
    EXPECT_NEAR(g_MusicSystem.GetBestVolume(), 0.7f * 255.0f, 1e-3f);
    g_SoundSystem.StopAllSounds();
}

TEST_F(MusicSystemTest, AnAnnouncementInterruptsAndTheMusicComesBack)
{
    Play(4.1);
    const std::wstring first = PlayingTrack();
    ASSERT_FALSE(first.empty());
    g_MusicSystem.QueueAnnouncement(1);
    Play(0.1);
    EXPECT_STREQ(PlayingTrack(), L"Music_Sorr_Announce0");
    // The announcement lasts 5 s and ends 2 s early; the music comes back afterwards.
    Play(5.0);
    EXPECT_STRNE(PlayingTrack(), L"Music_Sorr_Announce0");
    EXPECT_STRNE(PlayingTrack(), L"");
}

// The levels a place scores, worked out by hand from what is counted there.
TEST(MusicLocationScoreTest, APlaceScoresByItsForcesItsOwnerAndTheFighting)
{
    struct Case
    {
        const char* name;
        MusicLocationCounts counts;
        float action;
        float emotion;
        int scarePlayer;
    };
    MusicLocationCounts ownQuiet;
    ownQuiet.ownSupply = 6.0f;
    ownQuiet.friendlySupply = 6.0f;
    ownQuiet.supplySlotsUsedByShips = 20.0f;
    ownQuiet.isOwnedByActivePlayer = true;
    ownQuiet.activePlayerPlanetCount = 3;
    ownQuiet.strongestEnemy = 4;
    MusicLocationCounts defenceless;
    defenceless.enemySupply = 10.0f;
    defenceless.supplySlotsUsedByShips = 10.0f;
    defenceless.strongestEnemy = 4;
    MusicLocationCounts homeBattle;
    homeBattle.ownSupply = 8.0f;
    homeBattle.friendlySupply = 8.0f;
    homeBattle.enemySupply = 12.0f;
    homeBattle.supplySlotsUsedByShips = 20.0f;
    homeBattle.isOwnedByActivePlayer = true;
    homeBattle.activePlayerPlanetCount = 1;
    homeBattle.strongestEnemy = 2;
    homeBattle.isFriendlyDamagedRecently = true;
    MusicLocationCounts passing;
    passing.ownSupply = 4.0f;
    passing.friendlySupply = 4.0f;
    passing.enemySupply = 4.0f;
    passing.fighterZoom = 0.5f;
    passing.passingFraction = 0.5f;
    passing.strongestEnemy = 1;
    const Case cases[] = {
        // No enemies: importance 0.2, danger -1; action 0.2 x (6 / 13.2) x 0.2, emotion 0.2 x 0.7.
        {"own well at peace", ownQuiet, 0.0181818f, 0.14f, -1},
        // Enemies and nothing to fight them with: importance 0.3, danger min(1, 10 / 6.6) = 1.
        {"enemies alone", defenceless, 0.0f, -0.45f, -1},
        // c = 0.66 x 8 / 12 = 0.44, danger 0.56 + 0.3; importance 12 / 13.2 + 0.3 capped at 1; under
        // fire: action 0.3 + 1 x (12 / 13.2) x 0.5, emotion -0.86 x 1.5 capped at -1.
        {"battle at home", homeBattle, 0.7545454f, -1.0f, 2},
        // c = 0.66, danger 0.34 x (1 - 0.375) = 0.2125; importance 1; supply action 0.5, raised by the
        // fighter zoom to 0.5 + 0.5 x 0.5.
        {"enemies passing through", passing, 0.75f, -0.31875f, 1},
    };
    for (const Case& c : cases)
    {
        const MusicLocationScore score = MusicSystem::ScoreLocation(c.counts, -1);
        EXPECT_NEAR(score.actionTarget, c.action, 1e-5f) << c.name;
        EXPECT_NEAR(score.emotionTarget, c.emotion, 1e-5f) << c.name;
        EXPECT_EQ(score.scarePlayer, c.scarePlayer) << c.name;
    }
}

// Reloading the sound data lets go of every entry: the music's sound keeps none of them, and the
// music picks its track again from the new ones.
TEST_F(MusicSystemTest, ReloadedSoundDataLeavesTheMusicNoEntryThatIsGone)
{
    Play(4.1);
    ASSERT_STRNE(PlayingTrack(), L"");
    g_SoundSystem.ReloadSoundData();
    EXPECT_EQ(g_MusicSystem.GetMusicSound().GetSoundData(), nullptr);
    EXPECT_EQ(g_MusicSystem.GetMusicSound().GetChannel(), -1);
    Play(0.1);
    ASSERT_NE(g_MusicSystem.GetMusicSound().GetSoundData(), nullptr);
    EXPECT_EQ(g_MusicSystem.GetMusicSound().GetSoundData(), g_SoundSystem.FindSoundData(PlayingTrack()));
}

TEST_F(MusicSystemTest, TheReadOutShowsTheStateTheTrackAndTheContexts)
{
    DebugTextRender::StringInfoVector before;
    g_MusicSystem.BuildDebugLines(before, false);
    ASSERT_GE(before.Size(), 4);
    EXPECT_STREQ(before[0].text.GetText(), L"AllowMusic: True IsPlaying: False");
    EXPECT_STREQ(before[4].text.GetText(), L"No track playing");

    Play(4.1);
    ASSERT_STRNE(PlayingTrack(), L"");
    DebugTextRender::StringInfoVector after;
    g_MusicSystem.BuildDebugLines(after, true);
    std::vector<std::wstring> lines;
    for (int i = 0; i < after.Size(); ++i)
    {
        lines.push_back(after[i].text.GetText());
    }
    EXPECT_EQ(lines[0], L"AllowMusic: True IsPlaying: True");
    EXPECT_EQ(lines[4], L"Track: " + std::wstring(PlayingTrack()) + L" IsValid: True ");
    const auto contexts = std::find(lines.begin(), lines.end(), L"**Contexts");
    ASSERT_NE(contexts, lines.end());
    ASSERT_NE(contexts + 1, lines.end());
    EXPECT_EQ((contexts + 1)->rfind(L"* Space Track: " + std::wstring(PlayingTrack()), 0), 0u) << *(contexts + 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"**Choices"), lines.end());
}

} // namespace
} // namespace Yarv::Testing
