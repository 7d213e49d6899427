#include "plugins/messages/mailtransport/MailNotice.h"

#include "foundation/MessageBoxSeam.h"

namespace {
const unsigned kNoticeFlags = 0x10010;  // MB_ICONHAND | MB_SETFOREGROUND
const char kNoticeCaption[] = "FERROWYN 通知";
}  // namespace

void MailNotice::Show(const char* text) const
{
    ShowMessageBox(owner_, text, kNoticeCaption, kNoticeFlags);
}

void MailNotice::ShowMemoryShortage() const
{
    Show("メモリ確保失敗の為、Ferrowynの処理を続行できません。十分な空き領域を用意して下さい。");
}

void MailNotice::ShowUndeliverableDeleted() const
{
    Show("宛先不明の為、送信できないデータができています。異常なデータを削除します。");
}
