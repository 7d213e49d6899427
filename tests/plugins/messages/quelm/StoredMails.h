#pragma once
// The user's stored entries as a PC's data folder holds them, loaded as another program of the
// user would load them.
#include "QuelmPc.h"

#include "../model/FakeOrganisation.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/NameCache.h"

#include <string>

struct StoredMails {
    explicit StoredMails(const QuelmPc& pc)
        : service(static_cast<int32_t>(pc.user), 19, pc.folder.Path() + "\\Data"),
          link(service),
          store(link, names, static_cast<int32_t>(pc.user), 0, kVersion, nullptr)
    {
        store.SetActive(1);
        store.Load();
    }
    // The received mail of the subject, or null.
    MessageRecord* Received(const char* subject)
    {
        for (int i = 0; i < store.GetCount(); ++i) {
            MessageRecord* mail = store.GetRecord(store.GetOrdered(i));
            if (mail && mail->GetKind() == MessageRecord::kKindReceivedMail &&
                std::string(subject) == mail->GetSubject())
                return mail;
        }
        return nullptr;
    }

    FakeOrganisation org = FakeOrganisation::Demo();
    HostQueries queries{org};
    NameCache names{queries};
    ServiceDataSender service;
    DataServiceLink link;
    MessageStore store;
};
