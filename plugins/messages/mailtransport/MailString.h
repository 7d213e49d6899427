/*
 * Keeps a text with its length and capacity, where data_ points either at the four bytes inside
 * the object or at a heap block. The inline operators and Compare overloads add no logic of their
 * own but forward to the methods declared beside them, so a change there reaches them too.
 */
#pragma once

// Growable NUL-terminated 8-bit string of the mail library. Bad arguments and failed
// growth are written to the log as "<line> <value>" and the operation is skipped.
// A length of -1 means "up to the NUL" for text arguments and "all" for counts.
class MailString {
public:
    MailString();
    MailString(const char* text, int length = -1);
    // Copying member by member would leave data_ pointing into the other object's inline_, or two
    // objects holding one heap block.
    MailString(const MailString& other);
    MailString& operator=(const MailString& other);
    virtual ~MailString();

    const char* GetData() const { return data_; }
    int GetLength() const { return length_; }
    int GetCapacity() const { return capacity_; }

    void AppendFill(char c, int count);
    void Append(const char* text, int length = -1);
    void Append(const MailString& other);
    void Fill(int pos, char c, int count);
    void SetLength(int length);
    void Reserve(int size);
    void Empty();

    char GetAt(int pos) const;
    char operator[](int pos) const { return GetAt(pos); }

    int Compare(const char* text, int length = -1) const;
    int Compare(const MailString& other) const { return Compare(other.data_, other.length_); }
    int CompareNoCase(const char* text, int length = -1) const;
    int CompareNoCase(const MailString& other) const { return CompareNoCase(other.data_); }

    // The character has no NUL behind it, so its length of 1 must be passed; the default of -1
    // would read on past it.
    int FindChar(char c) const { return Find(&c, 1); }
    int Find(const char* text, int length = -1) const;
    int FindNoCase(const char* text, int length = -1) const;
    int ReverseFind(const char* text, int length = -1) const;

    MailString Left(int count = -1) const;
    MailString Mid(int pos, int count = -1) const;
    MailString Right(int count = -1) const;

    MailString& operator+=(char c)
    {
        AppendFill(c, 1);
        return *this;
    }
    MailString& operator+=(const char* text)
    {
        Append(text, -1);
        return *this;
    }
    MailString& operator+=(const MailString& other)
    {
        Append(other);
        return *this;
    }
    bool operator==(const MailString& other) const { return Compare(other) == 0; }

private:
    void Init();
    // The 64-bit parameter lets a sum of two lengths be tested before it is narrowed to int.
    bool HasRoomFor(long long size) const { return size <= capacity_; }
    // The address alone tells the two storages apart, so data_ has to point at inline_ whenever no
    // heap block is held.
    bool OwnsHeapBlock() const { return data_ != inline_; }
    int FindWith(const char* text, int length, bool foldCase, bool reverse) const;

    char inline_[4];
    char* data_;
    int growStep_;
    int capacity_;
    int length_;
};
