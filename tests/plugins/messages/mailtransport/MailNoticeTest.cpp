/*
 * Installs a recording function as the message box handler, shows the notice and checks the owner,
 * text, caption and flags that arrived.
 */
#include "plugins/messages/mailtransport/MailNotice.h"

#include "foundation/MessageBoxSeam.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_text;
std::string g_caption;
unsigned g_flags;
void* g_owner;

int RecordBox(void* owner, const char* text, const char* caption, unsigned flags)
{
    g_owner = owner;
    g_text = text;
    g_caption = caption;
    g_flags = flags;
    return 1;
}

TEST(MailNotice, UndeliverableBox)
{
    MessageBoxHandler previous = SetMessageBoxHandler(RecordBox);
    int owner = 0;
    MailNotice(&owner).ShowUndeliverableDeleted();
    // The earlier handler goes back before the checks, which read only the recorded copies.
    SetMessageBoxHandler(previous);
    EXPECT_EQ(&owner, g_owner);
    EXPECT_EQ("宛先不明の為、送信できないデータができています。異常なデータを削除します。", g_text);
    EXPECT_EQ("\x46\x45\x52\x52\x4f\x57\x59\x4e\x20\x92\xca\x92\x6d", g_caption);
    EXPECT_EQ(0x10010u, g_flags);
}

}  // namespace
