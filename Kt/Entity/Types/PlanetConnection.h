#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"

namespace Yarv
{

class PlanetConnectionDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// A phase lane or wormhole between two gravity wells. It has no position, mesh or owner: it exists
// to carry its connection, which is all it saves and sums. It writes no sync-log line.
class PlanetConnection : public Entity, public IArchive, public ICheckSum, public IPlanetConnection
{
public:
    explicit PlanetConnection(const PlanetConnectionDef& def);
    ~PlanetConnection() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IPlanetConnection* GetIPlanetConnectionPtr() const override { return this; }
    IPlanetConnection* GetIPlanetConnectionPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
