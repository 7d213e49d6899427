/*
 * Composes the plug-in's notices and shows each in a modal box over the owner window. Fixed
 * notices take both texts from the string table by id. The notices about messages first settle
 * whose name to show, asking the host before the record, then join that name, an excerpt and
 * string table parts into one text. Boxes with one of the plug-in's own icons go through
 * ShowIconMessageBox, the others through ShowBox.
 */
#include "plugins/messages/window/NoticeContext.h"

#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/view/NoticeTexts.h"
#include "plugins/messages/view/TaggedText.h"
#include "foundation/ResourceText.h"

namespace {

// The host's names are at most 31 bytes.
const int kNameSize = 32;

// A user as the host's organisation names them; the record's own texts for a user the
// organisation no longer holds.
NoticeTexts::Person PersonOf(NameCache& names, int32_t user, const char* section, const char* name)
{
    NoticeTexts::Person person = {names.SectionName(user), names.UserName(user)};
    // An empty host name replaces the section as well, so the two never come from different
    // sources. Null record texts become empty strings, since a std::string must not be built from
    // a null pointer.
    if (person.name.empty()) person = {section ? section : "", name ? name : ""};
    return person;
}

}  // namespace

NoticeContext::~NoticeContext()
{
    // Neither handle is owned: both are only forgotten here, and the module and the window live
    // on.
    module_ = nullptr;
    owner_ = nullptr;
}

std::string NoticeContext::LoadText(UINT id) const
{
    // The member hides the free function of the same name, so the leading :: is needed to reach
    // it.
    return ::LoadText(module_, id);
}

int NoticeContext::ShowBox(const char* text, const char* caption, UINT flags)
{
    return ShowMessageBox(owner_, text, caption, flags);
}

int NoticeContext::ShowNotice(UINT textId, UINT captionId, UINT flags)
{
    // Both temporary strings live until the whole expression ends, so the pointers stay valid
    // while the box is open.
    return ShowBox(LoadText(textId).c_str(), LoadText(captionId).c_str(), flags);
}

int NoticeContext::ShowIconBox(const char* text, const char* caption)
{
    return ShowIconMessageBox(owner_, text, caption, MB_OKCANCEL | MB_DEFBUTTON2 | MB_TASKMODAL,
                              module_, IDI_QUELM_DELETE);
}

int NoticeContext::ShowNoUsersNotice(HostQueries& queries, int32_t section)
{
    // Zeroed first, so that a query that writes nothing leaves an empty name and the notice shows
    // the fixed text alone.
    char name[kNameSize] = {};
    queries.GetSectionName(section, name, sizeof name);
    const std::string text = name + LoadText(IDS_QUELM_NO_USERS);
    return ShowBox(text.c_str(), LoadText(IDS_QUELM_ENTRY_CAPTION).c_str(), kM1);
}

int NoticeContext::AskReplyNow(const MessageRecord& record, NameCache& names)
{
    const NoticeTexts::Person sender =
        PersonOf(names, record.GetSenderId(), record.GetSenderSection(), record.GetSenderName());
    const NoticeTexts::ReplyNowParts parts = {
        LoadText(IDS_QUELM_MESSAGE_ARRIVED), LoadText(IDS_QUELM_QUOTE_OPEN),
        LoadText(IDS_QUELM_QUOTE_CLOSE), LoadText(IDS_QUELM_REPLY_NOW)};
    const std::string text =
        NoticeTexts::ReplyNow(sender, NoticeTexts::Excerpt(record.GetText()), parts);
    return ShowBox(text.c_str(), LoadText(IDS_QUELM_REPLY_NOW_CAPTION).c_str(), kM2);
}

int NoticeContext::ShowReplyArrived(const MessageRecord& record, NameCache& names)
{
    const NoticeTexts::Person receiver = PersonOf(
        names, record.GetReceiverId(), record.GetReceiverSection(), record.GetReceiverName());
    // The acting answerer only as the host's organisation knows them: the plain form else.
    const int32_t proxyId = record.GetAnsweredBy();
    NoticeTexts::Person proxy = {names.SectionName(proxyId), names.UserName(proxyId)};
    // All three conditions must hold: a proxy with a name but no section is left out, and null is
    // passed instead.
    const bool proxied =
        RowTexts::HasProxy(record) && !proxy.name.empty() && !proxy.section.empty();
    const NoticeTexts::ReplyArrivedParts parts = {
        LoadText(IDS_QUELM_REPLY_ARRIVED), LoadText(IDS_QUELM_PROXY_FROM),
        LoadText(IDS_QUELM_PROXY_REPLY_ARRIVED), LoadText(IDS_QUELM_QUOTE_OPEN),
        LoadText(IDS_QUELM_QUOTE_CLOSE)};
    const std::string text = NoticeTexts::ReplyArrived(
        receiver, proxied ? &proxy : nullptr, NoticeTexts::Excerpt(record.GetReplyText()), parts);
    // Any non-zero answer gets the yes icon; only 0 gets the no icon.
    const int icon = record.GetAnswer() != 0 ? IDI_QUELM_ANSWER_YES : IDI_QUELM_ANSWER_NO;
    return ShowIconMessageBox(owner_, text.c_str(),
                              LoadText(IDS_QUELM_REPLY_ARRIVED_CAPTION).c_str(),
                              MB_OK | MB_TASKMODAL | MB_SETFOREGROUND, module_, icon);
}
