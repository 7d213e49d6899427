/*
 * Builds the mail notices as plain strings and shows them in message boxes that share one caption
 * and one set of flags. The static functions need no object or owner window; both fixed notices
 * are shown through ShowText.
 */
#include "plugins/messages/mailtransport/MailNotice.h"

#include "foundation/MessageBoxSeam.h"

namespace {

const unsigned kNoticeFlags = 0x10010;  // MB_ICONHAND | MB_SETFOREGROUND
const char kNoticeCaption[] = "FERROWYN 通知";
// Serves both as a whole notice and as the lead of an address list, so it must read complete
// without one.
const char kUndeliverable[] =
    "宛先不明の為、送信できないデータができています。異常なデータを削除します。";
const char kRecipientsRefused[] =
    "次の宛先はメールサーバーに受け付けられなかった為、送信できませんでした。";
const char kTooLarge[] =
    "サイズが大きすぎる為、受信できないメールがあります。メールはメールサーバーに残っています。";

// Two addresses give three lines; an empty list leaves the text unchanged, with no trailing line
// break.
std::string WithAddresses(const char* text, const std::vector<std::string>& addresses)
{
    std::string out(text);
    for (const std::string& address : addresses) out += "\n" + address;
    return out;
}

}  // namespace

void MailNotice::ShowText(const std::string& text) const
{
    ShowMessageBox(owner_, text.c_str(), kNoticeCaption, kNoticeFlags);
}

void MailNotice::ShowMemoryShortage() const
{
    ShowText(
        "メモリ確保失敗の為、Ferrowynの処理を続行できません。十分な空き領域を用意して下さい。");
}

void MailNotice::ShowUndeliverableDeleted() const
{
    ShowText(kUndeliverable);
}

std::string MailNotice::UndeliverableText(const std::vector<std::string>& refused)
{
    return WithAddresses(kUndeliverable, refused);
}

std::string MailNotice::RecipientsRefusedText(const std::vector<std::string>& refused)
{
    return WithAddresses(kRecipientsRefused, refused);
}

std::string MailNotice::TooLargeText()
{
    return kTooLarge;
}
