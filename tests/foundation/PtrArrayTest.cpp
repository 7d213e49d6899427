/*
 * Pins down how PtrArray sizes its storage and moves its elements. Small integers stand in for
 * pointers: V and At cast between the two, Fill appends 1 to count, and Contents turns the array
 * into a vector that can be compared in one step. Size and capacity are checked apart, because
 * several calls change one and leave the other.
 */
#include "foundation/PtrArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

void* V(intptr_t value)
{
    return reinterpret_cast<void*>(value);
}
intptr_t At(const PtrArray& array, int index)
{
    return reinterpret_cast<intptr_t>(array.GetAt(index));
}

std::vector<intptr_t> Contents(const PtrArray& array)
{
    std::vector<intptr_t> out;
    for (int i = 0; i < array.GetSize(); ++i) out.push_back(At(array, i));
    return out;
}

void Fill(PtrArray& array, int count)
{
    for (int i = 0; i < count; ++i) array.Add(V(i + 1));
}

TEST(PtrArray, AutomaticGrowthStepIsSizeOverEightWithinFourTo1024)
{
    struct Case {
        int size;
        int expectedCapacity;
    };
    // The step is size / 8 held between 4 and 1024: 1 gives 0, raised to 4, so 5; 100 gives 12, so
    // 112; 20000 gives 2500, cut to 1024, so 21024.
    const Case cases[] = {{1, 5}, {8, 12}, {100, 112}, {20000, 21024}};
    for (const Case& c : cases) {
        PtrArray array;
        array.SetSize(c.size);
        EXPECT_EQ(c.size, array.GetCapacity()) << "first allocation is exact";
        array.Add(V(7));
        EXPECT_EQ(c.expectedCapacity, array.GetCapacity()) << "size " << c.size;
        EXPECT_EQ(7, At(array, c.size));
        EXPECT_EQ(0, At(array, c.size - 1));
    }
}

TEST(PtrArray, FixedStepAndItsReset)
{
    PtrArray array;
    array.SetSize(2, 50);
    array.Add(V(1));
    EXPECT_EQ(52, array.GetCapacity());

    PtrArray automatic;
    automatic.SetSize(2, 50);
    // A step of 0 brings the automatic one back, so the capacity becomes 2 + 4 and not 2 + 50.
    automatic.SetSize(2, 0);
    automatic.Add(V(1));
    EXPECT_EQ(6, automatic.GetCapacity());
}

TEST(PtrArray, SetSizeZeroFreesAndNextAddAllocatesOneSlot)
{
    PtrArray array;
    Fill(array, 5);
    array.SetSize(0);
    EXPECT_EQ(0, array.GetSize());
    EXPECT_EQ(0, array.GetCapacity());
    EXPECT_EQ(0, array.Add(V(9)));
    EXPECT_EQ(1, array.GetCapacity());
    Fill(array, 6);
    // Add returns the new element's index; one element plus six from Fill puts this one at 7.
    EXPECT_EQ(7, array.Add(V(9)));
}

TEST(PtrArray, RegrowingAfterShrinkZeroesReexposedSlots)
{
    PtrArray array;
    Fill(array, 5);
    int capacity = array.GetCapacity();
    array.SetSize(2);
    EXPECT_EQ(capacity, array.GetCapacity());
    // Slots 2 to 4 still lie within the kept capacity, so the old 3, 4 and 5 would reappear unless
    // growing clears them.
    array.SetSize(5);
    EXPECT_EQ((std::vector<intptr_t>{1, 2, 0, 0, 0}), Contents(array));
}

TEST(PtrArray, InsertAtBeyondEndZeroesTheGap)
{
    PtrArray array;
    Fill(array, 3);
    // The array holds 3 elements, so slots 3 to 9 are the gap and the two copies make the size 12.
    array.InsertAt(10, V(42), 2);
    EXPECT_EQ((std::vector<intptr_t>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 42, 42}), Contents(array));
}

TEST(PtrArray, InsertAtInsideMovesTheRestUp)
{
    PtrArray array;
    Fill(array, 4);
    array.InsertAt(1, V(9), 2);
    EXPECT_EQ((std::vector<intptr_t>{1, 9, 9, 2, 3, 4}), Contents(array));
    array.InsertAt(0, V(8));
    EXPECT_EQ((std::vector<intptr_t>{8, 1, 9, 9, 2, 3, 4}), Contents(array));
}

TEST(PtrArray, RemoveAtKeepsCapacity)
{
    PtrArray array;
    Fill(array, 6);
    int capacity = array.GetCapacity();
    array.RemoveAt(1, 3);
    EXPECT_EQ((std::vector<intptr_t>{1, 5, 6}), Contents(array));
    array.RemoveAt(2);
    EXPECT_EQ((std::vector<intptr_t>{1, 5}), Contents(array));
    EXPECT_EQ(capacity, array.GetCapacity());
}

TEST(PtrArray, InsertArrayAppendAndCopy)
{
    PtrArray array;
    Fill(array, 3);
    PtrArray empty;
    EXPECT_EQ(0, array.InsertArrayAt(1, &empty));
    EXPECT_EQ((std::vector<intptr_t>{1, 2, 3}), Contents(array));

    PtrArray other;
    other.Add(V(7));
    other.Add(V(8));
    // InsertArrayAt returns how many elements it inserted, whereas Append returns the index of the
    // first one it added, below the old size 5.
    EXPECT_EQ(2, array.InsertArrayAt(1, &other));
    EXPECT_EQ((std::vector<intptr_t>{1, 7, 8, 2, 3}), Contents(array));
    EXPECT_EQ(5, array.Append(other));
    EXPECT_EQ((std::vector<intptr_t>{1, 7, 8, 2, 3, 7, 8}), Contents(array));

    array.Copy(other);
    EXPECT_EQ((std::vector<intptr_t>{7, 8}), Contents(array));
}

TEST(PtrArray, InsertingOrAppendingItselfUsesTheOriginalElements)
{
    PtrArray array;
    Fill(array, 3);
    // The source is also the target, so moving its tail up must not change what gets copied: 1, 2,
    // 3 go in between 1 and 2.
    EXPECT_EQ(3, array.InsertArrayAt(1, &array));
    EXPECT_EQ((std::vector<intptr_t>{1, 1, 2, 3, 2, 3}), Contents(array));

    PtrArray twice;
    Fill(twice, 5);
    EXPECT_EQ(5, twice.Append(twice));
    EXPECT_EQ((std::vector<intptr_t>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}), Contents(twice));
}

TEST(PtrArray, FreeExtraShrinksToSize)
{
    PtrArray array;
    Fill(array, 9);
    array.RemoveAt(0, 4);
    array.FreeExtra();
    EXPECT_EQ(5, array.GetCapacity());
    EXPECT_EQ((std::vector<intptr_t>{5, 6, 7, 8, 9}), Contents(array));
    array.RemoveAt(0, 5);
    // With no elements left the storage goes entirely, and the next Add starts from none.
    array.FreeExtra();
    EXPECT_EQ(0, array.GetCapacity());
    EXPECT_EQ(0, array.Add(V(1)));
}

TEST(PtrArray, DeletedThroughItsBase)
{
    BaseObject* object = new PtrArray;
    static_cast<PtrArray*>(object)->Add(V(1));
    delete object;  // the sanitizer build reports a leak or mismatch here if the slots are not
                    // freed
}

}  // namespace
