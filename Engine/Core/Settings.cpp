#include "Engine/Core/Settings.h"

#include <vector>

namespace Yarv
{

namespace
{

enum class ValueType
{
    NONE,
    BOOL,
    INT,
    FLOAT,
    TEXT,
};

struct SettingValue
{
    ValueType type = ValueType::NONE;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    FixedString<256> textValue;
};

enum class ResetGroup
{
    ALL,
    VIDEO,
    SOUND,
    EFFECTS,
    USER_INTERFACE,
};

struct SettingDefinition
{
    const wchar_t* key;
    ValueType type;
    bool boolDefault;
    int intDefault;
    float floatDefault;
    const wchar_t* textDefault;
    ResetGroup group;
};

constexpr SettingDefinition MakeDefinition(const wchar_t* key, ValueType, bool value, ResetGroup group)
{
    return SettingDefinition{key, ValueType::BOOL, value, 0, 0.0f, L"", group};
}
constexpr SettingDefinition MakeDefinition(const wchar_t* key, ValueType, int value, ResetGroup group)
{
    return SettingDefinition{key, ValueType::INT, false, value, 0.0f, L"", group};
}
constexpr SettingDefinition MakeDefinition(const wchar_t* key, ValueType, float value, ResetGroup group)
{
    return SettingDefinition{key, ValueType::FLOAT, false, 0, value, L"", group};
}
constexpr SettingDefinition MakeDefinition(const wchar_t* key, ValueType, const wchar_t* value, ResetGroup group)
{
    return SettingDefinition{key, ValueType::TEXT, false, 0, 0.0f, value, group};
}

const SettingDefinition SETTING_DEFINITIONS[SettingIndex::COUNT] = {
#define SETTING(key, type, defaultValue, group) \
    MakeDefinition(YARV_WIDEN(#key), ValueType::type, defaultValue, ResetGroup::group),
#include "Engine/Core/SettingsTable.inl"
#undef SETTING
};

struct Store
{
    bool isSetup = false;
    SettingValue values[SettingIndex::COUNT];
    std::vector<SettingsCallback*> callbacks;

    // Every value has its type and default from the start; nobody is registered yet to be told.
    Store()
    {
        for (int index = 0; index < SettingIndex::COUNT; ++index)
        {
            const SettingDefinition& definition = SETTING_DEFINITIONS[index];
            SettingValue& value = values[index];
            value.type = definition.type;
            value.boolValue = definition.boolDefault;
            value.intValue = definition.intDefault;
            value.floatValue = definition.floatDefault;
            value.textValue = definition.textDefault;
        }
    }
    ~Store() { ASSERT_TEXT(!isSetup, L"! isSetup"); }
};

Store& GetStore()
{
    static Store s_Store;
    return s_Store;
}

bool IsValidIndex(int index)
{
    ASSERT(index >= 0 && index < SettingIndex::COUNT);
    return index >= 0 && index < SettingIndex::COUNT;
}

void Notify(int index)
{
    for (SettingsCallback* pCallback : std::vector<SettingsCallback*>(GetStore().callbacks))
    {
        pCallback->OnSettingChanged(index);
    }
}

bool IsShowErrorsOn()
{
    return Settings::GetBool(SettingIndex::ShowErrors);
}

void ApplyDefault(int index)
{
    const SettingDefinition& definition = SETTING_DEFINITIONS[index];
    switch (definition.type)
    {
        case ValueType::BOOL:
            Settings::SetBool(index, definition.boolDefault);
            break;
        case ValueType::INT:
            Settings::SetInt(index, definition.intDefault);
            break;
        case ValueType::FLOAT:
            Settings::SetFloat(index, definition.floatDefault);
            break;
        case ValueType::TEXT:
            Settings::SetString(index, definition.textDefault);
            break;
        case ValueType::NONE:
            break;
    }
}

} // namespace

bool Settings::Setup()
{
    Store& store = GetStore();
    ASSERT_TEXT(!store.isSetup, L"! isSetup");
    store.isSetup = true;
    Report::SetShowErrorsQuery(IsShowErrorsOn);
    return true;
}

void Settings::Shutdown()
{
    Store& store = GetStore();
    ASSERT_TEXT(store.callbacks.empty(), L"callbacks.Size() == 0");
    store.isSetup = false;
    Report::SetShowErrorsQuery(nullptr);
}

bool Settings::IsSetup()
{
    return GetStore().isSetup;
}

void Settings::SetDefaults(SettingGroup group)
{
    const ResetGroup order[] = {ResetGroup::ALL, ResetGroup::VIDEO, ResetGroup::SOUND, ResetGroup::EFFECTS,
                                ResetGroup::USER_INTERFACE};
    for (ResetGroup column : order)
    {
        const bool isReset = group == GROUP_ALL || static_cast<int>(column) == static_cast<int>(group);
        if (!isReset)
        {
            continue;
        }
        for (int index = 0; index < SettingIndex::COUNT; ++index)
        {
            if (SETTING_DEFINITIONS[index].group == column)
            {
                ApplyDefault(index);
            }
        }
    }
}

const wchar_t* Settings::GetString(int index)
{
    ASSERT_TEXT(GetStore().isSetup, L"isSetup");
    if (!IsValidIndex(index))
    {
        return L"";
    }
    const SettingValue& value = GetStore().values[index];
    ASSERT(value.type == ValueType::TEXT);
    return value.textValue;
}

int Settings::GetInt(int index)
{
    ASSERT_TEXT(GetStore().isSetup, L"isSetup");
    if (!IsValidIndex(index))
    {
        return 0;
    }
    const SettingValue& value = GetStore().values[index];
    ASSERT(value.type == ValueType::INT);
    return value.intValue;
}

float Settings::GetFloat(int index)
{
    ASSERT_TEXT(GetStore().isSetup, L"isSetup");
    if (!IsValidIndex(index))
    {
        return 0.0f;
    }
    const SettingValue& value = GetStore().values[index];
    ASSERT(value.type == ValueType::FLOAT);
    return value.floatValue;
}

bool Settings::GetBool(int index)
{
    if (!IsValidIndex(index))
    {
        return false;
    }
    const SettingValue& value = GetStore().values[index];
    ASSERT(value.type == ValueType::BOOL);
    return value.boolValue;
}

void Settings::SetString(int index, const wchar_t* text)
{
    if (!IsValidIndex(index))
    {
        return;
    }
    SettingValue& value = GetStore().values[index];
    value.type = ValueType::TEXT;
    value.textValue = text;
    Notify(index);
}

void Settings::SetInt(int index, int newValue)
{
    if (!IsValidIndex(index))
    {
        return;
    }
    SettingValue& value = GetStore().values[index];
    if (value.type == ValueType::INT && value.intValue == newValue)
    {
        return;
    }
    value.type = ValueType::INT;
    value.intValue = newValue;
    Notify(index);
}

void Settings::SetFloat(int index, float newValue)
{
    if (!IsValidIndex(index))
    {
        return;
    }
    SettingValue& value = GetStore().values[index];
    if (value.type == ValueType::FLOAT && value.floatValue == newValue)
    {
        return;
    }
    value.type = ValueType::FLOAT;
    value.floatValue = newValue;
    Notify(index);
}

void Settings::SetBool(int index, bool newValue)
{
    if (!IsValidIndex(index))
    {
        return;
    }
    SettingValue& value = GetStore().values[index];
    if (value.type == ValueType::BOOL && value.boolValue == newValue)
    {
        return;
    }
    value.type = ValueType::BOOL;
    value.boolValue = newValue;
    Notify(index);
}

void Settings::ToggleBool(int index)
{
    SetBool(index, !GetBool(index));
}

bool Settings::IsBool(int index)
{
    return IsValidIndex(index) && GetStore().values[index].type == ValueType::BOOL;
}

const wchar_t* Settings::GetKeyName(int index)
{
    if (index < 0 || index >= SettingIndex::COUNT)
    {
        ASSERT(false);
        return nullptr;
    }
    return SETTING_DEFINITIONS[index].key;
}

void Settings::AddCallback(SettingsCallback* pCallback)
{
    std::vector<SettingsCallback*>& callbacks = GetStore().callbacks;
    for (SettingsCallback* pExisting : callbacks)
    {
        ASSERT_TEXT(pExisting != pCallback, L"callbacks.Find(callback) == callbacks.End()");
    }
    callbacks.push_back(pCallback);
    for (int index = 0; index < SettingIndex::COUNT; ++index)
    {
        pCallback->OnSettingChanged(index);
    }
}

void Settings::RemoveCallback(SettingsCallback* pCallback)
{
    std::vector<SettingsCallback*>& callbacks = GetStore().callbacks;
    for (auto it = callbacks.begin(); it != callbacks.end(); ++it)
    {
        if (*it == pCallback)
        {
            callbacks.erase(it);
            return;
        }
    }
}

} // namespace Yarv
