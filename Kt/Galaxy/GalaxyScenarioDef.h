#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Galaxy/GalaxyScenario.h"

namespace Yarv
{

class RandomStream;

// The vocabulary every map uses, defined once for the game in
// "galaxyScenarioDef.galaxyScenarioDef": the star and planet type designs and the concrete body
// types behind them, the planet items and races a map may name, the item templates all maps
// share, and the players added to every galaxy.
class GalaxyScenarioDef : public Archivable
{
public:
    static constexpr const wchar_t* FILE_NAME = L"galaxyScenarioDef.galaxyScenarioDef";

    // A design that stands for one of several concrete body types, chosen at random.
    class MultipleOrbitBodyTypeInfo : public Archivable
    {
    public:
        GalaxyScenarioText designName;
        GalaxyScenarioText designStringId;
        DynamicVector<GalaxyScenarioText, 1> orbitBodyTypes;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    class OrbitBodyTypeInfo : public Archivable
    {
    public:
        GalaxyScenarioText typeName;
        EntityDefName entityDefName;
        GalaxyScenarioText defaultTemplateName;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    class SingleEntityTypeInfo : public Archivable
    {
    public:
        GalaxyScenarioText designName;
        EntityDefName entityDefName;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    using TypeDesigns = DynamicVector<MultipleOrbitBodyTypeInfo, 1>;

    GalaxyScenarioDef() = default;
    GalaxyScenarioDef(const GalaxyScenarioDef& other) = default;
    GalaxyScenarioDef& operator=(const GalaxyScenarioDef& other) = default;
    virtual ~GalaxyScenarioDef() = default;

    // Reads the definition through the data search path; false, with the definition unchanged,
    // when there is no such file.
    bool LoadFile();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Reports every entry whose entity definition the entity system does not know.
    void Validate() const;

    // One draw when the design exists, none otherwise; an unusable result is reported and
    // returned as it is.
    EntityDefName ResolveOrbitBodyType(const wchar_t* designName, RandomStream& stream,
                                       const TypeDesigns& designs) const;
    bool FindPlayerType(const wchar_t* designName, EntityDefName* pEntityDefName) const;
    const wchar_t* FindPlanetItemType(const wchar_t* designName) const;
    const wchar_t* GetDefaultTemplateName(const EntityDefName& entityDefName) const;
    const GalaxyScenarioPlanetItemsTemplate* FindTemplate(const wchar_t* templateName) const;
    GalaxyScenarioPlayerVector ChooseMilitiaPlayers(RandomStream& stream) const;

    TypeDesigns starTypes;
    TypeDesigns planetTypes;
    DynamicVector<OrbitBodyTypeInfo, 1> orbitBodyTypes;
    DynamicVector<SingleEntityTypeInfo, 1> planetItemTypes;
    DynamicVector<SingleEntityTypeInfo, 1> playerTypes;
    DynamicVector<GalaxyScenarioPlanetItemsTemplate, 1> planetItemsTemplates;
    DynamicVector<GalaxyScenarioText, 1> validPictureGroups;
    DynamicVector<GalaxyScenarioText, 1> validThemeGroups;
    GalaxyScenarioPlayerVector autoAddPlayers;
    int autoAddMiltiaPlayerCountPerGalaxy = 0;
    GalaxyScenarioPlayerVector autoAddMilitiaPlayers;
};

} // namespace Yarv
