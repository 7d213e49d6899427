/*
 * Checks a doubly linked list of untyped pointers whose ends link to themselves: the head's prev
 * is the head and the tail's next is the tail. A walk therefore never meets a null link and has to
 * be bounded by the count. After changing a list, most tests pass it to Walk, which compares the
 * order in both directions and returns the values.
 */
#include "foundation/LinkedList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Turns a number into a stored pointer, so that values can be compared without allocating. The
// result must not be dereferenced.
void* V(intptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// Walks exactly count nodes from the head, as every user of the list does, and checks
// the links of both ends.
std::vector<intptr_t> Walk(const LinkedList& list)
{
    std::vector<intptr_t> forward;
    LinkedList::Node* position = list.GetHead();
    // GetNext returns the value at the position and then moves it on, so after the last step the
    // position rests on the tail and the backward walk can start there.
    for (int i = 0; i < list.GetCount(); ++i)
        forward.push_back(reinterpret_cast<intptr_t>(list.GetNext(position)));
    if (list.GetCount() > 0) {
        EXPECT_EQ(list.GetHead(), list.GetHead()->prev);
        EXPECT_EQ(position, position->next) << "the walk ends on the tail";
        std::vector<intptr_t> backward;
        // Each value goes in at the front, which turns the backward walk into forward order for
        // the comparison.
        for (int i = 0; i < list.GetCount(); ++i)
            backward.insert(backward.begin(), reinterpret_cast<intptr_t>(list.GetPrev(position)));
        EXPECT_EQ(forward, backward);
    } else {
        EXPECT_EQ(nullptr, list.GetHead());
    }
    return forward;
}

TEST(LinkedList, AddAndInsertKeepOrderAndSelfLinkedEnds)
{
    LinkedList list;
    EXPECT_EQ(1, list.IsEmpty());
    list.AddTail(V(2));
    list.AddTail(V(4));
    // An index up to and including the count is valid. From 2, 4 the inserts give 1, 2, 4, then 1,
    // 2, 3, 4, and index 4 equals the count and appends.
    EXPECT_EQ(1, list.InsertAt(0, V(1)));
    EXPECT_EQ(1, list.InsertAt(2, V(3)));
    EXPECT_EQ(1, list.InsertAt(4, V(5)));
    EXPECT_EQ((std::vector<intptr_t>{1, 2, 3, 4, 5}), Walk(list));
    EXPECT_EQ(0, list.IsEmpty());
}

TEST(LinkedList, InsertIntoEmptyListMakesOneSelfLinkedNode)
{
    LinkedList list;
    EXPECT_EQ(1, list.InsertAt(0, V(7)));
    LinkedList::Node* node = list.GetHead();
    EXPECT_EQ(node, node->prev);
    EXPECT_EQ(node, node->next);
    EXPECT_EQ((std::vector<intptr_t>{7}), Walk(list));
}

TEST(LinkedList, GetNextStaysOnTheTail)
{
    LinkedList list;
    list.AddTail(V(1));
    list.AddTail(V(2));
    LinkedList::Node* position = list.GetHead();
    EXPECT_EQ(V(1), list.GetNext(position));
    EXPECT_EQ(V(2), list.GetNext(position));
    EXPECT_EQ(V(2), list.GetNext(position));
}

TEST(LinkedList, OutOfRangeIndicesChangeNothing)
{
    LinkedList list;
    list.AddTail(V(1));
    list.AddTail(V(2));
    int count = list.GetCount();
    EXPECT_EQ(nullptr, list.GetAt(-1));
    EXPECT_EQ(nullptr, list.GetAt(count));
    EXPECT_EQ(0, list.SetAt(count, V(9)));
    EXPECT_EQ(0, list.SetAt(-1, V(9)));
    EXPECT_EQ(0, list.RemoveAt(count));
    EXPECT_EQ(0, list.RemoveAt(-1));
    // The count itself would be valid here and append, so the first index refused is count + 1.
    EXPECT_EQ(0, list.InsertAt(count + 1, V(9)));
    EXPECT_EQ(0, list.InsertAt(-1, V(9)));
    EXPECT_EQ((std::vector<intptr_t>{1, 2}), Walk(list));
}

TEST(LinkedList, GetAtAndSetAt)
{
    LinkedList list;
    for (intptr_t v : {10, 20, 30}) list.AddTail(V(v));
    EXPECT_EQ(V(20), list.GetAt(1));
    EXPECT_EQ(1, list.SetAt(2, V(33)));
    EXPECT_EQ((std::vector<intptr_t>{10, 20, 33}), Walk(list));
}

TEST(LinkedList, RemoveHeadInnerAndTail)
{
    struct Case {
        int index;
        std::vector<intptr_t> expected;
    };
    const Case cases[] = {{0, {2, 3, 4}}, {1, {1, 3, 4}}, {3, {1, 2, 3}}};
    for (const Case& c : cases) {
        LinkedList list;
        for (intptr_t v : {1, 2, 3, 4}) list.AddTail(V(v));
        EXPECT_EQ(1, list.RemoveAt(c.index));
        EXPECT_EQ(c.expected, Walk(list)) << "index " << c.index;
    }
}

TEST(LinkedList, RemovingTheHeadOfTwoLeavesOneSelfLinkedNode)
{
    LinkedList list;
    list.AddTail(V(1));
    LinkedList::Node* tail = list.AddTail(V(2));
    EXPECT_EQ(1, list.RemoveAt(0));
    EXPECT_EQ(tail, list.GetHead());
    // Its prev pointed to the removed head and must now point to the node itself.
    EXPECT_EQ(tail, tail->prev);
    EXPECT_EQ(tail, tail->next);
}

TEST(LinkedList, RemoveNodeRefusesForeignNodes)
{
    LinkedList list;
    LinkedList::Node* first = list.AddTail(V(1));
    LinkedList other;
    LinkedList::Node* foreign = other.AddTail(V(9));

    // The foreign node is the only one in its list and links to itself at both ends, so its links
    // alone make it look like the sole node of this list too.
    EXPECT_EQ(0, list.RemoveNode(foreign)) << "a one-node list must not be emptied by a stranger";
    EXPECT_EQ(1, list.GetCount());
    LinkedList::Node* second = list.AddTail(V(2));
    EXPECT_EQ(0, list.RemoveNode(foreign));
    EXPECT_EQ(1, list.RemoveNode(second));
    EXPECT_EQ(1, list.RemoveNode(first));
    EXPECT_EQ(1, list.IsEmpty());
    EXPECT_EQ(1, other.GetCount());
}

TEST(LinkedList, RemoveAllEmptiesAndListIsReusable)
{
    LinkedList list;
    for (intptr_t v : {1, 2, 3}) list.AddTail(V(v));
    list.RemoveAll();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_TRUE(Walk(list).empty());
    list.AddTail(V(5));
    EXPECT_EQ((std::vector<intptr_t>{5}), Walk(list));
}

}  // namespace
