#pragma once

// A doubly linked list of pointer-sized values without a sentinel node: the head's prev
// and the tail's next point to the node itself, so every walk is bounded by the count.
// The list never owns what its values point to.
class LinkedList {
public:
    struct Node {
        Node* prev;
        Node* next;
        void* value;
    };

    LinkedList() = default;
    ~LinkedList();

    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    int GetCount() const { return count_; }
    int IsEmpty() const { return count_ == 0 ? 1 : 0; }
    Node* GetHead() const { return head_; }

    // Return the value at position and move position on; at the end it stays put.
    void* GetNext(Node*& position) const;
    void* GetPrev(Node*& position) const;

    Node* AddTail(void* value);
    int InsertAt(int index, void* value);
    void* GetAt(int index) const;
    int SetAt(int index, void* value);
    int RemoveAt(int index);
    int RemoveNode(Node* node);
    void RemoveAll();

private:
    Node* NodeAt(int index) const;
    void Unlink(Node* node);

    int count_ = 0;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
};
