/*
 * Loads the book before the form opens, so a failed load costs no typing, then adds the accepted
 * entry and saves.
 */
#include "plugins/messages/maildialogs/AddressEntryContext.h"

#include "plugins/messages/mailforms/AddressBookEntry.h"
#include "plugins/messages/maildialogs/AddressFormDialog.h"

// sender_, link_ and book_ are each built on the one before, so their declaration order matters.
AddressEntryContext::AddressEntryContext(HINSTANCE module, HWND owner, HWND centre, int userId,
                                         const char* address)
    : timers_(owner),
      module_(module),
      owner_(owner),
      centre_(centre),
      userId_(userId),
      address_(address != nullptr ? address : ""),
      sender_(owner),
      link_(sender_),
      book_(link_)
{
}

int AddressEntryContext::Run()
{
    if (book_.Load(userId_) != 1) return 0;
    AddressBookEntry entry;
    if (RunAddressForm(module_, owner_, centre_, address_.c_str(), &entry) != 1) return 2;
    if (book_.Add(entry) != 1) return 0;
    return book_.Save() == 1 ? 1 : 0;
}
