#include "CPtrArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Shows the storage fields the growth rule moves.
struct ProbedArray : CPtrArray {
    SInt32 Capacity() const { return capacity; }
    SInt32 GrowBy() const { return growBy; }
    bool HasStorage() const { return data != nullptr; }
};

void* P(intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

// Appends 1 to n by writing at the current size, which takes the array through its normal growth:
// five entries give capacities 1, then 5.
void Fill(CPtrArray& a, int n)
{
    for (int i = 0; i < n; ++i) {
        a.SetAtGrow(a.GetSize(), P(i + 1));
    }
}

}  // namespace

TEST(CPtrArray, AppendingOneByOneGrowsByFourBelowThirtyTwo)
{
    ProbedArray a;
    std::vector<SInt32> capacities;
    for (int i = 0; i < 17; ++i) {
        a.SetAtGrow(a.GetSize(), P(i + 1));
        // Keeps a capacity only when it differs from the last one, so the list shows each
        // reallocation once.
        if (capacities.empty() || capacities.back() != a.Capacity()) {
            capacities.push_back(a.Capacity());
        }
    }
    EXPECT_EQ(capacities, (std::vector<SInt32>{1, 5, 9, 13, 17}));
    EXPECT_EQ(a.GetSize(), 17);
    EXPECT_EQ(a.GetAt(16), P(17));
    EXPECT_EQ(a.GetAt(17), nullptr);
}

TEST(CPtrArray, GrowthStepTable)
{
    struct Case {
        int filled;  // entries, at capacity
        int newSize;
        int capacity;  // expected afterwards
    };
    const Case cases[] = {
        {100, 101, 112},        // an eighth
        {10000, 10001, 11024},  // an eighth would be 1250: at most 1024
        {100, 150, 150},        // straight to a larger request
        {31, 32, 35},           // still below 32: 4
        {32, 33, 36},           // 32 / 8 = 4
    };
    for (const Case& c : cases) {
        ProbedArray a;
        a.SetSize(c.filled, -1);
        ASSERT_EQ(a.Capacity(), c.filled);
        a.SetAt(c.filled - 1, P(7));
        a.SetSize(c.newSize, -1);
        EXPECT_EQ(a.Capacity(), c.capacity) << c.filled << " -> " << c.newSize;
        EXPECT_EQ(a.GetSize(), c.newSize);
        EXPECT_EQ(a.GetAt(c.filled - 1), P(7));
        EXPECT_EQ(a.GetAt(c.newSize - 1), nullptr);
    }
}

TEST(CPtrArray, FixedStepAndResizeToZero)
{
    ProbedArray a;
    a.SetSize(3, 10);
    EXPECT_EQ(a.GrowBy(), 10);
    EXPECT_EQ(a.Capacity(), 3);
    // The first allocation ignored the step of 10 and took 3. Growing from there adds it: 3 + 10 =
    // 13.
    a.SetSize(4, -1);
    EXPECT_EQ(a.Capacity(), 13);

    a.SetSize(0, -1);
    EXPECT_FALSE(a.HasStorage());
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.GrowBy(), 10);
    // Size zero freed the storage but kept the step. This counts as a first allocation again, so
    // the capacity is 6, not 10.
    a.SetSize(6, -1);
    EXPECT_EQ(a.Capacity(), 6);
}

TEST(CPtrArray, ShrinkKeepsStorageAndRegrowthClearsEntries)
{
    ProbedArray a;
    Fill(a, 5);  // capacity 5
    a.SetSize(2, -1);
    EXPECT_EQ(a.Capacity(), 5);
    EXPECT_EQ(a.GetAt(2), nullptr);  // outside the contents
    a.SetSize(4, -1);
    EXPECT_EQ(a.GetAt(1), P(2));
    EXPECT_EQ(a.GetAt(2), nullptr);
    EXPECT_EQ(a.GetAt(3), nullptr);
}

TEST(CPtrArray, OutOfRangeIndexesGiveNullAndChangeNothing)
{
    CPtrArray empty;
    EXPECT_EQ(empty.GetAt(0), nullptr);
    empty.SetAt(0, P(1));
    EXPECT_EQ(empty.GetSize(), 0);

    CPtrArray a;
    Fill(a, 3);
    for (int index : {-1, 3, 100}) {
        EXPECT_EQ(a.GetAt(index), nullptr) << index;
        a.SetAt(index, P(99));
    }
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a.GetAt(0), P(1));
    EXPECT_EQ(a.GetAt(2), P(3));
}

TEST(CPtrArray, RemoveAndInsert)
{
    ProbedArray a;
    Fill(a, 5);        // 1 2 3 4 5
    a.RemoveAt(1, 2);  // 1 4 5
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a.GetAt(0), P(1));
    EXPECT_EQ(a.GetAt(1), P(4));
    EXPECT_EQ(a.GetAt(2), P(5));
    EXPECT_EQ(a.Capacity(), 5);
    a.RemoveAt(2, 1);  // the last: nothing moves
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetAt(1), P(4));

    a.InsertAt(1, P(9), 2);  // 1 9 9 4
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a.GetAt(0), P(1));
    EXPECT_EQ(a.GetAt(1), P(9));
    EXPECT_EQ(a.GetAt(2), P(9));
    EXPECT_EQ(a.GetAt(3), P(4));

    a.InsertAt(6, P(8), 1);  // beyond the end: a gap of nulls
    ASSERT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a.GetAt(4), nullptr);
    EXPECT_EQ(a.GetAt(5), nullptr);
    EXPECT_EQ(a.GetAt(6), P(8));

    CPtrArray other;
    a.InsertAt(0, &other);  // empty: nothing
    EXPECT_EQ(a.GetSize(), 7);
    Fill(other, 2);         // 1 2
    a.InsertAt(1, &other);  // 1 1 2 9 9 4 - - 8
    ASSERT_EQ(a.GetSize(), 9);
    EXPECT_EQ(a.GetAt(1), P(1));
    EXPECT_EQ(a.GetAt(2), P(2));
    EXPECT_EQ(a.GetAt(3), P(9));
}

TEST(CPtrArray, FreeExtraCopyAndAppend)
{
    ProbedArray a;
    Fill(a, 2);  // capacity 5
    a.FreeExtra();
    EXPECT_EQ(a.Capacity(), 2);
    EXPECT_EQ(a.GetAt(1), P(2));

    ProbedArray b;
    Fill(b, 3);
    EXPECT_EQ(a.Append(b), 2);
    ASSERT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a.GetAt(2), P(1));
    EXPECT_EQ(a.GetAt(4), P(3));
    EXPECT_EQ(a.Append(a), 5);  // onto itself
    ASSERT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a.GetAt(9), P(3));

    b.Copy(a);
    EXPECT_EQ(b.GetSize(), 10);
    EXPECT_EQ(b.GetAt(5), P(1));
    CPtrArray empty;
    b.Copy(empty);
    EXPECT_EQ(b.GetSize(), 0);
    EXPECT_FALSE(b.HasStorage());

    ProbedArray none;
    none.FreeExtra();
    EXPECT_FALSE(none.HasStorage());
}
