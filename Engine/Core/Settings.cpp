/*
 * Keeps the user settings in one table-driven store and moves them between memory and a versioned
 * file. One table supplies key, type, default and reset group for each index, and the values live
 * in a single function-local store. Setters write a value and then tell the registered callbacks,
 * while the file archive writes straight into the store and does its own announcing. Set-up reads
 * the file twice, first to rescue the account fields and then for everything in the current
 * version. Callbacks must be gone by shut-down, which must run before the store is destroyed.
 */
#include "Engine/Core/Settings.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/VersionedFileArchive.h"
#include "Engine/Core/Variant.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"

namespace Yarv
{

namespace
{

const wchar_t* const SETTINGS_FILE_NAME = L"ostrel.user.setting";
// One character more than the longest text, for the terminator: 255 + 1 = 256.
constexpr int SETTINGS_TEXT_SIZE = Settings::MAX_TEXT_LENGTH + 1;

// The columns of the settings table.
enum class ColumnType
{
    TEXT,
    INT,
    FLOAT,
    BOOL,
};

// The group a setting is reset with. A row marked ALL belongs to no single group, so only a reset
// of GROUP_ALL reaches it.
enum class Column
{
    ALL,
    VIDEO,
    SOUND,
    EFFECTS,
    USER_INTERFACE,
};

// One row of the table. Only the default field that matches dataType carries meaning; the
// MakeDefinition overloads fill the other three with neutral values.
struct SettingDefinition
{
    const wchar_t* key;
    ColumnType columnType;
    int dataType; // what the default's own type makes of the value
    bool boolDefault;
    int intDefault;
    float floatDefault;
    const wchar_t* textDefault;
    Column column;
};

// The overloads let the C++ type of the default choose dataType: true gives BOOL, 5 gives INT,
// 5.0f gives FLOAT and a wide literal gives STRING. A plain 5.0 is a double, fits several
// overloads equally badly and does not compile.
constexpr SettingDefinition MakeDefinition(const wchar_t* key, ColumnType columnType, bool value, Column column)
{
    return SettingDefinition{key, columnType, DataType::BOOL, value, 0, 0.0f, L"", column};
}
constexpr SettingDefinition MakeDefinition(const wchar_t* key, ColumnType columnType, int value, Column column)
{
    return SettingDefinition{key, columnType, DataType::INT, false, value, 0.0f, L"", column};
}
constexpr SettingDefinition MakeDefinition(const wchar_t* key, ColumnType columnType, float value, Column column)
{
    return SettingDefinition{key, columnType, DataType::FLOAT, false, 0, value, L"", column};
}
constexpr SettingDefinition MakeDefinition(const wchar_t* key, ColumnType columnType, const wchar_t* value,
                                           Column column)
{
    return SettingDefinition{key, columnType, DataType::STRING, false, 0, 0.0f, value, column};
}

// Expands the same table as the SettingIndex enum, so row i always describes index i. The key text
// is the enumerator's own name, so renaming a setting also renames its label in the file.
constexpr SettingDefinition SETTING_DEFINITIONS[SettingIndex::COUNT] = {
#define SETTING(key, type, defaultValue, group)                                                                        \
    MakeDefinition(YARV_WIDEN(#key), ColumnType::type, defaultValue, Column::group),
#include "Engine/Core/SettingsTable.inl"
#undef SETTING
};

// The type column of the table and the type of its default must agree: the default decides.
constexpr bool AreDefaultsOfTheirColumnType()
{
    for (const SettingDefinition& definition : SETTING_DEFINITIONS)
    {
        const int expected = definition.columnType == ColumnType::TEXT    ? DataType::STRING
                             : definition.columnType == ColumnType::INT   ? DataType::INT
                             : definition.columnType == ColumnType::FLOAT ? DataType::FLOAT
                                                                          : DataType::BOOL;
        // For example, a row with column type FLOAT and the default 1 gets dataType INT here, so
        // the check returns false and the build stops at the static_assert.
        if (definition.dataType != expected)
        {
            return false;
        }
    }
    return true;
}
static_assert(AreDefaultsOfTheirColumnType(), "a setting's default is not of its column's type");

// The display values that screenshot mode hides, in the order they are remembered and hidden, and
// the order in which they come back (as positions in the first list).
constexpr int SCREEN_SHOT_VALUE_COUNT = 8;
constexpr int SCREEN_SHOT_VALUES[SCREEN_SHOT_VALUE_COUNT] = {
    SettingIndex::ShowTacticalGrid,
    SettingIndex::ShowInfoCards,
    SettingIndex::ShowConnections,
    SettingIndex::ShowGravWell,
    SettingIndex::ShowCargoShipMainViewIcons,
    SettingIndex::ShowMainViewIcons,
    SettingIndex::ShowMeshPlayerOwnerIconAlways,
    SettingIndex::ShowNames,
};
// Must name each slot from 0 to 7 exactly once, or a value would stay hidden after the mode ends.
// Slot 4, ShowCargoShipMainViewIcons, comes back last, after slots 5, 6 and 7.
constexpr int SCREEN_SHOT_RESTORE_ORDER[SCREEN_SHOT_VALUE_COUNT] = {0, 1, 2, 3, 5, 6, 7, 4};

using SettingValue = Variant<SETTINGS_TEXT_SIZE>;

// Writes the default without telling anyone, for use while the store is being built. ApplyDefault
// is the counterpart that goes through the setters and so announces.
void SetToDefault(SettingValue& value, const SettingDefinition& definition)
{
    switch (definition.dataType)
    {
        case DataType::BOOL:
            value.SetBool(definition.boolDefault);
            break;
        case DataType::INT:
            value.SetInt(definition.intDefault);
            break;
        case DataType::FLOAT:
            value.SetFloat(definition.floatDefault);
            break;
        // Only STRING arrives here, since the MakeDefinition overloads produce no types beyond
        // these four.
        default:
            value.SetString(definition.textDefault);
            break;
    }
}

struct Store
{
    bool isSetup = false;
    FixedArray<SettingValue, SettingIndex::COUNT> values;
    // Plain pointers that the store does not own: a callback has to stay alive until
    // RemoveCallback has taken it out.
    DynamicVector<SettingsCallback*, 1> callbacks;
    bool isScreenShotModeOn = false;
    // Indexed by position in SCREEN_SHOT_VALUES, not by setting index, and meaningful only while
    // isScreenShotModeOn is true.
    bool screenShotValues[SCREEN_SHOT_VALUE_COUNT] = {};

    // Every value has its type and default from the start; nobody is registered yet to be told.
    Store()
    {
        // The values are filled directly because the setters call GetStore, which must not be
        // entered again while its static object is still under construction.
        for (int index = 0; index < SettingIndex::COUNT; ++index)
        {
            SetToDefault(values[index], SETTING_DEFINITIONS[index]);
        }
    }

    // Catches a program that ends without calling Shutdown after Setup.
    ~Store() { ASSERT_TEXT(!isSetup, L"! isSetup"); }
};

// The store is built on the first call, so code running during static construction elsewhere
// already finds every default in place.
Store& GetStore()
{
    static Store s_Store;
    return s_Store;
}

// The value of an index; null, after the fixed array has reported it, for one outside the table.
SettingValue* FindValue(int index)
{
    SettingValue& value = GetStore().values[index];
    return index >= 0 && index < SettingIndex::COUNT ? &value : nullptr;
}

// Runs after the new value is stored, so a callback that reads the setting sees the new value.
// Callbacks may call setters, which nests another round; SetInt, SetFloat and SetBool end such a
// chain once the value no longer changes, but SetString announces every time, so a callback that
// stores a text in answer to that same text's change would never finish.
void Notify(int index)
{
    const DynamicVector<SettingsCallback*, 1>& callbacks = GetStore().callbacks;
    // The size is read again on each turn, so a callback registered from within an announcement is
    // told in the same round.
    for (int i = 0; i < callbacks.Size(); ++i)
    {
        callbacks[i]->OnSettingChanged(index);
    }
}

// Goes through the public setters so that callbacks hear of a reset. Numbers and flags already at
// their default are left unannounced.
void ApplyDefault(int index)
{
    const SettingDefinition& definition = SETTING_DEFINITIONS[index];
    switch (definition.dataType)
    {
        case DataType::BOOL:
            Settings::SetBool(index, definition.boolDefault);
            break;
        case DataType::INT:
            Settings::SetInt(index, definition.intDefault);
            break;
        case DataType::FLOAT:
            Settings::SetFloat(index, definition.floatDefault);
            break;
        default:
            Settings::SetString(index, definition.textDefault);
            break;
    }
}

void ApplyColumnDefaults(Column column)
{
    for (int index = 0; index < SettingIndex::COUNT; ++index)
    {
        if (SETTING_DEFINITIONS[index].column == column)
        {
            ApplyDefault(index);
        }
    }
}

// A plain function with the signature the reporting code asks for. It uses the one getter that
// does not assert the set-up, so a report raised at any stage can call it.
bool IsShowErrorsOn()
{
    return Settings::GetBool(SettingIndex::ShowErrors);
}

} // namespace

// The settings file. With the legacy flag it also accepts the files of earlier releases, of which
// the set-up keeps only the account fields.
class Settings::CustomVersionedFileArchive : public VersionedFileArchive
{
public:
    explicit CustomVersionedFileArchive(bool attemptToReadLegacySettings)
        : VersionedFileArchive(Settings::GetFilePath(), FILE_VERSION),
          m_AttemptToReadLegacySettings(attemptToReadLegacySettings)
    {
    }

    using VersionedFileArchive::Load;
    using VersionedFileArchive::Save;

    // Decides which files each pass turns away. A file of version 1190 is accepted by the legacy
    // pass, since 1190 is not below 1184, but is old for the current pass, which takes 1202 alone.
    // A file of version 1202 passes both.
    bool IsOldVersion(int versionFromFile) const override
    {
        if (m_AttemptToReadLegacySettings)
        {
            return versionFromFile < ConvertToReleaseSpecificVersionNumber(FIRST_LEGACY_RELEASE);
        }
        return versionFromFile != FILE_VERSION;
    }

    void Load(Archive& archive, int versionNumberFromFile) override
    {
        const bool attemptToReadLegacySettings = m_AttemptToReadLegacySettings;
        if (attemptToReadLegacySettings)
        {
            ASSERT_TEXT(!attemptToReadLegacySettings ||
                            (attemptToReadLegacySettings &&
                             versionNumberFromFile >= ConvertToReleaseSpecificVersionNumber(FIRST_LEGACY_RELEASE)),
                        L"!attemptToReadLegacySettings || (attemptToReadLegacySettings && versionNumberFromFile >= "
                        L"ConvertToReleaseSpecificVersionNumber(184))");
            if (versionNumberFromFile < ConvertToReleaseSpecificVersionNumber(FIRST_LEGACY_RELEASE))
            {
                return;
            }
        }
        // The files of the first legacy releases had no quick-start choice.
        const bool hasNoQuickStart =
            attemptToReadLegacySettings &&
            versionNumberFromFile >= ConvertToReleaseSpecificVersionNumber(FIRST_LEGACY_RELEASE) &&
            versionNumberFromFile <= ConvertToReleaseSpecificVersionNumber(LAST_RELEASE_WITHOUT_QUICK_START);
        for (int index = 0; index < SettingIndex::COUNT; ++index)
        {
            // The setting keeps the value it already had and is not announced. This applies to
            // file versions 1184 to 1191; from 1192 on, every index is read.
            if (hasNoQuickStart && index == SettingIndex::LastSelectedUseQuickStart)
            {
                continue;
            }
            // Reads straight into the store, bypassing the setters, so the announcement below is
            // made for each value read, even one that did not change.
            archive.ReadSingleLine(SETTING_DEFINITIONS[index].key, GetStore().values[index]);
            Notify(index);
        }
    }

    void Save(Archive& archive) override
    {
        // Lines follow the index order that Load reads in. Adding, removing or moving a row of the
        // table changes the file's layout, and FILE_VERSION is what tells the layouts apart.
        for (int index = 0; index < SettingIndex::COUNT; ++index)
        {
            archive.WriteSingleLine(SETTING_DEFINITIONS[index].key, GetStore().values[index]);
        }
    }

private:
    // Release numbers, not file versions: the conversion adds 1000, so 184 stands for version 1184
    // and 191 for 1191.
    static constexpr int FIRST_LEGACY_RELEASE = 184;
    static constexpr int LAST_RELEASE_WITHOUT_QUICK_START = 191;

    bool m_AttemptToReadLegacySettings;
};

bool Settings::Setup()
{
    Store& store = GetStore();
    ASSERT_TEXT(!store.isSetup, L"! isSetup");
    // Set before anything is read, because GetString below asserts it, as do the text, int and
    // float getters that callbacks may use while the file loads.
    store.isSetup = true;
    Report::SetShowErrorsQuery(IsShowErrorsOn);

    // The legacy pass only rescues the account fields of an earlier release's file; everything
    // else comes from the current file or the defaults.
    // The current pass reads the same file again and reports what is wrong with it, once.
    {
        CustomVersionedFileArchive legacyFile(true);
        legacyFile.SetQuiet(true);
        legacyFile.Load();
    }
    // Copied into a local buffer because SetDefaults is about to overwrite the stored text. With
    // no usable file, both account fields simply hold their defaults here.
    const FixedString<SETTINGS_TEXT_SIZE> accountName(GetString(SettingIndex::QelAccountName));
    const bool isAccountNameSaved = GetBool(SettingIndex::QelIsAccountNameSaved);

    // Clears out everything the legacy pass read, so that nothing but the two account fields
    // survives from an older file.
    SetDefaults(GROUP_ALL);
    {
        CustomVersionedFileArchive currentFile(false);
        currentFile.Load();
    }

    // Put back after the current pass, since the reset wiped them and an old file is not read a
    // second time. After a current file the flag is usually unchanged and silent, while the name
    // is announced again.
    SetBool(SettingIndex::QelIsAccountNameSaved, isAccountNameSaved);
    SetString(SettingIndex::QelAccountName, accountName);
    if (isAccountNameSaved)
    {
        // Writes the file in the current version, so that an account name rescued from an older
        // file is there for the next start.
        Save();
    }
    return true;
}

void Settings::Shutdown()
{
    Store& store = GetStore();
    // Every AddCallback needs its RemoveCallback before this point. The values restored below
    // therefore have nobody left to tell.
    ASSERT_TEXT(store.callbacks.Size() == 0, L"callbacks.Size() == 0");
    // From here the text, int and float getters assert. Leaving screenshot mode and saving still
    // work, as they use the bool getter and the stored values directly.
    store.isSetup = false;
    if (store.isScreenShotModeOn)
    {
        // The hidden display values are the player's choice only for the screenshot: the file
        // keeps the ones they had before.
        ToggleScreenShotMode();
        Save();
    }
    // Removed last, so that a report raised while restoring or saving can still ask for
    // ShowErrors.
    Report::SetShowErrorsQuery(nullptr);
}

bool Settings::IsSetup()
{
    return GetStore().isSetup;
}

void Settings::SetDefaults(SettingGroup group)
{
    if (group == GROUP_ALL)
    {
        ApplyColumnDefaults(Column::ALL);
    }
    if (group == GROUP_ALL || group == GROUP_VIDEO)
    {
        ApplyColumnDefaults(Column::VIDEO);
    }
    if (group == GROUP_ALL || group == GROUP_SOUND)
    {
        ApplyColumnDefaults(Column::SOUND);
    }
    if (group == GROUP_ALL || group == GROUP_EFFECTS)
    {
        ApplyColumnDefaults(Column::EFFECTS);
    }
    if (group == GROUP_ALL || group == GROUP_USER_INTERFACE)
    {
        // Cleared before the defaults are applied, so the next toggle hides and remembers afresh
        // instead of putting old remembered values over the defaults.
        GetStore().isScreenShotModeOn = false;
        ApplyColumnDefaults(Column::USER_INTERFACE);
    }
}

const wchar_t* Settings::GetString(int index)
{
    ASSERT_TEXT(GetStore().isSetup, L"isSetup");
    const SettingValue* pValue = FindValue(index);
    return pValue != nullptr ? pValue->GetString() : L"";
}

int Settings::GetInt(int index)
{
    ASSERT_TEXT(GetStore().isSetup, L"isSetup");
    const SettingValue* pValue = FindValue(index);
    return pValue != nullptr ? pValue->GetInt() : 0;
}

float Settings::GetFloat(int index)
{
    ASSERT_TEXT(GetStore().isSetup, L"isSetup");
    const SettingValue* pValue = FindValue(index);
    return pValue != nullptr ? pValue->GetFloat() : 0.0f;
}

bool Settings::GetBool(int index)
{
    const SettingValue* pValue = FindValue(index);
    return pValue != nullptr && pValue->GetBool();
}

void Settings::SetString(int index, const wchar_t* text)
{
    SettingValue* pValue = FindValue(index);
    if (pValue == nullptr)
    {
        return;
    }
    // No comparison with the old text: storing the same text again still reaches the callbacks.
    pValue->SetString(text);
    Notify(index);
}

// The other setters compare only a value of the same type: reading a value in another type would
// itself be a broken invariant.
void Settings::SetInt(int index, int value)
{
    SettingValue* pValue = FindValue(index);
    if (pValue == nullptr || (pValue->GetDataType() == DataType::INT && pValue->GetInt() == value))
    {
        return;
    }
    pValue->SetInt(value);
    Notify(index);
}

void Settings::SetFloat(int index, float value)
{
    SettingValue* pValue = FindValue(index);
    // A NaN never equals itself, so storing one counts as a change each time and is announced.
    if (pValue == nullptr || (pValue->GetDataType() == DataType::FLOAT && pValue->GetFloat() == value))
    {
        return;
    }
    pValue->SetFloat(value);
    Notify(index);
}

void Settings::SetBool(int index, bool value)
{
    SettingValue* pValue = FindValue(index);
    if (pValue == nullptr || (pValue->GetDataType() == DataType::BOOL && pValue->GetBool() == value))
    {
        return;
    }
    pValue->SetBool(value);
    Notify(index);
}

void Settings::ToggleBool(int index)
{
    // Goes through SetBool, so the flip is announced like any other change. For an index outside
    // the table nothing is stored.
    SetBool(index, !GetBool(index));
}

bool Settings::IsBool(int index)
{
    const SettingValue* pValue = FindValue(index);
    return pValue != nullptr && pValue->GetDataType() == DataType::BOOL;
}

const wchar_t* Settings::GetKeyName(int index)
{
    // Checks the range itself, because the definitions are a plain array without the reporting
    // that FixedArray does for the values. Callers must expect null for a bad index, unlike
    // GetString, which gives an empty text.
    if (index < 0 || index >= SettingIndex::COUNT)
    {
        ASSERT(false);
        return nullptr;
    }
    return SETTING_DEFINITIONS[index].key;
}

void Settings::AddCallback(SettingsCallback* pCallback)
{
    DynamicVector<SettingsCallback*, 1>& callbacks = GetStore().callbacks;
    ASSERT_TEXT(callbacks.Find(pCallback) == callbacks.End(), L"callbacks.Find(callback) == callbacks.End()");
    // Added before the replay below, so a setting that the callback changes while it is being told
    // of the others is announced to it as well.
    callbacks.PushBack(pCallback);
    for (int index = 0; index < SettingIndex::COUNT; ++index)
    {
        pCallback->OnSettingChanged(index);
    }
}

void Settings::RemoveCallback(SettingsCallback* pCallback)
{
    DynamicVector<SettingsCallback*, 1>& callbacks = GetStore().callbacks;
    callbacks.Erase(callbacks.Find(pCallback));
}

FilePath Settings::GetFilePath()
{
    FilePath path;
    const FilePath folder = Directories::GetDirectoryPath(Directories::SETTING);
    // Without the per-user folder there is no settings file: never one in the working folder.
    if (!folder.IsEmpty())
    {
        FileSystem::MakeFullFileName(path.GetStringBuffer(), folder, SETTINGS_FILE_NAME, nullptr);
    }
    return path;
}

// Writes the values as they stand in the store. The false passed to the archive matters only for
// loading.
bool Settings::Save()
{
    CustomVersionedFileArchive file(false);
    if (!file.Save())
    {
        LOG(L"Settings could not be saved: %s (%s)\n", file.GetFileName(), GetSystemErrorText(file.GetSaveError()));
        return false;
    }
    LOG(L"Settings Saved: %s\n", file.GetFileName());
    return true;
}

void Settings::ToggleScreenShotMode()
{
    Store& store = GetStore();
    if (!store.isScreenShotModeOn)
    {
        // The flag changes before the values do, both here and on the way back, so a callback that
        // asks IsScreenShotModeOn during the announcements gets the new state.
        store.isScreenShotModeOn = true;
        for (int i = 0; i < SCREEN_SHOT_VALUE_COUNT; ++i)
        {
            // Remembered before it is hidden. A value that was already false is stored as false
            // and causes no announcement.
            store.screenShotValues[i] = GetBool(SCREEN_SHOT_VALUES[i]);
            SetBool(SCREEN_SHOT_VALUES[i], false);
        }
        return;
    }
    store.isScreenShotModeOn = false;
    for (const int slot : SCREEN_SHOT_RESTORE_ORDER)
    {
        // Puts back what was remembered, even over a value changed while the mode was on: if
        // ShowNames was false before and was switched on meanwhile, it returns to false.
        SetBool(SCREEN_SHOT_VALUES[slot], store.screenShotValues[slot]);
    }
}

bool Settings::IsScreenShotModeOn()
{
    return GetStore().isScreenShotModeOn;
}

} // namespace Yarv
