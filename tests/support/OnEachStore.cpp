/*
 * Skips PostgreSQL instances when no test server is given, and names each instance by its store.
 */
#include "OnEachStore.h"

void OnEachStore::SetUp() {
    if (GetParam() == StoreKind::PostgreSQL && !testServerGiven()) {
        GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh (ctest does, in "
                        "the tests named *OnPostgreSQL)";
    }
}

// Runs while the folder member is being built, thus before SetUp can skip.
StoreKind OnEachStore::usableStore() const {
    return testServerGiven() ? GetParam() : StoreKind::SQLite;
}

std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::SQLite ? "SQLite" : "PostgreSQL";
}
