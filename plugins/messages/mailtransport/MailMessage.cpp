#include "plugins/messages/mailtransport/MailMessage.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "foundation/LocalTime.h"
#include "foundation/ShiftJisPath.h"
#include "plugins/messages/mailtransport/Base64Codec.h"
#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/MailClock.h"
#include "plugins/messages/mailtransport/SendableJis.h"

namespace {

const unsigned char kEscapeKanji[3] = {0x1B, 0x24, 0x42};  // ESC $ B
const unsigned char kEscapeRoman[3] = {0x1B, 0x28, 0x4A};  // ESC ( J
const char kCrLf[] = "\r\n";

// Stands in for the limit of a byte budget so that 0/1 count as 1 and more than 75 as 76.
uint32_t ClampLimit(uint32_t limit)
{
    if (limit < 1) return 1;
    return limit > 75 ? 76 : limit;
}

// Encoded straight into out: an attachment is not first encoded into a block of its own.
bool AppendBase64(const unsigned char* data, uint32_t length, ByteBuffer* out)
{
    // Room for the lines that close the part and the mail as well: a long mail's text is
    // then never moved into a block twice its size for the few bytes behind its data.
    const uint32_t closingRoom = 1024;
    uint64_t bound = Base64Codec::EncodedBound(length);
    if (bound + closingRoom > UINT32_MAX) return false;
    char* room = reinterpret_cast<char*>(out->Reserve(static_cast<uint32_t>(bound) + closingRoom));
    if (!room) return false;
    uint32_t column = 0;
    out->Grow(Base64Codec::EncodeBlock(data, length, room, &column));
    return true;
}

// Header values go out without CR, LF and NUL: a line break inside one (a received
// encoded word may carry "=0D=0A") would start a header line of the sender's choosing.
bool HeaderValue(const ByteBuffer& value, ByteBuffer* out)
{
    out->Empty();
    const unsigned char* data = value.GetData();
    uint32_t length = value.GetLength();
    uint32_t copied = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (data[i] == '\r' || data[i] == '\n' || data[i] == '\0') {
            out->Append(data + copied, i - copied);
            copied = i + 1;
        }
    }
    out->Append(data + copied, length - copied);
    return !out->HasFailed();
}

// A character an atom may hold (RFC 5322 atext).
bool IsAtomChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr);
}

// A plain display name goes out as it is when it is atoms apart by single blanks; any other
// (and one that a reader would take for an encoded word) goes in double quotes.
bool NeedsQuotes(const ByteBuffer& word)
{
    const unsigned char* data = word.GetData();
    uint32_t length = word.GetLength();
    if (length == 0 || data[0] == ' ' || data[length - 1] == ' ') return true;
    if (word.Find("=?") != ByteBuffer::kNotFound) return true;
    for (uint32_t i = 0; i < length; ++i) {
        if (data[i] == ' ' && i + 1 < length && data[i + 1] != ' ') continue;
        if (!IsAtomChar(data[i])) return true;
    }
    return false;
}

// A display name: an encoded word bare (RFC 2047 forbids one inside quotes), a plain one
// as an atom or a quoted string whose quote marks and backslashes are escaped.
bool AppendDisplayName(const ByteBuffer& word, bool encoded, ByteBuffer* out)
{
    if (encoded || !NeedsQuotes(word)) {
        out->Append(word);
        return out->Append(' ');
    }
    out->Append('"');
    const unsigned char* data = word.GetData();
    uint32_t copied = 0;
    for (uint32_t i = 0; i < word.GetLength(); ++i) {
        if (data[i] == '"' || data[i] == '\\') {
            out->Append(data + copied, i - copied);
            out->Append('\\');
            copied = i;
        }
    }
    out->Append(data + copied, word.GetLength() - copied);
    return out->Append("\" ");
}

// A file name of printable ASCII that a quoted string holds as it is.
bool IsPlainFileName(const ByteBuffer& name)
{
    const unsigned char* data = name.GetData();
    for (uint32_t i = 0; i < name.GetLength(); ++i) {
        if (data[i] < 0x20 || data[i] > 0x7E || data[i] == '"' || data[i] == '\\') return false;
    }
    return true;
}

// Bytes that an RFC 2231 value holds as they are (attribute-char); the rest go as %XX.
bool IsAttributeChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("!#$&+-.^_`|~", c) != nullptr);
}

// Days from 1970-01-01 to a date of the Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Minutes by which the local time shown is ahead of universal time.
int64_t LocalOffsetMinutes(int64_t now, const std::tm& local)
{
    int64_t localSeconds =
        DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 86400 +
        local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    int64_t difference = localSeconds - now;
    // Zones are whole minutes; round rather than truncate.
    return (difference >= 0 ? difference + 30 : difference - 30) / 60;
}

}  // namespace

// The lists grow by the arrays' own step, which grows with them: a fixed step of ten entries made
// a To field of many thousand addresses cost the square of their count in copies.
MailMessage::MailMessage() = default;

MailMessage::~MailMessage()
{
    Clear();
}

void MailMessage::FreeBuffers(PtrArray* list)
{
    for (int i = 0; i < list->GetSize(); ++i) delete static_cast<ByteBuffer*>(list->GetAt(i));
    list->RemoveAll();
}

void MailMessage::Clear()
{
    for (PtrArray* list : {&toAddresses_, &toNames_, &ccAddresses_, &ccNames_, &bccAddresses_,
                           &bccNames_, &attachmentData_, &attachmentNames_})
        FreeBuffers(list);
    fromAddress_.Empty();
    fromName_.Empty();
    subject_.Empty();
    body_.Empty();
}

const PtrArray* MailMessage::AddressesOf(int list) const
{
    switch (list) {
    case kTo: return &toAddresses_;
    case kCc: return &ccAddresses_;
    case kBcc: return &bccAddresses_;
    default: return nullptr;
    }
}

const PtrArray* MailMessage::NamesOf(int list) const
{
    switch (list) {
    case kTo: return &toNames_;
    case kCc: return &ccNames_;
    case kBcc: return &bccNames_;
    default: return nullptr;
    }
}

namespace {

bool AddPair(PtrArray* first, PtrArray* second, const ByteBuffer& a, const ByteBuffer& b)
{
    ByteBuffer* copyA = new (std::nothrow) ByteBuffer(a);
    ByteBuffer* copyB = copyA ? new (std::nothrow) ByteBuffer(b) : nullptr;
    if (!copyB) {
        delete copyA;
        return false;
    }
    first->Add(copyA);
    second->Add(copyB);
    return true;
}

const ByteBuffer* BufferAt(const PtrArray* list, int index)
{
    if (!list || index < 0 || index >= list->GetSize()) return nullptr;
    return static_cast<const ByteBuffer*>(list->GetAt(index));
}

}  // namespace

bool MailMessage::AddAddress(int list, const ByteBuffer& address, const ByteBuffer& name)
{
    PtrArray* addresses = const_cast<PtrArray*>(AddressesOf(list));
    PtrArray* names = const_cast<PtrArray*>(NamesOf(list));
    if (!addresses || !names) return false;
    return AddPair(addresses, names, address, name);
}

bool MailMessage::AddAttachment(const ByteBuffer& name, const ByteBuffer& data)
{
    return AddPair(&attachmentData_, &attachmentNames_, data, name);
}

int MailMessage::GetAddressCount(int list) const
{
    const PtrArray* addresses = AddressesOf(list);
    return addresses ? addresses->GetSize() : 0;
}

const ByteBuffer* MailMessage::GetAddress(int list, int index) const
{
    return BufferAt(AddressesOf(list), index);
}

const ByteBuffer* MailMessage::GetName(int list, int index) const
{
    return BufferAt(NamesOf(list), index);
}

const ByteBuffer* MailMessage::GetAttachmentName(int index) const
{
    return BufferAt(&attachmentNames_, index);
}

const ByteBuffer* MailMessage::GetAttachmentData(int index) const
{
    return BufferAt(&attachmentData_, index);
}

bool MailMessage::SwapAttachmentData(int index, ByteBuffer* data)
{
    if (!data || index < 0 || index >= attachmentData_.GetSize()) return false;
    ByteBuffer* own = static_cast<ByteBuffer*>(attachmentData_.GetAt(index));
    if (!own) return false;
    own->Swap(*data);
    return true;
}

void MailMessage::AppendLine(const char* line)
{
    text_.Append(line);
    text_.Append(kCrLf);
}

bool MailMessage::Compose(BccHeader bcc)
{
    if (!ComposeText(bcc) || text_.HasFailed()) {
        // A shortened text must never go out as if it were the mail.
        text_.Empty();
        return false;
    }
    return true;
}

bool MailMessage::ComposeText(BccHeader bcc)
{
    text_.Empty();
    PtrArray fromAddresses;
    PtrArray fromNames;
    fromAddresses.Add(&fromAddress_);
    fromNames.Add(&fromName_);
    if (!AppendAddressHeader("From:", fromAddresses, fromNames) ||
        !AppendAddressHeader("To:", toAddresses_, toNames_) ||
        !AppendAddressHeader("Cc:", ccAddresses_, ccNames_) ||
        (bcc == kWriteBcc && !AppendAddressHeader("Bcc:", bccAddresses_, bccNames_)) ||
        !AppendSubject())
        return false;
    int64_t now = MailClock::Now();
    AppendDate(now);
    AppendLine("X-Priority: 3");
    AppendLine("X-Mailer: Ferrowyn 1.0");
    AppendLine("MIME-Version: 1.0");
    if (attachmentData_.GetSize() > 0 && attachmentNames_.GetSize() > 0) {
        ByteBuffer boundary("----=_NextPart_000_");
        FormatHex(static_cast<uint32_t>(now), 8, &boundary);
        boundary.Append('.');
        FormatHex(MailClock::TickCount(), 8, &boundary);
        AppendMultipartHeader(boundary);
        if (boundary.HasFailed() || !AppendTextPart(boundary) || !AppendAttachmentParts(boundary))
            return false;
    } else if (!AppendTextPart(ByteBuffer())) {
        return false;
    }
    if (!StuffDots(&text_)) return false;
    return text_.Append("\r\n.\r\n");
}

bool MailMessage::AppendAddressHeader(const char* header, const PtrArray& addresses,
                                      const PtrArray& names)
{
    int count = addresses.GetSize();
    // The comma goes only between written entries: a trailing comma behind the last
    // written one (when empty addresses follow) is a syntax error for readers.
    int lastWritten = -1;
    for (int i = 0; i < count; ++i) {
        const ByteBuffer* address = BufferAt(&addresses, i);
        if (address && !address->IsEmpty()) lastWritten = i;
    }
    bool first = true;
    for (int i = 0; i <= lastWritten; ++i) {
        const ByteBuffer* address = BufferAt(&addresses, i);
        if (!address || address->IsEmpty()) continue;
        ByteBuffer cleanAddress;
        ByteBuffer cleanName;
        const ByteBuffer* name = BufferAt(&names, i);
        if (!HeaderValue(*address, &cleanAddress) || (name && !HeaderValue(*name, &cleanName)))
            return false;
        uint32_t prefixLength = 1;
        if (first) {
            text_.Append(header);
            text_.Append(' ');
            prefixLength = ByteBuffer(header).GetLength() + 1;
        } else {
            text_.Append('\t');
        }
        first = false;
        uint32_t lineLength = prefixLength + 3 + cleanAddress.GetLength() + 2;
        if (lineLength < 76 && !cleanName.IsEmpty()) {
            ByteBuffer word;
            uint32_t used = EncodeHeaderWord(cleanName.GetData(), cleanName.GetLength(), 76, &word);
            if (used == 0 || word.HasFailed()) return false;
            if (!AppendDisplayName(word, word.GetLength() != used, &text_)) return false;
        }
        text_.Append('<');
        text_.Append(cleanAddress);
        text_.Append('>');
        if (i < lastWritten) text_.Append(',');
        text_.Append(kCrLf);
    }
    return !text_.HasFailed();
}

bool MailMessage::AppendSubject()
{
    ByteBuffer subject;
    return HeaderValue(subject_, &subject) && AppendFoldedText("Subject: ", subject, 67);
}

bool MailMessage::AppendFoldedText(const char* header, const ByteBuffer& value, uint32_t firstLimit)
{
    const unsigned char* rest = value.GetData();
    uint32_t left = value.GetLength();
    bool firstLine = true;
    while (left > 0) {
        ByteBuffer word;
        uint32_t used = EncodeHeaderWord(rest, left, firstLine ? firstLimit : 75, &word);
        // Both widths take at least one character: nothing taken is a failed append.
        if (used == 0 || word.HasFailed()) return false;
        if (!word.IsEmpty()) {
            text_.Append(firstLine ? header : "\t");
            text_.Append(word);
            text_.Append(kCrLf);
        }
        firstLine = false;
        rest += used;
        left -= used;
    }
    return !text_.HasFailed();
}

void MailMessage::AppendDate(int64_t now)
{
    static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local = {};
    if (!LocalTime::Split(now, &local)) return;
    text_.Append("Date: ");
    text_.Append(kDays[local.tm_wday % 7]);
    text_.Append(", ");
    FormatDecimal(static_cast<uint32_t>(local.tm_mday), 2, &text_);
    text_.Append(' ');
    text_.Append(kMonths[local.tm_mon % 12]);
    text_.Append(' ');
    FormatDecimal(static_cast<uint32_t>(local.tm_year + 1900), 4, &text_);
    text_.Append(' ');
    FormatDecimal(static_cast<uint32_t>(local.tm_hour), 2, &text_);
    text_.Append(':');
    FormatDecimal(static_cast<uint32_t>(local.tm_min), 2, &text_);
    text_.Append(':');
    FormatDecimal(static_cast<uint32_t>(local.tm_sec), 2, &text_);
    // The zone is the machine's own, so that the time read back is the time written.
    int64_t offset = LocalOffsetMinutes(now, local);
    text_.Append(offset < 0 ? " -" : " +");
    if (offset < 0) offset = -offset;
    FormatDecimal(static_cast<uint32_t>(offset / 60), 2, &text_);
    FormatDecimal(static_cast<uint32_t>(offset % 60), 2, &text_);
    AppendLine("");
}

void MailMessage::AppendMultipartHeader(const ByteBuffer& boundary)
{
    text_.Append("Content-Type: multipart/mixed; boundary=\"");
    text_.Append(boundary);
    AppendLine("\"");
    AppendLine("Content-Transfer-Encoding: 7bit");
    AppendLine("");
    AppendLine("This is a multi-part message in MIME format.");
    AppendLine("");
}

bool MailMessage::AppendTextPart(const ByteBuffer& boundary)
{
    if (body_.IsEmpty()) return true;
    if (!boundary.IsEmpty()) {
        text_.Append("--");
        text_.Append(boundary);
        AppendLine("");
    }
    AppendLine("Content-Type: text/plain; charset=ISO-2022-JP");
    AppendLine("Content-Transfer-Encoding: 7bit");
    AppendLine("");
    return EncodeBody(body_, 76, &text_);
}

bool MailMessage::AppendAttachmentParts(const ByteBuffer& boundary)
{
    int count = attachmentData_.GetSize();
    for (int i = 0; i < count; ++i) {
        const ByteBuffer* data = GetAttachmentData(i);
        const ByteBuffer* fileName = GetAttachmentName(i);
        if (!data || !fileName) continue;
        ByteBuffer cleanName;
        if (!HeaderValue(*fileName, &cleanName)) return false;
        const ByteBuffer* name = &cleanName;
        text_.Append("--");
        text_.Append(boundary);
        AppendLine("");
        text_.Append("Content-Type: application/octet-stream;");
        if (!AppendNameParameter(*name)) return false;
        AppendLine("Content-Transfer-Encoding: base64");
        ByteBuffer extension = GetUpperExtension(*name);
        if (!extension.IsEmpty()) {
            // Written as encoded words like the subject: its katakana (and a Japanese file
            // name) would otherwise be 8-bit bytes in a 7-bit header.
            ByteBuffer description(*name);
            description.Append(" (");
            description.Append(extension);
            description.Append(" ﾌｧｲﾙ)");
            if (description.HasFailed() ||
                !AppendFoldedText("Content-Description: ", description, 55))
                return false;
        }
        text_.Append("Content-Disposition: attachment;");
        if (!AppendFileNameParameter(*name)) return false;
        AppendLine("");
        if (!AppendBase64(data->GetData(), data->GetLength(), &text_)) return false;
        text_.Append(kCrLf);
        text_.Append(kCrLf);
    }
    text_.Append("--");
    text_.Append(boundary);
    AppendLine("--");
    return !text_.HasFailed();
}

bool MailMessage::StuffDots(ByteBuffer* text)
{
    uint32_t length = text->GetLength();
    if (text->Find("\r\n.") == ByteBuffer::kNotFound) return true;
    ByteBuffer stuffed;
    stuffed.SetGrowStep(length + length / 64 + 16);
    const unsigned char* data = text->GetData();
    uint32_t copied = 0;
    for (uint32_t i = 0; i + 2 < length; ++i) {
        if (data[i] == '\r' && data[i + 1] == '\n' && data[i + 2] == '.') {
            stuffed.Append(data + copied, i + 3 - copied);
            stuffed.Append('.');
            copied = i + 3;
        }
    }
    stuffed.Append(data + copied, length - copied);
    if (stuffed.HasFailed()) return false;
    *text = stuffed;
    return !text->HasFailed();
}

int64_t MailMessage::FindTerminator() const
{
    if (text_.GetLength() < 5) return -1;
    uint32_t at = text_.ReverseFind("\r\n.\r\n");
    return at == ByteBuffer::kNotFound ? -1 : static_cast<int64_t>(at);
}

bool MailMessage::EncodeBody(const ByteBuffer& body, uint32_t limit, ByteBuffer* out)
{
    const unsigned char* data = body.GetData();
    uint32_t length = body.GetLength();
    uint32_t start = 0;
    while (start < length) {
        uint32_t lineEnd = body.Find("\r\n", start);
        if (lineEnd == ByteBuffer::kNotFound)
            return EncodeBodyLine(data + start, length - start, limit, out);
        if (!EncodeBodyLine(data + start, lineEnd - start, limit, out)) return false;
        start = lineEnd + 2;
    }
    return true;
}

bool MailMessage::EncodeBodyLine(const unsigned char* line, uint32_t n, uint32_t limit,
                                 ByteBuffer* out)
{
    if (n == 0) return out->Append(kCrLf);
    while (n > 0) {
        uint32_t used = EncodeJisLine(line, n, limit, out);
        // A limit that takes no character drops the rest of the line; with a limit that
        // does, nothing taken means the line could not be appended.
        if (used == 0) return limit < 8;
        if (!out->Append(kCrLf)) return false;
        line += used;
        n -= used;
    }
    return true;
}

uint32_t MailMessage::EncodeJisLine(const unsigned char* input, uint32_t n, uint32_t limit,
                                    ByteBuffer* out)
{
    limit = ClampLimit(limit);
    // The line is built here and appended once: at most 76 bytes and a closing escape.
    unsigned char line[80];
    uint32_t column = 0;
    bool kanji = false;
    uint32_t position = 0;
    auto put = [&](const unsigned char* bytes, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) line[column++] = bytes[i];
    };
    while (position < n) {
        unsigned char pair[2];
        uint32_t used = 0;
        if (SendableJis::Next(input + position, n - position, pair, &used)) {
            if (!kanji) {
                if (column + 8 > limit) break;
                put(kEscapeKanji, 3);
                kanji = true;
            } else if (column + 5 > limit) {
                break;
            }
            put(pair, 2);
            position += used;
            continue;
        }
        if (kanji) {
            if (column + 4 > limit) break;
            put(kEscapeRoman, 3);
            kanji = false;
        } else if (column + 1 > limit) {
            break;
        }
        put(input + position, 1);
        position += 1;
    }
    if (kanji) put(kEscapeRoman, 3);
    // Nothing taken tells the caller that the line was not written.
    if (column > 0 && !out->Append(line, column)) return 0;
    return position;
}

namespace {

// One word's worth of input as ISO-2022-JP in scratch; the input taken, 0 when none fits.
uint32_t EncodeWordBytes(const unsigned char* input, uint32_t n, uint32_t limit,
                         ByteBuffer* scratch)
{
    // A limit below 18 wraps around as an unsigned number and so counts as the largest.
    uint32_t width = limit - 18u;
    if (width < 2)
        width = 1;
    else if (width > 75)
        width = 76;
    uint32_t raw = (width / 4) * 3;
    if (raw == 0) return 0;
    return MailMessage::EncodeJisLine(input, n, raw, scratch);
}

bool AppendEncodedWord(const ByteBuffer& bytes, ByteBuffer* out)
{
    out->Append("=?ISO-2022-JP?B?");
    return AppendBase64(bytes.GetData(), bytes.GetLength(), out) && out->Append("?=");
}

}  // namespace

uint32_t MailMessage::EncodeHeaderWord(const unsigned char* input, uint32_t n, uint32_t limit,
                                       ByteBuffer* out)
{
    ByteBuffer scratch;
    uint32_t used = EncodeWordBytes(input, n, limit, &scratch);
    if (used == 0) return 0;
    if (scratch.GetLength() == used) return out->Append(scratch) ? used : 0;
    return AppendEncodedWord(scratch, out) ? used : 0;
}

uint32_t MailMessage::EncodeWord(const unsigned char* input, uint32_t n, uint32_t limit,
                                 ByteBuffer* out)
{
    ByteBuffer scratch;
    uint32_t used = EncodeWordBytes(input, n, limit, &scratch);
    if (used == 0) return 0;
    return AppendEncodedWord(scratch, out) ? used : 0;
}

bool MailMessage::AppendPlainParameter(const char* attribute, const ByteBuffer& value)
{
    text_.Append(' ');
    text_.Append(attribute);
    text_.Append("=\"");
    text_.Append(value);
    AppendLine("\"");
    return !text_.HasFailed();
}

bool MailMessage::AppendNameParameter(const ByteBuffer& name)
{
    if (IsPlainFileName(name)) return AppendPlainParameter("name", name);
    // Encoded words on lines of their own, at most 76 characters with the quote marks.
    AppendLine("");
    text_.Append("\tname=\"");
    const unsigned char* rest = name.GetData();
    uint32_t left = name.GetLength();
    bool first = true;
    while (left > 0) {
        if (!first) AppendLine("");
        if (!first) text_.Append('\t');
        uint32_t used = EncodeWord(rest, left, first ? 67 : 75, &text_);
        if (used == 0) return false;
        first = false;
        rest += used;
        left -= used;
    }
    AppendLine("\"");
    return !text_.HasFailed();
}

bool MailMessage::AppendFileNameParameter(const ByteBuffer& name)
{
    if (IsPlainFileName(name)) return AppendPlainParameter("filename", name);
    // The name as ISO-2022-JP, percent-encoded after "ISO-2022-JP''", in sections of lines of
    // at most 76 characters when it does not fit on one. Each section holds whole characters
    // and ends in ASCII, as readers that decode section by section need. A JIS byte takes
    // three characters at most: 16 of them fit beside the charset, 20 on a line of their own.
    std::vector<std::string> pieces;
    const unsigned char* rest = name.GetData();
    uint32_t left = name.GetLength();
    while (left > 0) {
        ByteBuffer jis;
        uint32_t used = EncodeJisLine(rest, left, pieces.empty() ? 16 : 20, &jis);
        if (used == 0) return false;
        rest += used;
        left -= used;
        std::string piece = pieces.empty() ? "ISO-2022-JP''" : "";
        for (uint32_t i = 0; i < jis.GetLength(); ++i) {
            unsigned char byte = jis.GetData()[i];
            if (IsAttributeChar(byte)) {
                piece += char(byte);
            } else {
                static const char kHex[] = "0123456789ABCDEF";
                piece += '%';
                piece += kHex[byte >> 4];
                piece += kHex[byte & 15];
            }
        }
        pieces.push_back(piece);
    }
    // A name that fits on one line goes as one value.
    std::string whole;
    for (const std::string& piece : pieces) whole += piece;
    if (whole.size() <= 76 - 11) pieces.assign(1, whole);
    AppendLine("");
    if (pieces.size() == 1) {
        text_.Append("\tfilename*=");
        AppendLine(pieces[0].c_str());
        return !text_.HasFailed();
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::string line = "\tfilename*" + std::to_string(i) + "*=" + pieces[i];
        if (i + 1 < pieces.size()) line += ';';
        AppendLine(line.c_str());
    }
    return !text_.HasFailed();
}

void MailMessage::FormatDecimal(uint32_t value, int width, ByteBuffer* out)
{
    char digits[16];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = count; i < width; ++i) out->Append('0');
    while (count > 0) out->Append(digits[--count]);
}

void MailMessage::FormatHex(uint32_t value, int width, ByteBuffer* out)
{
    static const char kHex[] = "0123456789ABCDEF";
    char digits[16];
    int count = 0;
    do {
        digits[count++] = kHex[value & 0xF];
        value >>= 4;
    } while (value > 0);
    for (int i = count; i < width; ++i) out->Append('0');
    while (count > 0) out->Append(digits[--count]);
}

ByteBuffer MailMessage::GetUpperExtension(const ByteBuffer& name)
{
    const unsigned char* data = name.GetData();
    uint32_t length = name.GetLength();
    // A Shift_JIS trail byte may be '\\', which must not be taken as a path separator.
    const char* text = reinterpret_cast<const char*>(data);
    const size_t separator = ShiftJisPath::LastSeparator(text, length, "\\/:");
    const size_t dot = ShiftJisPath::LastSeparator(text, length, ".");
    const int64_t componentStart = separator == ShiftJisPath::kNone ? 0 : int64_t(separator) + 1;
    const int64_t lastDot = dot == ShiftJisPath::kNone ? -1 : int64_t(dot);
    ByteBuffer extension;
    if (lastDot < componentStart) return extension;
    for (uint32_t i = static_cast<uint32_t>(lastDot) + 1; i < length; ++i) {
        unsigned char byte = data[i];
        if (JapaneseCodeConverter::IsShiftJisLead(byte) && i + 1 < length) {
            extension.Append(data + i, 2);
            ++i;
            continue;
        }
        if (byte >= 'a' && byte <= 'z') byte = static_cast<unsigned char>(byte - 0x20);
        extension.Append(byte);
    }
    return extension;
}
