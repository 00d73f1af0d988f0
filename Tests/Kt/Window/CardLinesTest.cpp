/*
 * Builds info card lines, paints them through the global window painter, and compares the recorded
 * texts and colours with what the shipped data should give. PaintTexts does the painting and
 * PaintCard joins the result into one string, so an expected card is written as its texts with a
 * "|" after each. The card window's definition, the painter and the string cache are global, so
 * the card tests save the definition, give it fonts and put it back. The later tests ask HUDIcon
 * directly, without painting, which kind of pulse a planet shows and whether its artifact is
 * known, stepping the game state between questions.
 */
#include "Kt/Window/Support/UserInputInfoCard.h"

#include "Engine/Math/IntSize.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerRanking.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/BottomEntityInfoWindow.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/EntityGroup.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDIcon.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"
#include "Tests/Kt/Entity/Interfaces/CarrierGameFixture.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// The texts a card paints, in painting order.
std::vector<WindowPainterRecording::Entry> PaintTexts(const std::function<void(InfoCardRenderState&)>& build)
{
    // With no device set, the painter is used for its recording alone. The build callback has to
    // run between BeginRender and EndRender, and the entries are read once the frame is closed.
    g_WindowPainter.SetDevice(nullptr);
    g_WindowPainter.BeginRender(CursorCoord(), false);
    IntSize size;
    InfoCardRenderState state;
    // Full opacity matters to tests that compare colours: the price test asks the HUD colours for
    // alpha 1.0 and expects exact equality with the recorded ones.
    state.alpha = 1.0f;
    state.isRendering = true;
    // The state keeps a pointer to this local, so the state must not be used after the function
    // returns. The size itself is not read here.
    state.pSize = &size;
    build(state);
    g_WindowPainter.EndRender();
    std::vector<WindowPainterRecording::Entry> texts;
    for (const WindowPainterRecording::Entry& entry : g_WindowPainter.GetRecording().GetEntries())
    {
        // Other kinds of entry are dropped, so an icon or a background between two texts leaves no
        // trace in the result.
        if (entry.kind == WindowPainterRecording::Entry::Kind::TEXT)
        {
            // The entry is copied because the recorder is global and a later call paints into it
            // again. Tests can therefore hold the result of one card while they paint another.
            texts.push_back(entry);
        }
    }
    return texts;
}

// The card as one text: its texts in painting order, each followed by "|".
std::wstring PaintCard(const std::function<void(InfoCardRenderState&)>& build)
{
    std::wstring text;
    for (const WindowPainterRecording::Entry& entry : PaintTexts(build))
    {
        // The separator comes after the text, not between texts, so "Level: " and "3" read "Level:
        // |3|", and a card that paints nothing gives an empty string. Tests rely on this to see
        // where one item ends and the next begins.
        text += entry.text.GetText();
        text += L"|";
    }
    return text;
}

// Card lines painted from the shipped string table into the painter's recording; with no font loaded
// every item is painted in order at no size, so a card reads as the concatenation of its texts.
class CardLinesTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        // The game's set-up has read the shipped string table.
        MovementTest::SetUp();
        // Saved by value before the first write, since GetDefForWrite changes the one definition
        // that later tests in the same process also see.
        m_SavedDef = g_DetailedInfoCardWindow.GetDef();
        InfoCardDef& def = g_DetailedInfoCardWindow.GetDefForWrite();
        // Texts are painted into the recording only in a font; none is loaded, so they measure nothing.
        def.fontDefault = FontID::InfoCardStandard;
        def.fontEntityName = FontID::InfoCardStandard;
        def.categoryGapHeight = 6;
        // A planet at the origin, owned by player 0, serves as the subject of the planet cards and
        // as the gravity well in which Ship puts its ships. It has to come after the base set-up,
        // which provides the game it is created in.
        m_pHome = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    }

    void TearDown() override
    {
        // The global definition and the cached strings are put back before the base class takes
        // the game down, the reverse of the order in SetUp.
        g_DetailedInfoCardWindow.GetDefForWrite() = m_SavedDef;
        InfoCardStringInfo::ClearCache();
        MovementTest::TearDown();
    }

    static std::wstring Paint(const std::function<void(InfoCardRenderState&)>& build) { return PaintCard(build); }

    // Dereferences without a check, so the index must be that of a normal player the fixture's
    // game has.
    IPlayer& GetPlayer(int index) { return *GetGalaxy().GetPlayerSystem().GetNormalPlayer(index)->GetIPlayerPtr(); }

    // The card of several entities under the cursor.
    static std::wstring PaintGroup(const std::vector<Entity*>& entities)
    {
        // The lambda captures by reference, which holds because the card is built before Paint
        // returns.
        return Paint([&](InfoCardRenderState& state) { DetailedInfoCardWindow::AddEntityListCard(state, entities); });
    }

    // An owner of -1 makes a ship that belongs to nobody. Callers pass different x values so that
    // the ships of one test do not lie on the same spot.
    Entity* Ship(int owner, float x)
    {
        return CreateShip(L"CapitalShip_Halden_Battleship", owner, m_pHome, Vector3(x, 2000.0f, 0.0f));
    }

    // The definition as it was before SetUp changed it; TearDown writes it back.
    InfoCardDef m_SavedDef;
    // Set anew in SetUp for each test and not deleted here.
    Entity* m_pHome = nullptr;
};

// Makes wide text printable in a failure message, which is a narrow stream. Characters from 128 up
// become '?', so the result is for reading and must not be compared.
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t character : text)
    {
        narrow += character < 128 ? static_cast<char>(character) : '?';
    }
    return narrow;
}

// Looks for the part anywhere, so it says nothing about order or about what else is on the card.
// Include the "|" separators in the part to match whole items: L"|3|" does not match within
// "|13|", while L"3|" would.
bool Holds(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

TEST_F(CardLinesTest, TheLevelCardShowsTheLevelPriceAndTimeUntilTheLastLevelWhichSaysSoAlone)
{
    // Expected texts below are fetched from the same table as the card's. Without the table both
    // sides could be the same not-found text and agree, so its presence is checked first.
    ASSERT_STRNE(g_StringSystem.GetString(L"IDS_INFOCARD_UPGRADECOST"), g_StringSystem.GetNotFoundText());
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    ICapitalShip& ship = *pShip->GetICapitalShipPtr();
    // Levels count from 0, the last being MAX_NUM_EXPERIENCE_LEVELS - 1, so the value 2 reads as 3
    // on the card.
    ship.SetExperienceLevel(2, false);
    const std::wstring card = Paint([&](InfoCardRenderState& state)
                                    { UserInputInfoCard::AddLevelPurchaseLines(state, pShip, &GetPlayer(0)); });
    EXPECT_TRUE(Holds(card, L"Level: |3|")) << Narrow(card);
    EXPECT_TRUE(Holds(card, L"Cost:|")) << Narrow(card);
    EXPECT_TRUE(Holds(card, L"Training time:|")) << Narrow(card);
    EXPECT_FALSE(Holds(card, L"highest level"));

    ship.SetExperienceLevel(ICapitalShip::MAX_NUM_EXPERIENCE_LEVELS - 1, false);
    const std::wstring last = Paint([&](InfoCardRenderState& state)
                                    { UserInputInfoCard::AddLevelPurchaseLines(state, pShip, &GetPlayer(0)); });
    // Compared as a whole, not searched: at the last level a leftover price or training time line
    // would fail here.
    EXPECT_EQ(last,
              std::wstring(g_StringSystem.GetString(L"IDS_INFOCARD_STRINGINFO_CAPITALSHIPMAXLEVELREACHED")) + L"|");
}

TEST_F(CardLinesTest, APlanetsPagesWarnOfMissingFactoriesAndItsUpgradePageListsTheSixPaths)
{
    const struct
    {
        int inputID;
        // The string ID of the expected warning, or null where the page must add no line.
        const wchar_t* warning;
    } cases[] = {
        {UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, L"IDS_INFOCARD_NEEDCAPITALSHIPFACTORIES"},
        {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, L"IDS_INFOCARD_NEEDFRIGATEFACTORIES"},
        {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1, L"IDS_INFOCARD_NEEDFRIGATEFACTORIES"},
        {UserInputID::ActionPlanetOpenUpgradeManagement, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.inputID);
        const std::wstring card = Paint([&](InfoCardRenderState& state)
                                        { UserInputInfoCard::AddFactoryNeedLines(state, c.inputID, m_pHome, 0); });
        // The planet has been given no factories, so a page that needs them shows its one warning.
        // For the upgrade page the expected text is empty, which also proves that nothing else is
        // painted.
        EXPECT_EQ(card, c.warning != nullptr ? std::wstring(g_StringSystem.GetString(c.warning)) + L"|" : L"");
    }

    const std::wstring paths =
        Paint([&](InfoCardRenderState& state) { UserInputInfoCard::AddUpgradePathLines(state, m_pHome); });
    const PlanetUpgrade& upgrade = m_pHome->GetIPlanetPtr()->GetPlanetUpgrade();
    for (int type = 0; type < PlanetUpgradePathType::Count; ++type)
    {
        const PlanetUpgradePath* const pPath = upgrade.GetPath(static_cast<PlanetUpgradePathType::Enum>(type));
        ASSERT_NE(pPath, nullptr);
        // The stages are read from the planet, so the test does not depend on the numbers in the
        // data. A path at stage 0 of 2, for example, must read as its name followed by "|:|0| /
        // |2|". The first string is made a std::wstring because two plain literals cannot be
        // joined with +.
        const std::wstring line = std::wstring(g_StringSystem.GetString(PlanetUpgradePathType::GetNameStringID(
                                      static_cast<PlanetUpgradePathType::Enum>(type)))) +
                                  L"|:|" + std::to_wstring(pPath->GetCurrentStage()) + L"| / |" +
                                  std::to_wstring(pPath->GetMaxLevel()) + L"|";
        // Each path is searched for by itself, so the order of the paths on the card is left open.
        EXPECT_TRUE(Holds(paths, line.c_str())) << Narrow(line) << " in " << Narrow(paths);
    }
}

// An orbit page's card: the slot type's slots used of those the planet allows; a planet without
// modules lists none.
TEST_F(CardLinesTest, AnOrbitPagesCardCountsItsSlotsUsedOfThoseAllowed)
{
    const IPlanet& planet = *m_pHome->GetIPlanetPtr();
    const struct
    {
        PlanetUpgradeModuleSlotType::Enum type;
        const wchar_t* name;
    } cases[] = {{PlanetUpgradeModuleSlotType::Civilian, L"civilian"},
                 {PlanetUpgradeModuleSlotType::Tactical, L"tactical"}};
    for (const auto& c : cases)
    {
        const std::wstring card = PaintCard([&](InfoCardRenderState& state)
                                            { UserInputInfoCard::AddModuleSlotLines(state, c.type, m_pHome); });
        // The allowance comes from the planet, as the card's should. The cast to int makes
        // to_wstring write a whole number without decimals.
        const int allowed = static_cast<int>(planet.GetPlanetUpgrade().GetMaxModuleSlotCount(c.type, false));
        EXPECT_EQ(card, std::wstring(c.name) + L"| slots: |0| / |" + std::to_wstring(allowed) + L"|") << Narrow(card);
    }
}

TEST_F(CardLinesTest, TheRallyCardNamesTheActivePlayersTargetOrSaysThereIsNone)
{
    Entity* const pOther = CreateWell(L"Planet_Barren", Vector3(50000.0f, 0.0f, 0.0f));
    pOther->GetINamePtr()->SetName(L"Oskar's Rest");
    // Painted before a target is set and kept, because the last step compares another player's
    // card with it.
    const std::wstring none =
        Paint([&](InfoCardRenderState& state) { UserInputInfoCard::AddRallyPointLine(state, m_pHome, 0); });
    EXPECT_EQ(none, std::wstring(g_StringSystem.GetString(L"IDS_INFOCARD_NORALLYPOINT")) + L"|");

    // Targets are kept per player: the first argument is the player the target belongs to, and the
    // card is asked for with a player index too. Setting it for player 0 must leave player 1's
    // card as it was.
    m_pHome->GetIShipBuilderPtr()->SetRallyTarget(0, pOther);
    const std::wstring set =
        Paint([&](InfoCardRenderState& state) { UserInputInfoCard::AddRallyPointLine(state, m_pHome, 0); });
    EXPECT_EQ(set, L"Rally point: |Oskar's Rest|");
    // Another player's rally point is not this player's.
    const std::wstring other =
        Paint([&](InfoCardRenderState& state) { UserInputInfoCard::AddRallyPointLine(state, m_pHome, 1); });
    EXPECT_EQ(other, none);
}

// Without a game here every stock is empty: any amount above 0 is not covered.
TEST_F(CardLinesTest, APriceShowsItsThreeAmountsAndTheCreditsAreAlwaysComparedWithTheStock)
{
    const struct
    {
        const char* name;
        Price price;
        bool ignoreResourceStock;
        // Whether credits, metal and crystal, in that order, are expected in the negative colour.
        // The order has to match the amounts array below.
        bool isShort[3];
    } cases[] = {
        {"metal not covered", Price(0.0f, 50.0f, 0.0f), false, {false, true, false}},
        {"the stock ignored for metal and crystal", Price(0.0f, 50.0f, 7.0f), true, {false, false, false}},
        {"but never for the credits", Price(120.6f, 0.0f, 0.0f), true, {true, false, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const InfoCardStringInfo price = InfoCardStringInfo::MakePrice(c.price, c.ignoreResourceStock);
        // AddLine takes a pointer and a count, so a single item is passed by its address with 1.
        const std::vector<WindowPainterRecording::Entry> texts =
            PaintTexts([&](InfoCardRenderState& state) { InfoCard::AddLine(state, &price, 1); });
        // Amounts of 0 are painted too, so there are three texts for any of these prices. The
        // assertion also guards the indexing below.
        ASSERT_EQ(texts.size(), 3u);
        const float amounts[] = {c.price.credits, c.price.metal, c.price.crystal};
        for (int k = 0; k < 3; ++k)
        {
            // The fraction is cut off, not rounded: 120.6 credits must read "120".
            EXPECT_EQ(std::wstring(texts[static_cast<size_t>(k)].text.GetText()),
                      std::to_wstring(static_cast<int>(amounts[k])))
                << k;
            // With a stock of 0, 50 metal is short and takes the negative colour, while an amount
            // of 0 is covered and takes the highlight colour. Ignoring the stock turns 50 metal
            // and 7 crystal to the highlight colour but leaves 120.6 credits negative.
            EXPECT_EQ(texts[static_cast<size_t>(k)].color,
                      c.isShort[k] ? g_HUDColor.GetNegativeColor(1.0f) : g_HUDColor.GetHighlightColor(1.0f))
                << k;
        }
    }
}

TEST_F(CardLinesTest, ARankingCardListsTheCombinedPlaceThenEachComponentsPlace)
{
    // Crystal income is left unset on purpose, to show that a component without a place is painted
    // as "-" and its line is kept.
    PlayerRanking ranking;
    ranking.SetNumber(PlayerRankingType::Economy, 2);
    ranking.SetLowestNumber(PlayerRankingType::Economy, 3);
    ranking.SetNumber(PlayerRankingType::CreditIncome, 1);
    ranking.SetLowestNumber(PlayerRankingType::CreditIncome, 3);
    ranking.SetNumber(PlayerRankingType::MetalIncome, 3);
    ranking.SetLowestNumber(PlayerRankingType::MetalIncome, 3);
    const std::wstring card =
        Paint([&](InfoCardRenderState& state)
              { BottomEntityInfoWindow::AddRankingLines(state, ranking, PlayerRankingType::Economy, nullptr); });
    EXPECT_EQ(card, L"Economy Ranking|Overall|:|2|Credit income|:|1|Metal income|:|3|Crystal income|:|-|")
        << Narrow(card);
}

TEST_F(CardLinesTest, ShipsOfOneDefinitionAndOwnerMergeAndItemsAreOrderedByOwnerUnownedFirst)
{
    Entity* const pA = Ship(3, 0.0f);
    Entity* const pB = Ship(1, 100.0f);
    Entity* const pC = Ship(3, 200.0f);
    Entity* const pD = Ship(-1, 300.0f);
    EntityGroup merged;
    // Added in the owner order 3, 1, 3, -1, so the result shows both steps: the two ships of
    // player 3 become one item with count 2, and the items come out as -1, 1, 3.
    merged.AddEntities({pA, pB, pC, pD}, true);
    ASSERT_EQ(merged.GetItemCount(), 3);
    EXPECT_EQ(merged.GetItem(0).playerIndex, -1);
    EXPECT_EQ(merged.GetItem(1).playerIndex, 1);
    EXPECT_EQ(merged.GetItem(2).playerIndex, 3);
    EXPECT_EQ(merged.GetItem(2).count, 2);
    // A merged item keeps no entity, even when it holds one.
    EXPECT_EQ(merged.GetItem(1).pEntity, nullptr);
    // The hull maximum is checked first so that the full fraction below comes from real hull
    // points.
    EXPECT_GT(merged.GetItem(2).maxHull, 0.0f);
    EXPECT_FLOAT_EQ(merged.GetItem(2).GetHullFraction(), 1.0f);

    EntityGroup apart;
    // Without merging, the same three ships give three items. Player 1's ship sorts to the front,
    // and the two of player 3 keep the order in which they were added, pA before pC.
    apart.AddEntities({pA, pB, pC}, false);
    ASSERT_EQ(apart.GetItemCount(), 3);
    EXPECT_EQ(apart.GetItem(1).pEntity, pA);
    EXPECT_EQ(apart.GetItem(2).pEntity, pC);

    // Two planets of one type and owner stay two items.
    Entity* const pOther = CreateWell(L"Planet_Barren", Vector3(50000.0f, 0.0f, 0.0f));
    pOther->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    EntityGroup planets;
    planets.AddEntities({m_pHome, pOther}, true);
    EXPECT_EQ(planets.GetItemCount(), 2);
}

TEST_F(CardLinesTest, TheCardNamesTheOneOwnerAndListsEachKindWithItsCountAndHull)
{
    // The name is set so that the card's owner text is known exactly.
    GetPlayer(1).SetName(L"Vessa");
    const std::vector<Entity*> ships = {Ship(1, 0.0f), Ship(1, 100.0f)};
    const std::wstring shipsText = g_StringSystem.GetString(L"IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_SHIPS");
    const std::wstring card = PaintGroup(ships);
    // Calling rfind with position 0 tests for a prefix: it can match at the very start or not at
    // all, so a result of 0 means the card begins with this text.
    EXPECT_EQ(card.rfind(shipsText + L"|: |Vessa|", 0), 0u) << Narrow(card);
    // Merged: the count, the definition's own name, the hull and the shields.
    EXPECT_NE(card.find(L"2| x |Battleship|:|100%|100%|"), std::wstring::npos) << Narrow(card);

    // Ships of two players, both enemies of the active player: the enemy text; with one of the
    // active player's own among them, no owner at all.
    const std::wstring enemy = g_StringSystem.GetString(L"IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ENEMY");
    const std::wstring mixed = PaintGroup({ships[0], Ship(2, 200.0f)});
    EXPECT_EQ(mixed.rfind(shipsText + L"|: |" + enemy + L"|", 0), 0u) << Narrow(mixed);
    const std::wstring withOwn = PaintGroup({ships[0], Ship(0, 300.0f)});
    // The prefix still ends in the separator after the ships text, and the next check makes sure
    // the enemy text is nowhere on the card, not merely missing from the first line.
    EXPECT_EQ(withOwn.rfind(shipsText + L"|: |", 0), 0u) << Narrow(withOwn);
    EXPECT_EQ(withOwn.find(enemy), std::wstring::npos) << Narrow(withOwn);
}

TEST_F(CardLinesTest, TheTwentySixthKindIsDroppedAndTheCardSaysSo)
{
    std::vector<Entity*> planets;
    // Planets do not merge even with merging on, so one more than MAX_ITEMS is enough to overflow
    // the group. The x positions start at 10000 to keep clear of the home planet at the origin.
    for (int i = 0; i < EntityGroup::MAX_ITEMS + 1; ++i)
    {
        planets.push_back(CreateWell(L"Planet_Barren", Vector3(10000.0f * static_cast<float>(i + 1), 0.0f, 0.0f)));
    }
    EntityGroup group;
    group.AddEntities(planets, true);
    EXPECT_EQ(group.GetItemCount(), EntityGroup::MAX_ITEMS);
    EXPECT_TRUE(group.HasExceededMaxItemCount());
    // The group above checks the limit itself; painting the same planets checks that the card
    // passes the overflow on to the player.
    const std::wstring card = PaintGroup(planets);
    EXPECT_NE(card.find(g_StringSystem.GetString(L"IDS_ENTITYGROUPINFOCARD_EXCEEDEDMAXITEMCOUNT")), std::wstring::npos);
}

// An interceptor squad in slot 0 and a bomber squad in slot 1 (all the carrier's command points),
// just made: a slot's card lists its own squad, the squadron page's card both.
TEST(SquadLinesTest, AnActionsCardListsTheSquadsOfItsSlotOrOfAllSlots)
{
    // This test has no CardLinesTest fixture behind it, so it saves the definition and sets the
    // font itself; without a font its texts would not reach the recording.
    const InfoCardDef saved = g_DetailedInfoCardWindow.GetDef();
    g_DetailedInfoCardWindow.GetDefForWrite().fontDefault = FontID::InfoCardStandard;
    Testing::WithCarrier(
        [](Game&, Entity& carrier, ISquadOwner& hangar)
        {
            // The requests alone are not squads yet. The update that follows makes both, and the
            // assertion after it stops the lambda if it did not, since the counts below would then
            // mean nothing.
            hangar.AddSquadRequest(0);
            hangar.AddSquadRequest(1);
            hangar.Update(0.5f);
            ASSERT_EQ(hangar.GetAllSquads().Size(), 2);
            const std::vector<const Entity*> owners = {&carrier};
            const std::wstring docked = InfoCard::GetText(L"IDS_INFOCARD_SQUADOWNER_SQUADISDOCKED");
            const std::wstring launched = InfoCard::GetText(L"IDS_INFOCARD_SQUADOWNER_SQUADISLAUNCHED");
            // Counts squads by their status text, as a squad is either docked or launched. Both
            // texts are counted so that the result does not depend on whether a new squad has left
            // the hangar.
            const auto countLines = [&](int slot)
            {
                const std::wstring card = PaintCard([&](InfoCardRenderState& state)
                                                    { UserInputInfoCard::AddSquadLines(state, slot, owners); });
                int count = 0;
                for (const std::wstring& status : {docked, launched})
                {
                    // The search goes on one character after the last match, not after its end,
                    // because neighbouring items share a separator. In "|docked|docked|" the
                    // matches start at 0 and 7, and the "|" at 7 closes the first and opens the
                    // second.
                    for (size_t at = card.find(L"|" + status + L"|"); at != std::wstring::npos;
                         at = card.find(L"|" + status + L"|", at + 1))
                    {
                        ++count;
                    }
                }
                return count;
            };
            EXPECT_EQ(countLines(0), 1);
            EXPECT_EQ(countLines(1), 1);
            // A slot of -1 asks for the squads of all slots, while slot 2, which holds none, must
            // give no status line.
            EXPECT_EQ(countLines(-1), 2);
            EXPECT_EQ(countLines(2), 0);
        });
    // A failed ASSERT within the lambda returns from the lambda alone, so this line is still
    // reached and the global definition is restored.
    g_DetailedInfoCardWindow.GetDefForWrite() = saved;
    // Pairs of an input ID and the slot its card must list, with -1 for all slots as in
    // AddSquadLines. The IDs of one action follow each other by slot, so Build0 + 2 is the build
    // action of slot 2. Removing a squad gets no squad lines.
    const int types[][2] = {{UserInputID::ActionSquadOwnerBuild0 + 2, 2},
                            {UserInputID::ActionSquadOwnerLaunchAll0 + 1, 1},
                            {UserInputID::ActionSquadOwnerDockAll3, 3},
                            {UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS, -1},
                            {UserInputID::ActionSquadOwnerRemove0, UserInputInfoCard::NO_SQUAD_LINES}};
    for (const auto& type : types)
    {
        EXPECT_EQ(UserInputInfoCard::GetSquadLinesType(type[0]), type[1]) << type[0];
    }
}

using HUDIconBusyTest = Testing::MovementTest;

// The active player's planet warns once a look at its gravity well finds an enemy fleet there; an
// enemy's planet never does.
TEST_F(HUDIconBusyTest, APlanetWarnsWhileItsOwnerHasSeenEnemyShipsInItsGravityWell)
{
    Entity* const pHome = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
    pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    // GetBusyKind takes no player and judges for the active one, so the expectations below hold
    // only if that is player 0.
    ASSERT_EQ(GetGalaxy().GetPlayerSystem().GetActivePlayerIndex(), 0);
    EXPECT_FALSE(HUDIcon::IsEnemyFleetDetectedAt(*pHome, 0));
    EXPECT_EQ(HUDIcon::GetBusyKind(*pHome), -1);

    CreateShip(L"CapitalShip_Halden_Battleship", 1, pHome, Vector3(0.0f, 2000.0f, 0.0f));
    // Creating the ship is not enough: the game has to run until the owner's look at the well
    // notices it. The bound of 3000 turns a missed detection into a failure instead of an endless
    // loop.
    ASSERT_TRUE(RunUntil([&] { return HUDIcon::IsEnemyFleetDetectedAt(*pHome, 0); }, 3000));
    EXPECT_EQ(HUDIcon::GetBusyKind(*pHome), IsBusyEntityUnderlayKind::WarningMin);
    // The same planet held by player 1 is that player's own ship's well: no warning for player 1.
    EXPECT_FALSE(HUDIcon::IsEnemyFleetDetectedAt(*pHome, 1));
}

// A planet of the active player whose allegiance sinks at or below the culture warning level pulses
// in the takeover warning colours; one whose allegiance rises or stands does not, and neither does
// another player's planet.
TEST_F(HUDIconBusyTest, APlanetLosingItsAllegianceBelowTheWarningLevelPulsesTheCultureWarning)
{
    // Read from the game's constants, so the cases below follow the level when the data changes.
    const float warning = g_GameplayConstantsSystem.GetPlanetData().planetCultureTakeOverPercWarning;
    Entity* const pPlanet = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
    IPlanet& planet = *pPlanet->GetIPlanetPtr();
    struct Case
    {
        int owner;
        float allegiance;
        // The pulse kind GetBusyKind must return; -1 means no pulse.
        int expected;
    };
    // Without culture at the well, allegiance above the base sinks towards it.
    ASSERT_LT(IPlanet::GetBaseAllegianceFar(), warning - 0.05f);
    // Below the base it rises again, and at the base it stands.
    const Case cases[] = {
        {0, warning - 0.05f, IsBusyEntityUnderlayKind::PlanetCultureTakeOverWarningMin},
        {0, IPlanet::GetBaseAllegianceFar() - 0.1f, -1},
        {0, IPlanet::GetBaseAllegianceFar(), -1},
        {1, warning - 0.05f, -1},
    };
    // The cases tell level and direction apart. The second starts 0.1 below the base, so it is
    // under the warning level as well, yet it must not pulse because it is rising. The last
    // repeats the first for player 1, so ownership alone decides it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.allegiance);
        pPlanet->GetIPlayerOwnedPtr()->SetPlayerIndex(c.owner, true);
        // AdjustAllegiance takes a change, not a value, so the difference is passed: from 0.3 to
        // 0.5 it would be 0.2. This sets up a case independently of where the one before left the
        // planet.
        planet.AdjustAllegiance(c.allegiance - planet.GetAllegiance());
        // A short step gives the allegiance its direction, which the warning depends on, while
        // keeping it close to the value just set.
        planet.UpdateAllegiance(0.01f);
        EXPECT_EQ(HUDIcon::GetBusyKind(*pPlanet), c.expected) << c.owner;
    }
}

// A well that a builder sends the active player's new ships to pulses in the rally colours, when it is
// the active player's or nobody's; a rally point of another player does not count, nor a well of
// another player, and clearing the point ends the pulse.
TEST_F(HUDIconBusyTest, AWellTheActivePlayersBuildersRallyToPulsesInTheRallyColours)
{
    Entity* const pBuilder = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
    pBuilder->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    Entity* const pTarget = CreateWell(L"Planet_Barren", Vector3(60000.0f, 0.0f, 0.0f));
    Entity* const pOwnTarget = CreateWell(L"Planet_Barren", Vector3(-60000.0f, 0.0f, 0.0f));
    pOwnTarget->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    // Moves on by one tick while the game seconds stand still. It is called after each change of a
    // rally target or owner and before HUDIcon is asked again; keep to that order when adding
    // steps.
    const auto nextFrame = [] { g_TimeSystem.SetGameTime(g_TimeSystem.GetTick() + 1, g_TimeSystem.GetGameSeconds()); };
    EXPECT_EQ(HUDIcon::GetBusyKind(*pTarget), -1);

    pBuilder->GetIShipBuilderPtr()->SetRallyTarget(1, pTarget);
    nextFrame();
    EXPECT_EQ(HUDIcon::GetBusyKind(*pTarget), -1) << "another player's rally point";
    pBuilder->GetIShipBuilderPtr()->SetRallyTarget(0, pTarget);
    nextFrame();
    EXPECT_EQ(HUDIcon::GetBusyKind(*pTarget), IsBusyEntityUnderlayKind::RalliedToMin);
    EXPECT_EQ(HUDIcon::GetBusyKind(*pOwnTarget), -1);
    // A player has one target per builder, so this replaces pTarget, which must stop pulsing in
    // the same step as the new target starts.
    pBuilder->GetIShipBuilderPtr()->SetRallyTarget(0, pOwnTarget);
    nextFrame();
    EXPECT_EQ(HUDIcon::GetBusyKind(*pTarget), -1);
    EXPECT_EQ(HUDIcon::GetBusyKind(*pOwnTarget), IsBusyEntityUnderlayKind::RalliedToMin);
    // A rally point at another player's well does not make that well pulse.
    pOwnTarget->GetIPlayerOwnedPtr()->SetPlayerIndex(1, true);
    nextFrame();
    // The well is still the rally target here, so the missing pulse below comes from its new owner
    // and not from a lost target.
    EXPECT_TRUE(HUDIcon::IsRallyTargetOfActivePlayer(*pOwnTarget));
    EXPECT_EQ(HUDIcon::GetBusyKind(*pOwnTarget), -1);
    pBuilder->GetIShipBuilderPtr()->SetRallyTarget(0, nullptr);
    nextFrame();
    EXPECT_FALSE(HUDIcon::IsRallyTargetOfActivePlayer(*pOwnTarget));
}

// An artifact planet is known to the active player once it has explored the planet down to the
// artifact's stage, or while everything is visible; a planet without an artifact never is.
TEST_F(HUDIconBusyTest, AnArtifactPlanetIsKnownOnceTheActivePlayerReachedItsStage)
{
    Entity* const pFound = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
    pFound->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    Entity* const pDeep = CreateWell(L"Planet_Barren", Vector3(60000.0f, 0.0f, 0.0f));
    pDeep->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    Entity* const pPlain = CreateWell(L"Planet_Barren", Vector3(-60000.0f, 0.0f, 0.0f));
    pPlain->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    // Stage 0 is reached by a planet nobody has explored yet, so this artifact is known at once,
    // while the one at stage 2 on pDeep stays hidden.
    pFound->GetIPlanetPtr()->artifacts.SetArtifact(EntityDefName(L"Research_Artifact_EchoStone"), 0);
    pDeep->GetIPlanetPtr()->artifacts.SetArtifact(EntityDefName(L"Research_Artifact_SeedVault"), 2);
    ASSERT_EQ(GetGalaxy().GetPlayerSystem().GetActivePlayerIndex(), 0);

    EXPECT_TRUE(HUDIcon::IsKnownArtifactPlanet(*pFound));
    EXPECT_FALSE(HUDIcon::IsKnownArtifactPlanet(*pDeep));
    EXPECT_FALSE(HUDIcon::IsKnownArtifactPlanet(*pPlain));
    // A ship is a valid argument too and simply is not an artifact planet, so callers need not
    // check the kind of entity first.
    EXPECT_FALSE(HUDIcon::IsKnownArtifactPlanet(
        *CreateShip(L"CapitalShip_Halden_Battleship", 0, pFound, Vector3(0.0f, 2000.0f, 0.0f))));

    // The toggle is static and outlives the test, so it is switched off again at the end. The
    // checks in between are EXPECT, since a failing ASSERT would return early and leave it on for
    // later tests.
    PlanetContext::SetDeveloperToggle(L"All Entities Detected", true);
    EXPECT_TRUE(HUDIcon::IsKnownArtifactPlanet(*pDeep));
    EXPECT_FALSE(HUDIcon::IsKnownArtifactPlanet(*pPlain));
    PlanetContext::SetDeveloperToggle(L"All Entities Detected", false);
}

} // namespace
} // namespace Yarv
