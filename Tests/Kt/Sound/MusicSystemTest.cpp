#include "Kt/Sound/MusicSystem.h"
#include "Engine/Sound/SoundData.h"
#include "Tests/Engine/Sound/SoundTestFixture.h"

#include <map>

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
    void ComputeLocationTargets(const Entity&, float& action, float& emotion, int& scarePlayer) const override
    {
        action = locationAction;
        emotion = locationEmotion;
        scarePlayer = -1;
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

} // namespace
} // namespace Yarv::Testing
