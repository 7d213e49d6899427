/*
 * Keeps values in a chain of heap nodes whose two ends point to themselves instead of null. The
 * loops therefore stop by count or index, and count_, head_ and tail_ must change together with
 * the links. Access by index walks from the head, so its cost grows with the index.
 */
#include "foundation/LinkedList.h"

LinkedList::~LinkedList()
{
    RemoveAll();
}

// position must point to a node, so an empty list's head may not be passed.
void* LinkedList::GetNext(Node*& position) const
{
    Node* node = position;
    position = node->next;
    return node->value;
}

void* LinkedList::GetPrev(Node*& position) const
{
    Node* node = position;
    position = node->prev;
    return node->value;
}

// Callers check the range first.
LinkedList::Node* LinkedList::NodeAt(int index) const
{
    Node* node = head_;
    for (int i = 0; i < index; ++i) node = node->next;
    return node;
}

LinkedList::Node* LinkedList::AddTail(void* value)
{
    Node* node = new Node{nullptr, nullptr, value};
    node->next = node;
    if (head_ == nullptr) {
        node->prev = node;
        head_ = node;
    } else {
        node->prev = tail_;
        tail_->next = node;
    }
    tail_ = node;
    ++count_;
    return node;
}

int LinkedList::InsertAt(int index, void* value)
{
    if (index < 0 || index > count_) return 0;
    // The end has no node to insert before; an empty list also goes this way.
    if (index == count_) {
        AddTail(value);
        return 1;
    }
    Node* before = NodeAt(index);
    Node* node = new Node{nullptr, before, value};
    if (index == 0) {
        node->prev = node;
        head_ = node;
    } else {
        node->prev = before->prev;
        before->prev->next = node;
    }
    before->prev = node;
    ++count_;
    return 1;
}

void* LinkedList::GetAt(int index) const
{
    if (index < 0 || index >= count_) return nullptr;
    return NodeAt(index)->value;
}

int LinkedList::SetAt(int index, void* value)
{
    if (index < 0 || index >= count_) return 0;
    NodeAt(index)->value = value;
    return 1;
}

void LinkedList::Unlink(Node* node)
{
    // A sole node is its own next, so the head branch would leave head_ on deleted memory.
    if (count_ == 1) {
        RemoveAll();
        return;
    }
    if (node == head_) {
        head_ = node->next;
        head_->prev = head_;
    } else if (node == tail_) {
        tail_ = node->prev;
        tail_->next = tail_;
    } else {
        node->prev->next = node->next;
        node->next->prev = node->prev;
    }
    delete node;
    --count_;
}

int LinkedList::RemoveAt(int index)
{
    if (index < 0 || index >= count_) return 0;
    Unlink(NodeAt(index));
    return 1;
}

// Compares addresses only, so a node that is not found is never read.
int LinkedList::RemoveNode(Node* node)
{
    Node* current = head_;
    for (int i = 0; i < count_; ++i, current = current->next) {
        if (current == node) {
            Unlink(node);
            return 1;
        }
    }
    return 0;
}

void LinkedList::RemoveAll()
{
    Node* node = head_;
    for (int i = 0; i < count_; ++i) {
        // Read before the delete frees the node.
        Node* next = node->next;
        delete node;
        node = next;
    }
    count_ = 0;
    head_ = tail_ = nullptr;
}
