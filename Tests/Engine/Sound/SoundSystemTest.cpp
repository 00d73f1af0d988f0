/*
 * Takes the global sound system through the life of its sounds. A test finds or adds an entry in
 * the data pool, starts a sound on it or plays it by name, lets time pass with Step, and reads
 * back volumes, channels and counts. A step is a hundredth of a second, so 100 steps make one
 * second. Category levels climb from 0 towards the settings, so tests that need audible sounds
 * call SettleLevels first. Ended sounds leave the system's list, and their files are let go, as
 * the steps run.
 */
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundID.h"
#include "Engine/Window/Button.h"
#include "Tests/Engine/Sound/SoundTestFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <set>

namespace Yarv::Testing
{
namespace
{

using SoundSystemTest = SoundTest;

TEST_F(SoundSystemTest, CategoryLevelsFollowTheSettingsByOneHundredFiftiethPerStep)
{
    // Levels start at 0 and rise by 1/150 per step: the effect level (setting 0.7) needs 105 steps,
    // and one more to land exactly on the setting once the single-precision sum falls just short.
    Step(1);
    EXPECT_FLOAT_EQ(g_SoundSystem.GetCategoryVolume(SoundDataType::Effect), 1.0f / 150.0f);
    // That makes 104 steps in all: 104 / 150 = 0.6933, one step short of 0.7.
    Step(103);
    EXPECT_NEAR(g_SoundSystem.GetCategoryVolume(SoundDataType::Effect), 0.7f - 1.0f / 150.0f, 1e-5f);
    Step(1);
    EXPECT_NEAR(g_SoundSystem.GetCategoryVolume(SoundDataType::Effect), 0.7f, 1e-5f);
    // The comparison after this step is exact: the level must end on the setting itself, not on a
    // sum that is merely close to it.
    Step(1);
    EXPECT_EQ(g_SoundSystem.GetCategoryVolume(SoundDataType::Effect), 0.7f);
    Step(100);
    // Music carries its factor 0.8; the others 1.
    const struct
    {
        // The settings behind these are 0.3 for music, 0.7 for effects, 0.5 for dialogue and 0.3
        // for the interface. A type that is no category has volume 0.
        int type;
        float volume;
    } expected[] = {{SoundDataType::Music, 0.8f * 0.3f},
                    {SoundDataType::Effect, 0.7f},
                    {SoundDataType::Dialogue, 0.5f},
                    {SoundDataType::UI, 0.3f},
                    {SoundDataType::Invalid, 0.0f}};
    for (const auto& e : expected)
    {
        EXPECT_FLOAT_EQ(g_SoundSystem.GetCategoryVolume(e.type), e.volume) << e.type;
    }
    Settings::SetFloat(SettingIndex::SoundEffectVolume, 0.0f);
    // Levels fall at the same pace as they rise: 52 steps take off 0.3467 and leave about 0.3533,
    // although the setting is already 0.
    Step(52);
    EXPECT_NEAR(g_SoundSystem.GetCategoryVolume(SoundDataType::Effect), 0.7f - 52.0f / 150.0f, 1e-5f);
}

TEST_F(SoundSystemTest, AnEffectFadesOutAndStopsWhenItsVolumeSettingGoesToZero)
{
    SettleLevels();
    SoundData& data = AddEntry(L"TestLoop", L"engine_loop.ogg", SoundDataType::Effect);
    // A looping clip does not end by itself, so if the sound stops below, the volume is the cause.
    data.m_IsLooping = true;
    SoundStereo sound(&data);
    ASSERT_TRUE(g_SoundSystem.StartSound(sound));
    Step(1);
    EXPECT_TRUE(sound.IsPlaying());
    Settings::SetFloat(SettingIndex::SoundEffectVolume, 0.0f);
    // 0.7 x 150 = 105 steps down; the channel stops once its whole volume reaches 0.
    Step(100);
    // After 100 steps down the level is still 0.7 - 100/150 = 0.033, so the sound must go on. The
    // six further steps pass the 105 needed.
    EXPECT_TRUE(sound.IsPlaying());
    Step(6);
    EXPECT_FALSE(sound.IsPlaying());
    // The sound has stopped; another update gives the system the chance to drop it from the list
    // and let the file go.
    Step(1);
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 0);
    EXPECT_FALSE(data.IsLoaded());
}

TEST_F(SoundSystemTest, RampsSetAtOnceOrMoveLinearlyToTheirTarget)
{
    SettleLevels();
    Settings::SetFloat(SettingIndex::SoundEffectVolume, 1.0f);
    // The effect level needs 0.3 x 150 = 45 steps to go from 0.7 to 1, so 60 leave it settled.
    Step(60);
    SoundData& data = AddEntry(L"TestLoop", L"engine_loop.ogg", SoundDataType::Effect);
    data.m_IsLooping = true;
    SoundStereo sound(&data);
    ASSERT_TRUE(g_SoundSystem.Start(sound, 0.0f, 1.0f, -1.0f));
    EXPECT_FLOAT_EQ(sound.GetVolume(), 1.0f);

    // A ramp over 0 seconds sets the volume at once.
    sound.Ramp(255.0f, 0.0f);
    EXPECT_FLOAT_EQ(sound.GetVolume(), 255.0f);
    // The target is just 0.05 away from the present volume. So small a change is made at once even
    // though 3 seconds are asked for, and no rate of change stays behind.
    sound.Ramp(255.05f - 0.1f, 3.0f);
    EXPECT_FLOAT_EQ(sound.GetVolume(), 254.95f);
    EXPECT_EQ(sound.GetVolumeChangePerSecond(), 0.0f);

    sound.Ramp(1.0f, 0.0f);
    // From 1 to 255 in 2 seconds is (255 - 1) / 2 = 127 per second.
    sound.Ramp(255.0f, 2.0f);
    EXPECT_FLOAT_EQ(sound.GetVolumeChangePerSecond(), 127.0f);
    int steps = 0;
    // The limit of 1000 steps ends the loop if the volume never arrives. The check inside it
    // catches an overshoot at the step where it happens.
    while (sound.GetVolume() < 255.0f && steps < 1000)
    {
        Step(1);
        ++steps;
        ASSERT_LE(sound.GetVolume(), 255.0f);
    }
    // Two seconds are 200 steps; the one step of tolerance covers rounding in the summed volume.
    // The end value must still be exact, with the rate cleared.
    EXPECT_NEAR(steps, 200, 1);
    EXPECT_EQ(sound.GetVolume(), 255.0f);
    EXPECT_EQ(sound.GetVolumeChangePerSecond(), 0.0f);
    g_SoundSystem.StopAllSounds();
}

TEST_F(SoundSystemTest, TheFrontEndTrackPlaysAtTwiceTheMusicLevelCappedAtOne)
{
    SettleLevels();
    // Neither sound is started: the actual volume follows from the sound's own volume, passed in,
    // and the level of its category.
    SoundMusic frontEnd(g_SoundSystem.FindSoundData(L"MUSIC_FRONTEND"));
    SoundMusic other(g_SoundSystem.FindSoundData(L"Music_Halden_Ambient0"));
    ASSERT_NE(frontEnd.GetSoundData(), nullptr);
    ASSERT_NE(other.GetSoundData(), nullptr);
    // min(1, 2 x 0.8 x 0.3) = 0.48 against 0.24.
    EXPECT_EQ(frontEnd.CalculateActualVolume(100.0f), 48.0f);
    EXPECT_EQ(other.CalculateActualVolume(100.0f), 24.0f);
    Settings::SetFloat(SettingIndex::SoundMusicVolume, 1.0f);
    // 151 steps cover even a full climb from 0 to 1. The front end then gets min(1, 2 x 0.8) = 1,
    // hence 255, and the other track 0.8 x 255 = 204.
    Step(151);
    EXPECT_EQ(frontEnd.CalculateActualVolume(255.0f), 255.0f);
    EXPECT_EQ(other.CalculateActualVolume(255.0f), 204.0f);
}

TEST_F(SoundSystemTest, TheSixtyFifthSoundIsTheOneThatDoesNotStart)
{
    SettleLevels();
    // The 100 leaves the entry room for more plays than the system's limit, so a refusal below
    // comes from the system and not from the entry.
    SoundData& data = AddEntry(L"TestLoop", L"engine_loop.ogg", SoundDataType::Effect, 100);
    data.m_IsLooping = true;
    // The sounds are held by pointer so that their addresses stay the same while the vector grows;
    // the system goes on working with sounds that were started earlier.
    std::vector<std::unique_ptr<SoundStereo>> sounds;
    for (int i = 0; i < SoundSystem::MAX_NUM_SOUNDS; ++i)
    {
        sounds.push_back(std::make_unique<SoundStereo>(&data));
        ASSERT_TRUE(g_SoundSystem.StartSound(*sounds.back())) << i;
    }
    SoundStereo extra(&data);
    EXPECT_FALSE(g_SoundSystem.StartSound(extra));
    // A refused sound holds no channel, so it can be offered again later, as happens at the end of
    // this test.
    EXPECT_EQ(extra.GetChannel(), -1);
    // Fire-and-forget sounds are refused too, and every listed one keeps playing.
    g_SoundSystem.PlaySoundByName(L"BUTTONPRESS");
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), SoundSystem::MAX_NUM_SOUNDS);
    Step(1);
    for (const auto& sound : sounds)
    {
        EXPECT_TRUE(sound->IsPlaying());
    }
    // Once one ends, the next start succeeds.
    sounds.front()->Stop();
    // The step lets the update take the stopped sound off the list, which frees the place.
    Step(1);
    EXPECT_TRUE(g_SoundSystem.StartSound(extra));
    g_SoundSystem.StopAllSounds();
}

TEST_F(SoundSystemTest, AFileLoadsWhenFirstPlayedAndIsLetGoWhenItsLastChannelEnds)
{
    SettleLevels();
    SoundData* pClick = g_SoundSystem.FindSoundData(L"BUTTONPRESS");
    ASSERT_NE(pClick, nullptr);
    SoundData& shot = AddEntry(L"TestShot", L"muzzle_cannon.ogg", SoundDataType::Effect);
    // Adding an entry does not read its file; the first start does.
    EXPECT_FALSE(shot.IsLoaded());
    SoundStereo first(&shot);
    SoundStereo second(&shot);
    ASSERT_TRUE(g_SoundSystem.StartSound(first));
    ASSERT_TRUE(g_SoundSystem.StartSound(second));
    EXPECT_TRUE(shot.IsLoaded());
    EXPECT_EQ(shot.GetPlayingCount(), 2);
    // The second sound still plays from the same file, so stopping the first must not release it.
    first.Stop();
    EXPECT_TRUE(shot.IsLoaded());
    // The clip lasts 0.18 s: a few steps after its end it is released.
    Step(25);
    EXPECT_EQ(shot.GetPlayingCount(), 0);
    EXPECT_FALSE(shot.IsLoaded());

    // A resident entry (the interface sounds) stays loaded.
    ASSERT_TRUE(pClick->IsResident());
    g_SoundSystem.PlayUISound(UISoundType::ButtonPress);
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 1);
    // The click lasts 80 ms, or 8 steps, so 20 are ample. The play is over then, yet the resident
    // file stays in memory.
    Step(20);
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 0);
    EXPECT_TRUE(pClick->IsLoaded());
    EXPECT_EQ(g_SoundSystem.GetManagedSoundCount(), 0);
}

TEST_F(SoundSystemTest, AMissingFileIsReportedOnceByNameAndTheGamePlaysOn)
{
    SettleLevels();
    AddEntry(L"TestMissing", L"no_such_sound.ogg", SoundDataType::Effect);
    {
        // The inner scope ends this recorder before the next one is made below, so the two sets of
        // reports stay apart.
        ExpectedReports reports;
        g_SoundSystem.PlaySoundByName(L"TestMissing");
        g_SoundSystem.PlaySoundByName(L"TestMissing");
        g_SoundSystem.PlaySoundByName(L"TestMissing");
        const std::vector<RecordedBox> boxes = reports.Get();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(L"LoadSample Failure: File not found : no_such_sound.ogg"), std::wstring::npos);
    }
    // A start that fails leaves nothing behind, neither in the playing list nor among the sounds
    // the system manages itself.
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 0);
    EXPECT_EQ(g_SoundSystem.GetManagedSoundCount(), 0);
    g_SoundSystem.PlaySoundByName(L"BUTTONPRESS");
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 1);

    // A name with no entry: "Sound not found" once per run.
    ExpectedReports reports;
    // Two different unknown names still give one report, carrying the first name: this limit is
    // per run, not per name.
    g_SoundSystem.PlaySoundByName(L"NoSuchEntry");
    g_SoundSystem.PlaySoundByName(L"NoSuchEntryEither");
    const std::vector<RecordedBox> boxes = reports.Get();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(L"Sound not found: NoSuchEntry"), std::wstring::npos);
}

TEST_F(SoundSystemTest, AlternatesShareTheirRespawnWindowAndDialogueSpeaksOneLineAtATime)
{
    SettleLevels();
    SoundData& a = AddEntry(L"TestAltA", L"hit_hull.ogg", SoundDataType::Effect);
    SoundData& b = AddEntry(L"TestAltB", L"hit_shield.ogg", SoundDataType::Effect);
    a.m_AlternateGroup = L"hits";
    b.m_AlternateGroup = L"hits";
    a.m_MinRespawnTime = 0.5f;
    b.m_MinRespawnTime = 0.5f;
    // The links are built from the group names, so this has to come after both names are set. An
    // entry does not count itself, hence 1 for a group of two.
    g_SoundSystem.GetPool().LinkAlternateGroups();
    EXPECT_EQ(a.GetAlternateCount(), 1);
    g_SoundSystem.PlaySoundByName(L"TestAltA");
    EXPECT_EQ(b.GetPlayingCount(), 0);
    // The second entry is not playing, so it is the respawn window started by its partner that
    // holds it back.
    EXPECT_FALSE(b.CanStart());
    g_SoundSystem.PlaySoundByName(L"TestAltB");
    EXPECT_EQ(b.GetPlayingCount(), 0);
    // 49 steps are 0.49 s, just inside the window of 0.5 s; two more make 0.51 s and open it.
    Step(49);
    EXPECT_FALSE(b.CanStart());
    Step(2);
    EXPECT_TRUE(b.CanStart());

    SoundData& lineOne = AddEntry(L"TestLineOne", L"voice_sorr_created.ogg", SoundDataType::Dialogue, 1);
    AddEntry(L"TestLineTwo", L"voice_sorr_order.ogg", SoundDataType::Dialogue, 1);
    g_SoundSystem.PlaySoundByName(L"TestLineOne");
    EXPECT_TRUE(g_SoundSystem.IsDialoguePlaying());
    EXPECT_FALSE(lineOne.CanStart());
    // The hit from the first half may still be sounding, so the count is compared with its value
    // before the second line and not with a fixed number.
    const int before = g_SoundSystem.GetPlayingCount();
    g_SoundSystem.PlaySoundByName(L"TestLineTwo");
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), before);
    // 0.6 s outlasts the first line, after which dialogue counts as silent again.
    Step(60);
    EXPECT_FALSE(g_SoundSystem.IsDialoguePlaying());
}

TEST_F(SoundSystemTest, PauseFocusAndMinimiseHoldTheRightSounds)
{
    SettleLevels();
    SoundData& effect = AddEntry(L"TestLoop", L"engine_loop.ogg", SoundDataType::Effect);
    effect.m_IsLooping = true;
    SoundData& ui = AddEntry(L"TestUILoop", L"hyperspace_travel.ogg", SoundDataType::UI);
    ui.m_IsLooping = true;
    SoundStereo effectSound(&effect);
    SoundStereo uiSound(&ui);
    ASSERT_TRUE(g_SoundSystem.StartSound(effectSound));
    ASSERT_TRUE(g_SoundSystem.StartSound(uiSound));

    // The game pauses: effects hold, interface sounds play on, and new effects may not start.
    m_Hooks.isPaused = true;
    Step(2);
    // Both sounds remain started; just the interface loop's channel moves. Paused channels are not
    // in this count.
    EXPECT_EQ(g_AudioSystem.GetNumChannelsPlaying(), 1);
    SoundStereo lateEffect(&effect);
    EXPECT_FALSE(g_SoundSystem.StartSound(lateEffect));
    SoundStereo lateUI(&ui);
    EXPECT_TRUE(g_SoundSystem.StartSound(lateUI));
    // The late sound has shown that it may start; it is stopped so that the counts below concern
    // the two loops alone.
    lateUI.Stop();

    // Alt-tab pauses everything; coming back while paused resumes only music and interface sounds.
    g_SoundSystem.OnWindowActivated(false);
    Step(1);
    EXPECT_EQ(g_AudioSystem.GetNumChannelsPlaying(), 0);
    // The same sound could start while the game was paused. Without the window's focus even
    // interface sounds are refused.
    EXPECT_FALSE(g_SoundSystem.StartSound(lateUI));
    g_SoundSystem.OnWindowActivated(true);
    Step(1);
    // The focus is back but the game is still paused, so the effect stays held. It returns once
    // the game goes on, which makes 2.
    EXPECT_EQ(g_AudioSystem.GetNumChannelsPlaying(), 1);
    m_Hooks.isPaused = false;
    Step(2);
    EXPECT_EQ(g_AudioSystem.GetNumChannelsPlaying(), 2);

    // Minimised, nothing plays, and restoring brings everything back.
    g_SoundSystem.OnWindowMinimized(true);
    Step(1);
    EXPECT_EQ(g_AudioSystem.GetNumChannelsPlaying(), 0);
    g_SoundSystem.OnWindowMinimized(false);
    Step(1);
    EXPECT_EQ(g_AudioSystem.GetNumChannelsPlaying(), 2);

    // With the focus setting off, losing the focus pauses nothing.
    Settings::SetBool(SettingIndex::SoundStopWhenWindowLosesFocus, false);
    // This is the same call that silenced everything above; with the setting off, both loops must
    // go on.
    g_SoundSystem.OnWindowActivated(false);
    Step(1);
    EXPECT_EQ(g_AudioSystem.GetNumChannelsPlaying(), 2);
    g_SoundSystem.StopAllSounds();
}

TEST_F(SoundSystemTest, ThreeDSoundsStartOnlyWithinTheirThresholdAndCarryTheirPosition)
{
    SettleLevels();
    SoundData& boom = AddEntry(L"TestBoom", L"explosion_small.ogg", SoundDataType::Effect);
    boom.m_Is3D = true;
    boom.m_Threshold = 1000.0f;
    boom.m_MinAttenuationDist = 100.0f;
    g_SoundSystem.PlaySound3D(L"TestBoom", Vector3(0.0f, 600.0f, 800.0f)); // 1000: not below the threshold
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 0);
    // The earlier try lay at exactly 1000, as 600 and 800 are the short sides of a right triangle
    // with that long side. 999 is just inside, and the sound starts.
    g_SoundSystem.PlaySound3D(L"TestBoom", Vector3(0.0f, 0.0f, 999.0f));
    ASSERT_EQ(g_SoundSystem.GetPlayingCount(), 1);
    // The system hands back the base type, and static_cast makes no check at run time. Reading the
    // position is valid only if the kind tested below is KIND_3D.
    const auto* pSound = static_cast<const Sound3D*>(g_SoundSystem.GetPlayingSound(0));
    EXPECT_EQ(pSound->GetKind(), Sound::KIND_3D);
    EXPECT_EQ(pSound->GetPosition().z, 999.0f);
    g_SoundSystem.StopAllSounds();
    EXPECT_EQ(g_SoundSystem.GetManagedSoundCount(), 0);
}

TEST_F(SoundSystemTest, AFadedOutLoopKeepsFadingOnACopyWhileItsOwnerStartsAgain)
{
    SettleLevels();
    SoundData& loop = AddEntry(L"TestLoop3D", L"engine_loop.ogg", SoundDataType::Effect);
    loop.m_Is3D = true;
    loop.m_IsLooping = true;
    // The wide threshold keeps the distance from refusing the start.
    loop.m_Threshold = 100000.0f;
    loop.m_FadeOutTime = 1.0f;
    Sound3D engine(&loop);
    ASSERT_TRUE(g_SoundSystem.StartSound(engine));
    Step(1);
    g_SoundSystem.StopSoundWithFadeOut(engine);
    // The owner gives up its channel at once while a managed copy takes the fade over. That is
    // what lets the owner start again without cutting the old sound off.
    EXPECT_EQ(engine.GetChannel(), -1);
    EXPECT_EQ(g_SoundSystem.GetManagedSoundCount(), 1);
    ASSERT_TRUE(g_SoundSystem.StartSound(engine));
    // Two plays run together here: the copy on its way out and the owner's new one.
    EXPECT_EQ(loop.GetPlayingCount(), 2);
    // The copy reaches 0 after its one-second fade and is dropped; the owner plays on.
    Step(110);
    EXPECT_EQ(g_SoundSystem.GetManagedSoundCount(), 0);
    EXPECT_EQ(loop.GetPlayingCount(), 1);
    EXPECT_TRUE(engine.IsPlaying());
    g_SoundSystem.StopAllSounds();
}

TEST_F(SoundSystemTest, HoverPlaysOncePerButtonAndInterfaceSoundsCanBeSwitchedOff)
{
    SettleLevels();
    // The two integers serve just as distinct addresses, since a hovered window is passed as a
    // plain pointer.
    int buttonA = 0;
    int buttonB = 0;
    SoundData* pHover = g_SoundSystem.FindSoundData(L"BUTTONHOVER");
    ASSERT_NE(pHover, nullptr);
    // The entry's own limits are lifted so that the counts below depend on the hover logic alone.
    pHover->m_MaxNumPlayingSimultaneously = 100;
    pHover->m_MinRespawnTime = 0.0f;
    // Staying on a button adds no sound, moving to another adds one, and leaving adds none. The
    // last row returns to the second button after a gap and plays again, so the memory of a button
    // does not outlive leaving it. The counts add up because no step runs in between and thus no
    // sound ends.
    const struct
    {
        const void* hovered;
        int playing;
    } frames[] = {{&buttonA, 1}, {&buttonA, 1}, {&buttonB, 2}, {nullptr, 2}, {&buttonB, 3}};
    for (const auto& frame : frames)
    {
        g_SoundSystem.SetHoveredWindow(frame.hovered);
        g_SoundSystem.UpdateHoverSound();
        EXPECT_EQ(g_SoundSystem.GetPlayingCount(), frame.playing);
    }
    g_SoundSystem.SetUISoundsEnabled(false);
    // With interface sounds switched off the request is dropped, not kept for later: switching
    // them on again raises the count by the one new request only.
    g_SoundSystem.PlayUISound(UISoundType::WindowOpen);
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 3);
    g_SoundSystem.SetUISoundsEnabled(true);
    g_SoundSystem.PlayUISound(UISoundType::WindowOpen);
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 4);
    g_SoundSystem.StopAllSounds();
}

TEST_F(SoundSystemTest, APressedButtonPlaysThePressSoundOnce)
{
    SettleLevels();
    Button button(L"Pressed", nullptr);
    // The press goes through the real button, so this covers the link from the control to the
    // sound system, with no direct play call in the test.
    button.Press(ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 1);
    g_SoundSystem.StopAllSounds();
}

TEST_F(SoundSystemTest, WithoutAStartedAudioSystemEverythingIsAQuietNoOp)
{
    // The fixture has already started audio, so it is closed here. The 200 steps then run the
    // update with no device behind it.
    g_AudioSystem.Close();
    Step(200);
    EXPECT_EQ(g_AudioSystem.LoadSample(L"ui_click.ogg", false, false, 0, 0.0f), nullptr);
    EXPECT_EQ(g_AudioSystem.PlaySample(nullptr), -1);
    // 4096 lies above the plain index range, so it has the form of a handle, yet it names no
    // channel.
    EXPECT_FALSE(g_AudioSystem.IsChannelPlaying(4096));
    g_SoundSystem.PlaySoundByName(L"BUTTONPRESS");
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 0);
}

TEST(SoundIDVectorTest, HandsOutTheSecondNameFirstThenCycles)
{
    SoundIDVector sounds;
    // An empty list gives an ID that is not valid, so callers can ask without checking the size.
    EXPECT_FALSE(sounds.GetNextSoundID().IsValid());
    sounds.PushBack(SoundID(L"one"));
    EXPECT_STREQ(sounds.GetNextSoundID().GetText(), L"one");
    sounds.PushBack(SoundID(L"two"));
    sounds.PushBack(SoundID(L"three"));
    // A new list is needed: the call above has already moved the first one's position.
    SoundIDVector fresh;
    fresh.PushBack(SoundID(L"one"));
    fresh.PushBack(SoundID(L"two"));
    fresh.PushBack(SoundID(L"three"));
    // The position moves on before a name is read, so the first call gives the second name, and
    // the fourth wraps round to it again. With a single name the wrap leads back to that name, as
    // above.
    const wchar_t* expected[] = {L"two", L"three", L"one", L"two"};
    for (const wchar_t* name : expected)
    {
        EXPECT_STREQ(fresh.GetNextSoundID().GetText(), name);
    }
}

TEST_F(SoundSystemTest, EveryShippedEntryNamesAFileThatDecodes)
{
    SoundDataPool& pool = g_SoundSystem.GetPool();
    // The loops below would pass on an empty pool, so this makes sure that the entries were really
    // loaded.
    ASSERT_GT(pool.Size(), 300);
    // Several entries may name the same file; the set has each one decoded once.
    std::set<std::wstring> files;
    for (int i = 0; i < pool.Size(); ++i)
    {
        const SoundData& data = *pool.Get(i);
        EXPECT_NE(data.GetType(), SoundDataType::Invalid) << data.GetName();
        files.insert(data.GetFileName());
    }
    for (const std::wstring& file : files)
    {
        DataFileSystem::Path path;
        ASSERT_TRUE(g_Core.GetDataFileSystem().FindFile(path, L"Sound", file.c_str(), false));
        Platform::AudioClip clip;
        std::string narrow(path.GetText(), path.GetText() + wcslen(path.GetText()));
        EXPECT_EQ(Platform::DecodeAudioFile(narrow.c_str(), clip), Platform::AudioError::NONE);
        // A file that decodes to almost nothing would pass the error check; at 44100 frames a
        // second, 1000 frames are about 23 ms.
        EXPECT_GT(clip.GetFrameCount(), 1000);
    }
    const SoundData* pMusic = pool.Find(L"MUSIC_FRONTEND", false);
    ASSERT_NE(pMusic, nullptr);
    EXPECT_TRUE(pMusic->IsStreaming());
    EXPECT_EQ(pMusic->GetType(), SoundDataType::Music);
}

} // namespace
} // namespace Yarv::Testing
