#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Kt/Render/Effect/ExplosionEffectDef.h"

namespace Yarv
{

// The explosion groups of "Explosions.ExplosionData" (in the "GameInfo" data folder). The game loads
// them at start-up, headless too: which alternative an explosion plays and how long a dying entity
// stays in the galaxy are simulation. Every clear counts a new generation, so that the entity
// definitions' references look their groups up again after a reload.
class ExplosionEffectSystem final : public Archivable
{
public:
    static constexpr const wchar_t* FILE_NAME = L"Explosions.ExplosionData";

    // Reads the file when the data search path finds it; without it the system stays empty. Only an
    // empty system loads.
    void Load();
    // Destroys every group and starts a new generation.
    void Clear();
    // The first group of the name (case-sensitive), or null.
    ExplosionEffectDefGroup* FindGroup(const wchar_t* name);

    // Whether groups were read since the last Clear: a system never loaded names no missing group.
    bool IsLoaded() const { return m_IsLoaded; }
    int GetGeneration() const { return m_Generation; }
    int GetGroupCount() const { return m_Groups.Size(); }

    // The file's keys: "explosionEffectGroupCount", then each "explosionEffectGroup".
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    int m_Generation = 0;
    bool m_IsLoaded = false;
    DynamicVector<ExplosionEffectDefGroup, 1> m_Groups;
};

extern ExplosionEffectSystem g_ExplosionEffectSystem;

} // namespace Yarv
