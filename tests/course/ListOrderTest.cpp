#include "course/StableOrder.h"

#include <QDate>
#include <gtest/gtest.h>
#include <random>
#include <utility>

namespace {

// The results window's exchange sort as it is described: N passes, neighbours exchanged when the
// second key is the smaller. Returns the old positions in their new order.
template<typename Key> std::vector<int> literalExchangeSort(std::vector<Key> keys) {
    std::vector<int> positions(keys.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        positions[i] = int(i);
    }
    const int n = int(keys.size());
    for (int pass = 0; pass < n; ++pass) {
        for (int i = 0; i <= n - 2 - pass; ++i) {
            if (keys[size_t(i) + 1] < keys[size_t(i)]) {
                std::swap(keys[size_t(i)], keys[size_t(i) + 1]);
                std::swap(positions[size_t(i)], positions[size_t(i) + 1]);
            }
        }
    }
    return positions;
}

TEST(ListOrderTest, TheStableSortGivesExactlyTheExchangeSortsOrder) {
    std::mt19937 random(20261220);
    for (int round = 0; round < 300; ++round) {
        const int size = int(random() % 120);
        // Few distinct keys, so that most entries share their key with others.
        const int distinct = 1 + int(random() % 6);
        std::vector<int> points;
        std::vector<QDate> dates;
        for (int i = 0; i < size; ++i) {
            points.push_back(int(random() % unsigned(distinct)));
            dates.push_back(QDate(2010, 5, 1).addDays(int(random() % unsigned(distinct))));
        }
        EXPECT_EQ(stableAscendingOrder(points), literalExchangeSort(points)) << "round " << round;
        EXPECT_EQ(stableAscendingOrder(dates), literalExchangeSort(dates)) << "round " << round;
    }
}

TEST(ListOrderTest, EqualKeysKeepTheirOrder) {
    EXPECT_EQ(stableAscendingOrder(std::vector<int>{30, 12, 30}), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(
        stableAscendingOrder(std::vector<QDate>{QDate(2010, 5, 12), QDate(2010, 4, 3), QDate(2010, 5, 12)}),
        (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(stableAscendingOrder(std::vector<int>{}).empty());
}

} // namespace
