#include "Kt/Sound/EntitySound.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Tests/Engine/Sound/SoundTestFixture.h"

#include <memory>

namespace Yarv::Testing
{
namespace
{

using EntitySoundTest = SoundTest;

// An entity's loop that goes with its entity takes itself off the sound system's list, whether it
// was playing or its channel had already ended, so the list never holds a sound that is gone.
TEST_F(EntitySoundTest, AnEntitysLoopLeavesThePlayingListAsItGoes)
{
    SettleLevels();
    SoundData& loop = AddEntry(L"TestEntityLoop", L"engine_loop.ogg", SoundDataType::Effect);
    loop.m_Is3D = true;
    loop.m_IsLooping = true;
    loop.m_Threshold = 100000.0f;
    SoundData& once = AddEntry(L"TestEntityOnce", L"ui_click.ogg", SoundDataType::Effect);
    once.m_Is3D = true;
    once.m_Threshold = 100000.0f;

    auto pPlaying = std::make_unique<EntitySound>(L"TestEntityLoop");
    pPlaying->GetSound().SetSoundData(&loop);
    ASSERT_TRUE(g_SoundSystem.StartSound(pPlaying->GetSound()));
    EXPECT_TRUE(pPlaying->HasChannel());
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 1);
    pPlaying.reset();
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 0);
    EXPECT_EQ(loop.GetPlayingCount(), 0);

    // A sound stopped behind the sound system's back stays listed until the next update; stopping
    // it with a fade then has nothing to fade but still takes it off the list.
    EntitySound ended(L"TestEntityOnce");
    ended.GetSound().SetSoundData(&once);
    ASSERT_TRUE(g_SoundSystem.StartSound(ended.GetSound()));
    ended.GetSound().Stop();
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 1);
    g_SoundSystem.StopSoundWithFadeOut(ended.GetSound());
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 0);
    EXPECT_EQ(g_SoundSystem.GetManagedSoundCount(), 0);
}

} // namespace
} // namespace Yarv::Testing
