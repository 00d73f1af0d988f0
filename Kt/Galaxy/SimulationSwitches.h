#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"

namespace Yarv
{

// The developer switches that change what the simulation does: "Damage Disabled", "Weapons
// Disabled", "Auto Attack Disabled" and the engine's "EnableAutoAttack". They are galaxy state,
// not local settings: saved with the game, part of its checksum, and changed only by a command
// that every machine executes at its tick, so that no two machines (and no record and its
// playback) can differ by a switch. A networked game refuses them.
class SimulationSwitches : public Archivable
{
public:
    enum class Switch
    {
        DamageDisabled,
        WeaponsDisabled,
        AutoAttackDisabled,
        AutoAttackEnabled,
        Count
    };

    // The name of the switch as the debug menu shows it; null, reported, for anything else.
    static const wchar_t* GetName(Switch value);

    bool IsOn(Switch value) const;
    void Set(Switch value, bool isOn);
    // Every switch back to its normal play: all off, auto attack enabled.
    void Reset();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Each switch that differs from normal play adds its index + 1.
    CheckSum GetCheckSum() const;

private:
    bool m_IsDamageDisabled = false;
    bool m_IsWeaponsDisabled = false;
    bool m_IsAutoAttackDisabled = false;
    bool m_IsAutoAttackEnabled = true;
};

} // namespace Yarv
