#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Kt/Window/ScreenButton.h"

#include <vector>

namespace Yarv
{

class StatefulEnumScreenButton;

// The icon and text of one value, read from the value's block ("icon", "text").
class StatefulScreenButtonStateDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    BrushRef icon;
    FixedString<256> text;
};

class StatefulScreenButtonCallback
{
public:
    virtual ~StatefulScreenButtonCallback() = default;
    virtual void OnStateChanged(StatefulEnumScreenButton& button) = 0;
};

// A screen button holding one value of an enumeration of N values: a primary press steps forward,
// the second cursor button steps back, both wrapping at the ends. Each value's icon and text come
// from the layout block named after the value. The owner hears every change, and once at
// construction.
class StatefulEnumScreenButton : public ScreenButton, public ScreenButtonCallback
{
public:
    // valueNames: the N names, in value order, that label the values' layout blocks (not copied).
    StatefulEnumScreenButton(const wchar_t* name, const wchar_t* const* valueNames, int valueCount,
                             StatefulScreenButtonCallback* pCallback);

    int GetState() const { return m_State; }
    // Outside 0 ... N - 1 the value is wrapped in.
    void SetState(int state) { m_State = Wrap(state); }
    int GetValueCount() const { return static_cast<int>(m_StateDefs.size()); }

    const wchar_t* GetText() const override;
    const Brush* GetIcon() const override;
    void Load(Archive& archive) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;

private:
    int Wrap(int state) const;

    const wchar_t* const* m_ValueNames;
    std::vector<StatefulScreenButtonStateDef> m_StateDefs;
    StatefulScreenButtonCallback* m_pStateCallback;
    int m_State = 0;
};

} // namespace Yarv
