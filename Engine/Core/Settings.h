#pragma once

#include "Engine/File/FilePath.h"

namespace Yarv
{

namespace SettingIndex
{
enum Type : int
{
#define SETTING(key, type, defaultValue, group) key,
#include "Engine/Core/SettingsTable.inl"
#undef SETTING
    COUNT
};
} // namespace SettingIndex

// Told of every change of a setting, and of every setting once when it registers.
class SettingsCallback
{
public:
    virtual ~SettingsCallback() = default;
    virtual void OnSettingChanged(int index) = 0;
};

// The program's one store of user settings: 138 typed values addressed by a fixed index, each with
// a key that is also its label in the per-user file "ostrel.user.setting".
//
// The type of each value is fixed by its default, which is set before anything can read it (at
// static construction); the file is then read value by value in those types, so a damaged line can
// change a value but never its type. Every store through a setter and every value read from the
// file is announced to the registered callbacks.
//
// The file is a versioned text archive: "Version" 1202, then one line per setting in index order.
// A file of an earlier release (1184 to 1201) keeps only the online account name and its "saved"
// flag; anything older, or no file, gives the defaults. The file is written only when asked
// (Save), at set-up when it was missing, old or holds a saved account name, and at shut-down in
// screenshot mode.
class Settings
{
public:
    enum SettingGroup
    {
        GROUP_ALL = 0,
        GROUP_VIDEO = 1,
        GROUP_SOUND = 2,
        GROUP_EFFECTS = 3,
        GROUP_USER_INTERFACE = 4,
    };

    static constexpr int FILE_VERSION = 1202;
    static constexpr int MAX_TEXT_LENGTH = 255;

    // A release number as the file versions count it.
    static constexpr int ConvertToReleaseSpecificVersionNumber(int release) { return release + 1000; }

    static bool Setup();
    static void Shutdown();
    static bool IsSetup();

    // Group 0 resets every value; each other group only its own column. Unchanged values are not
    // announced (texts always are). Groups 0 and 4 also leave screenshot mode, without restoring
    // the display values it hid.
    static void SetDefaults(SettingGroup group);

    // The getters of texts, ints and floats ask for the set-up first; the bool getter may be asked
    // at any time (the reporting path asks "ShowErrors" before anything is set up).
    static const wchar_t* GetString(int index);
    static int GetInt(int index);
    static float GetFloat(int index);
    static bool GetBool(int index);

    // Texts are always announced; the other setters announce only a change of value or type.
    static void SetString(int index, const wchar_t* text);
    static void SetInt(int index, int value);
    static void SetFloat(int index, float value);
    static void SetBool(int index, bool value);
    static void ToggleBool(int index);
    static bool IsBool(int index);

    static const wchar_t* GetKeyName(int index);

    // A new callback hears of every setting at once, index 0 to 137 in order.
    static void AddCallback(SettingsCallback* pCallback);
    static void RemoveCallback(SettingsCallback* pCallback);

    // Empty when the per-user folder cannot be made.
    static FilePath GetFilePath();
    // Writes the file whole; false, logged with the system's reason, when it could not be written
    // (the previous file is then as it was).
    static bool Save();

    // Hides the eight display values that clutter a screenshot, and brings them back.
    static void ToggleScreenShotMode();
    static bool IsScreenShotModeOn();

private:
    class CustomVersionedFileArchive;
};

} // namespace Yarv
