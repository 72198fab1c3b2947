#include "engine/core/kept_tables.h"

namespace zirvane {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<ForgettableTables*> tables;
};

// Made on the first table's construction, so it outlives every table.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

ForgettableTables::ForgettableTables()
{
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.tables.push_back(this);
}

ForgettableTables::~ForgettableTables()
{
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    std::erase(r.tables, this);
}

void ForgetKeptTables()
{
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    for (ForgettableTables* tables : r.tables)
        tables->Forget();
}

}  // namespace zirvane
