#include "Engine/Core/Core.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/BottomUserInputGridWindow.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDIcon.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

// The program's own game on the shipped data, without the HUD's windows: the game event category
// card reads the game's events.
class GameEventCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_Game.Setup());
        g_Game.CreateGame();
        g_Game.StartSimulation(1);
        Determinism::Harness::PlaceShippedData(g_Game);
        g_Game.GetGalaxy().GetPlayerSystem().SetActivePlayerIndex(0);
        m_pHome = g_Game.GetGalaxy().CreateEntity(EntityDefName(L"Planet_Barren"));
        m_pOther = g_Game.GetGalaxy().CreateEntity(EntityDefName(L"Planet_Barren"));
        ASSERT_NE(m_pHome, nullptr);
        ASSERT_NE(m_pOther, nullptr);
    }

    void TearDown() override
    {
        if (g_Game.IsGameCreated())
        {
            g_Game.ReleaseGame(false);
        }
        g_Game.Shutdown();
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    void AddThreat(const wchar_t* text, Entity* pFocus)
    {
        g_Game.GetGameEventSystem().AddEvent(GameEvent(GameEventType::PlayerCapitalShipLost, text, pFocus));
    }

    Determinism::Harness m_Harness{{}};
    Entity* m_pHome = nullptr;
    Entity* m_pOther = nullptr;
};

// The same game with the HUD laid over a 1024 x 768 screen: the bottom bar's game event buttons read
// the game's events.
class BottomBarEventTest : public GameEventCardTest
{
protected:
    void SetUp() override
    {
        GameEventCardTest::SetUp();
        if (HasFatalFailure())
        {
            return;
        }
        // A headless game keeps no HUD: the test starts it on the shipped layouts and brushes.
        g_Core.GetBrushSystem().StartUp();
        g_HUD.StartUp(g_Game.GetWindowDefs());
        g_HUD.SetRect(Rectangle(0, 0, 1024, 768));
        m_pBar = g_HUD.GetBottomWindow();
        ASSERT_NE(m_pBar, nullptr);
        m_pBar->OnParentRectChanged();
    }

    void TearDown() override
    {
        g_Selection.SelectOnly(nullptr);
        g_HUD.ShutDown(g_Game.GetWindowDefs());
        GameEventCardTest::TearDown();
        g_Core.GetBrushSystem().ShutDown();
    }

    // The centre of the game event button of the category (ping 0 to threat 3).
    CursorCoord ButtonCentre(int index) const
    {
        const Rectangle& area = m_pBar->GetGameEventButton(index).GetRect();
        return CursorCoord{(area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2};
    }

    BottomWindow* m_pBar = nullptr;
};

// The entity of the event under the cursor is the newest event's of the button's category (or the
// one stepped to), only strictly inside a button: an empty category, the bar's other parts and a
// button's own edge give none. The icon of that entity pulses in the game event colours.
TEST_F(BottomBarEventTest, TheEntityOfTheEventUnderTheCursorIsThatOfTheButtonsCategory)
{
    AddThreat(L"lost", m_pHome);
    const CursorCoord threat = ButtonCentre(3);
    const Rectangle& threatArea = m_pBar->GetGameEventButton(3).GetRect();
    struct Case
    {
        int x;
        int y;
        bool isHome;
    };
    const Case cases[] = {
        {threat.x, threat.y, true},
        {ButtonCentre(0).x, ButtonCentre(0).y, false},
        {threatArea.m_Left, threat.y, false},
        {threat.x, threatArea.m_Bottom, false},
        {m_pBar->GetRect().m_Left + 20, threat.y, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_pBar->GetGameEventEntityAt(c.x, c.y), c.isHome ? m_pHome : nullptr) << c.x << "," << c.y;
    }

    EXPECT_NE(HUDIcon::GetBusyKind(*m_pHome), IsBusyEntityUnderlayKind::CursorOverGameEventMin);
    const auto renderBar = [this](const CursorCoord& cursor)
    {
        g_WindowPainter.SetDevice(nullptr);
        g_WindowPainter.BeginRender(cursor, false);
        m_pBar->Render(cursor);
        g_WindowPainter.EndRender();
    };
    renderBar(threat);
    EXPECT_EQ(m_pBar->GetGameEventEntityUnderCursor(), m_pHome);
    EXPECT_EQ(HUDIcon::GetBusyKind(*m_pHome), IsBusyEntityUnderlayKind::CursorOverGameEventMin);
    renderBar(ButtonCentre(1));
    EXPECT_EQ(HUDIcon::GetBusyKind(*m_pHome), -1);
}

// Left clicks on a category button walk from the newest event towards older ones and wrap round;
// any other button walks back. Each step selects the event's entity, and the cursor over the button
// records that entity as the HUD's entity under the cursor.
TEST_F(BottomBarEventTest, ClicksOnACategoryButtonStepThroughItsEventsAndSelectTheirEntities)
{
    Entity* const pOther = m_pOther;
    AddThreat(L"older", pOther);
    AddThreat(L"newer", m_pHome);
    BottomGameEventCategoryButton& button = const_cast<BottomGameEventCategoryButton&>(m_pBar->GetGameEventButton(3));
    const CursorCoord cursor = ButtonCentre(3);
    const GameEventSystem& events = g_Game.GetGameEventSystem();

    struct Step
    {
        int button;
        const wchar_t* text;
        Entity* pSelected;
    };
    const Step steps[] = {{0, L"newer", m_pHome}, {0, L"older", pOther}, {0, L"newer", m_pHome}, {1, L"older", pOther}};
    for (const Step& step : steps)
    {
        button.OnCursorUp(cursor, step.button);
        const GameEvent* const pShown = events.GetSelectedOrNewestEvent(GameEventCategory::Threat);
        ASSERT_NE(pShown, nullptr);
        EXPECT_STREQ(pShown->contextString.GetText(), step.text);
        EXPECT_EQ(g_Selection.GetSelectedEntities().Size(), 1);
        EXPECT_TRUE(g_Selection.GetSelectedEntities().Contains(step.pSelected)) << step.text;
        g_UserInterface.SetEntityUnderCursorForHUD(nullptr);
        button.OnCursorQuery(cursor);
        EXPECT_EQ(g_UserInterface.GetEntityUnderCursor(), step.pSelected);
        EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().kind, DetailedInfoCardContext::GameEventCategory);
        EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().gameEventCategory, GameEventCategory::Threat);
    }
    g_UserInterface.SetEntityUnderCursorForHUD(nullptr);
    g_DetailedInfoCardWindow.Hide();
}

// The cursor over the bar's picture shows the sub-selected entity's card and makes it the HUD's entity
// under the cursor; with nothing sub-selected it shows no card.
TEST_F(BottomBarEventTest, ThePictureShowsTheCardOfTheSubSelectedEntity)
{
    BottomPictureWindow& picture = const_cast<BottomPictureWindow&>(m_pBar->GetPictureWindow());
    const Rectangle& area = picture.GetRect();
    ASSERT_LT(area.m_Left, area.m_Right);
    const CursorCoord centre{(area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2};
    g_DetailedInfoCardWindow.Hide();
    EXPECT_TRUE(picture.OnCursorQuery(centre));
    EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().kind, DetailedInfoCardContext::None);
    EXPECT_EQ(g_UserInterface.GetEntityUnderCursor(), nullptr);

    g_Selection.SelectOnly(m_pHome);
    ASSERT_EQ(g_Selection.GetSubSelectedEntity(), m_pHome);
    EXPECT_TRUE(picture.OnCursorQuery(centre));
    EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().kind, DetailedInfoCardContext::EntityKind);
    EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().m_pTarget, m_pHome);
    EXPECT_EQ(g_UserInterface.GetEntityUnderCursor(), m_pHome);
    g_UserInterface.SetEntityUnderCursorForHUD(nullptr);
    g_DetailedInfoCardWindow.Hide();
}

// The program's grid paints a slot's status overlay as the race's skin brush: the auto-attack range
// slot of a ship that follows its fleet's leader wears the "in fleet" overlay (its fleet sets its
// range); a lone ship's and the leader's do not.
TEST_F(BottomBarEventTest, TheAutoAttackRangeSlotOfAFleetFollowerWearsTheInFleetOverlay)
{
    Galaxy& galaxy = g_Game.GetGalaxy();
    galaxy.FlushCreatedEntities();
    const auto createShip = [&galaxy, this](float x)
    {
        Entity* const pShip = galaxy.CreateEntity(EntityDefName(L"CapitalShip_Halden_Battleship"));
        pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
        pShip->GetIChildPtr()->SetParent(m_pHome);
        GalaxyBasis basis;
        basis.position = ISpatial::GetEntityPosition(m_pHome) + Vector3(x, 2000.0f, 0.0f);
        pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        galaxy.FlushCreatedEntities();
        return pShip;
    };
    Entity* const pLone = createShip(-3000.0f);
    Entity* const pFirst = createShip(0.0f);
    Entity* const pSecond = createShip(300.0f);
    Entity* const pFleet = IFleet::CreateFleet({pFirst, pSecond});
    galaxy.FlushCreatedEntities();
    ASSERT_NE(pFleet, nullptr);
    Entity* const pLeader = pFleet->GetIFleetPtr()->GetLeader();
    ASSERT_TRUE(pLeader == pFirst || pLeader == pSecond);
    Entity* const pFollower = pLeader == pFirst ? pSecond : pFirst;
    const Brush* const pInFleet = HUDSkinBrush::GetBrush(HUDSkinBrushType::HUDIconOverlayInFleet);
    ASSERT_NE(pInFleet, nullptr) << "the race's skin names a shipped brush";

    BottomUserInputGridWindow& grid = m_pBar->GetUserInputGridWindow();
    const struct
    {
        Entity* pShip;
        bool isInFleet;
        const char* what;
    } cases[] = {{pLone, false, "a lone ship"}, {pLeader, false, "the leader"}, {pFollower, true, "a follower"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        g_Selection.SelectOnly(c.pShip);
        ASSERT_EQ(g_Selection.GetSubSelectedEntity(), c.pShip);
        ASSERT_TRUE(g_UserActionSystem.Perform(UserInputID::ACTION_CAPITALSHIP_OPENMANAGETACTICS, false));
        grid.Rebuild();
        const Rectangle slot = grid.GetActionSlotArea(UserInputID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE);
        ASSERT_LT(slot.m_Left, slot.m_Right);
        g_WindowPainter.SetDevice(nullptr);
        g_WindowPainter.BeginRender(CursorCoord(), false);
        grid.GetGrid().Paint(grid, nullptr, CursorCoord());
        g_WindowPainter.EndRender();
        bool isDrawn = false;
        for (const WindowPainterRecording::Entry& entry : g_WindowPainter.GetRecording().GetEntries())
        {
            isDrawn =
                isDrawn || (entry.kind == WindowPainterRecording::Entry::Kind::BRUSH && entry.pBrush == pInFleet &&
                            entry.area.m_Left >= slot.m_Left && entry.area.m_Right <= slot.m_Right &&
                            entry.area.m_Top >= slot.m_Top && entry.area.m_Bottom <= slot.m_Bottom);
        }
        EXPECT_EQ(isDrawn, c.isInFleet);
        ASSERT_TRUE(g_UserActionSystem.Perform(UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGETACTICS, false));
    }
}

// The category card: its title, then the category's events from the newest, each a wrapped text: the
// one the player stepped to in the highlight colour, the others dimmed. An empty category has the
// title alone. (No font is loaded: texts are painted into the recording at no size.)
TEST_F(GameEventCardTest, TheCategoryCardListsTheCategorysEventsFromTheNewestUnderItsTitle)
{
    const InfoCardDef saved = g_DetailedInfoCardWindow.GetDef();
    InfoCardDef& def = g_DetailedInfoCardWindow.GetDefForWrite();
    def.fontDefault = FontID::InfoCardStandard;
    def.fontEntityName = FontID::InfoCardStandard;
    const auto paint = [](int category)
    {
        g_WindowPainter.SetDevice(nullptr);
        g_WindowPainter.BeginRender(CursorCoord(), false);
        IntSize size;
        InfoCardRenderState state;
        state.alpha = 1.0f;
        state.isRendering = true;
        state.pSize = &size;
        DetailedInfoCardWindow::AddGameEventCategoryCard(state, category);
        g_WindowPainter.EndRender();
        std::vector<std::pair<std::wstring, Color>> texts;
        for (const WindowPainterRecording::Entry& entry : g_WindowPainter.GetRecording().GetEntries())
        {
            if (entry.kind == WindowPainterRecording::Entry::Kind::TEXT)
            {
                texts.emplace_back(entry.text.GetText(), entry.color);
            }
        }
        return texts;
    };
    const auto textsOf = [](const std::vector<std::pair<std::wstring, Color>>& texts)
    {
        std::wstring joined;
        for (const auto& text : texts)
        {
            joined += text.first + L"|";
        }
        return joined;
    };
    EXPECT_EQ(textsOf(paint(GameEventCategory::Threat)), L"Threats|");
    AddThreat(L"older", m_pOther);
    AddThreat(L"newer", m_pHome);
    EXPECT_EQ(textsOf(paint(GameEventCategory::Threat)), L"Threats|newer|older|");
    EXPECT_EQ(textsOf(paint(GameEventCategory::Production)), L"Production|");

    g_Game.GetGameEventSystem().CycleCategory(GameEventCategory::Threat, false);
    g_Game.GetGameEventSystem().CycleCategory(GameEventCategory::Threat, false);
    const auto texts = paint(GameEventCategory::Threat);
    ASSERT_EQ(textsOf(texts), L"Threats|newer|older|");
    EXPECT_EQ(texts[1].second, g_HUDColor.GetSubValueColor(1.0f));
    EXPECT_EQ(texts[2].second, g_HUDColor.GetHighlightColor(1.0f));
    def = saved;
    InfoCardStringInfo::ClearCache();
}

} // namespace
} // namespace Yarv
