#pragma once

namespace Yarv
{

class Galaxy;

// Every entry vehicle's flight and landing, in the order they were launched.
class EntryVehicleSystem
{
public:
    static void Update(Galaxy& galaxy);
};

} // namespace Yarv
