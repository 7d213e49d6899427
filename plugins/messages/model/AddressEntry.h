#pragma once

#include <cstdint>

// One mail address with its display name. Each text is an owned copy of length + 1 bytes,
// zero-filled; lengths count bytes without the NUL.
struct AddressEntry {
    int32_t addressLength = 0;
    char* address = nullptr;
    int32_t nameLength = 0;
    char* name = nullptr;

    AddressEntry() = default;
    ~AddressEntry();
    AddressEntry(const AddressEntry&) = delete;
    AddressEntry& operator=(const AddressEntry&) = delete;

    // Replaces both texts with copies of (text, length), each cut at an embedded NUL.
    // 1, or 0 with the entry left empty when either copy cannot be allocated.
    int Assign(const char* newAddress, int32_t newAddressLength, const char* newName,
               int32_t newNameLength);
    void Free();
};

// Deep copy of source into target; 1, or 0 when either is null or memory fails.
int CopyAddressEntry(AddressEntry* target, const AddressEntry* source);
// A new deep copy of source, or null.
AddressEntry* CloneAddressEntry(const AddressEntry* source);
