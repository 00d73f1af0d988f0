#include "Kt/Window/HUDWindows/BottomUserInputGridWindow.h"
#include "Kt/Window/HUDWindows/BottomEntityInfoWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerRanking.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/Effect/BuffEffectSpawner.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDIcon.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"
#include "Kt/Window/Support/UserInputInfoCard.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"
#include "Tests/Support/SeeingEffectView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Yarv
{

namespace GridTesting
{

// Sends through the test game's command system and counts what it sent.
class GridActionEnvironment : public UserActionSystem::Environment
{
public:
    explicit GridActionEnvironment(Game& game) : m_Game(game) {}

    void SendCommand(Command& command) override
    {
        commandIDs.push_back(command.GetCommandId());
        m_Game.GetCommandSystem().SendCommand(command);
    }
    void PostGameEvent(GameEventType::Enum, const wchar_t*) override {}
    bool IsShiftDown() const override { return false; }
    int GetLocalPlayerIndex() const override { return 0; }
    bool IsPlayingBackRecord() const override { return false; }
    const Galaxy* GetGalaxy() const override { return &m_Game.GetGalaxy(); }
    int GetInputUpdateCount() const override { return inputPoll; }
    bool GetBoolSetting(int) const override { return false; }
    bool IsDebugMenuOpen() const override { return false; }

    std::vector<int> commandIDs;
    int inputPoll = 0;

private:
    Game& m_Game;
};

// A grid window of 40-pixel slots 4 pixels apart at (100, 500), fed by the test's own selection.
class GridTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pEnvironment = new GridActionEnvironment(m_Game);
        m_Actions.SetEnvironment(m_pEnvironment);
        m_Actions.SetSelection(&m_Selection);
        m_Selection.SetListener(&m_Actions);
        m_pHome = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
        m_pWindow = new BottomUserInputGridWindow(m_Actions);
        LoadDef();
        IPlayer& player = *GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
        for (ResourceType::Enum resource : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
        {
            player.AddResource(resource, 100000.0f, ResourceChangeContext::GainedFromDebug);
        }
        // A headless game loads no brushes: two squad pictures are given plain ones.
        std::vector<Brush> brushes;
        for (const wchar_t* name : {L"HUDIcon_Squad_Bomber", L"HUDIcon_Squad_BomberSmall"})
        {
            brushes.emplace_back();
            brushes.back().SetName(name);
        }
        g_Core.GetBrushSystem().AddBrushSet(L"GridTest.brushes", std::move(brushes));
    }

    void TearDown() override
    {
        m_Selection.SelectOnly(nullptr);
        m_Selection.OnEntityReleased(m_Selection.GetLastSubSelectedEntity());
        m_Selection.SetListener(nullptr);
        delete m_pWindow;
        delete m_pEnvironment;
        g_Core.GetBrushSystem().ShutDown();
        MovementTest::TearDown();
    }

    void LoadDef()
    {
        Testing::ArchiveFile file("BottomUserInputGridWindow.window");
        file.SetBody("area [ 100 , 500 , 216 , 84 ]\n"
                     "slotSize [ 40 , 40 ]\n"
                     "slotGap [ 4 , 4 ]\n"
                     "barOffsetFromTop 30\n"
                     "barWidthModifier 6\n"
                     "actionInProgressIconOffsetFromCenter [ -8 , -8 ]\n"
                     "autoCastIconOffsetFromCenter [ -8 , -8 ]\n"
                     "actionInProgressBrushAnimation \"ActionInProgressOverlay\"\n"
                     "autoCastBrushAnimation \"AutoCastEnabledOverlay\"\n"
                     "passiveAbilityOverlay \"\"\n");
        FileArchive* const pArchive = file.OpenForRead();
        ASSERT_NE(pArchive, nullptr);
        m_pWindow->Load(*pArchive);
        EXPECT_FALSE(pArchive->HasFailed());
        m_pWindow->SetRect(Rectangle(100, 500, 316, 584));
    }

    // The grid's rows as text: each slot "left/right" by action name, "-" for an empty slot.
    std::vector<std::string> Describe() const
    {
        std::vector<std::string> rows;
        const UserInputGrid& grid = m_pWindow->GetGrid();
        for (int row = 0; row < grid.GetHeight(); ++row)
        {
            std::string text;
            for (int column = 0; column < grid.GetWidth(); ++column)
            {
                if (column > 0)
                {
                    text += " | ";
                }
                const UserInputGrid::SlotInfo& slot = grid.GetSlot(column, row);
                text += slot.button0Action == -1 ? std::string("-") : Name(slot.button0Action);
                if (slot.button1Action != -1)
                {
                    text += "/" + Name(slot.button1Action);
                }
            }
            rows.push_back(text);
        }
        return rows;
    }

    static std::string Name(int action)
    {
        std::string text;
        for (const wchar_t* p = UserInputID::GetName(action); p != nullptr && *p != 0; ++p)
        {
            text += static_cast<char>(*p);
        }
        return text;
    }

    void SelectOnly(Entity* pEntity)
    {
        m_Selection.SelectOnly(pEntity);
        m_pWindow->Rebuild();
    }

    void Open(UserInputID::Enum page)
    {
        ++m_pEnvironment->inputPoll;
        ASSERT_TRUE(m_Actions.Perform(page, false)) << Name(page);
        m_pWindow->Rebuild();
    }

    // What the grid paints over its slots, read back from the painter's recording: per slot its
    // numbers ("BR 3" bottom right, "TR 1" top right) with their colours, its bars' filled widths
    // with their colours and every brush drawn over its area.
    struct SlotPaint
    {
        std::vector<std::string> numbers;
        std::vector<Color> numberColors;
        std::vector<int> barWidths;
        std::vector<Color> barColors;
        std::vector<const Brush*> brushes;
    };

    SlotPaint PaintSlot(UserInputID::Enum action) const
    {
        const UserInputGrid& grid = m_pWindow->GetGrid();
        Point at{-1, -1};
        grid.FindSlot(action, at);
        SlotPaint paint;
        if (at.x < 0)
        {
            ADD_FAILURE() << "no slot holds " << Name(action);
            return paint;
        }
        const Rectangle area = grid.GetSlotArea(at.x, at.y);
        g_WindowPainter.SetDevice(nullptr);
        g_WindowPainter.BeginRender(CursorCoord(), false);
        grid.Paint(*m_pWindow, nullptr, CursorCoord());
        g_WindowPainter.EndRender();
        for (const WindowPainterRecording::Entry& entry : g_WindowPainter.GetRecording().GetEntries())
        {
            const bool isInside = entry.area.m_Left >= area.m_Left && entry.area.m_Right <= area.m_Right &&
                                  entry.area.m_Top >= area.m_Top && entry.area.m_Bottom <= area.m_Bottom;
            if (!isInside)
            {
                continue;
            }
            switch (entry.kind)
            {
                case WindowPainterRecording::Entry::Kind::TEXT:
                {
                    std::string text = entry.format.verticalAlignment == TextFormat::V_TOP ? "TR " : "BR ";
                    for (const wchar_t* p = entry.text.GetText(); *p != 0; ++p)
                    {
                        text += static_cast<char>(*p);
                    }
                    paint.numbers.push_back(text);
                    paint.numberColors.push_back(entry.color);
                    break;
                }
                case WindowPainterRecording::Entry::Kind::RECTANGLE:
                    paint.barWidths.push_back(entry.area.m_Right - entry.area.m_Left);
                    paint.barColors.push_back(entry.color);
                    break;
                case WindowPainterRecording::Entry::Kind::BRUSH:
                    paint.brushes.push_back(entry.pBrush);
                    break;
                default:
                    break;
            }
        }
        return paint;
    }

    // The skin slot of the overlay the slot of the action shows.
    int OverlayOf(UserInputID::Enum action) const
    {
        const UserInputGrid& grid = m_pWindow->GetGrid();
        Point at{-1, -1};
        grid.FindSlot(action, at);
        return at.x < 0 ? -2 : grid.GetStatusOverlaySlot(grid.GetSlot(at.x, at.y));
    }

    static constexpr int NOT_ENOUGH_CREDITS = 33;
    static constexpr int NO_CIVILIAN_SLOT = 40;

    IPlayer& GetLocalPlayer() { return *GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr(); }

    // A module of the type at the home planet, in its ring on the given side: placed built, or
    // begun as a free build would be.
    Entity* AddModule(const wchar_t* type, float side, bool isFinished)
    {
        PlanetModules& modules = m_pHome->GetIPlanetPtr()->modules;
        const EntityDefName name(type);
        const float distance = 0.5f * (modules.GetNearPlacementDistance(name) + modules.GetFarPlacementDistance(name));
        const GalaxyPosition at = ISpatial::GetEntityPosition(m_pHome) + Vector3(side * distance, 0.0f, 0.0f);
        Entity* const pModule = modules.CreateModule(at, nullptr, name, isFinished, false, false, !isFinished);
        GetGalaxy().FlushCreatedEntities();
        return pModule;
    }

    Selection m_Selection;
    UserActionSystem m_Actions;
    GridActionEnvironment* m_pEnvironment = nullptr;
    BottomUserInputGridWindow* m_pWindow = nullptr;
    Entity* m_pHome = nullptr;
};

// What a window's game lends the rally marker: a presenter of effects, a camera that sees every
// entity, and particles that run; taken back at the end.
class RallyMarkerEffects
{
public:
    RallyMarkerEffects()
    {
        g_EffectSystem.Clear();
        g_EffectSystem.SetView(&m_View);
        BuffPresentation::SetPresenter(&m_Spawner);
        m_HasParticles = g_ParticleSimulationSystem.IsSetUp();
        if (!m_HasParticles)
        {
            g_ParticleSimulationSystem.SetUp(0, 0);
        }
    }
    ~RallyMarkerEffects()
    {
        BuffPresentation::SetPresenter(nullptr);
        g_EffectSystem.Clear();
        g_EffectSystem.SetView(nullptr);
        if (!m_HasParticles)
        {
            g_ParticleSimulationSystem.ShutDown();
        }
    }
    RallyMarkerEffects(const RallyMarkerEffects&) = delete;
    RallyMarkerEffects& operator=(const RallyMarkerEffects&) = delete;

    // One frame after five ticks, as the game draws them: the particles and the effects run a
    // twentieth of a second, then the finished effects go.
    void Frame()
    {
        for (int i = 0; i < 5; ++i)
        {
            g_ParticleSimulationSystem.AccumulateTime(ParticleSimulationSystem::TIME_QUANTUM, m_Tick++);
        }
        g_ParticleSimulationSystem.Update();
        g_EffectSystem.Update(ParticleSimulationSystem::TIME_QUANTUM);
        g_EffectSystem.Render();
    }
    static int Live() { return g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_ATTACHED_BUFF).liveCount; }

private:
    Testing::SeeingEffectView m_View;
    BuffEffectSpawner m_Spawner;
    bool m_HasParticles = false;
    int m_Tick = 0;
};

} // namespace GridTesting

using GridTesting::GridTest;
using GridTesting::RallyMarkerEffects;

TEST_F(GridTest, NothingSelectedLeavesEveryRowEmpty)
{
    SelectOnly(nullptr);
    EXPECT_EQ(Describe(), (std::vector<std::string>{"- | - | - | - | -", "- | - | - | - | -"}));
}

TEST_F(GridTest, ACapitalShipShowsItsAbilitiesAboveItsOrdersAndItsPagesReplaceThem)
{
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    SelectOnly(pShip);
    // The battleship has one ability of a valid level; the internals page's entry takes (4, 0).
    EXPECT_EQ(Describe(),
              (std::vector<std::string>{
                  "ACTION_CAPITALSHIP_ABILITY_0/ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0 | - | - | - | "
                  "ACTION_CAPITALSHIP_OPENMANAGEINTERNALS/ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS",
                  "ACTION_CAPITALSHIP_ATTACK/ACTION_CAPITALSHIP_TOGGLEAUTOATTACK | ACTION_CAPITALSHIP_STOP | "
                  "ACTION_CAPITALSHIP_MOVE/ActionToggleGroupHyperspaceShortCut | "
                  "ACTION_CAPITALSHIP_OPENMANAGETACTICS | ACTION_CAPITALSHIP_OPENMANAGESQUADRONS"}));

    Open(UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS);
    EXPECT_EQ(Describe(),
              (std::vector<std::string>{
                  "ACTION_CAPITALSHIP_ABILITY_UPGRADE_0 | ACTION_CAPITALSHIP_ABILITY_UPGRADE_1 | "
                  "ACTION_CAPITALSHIP_ABILITY_UPGRADE_2 | ACTION_CAPITALSHIP_ABILITY_UPGRADE_3 | "
                  "ACTION_CAPITALSHIP_ABILITY_UPGRADE_4",
                  "ACTION_CAPITALSHIP_PURCHASENEXTLEVEL/ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL | - | - | - | "
                  "ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS"}));
    EXPECT_EQ(m_pWindow->GetGrid().GetSlot(0, 0).pCapitalShipAbilityToUpgrade,
              pShip->GetIAbilityContainerPtr()->GetAbility(0));

    Open(UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS);
    Open(UserInputID::ACTION_CAPITALSHIP_OPENMANAGETACTICS);
    // Without a fleet there is neither a cohesion range nor a fleet to disband.
    EXPECT_EQ(Describe(), (std::vector<std::string>{"- | - | - | ActionRetreat | -",
                                                    "ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE | - | - | "
                                                    "ActionCreateFleet/ActionToggleAutoJoinFleet | "
                                                    "ACTION_CAPITALSHIP_CLOSEMANAGETACTICS"}));
}

TEST_F(GridTest, TheAntimatterCardListsTheAbilitiesThatWaitForAntimatterWithTheirWaits)
{
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    IAntiMatterPool& pool = *pShip->GetIAntiMatterPoolPtr();
    Entity* const pOverdrive = pShip->GetIAbilityContainerPtr()->GetAbility(0);
    ASSERT_NE(pOverdrive, nullptr);
    // A full pool: nothing waits.
    pool.AddAntiMatter(pool.GetMaxAntiMatter());
    EXPECT_TRUE(BottomEntityInfoWindow::GetAntiMatterWaits(*pShip).empty());

    // The overdrive costs 40 and the pool restores 3 a second: with 10 left it waits (40 - 10) / 3 s.
    // The repair field has no level yet: it waits for a point, not for antimatter.
    ASSERT_EQ(pool.GetAntiMatterRestoreRate(), 3.0f);
    pool.RemoveAntiMatter(pool.GetCurrentAntiMatter() - 10.0f);
    std::vector<BottomEntityInfoWindow::AntiMatterWait> waits = BottomEntityInfoWindow::GetAntiMatterWaits(*pShip);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].pAbility, pOverdrive);
    EXPECT_FLOAT_EQ(waits[0].seconds, 10.0f);

    // Exactly the cost in the pool: the ability can be used, so it waits no more.
    pool.AddAntiMatter(30.0f);
    EXPECT_TRUE(BottomEntityInfoWindow::GetAntiMatterWaits(*pShip).empty());
}

TEST_F(GridTest, APlanetTheActivePlayerDetectedShowsItsAllegianceBonusAndHealthLines)
{
    const Galaxy& galaxy = m_Game.GetGalaxy();
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    ASSERT_TRUE(BottomEntityInfoWindow::ArePlanetLinesShown(*m_pHome, galaxy));
    EXPECT_FALSE(BottomEntityInfoWindow::ArePlanetLinesShown(*pShip, galaxy)) << "a ship is no planet";
    EXPECT_FALSE(BottomEntityInfoWindow::IsLineShown(BottomEntityInfoType::ShipHull, m_pHome, galaxy));

    // Half the allegiance: "50%" on the allegiance line, and nothing else.
    IPlanet& planet = *m_pHome->GetIPlanetPtr();
    planet.AdjustAllegiance(0.5f - planet.GetAllegiance());
    InfoCardStringInfo items[InfoCardStringInfo::MAX_LINE_ITEMS];
    const int count =
        BottomEntityInfoWindow::MakeLineItems(BottomEntityInfoType::PlanetAllegiance, *m_pHome, galaxy, 1.0f, items);
    std::wstring text;
    for (int i = 0; i < count; ++i)
    {
        text += items[i].GetText();
    }
    EXPECT_EQ(text, L"50%");
}

TEST_F(GridTest, WithNothingSubSelectedTheBarShowsTheActivePlayersPlacesOnTheFractionColours)
{
    const Galaxy& galaxy = m_Game.GetGalaxy();
    for (const int type : {BottomEntityInfoType::MilitaryPlayerRanking, BottomEntityInfoType::CivilianPlayerRanking,
                           BottomEntityInfoType::EconomyPlayerRanking})
    {
        EXPECT_TRUE(BottomEntityInfoWindow::IsLineShown(type, nullptr, galaxy)) << type;
        EXPECT_FALSE(BottomEntityInfoWindow::IsLineShown(type, m_pHome, galaxy)) << "a planet shows its own lines";
    }
    EXPECT_FALSE(BottomEntityInfoWindow::IsLineShown(BottomEntityInfoType::ShipHull, nullptr, galaxy));
    EXPECT_FALSE(BottomEntityInfoWindow::IsLineShown(BottomEntityInfoType::PlanetAllegiance, nullptr, galaxy));
    EXPECT_EQ(BottomEntityInfoType::GetRankingCategory(BottomEntityInfoType::EconomyPlayerRanking),
              PlayerRankingType::Economy);
    EXPECT_EQ(BottomEntityInfoType::GetRankingCategory(BottomEntityInfoType::ShipHull), -1);

    PlayerRanking ranking;
    const wchar_t* const none = InfoCard::GetText(L"IDSPlayerRankingNumberInvalid");
    const struct
    {
        const char* name;
        int number;
        int lowestNumber;
        const wchar_t* text;
        Color color;
    } cases[] = {
        {"before the first ranking nobody has a place", 0, 0, none, g_HUDColor.GetSubValueColor(1.0f)},
        {"everybody shares the first place", 1, 1, none, g_HUDColor.GetSubValueColor(1.0f)},
        {"the first of three", 1, 3, L"1", g_HUDColor.GetHullColor(1.0f, 1.0f)},
        {"the middle of three", 2, 3, L"2", g_HUDColor.GetHullColor(0.5f, 1.0f)},
        {"the last of three", 3, 3, L"3", g_HUDColor.GetHullColor(0.0f, 1.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ranking.SetNumber(PlayerRankingType::Civilian, c.number);
        ranking.SetLowestNumber(PlayerRankingType::Civilian, c.lowestNumber);
        const InfoCardStringInfo value =
            BottomEntityInfoWindow::MakeRankingValue(ranking, PlayerRankingType::Civilian, 1.0f);
        EXPECT_STREQ(value.GetText(), c.text);
        EXPECT_EQ(value.GetColor(), c.color);
    }
}

TEST_F(GridTest, APlanetShowsItsPagesAndItsUpgradePageItsSixPaths)
{
    SelectOnly(m_pHome);
    EXPECT_EQ(Describe(), (std::vector<std::string>{
                              "ActionPlanetOpenUpgradeManagement | ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0 | "
                              "ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1 | - | -",
                              "ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT | ACTION_PLANET_OPENFRIGATEMANAGEMENT0 | "
                              "ACTION_PLANET_OPENFRIGATEMANAGEMENT1 | ActionSetRallyPoint/ActionClearRallyPoint | -"}));

    Open(UserInputID::ActionPlanetOpenUpgradeManagement);
    EXPECT_EQ(Describe(), (std::vector<std::string>{
                              "ActionPlanetUpgradePopulation/ActionPlanetCancelUpgradePopulation | "
                              "ActionPlanetUpgradeInfrastructure/ActionPlanetCancelUpgradeInfrastructure | "
                              "ActionPlanetUpgradeArtifactLevel/ActionPlanetCancelUpgradeArtifactLevel | "
                              "ActionPlanetUpgradeHome/ActionPlanetCancelUpgradeHome | -",
                              "ActionPlanetUpgradeCivilianModules/ActionPlanetCancelUpgradeCivilianModules | "
                              "ActionPlanetUpgradeTacticalModules/ActionPlanetCancelUpgradeTacticalModules | - | - | "
                              "ActionPlanetCloseUpgradeManagement"}));
    // Population 0, infrastructure 5, artifact level 4, home 3; civilian 1 and tactical 2 below.
    const int paths[2][2] = {{0, 5}, {1, 2}};
    for (int row = 0; row < 2; ++row)
    {
        for (int column = 0; column < 2; ++column)
        {
            EXPECT_EQ(m_pWindow->GetGrid().GetSlot(column, row).planetUpgradePathType, paths[row][column]);
        }
    }
    EXPECT_EQ(m_pWindow->GetGrid().GetSlot(2, 0).planetUpgradePathType, 4);
    EXPECT_EQ(m_pWindow->GetGrid().GetSlot(3, 0).planetUpgradePathType, 3);

    Open(UserInputID::ActionPlanetCloseUpgradeManagement);
    Open(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0);
    // The race builds eight modules of the first orbit page; each slot holds its module's reference.
    EXPECT_EQ(Describe(),
              (std::vector<std::string>{"ActionPlanetBuildPlanetModule0/ActionPlanetCancelBuildPlanetModule0 | "
                                        "ActionPlanetBuildPlanetModule1/ActionPlanetCancelBuildPlanetModule1 | "
                                        "ActionPlanetBuildPlanetModule2/ActionPlanetCancelBuildPlanetModule2 | "
                                        "ActionPlanetBuildPlanetModule3/ActionPlanetCancelBuildPlanetModule3 | "
                                        "ActionPlanetBuildPlanetModule4/ActionPlanetCancelBuildPlanetModule4",
                                        "ActionPlanetBuildPlanetModule5/ActionPlanetCancelBuildPlanetModule5 | "
                                        "ActionPlanetBuildPlanetModule6/ActionPlanetCancelBuildPlanetModule6 | "
                                        "ActionPlanetBuildPlanetModule7/ActionPlanetCancelBuildPlanetModule7 | - | "
                                        "ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0"}));
    const UserInputGrid::SlotInfo& first = m_pWindow->GetGrid().GetSlot(0, 0);
    EXPECT_EQ(first.pPlanetToBuildFrom, m_pHome);
    ASSERT_NE(first.pPlanetModuleToBuild, nullptr);
    EXPECT_TRUE(first.pPlanetModuleToBuild->GetEntityDef()->GetName() == m_Actions.GetPlanetModuleSlotType(0));
}

TEST_F(GridTest, AStarBaseShowsItsUpgradePageWithOneSlotPerUpgrade)
{
    Entity* const pConstructor = CreateShip(L"Frigate_Halden_Constructor", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    Entity* const pStarBase = IStarBase::CreateFromConstructor(*pConstructor, EntityDefName(L"StarBase_Halden"));
    ASSERT_NE(pStarBase, nullptr);
    GetGalaxy().FlushCreatedEntities();
    SelectOnly(pStarBase);
    // Still being built: it neither moves nor attacks, but its squadrons may be managed.
    EXPECT_EQ(Describe(), (std::vector<std::string>{"- | - | - | - | ActionStarBaseOpenUpgradeManagement",
                                                    "- | - | - | - | ACTION_CAPITALSHIP_OPENMANAGESQUADRONS"}));

    Open(UserInputID::ActionStarBaseOpenUpgradeManagement);
    EXPECT_EQ(Describe(), (std::vector<std::string>{"ActionStarBaseBuildUpgrade0/ActionStarBaseCancelBuildUpgrade0 | "
                                                    "ActionStarBaseBuildUpgrade1/ActionStarBaseCancelBuildUpgrade1 | "
                                                    "ActionStarBaseBuildUpgrade2/ActionStarBaseCancelBuildUpgrade2 | "
                                                    "ActionStarBaseBuildUpgrade3/ActionStarBaseCancelBuildUpgrade3 | "
                                                    "ActionStarBaseBuildUpgrade4/ActionStarBaseCancelBuildUpgrade4",
                                                    "- | - | - | - | ActionStarBaseCloseUpgradeManagement"}));
    ASSERT_EQ(pStarBase->GetIStarBasePtr()->GetUpgradeCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(m_pWindow->GetGrid().GetSlot(i % 5, i / 5).pStarBaseUpgradeToChange,
                  pStarBase->GetIStarBasePtr()->GetUpgrade(i));
    }
}

TEST_F(GridTest, ClicksStrictlyInsideASlotAndItsHotKeysPerformItsActionsAndAnEmptySideDoesNothing)
{
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    SelectOnly(pShip);
    // Slots of 40 pixels 4 apart from (100, 500): the attack slot (0, 1) spans 100..140 x 544..584.
    const UserInputGrid::SlotInfo& attack = m_pWindow->GetGrid().GetSlot(0, 1);
    EXPECT_EQ(attack.area.m_Left, 100);
    EXPECT_EQ(attack.area.m_Top, 544);
    EXPECT_EQ(attack.area.m_Right, 140);
    EXPECT_EQ(attack.area.m_Bottom, 584);
    const Rectangle stop = m_pWindow->GetActionSlotArea(UserInputID::ACTION_CAPITALSHIP_STOP);
    EXPECT_EQ(stop.m_Left, 144);
    EXPECT_EQ(stop.m_Top, 544);
    const Rectangle none = m_pWindow->GetActionSlotArea(UserInputID::ActionCreateFleet);
    EXPECT_TRUE(none.m_Left == 0 && none.m_Top == 0 && none.m_Right == 0 && none.m_Bottom == 0);

    // On the border nothing happens; strictly inside the left button starts the attack mode.
    EXPECT_TRUE(m_pWindow->OnCursorUp(CursorCoord{120, 544}, 0) == false);
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None);
    EXPECT_TRUE(m_pWindow->OnCursorUp(CursorCoord{120, 545}, 0));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::Attack);

    // The stop slot has no right action: its right hot key does nothing.
    EXPECT_EQ(m_pWindow->PerformSlotAction(1, 1, false), -1);
    EXPECT_TRUE(m_pEnvironment->commandIDs.empty());
    // Its left hot key stops the ship, and the right hot key of the attack slot toggles auto-attack:
    // one command each.
    EXPECT_EQ(m_pWindow->PerformSlotAction(1, 1, true), UserInputID::ACTION_CAPITALSHIP_STOP);
    EXPECT_EQ(m_pWindow->PerformSlotAction(0, 1, false), UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK);
    EXPECT_EQ(m_pEnvironment->commandIDs.size(), 2u);
    // A slot outside the grid's two rows, and an empty slot, do nothing.
    EXPECT_EQ(m_pWindow->PerformSlotAction(1, 2, true), -1);
    EXPECT_EQ(m_pWindow->PerformSlotAction(2, 0, true), -1);
    EXPECT_EQ(m_pEnvironment->commandIDs.size(), 2u);
}

// A slot's card is its ability with both of its actions, or its actions alone; only a filled slot
// strictly under the cursor shows one.
TEST_F(GridTest, ASlotShowsTheCardOfItsAbilityOrOfItsActionsWhileStrictlyUnderTheCursor)
{
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    SelectOnly(pShip);
    const UserInputGrid& grid = m_pWindow->GetGrid();
    const DetailedInfoCardContext ability = grid.GetSlotInfoCardContext(grid.GetSlot(0, 0));
    EXPECT_EQ(ability.kind, DetailedInfoCardContext::EntityKind);
    EXPECT_EQ(ability.m_pTarget, pShip->GetIAbilityContainerPtr()->GetAbility(0));
    EXPECT_EQ(ability.slotValue0, UserInputID::ACTION_CAPITALSHIP_ABILITY_0);
    EXPECT_EQ(ability.slotValue1, UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0);
    const DetailedInfoCardContext stop = grid.GetSlotInfoCardContext(grid.GetSlot(1, 1));
    EXPECT_EQ(stop.kind, DetailedInfoCardContext::UserInput);
    EXPECT_EQ(stop.slotValue0, UserInputID::ACTION_CAPITALSHIP_STOP);
    EXPECT_EQ(stop.slotValue1, -1);

    // The stop slot spans 144..184 by 544..584.
    g_DetailedInfoCardWindow.Hide();
    EXPECT_TRUE(m_pWindow->OnCursorQuery(CursorCoord{164, 564}));
    EXPECT_TRUE(g_DetailedInfoCardWindow.IsVisible());
    EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().slotValue0, UserInputID::ACTION_CAPITALSHIP_STOP);
    g_DetailedInfoCardWindow.Hide();
    EXPECT_FALSE(m_pWindow->OnCursorQuery(CursorCoord{144, 564}));
    EXPECT_FALSE(g_DetailedInfoCardWindow.IsVisible());
    // The empty slot above it takes the cursor but has no card.
    EXPECT_TRUE(m_pWindow->OnCursorQuery(CursorCoord{164, 520}));
    EXPECT_FALSE(g_DetailedInfoCardWindow.IsVisible());
}

// Every slot paints what its action stands at: the home planet with a frigate factory built and
// one begun, two frigates queued and one more sent, an upgrade path queued, and a capital ship
// request sent but not yet executed.
TEST_F(GridTest, APlanetsSlotsCountItsQueuedShipsModulesAndUpgradesWithBarsAndOverlays)
{
    const wchar_t* const factory = L"PlanetModule_Halden_FrigateFactory";
    ASSERT_NE(AddModule(factory, 1.0f, true), nullptr);
    Entity* const pBegun = AddModule(factory, -1.0f, false);
    ASSERT_NE(pBegun, nullptr);
    ASSERT_FALSE(pBegun->GetIBuildOverTimePtr()->IsConstructionFinished());
    // Two steps a tick apart, a tick before it is read: the display shows the second step's value.
    IBuildOverTime& build = *pBegun->GetIBuildOverTimePtr();
    build.UpdateConstruction(0.2f * build.GetBuildTime());
    m_Game.UpdateSimulation();
    build.UpdateConstruction(0.2f * build.GetBuildTime());
    m_Game.UpdateSimulation();
    const float moduleProgress = pBegun->GetIBuildOverTimePtr()->GetConstructionPerc();
    ASSERT_GT(moduleProgress, 0.0f);
    ASSERT_LT(moduleProgress, 1.0f);
    // The barren planet's four first population stages are cheap: two are queued.
    PlanetUpgradePath& population =
        *m_pHome->GetIPlanetPtr()->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::Population);
    ASSERT_TRUE(population.QueueNextStage());
    ASSERT_TRUE(population.QueueNextStage());
    m_pHome->GetIPlanetPtr()
        ->GetPlanetUpgrade()
        .GetPath(PlanetUpgradePathType::Infrastructure)
        ->SetCurrentStageDirectly(3);

    SelectOnly(m_pHome);
    IShipBuilder& builder = *m_pHome->GetIShipBuilderPtr();
    Open(UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0);
    const EntityDefName frigate = m_Actions.GetFrigateSlotType(0);
    ASSERT_TRUE(frigate.IsValid());
    builder.AddFrigateRequest(frigate, 0);
    builder.AddFrigateRequest(frigate, 0);
    builder.AddFakeRequest(frigate, 0, true, false);
    builder.UpdateShipBuilder(0.5f);
    ASSERT_EQ(builder.GetNumFrigateRequests(frigate, 0, UISimulationContext::Simulation), 2);
    float frigateProgress = -1.0f;
    for (int i = 0; i < builder.GetNumRequests() && frigateProgress < 0.0f; ++i)
    {
        frigateProgress =
            builder.GetRequest(i).GetType() == frigate ? builder.GetRequest(i).constructionPercentage : -1.0f;
    }
    ASSERT_GT(frigateProgress, 0.0f);
    const EntityDefName capitalShip = m_Actions.GetCapitalShipSlotType(0);
    ASSERT_TRUE(capitalShip.IsValid());
    builder.AddFakeRequest(capitalShip, 0, true, true);

    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Color normal = g_HUDColor.GetNormalColor(1.0f);
    // Slots 40 wide with bars 6 narrower: a bar fills round(34 x progress) pixels.
    const int barWidth = 34;
    ASSERT_GT(HUDIconDef::GetBarLayout().barHeight, 0) << "the HUD icon layout is read";

    // The frigate page: three queued for the interface (two executed, one sent), the first one's
    // progress, and no overlay while more can be queued.
    {
        const SlotPaint paint = PaintSlot(UserInputID::ACTION_PLANET_BUILD_FRIGATE_0);
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"BR 3"}));
        EXPECT_EQ(paint.numberColors, (std::vector<Color>{white}));
        EXPECT_EQ(paint.barWidths, (std::vector<int>{static_cast<int>(std::lround(barWidth * frigateProgress))}));
        EXPECT_EQ(paint.barColors, (std::vector<Color>{g_HUDColor.GetConstructionColor(frigateProgress, 1.0f)}));
    }
    // Without credits the slot says why another cannot be queued.
    EXPECT_EQ(OverlayOf(UserInputID::ACTION_PLANET_BUILD_FRIGATE_0), HUDSkinBrushType::None);
    const float credits = GetLocalPlayer().GetResourceAmount(ResourceType::Credits, UISimulationContext::Simulation);
    GetLocalPlayer().AddResource(ResourceType::Credits, -credits, ResourceChangeContext::GainedFromDebug);
    EXPECT_EQ(OverlayOf(UserInputID::ACTION_PLANET_BUILD_FRIGATE_0), NOT_ENOUGH_CREDITS);
    GetLocalPlayer().AddResource(ResourceType::Credits, credits, ResourceChangeContext::GainedFromDebug);

    // The main page: each page's count. The frigate page counts what the simulation holds (2), the
    // capital ship page what the interface does (the one sent), the module page its one module
    // under construction and the upgrade page the two stages queued.
    Open(UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0);
    const struct
    {
        UserInputID::Enum action;
        std::vector<std::string> numbers;
        Color color;
    } pages[] = {
        {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, {"BR 2"}, white},
        {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1, {}, white},
        {UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, {"BR 1"}, white},
        {UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, {"BR 1"}, normal},
        {UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1, {}, normal},
        {UserInputID::ActionPlanetOpenUpgradeManagement, {"BR 2"}, normal},
    };
    for (const auto& page : pages)
    {
        SCOPED_TRACE(Name(page.action));
        const SlotPaint paint = PaintSlot(page.action);
        EXPECT_EQ(paint.numbers, page.numbers);
        for (const Color& color : paint.numberColors)
        {
            EXPECT_EQ(color, page.color);
        }
        EXPECT_TRUE(paint.barWidths.empty());
    }

    // The module page: the factory slot shows the one begun bottom right and the one finished top
    // right, the begun one's progress, and no overlay.
    Open(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0);
    Point factorySlot{-1, -1};
    for (int i = 0; i < 10; ++i)
    {
        if (m_Actions.GetPlanetModuleSlotType(i) == EntityDefName(factory))
        {
            factorySlot = Point{i, 0};
        }
    }
    ASSERT_GE(factorySlot.x, 0);
    {
        const SlotPaint paint =
            PaintSlot(static_cast<UserInputID::Enum>(UserInputID::ActionPlanetBuildPlanetModule0 + factorySlot.x));
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"BR 1", "TR 1"}));
        EXPECT_EQ(paint.numberColors, (std::vector<Color>{white, white}));
        EXPECT_EQ(paint.barWidths, (std::vector<int>{static_cast<int>(std::lround(barWidth * moduleProgress))}));
    }
    // The two factories take the barren planet's civilian slots: the slot says so.
    EXPECT_EQ(OverlayOf(static_cast<UserInputID::Enum>(UserInputID::ActionPlanetBuildPlanetModule0 + factorySlot.x)),
              NO_CIVILIAN_SLOT);
    // A module that becomes a space mine when finished counts the owner's mines top right instead,
    // less the modules still under construction, which the owner's view counts among its mines (our
    // modules name no such mine: the factory borrows one here).
    for (int i = 0; i < 2; ++i)
    {
        CreateShip(L"SpaceMine_Halden", 0, m_pHome, Vector3(2000.0f, 500.0f * static_cast<float>(i), 0.0f));
    }
    ASSERT_EQ(m_pHome->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->GetSpaceMineCount(), 2);
    const UserInputGrid::SlotInfo& factoryInfo = m_pWindow->GetGrid().GetSlot(factorySlot.x, factorySlot.y);
    IPlanetModuleDefinition& factoryDef =
        const_cast<IPlanetModuleDefinition&>(factoryInfo.pPlanetModuleToBuild->GetIPlanetModulePtr()->GetDefinition());
    factoryDef.swapMineType = EntityDefName(L"SpaceMine_Halden");
    EXPECT_EQ(
        PaintSlot(static_cast<UserInputID::Enum>(UserInputID::ActionPlanetBuildPlanetModule0 + factorySlot.x)).numbers,
        (std::vector<std::string>{"BR 1", "TR 2"}));
    factoryDef.swapMineType = EntityDefName();

    // The upgrade page: population with two stages queued and none reached, its bar empty until the
    // first stage works; infrastructure at stage 3 with none queued.
    Open(UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0);
    Open(UserInputID::ActionPlanetOpenUpgradeManagement);
    {
        const SlotPaint paint = PaintSlot(UserInputID::ActionPlanetUpgradePopulation);
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"BR 2"}));
        EXPECT_EQ(paint.barWidths.size(), 1u);
    }
    {
        const SlotPaint paint = PaintSlot(UserInputID::ActionPlanetUpgradeInfrastructure);
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"TR 3"}));
        EXPECT_EQ(paint.numberColors, (std::vector<Color>{white}));
    }
    EXPECT_EQ(OverlayOf(UserInputID::ActionPlanetUpgradePopulation), HUDSkinBrushType::None);
    GetLocalPlayer().AddResource(ResourceType::Credits, -credits, ResourceChangeContext::GainedFromDebug);
    EXPECT_EQ(OverlayOf(UserInputID::ActionPlanetUpgradePopulation), NOT_ENOUGH_CREDITS);
}

// The planet's and the star base's upgrade slots fill their bars by the progress of the stage under
// way: the slot's width less 6 (34 pixels) times the progress, rounded.
TEST_F(GridTest, TheUpgradeSlotsBarsAreAsWideAsTheirStagesProgress)
{
    const struct
    {
        float progress;
        int width;
    } cases[] = {{0.0f, 0}, {0.1f, 3}, {0.5f, 17}, {0.9f, 31}};
    // Two steps a tick apart, read a tick later: the bar shows the second step's progress.
    const auto advance = [this](auto& upgrade, float progress)
    {
        upgrade.Update(0.0f);
        m_Game.UpdateSimulation();
        upgrade.Update(progress * upgrade.GetStageUpgradeTime(upgrade.GetCurrentStage() + 1));
        m_Game.UpdateSimulation();
    };

    PlanetUpgradePath& population =
        *m_pHome->GetIPlanetPtr()->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::Population);
    SelectOnly(m_pHome);
    Open(UserInputID::ActionPlanetOpenUpgradeManagement);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "a planet's population at " << c.progress);
        ASSERT_TRUE(population.QueueNextStage());
        advance(population, c.progress);
        EXPECT_EQ(PaintSlot(UserInputID::ActionPlanetUpgradePopulation).barWidths, (std::vector<int>{c.width}));
        ASSERT_TRUE(population.CancelQueue(0));
    }

    Entity* const pConstructor = CreateShip(L"Frigate_Halden_Constructor", 0, m_pHome, Vector3(0.0f, -2000.0f, 0.0f));
    Entity* const pStarBase = IStarBase::CreateFromConstructor(*pConstructor, EntityDefName(L"StarBase_Halden"));
    ASSERT_NE(pStarBase, nullptr);
    GetGalaxy().FlushCreatedEntities();
    pStarBase->GetIBuildOverTimePtr()->FinishConstructionAtOnce(0);
    IStarBaseUpgrade& upgrade = *pStarBase->GetIStarBasePtr()->GetUpgrade(0)->GetIStarBaseUpgradePtr();
    SelectOnly(pStarBase);
    Open(UserInputID::ActionStarBaseOpenUpgradeManagement);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "a star base's first upgrade at " << c.progress);
        ASSERT_TRUE(upgrade.QueueNextStage());
        advance(upgrade, c.progress);
        EXPECT_EQ(PaintSlot(UserInputID::ActionStarBaseBuildUpgrade0).barWidths, (std::vector<int>{c.width}));
        ASSERT_TRUE(upgrade.CancelQueue(0));
    }
}

// A capital ship's internals slot counts its unspent points as the interface sees them (with a
// point spent but not yet executed); the purchase slot counts the levels bought, highlighted when
// they reach the top level.
TEST_F(GridTest, ACapitalShipsInternalsCountItsPointsAndItsBoughtLevels)
{
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    ICapitalShip& capitalShip = *pShip->GetICapitalShipPtr();
    SelectOnly(pShip);
    const int points = capitalShip.GetUnspentAbilityPoints(UISimulationContext::Simulation);
    capitalShip.GetPendingUnspentAbilityPoints().AddPending(2);
    ASSERT_EQ(capitalShip.GetUnspentAbilityPoints(UISimulationContext::UI), points + 2);
    {
        const SlotPaint paint = PaintSlot(UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS);
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"BR " + std::to_string(points + 2)}));
        EXPECT_EQ(paint.numberColors, (std::vector<Color>{Color(1.0f, 1.0f, 1.0f, 1.0f)}));
    }

    Open(UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS);
    {
        SCOPED_TRACE("nothing bought: an empty bar, no number");
        const SlotPaint paint = PaintSlot(UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL);
        EXPECT_TRUE(paint.numbers.empty());
        EXPECT_EQ(paint.barWidths, (std::vector<int>{0}));
    }
    capitalShip.ChangeQueuedPurchasedLevel(true);
    capitalShip.ChangeQueuedPurchasedLevel(true);
    ASSERT_EQ(capitalShip.GetQueuedPurchasedLevels(UISimulationContext::UI), 2);
    const int level = capitalShip.GetExperienceLevel();
    ASSERT_LT(level + 2, 9);
    {
        SCOPED_TRACE("two bought below the top");
        const SlotPaint paint = PaintSlot(UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL);
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"BR 2"}));
        EXPECT_EQ(paint.numberColors, (std::vector<Color>{g_HUDColor.GetNormalColor(1.0f)}));
    }
    capitalShip.ChangeQueuedPurchasedLevel(false);
    capitalShip.ChangeQueuedPurchasedLevel(false);
    capitalShip.SetExperienceLevel(7, false);
    capitalShip.ChangeQueuedPurchasedLevel(true);
    capitalShip.ChangeQueuedPurchasedLevel(true);
    ASSERT_EQ(capitalShip.GetQueuedPurchasedLevels(UISimulationContext::UI), 2);
    {
        SCOPED_TRACE("two bought up to the top level");
        const SlotPaint paint = PaintSlot(UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL);
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"BR 2"}));
        EXPECT_EQ(paint.numberColors, (std::vector<Color>{g_HUDColor.GetHighlightColor(1.0f)}));
    }
}

// A carrier's squadron page counts its squads against its squad slots; a star base's upgrade page
// counts each upgrade's queued stages and its level.
TEST_F(GridTest, ACarriersSquadsAndAStarBasesUpgradesShowTheirCountsAndLevels)
{
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    Entity* const pCarrier = CreateShip(L"CapitalShip_Halden_Carrier", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    ISquadOwner& hangar = *pCarrier->GetISquadOwnerPtr();
    const int slots = hangar.GetCommandPoints();
    ASSERT_GE(slots, 2);
    hangar.AddSquadRequest(0);
    SelectOnly(pCarrier);
    {
        SCOPED_TRACE("one squad of more slots, in the normal colour");
        const SlotPaint paint = PaintSlot(UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS);
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"BR 1/" + std::to_string(slots)}));
        EXPECT_EQ(paint.numberColors, (std::vector<Color>{g_HUDColor.GetNormalColor(1.0f)}));
    }
    for (int i = 1; i < slots; ++i)
    {
        hangar.AddSquadRequest(0);
    }
    {
        SCOPED_TRACE("every slot taken: highlighted");
        const SlotPaint paint = PaintSlot(UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS);
        EXPECT_EQ(paint.numbers,
                  (std::vector<std::string>{"BR " + std::to_string(slots) + "/" + std::to_string(slots)}));
        EXPECT_EQ(paint.numberColors, (std::vector<Color>{g_HUDColor.GetHighlightColor(1.0f)}));
    }
    Open(UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS);
    EXPECT_EQ(PaintSlot(UserInputID::ActionSquadOwnerBuild0).numbers,
              (std::vector<std::string>{"BR " + std::to_string(slots)}));
    EXPECT_TRUE(PaintSlot(UserInputID::ActionSquadOwnerBuild1).numbers.empty()) << "a type without squads shows none";
    // No squad is being built: no bar. A squad a quarter through its next fighter: a quarter of 34.
    EXPECT_TRUE(PaintSlot(UserInputID::ActionSquadOwnerBuild0).barWidths.empty());
    Entity* const pSquad = hangar.CreateSquad(0);
    ASSERT_NE(pSquad, nullptr);
    GetGalaxy().FlushCreatedEntities();
    pSquad->GetISquadPtr()->SetFighterConstructionProgress(0.25f);
    EXPECT_EQ(PaintSlot(UserInputID::ActionSquadOwnerBuild0).barWidths, (std::vector<int>{9}));
    Open(UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS);

    Entity* const pConstructor = CreateShip(L"Frigate_Halden_Constructor", 0, m_pHome, Vector3(0.0f, -2000.0f, 0.0f));
    Entity* const pStarBase = IStarBase::CreateFromConstructor(*pConstructor, EntityDefName(L"StarBase_Halden"));
    ASSERT_NE(pStarBase, nullptr);
    GetGalaxy().FlushCreatedEntities();
    pStarBase->GetIBuildOverTimePtr()->FinishConstructionAtOnce(0);
    IStarBase& starBase = *pStarBase->GetIStarBasePtr();
    IStarBaseUpgrade& first = *starBase.GetUpgrade(0)->GetIStarBaseUpgradePtr();
    IStarBaseUpgrade& second = *starBase.GetUpgrade(1)->GetIStarBaseUpgradePtr();
    ASSERT_TRUE(first.QueueNextStage());
    ASSERT_TRUE(first.QueueNextStage());
    second.CompleteStage();
    ASSERT_EQ(second.GetCurrentStage(), 1);
    SelectOnly(pStarBase);
    {
        const SlotPaint paint = PaintSlot(UserInputID::ActionStarBaseOpenUpgradeManagement);
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"BR 2"}));
        EXPECT_EQ(paint.numberColors, (std::vector<Color>{g_HUDColor.GetNormalColor(1.0f)}));
    }
    Open(UserInputID::ActionStarBaseOpenUpgradeManagement);
    {
        const SlotPaint paint = PaintSlot(UserInputID::ActionStarBaseBuildUpgrade0);
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"BR 2"}));
        EXPECT_EQ(paint.barWidths.size(), 1u);
    }
    {
        const SlotPaint paint = PaintSlot(UserInputID::ActionStarBaseBuildUpgrade1);
        EXPECT_EQ(paint.numbers, (std::vector<std::string>{"TR 1"}));
        EXPECT_EQ(paint.numberColors, (std::vector<Color>{white}));
    }
    EXPECT_TRUE(PaintSlot(UserInputID::ActionStarBaseBuildUpgrade2).numbers.empty());
}

// The extractor slot of a resource asteroid shows the card of the extractor the race builds there,
// with the asteroid's planet; the rally point slot shows the builder's rally marker while the
// cursor rests on it.
TEST_F(GridTest, TheExtractorSlotsCardIsTheExtractorsAndTheRallySlotShowsTheRallyPoint)
{
    PlanetResourceAsteroidSetupInfo setup;
    setup.extractionRate = 1.0f;
    setup.minCount = 1;
    setup.maxCount = 1;
    ASSERT_EQ(
        m_pHome->GetIPlanetPtr()->GetPlanetResources().SpawnAsteroids(1, L"ResourceAsteroidMetal", setup, 0.0f, false),
        1);
    GetGalaxy().FlushCreatedEntities();
    Entity* const pAsteroid = *m_pHome->GetIPlanetPtr()->GetPlanetResources().GetResourceAsteroids().Begin();
    SelectOnly(pAsteroid);
    Point at{-1, -1};
    m_pWindow->GetGrid().FindSlot(UserInputID::ActionBuildResourceAsteroidExtractor, at);
    ASSERT_GE(at.x, 0);
    const DetailedInfoCardContext card =
        m_pWindow->GetGrid().GetSlotInfoCardContext(m_pWindow->GetGrid().GetSlot(at.x, at.y));
    EXPECT_EQ(card.kind, DetailedInfoCardContext::EntityKind);
    ASSERT_NE(card.m_pTarget, nullptr);
    EXPECT_STREQ(card.m_pTarget->GetEntityDef()->GetName().GetText(), L"PLANETMODULE_TECHORBITALMETALEXTRACTOR");
    EXPECT_EQ(card.m_pTarget->GetGalaxy(), nullptr) << "the definition's reference stands for the module";
    EXPECT_EQ(card.pSubject, m_pHome);
    EXPECT_EQ(card.slotValue0, UserInputID::ActionBuildResourceAsteroidExtractor);

    // A rally point set while another seat was the active player shows no marker here; the cursor
    // on the rally point slot shows it, and leaves the simulation alone. The marker is an effect a
    // camera sees (a window's game draws them; this one is lent a presenter and a camera).
    RallyMarkerEffects effects;
    Entity* const pTarget = CreateWell(L"Planet_Barren", Vector3(90000.0f, 0.0f, 0.0f));
    IShipBuilder& builder = *m_pHome->GetIShipBuilderPtr();
    GetGalaxy().GetPlayerSystem().SetActivePlayerIndex(1);
    builder.SetRallyTarget(0, pTarget);
    GetGalaxy().GetPlayerSystem().SetActivePlayerIndex(0);
    ASSERT_FALSE(builder.IsRallyMarkerShown());
    ASSERT_EQ(effects.Live(), 0);
    const uint32_t checkSum = builder.GetShipBuilderCheckSum();
    SelectOnly(m_pHome);
    const Rectangle rally = m_pWindow->GetActionSlotArea(UserInputID::ActionSetRallyPoint);
    ASSERT_LT(rally.m_Left, rally.m_Right);
    const CursorCoord onRally{(rally.m_Left + rally.m_Right) / 2, (rally.m_Top + rally.m_Bottom) / 2};
    g_DetailedInfoCardWindow.Hide();
    EXPECT_TRUE(m_pWindow->OnCursorQuery(onRally));
    EXPECT_TRUE(builder.IsRallyMarkerShown());
    EXPECT_EQ(effects.Live(), 1);
    EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().slotValue0, UserInputID::ActionSetRallyPoint);
    EXPECT_EQ(builder.GetShipBuilderCheckSum(), checkSum);

    // The cursor rests on the slot: while the marker plays, asking again shows no second one.
    const int64_t made = g_EffectSystem.GetCreatedCount();
    int frames = 0;
    for (; frames < 10; ++frames)
    {
        effects.Frame();
        m_pWindow->OnCursorQuery(onRally);
    }
    EXPECT_EQ(g_EffectSystem.GetCreatedCount(), made);
    EXPECT_EQ(effects.Live(), 1);
    // The marker plays out (a second, 20 frames): the builder lets go of it, and the slot shows a
    // new one.
    while (builder.IsRallyMarkerShown() && frames < 200)
    {
        effects.Frame();
        ++frames;
    }
    EXPECT_FALSE(builder.IsRallyMarkerShown());
    EXPECT_EQ(effects.Live(), 0);
    EXPECT_GE(frames, 18) << "the marker lived about its second";
    EXPECT_LT(frames, 60);
    EXPECT_TRUE(m_pWindow->OnCursorQuery(onRally));
    EXPECT_TRUE(builder.IsRallyMarkerShown());
    EXPECT_EQ(g_EffectSystem.GetCreatedCount(), made + 1);
    EXPECT_EQ(effects.Live(), 1);

    // A rally point set anew (a frame later) takes the marker away from the old target and shows it
    // at the new one.
    effects.Frame();
    Entity* const pSecondTarget = CreateWell(L"Planet_Barren", Vector3(-90000.0f, 0.0f, 0.0f));
    builder.SetRallyTarget(0, pSecondTarget);
    effects.Frame();
    EXPECT_TRUE(builder.IsRallyMarkerShown());
    EXPECT_EQ(g_EffectSystem.GetCreatedCount(), made + 2);
    EXPECT_EQ(effects.Live(), 1) << "the first marker was stopped";
    // Cleared: no marker is left.
    builder.SetRallyTarget(0, nullptr);
    effects.Frame();
    EXPECT_FALSE(builder.IsRallyMarkerShown());
    EXPECT_EQ(effects.Live(), 0);
    builder.SetRallyTarget(0, pTarget);
    EXPECT_EQ(builder.GetShipBuilderCheckSum(), checkSum);
    g_DetailedInfoCardWindow.Hide();
}

// Every squad type of our races' carriers names a launch and a dock picture of its own among the
// shipped brushes, and a carrier's squadron page draws the dock picture in the slot that docks its
// squads.
TEST_F(GridTest, EveryShippedSquadTypeHasItsOwnLaunchAndDockPictures)
{
    BrushSystem& brushes = g_Core.GetBrushSystem();
    brushes.StartUp();
    std::set<const Brush*> pictures;
    int types = 0;
    Entity* pHaldenCarrier = nullptr;
    float height = 2000.0f;
    const std::pair<const wchar_t*, const char*> carriers[] = {{L"CapitalShip_Halden_Carrier", "Halden"},
                                                               {L"CapitalShip_Sorr_Carrier", "Sorr"}};
    for (const auto& carrier : carriers)
    {
        SCOPED_TRACE(carrier.second);
        Entity* const pCarrier = CreateShip(carrier.first, 0, m_pHome, Vector3(0.0f, height, 0.0f));
        height += 2000.0f;
        pHaldenCarrier = pHaldenCarrier == nullptr ? pCarrier : pHaldenCarrier;
        for (int type = 0; type < ISquadOwner::SQUAD_TYPE_COUNT; ++type)
        {
            const Entity* const pReference = pCarrier->GetISquadOwnerPtr()->GetSquadTypeReference(type);
            if (pReference == nullptr)
            {
                continue;
            }
            ++types;
            const Brush* const pLaunch = GetSquadActionIconBrush(pReference, true);
            const Brush* const pDock = GetSquadActionIconBrush(pReference, false);
            EXPECT_NE(pLaunch, nullptr) << "type " << type;
            EXPECT_NE(pDock, nullptr) << "type " << type;
            pictures.insert(pLaunch);
            pictures.insert(pDock);
        }
    }
    EXPECT_EQ(types, 6);
    EXPECT_EQ(pictures.size(), 12u) << "each squad type of each race has two pictures of its own";

    Entity* const pSquad = pHaldenCarrier->GetISquadOwnerPtr()->CreateSquad(0);
    ASSERT_NE(pSquad, nullptr);
    GetGalaxy().FlushCreatedEntities();
    SelectOnly(pHaldenCarrier);
    Open(UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS);
    // A squad just made is out of its hangar (it has no dock order): the slot docks it.
    const Brush* const pDock =
        GetSquadActionIconBrush(pHaldenCarrier->GetISquadOwnerPtr()->GetSquadTypeReference(0), false);
    const std::vector<const Brush*> drawn = PaintSlot(UserInputID::ActionSquadOwnerDockAll0).brushes;
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), pDock), drawn.end());
}

// The launch-all and dock-all cards show the picture of their slot: the squad type's launch or dock
// icon among the selected carriers.
TEST_F(GridTest, TheLaunchAndDockCardsShowTheirSquadTypesIcons)
{
    Entity* const pCarrier = CreateShip(L"CapitalShip_Halden_Carrier", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    const Entity* const pInterceptors = pCarrier->GetISquadOwnerPtr()->GetSquadTypeReference(0);
    ASSERT_NE(pInterceptors, nullptr);
    // A headless test reads no brush files: this squad borrows two pictures the brush system holds.
    ISquadDefinition& squad = const_cast<ISquadDefinition&>(pInterceptors->GetISquadPtr()->GetSquadDefinition());
    const ISquadDefinition kept = squad;
    squad.launchIcon = L"HUDIcon_Squad_Bomber";
    squad.dockIcon = L"HUDIcon_Squad_BomberSmall";
    const Brush* const pLaunch = g_Core.GetBrushSystem().FindBrush(L"HUDIcon_Squad_Bomber");
    const Brush* const pDock = g_Core.GetBrushSystem().FindBrush(L"HUDIcon_Squad_BomberSmall");
    ASSERT_NE(pLaunch, nullptr);
    ASSERT_NE(pDock, nullptr);
    g_Selection.SelectOnly(pCarrier);
    EXPECT_EQ(UserInputInfoCard::GetData(UserInputID::ActionSquadOwnerLaunchAll0).pIcon, pLaunch);
    EXPECT_EQ(UserInputInfoCard::GetData(UserInputID::ActionSquadOwnerDockAll0).pIcon, pDock);
    EXPECT_EQ(UserInputInfoCard::GetData(UserInputID::ActionSquadOwnerLaunchAll3).pIcon, nullptr)
        << "the carrier has no fourth squad type";
    // A squad of that type selected alone: its own launch and dock cards show the same pictures.
    Entity* const pSquad = pCarrier->GetISquadOwnerPtr()->CreateSquad(0);
    ASSERT_NE(pSquad, nullptr);
    GetGalaxy().FlushCreatedEntities();
    g_Selection.SelectOnly(pSquad);
    EXPECT_EQ(UserInputInfoCard::GetData(UserInputID::ActionSquadLaunch).pIcon, pLaunch);
    EXPECT_EQ(UserInputInfoCard::GetData(UserInputID::ActionSquadDock).pIcon, pDock);
    g_Selection.SelectOnly(nullptr);
    EXPECT_EQ(UserInputInfoCard::GetData(UserInputID::ActionSquadOwnerLaunchAll0).pIcon, nullptr);
    EXPECT_EQ(UserInputInfoCard::GetData(UserInputID::ActionSquadLaunch).pIcon, nullptr);
    squad.launchIcon = kept.launchIcon;
    squad.dockIcon = kept.dockIcon;
}

} // namespace Yarv
