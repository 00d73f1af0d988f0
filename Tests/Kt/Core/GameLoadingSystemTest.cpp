#include "Kt/Core/GameLoadingSystem.h"

#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Tests/Engine/Render/RenderTestFixture.h"
#include "Tests/Kt/Entity/Types/ShippedEntityDataFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Yarv
{
namespace
{

// A layout of the reference screen with the given tips and pictures; exclusive names the one
// picture shown alone.
std::string LoadScreenLayoutText(int tipCount, int pictureCount, const char* exclusive)
{
    std::string text = "TXT\n"
                       "characterArea [ 700 , 180 , 260 , 400 ]\n"
                       "pictureBackdropArea [ 112 , 64 , 800 , 440 ]\n"
                       "pictureArea [ 124 , 76 , 776 , 416 ]\n"
                       "tipBackdropArea [ 112 , 532 , 800 , 96 ]\n"
                       "tipTextArea [ 136 , 544 , 752 , 72 ]\n"
                       "barBackdropArea [ 112 , 660 , 800 , 32 ]\n"
                       "barProgressArea [ 112 , 666 , 800 , 20 ]\n"
                       "barBackdrop \"\"\nbarOverlay \"\"\nbarProgress \"\"\ntipBackdrop \"\"\n"
                       "tipOverlay \"\"\npictureBackdrop \"\"\npictureOverlay \"\"\n"
                       "tipTextFont \"Label\"\n";
    text += "pictureCount " + std::to_string(pictureCount) + "\n";
    for (int i = 0; i < pictureCount; ++i)
    {
        text += "pictureBrush \"Picture" + std::to_string(i) + "\"\n";
    }
    text += std::string("exclusivePictureBrush \"") + exclusive + "\"\n";
    text += "tipCount " + std::to_string(tipCount) + "\n";
    for (int i = 0; i < tipCount; ++i)
    {
        text += "tip \"IDS_LOADSCREEN_TIP" + std::to_string(i) + "\"\n";
    }
    return text;
}

TEST(GameLoadingSystemDefTest, AreasScaleFromTheReferenceScreen)
{
    struct Case
    {
        int width;
        int height;
        Rectangle expected;
    };
    // The area (112, 660)-(912, 692) of the 1024 x 768 reference screen.
    const Case cases[] = {
        {1024, 768, Rectangle(112, 660, 912, 692)},
        {512, 384, Rectangle(56, 330, 456, 346)},
        {320, 240, Rectangle(35, 206, 285, 216)},
        {1280, 1024, Rectangle(140, 880, 1140, 922)},
    };
    for (const Case& c : cases)
    {
        const Rectangle scaled = GameLoadingSystemDef::ScaleToScreen(Rectangle(112, 660, 912, 692), c.width, c.height);
        EXPECT_EQ(scaled.m_Left, c.expected.m_Left) << c.width;
        EXPECT_EQ(scaled.m_Top, c.expected.m_Top) << c.width;
        EXPECT_EQ(scaled.m_Right, c.expected.m_Right) << c.width;
        EXPECT_EQ(scaled.m_Bottom, c.expected.m_Bottom) << c.width;
    }
}

class GameLoadingSystemTest : public Testing::RenderTest
{
protected:
    void UseLayout(int tipCount, int pictureCount, const char* exclusive)
    {
        UseScratchData();
        WriteDataFile("Window/LoadScreen.window", LoadScreenLayoutText(tipCount, pictureCount, exclusive));
        m_Loading.Register();
    }

    void Begin()
    {
        m_Stream.Seed(17);
        m_Loading.Begin(L"", m_NoEntities, m_Stream);
    }

    // What one frame of the screen asks of the device.
    struct FrameDraws
    {
        int rectangleTriangles = 0;
        int textDraws = 0;
        int drawCount = 0;
    };

    FrameDraws DrawFrame()
    {
        GetDevice().ClearDrawLog();
        m_Loading.Render(1024, 768);
        FrameDraws draws;
        for (const Platform::GfxDrawRecord& record : GetDevice().GetDrawLog())
        {
            ++draws.drawCount;
            if (record.effectName == "TransformedNoLight.fx")
            {
                ++draws.textDraws;
            }
            else if (record.type == Platform::GfxPrimitiveType::TRIANGLE_LIST)
            {
                draws.rectangleTriangles += record.primitiveCount;
            }
        }
        return draws;
    }

    GameLoadingSystem m_Loading;
    EntitySystem m_NoEntities;
    RandomStream m_Stream;
};

TEST_F(GameLoadingSystemTest, TheShippedLayoutReadsWithItsTipsAndFont)
{
    GameLoadingSystem loading;
    loading.Register();
    const GameLoadingSystemDef& def = loading.GetDef();
    EXPECT_EQ(def.tips.size(), 6u);
    EXPECT_EQ(def.tipTextFont, FontID::WindowSubTitle);
    EXPECT_EQ(def.barProgressArea.m_Left, 118);
    EXPECT_EQ(def.barProgressArea.m_Right, 118 + 788);
    EXPECT_TRUE(def.exclusivePictureBrush.IsEmpty());
    loading.Unregister();
}

// The bar moves only while the screen is up; meshes alone never fill it.
TEST_F(GameLoadingSystemTest, MeshStepsStopTheBarAtNinetyFivePercent)
{
    UseLayout(2, 0, "");
    m_Loading.AddProgress(0.5f, false);
    EXPECT_EQ(m_Loading.GetProgress(), 0.0f);
    Begin();
    for (int i = 0; i < 300; ++i)
    {
        m_Loading.OnRenderInfoCreated();
    }
    EXPECT_FLOAT_EQ(m_Loading.GetProgress(), 0.95f);
    // Other work may take it the rest of the way.
    m_Loading.AddProgress(0.25f, false);
    EXPECT_FLOAT_EQ(m_Loading.GetProgress(), 1.2f);
    m_Loading.End();
    EXPECT_FALSE(m_Loading.IsStarted());
    // A game that starts again starts from an empty bar.
    Begin();
    EXPECT_EQ(m_Loading.GetProgress(), 0.0f);
    m_Loading.End();
}

TEST_F(GameLoadingSystemTest, TipsAndPicturesArePickedFromTheirListsOrNotAtAll)
{
    struct Case
    {
        int tipCount;
        int pictureCount;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {6, 3}, {0, 4}};
    for (const Case& c : cases)
    {
        UseLayout(c.tipCount, c.pictureCount, "");
        Begin();
        if (c.tipCount == 0)
        {
            EXPECT_EQ(m_Loading.GetTipIndex(), -1) << c.tipCount;
        }
        else
        {
            EXPECT_GE(m_Loading.GetTipIndex(), 0) << c.tipCount;
            EXPECT_LT(m_Loading.GetTipIndex(), c.tipCount) << c.tipCount;
        }
        if (c.pictureCount == 0)
        {
            EXPECT_EQ(m_Loading.GetPictureIndex(), -1) << c.pictureCount;
        }
        else
        {
            EXPECT_GE(m_Loading.GetPictureIndex(), 0) << c.pictureCount;
            EXPECT_LT(m_Loading.GetPictureIndex(), c.pictureCount) << c.pictureCount;
        }
        m_Loading.End();
    }
}

TEST_F(GameLoadingSystemTest, TheFrameShowsTheBarAsFarAsTheProgressAndTheTipUnlessAPictureStandsAlone)
{
    UseLayout(3, 0, "");
    EXPECT_EQ(DrawFrame().drawCount, 0);
    Begin();
    const FrameDraws empty = DrawFrame();
    EXPECT_GT(empty.rectangleTriangles, 0);
    EXPECT_GT(empty.textDraws, 0);
    // Part of the bar is one rectangle more.
    m_Loading.AddProgress(0.5f, false);
    const FrameDraws half = DrawFrame();
    EXPECT_EQ(half.rectangleTriangles, empty.rectangleTriangles + 2);
    m_Loading.End();
    EXPECT_EQ(DrawFrame().drawCount, 0);

    // An exclusive picture leaves out the tip's panel and its text.
    m_Loading.Unregister();
    UseLayout(3, 0, "Exclusive");
    Begin();
    const FrameDraws exclusive = DrawFrame();
    EXPECT_EQ(exclusive.textDraws, 0);
    EXPECT_EQ(exclusive.rectangleTriangles, empty.rectangleTriangles - 2);
    m_Loading.End();
}

using GameLoadingCharacterTest = Testing::ShippedEntityDataTest;

TEST_F(GameLoadingCharacterTest, TheCharacterIsTheLocalRaceOrARandomRace)
{
    GameLoadingSystem loading;
    RandomStream stream;
    stream.Seed(5);
    loading.Begin(L"Player_Sorr", m_EntitySystem, stream);
    EXPECT_STREQ(loading.GetCharacterDefName().GetText(), L"Player_Sorr");
    loading.End();
    // A name that is no race, or none, picks one of the races.
    for (const wchar_t* name : {L"", L"NoSuchRace", L"Planet_Terran"})
    {
        loading.Begin(name, m_EntitySystem, stream);
        const EntityDefName chosen(loading.GetCharacterDefName().GetText());
        ASSERT_TRUE(chosen.IsValid()) << Testing::ToNarrow(name);
        EXPECT_EQ(m_EntitySystem.GetEntityDef(chosen)->GetEntityType(), EntityType::Player) << Testing::ToNarrow(name);
        loading.End();
    }
}

} // namespace
} // namespace Yarv
