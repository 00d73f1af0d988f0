/*
 * Exercises the loading screen from layout text to painted frame. Most tests generate a layout,
 * write it into a scratch data tree and register the system, which reads it; Begin then makes the
 * random picks, Render paints, and End takes the screen down. Results are read from the system's
 * getters or from the global window painter's recording, so the layout must be written before
 * registering and the recording cleared before each frame. The character tests need only Begin and
 * the shipped entity data.
 */
#include "Kt/Core/GameLoadingSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Tests/Engine/Render/RenderTestFixture.h"
#include "Tests/Kt/Entity/Types/ShippedEntityDataFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// A layout of the reference screen with the given tips and pictures; exclusive names the one
// picture shown alone.
std::string LoadScreenLayoutText(int tipCount, int pictureCount, const char* exclusive, bool hasBrushes = false)
{
    // These names match brushes that GameLoadingFrameTest adds in its SetUp. The one Panel name
    // serves all three backdrops, so a painted frame can list it up to three times.
    const std::string panel = hasBrushes ? "\"Panel\"" : "\"\"";
    const std::string bar = hasBrushes ? "\"Bar\"" : "\"\"";
    // Each area is left, top, width, height. The bar's progress area starts at 666 and is 20 high,
    // so the frame test expects its bottom at 686.
    std::string text = "TXT\n"
                       "characterArea [ 700 , 180 , 260 , 400 ]\n"
                       "pictureBackdropArea [ 112 , 64 , 800 , 440 ]\n"
                       "pictureArea [ 124 , 76 , 776 , 416 ]\n"
                       "tipBackdropArea [ 112 , 532 , 800 , 96 ]\n"
                       "tipTextArea [ 136 , 544 , 752 , 72 ]\n"
                       "barBackdropArea [ 112 , 660 , 800 , 32 ]\n"
                       "barProgressArea [ 112 , 666 , 800 , 20 ]\n";
    text += "barBackdrop " + panel + "\nbarOverlay \"\"\nbarProgress " + bar + "\ntipBackdrop " + panel + "\n";
    text += "tipOverlay \"\"\npictureBackdrop " + panel + "\npictureOverlay \"\"\ntipTextFont \"Label\"\n";
    text += "pictureCount " + std::to_string(pictureCount) + "\n";
    // The count line above and these entries come from the same parameter, so they always agree.
    // Names run from Picture0; the frame fixture has brushes for the first three.
    for (int i = 0; i < pictureCount; ++i)
    {
        text += "pictureBrush \"Picture" + std::to_string(i) + "\"\n";
    }
    // The name is appended as a C string, so exclusive must not be null.
    text += std::string("exclusivePictureBrush \"") + exclusive + "\"\n";
    text += "tipCount " + std::to_string(tipCount) + "\n";
    for (int i = 0; i < tipCount; ++i)
    {
        text += "tip \"IDS_LOADSCREEN_TIP" + std::to_string(i) + "\"\n";
    }
    return text;
}

// Each axis scales by its own ratio and the result is cut down, not rounded. At 1280 x 1024 the
// bottom edge 692 becomes 692 x 1024 / 768 = 922.67 and is expected as 922, while the left edge
// 112 becomes 112 x 1280 / 1024 = 140.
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

// Owns one loading system and the window defs it registers with. A test calls UseLayout, then
// Begin; TearDown unregisters whatever layout is still in place.
class GameLoadingSystemTest : public Testing::RenderTest
{
protected:
    void UseLayout(int tipCount, int pictureCount, const char* exclusive)
    {
        // The scratch tree comes first, so the generated file is written there and Register finds
        // it instead of the shipped layout.
        UseScratchData();
        WriteDataFile("Window/LoadScreen.window", LoadScreenLayoutText(tipCount, pictureCount, exclusive));
        m_Loading.Register(m_WindowDefs);
    }

    void Begin()
    {
        // Seeding on each call makes every Begin draw from the same point of the stream, so picks
        // repeat from run to run.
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

    void TearDown() override
    {
        // Unregistering goes before the base teardown, while the render fixture is still up. It
        // also runs after tests that registered only their own local system.
        m_Loading.Unregister(m_WindowDefs);
        RenderTest::TearDown();
    }

    WindowDefs m_WindowDefs;
    GameLoadingSystem m_Loading;
    EntitySystem m_NoEntities;
    RandomStream m_Stream;
};

// No scratch data is set up, so Register reads the shipped layout. The numbers below are pinned to
// that data: changing its tips, pictures or bar area means changing them here too.
TEST_F(GameLoadingSystemTest, TheShippedLayoutReadsWithItsTipsAndFont)
{
    WindowDefs windowDefs;
    GameLoadingSystem loading;
    loading.Register(windowDefs);
    const GameLoadingSystemDef& def = loading.GetDef();
    EXPECT_EQ(def.tips.size(), 6u);
    EXPECT_EQ(def.tipTextFont, FontID::WindowSubTitle);
    EXPECT_EQ(def.barProgressArea.m_Left, 118);
    EXPECT_EQ(def.barProgressArea.m_Right, 118 + 788);
    EXPECT_TRUE(def.exclusivePictureBrush.IsEmpty());
    EXPECT_EQ(def.pictureBrushes.size(), 3u);
    EXPECT_STREQ(def.barProgress.GetText(), L"LoadScreen_BarProgress");
    // TearDown knows only the fixture's own system, so this local one must be unregistered before
    // it goes out of scope.
    loading.Unregister(windowDefs);
}

// The bar moves only while the screen is up; meshes alone never fill it.
TEST_F(GameLoadingSystemTest, MeshStepsStopTheBarAtNinetyFivePercent)
{
    UseLayout(2, 0, "");
    // Progress added before Begin is dropped, so the bar still reads zero.
    m_Loading.AddProgress(0.5f, false);
    EXPECT_EQ(m_Loading.GetProgress(), 0.0f);
    Begin();
    // Enough steps to run into the cap: 300 steps reach 0.95 if they average at least about 0.0032
    // each.
    for (int i = 0; i < 300; ++i)
    {
        m_Loading.OnRenderInfoCreated();
    }
    EXPECT_FLOAT_EQ(m_Loading.GetProgress(), 0.95f);
    // Other work may take it the rest of the way.
    m_Loading.AddProgress(0.25f, false);
    // Progress itself is not held at 1: 0.95 + 0.25 gives 1.2, so code reading it must expect
    // values above a full bar.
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
    // Either list may be empty without the other, and an empty list gives index -1. With a single
    // tip the range check leaves 0 as the only index allowed.
    const Case cases[] = {{0, 0}, {1, 0}, {6, 3}, {0, 4}};
    for (const Case& c : cases)
    {
        // Registers again for each case with no unregistering in between, so this also relies on a
        // new layout replacing the previous one.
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

// The brushes a frame paints, by name in painting order, and the texts.
struct PaintedFrame
{
    // Runs parallel to areas: brushes[i] was painted over areas[i], because Paint appends to both
    // together.
    std::vector<std::wstring> brushes;
    std::vector<Rectangle> areas;
    int texts = 0;
};

class GameLoadingFrameTest : public GameLoadingSystemTest
{
protected:
    void SetUp() override
    {
        GameLoadingSystemTest::SetUp();
        std::vector<Brush> brushes(6);
        // Must hold as many names as there are brushes above, since the loop indexes both by the
        // same counter.
        const wchar_t* const names[] = {L"Panel", L"Bar", L"Picture0", L"Picture1", L"Picture2", L"Alone"};
        for (size_t i = 0; i < brushes.size(); ++i)
        {
            brushes[i].SetName(names[i]);
        }
        g_Core.GetBrushSystem().AddBrushSet(L"LoadScreenTest.brushes", std::move(brushes));
    }

    void TearDown() override
    {
        // The brush system belongs to the global core, so the set added in SetUp would otherwise
        // outlive this test.
        g_Core.GetBrushSystem().ShutDown();
        GameLoadingSystemTest::TearDown();
    }

    PaintedFrame Paint()
    {
        WindowPainterRecording& recording = g_WindowPainter.GetRecording();
        // The recording is global and keeps earlier entries; without clearing, a second Paint
        // would also return the frame before it.
        recording.Clear();
        m_Loading.Render(1024, 768);
        PaintedFrame frame;
        for (const WindowPainterRecording::Entry& entry : recording.GetEntries())
        {
            // Entries with no brush are skipped, so parts whose brush is missing leave no gap in
            // the list and do not shift the expected order.
            if (entry.kind == WindowPainterRecording::Entry::Kind::BRUSH && entry.pBrush != nullptr)
            {
                frame.brushes.emplace_back(entry.pBrush->GetName());
                frame.areas.push_back(entry.area);
            }
            frame.texts += entry.kind == WindowPainterRecording::Entry::Kind::TEXT ? 1 : 0;
        }
        return frame;
    }
};

TEST_F(GameLoadingFrameTest, TheFramePaintsThePictureTheTipAndTheBarAsFarAsTheProgress)
{
    m_Loading.Unregister(m_WindowDefs);
    UseScratchData();
    WriteDataFile("Window/LoadScreen.window", LoadScreenLayoutText(3, 1, "", true));
    m_Loading.Register(m_WindowDefs);
    EXPECT_TRUE(Paint().brushes.empty()) << "nothing shows before the game starts loading";
    Begin();
    const PaintedFrame empty = Paint();
    // The three panels are the backdrops of picture, tip and bar. With one picture listed the pick
    // can only be Picture0, and at zero progress the bar's own brush is not painted at all.
    EXPECT_EQ(empty.brushes, (std::vector<std::wstring>{L"Panel", L"Picture0", L"Panel", L"Panel"}));
    EXPECT_EQ(empty.texts, 1);
    // Half way the bar's brush covers the left half of its 800 pixels.
    m_Loading.AddProgress(0.5f, false);
    const PaintedFrame half = Paint();
    // Asserted rather than expected, because the checks below index the fifth area.
    ASSERT_EQ(half.brushes, (std::vector<std::wstring>{L"Panel", L"Picture0", L"Panel", L"Panel", L"Bar"}));
    EXPECT_EQ(half.areas[4].m_Left, 112);
    // The right edge is 112 + 0.5 x 800 = 512; top and bottom stay those of the whole bar.
    EXPECT_EQ(half.areas[4].m_Right, 512);
    EXPECT_EQ(half.areas[4].m_Top, 666);
    EXPECT_EQ(half.areas[4].m_Bottom, 686);
    m_Loading.End();
    EXPECT_TRUE(Paint().brushes.empty());
}

// The exclusive picture wins over the two listed ones. The tip loses its backdrop as well as its
// text, which leaves two panels instead of three although the layout has three tips.
TEST_F(GameLoadingFrameTest, APictureShownAloneLeavesOutTheTip)
{
    m_Loading.Unregister(m_WindowDefs);
    UseScratchData();
    WriteDataFile("Window/LoadScreen.window", LoadScreenLayoutText(3, 2, "Alone", true));
    m_Loading.Register(m_WindowDefs);
    Begin();
    const PaintedFrame frame = Paint();
    EXPECT_EQ(frame.brushes, (std::vector<std::wstring>{L"Panel", L"Alone", L"Panel"}));
    EXPECT_EQ(frame.texts, 0);
    m_Loading.End();
}

// An empty tip list drops only the text: the tip's backdrop is still painted, unlike when a
// picture is shown alone.
TEST_F(GameLoadingFrameTest, ALayoutWithoutTipsOrPicturesShowsOnlyItsPanels)
{
    m_Loading.Unregister(m_WindowDefs);
    UseScratchData();
    WriteDataFile("Window/LoadScreen.window", LoadScreenLayoutText(0, 0, "", true));
    m_Loading.Register(m_WindowDefs);
    Begin();
    const PaintedFrame frame = Paint();
    EXPECT_EQ(frame.brushes, (std::vector<std::wstring>{L"Panel", L"Panel", L"Panel"}));
    EXPECT_EQ(frame.texts, 0);
    m_Loading.End();
}

using GameLoadingCharacterTest = Testing::ShippedEntityDataTest;

// No layout is registered, since Begin alone chooses the character. The brush name is built around
// the race's part of the def name: Player_Sorr gives HUD_Sorr_LoadScreenCharacter.
TEST_F(GameLoadingCharacterTest, TheCharacterIsTheLocalRaceOrARandomRace)
{
    GameLoadingSystem loading;
    RandomStream stream;
    stream.Seed(5);
    loading.Begin(L"Player_Sorr", m_EntitySystem, stream);
    EXPECT_STREQ(loading.GetCharacterDefName().GetText(), L"Player_Sorr");
    EXPECT_STREQ(loading.GetCharacterBrushName().GetText(), L"HUD_Sorr_LoadScreenCharacter");
    loading.End();
    // A name that is no race, or none, picks one of the races.
    for (const wchar_t* name : {L"", L"NoSuchRace", L"Planet_Terran"})
    {
        // The stream is not seeded again, so each name draws from where the last one stopped; the
        // checks therefore accept any race.
        loading.Begin(name, m_EntitySystem, stream);
        const EntityDefName chosen(loading.GetCharacterDefName().GetText());
        // Must stop here on failure, as the next check dereferences the def found under this name.
        ASSERT_TRUE(chosen.IsValid()) << Testing::ToNarrow(name);
        EXPECT_EQ(m_EntitySystem.GetEntityDef(chosen)->GetEntityType(), EntityType::Player) << Testing::ToNarrow(name);
        const std::wstring brush = loading.GetCharacterBrushName().GetText();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(brush.rfind(L"HUD_", 0), 0u) << Testing::ToNarrow(name);
        EXPECT_NE(brush.find(L"_LoadScreenCharacter"), std::wstring::npos) << Testing::ToNarrow(name);
        loading.End();
    }
}

} // namespace
} // namespace Yarv
