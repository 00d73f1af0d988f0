#pragma once

#include "Engine/String/FixedString.h"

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

// The program's one store of user settings: typed values addressed by a fixed index, with the
// defaults set before anything reads them.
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

    static bool Setup();
    static void Shutdown();
    static bool IsSetup();

    static void SetDefaults(SettingGroup group);

    static const wchar_t* GetString(int index);
    static int GetInt(int index);
    static float GetFloat(int index);
    static bool GetBool(int index);

    static void SetString(int index, const wchar_t* text);
    static void SetInt(int index, int value);
    static void SetFloat(int index, float value);
    static void SetBool(int index, bool value);
    static void ToggleBool(int index);
    static bool IsBool(int index);

    static const wchar_t* GetKeyName(int index);

    static void AddCallback(SettingsCallback* pCallback);
    static void RemoveCallback(SettingsCallback* pCallback);
};

} // namespace Yarv
