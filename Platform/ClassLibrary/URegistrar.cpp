/*
 * Keeps a map from class ID to creator for look-up, and beside it a vector with the order of first
 * registration. Both are function-local statics built on first use, so a registration made during
 * static initialisation finds them ready. Every change must keep the two in step.
 */
#include "URegistrar.h"

#include <algorithm>
#include <map>

namespace {
std::map<ClassIDT, ClassCreatorFunc>& Table()
{
    static std::map<ClassIDT, ClassCreatorFunc> table;
    return table;
}
std::vector<ClassIDT>& Order()
{
    static std::vector<ClassIDT> order;
    return order;
}
}  // namespace

void URegistrar::RegisterClass(ClassIDT inClassID, ClassCreatorFunc inCreatorFunc)
{
    if (Table().find(inClassID) == Table().end()) {
        // Tested before the assignment below, which inserts the key. Registering an ID again swaps
        // its creator but keeps its place in the order.
        Order().push_back(inClassID);
    }
    Table()[inClassID] = inCreatorFunc;
}

void URegistrar::UnregisterClass(ClassIDT inClassID)
{
    Table().erase(inClassID);
    auto& order = Order();
    order.erase(std::remove(order.begin(), order.end(), inClassID), order.end());
}

ClassCreatorFunc URegistrar::FindCreator(ClassIDT inClassID)
{
    auto it = Table().find(inClassID);
    return it != Table().end() ? it->second : nullptr;
}

const std::vector<ClassIDT>& URegistrar::GetRegistrationOrder()
{
    return Order();
}

void URegistrar::UnregisterAll()
{
    Table().clear();
    Order().clear();
}

SLayoutObject URegistrar::CreateObject(ClassIDT inClassID, LStream* inStream)
{
    ClassCreatorFunc creator = FindCreator(inClassID);
    // For an unregistered ID both pointers are null and the stream has not been read here.
    return creator != nullptr ? creator(inStream) : SLayoutObject{};
}
