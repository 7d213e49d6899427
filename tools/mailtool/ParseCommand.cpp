#include "MailToolCommands.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "plugins/messages/mailtransport/MailMessage.h"
#include "plugins/messages/mailtransport/TextReadProgress.h"

namespace {

// The mail file mapped into memory: the parser reads it where it lies, and its pages come
// from the file cache rather than from a copy. The pages that the decoding of a long part
// (its conversion, its base64 or quoted-printable) has read through are given back as it
// goes, so that the mail and what is decoded from it are not both held whole; a later read
// of them maps them again from the file cache.
class MappedFile : public TextReadProgress {
public:
    explicit MappedFile(const char* path)
    {
        int fd = open(path, O_RDONLY);
        if (fd < 0) return;
        struct stat info;
        if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size < INT32_MAX) {
            void* view =
                mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (view != MAP_FAILED) {
                data_ = static_cast<const unsigned char*>(view);
                length_ = static_cast<uint32_t>(info.st_size);
            }
        } else if (fstat(fd, &info) == 0 && info.st_size == 0) {
            empty_ = true;
        }
        close(fd);
    }
    ~MappedFile()
    {
        if (data_) munmap(const_cast<unsigned char*>(data_), length_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    void Passed(const unsigned char* end) override
    {
        if (!data_ || end <= data_ || end > data_ + length_) return;
        const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        const uintptr_t first = reinterpret_cast<uintptr_t>(data_) + released_;
        const uintptr_t last = reinterpret_cast<uintptr_t>(end) / page * page;
        // A megabyte at a time: each call costs a flush of the address translations.
        if (last < first + kReleaseStep) return;
        // Advice only: pages kept when it fails cost memory, not results.
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
        released_ = static_cast<uint32_t>(last - reinterpret_cast<uintptr_t>(data_));
    }

    bool IsOpen() const { return data_ != nullptr || empty_; }
    const unsigned char* GetData() const { return data_; }
    uint32_t GetLength() const { return length_; }

private:
    static const uintptr_t kReleaseStep = 1 << 20;
    const unsigned char* data_ = nullptr;
    uint32_t length_ = 0;
    uint32_t released_ = 0;  // bytes from the start already given back
    bool empty_ = false;
};

// Shift_JIS shown as it is, or as UTF-8 for a UTF-8 terminal, up to its first NUL; bytes
// that do not convert are shown as '?'.
class Printer {
public:
    explicit Printer(bool utf8)
        : convert_(utf8 ? iconv_open("UTF-8", "CP932") : reinterpret_cast<iconv_t>(-1))
    {
    }
    ~Printer()
    {
        if (convert_ != reinterpret_cast<iconv_t>(-1)) iconv_close(convert_);
    }

    std::string Text(const ByteBuffer* buffer) const
    {
        std::string out;
        Emit(buffer, [&out](const char* data, size_t length) { out.append(data, length); });
        return out;
    }

    // Written to stdout piece by piece, so that a long text is never copied whole.
    void Print(const ByteBuffer* buffer) const
    {
        Emit(buffer, [](const char* data, size_t length) { std::fwrite(data, 1, length, stdout); });
    }

private:
    template <typename Write>
    void Emit(const ByteBuffer* buffer, Write write) const
    {
        if (!buffer || buffer->IsEmpty()) return;
        const char* text = reinterpret_cast<const char*>(buffer->GetData());
        const void* nul = std::memchr(text, '\0', buffer->GetLength());
        size_t left =
            nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : buffer->GetLength();
        if (convert_ == reinterpret_cast<iconv_t>(-1)) {
            write(text, left);
            return;
        }
        // iconv does not change its input; its interface is older than const.
        char* source = const_cast<char*>(text);
        while (left > 0) {
            char chunk[4096];
            char* target = chunk;
            size_t room = sizeof chunk;
            size_t result = iconv(convert_, &source, &left, &target, &room);
            write(chunk, sizeof chunk - room);
            if (result == static_cast<size_t>(-1) && errno != E2BIG) {
                write("?", 1);
                ++source;
                --left;
            }
        }
    }

    iconv_t convert_;
};

void PrintAddresses(const Printer& printer, const MailMessage& message, int list, const char* label)
{
    for (int i = 0; i < message.GetAddressCount(list); ++i) {
        std::printf("%s %s <%s>\n", label, printer.Text(message.GetName(list, i)).c_str(),
                    printer.Text(message.GetAddress(list, i)).c_str());
    }
}

}  // namespace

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
    MappedFile file(path);
    if (!file.IsOpen()) {
        std::fprintf(stderr, "mailtool parse: cannot read %s\n", path);
        return 1;
    }
    MailMessage message;
    message.DecodeText(file.GetData(), file.GetLength(), &file);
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
    std::printf("Body:\n");
    printer.Print(&message.GetBody());
    std::printf("\n");
    return 0;
}
