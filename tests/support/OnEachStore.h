#pragma once

#include "TestDirectory.h"

#include <gtest/gtest.h>
#include <string>

// A fixture whose tests run once on base.mdb and once on the test server: TEST_P, and the suite is
// instantiated with LARVENTA_ON_EACH_STORE. Without a test server the PostgreSQL instances are
// skipped in SetUp, saying how to run them; their working directory is then made on base.mdb, so that
// a fixture's members can be built from it before the skip.
class OnEachStore : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override;
    StoreKind usableStore() const;

    TestDirectory folder{usableStore()};
};

std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info);

#define LARVENTA_ON_EACH_STORE(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(OnEachStore, Suite,                                                             \
                             ::testing::Values(StoreKind::SQLite, StoreKind::PostgreSQL), storeKindName)
