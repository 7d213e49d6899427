#include "MailToolCommands.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "plugins/messages/mailtransport/MailMessage.h"

namespace {

bool ReadFile(const char* path, ByteBuffer& out)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char chunk[65536];
    size_t got;
    bool ok = true;
    while (ok && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        ok = out.Append(chunk, static_cast<uint32_t>(got));
    ok = ok && std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// Shift_JIS shown as it is, or as UTF-8 for a UTF-8 terminal; bytes that do not convert
// are shown as '?'.
class Printer {
public:
    explicit Printer(bool utf8)
        : convert_(utf8 ? iconv_open("UTF-8", "CP932") : reinterpret_cast<iconv_t>(-1))
    {
    }
    ~Printer()
    {
        if (convert_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(convert_);
    }

    std::string Text(const ByteBuffer* buffer) const
    {
        if (!buffer || buffer->IsEmpty())
            return std::string();
        std::string in(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
        if (convert_ == reinterpret_cast<iconv_t>(-1))
            return in;
        std::string out;
        char* source = &in[0];
        size_t left = in.size();
        while (left > 0) {
            char chunk[4096];
            char* target = chunk;
            size_t room = sizeof chunk;
            size_t result = iconv(convert_, &source, &left, &target, &room);
            out.append(chunk, sizeof chunk - room);
            if (result == static_cast<size_t>(-1) && errno != E2BIG) {
                out += '?';
                ++source;
                --left;
            }
        }
        return out;
    }

private:
    iconv_t convert_;
};

void PrintAddresses(const Printer& printer, const MailMessage& message, int list,
                    const char* label)
{
    for (int i = 0; i < message.GetAddressCount(list); ++i) {
        std::printf("%s %s <%s>\n", label, printer.Text(message.GetName(list, i)).c_str(),
                    printer.Text(message.GetAddress(list, i)).c_str());
    }
}

}

int RunParse(int argc, char** argv)
{
    bool utf8 = false;
    const char* path = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--utf8") == 0)
            utf8 = true;
        else
            path = argv[i];
    }
    if (!path) {
        std::fprintf(stderr, "mailtool parse: no mail file given\n");
        return 2;
    }
    ByteBuffer text;
    if (!ReadFile(path, text)) {
        std::fprintf(stderr, "mailtool parse: cannot read %s\n", path);
        return 1;
    }
    MailMessage message;
    message.SetText(text);
    message.Decode();
    Printer printer(utf8);
    std::printf("From: %s <%s>\n", printer.Text(&message.GetFromName()).c_str(),
                printer.Text(&message.GetFromAddress()).c_str());
    PrintAddresses(printer, message, MailMessage::kTo, "To:");
    PrintAddresses(printer, message, MailMessage::kCc, "Cc:");
    PrintAddresses(printer, message, MailMessage::kBcc, "Bcc:");
    std::printf("Subject: %s\n", printer.Text(&message.GetSubject()).c_str());
    for (int i = 0; i < message.GetAttachmentCount(); ++i) {
        const ByteBuffer* data = message.GetAttachmentData(i);
        std::printf("Attachment: %s (%u bytes)\n",
                    printer.Text(message.GetAttachmentName(i)).c_str(),
                    static_cast<unsigned>(data ? data->GetLength() : 0));
    }
    std::printf("Body:\n%s\n", printer.Text(&message.GetBody()).c_str());
    return 0;
}
