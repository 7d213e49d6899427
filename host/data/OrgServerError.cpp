#include "host/data/OrgServerError.h"

#include "host/data/ServerForcedEnd.h"
#include "host/data/ServerFrame.h"

const char* const OrgServerError::kCaption = "FERROWYN 通知";

namespace {

const char kAdminBusy[] = "他のユーザーが管理機能で作業中です。しばらく待って使用してください。";
const char kForcedByAdmin[] =
    "管理者から強制終了の通知が来ました。\nFERROWYNを終了します。しばらく待って使用してください。";
const char kCleaning[] = "データ整理中のためログオンできません。";
const char kVersion[] =
    "バージョンが違うため、現サーバーに対応していません。\n正しいバージョンを再インストールしてくだ"
    "さい。";
const char kPassword[] = "パスワードが正しくありません。";
const char kConnect[] =
    "接続時にエラーが生じました。\n以下の原因が考えられますので御確認下さい。\n・サーバーが起動され"
    "ていない。\n"
    "・IPアドレス,"
    "ポート番号の設定に誤りがある。\n・サーバーが高負荷の状態にある。\n・ネットワークが不正。";
const char kPasswordNotChanged[] = "パスワードを変更できません。\nFERROWYNを再起動してください。";
const char kAdminTakenOver[] = "他の管理者ログオンにより管理者機能から強制ログオフします。";

std::string WithCode(const char* text, int status)
{
    return std::string(text) + "\nErrCode:Msysd/" + std::to_string(status);
}

// The client's own failures to reach the server or to get a whole reply from it (connect,
// send and receive, a time-out and a malformed reply included): they are the connection's.
bool IsConnectionStatus(int status)
{
    return (status > SRV_STATUS_CONNECT && status <= SRV_STATUS_NO_SERVER) ||
           (status > SRV_STATUS_SEND && status <= SRV_STATUS_SEND_LAST) ||
           (status > SRV_STATUS_RECEIVE && status <= SRV_STATUS_RECEIVE_LAST);
}

}  // namespace

OrgServerErrorBox OrgServerError::RequestFailed(int status)
{
    OrgServerErrorBox box;
    // A request the program gave up as it closes: nothing to tell.
    if (status == SRV_STATUS_GIVEN_UP) return box;
    box.icon = OrgServerErrorBox::kStop;
    box.text = WithCode(kConnect, status);
    return box;
}

OrgServerErrorBox OrgServerError::Choose(int status, int flag, bool passwordMode)
{
    OrgServerErrorBox box;
    if (status == SRV_STATUS_BAD_ARGUMENT || status == SRV_STATUS_GIVEN_UP) return box;
    box.icon = OrgServerErrorBox::kStop;
    switch (status) {
    case SRV_STATUS_ENDED_BY_ADMINISTRATOR:
        box.icon = OrgServerErrorBox::kInformation;
        box.text = flag == 1 ? kAdminBusy : kForcedByAdmin;
        break;
    case SRV_STATUS_CLEANING:
        box.icon = OrgServerErrorBox::kInformation;
        box.text = kCleaning;
        break;
    case SRV_STATUS_VERSION: box.text = WithCode(kVersion, status); break;
    case SRV_STATUS_WRONG_PASSWORD:
        box.icon = OrgServerErrorBox::kInformation;
        box.text = kPassword;
        break;
    default:
        if (IsConnectionStatus(status))
            box.text = WithCode(kConnect, status);
        else
            box.text = passwordMode ? kPasswordNotChanged : kAdminTakenOver;
        break;
    }
    // The same reason as every other forced end for this status, so that the main window's box
    // names the cause the error box just named.
    if (!passwordMode) box.forcedEndReason = ServerForcedEnd::ReasonFor(status);
    return box;
}
