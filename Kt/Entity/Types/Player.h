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
    bool IsSelectable() const { return m_Player.isSelectable; }
    int GetSelectablePriority() const { return m_Player.selectablePriority; }

    const IPlayerDef& GetIPlayerDef() const { return m_Player; }
    IPlayerDef& GetIPlayerDef() { return m_Player; }

private:
    IPlayerDef m_Player;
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
