/*
 * Keeps an address and its display name as two separately allocated, NUL-terminated copies.
 * CopyText makes each copy, Assign puts a pair of them into an entry, and the copy and clone
 * functions go through Assign, so they share its all-or-nothing result.
 */
#include "plugins/messages/model/AddressEntry.h"

#include <cstring>
#include <new>

namespace {

// Copy of at most `length` bytes up to a NUL into a zero-filled block of copied + 1 bytes.
char* CopyText(const char* text, int32_t length, int32_t* copiedLength)
{
    int32_t copied = 0;
    if (text && length > 0)
        copied = static_cast<int32_t>(strnlen(text, static_cast<size_t>(length)));
    // A null or empty text still gets a one-byte block holding the NUL, so a null result means
    // only that memory ran out.
    char* block = new (std::nothrow) char[static_cast<size_t>(copied) + 1]();
    if (!block) return nullptr;
    if (copied > 0) std::memcpy(block, text, static_cast<size_t>(copied));
    *copiedLength = copied;
    return block;
}

}  // namespace

AddressEntry::~AddressEntry()
{
    Free();
}

void AddressEntry::Free()
{
    delete[] address;
    delete[] name;
    address = nullptr;
    name = nullptr;
    addressLength = 0;
    nameLength = 0;
}

int AddressEntry::Assign(const char* newAddress, int32_t newAddressLength, const char* newName,
                         int32_t newNameLength)
{
    // The old texts are freed before the new ones are read, so the arguments must not point into
    // this entry.
    Free();
    address = CopyText(newAddress, newAddressLength, &addressLength);
    name = CopyText(newName, newNameLength, &nameLength);
    if (address && name) return 1;
    Free();
    return 0;
}

int CopyAddressEntry(AddressEntry* target, const AddressEntry* source)
{
    if (!target || !source) return 0;
    return target->Assign(source->address, source->addressLength, source->name, source->nameLength);
}

AddressEntry* CloneAddressEntry(const AddressEntry* source)
{
    AddressEntry* copy = new (std::nothrow) AddressEntry;
    if (!copy) return nullptr;
    if (!CopyAddressEntry(copy, source)) {
        delete copy;
        return nullptr;
    }
    return copy;
}
