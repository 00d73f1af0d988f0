// The checksum helpers of entity references and definition names (declared with CheckSum).

#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"

namespace Yarv
{

CheckSum CheckSum::FromEntity(const Entity* entity)
{
    return entity != nullptr ? CheckSum(entity->GetEntityID()) : CheckSum();
}

CheckSum CheckSum::FromEntityDefName(const EntityDefName& name)
{
    return FromString(name.GetText());
}

} // namespace Yarv
