/*
 * Turns raw keyboard, mouse and gamepad input into game actions by way of a table of bindings, and
 * keeps that table in a settings file. DirectInput reports each device event to a functor, which
 * passes it to OnButton or to one of the axis and pad methods. These look up the ids bound to that
 * input, store the new state in m_UserInputs and hand it to DispatchUserInput, which calls the
 * handler. StartUp fills m_Mappings with the defaults and then lays the file over them. The
 * DirectInput object must be set before Update runs, as the modifier keys are read from it too.
 */
#include "Kt/UserInput/UserInputSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/VersionedFileArchive.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/String/String.h"

namespace Yarv
{

// The constructor only gives each input its id. The bindings are not there until StartUp has run.
UserInputSystem g_UserInputSystem;

namespace
{

// Entries stand in the order of UserInputDevice::Enum. The words also go into the binding file,
// where Save writes them and Load looks them up, so changing one makes bindings already saved
// under the old word unreadable.
constexpr const wchar_t* USER_INPUT_DEVICE_NAMES[UserInputDevice::COUNT] = {
    L"MOUSE_BUTTONS", L"MOUSE_AXIS", L"KEYBOARD", L"GAMEPAD_BUTTONS", L"GAMEPAD_AXIS", L"GAMEPAD_PAD",
};

// One default binding. An id may have several rows, which ResetToDefaults adds in table order, and
// one key may serve several ids: 0x38 is bound to six of them.
struct DefaultUserInputMapping
{
    UserInputID::Enum id;
    UserInputDevice::Enum device;
    // Its meaning depends on the device, so it is compared only together with it: 1 is the y axis
    // for MOUSE_AXIS and the second button for MOUSE_BUTTONS.
    int deviceInputID;
    // The three modifiers state exactly what must be held when the input goes down: false means
    // the modifier must be up, not that it does not matter. IgnoresModifiers lists the ids for
    // which they are not compared.
    bool isAltDown;
    bool isCtrlDown;
    bool isShiftDown;
};

// Keyboard inputs are scan codes; mouse buttons 0, 1, 2 the first three buttons; mouse axes 0, 1, 2
// are x, y and the wheel.
constexpr DefaultUserInputMapping DEFAULT_USER_INPUT_MAPPINGS[] = {
    {UserInputID::ShowAllBars, UserInputDevice::KEYBOARD, 0x38, false, false, false},
    {UserInputID::ShowAllBars, UserInputDevice::KEYBOARD, 0xB8, false, false, false},
    {UserInputID::ShowAllNames, UserInputDevice::KEYBOARD, 0x38, false, false, false},
    {UserInputID::ShowAllNames, UserInputDevice::KEYBOARD, 0xB8, false, false, false},
    {UserInputID::ShowWeaponRanges, UserInputDevice::KEYBOARD, 0x38, false, false, false},
    {UserInputID::ShowWeaponRanges, UserInputDevice::KEYBOARD, 0xB8, false, false, false},
    {UserInputID::ShowTacticalGrid, UserInputDevice::KEYBOARD, 0x38, false, false, false},
    {UserInputID::ShowTacticalGrid, UserInputDevice::KEYBOARD, 0xB8, false, false, false},
    {UserInputID::ShowTravelLines, UserInputDevice::KEYBOARD, 0x38, false, false, false},
    {UserInputID::ShowTravelLines, UserInputDevice::KEYBOARD, 0xB8, false, false, false},
    {UserInputID::ShowPlanetConnections, UserInputDevice::KEYBOARD, 0x38, false, false, false},
    {UserInputID::ShowPlanetConnections, UserInputDevice::KEYBOARD, 0xB8, false, false, false},
    {UserInputID::TOGGLE_FULLSCREEN, UserInputDevice::KEYBOARD, 0x0F, false, true, true},
    {UserInputID::DEBUGMENU_TOGGLEOPENCLOSE, UserInputDevice::KEYBOARD, 0x32, false, true, true},
    {UserInputID::DEBUGMENU_INCREMENTITEM, UserInputDevice::KEYBOARD, 0xCD, false, false, false},
    {UserInputID::DEBUGMENU_DECREMENTITEM, UserInputDevice::KEYBOARD, 0xCB, false, false, false},
    {UserInputID::DEBUGMENU_NEXT, UserInputDevice::KEYBOARD, 0xD0, false, false, false},
    {UserInputID::DEBUGMENU_PREV, UserInputDevice::KEYBOARD, 0xC8, false, false, false},
    {UserInputID::ToggleDebugMenu, UserInputDevice::KEYBOARD, 0x34, false, true, true},
    {UserInputID::DEBUG_TOGGLE_DISABLEMINIMUMDISTANCETOTARGET, UserInputDevice::KEYBOARD, 0xCF, false, true, true},
    {UserInputID::DEBUG_ATTEMPT_SINGLESTEP, UserInputDevice::KEYBOARD, 0xC9, false, false, false},
    {UserInputID::DebugToggleProfiler, UserInputDevice::KEYBOARD, 0x57, false, true, true},
    {UserInputID::DebugToggleEntityState, UserInputDevice::KEYBOARD, 0x44, false, true, true},
    {UserInputID::DebugToggleEntityIDs, UserInputDevice::KEYBOARD, 0x43, false, true, true},
    {UserInputID::DEBUG_TOGGLEPLAYERAI, UserInputDevice::KEYBOARD, 0x41, false, true, true},
    {UserInputID::DEBUG_IGNORESENSORS, UserInputDevice::KEYBOARD, 0x40, false, true, true},
    {UserInputID::DebugNextMusicTrack, UserInputDevice::KEYBOARD, 0x99, false, false, false},
    {UserInputID::TakeHighResScreenShot, UserInputDevice::KEYBOARD, 0xB7, false, true, true},
    {UserInputID::ActionCameraToggleFreeLook, UserInputDevice::KEYBOARD, 0x31, false, false, false},
    {UserInputID::ToggleHUD, UserInputDevice::KEYBOARD, 0x2C, false, true, true},
    {UserInputID::ToggleQuickNPCWindow, UserInputDevice::KEYBOARD, 0x2D, false, true, true},
    {UserInputID::TakeScreenShot, UserInputDevice::KEYBOARD, 0xB7, false, false, false},
    {UserInputID::ActionDoEscapeAction, UserInputDevice::KEYBOARD, 0x01, false, false, false},
    {UserInputID::ActionOpenGameMenuScreen, UserInputDevice::KEYBOARD, 0x44, false, false, false},
    {UserInputID::ActionOpenNetworkStatusScreen, UserInputDevice::KEYBOARD, 0x3F, false, false, false},
    {UserInputID::ActionOpenMarketScreen, UserInputDevice::KEYBOARD, 0x3D, false, false, false},
    {UserInputID::ActionOpenPirateScreen, UserInputDevice::KEYBOARD, 0x3E, false, false, false},
    {UserInputID::ActionOpenPlayerScreen, UserInputDevice::KEYBOARD, 0x3B, false, false, false},
    {UserInputID::ActionOpenResearchScreen, UserInputDevice::KEYBOARD, 0x3C, false, false, false},
    {UserInputID::ActionOpenRelationshipsScreen, UserInputDevice::KEYBOARD, 0x57, false, false, false},
    {UserInputID::ActionBuyMetal, UserInputDevice::KEYBOARD, 0x40, false, true, false},
    {UserInputID::ActionSellMetal, UserInputDevice::KEYBOARD, 0x40, false, false, false},
    {UserInputID::ActionBuyCrystal, UserInputDevice::KEYBOARD, 0x41, false, true, false},
    {UserInputID::ActionSellCrystal, UserInputDevice::KEYBOARD, 0x41, false, false, false},
    {UserInputID::ActionIncreaseBountyOnHighestEnemy, UserInputDevice::KEYBOARD, 0x42, false, false, false},
    {UserInputID::ActionSelectHotKeyGroup0, UserInputDevice::KEYBOARD, 0x0B, false, false, false},
    {UserInputID::ActionSelectHotKeyGroup1, UserInputDevice::KEYBOARD, 0x02, false, false, false},
    {UserInputID::ActionSelectHotKeyGroup2, UserInputDevice::KEYBOARD, 0x03, false, false, false},
    {UserInputID::ActionSelectHotKeyGroup3, UserInputDevice::KEYBOARD, 0x04, false, false, false},
    {UserInputID::ActionSelectHotKeyGroup4, UserInputDevice::KEYBOARD, 0x05, false, false, false},
    {UserInputID::ActionSelectHotKeyGroup5, UserInputDevice::KEYBOARD, 0x06, false, false, false},
    {UserInputID::ActionSelectHotKeyGroup6, UserInputDevice::KEYBOARD, 0x07, false, false, false},
    {UserInputID::ActionSelectHotKeyGroup7, UserInputDevice::KEYBOARD, 0x08, false, false, false},
    {UserInputID::ActionSelectHotKeyGroup8, UserInputDevice::KEYBOARD, 0x09, false, false, false},
    {UserInputID::ActionSelectHotKeyGroup9, UserInputDevice::KEYBOARD, 0x0A, false, false, false},
    {UserInputID::ActionMapHotKeyGroup0, UserInputDevice::KEYBOARD, 0x0B, false, true, false},
    {UserInputID::ActionMapHotKeyGroup1, UserInputDevice::KEYBOARD, 0x02, false, true, false},
    {UserInputID::ActionMapHotKeyGroup2, UserInputDevice::KEYBOARD, 0x03, false, true, false},
    {UserInputID::ActionMapHotKeyGroup3, UserInputDevice::KEYBOARD, 0x04, false, true, false},
    {UserInputID::ActionMapHotKeyGroup4, UserInputDevice::KEYBOARD, 0x05, false, true, false},
    {UserInputID::ActionMapHotKeyGroup5, UserInputDevice::KEYBOARD, 0x06, false, true, false},
    {UserInputID::ActionMapHotKeyGroup6, UserInputDevice::KEYBOARD, 0x07, false, true, false},
    {UserInputID::ActionMapHotKeyGroup7, UserInputDevice::KEYBOARD, 0x08, false, true, false},
    {UserInputID::ActionMapHotKeyGroup8, UserInputDevice::KEYBOARD, 0x09, false, true, false},
    {UserInputID::ActionMapHotKeyGroup9, UserInputDevice::KEYBOARD, 0x0A, false, true, false},
    {UserInputID::ActionCycleSubSelected, UserInputDevice::KEYBOARD, 0x0F, false, false, false},
    {UserInputID::ActionCycleSubSelectedReverse, UserInputDevice::KEYBOARD, 0x0F, false, false, true},
    {UserInputID::ActionCameraZoomIn, UserInputDevice::KEYBOARD, 0x2F, false, false, false},
    {UserInputID::ActionCameraZoomOut, UserInputDevice::KEYBOARD, 0x30, false, false, false},
    {UserInputID::ActionCameraZoomInstant0, UserInputDevice::KEYBOARD, 0x2C, false, false, false},
    {UserInputID::ActionCameraZoomInstant1, UserInputDevice::KEYBOARD, 0x2D, false, false, false},
    {UserInputID::ActionCameraZoomInstant2, UserInputDevice::KEYBOARD, 0x2E, false, false, false},
    {UserInputID::ActionCameraZoomInstantWithContext, UserInputDevice::KEYBOARD, 0x3A, false, false, false},
    {UserInputID::ActionCameraStrafeLeft, UserInputDevice::KEYBOARD, 0xCB, false, false, false},
    {UserInputID::ActionCameraStrafeRight, UserInputDevice::KEYBOARD, 0xCD, false, false, false},
    {UserInputID::ActionCameraStrafeUp, UserInputDevice::KEYBOARD, 0xC8, false, false, false},
    {UserInputID::ActionCameraStrafeDown, UserInputDevice::KEYBOARD, 0xD0, false, false, false},
    {UserInputID::ActionCameraToggleZoomToCursor, UserInputDevice::KEYBOARD, 0x32, false, false, false},
    {UserInputID::ActionPing, UserInputDevice::KEYBOARD, 0x19, false, false, false},
    {UserInputID::ActionIncreaseGameSpeed, UserInputDevice::KEYBOARD, 0x0D, false, false, false},
    {UserInputID::ActionDecreaseGameSpeed, UserInputDevice::KEYBOARD, 0x0C, false, false, false},
    {UserInputID::ActionTogglePaused, UserInputDevice::KEYBOARD, 0xC5, false, false, false},
    {UserInputID::ACTION_RESPOND_TO_GALAXYEVENT, UserInputDevice::KEYBOARD, 0x39, false, false, false},
    {UserInputID::ActionToggleShowConnections, UserInputDevice::KEYBOARD, 0x15, true, false, false},
    {UserInputID::ActionToggleShowInfoCards, UserInputDevice::KEYBOARD, 0x24, true, false, false},
    {UserInputID::ActionToggleIsAutoPlaceModuleActive, UserInputDevice::KEYBOARD, 0x25, false, false, false},
    {UserInputID::ActionToggleShowNames, UserInputDevice::KEYBOARD, 0x16, true, false, false},
    {UserInputID::ActionToggleEmpireWindowStacked, UserInputDevice::KEYBOARD, 0x17, false, false, false},
    {UserInputID::ActionToggleIsPinned, UserInputDevice::KEYBOARD, 0x29, false, false, false},
    {UserInputID::ActionRemoveAllPinned, UserInputDevice::KEYBOARD, 0x29, false, true, false},
    {UserInputID::ActionCollapseAllEmpireWindowNodes, UserInputDevice::KEYBOARD, 0x27, false, false, false},
    {UserInputID::ActionExpandAllEmpireWindowNodes, UserInputDevice::KEYBOARD, 0x27, false, true, false},
    {UserInputID::ActionExpandSelectedEmpireWindowNode, UserInputDevice::KEYBOARD, 0x26, false, false, false},
    {UserInputID::ActionToggleShowMainViewIcons, UserInputDevice::KEYBOARD, 0x18, true, false, false},
    {UserInputID::ActionToggleTeamColors, UserInputDevice::KEYBOARD, 0x26, true, false, false},
    {UserInputID::SelectOwnedColonyShips, UserInputDevice::KEYBOARD, 0x22, true, false, false},
    {UserInputID::SelectOwnedScoutShips, UserInputDevice::KEYBOARD, 0x1F, true, false, false},
    {UserInputID::SelectOwnedCapitalShips, UserInputDevice::KEYBOARD, 0x2E, true, false, false},
    {UserInputID::SelectOwnedStarbases, UserInputDevice::KEYBOARD, 0x30, true, false, false},
    {UserInputID::SelectOwnedEnvoys, UserInputDevice::KEYBOARD, 0x12, true, false, false},
    {UserInputID::SelectOwnedPlanetsWithResourceAsteroids, UserInputDevice::KEYBOARD, 0x13, true, false, false},
    {UserInputID::SelectOwnedPlanetsWithFactories, UserInputDevice::KEYBOARD, 0x21, true, false, false},
    {UserInputID::SelectOwnedPlanetsWithUpgrades, UserInputDevice::KEYBOARD, 0x16, true, false, false},
    {UserInputID::SelectOwnedPlanetsWithCivilianSlots, UserInputDevice::KEYBOARD, 0x2F, true, false, false},
    {UserInputID::SelectPlanetsWithArtifacts, UserInputDevice::KEYBOARD, 0x1E, true, false, false},
    {UserInputID::CURSOR_MOVE_X, UserInputDevice::MOUSE_AXIS, 0, false, false, false},
    {UserInputID::CURSOR_MOVE_Y, UserInputDevice::MOUSE_AXIS, 1, false, false, false},
    {UserInputID::SCROLLWHEEL, UserInputDevice::MOUSE_AXIS, 2, false, false, false},
    {UserInputID::CURSOR_BUTTON_0, UserInputDevice::MOUSE_BUTTONS, 0, false, false, false},
    {UserInputID::CURSOR_BUTTON_1, UserInputDevice::MOUSE_BUTTONS, 1, false, false, false},
    {UserInputID::CURSOR_BUTTON_2, UserInputDevice::MOUSE_BUTTONS, 2, false, false, false},
    {UserInputID::LeftClickActionGridButton00, UserInputDevice::KEYBOARD, 0x10, false, false, false},
    {UserInputID::LeftClickActionGridButton10, UserInputDevice::KEYBOARD, 0x11, false, false, false},
    {UserInputID::LeftClickActionGridButton20, UserInputDevice::KEYBOARD, 0x12, false, false, false},
    {UserInputID::LeftClickActionGridButton30, UserInputDevice::KEYBOARD, 0x13, false, false, false},
    {UserInputID::LeftClickActionGridButton40, UserInputDevice::KEYBOARD, 0x14, false, false, false},
    {UserInputID::LeftClickActionGridButton01, UserInputDevice::KEYBOARD, 0x1E, false, false, false},
    {UserInputID::LeftClickActionGridButton11, UserInputDevice::KEYBOARD, 0x1F, false, false, false},
    {UserInputID::LeftClickActionGridButton21, UserInputDevice::KEYBOARD, 0x20, false, false, false},
    {UserInputID::LeftClickActionGridButton31, UserInputDevice::KEYBOARD, 0x21, false, false, false},
    {UserInputID::LeftClickActionGridButton41, UserInputDevice::KEYBOARD, 0x22, false, false, false},
    {UserInputID::RightClickActionGridButton00, UserInputDevice::KEYBOARD, 0x10, false, true, false},
    {UserInputID::RightClickActionGridButton10, UserInputDevice::KEYBOARD, 0x11, false, true, false},
    {UserInputID::RightClickActionGridButton20, UserInputDevice::KEYBOARD, 0x12, false, true, false},
    {UserInputID::RightClickActionGridButton30, UserInputDevice::KEYBOARD, 0x13, false, true, false},
    {UserInputID::RightClickActionGridButton40, UserInputDevice::KEYBOARD, 0x14, false, true, false},
    {UserInputID::RightClickActionGridButton01, UserInputDevice::KEYBOARD, 0x1E, false, true, false},
    {UserInputID::RightClickActionGridButton11, UserInputDevice::KEYBOARD, 0x1F, false, true, false},
    {UserInputID::RightClickActionGridButton21, UserInputDevice::KEYBOARD, 0x20, false, true, false},
    {UserInputID::RightClickActionGridButton31, UserInputDevice::KEYBOARD, 0x21, false, true, false},
    {UserInputID::RightClickActionGridButton41, UserInputDevice::KEYBOARD, 0x22, false, true, false},
    {UserInputID::ActionCreateFleet, UserInputDevice::KEYBOARD, 0x21, false, false, true},
    {UserInputID::ActionRetreat, UserInputDevice::KEYBOARD, 0x13, false, false, true},
    {UserInputID::ActionToggleScuttle, UserInputDevice::KEYBOARD, 0x1F, false, false, true},
    {UserInputID::ActionOpenRenameWindow, UserInputDevice::KEYBOARD, 0x31, false, false, true},
};

// The methods below take ids as plain ints, so this check stands before the fixed arrays
// m_Mappings and m_UserInputs are indexed.
bool IsUserInputIndexValid(int id)
{
    return id >= 0 && id < UserInputID::COUNT;
}

} // namespace

const wchar_t* UserInputDevice::GetName(Enum device)
{
    // The callers here allow for null, which stands for a device value without a name.
    return ArchiveEnum::NameOf(device, USER_INPUT_DEVICE_NAMES);
}

void ButtonPressAmount::Load(Archive& archive)
{
    archive.ReadFloat(L"smallAmount", smallAmount);
    archive.ReadFloat(L"largeAmount", largeAmount);
}

void ButtonPressAmount::Save(Archive& archive) const
{
    archive.WriteFloat(L"smallAmount", smallAmount);
    archive.WriteFloat(L"largeAmount", largeAmount);
}

// Shift picks the size and isIncrease the sign. With a smallAmount of 1 and a largeAmount of 10, a
// decrease with shift held gives -10 and an increase without it gives 1.
float ButtonPressAmount::GetAmount(bool isIncrease, bool isShiftDown) const
{
    const float amount = isShiftDown ? largeAmount : smallAmount;
    return isIncrease ? amount : -amount;
}

// Reads the same labels in the same order as Save writes them; a field added to one must be added
// to the other at the same place, and FILE_VERSION has to change with it.
void UserInputSystem::MappingInfo::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"Device", device, UserInputDevice::COUNT, &UserInputDevice::GetName);
    archive.ReadInt(L"DeviceInputID", deviceInputID);
    archive.ReadBool(L"isAltDown", isAltDown);
    archive.ReadBool(L"isCtrlDown", isCtrlDown);
    archive.ReadBool(L"isShiftDown", isShiftDown);
}

void UserInputSystem::MappingInfo::Save(Archive& archive) const
{
    const wchar_t* pName = UserInputDevice::GetName(device);
    // A device without a name is written as a word that is not in the table, so the block keeps
    // all of its fields.
    ArchiveEnum::WriteName(archive, L"Device", pName != nullptr ? pName : L"Invalid");
    archive.WriteInt(L"DeviceInputID", deviceInputID);
    archive.WriteBool(L"isAltDown", isAltDown);
    archive.WriteBool(L"isCtrlDown", isCtrlDown);
    archive.WriteBool(L"isShiftDown", isShiftDown);
}

void UserInputSystem::UserInputMappings::Load(Archive& archive)
{
    // Bindings from the file replace the old ones and are not added to them. A count of zero or
    // below skips the loop and leaves the id unbound.
    count = 0;
    int requested = 0;
    archive.ReadInt(L"NumMappings", requested);
    // Too large a count is reported but does not stop the load: the first MAX_MAPPINGS blocks are
    // kept.
    if (requested > MAX_MAPPINGS)
    {
        LOG(L"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger number is needed bug a "
            L"programmer!\n",
            L"NumMappings", requested, MAX_MAPPINGS);
    }
    // An edited file may ask for any count: the extra blocks are read and dropped only while the
    // file still holds values, so that a huge count ends at the file's end.
    for (int i = 0; i < requested && !archive.HasFailed() && archive.GetMaxRemainingValueCount() > 0; ++i)
    {
        // A fresh object for each block, so that nothing carries over from the block before.
        MappingInfo mapping;
        archive.ReadBlock(L"Mapping", mapping);
        // The failure test comes after the read, so a block that broke off halfway is not counted
        // as a binding. With room for two and three requested, blocks 0 and 1 are stored and block
        // 2 is read but dropped.
        if (i < MAX_MAPPINGS && !archive.HasFailed())
        {
            mappings[count++] = mapping;
        }
    }
}

void UserInputSystem::UserInputMappings::Save(Archive& archive) const
{
    // Only the slots in use are written. An unbound id gives a count of 0 and no blocks, which
    // loads back as unbound and not as the default.
    archive.WriteInt(L"NumMappings", count);
    for (int i = 0; i < count; ++i)
    {
        archive.WriteBlock(L"Mapping", mappings[i]);
    }
}

// The key-binding file: one block per id, in id order, labelled with the id's name.
class UserInputSystem::MappingsFile : public VersionedFileArchive
{
public:
    // The file works directly on the system's m_Mappings through a reference, so it must not
    // outlive the system. The callers here create it on the stack for a single load or save.
    MappingsFile(UserInputSystem& system, const FilePath& path)
        : VersionedFileArchive(path, FILE_VERSION), m_System(system)
    {
    }

    using VersionedFileArchive::Load;
    using VersionedFileArchive::Save;

    // The test is for inequality, so a file with a higher version number counts as old too.
    bool IsOldVersion(int versionFromFile) const override { return versionFromFile != FILE_VERSION; }

    // Declaring this overload would hide the base class's Load without arguments, which
    // LoadMappingsFrom calls. The using lines above keep it visible, and do the same for Save.
    void Load(Archive& archive, int) override
    {
        // Ids are read in enum order and the loop ends at the first failure. If block 10 is
        // damaged, ids 0 to 9 have the file's bindings, while 10 and those after it keep what they
        // had, which at start-up is the defaults.
        for (int id = 0; id < UserInputID::COUNT && !archive.HasFailed(); ++id)
        {
            // Read into a copy, so that a damaged block leaves the id's bindings in use.
            UserInputMappings mappings;
            archive.ReadBlock(UserInputID::GetName(id), mappings);
            if (!archive.HasFailed())
            {
                m_System.m_Mappings[id] = mappings;
            }
        }
    }

    void Save(Archive& archive) override
    {
        // Writes a block for every id, bound or not, because Load expects one for each id in the
        // same order. Adding, removing or reordering ids therefore changes the file's layout.
        for (int id = 0; id < UserInputID::COUNT; ++id)
        {
            archive.WriteBlock(UserInputID::GetName(id), m_System.m_Mappings[id]);
        }
    }

private:
    UserInputSystem& m_System;
};

// Receives the events while DirectInput::Update runs and forwards them to the system. Just one
// device of each kind is expected, so the device index is checked and then dropped.
class UserInputSystem::UpdateFunctor : public DirectInput::UpdateFunctor
{
public:
    explicit UpdateFunctor(UserInputSystem& system) : m_System(system) {}

    void OnKeyboardKey(int keyboard, int key, bool isDown) override
    {
        ASSERT_TEXT(keyboard == 0, L"iKeyboard == 0");
        m_System.OnButton(UserInputDevice::KEYBOARD, key, isDown);
    }
    void OnMouseButton(int mouse, int button, bool isDown) override
    {
        ASSERT_TEXT(mouse == 0, L"iMouse == 0");
        m_System.OnButton(UserInputDevice::MOUSE_BUTTONS, button, isDown);
    }
    void OnMouseAxis(int mouse, int axis, float value) override
    {
        ASSERT_TEXT(mouse == 0, L"iMouse == 0");
        m_System.OnMouseAxis(axis, value);
    }
    // Unlike keys and mouse buttons, a gamepad button is offered to the handler before the
    // bindings see it.
    void OnGamePadButton(int gamePad, int button, bool isDown) override
    {
        ASSERT_TEXT(gamePad == 0, L"iGamePad == 0");
        // A release always reaches the bindings: one whose press they saw must not stay down, and
        // one whose press a window took is ignored by them.
        if (m_System.m_pHandler->OnGamePadButton(button, isDown) && isDown)
        {
            return;
        }
        m_System.OnButton(UserInputDevice::GAMEPAD_BUTTONS, button, isDown);
    }
    void OnGamePadAxis(int gamePad, int axis, float value) override
    {
        ASSERT_TEXT(gamePad == 0, L"iGamePad == 0");
        m_System.OnGamePadAxis(axis, value);
    }
    // The direction must point to at least two ints, x and then y.
    void OnGamePadPad(int, int pad, const int* direction) override
    {
        m_System.OnGamePadPad(pad, direction[0], direction[1]);
    }
    // Goes straight to the handler, past the bindings: it carries a position, while the mouse axes
    // that can be bound carry movements.
    void OnCursorPlaced(int mouse, int x, int y) override
    {
        ASSERT_TEXT(mouse == 0, L"iMouse == 0");
        m_System.m_pHandler->OnCursorPlaced(x, y);
    }

private:
    UserInputSystem& m_System;
};

UserInputSystem::UserInputSystem()
{
    for (int id = 0; id < UserInputID::COUNT; ++id)
    {
        // Keeps the rule that the input at index i has id i. DispatchUserInput is given only the
        // input and takes the id from it to choose the action.
        m_UserInputs[id].SetID(static_cast<UserInputID::Enum>(id));
    }
}

bool UserInputSystem::StartUp()
{
    // The defaults must come first: ids that the file does not supply, because it breaks off or
    // cannot be read, then still have bindings.
    ResetToDefaults();
    const FilePath path = GetFilePath();
    // Without a settings folder the path is empty and the game runs on the defaults.
    if (!path.IsEmpty())
    {
        LoadMappingsFrom(path);
    }
    // A load that fails is no reason to stop the start-up, so the result does not depend on it.
    return true;
}

void UserInputSystem::Update()
{
    Update(*m_pDirectInput);
}

// Takes its events from the given input, but modifier state and key names still come from
// m_pDirectInput, so that pointer must be set for this overload as well.
void UserInputSystem::Update(DirectInput& input)
{
    UpdateFunctor functor(*this);
    input.Update(functor);
}

void UserInputSystem::SetHandler(Handler* handler)
{
    // Null puts the default handler back, so that the event code can call through m_pHandler
    // without testing it.
    m_pHandler = handler != nullptr ? handler : &m_DefaultHandler;
}

const UserInput& UserInputSystem::GetUserInput(int id) const
{
    ASSERT_TEXT(id >= 0, L"i >= 0");
    ASSERT_TEXT(id < UserInputID::COUNT, L"i < MAX_SIZE");
    // A bad id falls back to input 0 once the assertions are passed, so the reference always
    // points into the array.
    return m_UserInputs[IsUserInputIndexValid(id) ? id : 0];
}

// Writes the bindings as text for display, separated by commas, each as its modifiers in the order
// alt, ctrl, shift and then the input. An id without bindings, or an invalid one, gives an empty
// text.
void UserInputSystem::GetMappingText(int id, wchar_t* text, int textSize) const
{
    if (textSize <= 0)
    {
        return;
    }
    // Ends the text before anything is appended: String::Append adds to what is there, and the
    // early return below must not leave the caller's buffer unset.
    text[0] = 0;
    if (!IsUserInputIndexValid(id))
    {
        return;
    }
    const StringBuffer buffer(text, textSize);
    const UserInputMappings& mappings = m_Mappings[id];
    for (int i = 0; i < mappings.count; ++i)
    {
        const MappingInfo& mapping = mappings.mappings[i];
        if (i > 0)
        {
            String::Append(buffer, L", ");
        }
        if (mapping.isAltDown)
        {
            // The modifier flags do not tell left from right, so the name of the left key stands
            // for both.
            String::Append(buffer, m_pDirectInput->GetKeyName(DirectInput::KEY_LEFT_ALT));
            String::Append(buffer, L"+");
        }
        if (mapping.isCtrlDown)
        {
            String::Append(buffer, m_pDirectInput->GetKeyName(DirectInput::KEY_LEFT_CTRL));
            String::Append(buffer, L"+");
        }
        if (mapping.isShiftDown)
        {
            String::Append(buffer, m_pDirectInput->GetKeyName(DirectInput::KEY_LEFT_SHIFT));
            String::Append(buffer, L"+");
        }
        if (mapping.device == UserInputDevice::KEYBOARD)
        {
            String::Append(buffer, m_pDirectInput->GetKeyName(mapping.deviceInputID));
        }
        else
        {
            // Other devices have no key names here, so the text is the device and the number, such
            // as MOUSE_AXIS:2 for the wheel.
            wchar_t part[64];
            const wchar_t* pName = UserInputDevice::GetName(mapping.device);
            String::Format(StringBuffer(part, 64), L"%s:%d", pName != nullptr ? pName : L"", mapping.deviceInputID);
            String::Append(buffer, part);
        }
    }
}

// Changes only the bindings in memory; the file stays as it is until SaveMappings is called.
void UserInputSystem::ResetToDefaults()
{
    for (int id = 0; id < UserInputID::COUNT; ++id)
    {
        // Each id must be emptied before the table is added, since AddMapping on a full id
        // overwrites the last slot instead of starting over.
        ClearMappings(id);
    }
    for (const DefaultUserInputMapping& mapping : DEFAULT_USER_INPUT_MAPPINGS)
    {
        AddMapping(mapping.id, mapping.device, mapping.deviceInputID, mapping.isAltDown, mapping.isCtrlDown,
                   mapping.isShiftDown);
    }
}

void UserInputSystem::ClearMappings(int id)
{
    if (IsUserInputIndexValid(id))
    {
        // The old entries stay in their slots; the loops over bindings stop at count and so no
        // longer reach them.
        m_Mappings[id].count = 0;
    }
}

// Adds one binding and looks at nothing else: the same input may be added twice, and other ids
// bound to it keep it.
void UserInputSystem::AddMapping(int id, UserInputDevice::Enum device, int deviceInputID, bool isAltDown,
                                 bool isCtrlDown, bool isShiftDown)
{
    if (!IsUserInputIndexValid(id))
    {
        ASSERT(false);
        return;
    }
    UserInputMappings& mappings = m_Mappings[id];
    // A third binding replaces the second.
    const int index = mappings.count < MAX_MAPPINGS ? mappings.count++ : MAX_MAPPINGS - 1;
    // The slot follows from the count: with none bound it is 0, with one bound it is 1, and with
    // two bound it is 1 again while the count stays 2. The first binding thus survives however
    // many are added.
    MappingInfo& mapping = mappings.mappings[index];
    mapping.device = device;
    mapping.deviceInputID = deviceInputID;
    mapping.isAltDown = isAltDown;
    mapping.isCtrlDown = isCtrlDown;
    mapping.isShiftDown = isShiftDown;
}

// Returns the id's first binding for this input, or null. Modifiers are not compared here, because
// a release must find its binding whatever is held by then; OnButton checks them for presses.
const UserInputSystem::MappingInfo* UserInputSystem::FindMapping(int id, UserInputDevice::Enum device,
                                                                 int deviceInputID) const
{
    if (!IsUserInputIndexValid(id))
    {
        return nullptr;
    }
    const UserInputMappings& mappings = m_Mappings[id];
    for (int i = 0; i < mappings.count; ++i)
    {
        if (mappings.mappings[i].device == device && mappings.mappings[i].deviceInputID == deviceInputID)
        {
            return &mappings.mappings[i];
        }
    }
    return nullptr;
}

int UserInputSystem::GetMappingCount(int id) const
{
    return IsUserInputIndexValid(id) ? m_Mappings[id].count : 0;
}

// Asks the keyboard directly instead of m_UserInputs, so it is true while a bound key is down even
// if the press was handled by another id or the modifiers did not match. Bindings to other devices
// do not count, and an invalid id has a count of 0 and gives false.
bool UserInputSystem::IsInputHeld(int id) const
{
    for (int i = 0; i < GetMappingCount(id); ++i)
    {
        const MappingInfo& mapping = m_Mappings[id].mappings[i];
        if (mapping.device == UserInputDevice::KEYBOARD && m_pDirectInput->IsKeyDown(mapping.deviceInputID))
        {
            return true;
        }
    }
    return false;
}

const UserInputSystem::MappingInfo& UserInputSystem::GetMapping(int id, int index) const
{
    ASSERT(IsUserInputIndexValid(id) && index >= 0 && index < GetMappingCount(id));
    // The index is limited by the array size and not by the count, which keeps the access inside
    // the array. Callers should stay below GetMappingCount, since a slot beyond it may hold an old
    // binding.
    return m_Mappings[IsUserInputIndexValid(id) ? id : 0].mappings[index >= 0 && index < MAX_MAPPINGS ? index : 0];
}

// Gives an empty path when there is no settings folder; StartUp and SaveMappings both test for
// that.
FilePath UserInputSystem::GetFilePath()
{
    FilePath path;
    const FilePath folder = Directories::GetDirectoryPath(Directories::SETTING);
    if (!folder.IsEmpty())
    {
        FileSystem::MakeFullFileName(path.GetStringBuffer(), folder, FILE_NAME, nullptr);
    }
    return path;
}

bool UserInputSystem::SaveMappings()
{
    const FilePath path = GetFilePath();
    if (path.IsEmpty())
    {
        return false;
    }
    return SaveMappingsTo(path);
}

bool UserInputSystem::SaveMappingsTo(const FilePath& path)
{
    MappingsFile file(*this, path);
    const bool isSaved = file.Save();
    if (isSaved)
    {
        LOG(L"UI Mappings Saved: %s\n", path.GetText());
    }
    return isSaved;
}

// Reports nothing to the caller. Ids the file did not supply keep the bindings they had before the
// call.
void UserInputSystem::LoadMappingsFrom(const FilePath& path)
{
    MappingsFile file(*this, path);
    file.Load();
}

// These ids go down whatever modifiers are held. The tests are ranges, so an id placed between two
// of the named ones in the enum joins the group. With the defaults, ctrl and key 0x02 press both
// ActionSelectHotKeyGroup1 and ActionMapHotKeyGroup1, and the release is offered first to the one
// with the lower id.
bool UserInputSystem::IgnoresModifiers(int id)
{
    return (id >= UserInputID::CURSOR_BUTTON_0 && id <= UserInputID::CURSOR_BUTTON_2) ||
           id == UserInputID::ACTION_CAPITALSHIP_ATTACK || id == UserInputID::ACTION_CAPITALSHIP_MOVE ||
           (id >= UserInputID::ACTION_CAPITALSHIP_STOP && id <= UserInputID::ACTION_CAPITALSHIP_ABILITY_4) ||
           (id >= UserInputID::ActionSelectHotKeyGroup0 && id <= UserInputID::ActionSelectHotKeyGroup9);
}

bool UserInputSystem::DoModifiersMatch(int id, const MappingInfo& mapping) const
{
    if (IgnoresModifiers(id))
    {
        return true;
    }
    // All three must be equal, so an extra modifier rules a binding out. That lets key 0x40 serve
    // ActionSellMetal alone, ActionBuyMetal with ctrl and DEBUG_IGNORESENSORS with ctrl and shift.
    return mapping.isAltDown == m_pDirectInput->IsAltDown() && mapping.isCtrlDown == m_pDirectInput->IsCtrlDown() &&
           mapping.isShiftDown == m_pDirectInput->IsShiftDown();
}

void UserInputSystem::OnButton(UserInputDevice::Enum device, int deviceInputID, bool isDown)
{
    // While an id waits for a new binding, the next button released becomes that binding. Waiting
    // for the release lets modifiers be held first, but they must still be down when the button
    // comes up.
    if (m_IDAwaitingMapping != UserInputID::Invalid && !isDown)
    {
        AddMapping(m_IDAwaitingMapping, device, deviceInputID, m_pDirectInput->IsAltDown(),
                   m_pDirectInput->IsCtrlDown(), m_pDirectInput->IsShiftDown());
        // Ends the waiting, so that the next release is ordinary input again. This one returns
        // without triggering an action, and the new binding is saved at once.
        m_IDAwaitingMapping = UserInputID::Invalid;
        SaveMappings();
        return;
    }
    bool isHandled = false;
    // The id order is the order of priority among ids that share a button.
    for (int id = 0; id < UserInputID::COUNT; ++id)
    {
        const MappingInfo* pMapping = FindMapping(id, device, deviceInputID);
        if (pMapping == nullptr)
        {
            continue;
        }
        UserInput& input = m_UserInputs[id];
        if (input.GetType() != UserInputType::ISDOWN)
        {
            // Only an edited file binds a button to a value id: its value is left alone.
            continue;
        }
        // Drops events that change nothing: a repeated press, and a release whose press this id
        // did not accept. This is how the modifiers held at the press decide which id gets the
        // release.
        if (input.IsDown() == isDown)
        {
            continue;
        }
        // Only a press needs matching modifiers. If ctrl is let go before the key, the id must
        // still see the release, or it would stay down.
        if (isDown && !DoModifiersMatch(id, *pMapping))
        {
            continue;
        }
        // The state is set before the dispatch, which reads it back to tell a press from a
        // release.
        input.SetIsDown(isDown);
        if (isHandled)
        {
            // A press stops at the first id that handled it. A release still lets go of every
            // later id the key holds, undispatched: otherwise a key bound to two ids would leave
            // the later one down for good once the earlier handled the release.
            continue;
        }
        isHandled = DispatchUserInput(input);
        // Later ids have not been set down when a press ends here, so they will ignore its
        // release.
        if (isHandled && isDown)
        {
            return;
        }
    }
}

// Stores the value and dispatches it if the id's type fits the device; otherwise a file that binds
// an axis to a button id has no effect. The two axis devices use value, and the pad uses x and y.
void UserInputSystem::SetAxisValue(int id, UserInputDevice::Enum device, float value, int x, int y)
{
    UserInput& input = m_UserInputs[id];
    switch (device)
    {
        case UserInputDevice::MOUSE_AXIS:
            if (input.GetType() == UserInputType::DELTAVALUE)
            {
                input.SetDeltaValue(value);
                DispatchUserInput(input);
            }
            break;
        case UserInputDevice::GAMEPAD_AXIS:
            if (input.GetType() == UserInputType::ABSOLUTEVALUE)
            {
                input.SetAbsoluteValue(value);
                DispatchUserInput(input);
            }
            break;
        case UserInputDevice::GAMEPAD_PAD:
            if (input.GetType() == UserInputType::PADVALUE)
            {
                input.SetPadValue(x, y);
                DispatchUserInput(input);
            }
            break;
        default:
            break;
    }
}

void UserInputSystem::OnMouseAxis(int axis, float delta)
{
    // Every id bound to the axis gets the movement; nothing stops at the first one, as a button
    // press does. Modifiers are not compared, and the same holds for the gamepad axis and pad.
    for (int id = 0; id < UserInputID::COUNT; ++id)
    {
        if (FindMapping(id, UserInputDevice::MOUSE_AXIS, axis) != nullptr)
        {
            SetAxisValue(id, UserInputDevice::MOUSE_AXIS, delta, 0, 0);
        }
    }
}

void UserInputSystem::OnGamePadAxis(int axis, float value)
{
    for (int id = 0; id < UserInputID::COUNT; ++id)
    {
        if (FindMapping(id, UserInputDevice::GAMEPAD_AXIS, axis) != nullptr)
        {
            SetAxisValue(id, UserInputDevice::GAMEPAD_AXIS, value, 0, 0);
        }
    }
}

void UserInputSystem::OnGamePadPad(int pad, int x, int y)
{
    for (int id = 0; id < UserInputID::COUNT; ++id)
    {
        if (FindMapping(id, UserInputDevice::GAMEPAD_PAD, pad) != nullptr)
        {
            SetAxisValue(id, UserInputDevice::GAMEPAD_PAD, 0.0f, x, y);
        }
    }
}

// Returns whether the input was used, which OnButton needs to decide about later ids. User and
// global actions run when the button is released, not when it is pressed; cursor buttons and debug
// menu navigation are passed on for both.
bool UserInputSystem::DispatchUserInput(const UserInput& input)
{
    bool isHandled = false;
    const UserInputID::Enum id = input.GetID();
    // Axis and pad inputs are never releases, so they trigger no action here and are not counted
    // below.
    const bool isRelease = input.GetType() == UserInputType::ISDOWN && !input.IsDown();
    if (isRelease)
    {
        // Ids in the user action range go to one handler method, and the rest from
        // TOGGLE_FULLSCREEN up to the other. The debug menu keys are left out because the switch
        // below handles them; EnableZOffset and DebugNextMusicTrack get no call from here.
        if (id >= UserInputID::FIRST_USER_ACTION && id <= UserInputID::LAST_USER_ACTION)
        {
            isHandled = m_pHandler->PerformUserAction(id);
        }
        else if (id >= UserInputID::TOGGLE_FULLSCREEN && id != UserInputID::EnableZOffset &&
                 !(id >= UserInputID::DEBUGMENU_INCREMENTITEM && id <= UserInputID::DEBUGMENU_PREV) &&
                 id != UserInputID::DebugNextMusicTrack)
        {
            isHandled = m_pHandler->PerformGlobalAction(id);
        }
    }
    switch (id)
    {
        case UserInputID::CURSOR_MOVE_X:
        case UserInputID::CURSOR_MOVE_Y:
            m_pHandler->OnCursorMove(id == UserInputID::CURSOR_MOVE_X ? 0 : 1, input.GetDeltaValue());
            isHandled = true;
            break;
        case UserInputID::SCROLLWHEEL:
            m_pHandler->OnScrollWheel(input.GetDeltaValue());
            isHandled = true;
            break;
        case UserInputID::CURSOR_BUTTON_0:
        case UserInputID::CURSOR_BUTTON_1:
        case UserInputID::CURSOR_BUTTON_2:
        {
            int button = id - UserInputID::CURSOR_BUTTON_0;
            // Only the first two buttons trade places: with swapping on, 0 becomes 1 and 1 becomes
            // 0, while 2 stays 2.
            if (button < 2 && m_pHandler->AreMouseButtonsSwapped())
            {
                button = 1 - button;
            }
            m_pHandler->OnCursorButton(button, input.IsDown());
            isHandled = true;
            break;
        }
        case UserInputID::DEBUGMENU_INCREMENTITEM:
        case UserInputID::DEBUGMENU_DECREMENTITEM:
        case UserInputID::DEBUGMENU_NEXT:
        case UserInputID::DEBUGMENU_PREV:
            // The handler's answer counts here, because these keys have other uses: 0xCB is bound
            // to ActionCameraStrafeLeft as well. A refusal leaves the event unhandled, so OnButton
            // carries on to later ids.
            if (m_pHandler->NavigateDebugMenu(id, input.IsDown()))
            {
                isHandled = true;
            }
            break;
        default:
            break;
    }
    // Counts an action once, at its handled release, so a full click adds 1 and not 2. Cursor
    // moves and the wheel add nothing.
    if (isHandled && id != UserInputID::Invalid && isRelease)
    {
        ++m_UserActionCount;
        m_pHandler->OnUserActionCounted();
    }
    return isHandled;
}

} // namespace Yarv
