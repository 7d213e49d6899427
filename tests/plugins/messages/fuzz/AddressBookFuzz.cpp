// The address book item reader on any bytes: whole entries only, every text inside its
// field with room for its NUL, ids as places, and each tab's list as long as its count.
#include "plugins/messages/mailforms/AddressBook.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "foundation/ShiftJisCut.h"

#include "support/FuzzSeeds.h"
#include "support/NoDataHost.h"

#include <cstdlib>

namespace {

// The link takes the host by reference in its constructor, so the host is defined first: objects
// of one file are built from top to bottom.
NoDataHost g_noHost;
DataServiceLink g_link(g_noHost);

// The strict less-than keeps a byte for the NUL: fieldSize - 1 bytes is the longest text that
// passes.
bool Whole(const std::string& text, size_t fieldSize)
{
    return text.size() < fieldSize &&
           ShiftJisCut::WholeLength(text.data(), text.size(), text.size()) == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AddressBook book(g_link);
    AddressBookEntry entry;
    entry.row = 2;
    entry.address = "kato@example.jp";
    entry.name = "\x89\xC1\x93\xA1";
    entry.sortReading = "\xB6\xC4\xB3";
    entry.reading = "\x83\x4A\x83\x67\x83\x45";
    book.Add(entry);
    // The second entry differs only in its row: 12 lies past the 1-11 that readings give, so Add
    // also meets a row outside them.
    entry.row = 12;
    book.Add(entry);
    WriteTruncations("book", book.Build());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AddressBook book(g_link);
    book.Parse(data, size);
    // Integer division drops a trailing part of an entry, so input shorter than one entry must
    // give a count of 0.
    if (static_cast<size_t>(book.GetCount()) != size / AddressBookEntry::kSize) std::abort();
    int listed = 0;
    for (int tab = 0; tab < AddressBook::kTabCount; ++tab) {
        const std::vector<int> ids = book.ListIds(tab);
        if (static_cast<int>(ids.size()) != book.CountRow(tab)) std::abort();
        // Tab 0 stays out of the sum. The other tabs together must list as many ids as there are
        // entries, so one entry lost or listed twice shows up.
        if (tab > 0) listed += static_cast<int>(ids.size());
    }
    if (listed != book.GetCount()) std::abort();
    // Ids run on from kFirstId without gaps: three entries from 100 are 100, 101 and 102.
    for (int id = AddressBook::kFirstId; id < AddressBook::kFirstId + book.GetCount(); ++id) {
        const AddressBookEntry* entry = book.Find(id);
        if (entry == nullptr || entry->id != id ||
            !Whole(entry->address, AddressBookEntry::kAddressSize) ||
            !Whole(entry->name, AddressBookEntry::kNameSize) ||
            !Whole(entry->sortReading, AddressBookEntry::kReadingSize) ||
            !Whole(entry->reading, AddressBookEntry::kReadingSize))
            std::abort();
    }
    // What the book writes, it reads back unchanged.
    const std::vector<uint8_t> written = book.Build();
    AddressBook again(g_link);
    again.Parse(written.data(), written.size());
    if (again.Build() != written) std::abort();
    return 0;
}
