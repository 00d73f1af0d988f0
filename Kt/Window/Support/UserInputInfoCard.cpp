/*
 * Builds the info card of a user action: its icon and name, the current state behind it, costs or
 * counts, a description and the keys that trigger it. GetData turns an action ID into strings and
 * an icon, first from a fixed table, then from the live game for actions whose picture or wording
 * varies. Build starts from that data and appends to the InfoCardRenderState as it goes, so the
 * order of its steps is the order on the card. It reads the selection, the settings and the active
 * player from globals and passes entities to the line helpers, which cope with a null one.
 */
#include "Kt/Window/Support/UserInputInfoCard.h"

#include "Engine/Core/Settings.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/AutoAttackRange.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/UserInput/UserInputSystem.h"
#include "Kt/Window/HUDWindows/BottomUserInputGridWindow.h"
#include "Kt/Window/HUDWindows/TopWindow.h"
#include "Kt/Window/Support/EntityGroup.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Kt/Window/Support/UserInputGrid.h"

#include <cwchar>
#include <vector>

namespace Yarv
{

namespace
{

// One row of the card table: the actions from first to last share their strings.
struct CardRow
{
    // Both ends of the range are inclusive, so a row for a single action repeats its ID.
    int first;
    int last;
    // Null when the action has no title in the table; Build then leaves out the icon header even
    // if an icon is found.
    const wchar_t* nameID;
    // Null when there is no description; Build also skips a string whose text turns out to be
    // empty.
    const wchar_t* descriptionID;
    // The words shown next to the key. When null, a first action is listed by its key alone, and a
    // second action is not listed.
    const wchar_t* mappingLabelID;
    // No icon of their own on the card (they are the right-hand action of a slot or a key alone).
    bool isIconless;
};

// GetData takes the first row that holds the ID, so ranges must not overlap, or the later row
// would be hidden for the shared IDs. The order has no other effect. Ranges serve actions that
// differ by slot: 82 to 86 share one ability label. An ID in no row, such as 115, keeps the
// default strings of UserInputInfoCardData unless GetData handles it separately.
const CardRow CARD_ROWS[] = {
    {19, 19, L"IDS_INFOCARD_INCREASEGAMESPEED_NAME", L"IDS_INFOCARD_INCREASEGAMESPEED_DESC", nullptr, false},
    {20, 20, L"IDS_INFOCARD_DECREASEGAMESPEED_NAME", L"IDS_INFOCARD_DECREASEGAMESPEED_DESC", nullptr, false},
    {24, 24, L"IDS_INFOCARD_OPENESCAPEMENUSCREEN_NAME", L"IDS_INFOCARD_OPENESCAPEMENUSCREEN_DESC", nullptr, false},
    {25, 25, L"IDS_INFOCARD_OPENPLAYERSCREEN_NAME", L"IDS_INFOCARD_OPENPLAYERSCREEN_DESC", nullptr, false},
    {26, 26, L"IDS_INFOCARD_OPENRESEARCHSCREEN_NAME", L"IDS_INFOCARD_OPENRESEARCHSCREEN_DESC", nullptr, false},
    {32, 32, L"IDS_INFOCARD_OPENNPCSCREEN_NAME", L"IDS_INFOCARD_OPENNPCSCREEN_DESC", nullptr, false},
    {36, 36, L"IDS_INFOCARD_OPENRELATIONSHIPSSCREEN_NAME", L"IDS_INFOCARD_OPENRELATIONSHIPSSCREEN_DESC", nullptr,
     false},
    {56, 56, L"IDS_INFOCARD_TOGGLESCREENSHOTMODE_NAME", L"IDS_INFOCARD_TOGGLESCREENSHOTMODE_DESC", nullptr, false},
    {63, 63, L"IDS_INFOCARD_CAMERATOGGLEZOOMTOCURSOR_NAME", L"IDS_INFOCARD_CAMERATOGGLEZOOMTOCURSOR_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEZOOMTOCURSOR", false},
    {64, 64, L"IDS_INFOCARD_OPENSQUADRONMANAGEMENT_NAME", L"IDS_INFOCARD_OPENSQUADRONMANAGEMENT_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_MANAGESQUADRONS", false},
    {65, 65, L"IDS_INFOCARD_CLOSESQUADRONMANAGEMENT_NAME", L"IDS_INFOCARD_CLOSESQUADRONMANAGEMENT_DESC", nullptr,
     false},
    {66, 66, L"IDS_INFOCARD_CAPITALSHIPOPENCAPITALABILITYMANAGEMENT_NAME",
     L"IDS_INFOCARD_CAPITALSHIPOPENCAPITALABILITYMANAGEMENT_DESCRIPTION",
     L"IDS_USERINPUTID_MAPPINGLABEL_MANAGEINTERNALS", false},
    {67, 67, L"IDS_INFOCARD_CAPITALSHIPCLOSECAPITALABILITYMANAGEMENT_NAME",
     L"IDS_INFOCARD_CAPITALSHIPCLOSECAPITALABILITYMANAGEMENT_DESCRIPTION", nullptr, false},
    {68, 68, L"IDS_INFOCARD_CAPITALSHIPOPENMANAGETACTICS_NAME",
     L"IDS_INFOCARD_CAPITALSHIPOPENMANAGETACTICS_DESCRIPTION", L"IDS_USERINPUTID_MAPPINGLABEL_MANAGETACTICS", false},
    {69, 69, L"IDS_INFOCARD_CAPITALSHIPCLOSECAPITALABILITYMANAGEMENT_NAME",
     L"IDS_INFOCARD_CAPITALSHIPCLOSECAPITALABILITYMANAGEMENT_DESCRIPTION", nullptr, false},
    {70, 70, L"IDS_INFOCARD_OPENRENAMEWINDOW_NAME", L"IDS_INFOCARD_OPENRENAMEWINDOW_DESC", nullptr, false},
    {71, 71, L"IDS_INFOCARD_CAPITALSHIPATTACK_NAME", L"IDS_INFOCARD_CAPITALSHIPATTACK_DESCRIPTION",
     L"IDS_USERINPUTID_MAPPINGLABEL_ATTACK", false},
    {72, 72, L"IDS_INFOCARD_CAPITALSHIPCHANGEAUTOATTACKRANGE_NAME",
     L"IDS_INFOCARD_CAPITALSHIPCHANGEAUTOATTACKRANGE_DESCRIPTION",
     L"IDS_USERINPUTID_MAPPINGLABEL_CHANGEAUTOATTACKRANGE", false},
    {73, 73, L"IDS_INFOCARD_CAPITALSHIPCHANGECOHESIONRANGE_NAME",
     L"IDS_INFOCARD_CAPITALSHIPCHANGECOHESIONRANGE_DESCRIPTION", L"IDS_USERINPUTID_MAPPINGLABEL_CHANGECOHESIONRANGE",
     false},
    {74, 74, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEAUTOATTACK", true},
    {75, 75, L"IDS_INFOCARD_CAPITALSHIPMOVE_NAME", L"IDS_INFOCARD_CAPITALSHIPMOVE_DESCRIPTION", nullptr, false},
    {76, 76, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEAUTOJOINFLEET", true},
    {77, 77, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEGROUPHYPERSPACE", true},
    {78, 78, L"IDS_InfoCardCreateFleetName", L"IDS_InfoCardCreateFleetDescription", nullptr, false},
    {79, 79, L"IDS_InfoCardDisbandFleetName", L"IDS_InfoCardDisbandFleetDescription", nullptr, false},
    {80, 80, L"IDS_InfoCardRetreatName", L"IDS_InfoCardRetreatDescription", nullptr, false},
    {81, 81, L"IDS_INFOCARD_CAPITALSHIPSTOP_NAME", L"IDS_INFOCARD_CAPITALSHIPSTOP_DESCRIPTION", nullptr, false},
    {82, 86, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_ABILITY", true},
    {87, 91, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEABILITYAUTOCAST", true},
    {97, 100, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_BUILDSQUAD", true},
    {101, 104, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_REMOVESQUAD", true},
    {105, 105, L"IDS_INFOCARD_SQUADOWNERLAUNCHALL_NAME", L"IDS_INFOCARD_SQUADOWNERLAUNCHALL_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_LAUNCHALLSQUADS", true},
    {106, 108, L"IDS_INFOCARD_SQUADOWNERLAUNCHALL_NAME", L"IDS_INFOCARD_SQUADOWNERLAUNCHALL_DESC", nullptr, true},
    {109, 109, L"IDS_INFOCARD_SQUADOWNERDOCKALL_NAME", L"IDS_INFOCARD_SQUADOWNERDOCKALL_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_DOCKALLSQUADS", true},
    {110, 112, L"IDS_INFOCARD_SQUADOWNERDOCKALL_NAME", L"IDS_INFOCARD_SQUADOWNERDOCKALL_DESC", nullptr, true},
    {113, 113, L"IDS_INFOCARD_SQUADDOCK_NAME", L"IDS_INFOCARD_SQUADDOCK_DESC", L"IDS_USERINPUTID_MAPPINGLABEL_DOCK",
     true},
    {114, 114, L"IDS_INFOCARD_SQUADLAUNCH_NAME", L"IDS_INFOCARD_SQUADLAUNCH_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_LAUNCH", true},
    {116, 116, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEAUTOABILITYUPGRADE", true},
    {117, 117, L"IDS_INFOCARD_CAPITALSHIPPURCHASENEXTLEVEL_NAME",
     L"IDS_INFOCARD_CAPITALSHIPPURCHASENEXTLEVEL_DESCRIPTION",
     L"IDS_USERINPUTID_MAPPINGLABEL_PURCHASENEXTCAPITALSHIPLEVEL", false},
    {118, 118, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_CANCELPURCHASENEXTCAPITALSHIPLEVEL", true},
    {119, 119, L"IDS_INFOCARD_PLANETOPENCAPITALSHIPMANAGEMENT_NAME",
     L"IDS_INFOCARD_PLANETOPENCAPITALSHIPMANAGEMENT_DESC", nullptr, false},
    {120, 120, L"IDS_INFOCARD_PLANETCLOSECAPITALSHIPMANAGEMENT_NAME",
     L"IDS_INFOCARD_PLANETCLOSECAPITALSHIPMANAGEMENT_DESC", nullptr, false},
    {121, 121, L"IDS_INFOCARD_PLANETOPENFRIGATEMANAGEMENT0_NAME", L"IDS_INFOCARD_PLANETOPENFRIGATEMANAGEMENT0_DESC",
     nullptr, false},
    {122, 122, L"IDS_INFOCARD_PLANETCLOSEFRIGATEMANAGEMENT0_NAME", L"IDS_INFOCARD_PLANETCLOSEFRIGATEMANAGEMENT0_DESC",
     nullptr, false},
    {123, 123, L"IDS_INFOCARD_PLANETOPENFRIGATEMANAGEMENT1_NAME", L"IDS_INFOCARD_PLANETOPENFRIGATEMANAGEMENT1_DESC",
     nullptr, false},
    {124, 124, L"IDS_INFOCARD_PLANETCLOSEFRIGATEMANAGEMENT1_NAME", L"IDS_INFOCARD_PLANETCLOSEFRIGATEMANAGEMENT1_DESC",
     nullptr, false},
    {125, 125, L"IDS_INFOCARD_PLANETOPENORBITMODULEMANAGEMENT0_NAME",
     L"IDS_INFOCARD_PLANETOPENORBITMODULEMANAGEMENT0_DESC", nullptr, false},
    {126, 126, L"IDS_INFOCARD_PLANETCLOSEORBITMODULEMANAGEMENT0_NAME",
     L"IDS_INFOCARD_PLANETCLOSEORBITMODULEMANAGEMENT0_DESC", nullptr, false},
    {127, 127, L"IDS_INFOCARD_PLANETOPENORBITMODULEMANAGEMENT1_NAME",
     L"IDS_INFOCARD_PLANETOPENORBITMODULEMANAGEMENT1_DESC", nullptr, false},
    {128, 128, L"IDS_INFOCARD_PLANETCLOSEORBITMODULEMANAGEMENT1_NAME",
     L"IDS_INFOCARD_PLANETCLOSEORBITMODULEMANAGEMENT1_DESC", nullptr, false},
    {129, 138, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", true},
    {139, 148, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", true},
    {149, 158, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", true},
    {159, 167, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", true},
    {169, 188, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", true},
    {189, 208, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", true},
    {209, 209, L"IDS_INFOCARD_PLANETOPENUPGRADEMANAGEMENT_NAME", L"IDS_INFOCARD_PLANETOPENUPGRADEMANAGEMENT_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_PLANETOPENUPGRADEMANAGEMENT", false},
    {210, 210, L"IDS_INFOCARD_PLANETCLOSEUPGRADEMANAGEMENT_NAME", L"IDS_INFOCARD_PLANETCLOSEUPGRADEMANAGEMENT_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_PLANETCLOSEUPGRADEMANAGEMENT", false},
    {211, 211, L"IDS_INFOCARD_PLANETUPGRADEPOPULATION_NAME", L"IDS_INFOCARD_PLANETUPGRADEPOPULATION_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", false},
    {212, 212, L"IDS_INFOCARD_PLANETUPGRADEINFRASTRUCTURE_NAME", L"IDS_INFOCARD_PLANETUPGRADEINFRASTRUCTURE_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", false},
    {213, 213, L"IDS_INFOCARD_PLANETUPGRADECIVILIANMODULES_NAME", L"IDS_INFOCARD_PLANETUPGRADECIVILIANMODULES_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", false},
    {214, 214, L"IDS_INFOCARD_PLANETUPGRADETACTICALMODULES_NAME", L"IDS_INFOCARD_PLANETUPGRADETACTICALMODULES_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", false},
    {215, 215, L"IDS_INFOCARD_PLANETUPGRADEHOME_NAME", L"IDS_INFOCARD_PLANETUPGRADEHOME_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", false},
    {216, 216, L"IDS_INFOCARD_PLANETUPGRADEARTIFACTLEVEL_NAME", L"IDS_INFOCARD_PLANETUPGRADEARTIFACTLEVEL_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", false},
    {217, 222, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_PLANETCANCELUPGRADE", true},
    {223, 223, L"IDS_INFOCARD_BUILDRESOURCEASTEROIDEXTRACTOR_NAME",
     L"IDS_INFOCARD_BUILDRESOURCEASTEROIDEXTRACTOR_DESCRIPTION",
     L"IDS_USERINPUTID_MAPPINGLABEL_BUILDRESOURCEASTEROIDEXTRACTOR", false},
    {224, 224, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDRESOURCEASTEROIDEXTRACTOR", true},
    {227, 227, L"IDS_INFOCARD_TOGGLEISAUTOPLACEMODULEACTIVE_NAME", L"IDS_INFOCARD_TOGGLEISAUTOPLACEMODULEACTIVE_DESC",
     nullptr, false},
    {230, 230, L"IDS_INFOCARD_TOGGLEEMPIREWINDOWSTACKED_NAME", L"IDS_INFOCARD_TOGGLEEMPIREWINDOWSTACKED_DESC", nullptr,
     false},
    {239, 239, L"IDS_INFOCARD_PING_NAME", L"IDS_INFOCARD_PING_DESC", nullptr, false},
    {240, 240, L"IDS_INFOCARD_ACTIONICONPINGALLYATTACK_NAME", L"IDS_INFOCARD_ACTIONICONPINGALLYATTACK_DESC", nullptr,
     false},
    {241, 241, L"IDS_INFOCARD_ACTIONICONPINGALLYDEFEND_NAME", L"IDS_INFOCARD_ACTIONICONPINGALLYDEFEND_DESC", nullptr,
     false},
    {242, 242, L"IDS_INFOCARD_ACTIONICONPINGALLYSTOP_NAME", L"IDS_INFOCARD_ACTIONICONPINGALLYSTOP_DESC", nullptr,
     false},
    {243, 243, L"IDS_INFOCARD_SETRALLYPOINT_NAME", L"IDS_INFOCARD_SETRALLYPOINT_DESC", nullptr, false},
    {244, 244, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_CLEARRALLYPOINT", true},
    {295, 295, L"IDS_INFOCARD_STARBASEOPENUPGRADEMANAGEMENT_NAME", L"IDS_INFOCARD_STARBASEOPENUPGRADEMANAGEMENT_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_STARBASEOPENUPGRADEMANAGEMENT", false},
    {296, 296, L"IDS_INFOCARD_STARBASECLOSEUPGRADEMANAGEMENT_NAME", L"IDS_INFOCARD_STARBASECLOSEUPGRADEMANAGEMENT_DESC",
     L"IDS_USERINPUTID_MAPPINGLABEL_STARBASECLOSEUPGRADEMANAGEMENT", false},
    {297, 306, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", true},
    {307, 316, nullptr, nullptr, L"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", true},
};

// The toggles whose card tells the setting they change.
struct SettingToggle
{
    // Compared for equality with the card's first action; the second action of a slot gets no
    // setting line.
    int inputID;
    // Read with GetBoolSetting, so it must name a setting that holds a bool.
    int setting;
};

// Independent of CARD_ROWS: 227 and 230 appear in both and get a name and description besides the
// on or off line, while 226, 228, 229, 237 and 238 have no row there and contribute the setting
// line without a title from the table.
const SettingToggle SETTING_TOGGLES[] = {
    {226, SettingIndex::ShowInfoCards},         {227, SettingIndex::IsAutoPlaceModuleActive},
    {228, SettingIndex::ShowConnections},       {229, SettingIndex::ShowNames},
    {230, SettingIndex::IsEmpireWindowStacked}, {237, SettingIndex::ShowMainViewIcons},
    {238, SettingIndex::ShowTeamColors},
};

// Reads as false until the settings are set up, so a card drawn earlier shows toggles as off and
// omits the key lines instead of querying settings that do not exist yet.
bool GetBoolSetting(int setting)
{
    return Settings::IsSetup() && Settings::GetBool(setting);
}

// Tests the sub-selected entity under the planet filter, the same query Build uses to find the
// planet for the refund line, so the scuttle wording and the refund refer to the same planet.
bool IsSelectionHoldingPlanet(const Selection& selection)
{
    return selection.GetSubSelectedEntityForFilter(SelectionFilter::Planets) != nullptr;
}

// Both arguments are string IDs: the value is looked up here and coloured, while the line's own ID
// goes to AddLine, which receives the value as an array of one.
void AddValueLine(InfoCardRenderState& state, const wchar_t* lineID, const wchar_t* valueID, const Color& color)
{
    const InfoCardStringInfo values[] = {InfoCardStringInfo(InfoCard::GetText(valueID), color)};
    InfoCard::AddLine(state, lineID, values, 1);
}

// The format must consume exactly one double, since the value is passed through varargs unchecked.
// With L"%.0f%%" a value of 75.6 becomes "76%". The result has to fit in 32 characters including
// the terminator.
InfoCardStringInfo MakeFormatted(const wchar_t* format, double value, const Color& color)
{
    wchar_t text[32];
    std::swprintf(text, 32, format, value);
    return InfoCardStringInfo(text, color);
}

// Separate from MakeFormatted because %d needs an int argument; handing an int to a %f format, or
// a double to this one, would be undefined behaviour.
InfoCardStringInfo MakeInteger(int value, const Color& color)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d", value);
    return InfoCardStringInfo(text, color);
}

// Gives -1 when no galaxy is loaded. Callers pass the result on without testing it, so whatever
// receives it has to check the index before using it to look up a player.
int GetActivePlayerIndex()
{
    return g_Game.HasGalaxy() ? g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex() : -1;
}

// Null without a galaxy, for an index that is not a normal player's, or for an entity without the
// player part. Callers must accept null; AddLevelPurchaseLines then skips the affordability check.
const IPlayer* GetActivePlayer()
{
    const int index = GetActivePlayerIndex();
    // The index test comes before GetGalaxy on purpose: without a galaxy the index is -1, and the
    // galaxy must not be fetched in that case.
    const Entity* const pPlayer = PlayerSystem::IsNormalPlayerIndex(index)
                                      ? g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(index)
                                      : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// The frigate pages need one factory, the capital ship page two (in the race's rules a capital
// ship is built at a shipyard pair).
struct FactoryNeed
{
    int inputID;
    // Passed to GetFactories to choose which kind of factory is counted.
    bool isFrigate;
    // The least number of factories that satisfies the page; the warning appears while fewer are
    // found.
    int count;
    const wchar_t* textID;
};

// Both frigate pages carry the same need and text, so each needs its own row because
// AddFactoryNeedLines matches on the exact action. Actions without a row produce no warning.
const FactoryNeed FACTORY_NEEDS[] = {
    {UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, false, 2, L"IDS_INFOCARD_NEEDCAPITALSHIPFACTORIES"},
    {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, true, 1, L"IDS_INFOCARD_NEEDFRIGATEFACTORIES"},
    {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1, true, 1, L"IDS_INFOCARD_NEEDFRIGATEFACTORIES"},
};

// The order the planet's upgrade page lists its paths in.
constexpr PlanetUpgradePathType::Enum UPGRADE_PATH_ORDER[] = {
    PlanetUpgradePathType::Population, PlanetUpgradePathType::CivilianModules, PlanetUpgradePathType::TacticalModules,
    PlanetUpgradePathType::Home,       PlanetUpgradePathType::ArtifactLevel,   PlanetUpgradePathType::Infrastructure};

} // namespace

// Fills the record in two passes. The table supplies the fixed strings and, unless the row is
// iconless, the skin icon; the chain of cases below then overwrites what depends on the current
// game. Those cases read the global selection, action system and HUD, so the result is a snapshot
// for the current frame. AddMappingLines calls it again just to obtain a label.
UserInputInfoCardData UserInputInfoCard::GetData(int inputID)
{
    UserInputInfoCardData data;
    data.inputID = inputID;
    for (const CardRow& row : CARD_ROWS)
    {
        if (inputID >= row.first && inputID <= row.last)
        {
            data.nameID = row.nameID;
            data.descriptionID = row.descriptionID;
            data.mappingLabelID = row.mappingLabelID;
            // Iconless rows keep the default icon here, although the squad cases further down may
            // still supply one from the selected squads.
            if (!row.isIconless)
            {
                // Two lookups: the action is mapped to a skin slot, then the slot to its brush.
                data.pIcon = HUDSkinBrush::GetBrush(HUDSkinBrush::FindUserActionIconSlot(inputID));
            }
            break;
        }
    }
    if (inputID == UserInputID::ACTION_CAPITALSHIP_MOVE)
    {
        // Replaces any icon the table gave, so the picture follows the selection's group move
        // state, the same state GetSelectionStateTextID puts into words for this action.
        data.pIcon = HUDSkinBrush::GetGroupMoveStateBrush(g_UserActionSystem.GetGroupMoveState());
    }
    else if (inputID == UserInputID::ActionToggleScuttle)
    {
        // Asked once and used for name, description and key label alike, so the three cannot
        // disagree about whether a planet or something else would be scuttled.
        const bool isPlanet = IsSelectionHoldingPlanet(g_Selection);
        data.pIcon = HUDSkinBrush::GetBrush(HUDSkinBrush::FindUserActionIconSlot(inputID));
        data.nameID = isPlanet ? L"IDS_INFOCARD_TOGGLESCUTTLEPLANET_NAME" : L"IDS_INFOCARD_TOGGLESCUTTLE_NAME";
        data.descriptionID = isPlanet ? L"IDS_INFOCARD_TOGGLESCUTTLEPLANET_DESC" : L"IDS_INFOCARD_TOGGLESCUTTLE_DESC";
        data.mappingLabelID = isPlanet ? L"IDS_USERINPUTID_MAPPINGLABEL_TOGGLESCUTTLEPLANET"
                                       : L"IDS_USERINPUTID_MAPPINGLABEL_TOGGLESCUTTLE";
    }
    else if (inputID == UserInputID::ActionCameraToggleScreenShotMode)
    {
        // The picture comes from the button in the top window. Without that window the icon
        // becomes null, even if the table had set one, and Build then draws no header; the name
        // and description strings themselves stay as they were.
        const TopWindow* const pTopWindow = g_HUD.GetTopWindow();
        data.pIcon = pTopWindow != nullptr ? pTopWindow->GetScreenShotModeButtonBrush() : nullptr;
    }
    else if (inputID >= UserInputID::ActionSquadOwnerLaunchAll0 && inputID <= UserInputID::ActionSquadOwnerDockAll3)
    {
        // The squad type of that slot among the selected squad owners, launching or docking.
        const bool isLaunch = inputID < UserInputID::ActionSquadOwnerDockAll0;
        // Strips launch or dock from the ID and leaves the squad type. With four types the offsets
        // 0 to 3 launch and 4 to 7 dock, so offset 5 gives 5 % 4 = 1: docking squads of type 1.
        // GetSquadLinesType repeats this calculation and must be changed together with it.
        const int squadType = (inputID - UserInputID::ActionSquadOwnerLaunchAll0) % ISquadOwner::SQUAD_TYPE_COUNT;
        // The picture belongs to the squad definition, so it is taken from a reference squad of
        // that type among the selected owners. If no owner has the type, the reference and the
        // icon are null and the card starts without a header.
        data.pIcon = GetSquadActionIconBrush(GetSelectedSquadTypeReference(g_Selection, squadType), isLaunch);
    }
    else if (inputID == UserInputID::ActionSquadDock || inputID == UserInputID::ActionSquadLaunch)
    {
        // These two actions address a squad directly, so the sub-selected squad supplies the
        // picture rather than a hangar's reference squad. With no squad selected the icon is null.
        const Entity* const pSquad = g_Selection.GetSubSelectedEntityForFilter(SelectionFilter::Squads);
        data.pIcon = GetSquadActionIconBrush(pSquad, inputID == UserInputID::ActionSquadLaunch);
    }
    return data;
}

// Returns the text of the state that the action changes or shows, or null for actions without such
// a state. It reads the action system passed in rather than the global one, so the caller decides
// whose selection is described.
const wchar_t* UserInputInfoCard::GetSelectionStateTextID(int inputID, const UserActionSystem& actions)
{
    switch (inputID)
    {
        case UserInputID::ACTION_CAPITALSHIP_ATTACK:
            return UserActionSystem::AutoAttackStateToStringID(actions.GetAutoAttackState());
        case UserInputID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE:
            return UserActionSystem::AutoAttackRangeStateToStringID(actions.GetAutoAttackRangeState());
        case UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE:
            return UserActionSystem::CohesionRangeStateToStringID(actions.GetCohesionRangeState());
        case UserInputID::ACTION_CAPITALSHIP_MOVE:
            return UserActionSystem::GroupMoveStateToStringID(actions.GetGroupMoveState());
        default:
            return nullptr;
    }
}

// Lists the key of the first action and, if it has a label, that of the second, which is the
// right-hand action of a slot. A first action of -1 ends the method before the second is looked
// at, so a second action alone gets no line. The setting that hides key hints hides both.
void UserInputInfoCard::AddMappingLines(InfoCardRenderState& state, int inputID, int secondInputID)
{
    if (inputID == -1 || !GetBoolSetting(SettingIndex::ShowUserInputOnInfoCards))
    {
        return;
    }
    const Color highlight = InfoCard::GetHighlightColor(state);
    const Color normal = InfoCard::GetNormalColor(state);
    // Zeroed so that the buffer reads as an empty string if no text is written for an action
    // without a key; the tests on the first character below depend on that.
    wchar_t mapping[128] = {};
    g_UserInputSystem.GetMappingText(inputID, mapping, 128);
    const wchar_t* const label = GetData(inputID).mappingLabelID;
    // Three layouts are chosen from key and label: both, key without label, and label without key.
    // The last tells the player that the action exists but has no key assigned. With neither, no
    // line is added, yet the gap at the end still is.
    if (mapping[0] != 0 && label != nullptr)
    {
        const InfoCardStringInfo values[] = {InfoCardStringInfo(mapping, highlight),
                                             InfoCardStringInfo(InfoCard::GetText(label), normal)};
        InfoCard::AddLine(state, L"IDS_INFOCARD_STRINGINFO_USERINPUT0_MAPPING", values, 2);
    }
    else if (mapping[0] != 0)
    {
        const InfoCardStringInfo values[] = {InfoCardStringInfo(mapping, highlight)};
        InfoCard::AddLine(state, L"IDS_INFOCARD_STRINGINFO_USERINPUT_MAPPINGWITHNOLABEL", values, 1);
    }
    else if (label != nullptr)
    {
        const InfoCardStringInfo values[] = {InfoCardStringInfo(InfoCard::GetText(label), normal)};
        InfoCard::AddLine(state, L"IDS_INFOCARD_STRINGINFO_USERINPUT0_EMPTYMAPPING", values, 1);
    }
    // The test for -1 keeps GetData from being run for an action that does not exist. The label
    // decides here whether the action is mentioned at all: unlike the first action, a key without
    // a label is not shown, since nothing would tell the two keys apart.
    const wchar_t* const secondLabel = secondInputID != -1 ? GetData(secondInputID).mappingLabelID : nullptr;
    if (secondLabel != nullptr)
    {
        wchar_t secondMapping[128] = {};
        g_UserInputSystem.GetMappingText(secondInputID, secondMapping, 128);
        if (secondMapping[0] != 0)
        {
            const InfoCardStringInfo values[] = {InfoCardStringInfo(secondMapping, highlight),
                                                 InfoCardStringInfo(InfoCard::GetText(secondLabel), normal)};
            InfoCard::AddLine(state, L"IDS_INFOCARD_STRINGINFO_USERINPUT1_MAPPING", values, 2);
        }
        else
        {
            const InfoCardStringInfo values[] = {InfoCardStringInfo(InfoCard::GetText(secondLabel), normal)};
            InfoCard::AddLine(state, L"IDS_INFOCARD_STRINGINFO_USERINPUT1_EMPTYMAPPING", values, 1);
        }
    }
    InfoCard::AddCategoryGap(state);
}

// Every section decides for itself whether it applies to the first action, so one card may pass
// through several of them; action 227, for instance, gets a header, a setting line and a
// description. The second action matters only for the key lines at the end. The unnamed float is
// not used.
void UserInputInfoCard::Build(InfoCardRenderState& state, float, int inputID, int secondInputID)
{
    const UserInputInfoCardData data = GetData(inputID);
    // Both parts are required because the header draws them together. An action with a name but no
    // icon, such as launching a squad type that no selected owner has, begins with its other
    // lines.
    if (data.pIcon != nullptr && data.nameID != nullptr)
    {
        InfoCard::AddIconHeader(state, data.pIcon, InfoCard::GetText(data.nameID));
        InfoCard::AddCategoryGap(state);
    }
    const Color positive = InfoCard::GetPositiveColor(state);
    if (inputID == UserInputID::ActionCameraToggleZoomToCursor)
    {
        AddValueLine(state, L"IDS_INFOCARD_CAMERA_ZOOMTOCURSOR",
                     GetBoolSetting(SettingIndex::IsCameraZoomToCursor) ? L"IDS_INFOCARD_CAMERA_ZOOMTOCURSOR_ENABLED"
                                                                        : L"IDS_INFOCARD_CAMERA_ZOOMTOCURSOR_DISABLED",
                     positive);
        InfoCard::AddCategoryGap(state);
    }
    // The state is read from Settings directly instead of through GetBoolSetting because this mode
    // has its own query, so the set-up test has to be repeated here.
    if (inputID == UserInputID::ActionCameraToggleScreenShotMode)
    {
        AddValueLine(state, L"IDS_INFOCARD_SCREENSHOTMODESTATUSSTRING",
                     Settings::IsSetup() && Settings::IsScreenShotModeOn() ? L"IDS_INFOCARD_SCREENSHOTMODE_ENABLED"
                                                                           : L"IDS_INFOCARD_SCREENSHOTMODE_DISABLED",
                     positive);
        InfoCard::AddCategoryGap(state);
    }
    // Compared with NO_SQUAD_LINES and not with a sign test, because -1 is a valid answer here: it
    // belongs to the squadron management page.
    const int squadTypeIndex = GetSquadLinesType(inputID);
    if (squadTypeIndex != NO_SQUAD_LINES)
    {
        EntityList owners;
        g_Selection.GetSelectedEntitiesForFilter(SelectionFilter::SquadOwners, owners);
        std::vector<const Entity*> ownerList;
        for (EntityList::ConstIterator i = owners.Begin(); i != owners.End(); ++i)
        {
            // Copied into a plain vector of const pointers, the form AddSquadLines takes, so that
            // method works on any list of owners and does not depend on the selection.
            ownerList.push_back(*i);
        }
        AddSquadLines(state, squadTypeIndex, ownerList);
    }
    // Indexed by the distance from the attack action, so the entries must stay in ID order. By the
    // numbers in CARD_ROWS attack is 71 and move 75, which makes five entries; the cohesion range,
    // 73, takes entry 73 - 71 = 2. The null at index 3 stands for the auto-attack toggle, 74,
    // which has no state line.
    static const wchar_t* const STATE_LINES[] = {L"IDS_INFOCARD_CAPITALSHIPATTACK_AUTOATTACK",
                                                 L"IDS_INFOCARD_CAPITALSHIPATTACK_AUTOATTACKRANGE",
                                                 L"IDS_INFOCARD_CAPITALSHIPATTACK_COHESIONRANGE", nullptr,
                                                 L"IDS_INFOCARD_CAPITALSHIPMOVE_GROUPHYPERSPACESTATUS"};
    // The two range tests must come before the array access, as they keep the index between 0 and
    // 4. Widening the range requires a longer array.
    if (inputID >= UserInputID::ACTION_CAPITALSHIP_ATTACK && inputID <= UserInputID::ACTION_CAPITALSHIP_MOVE &&
        STATE_LINES[inputID - UserInputID::ACTION_CAPITALSHIP_ATTACK] != nullptr)
    {
        // A selection without the state (no tactics ship, no fleet) shows no line.
        if (const wchar_t* const stateID = GetSelectionStateTextID(inputID, g_UserActionSystem))
        {
            AddValueLine(state, STATE_LINES[inputID - UserInputID::ACTION_CAPITALSHIP_ATTACK], stateID,
                         InfoCard::GetHighlightColor(state));
            InfoCard::AddCategoryGap(state);
        }
    }
    if (inputID == UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL)
    {
        // The ship and the player are fetched without checks, since the helper handles null for
        // both: no ship means no lines, and no player means the price is shown as affordable.
        AddLevelPurchaseLines(state, g_Selection.GetSubSelectedEntityForFilter(SelectionFilter::CapitalShips),
                              GetActivePlayer());
    }
    // Called for any action without a condition here; the helper compares the ID with its own
    // table and adds nothing for the rest.
    AddFactoryNeedLines(state, inputID, g_Selection.GetSubSelectedEntityForFilter(SelectionFilter::Planets),
                        GetActivePlayerIndex());
    if (inputID == UserInputID::ActionPlanetOpenUpgradeManagement)
    {
        AddUpgradePathLines(state, g_Selection.GetSubSelectedEntityForFilter(SelectionFilter::Planets));
    }
    // The two orbit pages differ in the module slots they manage: page 0 covers the civilian ones
    // and page 1 the tactical ones.
    if (inputID == UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0 ||
        inputID == UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1)
    {
        AddModuleSlotLines(state,
                           inputID == UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0
                               ? PlanetUpgradeModuleSlotType::Civilian
                               : PlanetUpgradeModuleSlotType::Tactical,
                           g_Selection.GetSubSelectedEntityForFilter(SelectionFilter::Planets));
    }
    // Placeholder: the planet upgrade lines (211-216) and the star base's upgrades (295) are added
    // here, with the planet upgrade card and the star base upgrade card.
    for (const SettingToggle& toggle : SETTING_TOGGLES)
    {
        // The loop runs on after a match, which is harmless because no action is listed twice; a
        // duplicate row would print its setting twice.
        if (toggle.inputID == inputID)
        {
            AddValueLine(state, L"IDS_INFOCARD_STRINGINFO_SETTINGVALUE",
                         GetBoolSetting(toggle.setting) ? L"IDS_INFOCARD_STRINGINFO_SETTINGON"
                                                        : L"IDS_INFOCARD_STRINGINFO_SETTINGOFF",
                         InfoCard::GetHighlightColor(state));
            InfoCard::AddCategoryGap(state);
        }
    }
    if (data.descriptionID != nullptr)
    {
        const wchar_t* const description = InfoCard::GetText(data.descriptionID);
        // The string can exist as an ID and still have no text. Testing both cases avoids an empty
        // paragraph followed by a stray gap.
        if (description != nullptr && description[0] != 0)
        {
            InfoCard::AddWrappedText(state, description, InfoCard::GetHighlightColor(state));
            InfoCard::AddCategoryGap(state);
        }
    }
    if (inputID == UserInputID::ActionCameraZoomIn || inputID == UserInputID::ActionCameraZoomOut)
    {
        AddZoomTipLines(state);
    }
    if (inputID == UserInputID::ActionToggleScuttle)
    {
        // Shown for planets alone, in step with the planet wording chosen in GetData; with no
        // planet selected the helper receives null and adds nothing.
        AddScuttleRefundLine(state, g_Selection.GetSubSelectedEntityForFilter(SelectionFilter::Planets));
    }
    // Placeholder: the research labs and queue (26) are added here, with the research queue.
    if (inputID == UserInputID::ActionSetRallyPoint)
    {
        AddRallyPointLine(state, g_Selection.GetSubSelectedEntityForFilter(SelectionFilter::ShipBuilders),
                          GetActivePlayerIndex());
    }
    // Kept as the last step so that the key hints stand at the bottom of the card whatever
    // sections came before.
    AddMappingLines(state, inputID, secondInputID);
}

// Maps an action to the squad type whose squads its card lists. Launch, dock and build actions
// give a type index from 0 upwards, the management page gives -1 and anything else gives
// NO_SQUAD_LINES. That constant must stay different from -1, or the management page would lose its
// squad lines.
int UserInputInfoCard::GetSquadLinesType(int inputID)
{
    if (inputID >= UserInputID::ActionSquadOwnerLaunchAll0 && inputID <= UserInputID::ActionSquadOwnerDockAll3)
    {
        return (inputID - UserInputID::ActionSquadOwnerLaunchAll0) % ISquadOwner::SQUAD_TYPE_COUNT;
    }
    if (inputID >= UserInputID::ActionSquadOwnerBuild0 && inputID <= UserInputID::ActionSquadOwnerBuild3)
    {
        // The build IDs form a single run with one action per type, so the offset is the type
        // itself and no modulo is needed.
        return inputID - UserInputID::ActionSquadOwnerBuild0;
    }
    return inputID == UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS ? -1 : NO_SQUAD_LINES;
}

// Writes one line per squad with its name, whether it is docked and its hull percentage, up to
// MAX_SQUAD_LINES over all owners together. Owners that are null or have no hangar are skipped.
// The squad type is handed to GetSquads as it is, including -1 from the management page. With no
// squads nothing is added, not even the gap.
void UserInputInfoCard::AddSquadLines(InfoCardRenderState& state, int squadTypeIndex,
                                      const std::vector<const Entity*>& owners)
{
    int count = 0;
    bool isOverflowing = false;
    for (const Entity* pOwner : owners)
    {
        const ISquadOwner* const pHangar = pOwner != nullptr ? pOwner->GetISquadOwnerPtr() : nullptr;
        if (pHangar == nullptr)
        {
            continue;
        }
        std::vector<Entity*> squads;
        // The vector is created anew for each owner, so squads of the previous hangar cannot be
        // listed twice.
        pHangar->GetSquads(squadTypeIndex, squads);
        for (const Entity* pSquad : squads)
        {
            // Tested before a line is written, so the overflow note needs at least one squad
            // beyond the limit; a number of squads exactly equal to it fills the card without the
            // note. The break leaves the inner loop only. A later owner comes back to this test at
            // its first squad, so no further lines are added.
            if (count == MAX_SQUAD_LINES)
            {
                isOverflowing = true;
                break;
            }
            const int order = IOrder::GetCurrentOrderType(pSquad);
            // Decided from the current order: a dock order of either kind counts as docked and any
            // other as launched.
            const bool isDocked = order == OrderType::DOCK || order == OrderType::AUTODOCK;
            const ISquad* const pPart = pSquad->GetISquadPtr();
            // A squad without the squad part gets a maximum of 0, which the lines below treat as
            // having no hull to report.
            const float maxHull = pPart != nullptr ? pPart->GetTotalMaxHullPoints(pSquad->GetGalaxy()) : 0.0f;
            // The test avoids a division by zero and also guards pPart, because a maximum above 0
            // is possible only when that pointer is set. For example, 150 of 200 hull points gives
            // 0.75, shown as "75%".
            const float fraction = maxHull > 0.0f ? pPart->GetCurrentHullPoints() / maxHull : 0.0f;
            const InfoCardStringInfo values[] = {
                InfoCardStringInfo(InfoCard::GetEntityName(pSquad), InfoCard::GetNormalColor(state)),
                InfoCardStringInfo(InfoCard::GetText(isDocked ? L"IDS_INFOCARD_SQUADOWNER_SQUADISDOCKED"
                                                              : L"IDS_INFOCARD_SQUADOWNER_SQUADISLAUNCHED"),
                                   isDocked ? InfoCard::GetHighlightColor(state) : InfoCard::GetNormalColor(state)),
                MakeFormatted(L"%.0f%%", fraction * 100.0, g_HUDColor.GetHullColor(fraction, state.alpha))};
            // The array is built with three values in either case, but the count passed to AddLine
            // differs: without a maximum hull the line ends after the docked state instead of
            // claiming 0%.
            if (maxHull > 0.0f)
            {
                InfoCard::AddLine(state, L"IDS_INFOCARD_SQUADOWNER_SQUADHEALTHSTATUS", values, 3);
            }
            else
            {
                InfoCard::AddLine(state, L"IDS_INFOCARD_SQUADOWNER_SQUADISDOCKEDSTATUS", values, 2);
            }
            ++count;
        }
    }
    // Stands after all owners so that the note follows the last squad line, and appears once
    // however many squads were left out.
    if (isOverflowing)
    {
        InfoCard::AddText(state, InfoCard::GetText(L"IDSEconomyInfoCardIndividualPlanetIncomeOverflow"),
                          InfoCard::GetNormalColor(state));
    }
    if (count > 0)
    {
        InfoCard::AddCategoryGap(state);
    }
}

// Shows the ship's level, the progress of a running purchase, and then the price and time of the
// next level. A null ship or one without the capital ship part adds nothing. While a purchase is
// running the price and time lines still follow the progress line.
void UserInputInfoCard::AddLevelPurchaseLines(InfoCardRenderState& state, const Entity* pShip, const IPlayer* pPlayer)
{
    const ICapitalShip* const pPart = pShip != nullptr ? pShip->GetICapitalShipPtr() : nullptr;
    if (pPart == nullptr)
    {
        return;
    }
    const Color highlight = InfoCard::GetHighlightColor(state);
    // Levels are compared from zero, so the last one is the maximum count minus 1; with ten levels
    // that is level 9. Returning here keeps a price for a level beyond the last from being asked
    // for.
    if (pPart->GetExperienceLevel() >= ICapitalShip::MAX_NUM_EXPERIENCE_LEVELS - 1)
    {
        InfoCard::AddText(state, InfoCard::GetText(L"IDS_INFOCARD_STRINGINFO_CAPITALSHIPMAXLEVELREACHED"), highlight);
        InfoCard::AddCategoryGap(state);
        return;
    }
    // The displayed level is a separate query from the experience level tested above; use this one
    // for text and the other for comparisons.
    const InfoCardStringInfo level = MakeInteger(pPart->GetDisplayedExperienceLevel(), highlight);
    InfoCard::AddLine(state, L"IDS_INFOCARD_CAPITALSHIPCURRENTLEVEL", &level, 1);
    InfoCard::AddCategoryGap(state);
    if (pPart->GetIsPurchasingNextLevel(UISimulationContext::UI))
    {
        const InfoCardStringInfo progress = MakeFormatted(L"%.0f%%", pPart->GetPurchaseProgress() * 100.0, highlight);
        InfoCard::AddLine(state, L"IDS_INFOCARD_CURRENTLYUPGRADING_STATUS", &progress, 1);
        InfoCard::AddCategoryGap(state);
    }
    // The price, the player's credits and the purchase state are all read in the same UI context,
    // so the card compares values that belong together.
    const float price = pPart->GetNextPurchasePrice(UISimulationContext::UI);
    // Without a player there is no balance to compare, and the price is treated as affordable, so
    // it gets the highlight colour and not the negative one.
    const bool isAffordable =
        pPlayer == nullptr || pPlayer->GetResourceAmount(ResourceType::Credits, UISimulationContext::UI) >= price;
    wchar_t priceText[32];
    // The cast cuts off the fraction for display, while the affordability test uses the full
    // price: at 1999.5 the card reads 1999, but 1999.2 credits are still too few.
    std::swprintf(priceText, 32, L"%d", static_cast<int>(price));
    const InfoCardStringInfo cost = InfoCardStringInfo::MakeIconValue(
        HUDSkinBrush::GetResourceInfoCardIconBrush(ResourceType::Credits), priceText,
        isAffordable ? g_HUDColor.GetHighlightColor(1.0f) : g_HUDColor.GetNegativeColor(1.0f));
    InfoCard::AddLine(state, L"IDS_INFOCARD_UPGRADECOST", &cost, 1);
    // The time is a game-wide constant from the capital ship data, so it is the same for any ship
    // and level; it is rounded to a whole number.
    const InfoCardStringInfo time =
        MakeFormatted(L"%.0f", g_GameplayConstantsSystem.GetCapitalShipData().purchaseNextLevelTime, highlight);
    InfoCard::AddLine(state, L"IDS_INFOCARD_UPGRADETIME", &time, 1);
    InfoCard::AddCategoryGap(state);
}

// Warns in the negative colour when the player has fewer factories at the planet than a ship page
// needs. Enough factories, a planet without the ship builder part or an action without a row all
// leave the card unchanged.
void UserInputInfoCard::AddFactoryNeedLines(InfoCardRenderState& state, int inputID, const Entity* pPlanet,
                                            int playerIndex)
{
    const IShipBuilder* const pBuilder = pPlanet != nullptr ? pPlanet->GetIShipBuilderPtr() : nullptr;
    for (const FactoryNeed& need : FACTORY_NEEDS)
    {
        // Both reasons to skip are tested here, so the factories are collected just for the row
        // that matches and the builder is known to exist when it is used.
        if (need.inputID != inputID || pBuilder == nullptr)
        {
            continue;
        }
        EntityList factories;
        pBuilder->GetFactories(factories, playerIndex, need.isFrigate, false);
        // The need is a minimum: one capital ship factory still brings the warning since 1 < 2,
        // while two or more do not.
        if (factories.Size() < need.count)
        {
            InfoCard::AddText(state, InfoCard::GetText(need.textID), InfoCard::GetNegativeColor(state));
        }
    }
}

// Writes a line for each upgrade path the planet has, in the order of UPGRADE_PATH_ORDER: name,
// queued stages, current stage and highest stage. A path the planet does not have is passed over,
// so the list may be shorter than the array.
void UserInputInfoCard::AddUpgradePathLines(InfoCardRenderState& state, const Entity* pPlanet)
{
    const IPlanet* const pPart = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    if (pPart == nullptr)
    {
        return;
    }
    for (const PlanetUpgradePathType::Enum type : UPGRADE_PATH_ORDER)
    {
        const PlanetUpgradePath* const pPath = pPart->GetPlanetUpgrade().GetPath(type);
        if (pPath == nullptr)
        {
            continue;
        }
        const int queued = pPath->GetQueuedStageCount(UISimulationContext::UI);
        const int current = pPath->GetCurrentStage();
        const int maximum = pPath->GetMaxLevel();
        // Current and maximum share one colour, and the highlight marks a path that has reached
        // its end.
        const Color stageColor =
            current == maximum ? InfoCard::GetHighlightColor(state) : InfoCard::GetNormalColor(state);
        // The queued part carries its own " + " and stays an empty string when nothing is queued,
        // so the line can use the same four values either way. Two queued stages on a path at
        // stage 1 of 4 give "2 + ", "1" and "4".
        wchar_t queuedText[32] = {};
        if (queued > 0)
        {
            std::swprintf(queuedText, 32, L"%d + ", queued);
        }
        const InfoCardStringInfo values[] = {
            InfoCardStringInfo(InfoCard::GetText(PlanetUpgradePathType::GetNameStringID(type)),
                               InfoCard::GetNormalColor(state)),
            InfoCardStringInfo(queuedText, InfoCard::GetPositiveColor(state)), MakeInteger(current, stageColor),
            MakeInteger(maximum, stageColor)};
        InfoCard::AddLine(state, L"IDS_USERINPUTINFOCARD_PLANETUPGRADEPATHSTATUS", values, 4);
    }
    InfoCard::AddCategoryGap(state);
}

// Asks for the planet part before the scuttle part, so another entity that can be scuttled gets no
// refund line even if it is passed in. The refund is asked of the scuttle part rather than worked
// out here.
void UserInputInfoCard::AddScuttleRefundLine(InfoCardRenderState& state, const Entity* pPlanet)
{
    const IScuttle* const pScuttle =
        pPlanet != nullptr && pPlanet->GetIPlanetPtr() != nullptr ? pPlanet->GetIScuttlePtr() : nullptr;
    if (pScuttle == nullptr)
    {
        return;
    }
    const InfoCardStringInfo refund = InfoCardStringInfo::MakePrice(pScuttle->GetRefundValue(), false);
    InfoCard::AddLine(state, L"IDS_INFOCARD_STRINGINFO_REFUNDAMOUNT", &refund, 1);
    InfoCard::AddCategoryGap(state);
}

// Starts with the slots used and the slots available for one module type, then lists the planet's
// modules of that type as grouped lines. An entity without the planet part adds nothing.
void UserInputInfoCard::AddModuleSlotLines(InfoCardRenderState& state, int slotType, const Entity* pPlanet)
{
    const IPlanet* const pPart = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    if (pPart == nullptr)
    {
        return;
    }
    // The type arrives as an int and is cast without a check, so the caller must pass a value of
    // PlanetUpgradeModuleSlotType. It also selects the group's statistic below, where anything
    // other than Civilian counts as tactical.
    const PlanetUpgradeModuleSlotType::Enum type = static_cast<PlanetUpgradeModuleSlotType::Enum>(slotType);
    const InfoCardStringInfo values[] = {
        InfoCardStringInfo(InfoCard::GetText(PlanetUpgradeModuleSlotType::GetNameStringID(type)),
                           InfoCard::GetNormalColor(state)),
        MakeFormatted(L"%.0f", pPart->modules.GetUsedSlotCount(type, true), InfoCard::GetHighlightColor(state)),
        MakeFormatted(L"%.0f", pPart->GetPlanetUpgrade().GetMaxModuleSlotCount(type, false),
                      InfoCard::GetHighlightColor(state))};
    InfoCard::AddLine(state, L"IDS_USERINPUTINFOCARD_PLANETMODULEMAXSLOTCOUNT", values, 3);
    std::vector<Entity*> modules;
    // A planet without the parent part still gets the slot count above; the module list simply
    // stays empty.
    if (const IParent* const pParent = pPlanet->GetIParentPtr())
    {
        const EntityList& children = pParent->GetPlanetModules();
        for (EntityList::ConstIterator i = children.Begin(); i != children.End(); ++i)
        {
            const IPlanetModule* const pModule = (*i)->GetIPlanetModulePtr();
            // Children without the module part are ignored, and the slot type comes from the
            // module's definition, so both orbit pages can share the one list and show different
            // parts of it.
            if (pModule != nullptr && pModule->GetDefinition().planetUpgradeSlotType == type)
            {
                modules.push_back(*i);
            }
        }
    }
    EntityGroup group;
    group.AddEntities(modules, true);
    group.AddItemLines(state, state.alpha,
                       type == PlanetUpgradeModuleSlotType::Civilian ? EntityGroupStatKind::CivilianModuleSlots
                                                                     : EntityGroupStatKind::TacticalModuleSlots,
                       false, true);
    // The other sections add their gap outright; this one leaves it to the card, as the grouped
    // lines written before it come from EntityGroup.
    InfoCard::AddCategoryGapIfNeeded(state);
}

// Adds one tip for each of the three instant zoom actions with the key that triggers it. Unlike
// AddMappingLines it does not look at the setting that hides key hints.
void UserInputInfoCard::AddZoomTipLines(InfoCardRenderState& state)
{
    static const wchar_t* const TIPS[] = {L"IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT0",
                                          L"IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT1",
                                          L"IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT2"};
    for (int i = 0; i < 3; ++i)
    {
        wchar_t mapping[128] = {};
        // Relies on the three instant zoom IDs being consecutive and in the order of TIPS. The
        // buffer is cleared on each pass, so a key from the previous tip cannot carry over.
        g_UserInputSystem.GetMappingText(UserInputID::ActionCameraZoomInstant0 + i, mapping, 128);
        const InfoCardStringInfo value(mapping, InfoCard::GetHighlightColor(state));
        InfoCard::AddLine(state, TIPS[i], &value, 1);
    }
    InfoCard::AddCategoryGap(state);
}

// Names the rally target that the given player has set at the builder, or says that there is none.
// In contrast to the other helpers a null builder still produces a line, so the rally card states
// the missing point instead of staying silent.
void UserInputInfoCard::AddRallyPointLine(InfoCardRenderState& state, const Entity* pBuilder, int playerIndex)
{
    const IShipBuilder* const pPart = pBuilder != nullptr ? pBuilder->GetIShipBuilderPtr() : nullptr;
    // The player index is checked before the lookup because it is -1 when no galaxy is loaded. A
    // missing builder, an unusable index and a rally point that was not set all end in the same
    // null target.
    const Entity* const pTarget = pPart != nullptr && PlayerSystem::IsNormalPlayerIndex(playerIndex)
                                      ? pPart->GetRallyTarget(playerIndex)
                                      : nullptr;
    if (pTarget == nullptr)
    {
        InfoCard::AddText(state, InfoCard::GetText(L"IDS_INFOCARD_NORALLYPOINT"), InfoCard::GetNormalColor(state));
    }
    else
    {
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pTarget);
        // The target is drawn in its owner's colour so that the player can tell whose object it
        // is; one without a normal player as owner uses the highlight colour, as there is no
        // player colour to look up.
        const InfoCardStringInfo name(InfoCard::GetEntityName(pTarget),
                                      PlayerSystem::IsNormalPlayerIndex(owner)
                                          ? g_HUDColor.GetPlayerDisplayColor(owner, state.alpha)
                                          : InfoCard::GetHighlightColor(state));
        InfoCard::AddLine(state, L"IDS_INFOCARD_CURRENTRALLYPOINT", &name, 1);
    }
    InfoCard::AddCategoryGap(state);
}

} // namespace Yarv
