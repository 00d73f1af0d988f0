#include "Kt/Render/Starscape.h"

#include "Engine/Math/RandomStream.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

Starscape::Data MakeStarscapeData(float blinksPerSecond, float fadeDuration)
{
    Starscape::Data data;
    data.starWidth = 30.0f;
    data.starHeight = 20.0f;
    data.starDistance = 5000.0f;
    data.starBlinksPerSecond = blinksPerSecond;
    data.starFadeDuration = fadeDuration;
    return data;
}

int CountBlinking(const Starscape& starscape)
{
    int count = 0;
    for (int i = 0; i < Starscape::STAR_COUNT; ++i)
    {
        count += starscape.GetStar(i).isBlinking ? 1 : 0;
    }
    return count;
}

TEST(StarscapeTest, StarsLieOnTheShellWithTheirSizeAndStreamsPlaceThemApart)
{
    Starscape first;
    first.GetData() = MakeStarscapeData(1.0f, 1.0f);
    RandomStream stream;
    first.PlaceStars(stream);
    for (int i = 0; i < Starscape::STAR_COUNT; ++i)
    {
        const Starscape::Star& star = first.GetStar(i);
        EXPECT_NEAR(star.position.GetLength(), 5000.0f, 0.01f) << i;
        EXPECT_EQ(star.width, 30.0f);
        EXPECT_EQ(star.height, 20.0f);
        EXPECT_FALSE(star.isBlinking);
    }
    Starscape second;
    second.GetData() = MakeStarscapeData(1.0f, 1.0f);
    RandomStream other;
    other.Seed(99);
    second.PlaceStars(other);
    EXPECT_NE(first.GetStar(0).position.x, second.GetStar(0).position.x);
}

TEST(StarscapeTest, StarsAreSharedOutEvenlyAmongTheTextures)
{
    // 50 stars: with 3 textures 16 each (48 drawn), with 7 textures 7 each (49 drawn).
    const int cases[][2] = {{0, 0}, {1, 50}, {3, 16}, {7, 7}, {10, 5}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Starscape::GetStarsPerTexture(c[0]), c[1]) << c[0];
    }
}

// Two blinks a second in 0.01 s steps: a new one every 50 steps. Each blink of fade 0.1 s is over
// after 20 steps, long before the next one starts.
TEST(StarscapeTest, BlinksStartAtTheirRate)
{
    Starscape starscape;
    starscape.GetData() = MakeStarscapeData(2.0f, 0.1f);
    RandomStream stream;
    starscape.PlaceStars(stream);
    const int cases[][2] = {{45, 0}, {55, 1}, {75, 0}, {105, 1}, {125, 0}, {155, 1}};
    int steps = 0;
    for (const auto& c : cases)
    {
        for (; steps < c[0]; ++steps)
        {
            starscape.Update(stream, 0.01f);
        }
        EXPECT_EQ(CountBlinking(starscape), c[1]) << c[0];
    }
}

// A blink of fade 1 s lasts 2 s: its value rises over the first second and falls over the next.
TEST(StarscapeTest, ABlinkFadesOutAndBackInThenEnds)
{
    Starscape starscape;
    starscape.GetData() = MakeStarscapeData(2.0f, 1.0f);
    RandomStream stream;
    starscape.PlaceStars(stream);
    starscape.Update(stream, 0.6f);
    ASSERT_EQ(CountBlinking(starscape), 1);
    int blinking = 0;
    while (!starscape.GetStar(blinking).isBlinking)
    {
        ++blinking;
    }
    EXPECT_NEAR(starscape.GetStar(blinking).blinkValue, 0.6f, 1e-5f);
    struct Case
    {
        float seconds;
        float value;
        bool isBlinking;
    };
    const Case cases[] = {{0.3f, 0.9f, true}, {0.3f, 0.8f, true}, {0.7f, 0.1f, true}, {0.2f, 0.0f, false}};
    for (const Case& c : cases)
    {
        starscape.Update(stream, c.seconds);
        const Starscape::Star& star = starscape.GetStar(blinking);
        EXPECT_NEAR(star.blinkValue, c.value, 1e-5f) << c.value;
        EXPECT_EQ(star.isBlinking, c.isBlinking) << c.value;
    }
}

TEST(StarscapeTest, AStarPickedWhileItBlinksDoesNotStartAgain)
{
    Starscape starscape;
    // Far more blinks than stars: every star is picked again while it still blinks.
    starscape.GetData() = MakeStarscapeData(1000.0f, 1.0f);
    RandomStream stream;
    starscape.PlaceStars(stream);
    starscape.Update(stream, 0.5f);
    starscape.Update(stream, 0.5f);
    for (int i = 0; i < Starscape::STAR_COUNT; ++i)
    {
        const Starscape::Star& star = starscape.GetStar(i);
        if (star.isBlinking && star.blinkTime > 0.5f)
        {
            // Started in the first update and kept its time through the second one's picks.
            EXPECT_NEAR(star.blinkTime, 1.0f, 1e-6f) << i;
        }
    }
    EXPECT_EQ(CountBlinking(starscape), Starscape::STAR_COUNT);
}

} // namespace
} // namespace Yarv
