#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IPlayer.h"

namespace Yarv
{

class PlayerDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Whether players may choose the race in the lobby, and where it stands in the choice.
    bool IsSelectable() const { return m_IsSelectable; }
    int GetSelectablePriority() const { return m_SelectablePriority; }

private:
    bool m_IsSelectable = false;
    int m_SelectablePriority = 0;
};

// The player entity: its IPlayer holds the player components, which it saves and sums.
class Player : public Entity, public IArchive, public ICheckSum, public IPlayer
{
public:
    explicit Player(const PlayerDef& def);
    ~Player() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IPlayer* GetIPlayerPtr() const override { return this; }
    IPlayer* GetIPlayerPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
